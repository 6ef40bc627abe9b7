#pragma once

// Runs one script to its end on the test's thread, answering its calls with `host`.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "script/engine.hpp"
#include "script/prelude.hpp"

namespace tarnwick::script::testing {

struct Seen {
  std::vector<std::pair<Level, std::string>> logs;
  std::vector<std::string> methods;
  Outcome outcome = std::optional<std::string>();
};

// Gets every call: answers, keeps or drops its reply. `on_log` sees each line and may stop the run.
struct Host {
  std::function<void(Call&)> call = [](Call& c) { c.reply.send(nlohmann::json(nullptr)); };
  std::function<void(const std::string&, const Stopper&)> on_log;
  // Runs before `call` and may stop the run first.
  std::function<void(const Stopper&)> before_call;
};

inline Options options(std::string source, std::chrono::seconds limit = std::chrono::seconds(30),
                       std::uint64_t memory = 64u << 20) {
  return Options{"main.js",
                 std::move(source),
                 std::string(prelude()),
                 nlohmann::json::object({{"by", "button"}}),
                 limit,
                 memory};
}

inline Seen run(Options o, Host host = {}) {
  Seen seen;
  auto r = start(std::move(o));
  EXPECT_TRUE(r.ok());
  if (!r.ok()) return seen;
  bool done = false;
  while (auto ev = r->events.pop()) {
    if (auto* c = std::get_if<Call>(&*ev)) {
      seen.methods.push_back(c->method);
      if (host.before_call) host.before_call(r->stopper);
      host.call(*c);
    } else if (auto* l = std::get_if<Log>(&*ev)) {
      seen.logs.emplace_back(l->level, l->text.into_string());
      if (host.on_log) host.on_log(seen.logs.back().second, r->stopper);
    } else {
      EXPECT_FALSE(done) << "a second end";
      seen.outcome = std::move(std::get<Done>(*ev).outcome);
      done = true;
    }
  }
  EXPECT_TRUE(done) << "the run never reported its end";
  return seen;
}

inline Seen run(std::string source, Host host = {}) {
  return run(options(std::move(source)), std::move(host));
}

}  // namespace tarnwick::script::testing
