#pragma once

// The definitions of `Shell::vault_work` and `Shell::vault_job`, for the vault flows that start
// jobs. The vault goes into the job by value and comes back with its result: while it is out
// the broker answers as if there were no vault, so nothing else can touch it.

#include <memory>
#include <optional>
#include <utility>

#include "terminal/app/shell.hpp"
#include "terminal/app/vault/pool.hpp"

namespace tarnwick::app {

template <class Out>
void Shell::vault_work(std::function<Out()> work, std::function<void(Shell&, Out&)> back,
                       std::function<void(Shell&, Out, WindowId)> done, WindowId win) {
  auto self = weak();
  vaults::on_pool<Out>(std::move(work),
                       [self, back = std::move(back), done = std::move(done), win](Out out) {
                         // With the shell gone the broker went with it, vault and all.
                         auto shell = self.lock();
                         if (!shell) return;
                         back(*shell, out);
                         if (shell->window_alive(win)) done(*shell, std::move(out), win);
                         shell->services().refresh_vault_info(*shell);
                         shell->notify();
                       });
}

template <class R>
void Shell::vault_job(std::function<R(vault::Vault&)> body,
                      std::function<void(Shell&, R, WindowId)> done, WindowId win,
                      std::function<void(Shell&, R&)> orphaned) {
  auto* broker = services().credentials();
  auto lent = broker ? broker->lend() : std::nullopt;
  if (!lent) return;
  struct Box {
    std::optional<vault::Vault> vault;
    std::optional<R> result;
  };
  // Shared boxes keep the pool's function and result types copyable; the vault itself moves:
  // the job takes it out of the box it was lent in and puts it into the one it returns.
  using Out = std::shared_ptr<Box>;
  auto held = std::make_shared<Box>();
  held->vault = std::move(lent);
  vault_work<Out>(
      [held, body = std::move(body)]() {
        auto out = std::make_shared<Box>();
        out->vault = std::move(held->vault);
        held->vault.reset();
        out->result.emplace(body(*out->vault));
        return out;
      },
      [orphaned = std::move(orphaned), win](Shell& s, Out& out) {
        auto* b = s.services().credentials();
        if (b && out->vault) b->give_back(std::move(*out->vault));
        out->vault.reset();
        if (orphaned && !s.find(win)) orphaned(s, *out->result);
      },
      [done = std::move(done)](Shell& s, Out out, WindowId w) {
        done(s, std::move(*out->result), w);
      },
      win);
}

}  // namespace tarnwick::app
