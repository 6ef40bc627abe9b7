// A program's request to write this computer's clipboard: the policy, the answers remembered for
// the run or for good, and the question with a safe preview of the text.

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "i18n/i18n.hpp"
#include "terminal/app/flows/shell_flows.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::app {

namespace {

using dialogs::Confirm;
using dialogs::ConfirmEvent;
using i18n::Key;
using remote_copy::Grant;
using remote_copy::Verdict;

std::string text(Key k) { return std::string(i18n::t(k)); }

Grant grant_of(config::CopyGrant g) {
  switch (g) {
    case config::CopyGrant::Allow: return Grant::Allow;
    case config::CopyGrant::Deny: return Grant::Deny;
    case config::CopyGrant::Ask: return Grant::Ask;
  }
  // A value outside the enumerators counts as undecided, so it never grants a write.
  return Grant::Ask;
}

Grant grant_of(config::settings::LocalCopy c) {
  switch (c) {
    case config::settings::LocalCopy::Allow: return Grant::Allow;
    case config::settings::LocalCopy::Deny: return Grant::Deny;
    case config::settings::LocalCopy::Ask: return Grant::Ask;
  }
  return Grant::Ask;
}

}  // namespace

// Works in three steps: find the key the request belongs to, settle the grant for that key, and
// let decide turn policy and grant into a verdict. Only Verdict::Ask goes past the switch; it
// builds a question, hands it to ask_in_tab and returns, and the write then happens in the answer
// handler.
void ShellFlows::remote_copy(Shell& shell, const std::optional<model::Machine>& machine,
                             const std::optional<std::string>& copied, bool primary, WindowId win,
                             std::optional<TabRef> from) {
  // The local terminals share one key, and a connection is keyed by its id. A machine with neither
  // leaves the key empty, which under the Ask policy ends in Drop, since no answer could be
  // remembered for it.
  std::optional<CopyKey> key;
  if (machine && machine->local)
    key = CopyLocal{};
  else if (machine && machine->id)
    key = *machine->id;

  Grant grant = Grant::Ask;
  if (key && std::holds_alternative<CopyLocal>(*key)) {
    grant = grant_of(shell.settings().terminal.remote_copy_local);
  } else if (key) {
    // An id the store does not find leaves the grant at Ask.
    if (const auto* c = shell.store().get(std::get<std::uint64_t>(*key))) {
      grant = grant_of(c->remote_copy);
    }
  }
  // The run's answers are looked up only while the stored grant is Ask, so a stored Allow or Deny
  // wins over an earlier answer of this run.
  if (grant == Grant::Ask && key) {
    if (auto it = copy_answers_.find(*key); it != copy_answers_.end()) {
      grant = it->second ? Grant::Allow : Grant::Deny;
    }
  }
  const std::string name = machine ? machine->name : std::string();
  switch (remote_copy::decide(shell.settings().terminal.remote_copy, grant, key.has_value(),
                              copied.has_value())) {
    case Verdict::Drop: return;
    // decide returns Write only when there is text, so copied holds a value here.
    case Verdict::Write: remote_copy::write_clipboard(*copied, primary); return;
    case Verdict::TellBlocked:
      // The flag is kept on the flows object, so the notice appears once however many programs
      // try.
      if (blocked_told_) return;
      blocked_told_ = true;
      toast::show({"shield", text(Key::remote_copy_blocked_title),
                   text(Key::remote_copy_blocked_body), std::nullopt, win, false});
      return;
    case Verdict::TooLarge:
      toast::show({"copy", text(Key::remote_copy_too_large_title),
                   i18n::tf(Key::remote_copy_too_large_body, {{"machine", name}}), std::nullopt,
                   win, false});
      return;
    // decide returns Ask only with both a key and text, which is why key and copied are
    // dereferenced below without another check.
    case Verdict::Ask: break;
  }

  if (pending_copy_) {
    // One question at a time: a newer copy from the same place replaces what "Allow" writes.
    if (pending_copy_->key == *key) *pending_copy_->record = {*copied, primary};
    return;
  }
  // Shared with the answer handler, which clears pending_copy_ before it writes and so needs its
  // own hold on the text.
  auto record = std::make_shared<std::pair<std::string, bool>>(*copied, primary);
  pending_copy_ = PendingCopy{*key, record};

  const std::string preview = remote_copy::preview(*copied);
  const std::string size = i18n::tf(Key::remote_copy_ask_size,
                                    {{"n", std::to_string(remote_copy::char_count(*copied))}});
  Confirm c(i18n::tf(Key::remote_copy_ask_title, {{"machine", name}}), 480);
  c.subtitle(i18n::tf(Key::remote_copy_ask_body, {{"machine", name}}));
  c.body([preview, size](const ui::UiPalette& palette) -> QWidget* {
    // The layout makes both labels children of box, so whoever takes the returned widget owns all
    // three.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* shown = new QLabel(QString::fromStdString(preview));
    shown->setTextFormat(Qt::PlainText);  // the text came from a remote program
    shown->setFont(ui::text_font(ui::TextKind::Mono));
    shown->setWordWrap(false);
    QPalette text_colour = shown->palette();
    text_colour.setColor(QPalette::WindowText, ui::qcolor(palette.text));
    shown->setPalette(text_colour);
    auto* count = new QLabel(QString::fromStdString(size));
    count->setFont(ui::text_font(ui::TextKind::Small));
    QPalette p = count->palette();
    p.setColor(QPalette::WindowText, ui::qcolor(palette.text_secondary));
    count->setPalette(p);
    layout->addWidget(shown);
    layout->addWidget(count);
    return box;
  });
  const bool local = std::holds_alternative<CopyLocal>(*key);
  // Only what can hold the answer offers to remember it: the settings, or a saved connection.
  const bool saved =
      !local && shell.store().connections().get(std::get<std::uint64_t>(*key)) != nullptr;
  if (local)
    c.checkbox(text(Key::remote_copy_remember_local));
  else if (saved)
    c.checkbox(text(Key::remote_copy_remember));
  c.decline("deny", text(Key::remote_copy_deny));
  c.accept("allow", text(Key::remote_copy_allow), ui::Btn::Primary);
  c.no_enter();

  // With the window gone no question can be shown. The pending entry must be cleared, or every
  // later request would stop at the check for an open question.
  if (!shell.find(win)) {
    pending_copy_.reset();
    return;
  }
  const CopyKey k = *key;
  auto answer = [k, record](Shell& s, const ConfirmEvent& e, WindowId w) {
    auto* f = dynamic_cast<ShellFlows*>(&s.flows());
    // An Action event returns before pending_copy_ is cleared, so the question still counts as
    // open after it.
    if (!f || std::holds_alternative<dialogs::confirm::Action>(e)) return;
    f->pending_copy_.reset();
    bool allow = false;
    bool remember = false;
    if (auto* a = std::get_if<dialogs::confirm::Accept>(&e)) {
      allow = true;
      remember = a->remember;
    } else if (auto* d = std::get_if<dialogs::confirm::Decline>(&e)) {
      remember = d->remember;
    } else {
      return;  // dismissed: nothing recorded, nothing written
    }
    // Both answers are recorded for the run, even without the checkbox: after a Deny, further
    // requests from this key are dropped without a question.
    f->copy_answers_[k] = allow;
    if (allow) remote_copy::write_clipboard(record->first, record->second);
    if (remember) f->remember_copy(s, k, allow, w);
  };
  // A program in a tab out of sight copies too (a job finishing, a pane left behind): its
  // question waits for that tab rather than taking the keys of the one in front.
  auto held = std::make_shared<Confirm>(std::move(c));
  connect::TabQuestion q;
  if (from) {
    q.workspace = from->workspace;
    q.tab = from->tab;
  }
  // Without a tab to wait for, the question counts as awaited at any time; otherwise only while
  // that tab is open.
  q.awaited = [from](const Shell& s, const connect::TabQuestion& at) {
    return !from || s.tab_open(at.workspace, at.tab);
  };
  q.ask = [held, answer](Shell& s, WindowId w, const connect::TabQuestion&) {
    // Moves the dialog out of held, so the question can be shown only once.
    s.confirm(w, std::move(*held), answer);
  };
  // A question that is dropped unanswered has to free the slot too, so that the next request can
  // ask.
  q.dropped = [](Shell& s) {
    if (auto* f = dynamic_cast<ShellFlows*>(&s.flows())) f->pending_copy_.reset();
  };
  shell.ask_in_tab(std::move(q), win);
}

// Stores an answer for good: in the connection's own entry when the key is an id, in the settings
// when it is the local terminals.
void ShellFlows::remember_copy(Shell& shell, const CopyKey& key, bool allow, WindowId win) {
  if (const auto* id = std::get_if<std::uint64_t>(&key)) {
    // The change below dereferences the connection without a check, so an id missing from the
    // catalogue has to stop here.
    if (!shell.store().connections().get(*id) || shell.refuse_untrusted(win)) return;
    const auto grant = allow ? config::CopyGrant::Allow : config::CopyGrant::Deny;
    (void)shell.store().change([&](config::Connections& c) { c.get(*id)->remote_copy = grant; });
    return;
  }
  shell.flows().update_setting(shell, [allow](config::Settings& st) {
    st.terminal.remote_copy_local =
        allow ? config::settings::LocalCopy::Allow : config::settings::LocalCopy::Deny;
  });
}

}  // namespace tarnwick::app
