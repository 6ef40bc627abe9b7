// The view's side of the find bar: opening and closing it, and the search's progress.

#include <string>
#include <utility>

#include "terminal/content/terminal/find_bar.hpp"
#include "terminal/content/terminal/terminal_view.hpp"

namespace tarnwick::terminal_view {

void TerminalView::open_find() {
  if (find_) {
    find_->input()->setFocus();
    return;
  }
  QString query;
  // A one-line selection seeds the query. One that spans lines is not used, and the bar then opens
  // empty.
  if (auto sel = terminal_.selection_text();
      sel && !sel->empty() && sel->find('\n') == std::string::npos)
    query = QString::fromStdString(*sel);
  find_ = new FindBar(this, *this, query);
  find_->input()->setFocus();
  if (!query.isEmpty()) {
    (void)terminal_.search_set(query.toStdString());
    // This stays set until refresh_find sees a match, so a search that has found nothing yet still
    // jumps on a later refresh. It must be set before the call below, which reads it.
    find_->jump_pending = true;
    refresh_find();
  }
  request_redraw();
}

void TerminalView::close_find() {
  if (!find_) return;
  // With find_ already null, a refresh or status call that comes during the teardown returns
  // early. deleteLater keeps the bar alive until control is back in the event loop, even when its
  // own handler asked to close.
  auto* bar = std::exchange(find_, nullptr);
  bar->stop_ticking();
  bar->hide();
  bar->deleteLater();
  terminal_.search_clear();
  setFocus();
  request_redraw();
}

void TerminalView::refresh_find() {
  if (!find_) return;
  auto st = terminal_.search_update();
  if (find_->jump_pending && st.total >= 1) {
    st = terminal_.search_step(true);
    find_->jump_pending = false;
    set_find_status(st);
    find_->reveal_current_match();
    return;
  }
  set_find_status(st);
}

void TerminalView::set_find_status(const vt::SearchState& st) {
  if (!find_) return;
  find_->status = st;
  // An empty query has nothing to search: no ticking, no redraws.
  bool idle = find_->input()->text().isEmpty();
  if (!st.complete && !idle) find_->tick_later();
  find_->show_status();
  if (!idle) request_redraw();
}

}  // namespace tarnwick::terminal_view
