// Changing the master password.

#include "terminal/app/vault/error_text.hpp"
#include "terminal/app/vault/job.hpp"
#include "terminal/app/vault/steps.hpp"
#include "terminal/dialogs/change_password.hpp"

namespace tarnwick::app {

namespace {

using dialogs::ChangePassword;
namespace change_event = dialogs::vaults::change_event;
using ChangeResult = base::Result<void, vault::Error>;

// A failed change leaves the dialog open with the reason. After a success the every-use lock runs
// last, since the job may have unlocked the vault to make the change.
void change_done(Shell& s, const std::shared_ptr<ChangePassword>& d, ChangeResult result,
                 WindowId win) {
  if (!result) {
    d->set_error(vaults::error_text(result.error()));
    return;
  }
  auto* broker = s.services().credentials();
  if (broker) broker->touch();
  vaults::take_off(s, *d, win);
  s.lock_if_every_use(win);
}

}  // namespace

void Shell::open_change_password(WindowId win) {
  auto d = ChangePassword::make();
  subscriptions().push_back(sub_in(
      win, std::weak_ptr<ChangePassword>(d), d->events(),
      [weak = std::weak_ptr<ChangePassword>(d)](Shell& s, ChangePassword&,
                                                const dialogs::ChangeEvent& e, WindowId w) {
        auto held = weak.lock();
        // While a job runs, further events are ignored, closing included, so two changes cannot
        // overlap.
        if (!held || !vaults::on_top(s, *held, w) || held->busy()) return;
        const auto* change = std::get_if<change_event::Change>(&e);
        if (!change) {
          s.pop(w);
          return;
        }
        if (s.services().vault_presence() != VaultPresence::Held) return;
        held->set_busy(true);
        // Both passwords are copied into the job, since the event is only borrowed for this call.
        // The result callback holds the dialog strongly until the job reports back.
        s.vault_job<ChangeResult>(
            [current = change->current, next = change->password](vault::Vault& v) -> ChangeResult {
              // A locked vault is first opened with the current password; if that fails, its error
              // is returned and nothing is changed.
              if (v.is_locked()) {
                if (auto r = v.unlock(current.view()); !r) return base::err(r.error());
              }
              return v.change_password(current.view(), next.view());
            },
            [held](Shell& sh, ChangeResult r, WindowId w2) {
              change_done(sh, held, std::move(r), w2);
            },
            w);
      }));
  push_view(win, dialogs::modal(d));
}

}  // namespace tarnwick::app
