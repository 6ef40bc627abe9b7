#pragma once

// The connection centre: a sidebar of filters beside a title row and the connections or login
// credentials as a table, and a footer with the catalogue's count and load error. One per window.
// It paints itself from the Store's catalogue, read in place at each refresh (a Store
// notification, a search change, `select`, a width change, the shell's request): the refresh
// keeps the indices of the matching records, and only the rows in view are painted. The hovered
// connection row alone gets action buttons. Every action leaves as a CenterEvent.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "terminal/center/center_event.hpp"
#include "terminal/center/state.hpp"
#include "terminal/model/emitter.hpp"
#include "terminal/workspace/kinds.hpp"

class QLineEdit;
class QScrollBar;

namespace tarnwick::store {
class Store;
}

namespace tarnwick::ui::controls {
class Button;
}
namespace tarnwick::ui::menu {
class MenuPopup;
}

namespace tarnwick::center {

class IconButton;
class SearchBox;

class ConnectionCenter : public QWidget {
  Q_OBJECT
 public:
  // What the centre reads of layers above it: a credential's one-line authentication text, the
  // local profiles its menu offers with the default one's id, the clock of the menu guard.
  struct Options {
    std::function<std::string(const config::Credential&, const config::Connections&)> summary;
    std::function<std::vector<workspace::Profile>()> profiles;
    std::function<std::optional<std::string>()> default_profile;
    MenuToggle::Clock clock;
  };

  ConnectionCenter(store::Store& store, Options options, QWidget* parent = nullptr);
  ~ConnectionCenter() override;

  content::Emitter<CenterEvent>& events() { return events_; }

  // Makes the filter current (the typed search stays) and refreshes, also when it is current.
  void select(Filter f);
  // The width a host gives the view; none: its own width again.
  void set_view_width(std::optional<float> width);
  // Reads the catalogue again and redraws.
  void refresh();

  const State& state() const { return state_; }
  const Frame& frame() const { return frame_; }
  std::optional<std::uint64_t> hovered() const { return hovered_; }
  QLineEdit* search() const;
  MenuToggle& local_menu() { return local_; }
  MenuToggle& import_menu() { return import_; }
  ui::menu::MenuPopup* local_popup() const { return local_popup_; }
  ui::menu::MenuPopup* import_popup() const { return import_popup_; }
  // Where things are, in the centre's coordinates: the sidebar's filter entries in order, then
  // "New group", then "Login credentials"; a shown row of the table (by its position among the
  // shown rows); a credential row's edit or delete button.
  QRect sidebar_rect(std::size_t index) const;
  QRect row_rect(std::size_t shown) const;
  QRect credential_button(std::size_t shown, bool remove) const;
  // The width the column flags follow.
  float layout_width() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  bool event(QEvent*) override;

 private:
  struct Toolbar;
  void send(CenterEvent e);
  void relayout();
  void place_row_actions();
  void sync_scroll();
  void set_hovered(std::optional<std::uint64_t> id);
  void hover_at(QPoint at);
  int row_at(QPoint at) const;
  int sidebar_at(QPoint at) const;
  void click_sidebar(int index);
  void toggle_local(QWidget* anchor);
  void toggle_import(QWidget* anchor);
  void show_local_menu(QWidget* anchor);
  void show_import_menu(QWidget* anchor);
  void paint_sidebar(QPainter& p);
  void paint_content(QPainter& p);
  void paint_title(QPainter& p);
  // The title's and its count's whole width, as `paint_title` draws them.
  int heading_width() const;
  bool dirty(const QRect& r) const;
  void paint_header(QPainter& p, int y);
  void paint_connection(QPainter& p, const config::Connection& c, QRect r, std::uint64_t now);
  void paint_credential(QPainter& p, const config::Credential& c, std::size_t shown, QRect r);
  void paint_empty(QPainter& p);
  void paint_footer(QPainter& p);

  store::Store& store_;
  Options options_;
  State state_;
  Frame frame_;
  std::optional<float> width_;
  std::optional<std::uint64_t> hovered_;
  int hover_side_ = -1;
  int hover_cred_ = -1;
  QPoint pointer_{-1, -1};
  MenuToggle local_, import_;
  QPointer<ui::menu::MenuPopup> local_popup_, import_popup_;
  std::unique_ptr<Toolbar> bar_;
  SearchBox* search_box_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  ui::controls::Button* connect_ = nullptr;
  ui::controls::Button* files_ = nullptr;
  IconButton* edit_ = nullptr;
  // Laid out by relayout().
  QRect side_, body_, list_, footer_;
  QRect dirty_;  // what the paint under way has to cover
  int title_y_ = 0, header_y_ = 0, empty_actions_y_ = 0;
  int title_room_ = 0;  // for the title and its count, left of the title row's controls
  content::Emitter<CenterEvent> events_;
  content::Subscription store_sub_;
};

}  // namespace tarnwick::center
