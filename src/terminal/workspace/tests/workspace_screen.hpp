/*
 * Puts a real workspace widget, backed by the fake environment and factory, into a window so tests
 * can check geometry and send input. Screen builds the window and records every event the view
 * sends; add() places a content and settles, so the layout is current when it returns. Tests that
 * change the view directly call settle() themselves before reading positions.
 */
#pragma once

// A workspace widget in a window of its own, with contents that have real widgets.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <memory>

#include "terminal/workspace/tests/workspace_fakes.hpp"
#include "terminal/workspace/widgets.hpp"
#include "terminal/workspace/workspace_widget.hpp"

namespace tarnwick::workspace::testing {

// Counts the keys that reach it.
class KeyWidget : public QWidget {
 public:
  int keys = 0;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // Modifiers pressed alone are left out, so Ctrl+C counts as one key.
    if (e->key() != Qt::Key_Shift && e->key() != Qt::Key_Control && e->key() != Qt::Key_Alt) ++keys;
  }
};

// A terminal whose element is a plain widget the content owns.
class ShownTerminal : public FakeTerminal {
 public:
  // The widget lives only as long as this content; element() lends out a plain pointer.
  std::unique_ptr<KeyWidget> widget = std::make_unique<KeyWidget>();
  std::optional<std::string> detail_text;
  int restarts = 0;
  bool cancel = false;
  QWidget* element() override { return widget.get(); }
  std::optional<std::string> status_detail() const override { return detail_text; }
  bool restart() override {
    ++restarts;
    return true;
  }
  bool cancel_retry() override { return cancel; }
};

struct Screen {
  // Declared before the window, so both fakes are destroyed after the view that was given them.
  FakeEnv env;
  FakeFactory factory;
  std::vector<WorkspaceEvent> events;
  std::unique_ptr<QWidget> window;
  // Owned by the window as its Qt child, and dangling once the window is gone.
  WorkspaceWidget* ws = nullptr;
  content::Subscription sub;

  explicit Screen(QSize body = {1000, 660}, bool show = true) {
    i18n::set_locale(i18n::Locale::english());
    window = std::make_unique<QWidget>();
    window->resize(body);
    ws = new WorkspaceWidget(WorkspaceView::empty(model::Workspace{}, env, factory), window.get());
    ws->setGeometry(QRect(QPoint(0, 0), body));
    sub = ws->view().subscribe([this](const WorkspaceEvent& e) { events.push_back(e); });
    if (show) window->show();
    settle();
  }
  ~Screen() {
    // Ends the subscription while the view still exists, so closing down records no events.
    sub.reset();
    window.reset();
  }
  WorkspaceView& view() { return ws->view(); }
  widgets::PaneGrid& grid() { return *ws->grid(); }
  // The id must belong to a pane the grid holds now, as the result is dereferenced unchecked.
  widgets::PaneView& pane(std::uint64_t id) { return *grid().pane(PaneId{id}); }
  // Runs what is queued and the frame it asked for.
  void settle() {
    QApplication::processEvents();
    ws->refresh();
    QApplication::processEvents();
  }
  std::uint64_t page_id() const { return ws->view().model().pages[ws->view().model().active].id; }
  TabId add(std::shared_ptr<FakeContent> c, std::optional<Machine> m = std::nullopt,
            TabKind kind = TabKind::Terminal, std::optional<Place> place = std::nullopt) {
    auto& v = view();
    // Without a place the tab goes to the focused pane of the active page, or to the first pane if
    // none has focus.
    if (!place) {
      auto p = v.model().focus ? v.model().focus : v.first_pane();
      place = Place::pane(page_id(), *p);
    }
    auto refused = v.add_tab(std::move(m), kind, content::ContentView(std::move(c)), *place);
    EXPECT_FALSE(refused.has_value());
    settle();
    // The newest tab has the id issued last.
    return TabId{v.model().issued};
  }
  template <class T>
  std::vector<T> of() const {
    std::vector<T> out;
    for (const auto& e : events) {
      if (auto* x = e.get<T>()) out.push_back(*x);
    }
    return out;
  }
  // A point of a widget in the workspace widget's coordinates.
  QPoint in_body(QWidget* w, QPointF p) const { return w->mapTo(ws, p.toPoint()); }
};

inline QRect qr(const layout::Rect& r) {
  // Fractions are cut off, not rounded: a width of 300.7 becomes 300.
  return QRect(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
               static_cast<int>(r.height));
}

}  // namespace tarnwick::workspace::testing
