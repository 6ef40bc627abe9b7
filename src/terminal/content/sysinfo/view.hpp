#pragma once

// The monitor tab as drawn: a header with the interval choice, the connection line while not
// connected, and a scrolling body with the machine's facts, a notice, the four cards and the
// process list. The widgets are made once; each refresh brings their texts, colours, charts and
// visibility in line with the tab, so a new sample changes values in place.

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "terminal/content/sysinfo/widgets.hpp"

class QScrollArea;
class QVBoxLayout;

namespace tarnwick::ui::controls {
class SegmentedChoice;
class Button;
class SvgIcon;
class Text;
}  // namespace tarnwick::ui::controls

namespace tarnwick::ui::chart {
class Sparklines;
class Bar;
}  // namespace tarnwick::ui::chart

namespace tarnwick::content::sysinfo {

class SysinfoTab;

class SysinfoView : public QWidget {
 public:
  explicit SysinfoView(std::weak_ptr<SysinfoTab> tab, QWidget* parent = nullptr);
  void refresh();

  // What tests and the tab read.
  static constexpr std::size_t kNetRows = 6, kDiskRows = 6, kProcRows = 10;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  struct NetRow {
    QWidget* box;
    view::Cell *name, *rates, *total;
  };
  struct DiskRow {
    QWidget* box;
    view::Cell *mount, *usage;
    ui::chart::Bar* bar;
  };
  struct ProcRow {
    QWidget* box;
    std::array<view::Cell*, 5> cells;
  };

  void build_header();
  void build_line();
  void build_body();
  void build_cpu();
  void build_memory();
  void build_network();
  void build_disks();
  void build_processes();

  void refresh_header(const SysinfoTab& tab);
  void refresh_line(const SysinfoTab& tab);
  void refresh_facts(const SysinfoTab& tab);
  void refresh_notice(const SysinfoTab& tab);
  void refresh_cpu(const SysinfoTab& tab);
  void refresh_memory(const SysinfoTab& tab);
  void refresh_network(const SysinfoTab& tab);
  void refresh_disks(const SysinfoTab& tab);
  void refresh_processes(const SysinfoTab& tab);

  std::weak_ptr<SysinfoTab> tab_;
  QVBoxLayout* root_ = nullptr;

  QWidget* header_ = nullptr;
  ui::controls::SvgIcon* icon_ = nullptr;
  view::Cell* title_ = nullptr;
  ui::controls::SegmentedChoice* interval_ = nullptr;

  QWidget* line_ = nullptr;
  ui::controls::Text *status_ = nullptr, *retry_ = nullptr;
  ui::controls::Button *reconnect_ = nullptr, *cancel_ = nullptr;

  QScrollArea* scroll_ = nullptr;
  QWidget* facts_ = nullptr;
  view::Cell *host_ = nullptr, *facts1_ = nullptr, *facts2_ = nullptr;
  QWidget* badge_ = nullptr;
  view::Cell* unsupported_ = nullptr;
  QWidget* stopped_box_ = nullptr;
  view::Cell* stopped_ = nullptr;
  ui::controls::Button* restart_ = nullptr;
  view::Cell* reading_ = nullptr;
  view::CardRow* cards_ = nullptr;

  view::Card* cpu_ = nullptr;
  view::Cell *cpu_head_ = nullptr, *cpu_split_ = nullptr, *load_ = nullptr, *tasks_ = nullptr;
  ui::chart::Sparklines* cpu_chart_ = nullptr;
  view::Cores* cores_ = nullptr;

  view::Card* memory_ = nullptr;
  view::Cell *mem_head_ = nullptr, *mem_used_ = nullptr, *mem_more_ = nullptr, *no_swap_ = nullptr,
             *swap_ = nullptr;
  ui::chart::Sparklines* mem_chart_ = nullptr;
  ui::chart::Bar *mem_bar_ = nullptr, *swap_bar_ = nullptr;

  view::Card* network_ = nullptr;
  view::Cell *net_head_ = nullptr, *rx_head_ = nullptr, *tx_head_ = nullptr, *net_none_ = nullptr,
             *net_more_ = nullptr;
  QWidget* net_rates_ = nullptr;
  ui::chart::Sparklines* net_chart_ = nullptr;
  std::vector<NetRow> net_rows_;

  view::Card* disks_ = nullptr;
  view::Cell *disk_head_ = nullptr, *io_head_ = nullptr, *disks_none_ = nullptr,
             *disks_more_ = nullptr;
  std::vector<DiskRow> disk_rows_;

  view::Card* processes_ = nullptr;
  ui::controls::SegmentedChoice* sort_ = nullptr;
  view::Cell* procs_wait_ = nullptr;
  QWidget* table_ = nullptr;
  view::SideScroll* table_box_ = nullptr;
  std::vector<ProcRow> proc_rows_;
};

}  // namespace tarnwick::content::sysinfo
