// An extension's question to the user: one open question per extension, shown at once or, for
// an automatic run, behind a toast; every question ends with exactly one reply.

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/modals/sub_in.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/dialogs/ext_ask.hpp"
#include "terminal/extensions/registry.hpp"

namespace tarnwick::app {

namespace bridge = extensions::bridge;
namespace ask = extensions::ask;
using i18n::Key;

namespace {

constexpr const char* CLOSED = "this extension was turned off or changed: the question was closed";

// The question's shared state. Held by the dialog's handler while it is shown and by the
// waiting toast's action; when the last holder lets go unanswered, the default answer goes out.
struct AskFlow {
  std::weak_ptr<Shell> shell;
  bridge::Promise::Sender reply;
  std::optional<dialogs::EntityId> dialog;
  std::optional<std::uint64_t> toast;
  std::optional<ask::Question> pending;
  nlohmann::json default_answer;
  std::string id, name, icon;
  std::uint64_t token = 0;
  WindowId win = 0;

  ~AskFlow() {
    if (reply.waiting()) reply.send(default_answer);
    if (auto s = shell.lock()) s->extensions().end_question(id, token);
  }

  void remove_dialog(Shell& s) {
    if (auto d = std::exchange(dialog, std::nullopt)) s.close_view(*d, win);
  }
};

void open_question(Shell& shell, const std::shared_ptr<AskFlow>& flow, WindowId win) {
  if (!flow->pending) return;
  auto question = std::move(*flow->pending);
  flow->pending.reset();
  const Win* w = shell.find(win);
  if (!w || !w->handle) return;
  flow->win = win;
  auto dialog = dialogs::ExtAsk::make(std::move(question), flow->name, flow->icon);
  flow->dialog = dialog->id();
  shell.subscriptions().push_back(modals::sub_in<dialogs::ExtAsk>(
      w->handle.data(), dialog,
      [flow](const std::shared_ptr<dialogs::ExtAsk>&, const dialogs::ExtAskEvent& e) {
        auto s = flow->shell.lock();
        if (!s) return;
        flow->remove_dialog(*s);
        s->extensions().end_question(flow->id, flow->token);
        nlohmann::json value = flow->default_answer;
        if (auto* a = std::get_if<dialogs::ext_ask::Answer>(&e)) value = a->value;
        if (s->extensions().is_on(flow->id)) {
          flow->reply.send(std::move(value));
        } else {
          flow->reply.send(base::err(std::string(CLOSED)));
        }
      }));
  shell.push_view(win, dialogs::modal(dialog));
}

// The waiting toast's hold on the flow, let go when the toast goes without its action having
// been pressed (the toast list may keep copies of a notice, so its going is watched).
struct ToastHold {
  std::shared_ptr<AskFlow> flow;
  std::uint64_t id = 0;
  toast::Toasts::Observation watch;
};

}  // namespace

void Shell::extension_ask_as(const config::extensions::Manifest& asker, ask::Question question,
                             bridge::Promise::Sender reply, bool later, WindowId win) {
  auto flow = std::make_shared<AskFlow>();
  flow->shell = weak();
  flow->default_answer = ask::default_answer(question);
  flow->id = asker.id;
  flow->name = asker.name;
  flow->icon = asker.icon;
  flow->win = win;
  std::weak_ptr<AskFlow> weak_flow = flow;
  auto token = extensions_->begin_question(asker.id, [weak_flow](extensions::Registry&) {
    auto f = weak_flow.lock();
    if (!f) return;
    f->reply.send(base::err(std::string(CLOSED)));
    if (auto t = std::exchange(f->toast, std::nullopt)) toast::take_back(*t);
    if (auto s = f->shell.lock()) {
      if (auto d = std::exchange(f->dialog, std::nullopt)) {
        s->defer_in(f->win, [d](Shell& shell, WindowId w) { shell.close_view(*d, w); });
      }
    }
  });
  if (!token) {
    flow->token = 0;
    flow->id.clear();  // nothing of ours to end
    reply.send(
        base::err(std::string("another question of this extension is waiting for an answer")));
    return;
  }
  flow->token = *token;
  flow->pending = std::move(question);
  flow->reply = std::move(reply);
  // A script that stops waiting takes its question off the screen.
  flow->reply.on_abandoned([weak_flow] {
    auto f = weak_flow.lock();
    if (!f) return;
    if (auto t = std::exchange(f->toast, std::nullopt)) toast::take_back(*t);
    if (auto s = f->shell.lock()) f->remove_dialog(*s);
  });

  if (!later) return open_question(*this, flow, win);

  auto hold = std::make_shared<ToastHold>(ToastHold{flow});
  toast::Notice n;
  n.icon = asker.icon;
  n.title = asker.name;
  n.body = std::string(i18n::t(Key::ext_ask_waiting));
  n.window = win;
  toast::Action action;
  action.label = std::string(i18n::t(Key::ext_ask_answer));
  auto self = weak();
  action.run =
      std::make_shared<std::function<void(std::uint64_t)>>([hold, self](std::uint64_t window) {
        auto f = std::move(hold->flow);
        if (!f) return;
        f->toast.reset();
        if (auto s = self.lock()) open_question(*s, f, window);
      });
  n.action = std::move(action);
  flow->toast = hold->id = toast::show(std::move(n));
  std::weak_ptr<ToastHold> weak_hold = hold;
  hold->watch = toast::init().observe([weak_hold] {
    auto h = weak_hold.lock();
    if (!h || !h->flow) return;
    const auto& items = toast::init().items();
    const bool shown = std::any_of(items.begin(), items.end(),
                                   [&](const toast::Toast& t) { return t.id == h->id; });
    // Looked at again once the event is over: a pressed toast goes first and runs its action
    // right after, which takes the flow.
    if (!shown)
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [weak_hold] {
            if (auto again = weak_hold.lock()) again->flow.reset();
          },
          Qt::QueuedConnection);
  });
}

}  // namespace tarnwick::app
