// Allocations failing at each point a script can reach, one point per run: the program must
// survive every one, and the run must end once and as it should.

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "run_helper.hpp"
#include "script/fault.hpp"

namespace tarnwick::script {
namespace {

using testing::options;
using testing::run;

std::string described(const Outcome& o) {
  if (o.ok()) return o.value() ? "value " + *o.value() : "no value";
  switch (o.error().kind) {
    case Failure::Kind::Error: return "error " + o.error().text;
    case Failure::Kind::Timeout: return "timeout";
    case Failure::Kind::Memory: return "memory";
    case Failure::Kind::Stopped: return "stopped";
  }
  return "?";
}

// Errors with stacks (thrown by the engine and by the script), strings, arrays, JSON, a regular
// expression, closures, a for loop, promises and a host call: most of what the compiler and the
// interpreter allocate for. A caught error that is not the expected one is thrown on.
constexpr const char* BUSY = R"(
function deep(n) { return n ? deep(n - 1) : JSON.parse(JSON.stringify({ a: ['x'.repeat(40)] })); }
export default async (c) => {
  const parts = [];
  for (let i = 0; i < 2; i++) {
    try { null.f(); } catch (e) { if (!(e instanceof TypeError)) throw e; parts.push(typeof e.message); }
    try { throw new RangeError('r' + i); } catch (e) { if (!(e instanceof RangeError)) throw e; parts.push(e.message); }
    parts.push(/a(b+)c/.exec('xabbbc')[1], deep(4).a[0].length);
  }
  console.log('parts', parts.length);
  parts.push(JSON.stringify(await __tarnwick_call('ping', '{}')));
  parts.push(...(await Promise.all([1, 2].map(async (x) => x * 2))));
  return parts.join(',') + ' ' + c.by;
};
)";
const std::string BUSY_VALUE =
    "value string,r0,bbb,40,string,r1,bbb,40,{\"ok\":true,\"value\":null},2,4 button";

struct Sweep {
  std::map<std::string, int> ends;           // how many runs ended each way
  std::map<std::uint64_t, std::string> odd;  // the points of ends other than `allowed`
  std::uint64_t points = 0;
};

// One run per allocation the script makes, failing that one, until a run no longer reaches it.
Sweep sweep(bool once, const std::vector<std::string>& allowed) {
  Sweep s;
  for (std::uint64_t at = 1;; ++at) {
    auto fault = std::make_shared<AllocationFault>();
    fault->at = at;
    fault->once = once;
    fault_next_run(fault);
    // A run that waits for something the engine lost ends at its time limit.
    const std::string got = described(run(options(BUSY, std::chrono::seconds(2))).outcome);
    if (!fault->reached) {
      EXPECT_EQ(got, BUSY_VALUE) << "past the last allocation";
      break;
    }
    ++s.points;
    ++s.ends[got];
    if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), got) == allowed.end())
      s.odd[at] = got;
  }
  return s;
}

std::string listed(const std::map<std::uint64_t, std::string>& odd) {
  std::string out;
  for (const auto& [at, got] : odd) out += "\n  at " + std::to_string(at) + ": " + got;
  return out;
}

struct Mode {
  const char* name;
  bool once;
  std::vector<std::string> allowed;  // the ends a run may have
};

// The memory limit reached at each point in turn: the run ends as having hit its limit or,
// where the engine could carry on after freeing, with the script's own result; never at its
// time limit because the engine lost a promise's job or rejection at the limit.
// One allocation failing at each point in turn (a large one refused at the limit while smaller
// ones still fit): the program survives and the run ends once; the engine may then report the
// failure as the parser or interpreter met it (a syntax error, say).
const Mode MODES[] = {
    {"limit", false, {"memory", BUSY_VALUE}},
    {"once", true, {}},
};

TEST(Script, AnAllocationFailingAnywhereEndsTheRunCleanly) {
  ASSERT_EQ(described(run(BUSY).outcome), BUSY_VALUE);
  for (const Mode& m : MODES) {
    Sweep s = sweep(m.once, m.allowed);
    EXPECT_GT(s.points, 1000u) << m.name;
    if (!m.allowed.empty()) {
      EXPECT_TRUE(s.odd.empty()) << m.name << listed(s.odd);
    }
    // Never the empty error the limit once gave.
    EXPECT_EQ(s.ends.count("error InternalError: "), 0u) << m.name;
    EXPECT_EQ(s.ends.count("error "), 0u) << m.name;
    // The next run works as if nothing had happened.
    EXPECT_EQ(described(run(BUSY).outcome), BUSY_VALUE) << m.name;
  }
}

// The engine drops blocks when an allocation fails half way through something (early on, while
// the context is being set up, a whole context's worth); a script that reaches its limit on
// every trigger must not make the program grow run by run.
TEST(Script, RunsAtTheirMemoryLimitGiveTheirMemoryBack) {
  auto at_the_limit = [](std::uint64_t from, std::uint64_t to, int times) {
    for (int i = 0; i < times; ++i) {
      for (std::uint64_t at = from; at <= to; ++at) {
        auto fault = std::make_shared<AllocationFault>();
        fault->at = at;
        fault_next_run(fault);
        run(options(BUSY, std::chrono::seconds(2)));
        ASSERT_TRUE(fault->reached) << at;
      }
    }
  };
  // A run has told its end before its threads let go of what they hold: the count is taken once
  // they have ended, or it would count the last runs' sources still on their way out.
  const auto held = [] {
    EXPECT_TRUE(wait_for_all(std::chrono::seconds(10)));
    return mallinfo2().uordblks;
  };
  at_the_limit(1, 16, 1);  // whatever the first runs set up once and keep
  const std::size_t before = held();
  at_the_limit(1, 16, 25);
  const std::size_t after = held();
  const std::size_t grown = after > before ? after - before : 0;
  EXPECT_LT(grown, 64u * 1024) << "bytes held after 400 runs at the limit";
}

}  // namespace
}  // namespace tarnwick::script
