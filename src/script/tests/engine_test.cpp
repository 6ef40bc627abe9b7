#include "script/engine.hpp"

#include <gtest/gtest.h>

#include "run_helper.hpp"

namespace tarnwick::script {
namespace {

using namespace std::chrono_literals;
using testing::Host;
using testing::options;
using testing::run;
using Kind = Failure::Kind;

std::string described(const Outcome& o) {
  if (o.ok()) return o.value() ? "value " + *o.value() : "no value";
  switch (o.error().kind) {
    case Kind::Error: return "error " + o.error().text;
    case Kind::Timeout: return "timeout";
    case Kind::Memory: return "memory";
    case Kind::Stopped: return "stopped";
  }
  return "?";
}

struct End {
  const char* name;
  const char* source;
  std::string expected;  // as `described` writes it; a trailing "*" matches any rest
};

class Ends : public ::testing::TestWithParam<End> {};

TEST_P(Ends, EachWayARunCanEnd) {
  const End& c = GetParam();
  std::string got = described(run(c.source).outcome);
  if (!c.expected.empty() && c.expected.back() == '*')
    EXPECT_EQ(got.substr(0, c.expected.size() - 1), c.expected.substr(0, c.expected.size() - 1));
  else
    EXPECT_EQ(got, c.expected);
}

const std::string A8192(8192, 'a');

INSTANTIATE_TEST_SUITE_P(
    Script, Ends,
    ::testing::Values(
        End{"no_default", "const x = 1;", "no value"},
        End{"default_not_a_function", "export default 42;", "no value"},
        End{"returns_undefined", "export default () => undefined;", "no value"},
        End{"returns_null", "export default () => null;", "value null"},
        End{"returns_string", "export default () => 'hi';", "value hi"},
        End{"resolves_object", "export default async (c) => ({ by: c.by, n: [1, 2] });",
            "value {\"by\":\"button\",\"n\":[1,2]}"},
        End{"text_at_the_cap", "export default () => 'a'.repeat(8192);", "value " + A8192},
        End{"text_over_the_cap", "export default () => 'a'.repeat(8193);", "value " + A8192 + "…"},
        End{"throws_string", "throw 'boom';", "error Uncaught boom"},
        End{"throws_number", "throw 42;", "error Uncaught 42"},
        End{"throws_null", "throw null;", "memory"},
        End{"error_about_memory", "throw new Error('ran out of memory here');", "memory"},
        End{"type_error_with_stack",
            "function g() { throw new TypeError('bad'); }\nexport default () => g();",
            "error TypeError: bad\n    at g (main.js*"},
        End{"rejected_after_await",
            "export default async () => { await null; throw new RangeError('late'); };",
            "error RangeError: late\n*"},
        End{"import_fails", "import x from './other.js';\nexport default () => x;",
            "error ReferenceError: could not load module*"},
        End{"no_top_level_await", "await Promise.resolve(1);",
            "error SyntaxError: unexpected 'await' keyword*"},
        End{"deep_recursion", "const f = (n) => f(n + 1) + 1;\nexport default () => f(0);",
            "error InternalError: stack overflow*"},
        End{"memory_limit",
            "export default () => { const a = []; for (;;) a.push('x'.repeat(4096) + a.length); };",
            "memory"},
        // Promise jobs that each queue two more, each holding a piece: they run into the limit
        // after the script's own value is there, and the run ends as out of memory.
        End{"jobs_fan_out_past_the_limit",
            "const keep = [];\n"
            "function fan() { for (let i = 0; i < 2; ++i) Promise.resolve().then(() => {"
            " keep.push('x'.repeat(65536) + keep.length); fan(); }); }\n"
            "export default async () => { fan(); return 'done'; };",
            "memory"},
        End{"jobs_fan_out_past_the_limit_after_a_plain_value",
            "const keep = [];\n"
            "function fan() { for (let i = 0; i < 2; ++i) Promise.resolve().then(() => {"
            " keep.push('x'.repeat(65536) + keep.length); fan(); }); }\n"
            "export default () => { fan(); return 1; };",
            "memory"},
        End{"atomics_wait_refused",
            "export default () => Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 1);",
            "error TypeError: *"}),
    [](const auto& info) { return std::string(info.param.name); });

// Ends that only the watchdog brings: a loop, a waiting call, a regular expression that
// backtracks for ages (QuickJS's matcher asks the interrupt handler only with our patch), also
// inside a loop that catches everything.
constexpr const char* ENDLESS[] = {
    "for (;;) {}",
    "export default () => __tarnwick_call('never', '{}');",
    "export default () => /(a+)+$/.test('a'.repeat(30) + 'b');",
    "export default () => { for (;;) { try { /(a+)+$/.test('a'.repeat(30) + 'b'); } catch (e) {} } "
    "};",
    // Promise jobs that each queue the next, after the script's own value is there: the
    // interrupt becomes a rejection inside the chain, which then ends as if nothing had run out.
    "export default async () => { (function spin() { Promise.resolve().then(spin); })(); "
    "return 'done'; };",
    "export default () => { (function spin() { Promise.resolve().then(spin); })(); return 1; };",
};

TEST(Script, EndlessScriptsEndAtTheirTimeLimit) {
  for (const char* source : ENDLESS) {
    std::vector<Call> kept;
    Host host;
    host.call = [&](Call& c) { kept.push_back(std::move(c)); };
    EXPECT_EQ(described(run(options(source, 1s), host).outcome), "timeout") << source;
  }
}

TEST(Script, StopperStopsEndlessScripts) {
  for (const char* source : ENDLESS) {
    std::vector<Call> kept;
    Host host;
    host.call = [&](Call& c) { kept.push_back(std::move(c)); };
    host.on_log = [](const std::string&, const Stopper& s) {
      s.stop();
      s.stop();
    };
    auto seen = run(options(std::string("console.log('started');\n") + source, 600s), host);
    EXPECT_EQ(described(seen.outcome), "stopped") << source;
  }
}

TEST(Script, ASuccessKeepsItsValueWhenStoppedAfterwards) {
  Host host;
  host.on_log = [](const std::string&, const Stopper& s) { s.stop(); };
  auto seen = run(options("export default () => { console.log('x'); return 7; };"), host);
  EXPECT_EQ(described(seen.outcome), "value 7");
}

// The host stops the run, then answers the call the script waits on (as a question does when
// its extension is turned off): the run ends stopped every time, never with what the answer
// would have let it return.
TEST(Script, AnAnswerSentAfterTheStopIsNeverSeen) {
  int finished = 0;
  for (int i = 0; i < 40; ++i) {
    Host host;
    host.before_call = [](const Stopper& s) { s.stop(); };
    host.call = [](Call& c) { c.reply.send(nlohmann::json("answered")); };
    auto seen =
        run(options("export default async () => await __tarnwick_call('ui.confirm', '{}');", 600s),
            host);
    finished += described(seen.outcome) != "stopped";
  }
  EXPECT_EQ(finished, 0);
}

TEST(Script, UnhandledRejectionIsLoggedAndTheRunGoesOn) {
  auto seen =
      run("Promise.reject(new Error('lost'));\n"
          "export default async () => { await null; return 1; };");
  EXPECT_EQ(described(seen.outcome), "value 1");
  ASSERT_EQ(seen.logs.size(), 1u);
  EXPECT_EQ(seen.logs[0], std::pair(Level::Warn, std::string("unhandled promise rejection: lost")));
  // An async default export that throws before its first await is awaited by the run: its
  // rejection has a handler and is the run's failure, not a stray warning.
  seen = run("export default async () => { throw new Error('early'); };");
  EXPECT_TRUE(seen.logs.empty());
  EXPECT_EQ(described(seen.outcome).substr(0, 18), "error Error: early");
}

TEST(Script, QuittingWaitsForTheThreadsOfEveryRun) {
  auto r = start(options("for (;;) {}", 600s));
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(wait_for_all(0ms));
  r->stopper.stop();
  EXPECT_TRUE(wait_for_all(60s));
  auto first = r->events.pop();
  ASSERT_TRUE(first);
  EXPECT_EQ(described(std::get<Done>(*first).outcome), "stopped");
  EXPECT_FALSE(r->events.pop());
}

}  // namespace
}  // namespace tarnwick::script
