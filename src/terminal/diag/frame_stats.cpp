/*
 * Measures how often windows present frames and shows the figures in a small panel on each main
 * window. While the display is on, frame() stores timings in g_times under the window's pointer,
 * and a Panel turns them into text on its timer or through refresh_all. Panels come from set_shown
 * for visible windows and from the Watcher for windows shown later. A window's entry in g_times
 * lives as long as its panel, so frames of windows without one are dropped.
 */
#include "terminal/diag/frame_stats.hpp"

#include <fmt/format.h>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <unordered_map>

namespace tarnwick::diag::frame_stats {
namespace {

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The figures of the windows that show a panel; only the UI thread touches them.
bool g_shown = false;
std::unordered_map<const QWidget*, FrameTimes> g_times;

bool takes_panel(const QWidget* w) {
  // Main windows only: popups, tool tips and dialogs of their own draw no figures.
  return w->isWindow() && w->windowType() == Qt::Window;
}

// A child of the window it reports on, which therefore owns and deletes it. It only displays:
// mouse events pass through to the views below, and it takes no focus.
class Panel : public QWidget {
 public:
  explicit Panel(QWidget* window) : QWidget(window), window_(window) {
    setObjectName(OBJECT_NAME);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QFont f(QStringLiteral("JetBrains Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(11);
    setFont(f);
    // The entry has to exist before frames are counted, because frame() only adds to entries it
    // finds.
    g_times.try_emplace(window_);
    window_->installEventFilter(this);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { refresh(); });
    timer_.start(REFRESH);
    refresh();
    show();
  }
  // The window may already be in its own destructor here; its pointer serves only as a key and is
  // not followed.
  ~Panel() override { g_times.erase(window_); }

  void refresh() {
    auto it = g_times.find(window_);
    auto lines =
        it == g_times.end() ? FrameTimes{}.lines(Clock::now()) : it->second.lines(Clock::now());
    // Resizing and repainting happen only when the text has changed. The first call always gets
    // here, since lines_ starts empty and lines() returns three entries.
    if (lines != lines_) {
      lines_ = std::move(lines);
      const QFontMetrics fm(font());
      int width = 0;
      for (const auto& l : lines_)
        width = std::max(width, fm.horizontalAdvance(QString::fromStdString(l)));
      resize(width + 2 * PAD, int(lines_.size()) * fm.height() + 2 * PAD);
      update();
    }
    // Comes after the resize because the position depends on the panel's own width.
    place();
    // Views added to the window later lie above the panel until it is raised again.
    const auto& siblings = window_->children();
    if (!siblings.isEmpty() && siblings.constLast() != this) raise();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Keeps the panel at the right edge as the window changes size. Returning false lets the
    // window handle the event as usual.
    if (watched == window_ && event->type() == QEvent::Resize) place();
    return false;
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 200));
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    p.setPen(QColor(235, 235, 235));
    const QFontMetrics fm(font());
    int y = PAD + fm.ascent();
    for (const auto& l : lines_) {
      p.drawText(PAD, y, QString::fromStdString(l));
      y += fm.height();
    }
  }

 private:
  static constexpr int PAD = 6;

  // A window 800 wide with a panel 200 wide puts it at 800 - 200 - 8 = 592. In a window too narrow
  // for it, the panel starts at 0 and is cut off on the right.
  void place() { move(std::max(0, window_->width() - width() - INSET_RIGHT), INSET_TOP); }

  QWidget* window_;  // the parent: outlives the panel
  QTimer timer_;
  std::vector<std::string> lines_;
};

Panel* panel_of(QWidget* window) {
  // The panel has no meta-object of its own: found by its name, told apart by a cast.
  return dynamic_cast<Panel*>(window->findChild<QWidget*>(OBJECT_NAME, Qt::FindDirectChildrenOnly));
}

void attach(QWidget* window) {
  // A window that is hidden and shown again keeps its first panel. The new one is not stored, as
  // its parent owns it.
  if (takes_panel(window) && !panel_of(window)) new Panel(window);
}

// Gives every window that is shown while the panels are on a panel of its own.
class Watcher : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Installed on the application, the filter sees events of objects that are not widgets too;
    // isWidgetType makes the cast valid.
    if (event->type() == QEvent::Show && watched->isWidgetType())
      attach(static_cast<QWidget*>(watched));
    return false;
  }
};

QPointer<Watcher> g_watcher;

}  // namespace

void FrameTimes::add(Clock::time_point presented, Clock::duration draw) {
  frames_.push_back({presented, draw});
  while (!frames_.empty() && presented - frames_.front().presented >= SPAN) frames_.pop_front();
}

std::vector<std::string> FrameTimes::lines(Clock::time_point now) const {
  std::size_t n = 0;
  double draw_sum = 0, draw_max = 0, gap_sum = 0, gap_max = 0;
  const Frame* before = nullptr;
  // add() drops old frames only when a new one arrives, so an idle window still holds stale ones.
  // They are left out here by their age at `now`.
  for (const auto& f : frames_) {
    if (f.presented > now || now - f.presented >= SPAN) continue;
    ++n;
    draw_sum += ms(f.draw);
    draw_max = std::max(draw_max, ms(f.draw));
    // n frames have n - 1 gaps. Frames at 0, 10 and 40 ms have gaps of 10 and 30, shown as "frame
    // 20.0 ms, worst 30.0".
    if (before) {
      const double gap = ms(f.presented - before->presented);
      gap_sum += gap;
      gap_max = std::max(gap_max, gap);
    }
    before = &f;
  }
  std::vector<std::string> out;
  out.push_back(fmt::format("{} fps", n));
  out.push_back(
      n < 2 ? "frame -"
            : fmt::format("frame {:.1f} ms, worst {:.1f}", gap_sum / double(n - 1), gap_max));
  out.push_back(n == 0 ? "draw -"
                       : fmt::format("draw {:.1f} ms, max {:.1f}", draw_sum / double(n), draw_max));
  return out;
}

void set_shown(bool on) {
  if (on == g_shown || !qApp) return;
  g_shown = on;
  if (on) {
    g_watcher = new Watcher;
    qApp->installEventFilter(g_watcher);
    for (auto* w : QApplication::topLevelWidgets())
      if (w->isVisible()) attach(w);
    return;
  }
  // The watcher goes first, so no window can gain a panel while the panels are being removed.
  delete g_watcher.data();
  for (auto* w : QApplication::topLevelWidgets()) delete panel_of(w);
  g_times.clear();
}

bool shown() { return g_shown; }

void frame(const QWidget* window, Clock::time_point start, Clock::time_point end) {
  if (!g_shown) return;
  auto it = g_times.find(window);
  // The end of drawing counts as the moment of presentation.
  if (it != g_times.end()) it->second.add(end, end - start);
}

void refresh_all() {
  if (!g_shown) return;
  for (auto* w : QApplication::topLevelWidgets())
    if (auto* p = panel_of(w)) p->refresh();
}

}  // namespace tarnwick::diag::frame_stats
