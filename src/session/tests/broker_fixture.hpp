#pragma once

// A secret broker over a real vault in a temporary data directory, with a clock the test moves.

#include <chrono>
#include <memory>

#include "session/credentials/credentials.hpp"
#include "testing/process.hpp"

namespace tarnwick::session::test {

inline constexpr std::string_view kMaster = "correct horse battery";
inline constexpr vault::KdfCost kCheap{64, 1, 1};

struct Broker {
  testing::TempDir dir{"tarnwick-broker"};
  std::shared_ptr<std::chrono::steady_clock::time_point> at =
      std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::hours(1));

  credentials::Hooks hooks() const {
    return {
        [at = at] { return *at; }, [] { return std::uint64_t{1700000000}; },
        [](const std::filesystem::path&) { return std::make_unique<vault::MemoryDeviceStore>(); }};
  }
  // An unlocked vault, as after set-up.
  Credentials open() const {
    auto v = vault::Vault::create(dir.path(), kMaster, std::make_unique<vault::MemoryDeviceStore>(),
                                  kCheap);
    if (!v) throw std::runtime_error(v.error().text());
    return Credentials::with_vault(dir.path(), vault_state::Open{std::move(v).value()}, hooks());
  }
  // What a background unlock job does.
  static void unlock(Credentials& c) {
    auto v = c.lend();
    if (!v || !v->unlock(kMaster)) throw std::runtime_error("unlock");
    c.give_back(std::move(*v));
  }
  void advance(std::chrono::steady_clock::duration d) const { *at += d; }
};

}  // namespace tarnwick::session::test
