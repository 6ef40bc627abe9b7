// The shell's side of each window's modal stack.

#include "base/log.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/modals/error.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

// Only looks, and gives null for a window that has shown no dialog yet; `stack` is the one that
// creates.
modals::Stack* Shell::find_stack(WindowId win) const {
  auto it = modals_.find(win);
  return it == modals_.end() ? nullptr : it->second.get();
}

bool Shell::has_modal(WindowId win) const {
  auto* s = find_stack(win);
  return s && !s->empty();
}

// True only for a workspace that is the active view of some window with no dialog up. One that is
// open but not shown gets false.
bool Shell::takes_keys(std::uint64_t workspace) const {
  for (const auto& w : windows()) {
    const auto* shown = w.active_view();
    if (shown && shown->id() == workspace) return !has_modal(w.id);
  }
  return false;
}

// Makes the window's stack on first use and returns the same one afterwards; null without a window
// or handle. `modals_` owns it, so callers must not keep the raw pointer beyond that entry.
modals::Stack* Shell::stack(WindowId win) {
  auto* w = find(win);
  if (!w || !w->handle) return nullptr;
  if (auto* s = find_stack(win)) return s;
  auto made = std::make_shared<modals::Stack>(w->handle.data());
  auto self = weak();
  // The callbacks hold the shell weakly: the shell owns the stack, and a strong pointer back would
  // keep both alive for good.
  made->set_focus_behind([self, win] {
    if (auto s = self.lock()) s->focus_active_tab(win);
  });
  made->set_on_change([self] {
    if (auto s = self.lock()) s->notify();
  });
  auto* raw = made.get();
  modals_.emplace(win, std::move(made));
  return raw;
}

void Shell::focus_active_tab(WindowId win) {
  auto* w = find(win);
  if (!w) return;
  if (auto* ws = w->active_view(); ws && ws->active_tab()) {
    ws->focus_active();
    return;
  }
  // Nothing to type into: the window holds the keys rather than a view out of sight.
  if (w->handle && !has_modal(win)) w->handle->setFocus();
}

void Shell::push_view(WindowId win, std::shared_ptr<dialogs::ModalView> view) {
  auto* s = stack(win);
  if (!s || !view) return;
  ++modal_seq_;
  s->push(std::move(view));
  notify();
}

void Shell::pop(WindowId win) {
  if (auto* s = find_stack(win)) {
    s->pop();
  } else {
    // With no stack there is nothing to take off, but the keys still go back to the active tab.
    focus_active_tab(win);
  }
}

void Shell::focus_top(WindowId win) {
  if (auto* s = find_stack(win)) {
    s->focus_top();
  } else {
    focus_active_tab(win);
  }
}

void Shell::catch_lost_focus(WindowId win) {
  auto* w = find(win);
  if (!w || !w->handle) return;
  // Left with the window itself, or with a widget no longer on screen, the keys would be lost.
  QWidget* held = w->handle->focusWidget();
  if (held && held != w->handle.data() && held->isVisible()) return;
  focus_top(win);
}

void Shell::close_view(std::uint64_t view_id, WindowId win) {
  drop_waiting_view(view_id);
  bool any = false;
  // `remove` stands first so that it runs on every stack; the other way round, `||` would skip the
  // remaining stacks after the first hit.
  for (auto& [_, s] : modals_) any = s->remove(view_id) || any;
  // A view found on no stack leaves the focus where it is.
  if (!any) return;
  focus_top(win);
  notify();
}

void Shell::error(WindowId win, std::string title, std::string_view message) {
  auto* s = stack(win);
  if (!s) return;
  ++modal_seq_;
  // The subscription is stored in the shell because the dialog's answers are heard only as long as
  // it lives.
  subscriptions_.push_back(modals::error(*s, std::move(title), message));
}

void Shell::confirm(WindowId win, dialogs::Confirm dialog,
                    std::function<void(Shell&, const dialogs::ConfirmEvent&, WindowId)> answer) {
  auto* s = stack(win);
  if (!s) return;
  ++modal_seq_;
  auto self = weak();
  subscriptions_.push_back(
      modals::confirm(*s, std::move(dialog),
                      [self, win, answer = std::move(answer)](const dialogs::ConfirmEvent& e) {
                        auto shell = self.lock();
                        // An answer that comes after the window has gone is dropped, so `answer`
                        // can count on the window being there.
                        if (!shell || !shell->find(win)) return;
                        answer(*shell, e, win);
                      }));
}

}  // namespace tarnwick::app
