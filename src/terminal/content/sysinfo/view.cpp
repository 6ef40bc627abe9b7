/*
 * Builds the monitor page once and then only refills it. The constructor makes the widgets, with
 * fixed sets of rows for interfaces, disks and processes, and refresh() reads the tab's state,
 * facts, latest sample and histories and sets texts, colours and visibility from them. The tab
 * calls refresh() after its state changes, and clicks go back to the tab through a weak pointer,
 * so figures flow one way and commands the other. Rows are shown or hidden rather than created,
 * and the refresh methods have to cope with a tab that has no facts or no sample yet.
 */
#include "terminal/content/sysinfo/view.hpp"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/content/sysinfo/history.hpp"
#include "terminal/content/sysinfo/sysinfo_tab.hpp"
#include "terminal/content/sysinfo/texts.hpp"
#include "terminal/ui/chart.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/segmented.hpp"
#include "terminal/ui/tip.hpp"

namespace tarnwick::content::sysinfo {

using i18n::Key;
using view::Card;
using view::Cell;
namespace c = ui::controls;
namespace chart = ui::chart;

namespace {

std::string text(Key k) { return std::string(i18n::t(k)); }
std::string num(std::uint64_t n) { return std::to_string(n); }
QString qs(const std::string& s) { return QString::fromStdString(s); }

const ui::UiPalette& look_palette() { return ui::look::current().panel_palette(false); }

constexpr const char* kDash = "\u2014";
constexpr const char* kDot = " \u00b7 ";
constexpr int kSide = 14;
constexpr std::size_t kSlots = History::kLength;
constexpr int kChartHeight = 44;
// The interval choices offered; the settings file allows any of 1 to 60.
constexpr std::uint32_t kIntervals[] = {1, 2, 5, 10};

// Hands the widget back with its own type, so one can be made and named in a single expression.
// The names are more than labels: the style sheet in build_body() selects by them.
template <class W>
W* named(W* w, const char* id) {
  w->setObjectName(QString::fromLatin1(id));
  return w;
}

// A strip with a divider line on its bottom edge.
class Band : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(0, height() - 1, width(), 1, ui::qcolor(look_palette().border));
  }
};

// The page's header: the icon and the title beside the interval choice while the choice has
// its one line beside them, else the choice alone; given less than that line, the choice goes
// on in a further line and the header grows to hold it rather than cut it.
class Header : public Band {
 public:
  // The three are set together, which is why fit() tests choice_ alone. They are only borrowed;
  // the header's layout makes them its children.
  void hold(QWidget* icon, QWidget* title, ui::controls::SegmentedChoice* choice) {
    icon_ = icon;
    title_ = title;
    choice_ = choice;
    fit();
  }
  // Again after the choice's labels changed (another language).
  void fit() {
    if (!choice_) return;
    // For a choice 180 px wide and a 14 px icon, beside is 14 + 16 + 28 = 58, so the title shows
    // from a room of 238 px, which is a header 266 px wide.
    const int room = width() - 2 * kSide;
    const int line = choice_->sizeHint().width();
    const int beside = icon_->sizeHint().width() + 2 * kGap + kTitleLeast;
    const bool all = room >= line + beside;
    icon_->setVisible(all);
    title_->setVisible(all);
    // One line keeps the header's own height; each further line adds its own.
    const int more =
        choice_->heightForWidth(all ? line : std::max(room, 0)) - choice_->heightForWidth(line);
    // This can resize the header from within its own resizeEvent(), which calls fit() again. The
    // height follows from the width alone, so the second pass asks for the same height and the
    // chain ends.
    setFixedHeight(kHigh + std::max(more, 0));
  }

  static constexpr int kHigh = 40, kGap = 8;
  // "Sy…": less of the title says nothing.
  static constexpr int kTitleLeast = 28;

 protected:
  void resizeEvent(QResizeEvent*) override { fit(); }

 private:
  QWidget* icon_ = nullptr;
  QWidget* title_ = nullptr;
  ui::controls::SegmentedChoice* choice_ = nullptr;
};

// The container mark beside the host name.
class Badge : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paint_rounded(p, QRectF(rect()), 4, look_palette().hover);
  }
};

// The box has no parent yet: the layout it is added to takes it over, as the box does with the
// children. The number in each pair is the child's stretch factor.
QWidget* row_of(std::initializer_list<std::pair<QWidget*, int>> children, int gap) {
  auto* box = new QWidget();
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(gap);
  for (auto [w, stretch] : children) row->addWidget(w, stretch, Qt::AlignVCenter);
  return box;
}

Cell* cell(Cell::Style style, theme::Color color, const char* id) {
  return named(new Cell(style, color), id);
}

// The dot goes in only when something stands before it, so one part alone has none and an empty
// list gives an empty text.
std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += kDot;
    out += p;
  }
  return out;
}

// A wrapped sum would be small and make a disk's share come out far too large; the maximum keeps
// the share at or below 1.
std::uint64_t saturating_sum(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r = 0;
  return __builtin_add_overflow(a, b, &r) ? std::numeric_limits<std::uint64_t>::max() : r;
}

// A whole of 0 gives 0 rather than a division by zero. The division is done in double, as a float
// cannot hold large byte counts exactly.
float fraction(std::uint64_t part, std::uint64_t whole) {
  return whole == 0 ? 0.f : float(double(part) / double(whole));
}

}  // namespace

// The tab is held weakly because it owns the view, which its destructor deletes. refresh() comes
// last, since it fills widgets that the three build steps make.
SysinfoView::SysinfoView(std::weak_ptr<SysinfoTab> tab, QWidget* parent)
    : QWidget(parent), tab_(std::move(tab)) {
  setObjectName(QStringLiteral("sysinfo"));
  setFocusPolicy(Qt::StrongFocus);
  root_ = new QVBoxLayout(this);
  root_->setContentsMargins(0, 0, 0, 0);
  root_->setSpacing(0);
  build_header();
  build_line();
  build_body();
  refresh();
}

// The page paints its own background, which shows through the scroll area and its contents, made
// transparent in build_body().
void SysinfoView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ui::qcolor(look_palette().panel));
}

// The press is accepted whichever button it was, so it does not travel on to the parent; only the
// right one opens the menu, with the point moved from view to window coordinates.
void SysinfoView::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  e->accept();
  if (e->button() != Qt::RightButton) return;
  if (auto t = tab_.lock()) {
    const QPoint at = mapTo(window(), e->position().toPoint());
    t->open_menu(float(at.x()), float(at.y()));
  }
}

// ---- building ---------------------------------------------------------------------------------

void SysinfoView::build_header() {
  const auto& p = look_palette();
  // refresh_header() casts header_ back to Header without a check, so it must stay the type made
  // here.
  auto* header = named(new Header(), "sysinfo-header");
  header_ = header;
  auto* row = new QHBoxLayout(header_);
  row->setContentsMargins(kSide, 0, kSide, 0);
  row->setSpacing(Header::kGap);
  icon_ = new c::SvgIcon(c::icon_path("activity"), p.text_muted, 14);
  row->addWidget(icon_, 0, Qt::AlignVCenter);
  title_ = cell(Cell::kLabel, p.text, "sysinfo-title");
  title_->set(text(Key::sysinfo_title), p.text);
  row->addWidget(title_, 1, Qt::AlignVCenter);
  interval_ = named(new c::SegmentedChoice(), "sysinfo-interval");
  row->addWidget(interval_, 0, Qt::AlignVCenter | Qt::AlignRight);
  // The choice has no entries yet, so this first fit is provisional; refresh_header() fits again
  // once the labels are set.
  header->hold(icon_, title_, interval_);
  root_->addWidget(header_);
}

// The handlers lock the tab at the click and do nothing when it is gone; refresh_line() picks
// which of the two buttons is shown.
void SysinfoView::build_line() {
  const auto& p = look_palette();
  line_ = named(new Band(), "sysinfo-line");
  auto* row = new QHBoxLayout(line_);
  row->setContentsMargins(kSide, 8, kSide, 8);
  row->setSpacing(10);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(0);
  // Why the connection is down and when it is tried again, read whole in a narrow pane.
  status_ = named(c::small("", p.text_secondary), "sysinfo-status");
  retry_ = named(c::small("", p.text_muted), "sysinfo-retry");
  status_->set_wrap_to_width(true);
  retry_->set_wrap_to_width(true);
  texts->addWidget(status_);
  texts->addWidget(retry_);
  row->addLayout(texts, 1);
  reconnect_ = c::button("sysinfo-reconnect", ui::Btn::Secondary, text(Key::files_reconnect), p);
  QObject::connect(reconnect_, &c::Button::clicked, this, [this] {
    if (auto t = tab_.lock()) t->ask_reconnect();
  });
  row->addWidget(reconnect_, 0, Qt::AlignVCenter);
  cancel_ = c::button("sysinfo-retry-cancel", ui::Btn::Secondary, text(Key::form_cancel), p);
  QObject::connect(cancel_, &c::Button::clicked, this, [this] {
    if (auto t = tab_.lock()) t->cancel_waiting();
  });
  row->addWidget(cancel_, 0, Qt::AlignVCenter);
  root_->addWidget(line_);
}

void SysinfoView::build_body() {
  const auto& p = look_palette();
  scroll_ = named(new QScrollArea(), "sysinfo-body");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  // The cards wrap by width and so change the page's height: a vertical bar that came and went
  // with it would change the width again, back and forth without end. It stays.
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The cards wrap to the width, and the process table, whose columns need about 350 px,
  // scrolls sideways inside its own card. Only a pane narrower than a card's own contents
  // (about 250 px) scrolls the page sideways, rather than cut the cards' right edges off.
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The selectors match the object names given in this method and in build_processes(); a widget
  // renamed there but not here would no longer be matched.
  scroll_->setStyleSheet(
      QStringLiteral("#sysinfo-body, #sysinfo-body > QWidget, #sysinfo-content, #sysinfo-table-box,"
                     " #sysinfo-table-box > QWidget, #sysinfo-table { background: transparent; }"));
  auto* content = named(new QWidget(), "sysinfo-content");
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(kSide, kSide, kSide, kSide);
  column->setSpacing(12);

  facts_ = named(new QWidget(), "sysinfo-facts");
  auto* facts = new QVBoxLayout(facts_);
  facts->setContentsMargins(0, 0, 0, 0);
  facts->setSpacing(2);
  host_ = cell(Cell::kHeadline, p.text, "sysinfo-host");
  badge_ = named(new Badge(), "sysinfo-container");
  auto* badge = new QHBoxLayout(badge_);
  badge->setContentsMargins(6, 0, 6, 0);
  auto* badge_text = cell(Cell::kSmall, p.text_secondary, "sysinfo-container-text");
  badge_text->set(text(Key::sysinfo_container), p.text_secondary);
  badge_text->set_shrinks(false);
  badge->addWidget(badge_text);
  ui::motion::tip(badge_, text(Key::sysinfo_container_tip));
  auto* host_row = new QHBoxLayout();
  host_row->setSpacing(8);
  host_row->addWidget(host_, 0, Qt::AlignVCenter);
  host_row->addWidget(badge_, 0, Qt::AlignVCenter);
  host_row->addStretch(1);
  facts->addLayout(host_row);
  facts1_ = cell(Cell::kSmall, p.text_secondary, "sysinfo-facts-1");
  facts2_ = cell(Cell::kSmall, p.text_muted, "sysinfo-facts-2");
  facts->addWidget(facts1_);
  facts->addWidget(facts2_);
  column->addWidget(facts_);

  unsupported_ = cell(Cell::kLabel, p.text_secondary, "sysinfo-unsupported");
  column->addWidget(unsupported_);
  stopped_ = cell(Cell::kSmall, p.danger, "sysinfo-stopped");
  restart_ = c::button("sysinfo-restart", ui::Btn::Secondary, text(Key::sysinfo_restart), p);
  QObject::connect(restart_, &c::Button::clicked, this, [this] {
    if (auto t = tab_.lock()) {
      // sample() clears the stop text but does not call changed(), so the notice is taken away by
      // the refresh here.
      t->sample();
      refresh();
    }
  });
  stopped_box_ = named(row_of({{stopped_, 1}, {restart_, 0}}, 10), "sysinfo-notice");
  column->addWidget(stopped_box_);
  reading_ = cell(Cell::kSmall, p.text_muted, "sysinfo-reading");
  reading_->set(text(Key::sysinfo_reading), p.text_muted);
  column->addWidget(reading_);

  // The four cards must exist before CardRow takes them as a list. build_processes() can wait, as
  // its card stands below the row on its own.
  build_cpu();
  build_memory();
  build_network();
  build_disks();
  cards_ = named(new view::CardRow({cpu_, memory_, network_, disks_}, 260, 12), "sysinfo-cards");
  column->addWidget(cards_);
  build_processes();
  column->addWidget(processes_);
  column->addStretch(1);
  // Set once its layout is complete; the scroll area owns the content from here.
  scroll_->setWidget(content);
  root_->addWidget(scroll_, 1);
}

void SysinfoView::build_cpu() {
  const auto& p = look_palette();
  cpu_ = named(new Card(text(Key::sysinfo_cpu)), "sysinfo-cpu");
  cpu_head_ = cell(Cell::kHeadline, p.text_muted, "sysinfo-cpu-headline");
  cpu_head_->set_shrinks(false);
  cpu_->set_headline(cpu_head_);
  cpu_chart_ = named(chart::sparklines({}, kSlots, 1.0f, kChartHeight), "sysinfo-cpu-chart");
  cpu_->rows()->addWidget(cpu_chart_);
  cpu_split_ = cell(Cell::kSmall, p.text_muted, "sysinfo-cpu-split");
  cpu_->rows()->addWidget(cpu_split_);
  cores_ = named(new view::Cores(), "sysinfo-cores");
  cpu_->rows()->addWidget(cores_);
  load_ = cell(Cell::kSmall, p.text_secondary, "sysinfo-load");
  tasks_ = cell(Cell::kSmall, p.text_muted, "sysinfo-tasks");
  cpu_->rows()->addWidget(load_);
  cpu_->rows()->addWidget(tasks_);
  cpu_->rows()->addStretch(1);
}

// The swap bar and text and the no-swap line are all made; refresh_memory() shows one or the
// other, and neither while memory figures are missing.
void SysinfoView::build_memory() {
  const auto& p = look_palette();
  memory_ = named(new Card(text(Key::sysinfo_memory)), "sysinfo-memory");
  mem_head_ = cell(Cell::kHeadline, p.text_muted, "sysinfo-memory-headline");
  mem_head_->set_shrinks(false);
  memory_->set_headline(mem_head_);
  mem_chart_ = named(chart::sparklines({}, kSlots, 1.0f, kChartHeight), "sysinfo-memory-chart");
  mem_bar_ = named(chart::bar({}, p.hover, 6), "sysinfo-memory-bar");
  mem_used_ = cell(Cell::kSmall, p.text_secondary, "sysinfo-memory-used");
  mem_more_ = cell(Cell::kSmall, p.text_muted, "sysinfo-memory-more");
  no_swap_ = cell(Cell::kSmall, p.text_muted, "sysinfo-no-swap");
  swap_bar_ = named(chart::bar({}, p.hover, 4), "sysinfo-swap-bar");
  swap_ = cell(Cell::kSmall, p.text_muted, "sysinfo-swap");
  for (QWidget* w : std::initializer_list<QWidget*>{mem_chart_, mem_bar_, mem_used_, mem_more_,
                                                    no_swap_, swap_bar_, swap_})
    memory_->rows()->addWidget(w);
  memory_->rows()->addStretch(1);
}

void SysinfoView::build_network() {
  const auto& p = look_palette();
  network_ = named(new Card(text(Key::sysinfo_network)), "sysinfo-network");
  net_head_ = cell(Cell::kHeadline, p.text_muted, "sysinfo-network-headline");
  net_head_->set_shrinks(false);
  rx_head_ = cell(Cell::kMono, p.blue, "sysinfo-network-rx");
  tx_head_ = cell(Cell::kMono, p.orange, "sysinfo-network-tx");
  // The rates are boxed so that one call hides both when there is no main interface; the dash
  // beside them takes the headline before the first sample.
  net_rates_ = row_of({{rx_head_, 0}, {tx_head_, 0}}, 10);
  auto* head = row_of({{net_head_, 0}, {net_rates_, 0}}, 0);
  network_->set_headline(head);
  // CPU and memory pass 1.0 in the third place, the whole of a fraction; a rate has no such whole,
  // so none is passed.
  net_chart_ =
      named(chart::sparklines({}, kSlots, std::nullopt, kChartHeight), "sysinfo-network-chart");
  network_->rows()->addWidget(net_chart_);
  net_none_ = cell(Cell::kSmall, p.text_muted, "sysinfo-net-none");
  net_none_->set(text(Key::sysinfo_net_none), p.text_muted);
  network_->rows()->addWidget(net_none_);
  // A fixed set of rows, filled by index in refresh_network(); interfaces beyond kNetRows are
  // counted in net_more_ instead.
  for (std::size_t i = 0; i < kNetRows; ++i) {
    NetRow r;
    r.name = cell(Cell::kMono, p.text, "sysinfo-net-name");
    r.rates = cell(Cell::kMono, p.text_secondary, "sysinfo-net-rates");
    r.rates->set_shrinks(false);
    r.total = cell(Cell::kSmall, p.text_muted, "sysinfo-net-total");
    r.box = new QWidget();
    r.box->setObjectName(qs("sysinfo-net-" + std::to_string(i)));
    auto* column = new QVBoxLayout(r.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(row_of({{r.name, 1}, {r.rates, 0}}, 8));
    column->addWidget(r.total);
    network_->rows()->addWidget(r.box);
    net_rows_.push_back(r);
  }
  net_more_ = cell(Cell::kSmall, p.text_muted, "sysinfo-net-more");
  network_->rows()->addWidget(net_more_);
  network_->rows()->addStretch(1);
}

void SysinfoView::build_disks() {
  const auto& p = look_palette();
  disks_ = named(new Card(text(Key::sysinfo_disks)), "sysinfo-disks");
  disk_head_ = cell(Cell::kHeadline, p.text_muted, "sysinfo-disks-headline");
  disk_head_->set_shrinks(false);
  io_head_ = cell(Cell::kMono, p.text, "sysinfo-io");
  // The dash stands in until a sample comes, the rates show only when the sample carries them, so
  // the headline can also be empty.
  disks_->set_headline(row_of({{disk_head_, 0}, {io_head_, 1}}, 0));
  disks_none_ = cell(Cell::kSmall, p.text_muted, "sysinfo-disks-none");
  disks_none_->set(text(Key::sysinfo_disks_none), p.text_muted);
  disks_->rows()->addWidget(disks_none_);
  for (std::size_t i = 0; i < kDiskRows; ++i) {
    DiskRow r;
    r.mount = cell(Cell::kMono, p.text, "sysinfo-disk-mount");
    r.usage = cell(Cell::kSmall, p.text_secondary, "sysinfo-disk-usage");
    r.usage->set_shrinks(false);
    r.bar = chart::bar({}, p.hover, 4);
    r.box = new QWidget();
    r.box->setObjectName(qs("sysinfo-disk-" + std::to_string(i)));
    auto* column = new QVBoxLayout(r.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(row_of({{r.mount, 1}, {r.usage, 0}}, 8));
    column->addWidget(r.bar);
    disks_->rows()->addWidget(r.box);
    disk_rows_.push_back(r);
  }
  disks_more_ = cell(Cell::kSmall, p.text_muted, "sysinfo-disks-more");
  disks_->rows()->addWidget(disks_more_);
  disks_->rows()->addStretch(1);
}

void SysinfoView::build_processes() {
  const auto& p = look_palette();
  processes_ = named(new Card(text(Key::sysinfo_processes)), "sysinfo-processes");
  sort_ = named(new c::SegmentedChoice(), "sysinfo-sort");
  processes_->set_headline(sort_);
  procs_wait_ = cell(Cell::kSmall, p.text_muted, "sysinfo-procs-wait");
  procs_wait_->set(text(Key::sysinfo_procs_wait), p.text_muted);
  processes_->rows()->addWidget(procs_wait_);
  table_ = named(new QWidget(), "sysinfo-table");
  auto* rows = new QVBoxLayout(table_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  // PID, name, user, CPU and memory: fixed widths, the name takes the rest.
  auto make_row = [&](bool header) {
    // Header and body rows come from this one function with the same widths, stretches and
    // spacing, which is what keeps the columns aligned: each row is a separate layout and knows
    // nothing of the others.
    ProcRow r;
    r.box = new QWidget();
    r.box->setFixedHeight(22);
    auto* line = new QHBoxLayout(r.box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    const auto muted = p.text_muted;
    r.cells[0] = new Cell(Cell::kMono, muted);
    // The columns need 52 + 110 + 64 + 80 px plus four gaps of 10, 346 in all, before the user
    // column, which is given a maximum but no minimum. Wider cells raise the width below which the
    // table has to scroll sideways.
    r.cells[0]->setMinimumWidth(52);
    r.cells[0]->setMaximumWidth(64);
    r.cells[0]->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    r.cells[1] = new Cell(Cell::kMono, header ? muted : p.text);
    r.cells[1]->setMinimumWidth(110);
    r.cells[2] = new Cell(Cell::kSmall, header ? muted : p.text_secondary);
    r.cells[2]->setMaximumWidth(90);
    r.cells[3] = new Cell({12, 16, true, true}, header ? muted : p.text_secondary);
    r.cells[3]->setFixedWidth(64);
    r.cells[4] = new Cell({12, 16, true, true}, header ? muted : p.text_secondary);
    r.cells[4]->setFixedWidth(80);
    // Of the spare width the name gets by far the most, 1000 parts against 64 and 90, and the PID
    // and user cells stop at their maximum. The last two are fixed and need no stretch.
    line->addWidget(r.cells[0], 64);
    line->addWidget(r.cells[1], 1000);
    line->addWidget(r.cells[2], 90);
    line->addWidget(r.cells[3]);
    line->addWidget(r.cells[4]);
    rows->addWidget(r.box);
    return r;
  };
  auto head = make_row(true);
  head.box->setObjectName(QStringLiteral("sysinfo-proc-header"));
  // In the order of cells[0] to cells[4], which refresh_processes() fills by the same index.
  const Key titles[] = {Key::sysinfo_col_pid, Key::sysinfo_col_name, Key::sysinfo_col_user,
                        Key::sysinfo_col_cpu, Key::sysinfo_col_memory};
  for (std::size_t i = 0; i < std::size(titles); ++i)
    head.cells[i]->set(text(titles[i]), p.text_muted);
  // kProcRows bounds what is shown, not what is sorted: refresh_processes() orders the whole list
  // first, then fills these rows from its top.
  for (std::size_t i = 0; i < kProcRows; ++i) {
    auto r = make_row(false);
    r.box->setObjectName(qs("sysinfo-proc-" + std::to_string(i)));
    proc_rows_.push_back(r);
  }
  table_box_ = named(new view::SideScroll(table_), "sysinfo-table-box");
  processes_->rows()->addWidget(table_box_);
}

// ---- refreshing -------------------------------------------------------------------------------

namespace {

// Figures kept from before the connection went are the server's last word, not its state now:
// they stay readable but no longer look live.
void show_stale(QWidget* w, bool stale) {
  auto* dim = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
  if (!stale) {
    // Qt deletes the effect that is taken off, so dim must not be used after this.
    if (dim) w->setGraphicsEffect(nullptr);
    return;
  }
  // Already dimmed: further refreshes keep the effect instead of building another.
  if (dim) return;
  dim = new QGraphicsOpacityEffect(w);
  dim->setOpacity(0.45);
  w->setGraphicsEffect(dim);
}

}  // namespace

// Sets everything from the tab's present state, so it can be repeated freely. The strong pointer
// is held to the end, which keeps the references the helpers take into the tab valid.
void SysinfoView::refresh() {
  auto tab = tab_.lock();
  if (!tab) return;
  refresh_header(*tab);
  refresh_line(*tab);
  const auto state = tab->session_state();
  // A tab with no state counts as stale too. refresh_line() hides the connection line on the
  // opposite test, so dimmed figures and that line appear together.
  const bool stale = !state || !std::holds_alternative<state::Connected>(*state);
  for (QWidget* w : {facts_, static_cast<QWidget*>(cards_), static_cast<QWidget*>(processes_)})
    show_stale(w, stale);
  const auto& info = tab->info();
  const bool facts = info.has_value();
  const bool linux = facts && info->os == "Linux";
  facts_->setVisible(linux);
  if (linux) refresh_facts(*tab);
  refresh_notice(*tab);
  // The reading text fills the wait between the connection and the first facts; a stop notice
  // replaces it.
  reading_->setVisible(!facts && !tab->stopped() && tab->connected());
  // A sample can show before any facts have come. Once the facts name another system the cards
  // stay hidden, whatever sample is held.
  const bool cards = linux || (!facts && tab->latest());
  cards_->setVisible(cards);
  processes_->setVisible(cards);
  if (!cards) return;
  refresh_cpu(*tab);
  refresh_memory(*tab);
  refresh_network(*tab);
  refresh_disks(*tab);
  refresh_processes(*tab);
  // Last, because the refreshes above show and hide rows and so change the height the cards need.
  cards_->fit();
}

void SysinfoView::refresh_header(const SysinfoTab& tab) {
  const auto& p = look_palette();
  icon_->set(c::icon_path("activity"), p.text_muted);
  title_->set(text(Key::sysinfo_title), p.text);
  std::vector<std::pair<std::uint32_t, std::string>> choices;
  for (auto n : kIntervals) choices.emplace_back(n, i18n::tf(Key::sysinfo_secs, {{"n", num(n)}}));
  // Captured weakly: the callback is for a widget the tab owns, and a strong pointer held there
  // would keep the tab from being destroyed.
  std::weak_ptr<SysinfoTab> weak = tab_;
  c::segmented<std::uint32_t>(*interval_, choices, tab.interval(), p, [weak](std::uint32_t n) {
    if (auto t = weak.lock()) t->set_interval(n);
  });
  // After the labels, since the width the choice asks for depends on them.
  static_cast<Header*>(header_)->fit();
}

void SysinfoView::refresh_line(const SysinfoTab& tab) {
  const auto& p = look_palette();
  const auto state = tab.session_state();
  const bool up = state && std::holds_alternative<state::Connected>(*state);
  line_->setVisible(!up);
  if (up) return;
  // Only Ended and Authenticating are told apart; anything else that is not connected, a missing
  // state included, reads as connecting. An ended tab without an error text, as after a disconnect
  // by hand, shows the plain disconnected one.
  const bool closed = state && std::holds_alternative<state::Ended>(*state);
  if (closed) {
    status_->set_text(tab.error().value_or(text(Key::status_disconnected)));
    status_->set_color(p.danger);
  } else if (state && std::holds_alternative<state::Authenticating>(*state)) {
    status_->set_text(text(Key::status_authenticating));
    status_->set_color(p.text_secondary);
  } else {
    status_->set_text(text(Key::status_connecting));
    status_->set_color(p.text_secondary);
  }
  retry_->setVisible(tab.retry_notice().has_value());
  retry_->set_text(tab.retry_notice().value_or(""));
  retry_->set_color(p.text_muted);
  // Cancel needs both an ended connection and a pending timer, so while an attempt runs neither
  // button shows.
  reconnect_->setVisible(closed);
  cancel_->setVisible(closed && tab.retry_pending());
}

void SysinfoView::refresh_facts(const SysinfoTab& tab) {
  const auto& p = look_palette();
  const auto& info = *tab.info();
  host_->set(info.host, p.text);
  badge_->setVisible(info.container);
  // Only the name is optional on this line; left out, it leaves no stray separator, as joined()
  // sees just the parts that exist.
  std::vector<std::string> one;
  if (info.name) one.push_back(*info.name);
  one.push_back(info.kernel);
  one.push_back(info.arch);
  facts1_->set(joined(one), p.text_secondary);
  std::vector<std::string> two;
  const auto& sample = tab.latest();
  // Up time and the number of cores come from the sample, the processor name from the facts, so
  // the line grows as they arrive.
  if (sample) two.push_back(view::up_time(sample->uptime));
  if (info.cpu) two.push_back(*info.cpu);
  if (sample && !sample->cores.empty())
    two.push_back(i18n::tf(Key::sysinfo_cores, {{"n", num(sample->cores.size())}}));
  facts2_->set(joined(two), p.text_muted);
}

void SysinfoView::refresh_notice(const SysinfoTab& tab) {
  const auto& p = look_palette();
  const auto& info = tab.info();
  // Facts from another system win over a stop notice: the two are not shown together.
  const bool foreign = info && info->os != "Linux";
  unsupported_->setVisible(foreign);
  if (foreign) {
    unsupported_->set(
        i18n::tf(Key::sysinfo_unsupported, {{"os", info->os.empty() ? "?" : info->os}}),
        p.text_secondary);
  }
  const bool stopped = !foreign && tab.stopped();
  stopped_box_->setVisible(stopped);
  if (stopped) stopped_->set(*tab.stopped(), p.danger);
}

void SysinfoView::refresh_cpu(const SysinfoTab& tab) {
  const auto& p = look_palette();
  const auto& sample = tab.latest();
  // Null without a sample and also for a sample without a split; the headline then shows the dash
  // and the split line says measuring. The chart is set either way, so the history stays in view.
  const auto* split = sample && sample->cpu ? &*sample->cpu : nullptr;
  if (split) {
    cpu_head_->set(view::percent(split->busy), view::level_color(split->busy, p.text, p));
  } else {
    cpu_head_->set(kDash, p.text_muted);
  }
  cpu_chart_->set_series({{tab.history().cpu, p.success}});
  if (split) {
    auto line = i18n::tf(Key::sysinfo_cpu_split, {{"user", view::percent(split->user)},
                                                  {"system", view::percent(split->system)},
                                                  {"iowait", view::percent(split->iowait)}});
    // Steal is added only from 1 % up: 0.004 is left out, 0.02 adds a part reading 2%.
    if (split->steal >= 0.01f)
      line += kDot + i18n::tf(Key::sysinfo_steal, {{"v", view::percent(split->steal)}});
    cpu_split_->set(line, p.text_secondary);
  } else {
    cpu_split_->set(text(Key::sysinfo_measuring), p.text_muted);
  }
  cores_->setVisible(sample && !sample->cores.empty());
  load_->setVisible(sample.has_value());
  tasks_->setVisible(sample.has_value());
  if (!sample) return;
  cores_->set(sample->cores);
  // The colour goes by the first load figure shared over the cores: 3.2 on 4 cores is 0.8 and
  // amber, 4.0 is 1.0 and danger. An empty core list counts as one core, which avoids a division
  // by zero.
  const float per_core = sample->load[0] / float(sample->cores.empty() ? 1 : sample->cores.size());
  const auto load_colour = per_core >= 0.9f   ? p.danger
                           : per_core >= 0.7f ? p.amber
                                              : p.text_secondary;
  load_->set(i18n::tf(Key::sysinfo_load, {{"a", view::two_decimals(sample->load[0])},
                                          {"b", view::two_decimals(sample->load[1])},
                                          {"c", view::two_decimals(sample->load[2])}}),
             load_colour);
  tasks_->set(i18n::tf(Key::sysinfo_tasks,
                       {{"all", num(sample->total)}, {"running", num(sample->running)}}),
              p.text_muted);
}

void SysinfoView::refresh_memory(const SysinfoTab& tab) {
  const auto& p = look_palette();
  const auto& sample = tab.latest();
  // A total of 0 is treated as no reading, the same as no sample: just the dash remains.
  const bool shown = sample && sample->mem_total != 0;
  for (QWidget* w : std::initializer_list<QWidget*>{mem_chart_, mem_bar_, mem_used_, mem_more_})
    w->setVisible(shown);
  const bool swap = shown && sample->swap_total != 0;
  no_swap_->setVisible(shown && !swap);
  swap_bar_->setVisible(swap);
  swap_->setVisible(swap);
  if (!shown) {
    mem_head_->set(kDash, p.text_muted);
    return;
  }
  const auto& s = *sample;
  const float used = fraction(s.mem_used, s.mem_total);
  mem_head_->set(view::percent(used), view::level_color(used, p.text, p));
  mem_chart_->set_series({{tab.history().memory, p.violet}});
  // Subtracted only when the total is larger, as the unsigned result would wrap otherwise. The
  // cache part is then cut to what is left: with 16 GiB in total, 10 used and 8 cached, the bar
  // gets 0.625 and 0.375, not 0.5, and ends exactly full.
  const auto free = s.mem_total > s.mem_used ? s.mem_total - s.mem_used : 0;
  mem_bar_->set_parts({{used, view::level_color(used, p.violet, p)},
                       {fraction(std::min(s.mem_cache, free), s.mem_total),
                        theme::Color::with_alpha(p.violet, 0.35f)}});
  mem_used_->set(i18n::tf(Key::sysinfo_mem_used,
                          {{"used", view::size(s.mem_used)}, {"total", view::size(s.mem_total)}}),
                 p.text_secondary);
  mem_more_->set(i18n::tf(Key::sysinfo_mem_more, {{"available", view::size(s.mem_available)},
                                                  {"cache", view::size(s.mem_cache)}}),
                 p.text_muted);
  no_swap_->set(text(Key::sysinfo_no_swap), p.text_muted);
  if (!swap) return;
  const float w = fraction(s.swap_used, s.swap_total);
  swap_bar_->set_parts({{w, view::level_color(w, p.violet, p)}});
  swap_->set(i18n::tf(Key::sysinfo_swap,
                      {{"used", view::size(s.swap_used)}, {"total", view::size(s.swap_total)}}),
             p.text_muted);
}

void SysinfoView::refresh_network(const SysinfoTab& tab) {
  const auto& p = look_palette();
  const auto& sample = tab.latest();
  // Points into the sample's own list, like the entries of listed below, so neither may be kept
  // past this call: the next sample replaces the list.
  const auto* main = sample ? main_interface(sample->net, tab.info()) : nullptr;
  // The dash means no sample yet. With a sample but no main interface neither dash nor rates show,
  // and net_none_ speaks if nothing is listed.
  net_head_->setVisible(!sample);
  net_head_->set(kDash, p.text_muted);
  net_rates_->setVisible(main != nullptr);
  net_chart_->setVisible(sample.has_value());
  const auto listed =
      sample ? listed_interfaces(sample->net, main) : std::vector<const rec::Net*>{};
  net_none_->setVisible(sample && listed.empty());
  // Visibility is settled for the whole set before the early return, so rows from an earlier state
  // cannot linger.
  for (std::size_t i = 0; i < net_rows_.size(); ++i)
    net_rows_[i].box->setVisible(i < listed.size());
  net_more_->setVisible(listed.size() > kNetRows);
  if (!sample) return;
  if (main) {
    rx_head_->set("\u2193 " + view::rate(main->rx_rate), p.blue);
    tx_head_->set("\u2191 " + view::rate(main->tx_rate), p.orange);
  }
  net_chart_->set_series({{tab.history().rx, p.blue}, {tab.history().tx, p.orange}});
  for (std::size_t i = 0; i < net_rows_.size() && i < listed.size(); ++i) {
    const auto& n = *listed[i];
    net_rows_[i].name->set(n.name, p.text);
    net_rows_[i].rates->set("\u2193 " + view::rate(n.rx_rate) + "  \u2191 " + view::rate(n.tx_rate),
                            p.text_secondary);
    net_rows_[i].total->set(
        i18n::tf(Key::sysinfo_net_total, {{"rx", view::size(n.rx)}, {"tx", view::size(n.tx)}}),
        p.text_muted);
  }
  if (listed.size() > kNetRows) {
    net_more_->set(i18n::tf(Key::sysinfo_more_net, {{"n", num(listed.size() - kNetRows)}}),
                   p.text_muted);
  }
}

void SysinfoView::refresh_disks(const SysinfoTab& tab) {
  const auto& p = look_palette();
  const auto& sample = tab.latest();
  disk_head_->setVisible(!sample);
  disk_head_->set(kDash, p.text_muted);
  io_head_->setVisible(sample && sample->disk_io);
  const std::size_t count = sample ? sample->disks.size() : 0;
  disks_none_->setVisible(sample && count == 0);
  for (std::size_t i = 0; i < disk_rows_.size(); ++i) disk_rows_[i].box->setVisible(i < count);
  disks_more_->setVisible(count > kDiskRows);
  if (!sample) return;
  if (sample->disk_io) {
    io_head_->set(i18n::tf(Key::sysinfo_io, {{"read", view::rate(sample->disk_io->read)},
                                             {"write", view::rate(sample->disk_io->write)}}),
                  p.text);
  }
  for (std::size_t i = 0; i < disk_rows_.size() && i < count; ++i) {
    const auto& d = sample->disks[i];
    // The size is the file system's, as df gives it; the share is df's "Use%", of the space
    // the user can have (blocks kept for root left out), so the two read as `df -h` does.
    const float f = fraction(d.used, saturating_sum(d.used, d.available));
    // With 45 GiB used, 50 available and 100 in total, f is 45 / 95: the text reads 45.0 GiB /
    // 100.0 GiB and 47%, not 45%.
    auto& r = disk_rows_[i];
    r.mount->set(d.mount, p.text);
    r.usage->set(view::size(d.used) + " / " + view::size(d.total) + "  " + view::percent(f),
                 view::level_color(f, p.text_secondary, p));
    r.bar->set_parts({{f, view::level_color(f, p.success, p)}});
  }
  if (count > kDiskRows)
    disks_more_->set(i18n::tf(Key::sysinfo_more_disks, {{"n", num(count - kDiskRows)}}),
                     p.text_muted);
}

void SysinfoView::refresh_processes(const SysinfoTab& tab) {
  const auto& p = look_palette();
  std::weak_ptr<SysinfoTab> weak = tab_;
  c::segmented<Sort>(
      *sort_,
      {{Sort::Cpu, text(Key::sysinfo_sort_cpu)}, {Sort::Memory, text(Key::sysinfo_sort_memory)}},
      tab.sort(), p, [weak](Sort s) {
        if (auto t = weak.lock()) t->set_sort(s);
      });
  const auto& sample = tab.latest();
  // An empty list is treated like a missing sample: the waiting text stands in for the whole
  // table, header row included.
  const bool none = !sample || sample->procs.empty();
  procs_wait_->setVisible(none);
  table_box_->setVisible(!none);
  if (none) return;
  // Pointers into sample->procs in display order; the list itself is not reordered, so a change of
  // sort works on the same sample without waiting for the next.
  const auto rows = ordered(sample->procs, tab.sort());
  for (std::size_t i = 0; i < proc_rows_.size(); ++i) {
    auto& r = proc_rows_[i];
    // Surplus rows keep their old texts while hidden; the pass that shows them again also fills
    // them.
    r.box->setVisible(i < rows.size());
    if (i >= rows.size()) continue;
    const auto& proc = *rows[i];
    r.cells[0]->set(num(proc.pid), p.text_muted);
    r.cells[1]->set(proc.name, p.text);
    r.cells[2]->set(proc.user, p.text_secondary);
    r.cells[3]->set(view::cpu_share(proc.cpu), p.text_secondary);
    r.cells[4]->set(view::size(proc.rss), p.text_secondary);
  }
}

}  // namespace tarnwick::content::sysinfo
