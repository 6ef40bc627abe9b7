// Making the vault: the set-up dialog, its job, and the recovery code shown once it is made.

#include "base/log.hpp"
#include "terminal/app/vault/error_text.hpp"
#include "terminal/app/vault/job.hpp"
#include "terminal/app/vault/steps.hpp"
#include "terminal/dialogs/master_setup.hpp"
#include "terminal/dialogs/recovery_view.hpp"

namespace tarnwick::app {

namespace {

using dialogs::MasterSetup;
namespace setup_event = dialogs::vaults::setup_event;

// What a successful set-up yields; `code` is empty when no device key was asked for.
struct Made {
  vault::Vault vault;
  std::optional<vault::RecoveryCode> code;
};
using SetupResult = base::Result<Made, vault::Error>;
// Copyable for the pool's function type; the job takes what it holds.
using Out = std::shared_ptr<std::optional<SetupResult>>;

// Runs on the vault thread. The vault has to exist before a device key can be enabled on it, so a
// failure in the second step comes after `create` has succeeded, and the caller gets only the
// error.
SetupResult make_vault(const std::filesystem::path& dir, const base::SecretBytes& password,
                       bool device_key, std::unique_ptr<vault::DeviceKeyStore> store,
                       vault::KdfCost cost) {
  auto made = vault::Vault::create(dir, password.view(), std::move(store), cost);
  if (!made) return base::err(made.error());
  Made out{std::move(made).value(), std::nullopt};
  if (device_key) {
    auto code = out.vault.enable_device_key(password.view());
    if (!code) return base::err(code.error());
    out.code = std::move(code).value();
  }
  return out;
}

void setup_done(Shell& s, const std::shared_ptr<MasterSetup>& d, const vaults::ThenCell& cell,
                SetupResult result, WindowId win) {
  if (!result) {
    // The dialog stays open and the cell untouched, so the waiting flow is neither run nor
    // refused.
    d->set_error(vaults::error_text(result.error()));
    return;
  }
  // Taken only from a dialog still open: one removed meanwhile ended its flow.
  vaults::Then then = vaults::then::Nothing{};
  if (vaults::take_off(s, *d, win)) {
    if (auto t = vaults::take(cell)) then = std::move(*t);
  }
  // The code comes before the waiting flow: the continuation travels with the recovery view and
  // runs when that is closed.
  if (result->code) {
    s.show_recovery(base::SecretBytes(result->code->text()), false, std::move(then), win);
    return;
  }
  s.run_then(std::move(then), win);
}

void start_setup(Shell& s, const std::shared_ptr<MasterSetup>& d, const vaults::ThenCell& cell,
                 const setup_event::Create& e, WindowId win) {
  auto* broker = s.services().credentials();
  // Set-up is only for a place without a vault, and one job at a time. These checks come before
  // anything is marked as begun.
  if (!broker || broker->has_vault() || d->busy()) return;
  const vault::KdfCost cost = broker->create_cost();
  // A refusal returns before `set_busy`, so the dialog stays usable.
  if (!broker->begin_setup()) return;
  d->set_busy(true);
  // A unique_ptr cannot be captured in a copyable function, so a shared box carries the device
  // store until the job moves it out.
  auto held = std::make_shared<std::unique_ptr<vault::DeviceKeyStore>>(broker->device_store());
  s.vault_work<Out>(
      [dir = broker->dir(), password = e.password, device_key = e.device_key, held, cost] {
        return std::make_shared<std::optional<SetupResult>>(
            make_vault(dir, password, device_key, std::move(*held), cost));
      },
      [win](Shell& sh, Out& out) {
        // This step runs even if the window has closed, so a finished vault still reaches the
        // broker.
        auto* b = sh.services().credentials();
        if (!b) return;
        SetupResult& r = **out;
        if (!r) {
          // Whatever the failed job left on disk is read again, and never written over.
          b->reopen();
          return;
        }
        // Only the vault is moved out; the code stays in the result for the lines below or for
        // `setup_done`.
        b->give_back(std::move(r->vault));
        b->touch();
        auto other = sh.front_window();
        // With the window still there `setup_done` shows the code. Once it is gone, the front
        // window shows it with nothing to follow, as the waiting flow belonged to the lost window.
        if (r->code && !sh.find(win) && other)
          sh.show_recovery(base::SecretBytes(r->code->text()), false, vaults::then::Nothing{},
                           *other);
      },
      [d, cell](Shell& sh, Out out, WindowId w) { setup_done(sh, d, cell, std::move(**out), w); },
      win);
}

}  // namespace

void Shell::open_setup(vaults::Then then, WindowId win) {
  auto d = MasterSetup::make();
  auto cell = std::make_shared<std::optional<vaults::Then>>(std::move(then));
  subscriptions().push_back(
      sub_in(win, std::weak_ptr<MasterSetup>(d), d->events(),
             [cell, weak = std::weak_ptr<MasterSetup>(d)](
                 Shell& s, MasterSetup&, const dialogs::SetupEvent& e, WindowId w) {
               auto held = weak.lock();
               // Events from a dialog that is gone or covered by another view are ignored.
               if (!held || !vaults::on_top(s, *held, w)) return;
               if (const auto* c = std::get_if<setup_event::Create>(&e)) {
                 start_setup(s, held, cell, *c, w);
                 return;
               }
               // Closing is ignored while the job runs; otherwise the waiting flow would be
               // refused although its vault is being made.
               if (held->busy()) return;
               s.pop(w);
               // Dismissing the dialog refuses the waiting flow, with no offer to type a password
               // instead.
               if (auto t = vaults::take(cell)) s.vault_refused(std::move(*t), false, w);
             }));
  push_view(win, dialogs::modal(d));
}

// Shows a code and holds back the continuation until the view is dismissed. Callers pass `review`
// as true only for a code that already existed.
void Shell::show_recovery(base::SecretBytes code, bool review, vaults::Then then, WindowId win) {
  auto d = dialogs::RecoveryView::make(code.view(), review);
  // Must follow `make`, which reads the code through a view of this same buffer.
  code.clear();
  auto cell = std::make_shared<std::optional<vaults::Then>>(std::move(then));
  subscriptions().push_back(
      sub_in(win, std::weak_ptr<dialogs::RecoveryView>(d), d->events(),
             [cell](Shell& s, dialogs::RecoveryView& v, const dialogs::RecoveryEvent&, WindowId w) {
               // Each event of the view counts as dismissal, whatever it carries. If the view had
               // already been removed, the continuation does not run.
               if (!vaults::take_off(s, v, w)) return;
               if (auto t = vaults::take(cell)) s.run_then(std::move(*t), w);
             }));
  push_view(win, dialogs::modal(d));
}

}  // namespace tarnwick::app
