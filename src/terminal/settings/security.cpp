// The Vault page: the vault's state and what it holds, drawn from the summary the shell pushes.
// Every action but the idle lock and the clear confirmation goes to the shell, and the page shows
// the outcome only when the next summary arrives: it never sees a secret, only ids and names.

#include <array>
#include <cctype>

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>

#include "terminal/dialogs/vault_parts.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/form.hpp"
#include "terminal/ui/icon.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;
namespace va = model::vault_action;

namespace {

// The position in this table is also the segment's position in the lock-after control.
// page_security reads labels and values by the same index, so reordering the pairs moves both
// together.
constexpr std::array<std::pair<config::settings::LockAfter, K>, 6> kLockAfter{{
    {config::settings::LockAfter::EveryUse, K::vault_lock_every},
    {config::settings::LockAfter::FiveMinutes, K::vault_lock_5m},
    {config::settings::LockAfter::ThirtyMinutes, K::vault_lock_30m},
    {config::settings::LockAfter::TwoHours, K::vault_lock_2h},
    {config::settings::LockAfter::EightHours, K::vault_lock_8h},
    {config::settings::LockAfter::OnExit, K::vault_lock_exit},
}};

// Gives the item at stretch_at all the spare room in the widget's layout. The cast is unchecked,
// so w must already carry a box layout.
QWidget* with_stretch(QWidget* w, int stretch_at) {
  static_cast<QBoxLayout*>(w->layout())->setStretch(stretch_at, 1);
  return w;
}

QWidget* icon(std::string_view name) {
  return new ui::controls::SvgIcon(ui::controls::icon_path(name), pal().text_muted, 14);
}

// One list row: the key icon, a name over a muted line, and the row's buttons.
QWidget* list_row(const std::string& id, const std::string& name, const std::string& detail,
                  std::vector<QWidget*> buttons) {
  auto* title = ui::controls::label(name, pal().text);
  title->set_elide(true);
  auto* under = ui::controls::small(detail, pal().text_muted);
  under->setObjectName(QString::fromStdString(id + "-detail"));
  under->set_elide(true);
  std::vector<QWidget*> parts{icon("key"), column({title, under}, 2)};
  parts.insert(parts.end(), buttons.begin(), buttons.end());
  // Part 0 is the icon and part 1 the name column. The column takes the spare width, which keeps
  // the buttons at the far end however short the name is.
  return with_stretch(line(parts), 1);
}

// An empty list gets one muted note as its only row, so the card is never built without content.
QWidget* list_box(const std::string& id, std::vector<QWidget*> rows, std::string empty) {
  if (rows.empty()) rows.push_back(note(std::move(empty), pal().text_muted));
  auto* box = card(rows);
  box->setObjectName(QString::fromStdString(id));
  return box;
}

QWidget* title(std::string text) { return ui::controls::small(std::move(text), pal().text_muted); }

QWidget* gap(int height) {
  auto* w = new QWidget;
  w->setFixedHeight(height);
  return w;
}

}  // namespace

// Builds the muted line under a key's name. An algorithm "ssh-ed25519" with two users gives
// "ED25519", the fingerprint and the user count, with middle dots between them. An empty algorithm
// gives the encrypted-PEM label instead and leaves the fingerprint out.
std::string vault_key_line(const model::VaultKey& k) {
  std::string kind;
  if (k.key.algorithm.empty()) {
    kind = str(K::form_key_encrypted_pem);
  } else {
    // A view into k's own string, so trimming it copies nothing and leaves the key unchanged.
    // Asking for four characters of a shorter name is fine, since substr from 0 returns what is
    // there.
    std::string_view algorithm = k.key.algorithm;
    while (algorithm.substr(0, 4) == "ssh-") algorithm.remove_prefix(4);
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char first.
    for (char c : algorithm) kind += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    kind += " \u00b7 " + k.key.fingerprint;
  }
  return kind + " \u00b7 " + i18n::tf(K::vault_key_users, {{"n", std::to_string(k.users)}});
}

// Replaces the whole summary, nothing is merged. Widgets already drawn keep showing the old one
// until the page is built again.
void SettingsDialog::set_vault_info(model::VaultInfo info) {
  vault_info_ = std::move(info);
  // A pending clear question does not survive a new summary. This is also what takes it away after
  // the user confirms, because the confirm button itself leaves the flag set.
  confirm_clear_ = false;
  // Only this page draws it; another page keeps its fields as they are.
  if (page_ == Page::VaultPage) changed();
}

// The one way from this page to the shell. It changes no state here, so a request that is refused
// leaves nothing to undo.
void SettingsDialog::ask_vault(model::VaultAction action) {
  report(event::VaultRequest{std::move(action)});
}

// Builds the page from the last summary, the working settings and the clear flag. Without a vault
// it returns early with a message and perhaps a setup button, so everything below may rely on a
// vault being there.
QWidget* SettingsDialog::page_security() {
  // The handlers below copy the ids they need and do not capture v, because set_vault_info
  // replaces the contents behind this reference.
  const model::VaultInfo& v = vault_info_;
  auto* head = heading(str(K::settings_nav_vault), str(K::vault_page_sub));
  if (!v.exists) {
    // A file that could not be opened is told here, where the user looks for the vault,
    // rather than inviting a new one over it.
    auto* none =
        v.problem ? note(*v.problem, pal().text) : note(str(K::vault_none), pal().text_secondary);
    // The object name follows the same choice as the text: a reported problem wins over the plain
    // "no vault" note.
    none->setObjectName(v.problem ? QStringLiteral("vault-problem") : QStringLiteral("vault-none"));
    // may_set_up alone decides on the button. It is checked apart from the problem, so a problem
    // can be shown with or without the offer.
    if (!v.may_set_up) return column({head, none});
    auto* setup = button("vault-setup", ui::Btn::Secondary, str(K::vault_setup_title),
                         [this] { ask_vault(va::SetUp{}); });
    auto* left = line({setup});
    // The trailing stretch takes up the rest of the line, so the button keeps to its start.
    static_cast<QBoxLayout*>(left->layout())->addStretch(1);
    return column({head, none, left});
  }

  auto* state =
      ui::controls::label(str(v.unlocked ? K::vault_unlocked : K::vault_locked), pal().text);
  state->setObjectName(QStringLiteral("vault-state"));
  // One place on the row holds either button. Its name, label and request all follow the unlocked
  // state in the summary.
  auto* lock = v.unlocked ? button("vault-lock", ui::Btn::Secondary, str(K::vault_lock_now),
                                   [this] { ask_vault(va::Lock{}); })
                          : button("vault-unlock", ui::Btn::Secondary, str(K::vault_unlock),
                                   [this] { ask_vault(va::Unlock{}); });
  auto* status = line({icon(v.unlocked ? "unlock" : "lock"), state, lock});

  std::vector<std::string> lock_labels;
  // A stored value that is not in the table leaves the first segment marked. That affects the
  // display only; the setting changes when the user picks a segment.
  std::size_t chosen = 0;
  for (std::size_t i = 0; i < kLockAfter.size(); ++i) {
    lock_labels.push_back(str(kLockAfter[i].second));
    if (kLockAfter[i].first == working_.lock_after) chosen = i;
  }
  // The control hands back a table position: picking the third segment gives i = 2 and stores
  // ThirtyMinutes. A position past the table is ignored.
  auto* lock_after = segmented("lock-after", lock_labels, chosen, [this](std::size_t i) {
    if (i < kLockAfter.size())
      edit([i](config::Settings& s) { s.lock_after = kLockAfter[i].first; });
  });

  auto* change = button("vault-change", ui::Btn::Secondary, str(K::vault_change_title),
                        [this] { ask_vault(va::ChangeMasterPassword{}); });

  // The switch follows the summary, not the click: it turns when the shell says it did.
  const bool device = v.device_key;
  // The handler keeps the state it was drawn with and asks for the opposite. A second click before
  // the next summary therefore repeats the same request and does not reverse the first.
  auto* device_switch = toggle("vault-device", device, [this, device] {
    if (device)
      ask_vault(va::DeviceKeyOff{});
    else
      ask_vault(va::DeviceKeyOn{});
  });
  // Stays null while the device key is off and is passed to line() like that, so the recovery
  // button appears only with the key on.
  QWidget* recovery = nullptr;
  if (device)
    recovery = button("vault-recovery", ui::Btn::Ghost, str(K::vault_show_recovery),
                      [this] { ask_vault(va::ShowRecovery{}); });
  std::vector<ui::NoteLine> help;
  for (auto& h : dialogs::vaults::device_key_help()) help.push_back({std::move(h.text), h.caution});

  auto* state_card = card({
      row(str(K::vault_status), std::nullopt, status),
      row(str(K::vault_lock_after), str(K::vault_lock_after_sub), lock_after),
      row(str(K::vault_master_password), std::nullopt, change),
      ui::form::form_row(pal(), str(K::vault_device_key_short), str(K::vault_device_key_hint),
                         std::move(help), line({device_switch, recovery})),
  });

  std::vector<QWidget*> saved;
  for (std::size_t i = 0; i < v.saved.size(); ++i) {
    const auto& s = v.saved[i];
    // Widget names use the position, so the second entry gets "vault-del-1" and its detail label
    // "vault-del-1-detail". The request carries the entry's own id, which still names the same
    // secret if the list has shifted since.
    const std::string id = "vault-del-" + std::to_string(i);
    saved.push_back(list_row(id, s.title, s.detail,
                             {button(id, ui::Btn::Ghost, str(K::form_delete),
                                     [this, secret = s.id] { ask_vault(va::Forget{secret}); })}));
  }

  // Clearing takes two clicks. The first sets the flag and redraws with the warning and two
  // buttons; only the confirming button sends the request.
  QWidget* clear_control = nullptr;
  if (!confirm_clear_) {
    clear_control = button("vault-clear", ui::Btn::Secondary, str(K::vault_clear), [this] {
      confirm_clear_ = true;
      changed();
    });
  } else {
    auto* warning = ui::controls::small(str(K::vault_clear_confirm), pal().danger);
    warning->setObjectName(QStringLiteral("vault-clear-warning"));
    clear_control = line({warning,
                          button("vault-clear-no", ui::Btn::Ghost, str(K::form_cancel),
                                 [this] {
                                   // Cancelling drops the flag before the redraw, as the redraw
                                   // reads it to choose between the button and the question.
                                   confirm_clear_ = false;
                                   changed();
                                 }),
                          button("vault-clear-yes", ui::Btn::Danger, str(K::vault_clear),
                                 [this] { ask_vault(va::Clear{}); })});
  }

  return column({
      head,
      state_card,
      gap(4),
      title(i18n::tf(K::vault_saved, {{"n", std::to_string(v.saved.size())}})),
      list_box("vault-saved", std::move(saved), str(K::vault_saved_empty)),
      title(i18n::tf(K::vault_keys, {{"n", std::to_string(v.keys.size())}})),
      key_list(),
      gap(4),
      card({row(str(K::vault_clear), str(K::vault_clear_sub), clear_control)}),
  });
}

// Builds one row per key in the summary. Deleting is live only for a key that nothing uses.
QWidget* SettingsDialog::key_list() {
  std::vector<QWidget*> rows;
  for (std::size_t i = 0; i < vault_info_.keys.size(); ++i) {
    const auto& k = vault_info_.keys[i];
    const std::string n = std::to_string(i);
    std::vector<QWidget*> buttons;
    // A key without a public part gets no copy button, so a row has one or two buttons.
    if (!k.key.public_key.empty()) {
      // Copying happens here without asking the shell. The text is held by the handler, so it
      // stays valid after the summary is replaced.
      buttons.push_back(button(
          "key-pub-" + n, ui::Btn::Ghost, str(K::vault_copy_public), [text = k.key.public_key] {
            QGuiApplication::clipboard()->setText(QString::fromStdString(text));
          }));
    }
    QWidget* del = nullptr;
    if (k.users == 0) {
      del = button("key-del-" + n, ui::Btn::Ghost, str(K::form_delete),
                   [this, id = k.key.id] { ask_vault(va::RemoveKey{id}); });
    } else {
      // Drawn, so the user sees the key cannot go yet and why, but it does nothing.
      del = button("key-del-" + n, ui::Btn::Ghost, str(K::form_delete), [] {});
      // The tip gives the reason; the empty handler above is what keeps a key in use from being
      // requested for removal.
      ui::fit::set_tip(*del, QString::fromStdString(str(K::vault_key_in_use)));
      dim(del, 0.4);
    }
    buttons.push_back(del);
    rows.push_back(list_row("key-" + n, k.key.name, vault_key_line(k), std::move(buttons)));
  }
  return list_box("vault-keys", std::move(rows), str(K::vault_keys_empty));
}

}  // namespace tarnwick::settings
