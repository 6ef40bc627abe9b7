#include <gtest/gtest.h>

#include "run_helper.hpp"

namespace tarnwick::script {
namespace {

using namespace std::chrono_literals;
using testing::Host;
using testing::run;

// A failed run or one without a value gives an empty text, so the caller's comparison fails with a
// message instead of reading an absent value.
std::string value_of(const testing::Seen& seen) {
  EXPECT_TRUE(seen.outcome.ok());
  return seen.outcome.ok() && seen.outcome.value() ? *seen.outcome.value() : "";
}

// The host answers "storage.get" by its key, and echoes every other call.
Host keyed_host(nlohmann::json& null_params) {
  Host host;
  // The handler keeps a reference to the caller's `null_params`, which must therefore outlive the
  // run.
  host.call = [&null_params](Call& c) {
    // `value` throws on anything but an object, and the parameters may be any JSON, such as the
    // plain null sent to "n".
    const std::string key = c.params.is_object() ? c.params.value("key", "") : "";
    if (c.method == "n") null_params = c.params;
    if (key == "drop") return;  // the reply is dropped unanswered
    if (key == "fail")
      c.reply.send(base::err(std::string("nope")));
    else if (key == "null")
      c.reply.send(nlohmann::json(nullptr));
    else
      c.reply.send(nlohmann::json{{"method", c.method}, {"params", c.params}});
  };
  return host;
}

TEST(HostCalls, AnswersReachTheScriptAsValuesOrErrors) {
  // Starts as a string because a default-constructed JSON value is already null: only a real write
  // by the host can make the check for null pass.
  nlohmann::json null_params = "unset";
  auto seen = run(R"js(
const attempt = async (f) => { try { return await f(); } catch (e) { return "threw " + e.message; } };
export default async () => [
  await attempt(() => tarnwick.ui.notify()),
  await attempt(() => tarnwick.ssh.exec("web1", "ls")),
  await attempt(() => tarnwick.storage.get("null")),
  await attempt(() => tarnwick.storage.get("fail")),
  await attempt(() => tarnwick.storage.get("drop")),
  (await __tarnwick_call("x", "{")).error.startsWith("bad parameters: "),
  (await __tarnwick_call("n", "null")).ok,
];)js",
                  keyed_host(null_params));
  // Object keys come back sorted, so "command" stands before "connection" although the script
  // passes the connection first.
  EXPECT_EQ(value_of(seen),
            R"([{"method":"ui.notify","params":{"text":"undefined"}},)"
            R"({"method":"ssh.exec","params":{"command":"ls","connection":"web1"}},)"
            R"j(null,"threw nope","threw no answer (Tarnwick Terminal is closing)",true,true])j");
  EXPECT_TRUE(null_params.is_null());
  // The bad parameters never reached the host.
  EXPECT_EQ(seen.methods, (std::vector<std::string>{"ui.notify", "ssh.exec", "storage.get",
                                                    "storage.get", "storage.get", "n"}));
}

// A value nested deeper than the host can take is refused on the script thread, for every
// method alike, with the error a bad parameter gets; a value at the limit goes through.
TEST(HostCalls, ParametersNestedTooDeepNeverReachTheHost) {
  nlohmann::json null_params;
  // The object around the value counts as a level: 127 arrays inside it make 128 and pass, 128
  // make 129 and are refused. The raw call reports this in its answer's `error`, while the
  // `tarnwick` functions throw it.
  auto seen = run(R"js(
const deep = (n) => { let v = 1; for (let i = 0; i < n; ++i) v = [v]; return v; };
const attempt = async (f) => { try { await f(); return "done"; } catch (e) { return e.message; } };
export default async () => [
  (await __tarnwick_call("storage.set",
    '{"key":"k","value":' + '['.repeat(300000) + ']'.repeat(300000) + '}')).error,
  await attempt(() => tarnwick.ui.select("pick", deep(128))),
  await attempt(() => tarnwick.storage.set("k", deep(127))),
];)js",
                  keyed_host(null_params));
  EXPECT_EQ(value_of(seen), R"(["bad parameters: nested deeper than 128 levels",)"
                            R"("bad parameters: nested deeper than 128 levels","done"])");
  // Two "storage.set" calls were made; the one that arrived is the last, with 127 arrays.
  EXPECT_EQ(seen.methods, (std::vector<std::string>{"storage.set"}));
}

// The host's value reaches the script as JSON.parse would give it from the value's JSON text.
TEST(HostCalls, AnswersArriveAsTheValuesOfTheirJsonText) {
  Host host;
  host.call = [](Call& c) {
    if (c.method == "deep") {
      nlohmann::json v = "bottom";
      // Each turn wraps the value once more, giving 300 levels: the limit of 128 holds for
      // parameters, not for answers.
      for (int i = 0; i < 300; ++i) v = nlohmann::json::array({v});
      c.reply.send(v);
      return;
    }
    // Each member tries one conversion. The byte 0xFF is not valid UTF-8 and becomes U+FFFD, NaN
    // has no JSON form and becomes null, and 2^64-1 is rounded to the nearest double, which prints
    // as 18446744073709552000. "__proto__" must become an ordinary own key and leave the prototype
    // alone.
    c.reply.send(nlohmann::json{{"s", "x\u00e9\u4e2d"},
                                {"bad", std::string("a\xff")},
                                {"n", -5},
                                {"big", -4294967296LL},
                                {"u", 18446744073709551615ULL},
                                {"f", 1.5},
                                {"nan", std::nan("")},
                                {"list", {1, nullptr, true, nlohmann::json::object()}},
                                {"__proto__", 1},
                                {"long", std::string(3u << 20, 'y')}});
  };
  // The long text is measured and then deleted, since a returned text is cut at 8,192 characters
  // and the rest of the result would be lost.
  auto seen = run(R"js(
export default async () => {
  const v = (await __tarnwick_call("mixed", "{}")).value;
  let d = (await __tarnwick_call("deep", "{}")).value, depth = 0;
  while (Array.isArray(d)) { d = d[0]; depth++; }
  const own = Object.getPrototypeOf(v) === Object.prototype && Object.keys(v).includes("__proto__");
  const long = v.long.length;
  delete v.long;
  return JSON.stringify([v, own, long, depth, d]);
};)js",
                  host);
  EXPECT_EQ(value_of(seen),
            "[{\"__proto__\":1,\"bad\":\"a\xEF\xBF\xBD\",\"big\":-4294967296,\"f\":1.5,"
            "\"list\":[1,null,true,{}],\"n\":-5,\"nan\":null,\"s\":\"x\u00e9\u4e2d\","
            "\"u\":18446744073709552000},true,3145728,300,\"bottom\"]");
}

TEST(HostCalls, ParametersUpToOneMebibyte) {
  // The two quotes count, so `n - 2` letters make exactly `n` bytes: 1048576 is accepted, and one
  // more resolves to an error object without reaching the host.
  auto seen = run(R"js(
const call = (n) => __tarnwick_call("m", '"' + "x".repeat(n - 2) + '"');
export default async () => [(await call(1048576)).ok, await call(1048577)];)js");
  EXPECT_EQ(value_of(seen), R"([true,{"ok":false,"error":"parameters are too large"}])");
  EXPECT_EQ(seen.methods, std::vector<std::string>{"m"});
}

TEST(HostCalls, AtMostSixtyFourCallsWait) {
  std::vector<Call> held;
  Host host;
  host.call = [&](Call& c) {
    // Moving the call out of its event keeps the reply alive and unanswered, so the call goes on
    // counting as waiting.
    if (c.method == "hold")
      held.push_back(std::move(c));
    else
      c.reply.send(nlohmann::json(true));
  };
  // The script's "release" line is the signal to answer. It is written only after the 65th call
  // has been refused, so all 64 are still waiting at that moment.
  host.on_log = [&](const std::string&, const Stopper&) {
    for (auto& c : held) c.reply.send(nlohmann::json(1));
    held.clear();
  };
  auto seen = run(R"js(
export default async () => {
  const waiting = [];
  for (let i = 0; i < 64; i++) waiting.push(__tarnwick_call("hold", "{}"));
  const over = await __tarnwick_call("over", "{}");
  console.log("release");
  await Promise.all(waiting);
  return [over, (await __tarnwick_call("after", "{}")).value];
};)js",
                  host);
  EXPECT_EQ(value_of(seen),
            R"([{"ok":false,"error":"more than 64 calls are waiting: await some first"},true])");
  // 64 "hold" calls and "after" make 65; "over" was refused before it reached the host.
  EXPECT_EQ(seen.methods.size(), 65u);
  EXPECT_EQ(seen.methods.back(), "after");
}

TEST(HostCalls, HostFunctionsRefuseWrongArguments) {
  // `t` does not await, so it catches only what is thrown at once: wrong argument types throw,
  // unlike unreadable JSON, which resolves to an error object.
  auto seen = run(R"js(
const t = (f) => { try { f(); return "no"; } catch (e) { return e.name; } };
export default () => [t(() => __tarnwick_call("a")), t(() => __tarnwick_call("a", {})),
                      t(() => __tarnwick_log(1, "x"))];)js");
  EXPECT_EQ(value_of(seen), R"(["TypeError","TypeError","TypeError"])");
}

TEST(HostCalls, AClosedApplicationFailsCallsAndDropsLines) {
  // The event queue is destroyed while the script may still be logging. No outcome can be read
  // after that, so the test checks that the run's thread still ends and that neither the lines nor
  // the call block it.
  auto r = start(testing::options(R"js(
export default async () => {
  for (let i = 0; i < 100; i++) console.log("line " + i);
  try { await tarnwick.info(); } catch (e) { return e.message; }
};)js"));
  ASSERT_TRUE(r.ok());
  { auto gone = std::move(r->events); }
  EXPECT_TRUE(wait_for_all(60s));
}

TEST(Prelude, InterfaceAndConsoleAreFrozen) {
  auto seen = run(R"js(
export default () => {
  const before = tarnwick.ssh.exec;
  let threw = 0;
  for (const f of [() => { tarnwick.ssh.exec = 1; }, () => { tarnwick.extra = 1; },
                   () => { console.log = 1; }, () => { tarnwick.ui = {}; }]) {
    try { f(); } catch (e) { threw++; }
  }
  return [tarnwick.version, threw, tarnwick.ssh.exec === before, "extra" in tarnwick,
          typeof makeTarnwick, Object.keys(globalThis).includes("makeTarnwick")];
};)js");
  // Module code is strict, so each of the four writes to a frozen object throws. `makeTarnwick`
  // can be reached by name but is not enumerable, hence "function" and false.
  EXPECT_EQ(value_of(seen), R"([1,4,true,false,"function",false])");
}

TEST(Prelude, ConsoleWritesEachArgumentAsText) {
  auto seen = run(R"js(
console.log("s", 1, { a: [1, 2] });
console.warn(new RangeError("r"));
console.log();
console.log(undefined, () => 1);
console.error("e");
console.debug(10n);
__tarnwick_log("ERROR", "caps");
console.info("x".repeat(9000));)js");
  using L = Level;
  // `undefined` and a function both become empty text, and the space between them remains. "ERROR"
  // in capitals is not taken as the error level and falls back to Info, as `debug` does.
  std::vector<std::pair<Level, std::string>> expected = {{L::Info, "s 1 {\"a\":[1,2]}"},
                                                         {L::Warn, "RangeError: r"},
                                                         {L::Info, ""},
                                                         {L::Info, " "},
                                                         {L::Error, "e"},
                                                         {L::Info, "10"},
                                                         {L::Info, "caps"},
                                                         {L::Info, std::string(8192, 'x') + "…"}};
  EXPECT_EQ(seen.logs, expected);
}

// Lines the application holds without taking them count against the run's 1 MiB; the lines
// that do not fit are counted and announced before the next line that does.
TEST(LogBudget, AFloodWithoutAReaderIsCountedAndAnnounced) {
  // 2,048 lines of 1,000 characters come to 2,048,000 bytes, nearly twice the budget, so some must
  // be dropped while the test holds on to the rest.
  auto r = start(testing::options(R"js(
export default async () => {
  for (let i = 0; i < 2048; i++) console.log("x".repeat(1000));
  await __tarnwick_call("drain", "{}");
  console.log("after");
};)js"));
  ASSERT_TRUE(r.ok());
  std::vector<Log> held;
  std::vector<std::string> after;
  while (auto ev = r->events.pop()) {
    if (auto* l = std::get_if<Log>(&*ev)) {
      // `peek` reads a line while its cost stays charged; `into_string` would give the cost back
      // and make room for more lines.
      if (after.empty() && held.size() < 2048 && l->text.peek() != "after" &&
          l->text.peek()[0] == 'x')
        held.push_back(std::move(*l));
      else
        after.push_back(l->text.into_string());
    } else if (auto* c = std::get_if<Call>(&*ev)) {
      EXPECT_LT(held.size(), 2048u);
      // The first entry in `after` also ends the holding: lines from here on are taken at once.
      after.push_back(std::to_string(held.size()));
      held.clear();  // taken at last: the budget is free again
      // Answered only after the budget is free, because the script logs "after" as soon as the
      // call settles and that line must fit.
      c->reply.send(nlohmann::json(nullptr));
    }
  }
  ASSERT_EQ(after.size(), 3u);
  const auto kept = std::stoul(after[0]);
  EXPECT_GT(kept, 0u);
  // The notice accounts for every missing line: with 1,000 kept it would report 1,048.
  EXPECT_EQ(after[1], "(" + std::to_string(2048 - kept) +
                          " log lines dropped: they came faster than they were shown)");
  EXPECT_EQ(after[2], "after");
}

TEST(LogBudget, CostsGoBackExactlyOnce) {
  auto budget = std::make_shared<Budget>();
  std::vector<LogText> sent;
  LogSend keep = [&](LogText t, Level) {
    sent.push_back(std::move(t));
    return true;
  };
  LogSend closed = [](LogText, Level) { return false; };
  log(budget, keep, Level::Info, "abc");
  log(budget, closed, Level::Info, "defg");
  // Only "abc" is still charged: the refused "defg" gave its cost back when its text was
  // destroyed.
  EXPECT_EQ(budget->bytes.load(), 3 + LINE_OVERHEAD);
  EXPECT_EQ(sent[0].into_string(), "abc");
  EXPECT_EQ(budget->bytes.load(), 0u);
  // The cost has already gone back, so neither moving the emptied text nor destroying its source
  // may subtract it again.
  LogText moved = std::move(sent[0]);
  sent.clear();
  EXPECT_EQ(budget->bytes.load(), 0u);
}

TEST(Cut, KeepsCharactersNotBytes) {
  const std::string wide = std::string(8191, 'a') + "ü";  // 8,192 characters, 8,193 bytes
  EXPECT_EQ(cut(wide), wide);
  // The second "ü" is character 8,193: it is replaced by the ellipsis, which comes on top of the
  // cap.
  EXPECT_EQ(cut(wide + "ü"), wide + "…");
}

}  // namespace
}  // namespace tarnwick::script
