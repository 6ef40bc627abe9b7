// Script runs of extensions in a shell with windows: who may start them, what they are told,
// what they may open or type, and how their questions end.

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "terminal/app/toasts/toasts.hpp"
#include "terminal/content/web/web_tab.hpp"
#include "terminal/dialogs/ext_ask.hpp"
#include "terminal/dialogs/extension_consent.hpp"
#include "terminal/tests/connect_fixture.hpp"
#include "terminal/tests/ext_fixture.hpp"

namespace tarnwick::app::testing {
namespace {

using ext_scripts::Run;
using ext_scripts::Start;
using workspace::WorkspaceEvent;

// A shell with one window, whose workspace has a local terminal in focus and a fake server
// terminal beside it. What a script causes ends up in plain data: addresses in `opened`, typed
// text in `remote->sent`.
struct ExtRuns : ::testing::Test {
  // Declared before `fx`, so it is built before the shell and outlives it.
  Home home;
  FlowsShell fx;
  WindowId win = 0;
  // Shared with the workspace's tab: the test keeps its own pointer to read what was sent.
  std::shared_ptr<FakeTerminal> remote = std::make_shared<FakeTerminal>();
  std::vector<std::string> opened;

  void SetUp() override {
    // The opener is set outside the fixture and captures `this`, so TearDown must replace it
    // before the fixture goes.
    content::web::set_opener([this](const std::string& url) { opened.push_back(url); });
    remote->state = session::state::Connected{};
    win = fx.open(fx.workspace({live_terminal()}));
    // A server's terminal beside the local one, not the one in use.
    auto* ws = view();
    model::Machine m;
    m.id = 4;
    m.name = "web1";
    m.host = "10.0.0.4";
    const auto& model = ws->model();
    // The place is the focused pane of the active page, so the window must already be open with
    // its first terminal: `*model.focus` is read without a check.
    ASSERT_FALSE(ws->add_tab(m, model::TabKind::Terminal, remote,
                             workspace::Place::pane(model.pages[model.active].id, *model.focus)));
    toast::init();
    // Goes over a copy, because take_back changes the list being walked. Toasts left by an earlier
    // test in the same process would otherwise be counted by tests that compare the whole list.
    for (auto& t : std::vector<toast::Toast>(toast::init().items())) toast::take_back(t.id);
  }
  void TearDown() override { content::web::set_opener({}); }
  Shell& shell() { return *fx.shell; }
  workspace::WorkspaceView* view() { return fx.win(win).workspaces.front().view.get(); }

  // `toml` goes below the name and script lines, so plain keys such as `permissions` must come
  // before any `[[trigger]]` table, or TOML would read them as part of it. Call grant_all
  // afterwards: its rescan finds the new folder.
  void install(const std::string& id, const std::string& body, const std::string& toml = "") {
    install_extension(shell().data_dir(), id, toml,
                      "export default async function (ctx) {\n" + body + "\n}\n");
  }
  // Waits for the end of the file check as well as of the run. A start that the check turned down
  // leaves "(no record)" unless an earlier run left a record. EXPECT is used because ASSERT cannot
  // stand in a function that returns a value.
  std::string wait_end(const std::string& id) {
    EXPECT_TRUE(until([&] { return !shell().script_under_way(id); }));
    const auto* r = shell().script_runs().find(id);
    return r ? outcome_text(*r) : "(no record)";
  }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (const auto& t : toast::init().items()) out.push_back(t.notice.body);
    return out;
  }
  // The form in which scripts name a terminal: id 7 becomes "t7".
  std::string remote_id() { return "t" + std::to_string(remote->id()); }
  // The toast with that body, if one shows.
  const toast::Toast* toast_saying(const std::string& body) {
    // By reference, since the result points into the toast list. Don't use it once the list has
    // changed; copy what is needed first, as the tests do with `notice.action`.
    for (const auto& t : toast::init().items())
      if (t.notice.body == body) return &t;
    return nullptr;
  }
};

TEST_F(ExtRuns, ARailButtonRunGetsItsContextAndShowsItsResult) {
  install("ctx", "return JSON.stringify(ctx);");
  grant_all(shell());
  fx.flows->on_workspace_event(shell(), *view(), WorkspaceEvent::RunScript{"ctx", "button"}, win);
  fx.settle();
  // Compared as parsed JSON, so the order of the keys does not matter. The version is empty
  // because install_extension writes none.
  EXPECT_EQ(nlohmann::json::parse(wait_end("ctx")),
            nlohmann::json::parse(
                R"({"trigger":"button","extension":{"id":"ctx","name":"ctx","version":""}})"));
  fx.settle();
  ASSERT_EQ(toast::init().items().size(), 1u);
  EXPECT_EQ(toast::init().items()[0].notice.title, "ctx");
  EXPECT_EQ(toast::init().items()[0].notice.window, win);
}

TEST_F(ExtRuns, RefusalsBeforeTheStart) {
  // The promise never settles, so the run stays under way until it is stopped or its 30 seconds
  // are over.
  install("slow", "await new Promise(() => {});", "limits = { seconds = 30 }\n");
  install("quiet", "return undefined;");
  grant_all(shell());
  EXPECT_EQ(shell().run_script("nope", Run::by_("menu"), view()->id()), Start::NotStarted);
  ASSERT_EQ(shell().run_script("slow", Run::by_("settings"), std::nullopt), Start::Started);
  // Busy although the run may not have begun: no events were processed since the start, so this
  // meets the file check. The same call after the wait for `running` below meets the run itself.
  EXPECT_EQ(shell().run_script("slow", Run::by_("interval"), std::nullopt), Start::Busy);
  EXPECT_TRUE(toasts().empty()) << "an automatic run that meets a running one says nothing";
  EXPECT_EQ(shell().run_script("slow", Run::by_("menu"), view()->id()), Start::Busy);
  EXPECT_EQ(toasts(),
            std::vector<std::string>{
                "Still running. Wait for it to end, or stop it in Settings → Extensions."});
  ASSERT_TRUE(until([&] { return shell().script_runs().running("slow"); }));
  EXPECT_EQ(shell().run_script("slow", Run::by_("interval"), std::nullopt), Start::Busy);
  shell().script_runs().stop("slow");
  EXPECT_EQ(wait_end("slow"), "stopped");

  // One changed byte: not run, rescanned, and no longer on.
  std::ofstream(ext::dir(shell().data_dir()) / "quiet" / "main.js", std::ios::app) << " ";
  EXPECT_EQ(shell().run_script("quiet", Run::by_("button"), view()->id()), Start::Started)
      << "the files are checked before the run begins";
  const std::string changed =
      "The extension's files changed after it was confirmed, so it did not run. Confirm it "
      "again in Settings → Extensions.";
  // The verdict comes later than the start, so it is awaited through its toast.
  ASSERT_TRUE(until([&] { return !toasts().empty() && toasts().back() == changed; }));
  EXPECT_FALSE(shell().script_runs().find("quiet")) << "it never began";
  EXPECT_FALSE(shell().extensions().is_on("quiet"));
  // The same call that gave Started above: now the extension is off, so it is refused at once,
  // before any file check.
  EXPECT_EQ(shell().run_script("quiet", Run::by_("button"), view()->id()), Start::NotStarted);
}

// The folder is read and hashed on the background pool: the call that starts a run returns
// before anything has begun, a second start meanwhile finds it busy, and the run begins (and
// here ends) once the check answers.
TEST_F(ExtRuns, TheFilesAreCheckedOffTheUiThreadAndTheRunBeginsAfter) {
  install("hash", "return 'checked';");
  grant_all(shell());
  ASSERT_EQ(shell().run_script("hash", Run::by_("button"), view()->id()), Start::Started);
  // This holds because nothing since the start has let the event loop turn; an `until` or `settle`
  // placed before it could let the check answer.
  EXPECT_FALSE(shell().script_runs().find("hash")) << "nothing begins before the check answers";
  EXPECT_FALSE(shell().script_runs().running("hash"));
  EXPECT_EQ(shell().run_script("hash", Run::by_("interval"), std::nullopt), Start::Busy);
  ASSERT_TRUE(until([&] { return shell().script_runs().find("hash") != nullptr; }));
  EXPECT_EQ(wait_end("hash"), "checked");
  fx.settle();
  // Exactly one toast: the result of the button's run. The interval start that was refused added
  // none.
  EXPECT_EQ(toasts(), std::vector<std::string>{"checked"});
}

TEST_F(ExtRuns, IntervalTriggersRunOnTheTickAndTypeNowhere) {
  // Each call adds "ok" or its error message, so the joined result has four parts in the order of
  // the calls.
  install("tick",
          "const out = [];\n"
          "for (const call of [() => tarnwick.terminal.send('ls', true),\n"
          "                    () => tarnwick.terminal.send('ls', true, {to: '" +
              std::string("t1") +
              "'}),\n"
              "                    () => tarnwick.ui.openUrl('https://example.org'),\n"
              "                    () => tarnwick.terminal.open('web1')]) {\n"
              "  try { await call(); out.push('ok'); } catch (e) { out.push(e.message); }\n"
              "}\n"
              "return out.join('|');",
          "permissions = [\"terminal\", \"terminals\"]\n[[trigger]]\nkind = \"interval\"\n"
          "minutes = 1\n");
  grant_all(shell());
  // The time is passed in, so no real minute has to go by. The first run_due only starts the
  // count: with `minutes = 1`, 59 s later is too early and 60 s later is due.
  const std::chrono::system_clock::time_point t0{};
  shell().run_due(t0);
  EXPECT_FALSE(shell().script_runs().find("tick"));
  shell().run_due(t0 + std::chrono::seconds(59));
  EXPECT_FALSE(shell().script_runs().find("tick"));
  shell().run_due(t0 + std::chrono::seconds(60));
  const std::string own =
      "a script run by itself (a trigger) types only into the terminal it "
      "runs for";
  // Both sends are refused with the same sentence, with or without a named terminal; openUrl
  // reports "ok" although the address only waits; opening a terminal is refused.
  EXPECT_EQ(wait_end("tick"), own + "|" + own + "|ok|" + extensions::bridge::AUTOMATIC);
  EXPECT_TRUE(remote->sent.empty());
  fx.settle();
  // The address waits behind a toast; nothing opened by itself.
  EXPECT_TRUE(opened.empty());
  const auto* t = toast_saying("https://example.org");
  ASSERT_TRUE(t);
  ASSERT_TRUE(t->notice.action);
  auto open = t->notice.action;
  (*open->run)(win);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org"});

  // A trigger switched off in the grant never runs; the button still does.
  const auto last = shell().script_runs().find("tick")->started;
  // Triggers are switched off by their position in the manifest, counted from 0, so {0} is the one
  // interval trigger. Both ticks that follow are more than a minute after the run at 60 s.
  grant_all(shell(), {0});
  shell().run_due(t0 + std::chrono::seconds(200));
  shell().run_due(t0 + std::chrono::seconds(400));
  EXPECT_EQ(shell().script_runs().find("tick")->started, last);
  EXPECT_EQ(shell().run_script("tick", Run::by_("button"), view()->id()), Start::Started);
  wait_end("tick");
  EXPECT_EQ(shell().script_runs().find("tick")->by, "button");
}

TEST_F(ExtRuns, AddressesAndSendsOfARunByHand) {
  install("hand",
          "const out = [];\n"
          "for (const url of ['file:///etc/passwd', 'data:text/html,x', 'x.org/?u=file://a', "
          "'example.org']) {\n"
          "  try { await tarnwick.ui.openUrl(url); out.push('ok'); } catch (e) { "
          "out.push(e.message); }\n"
          "}\n"
          "await tarnwick.terminal.send('uptime', true, {to: ctx.target});\n"
          "try { await tarnwick.terminal.send('x', false, {to: ['t999']}); }"
          " catch (e) { out.push(e.message); }\n"
          "return out.join('|');",
          "permissions = [\"terminals\"]\n");
  grant_all(shell());
  ext_scripts::Run run = Run::by_("menu");
  // Arguments of the run reach the script as fields of `ctx`, here `ctx.target`.
  run.args["target"] = remote_id();
  ASSERT_EQ(shell().run_script("hand", std::move(run), view()->id()), Start::Started);
  const std::string web = "only http and https addresses can be opened";
  EXPECT_EQ(wait_end("hand"), web + "|" + web + "|" + web + "|ok|" +
                                  "no terminal t999 (it closed, or it is on this computer, where "
                                  "extensions may not send): nothing was sent");
  // Only the first send arrived: the one to t999 failed as a whole.
  EXPECT_EQ(remote->sent, (std::vector<std::pair<std::string, bool>>{{"uptime", true}}));
  fx.settle();
  // A run by hand opens the address directly, with no toast to press first.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org"});
}

// Every way a question ends gives the script exactly one answer.
TEST_F(ExtRuns, EachEndOfAQuestionAnswersOnce) {
  // The limit of 3 seconds applies to every run below. It keeps the time-out case short, but the
  // other cases must be answered within it.
  install("ask",
          "let r;\n"
          "try { r = await tarnwick.ui.confirm('Go on?', {danger: true}); } catch (e) { r = "
          "e.message; }\n"
          "return JSON.stringify(r);",
          "limits = { seconds = 3 }\n");
  grant_all(shell());
  // Null while the window has no dialog stack or an empty one, so it serves both to wait for a
  // question and to check that it has gone.
  auto dialog = [&]() -> std::shared_ptr<dialogs::ExtAsk> {
    auto* stack = shell().stack(win);
    if (!stack || stack->empty()) return nullptr;
    return dialogs::as<dialogs::ExtAsk>(*stack->top());
  };
  // An ASSERT that fails in here leaves only this lambda, not the test. An interval run gets no
  // workspace, as nobody started it from one.
  auto ask = [&](const char* by) {
    std::optional<std::uint64_t> ws;
    if (std::string(by) != "interval") ws = view()->id();
    ASSERT_EQ(shell().run_script("ask", Run::by_(by), ws), Start::Started);
  };

  ask("button");
  ASSERT_TRUE(until([&] { return dialog() != nullptr; }));
  EXPECT_EQ(dialog()->question().text, "Go on?");
  dialog()->accept();
  EXPECT_EQ(wait_end("ask"), "true");
  EXPECT_FALSE(dialog());

  ask("button");
  ASSERT_TRUE(until([&] { return dialog() != nullptr; }));
  dialog()->escape();
  EXPECT_EQ(wait_end("ask"), "false");

  // Behind a toast: dismissing it answers the default.
  const std::string waiting = "It has a question for you.";
  ask("interval");
  ASSERT_TRUE(until([&] { return toast_saying(waiting) != nullptr; }));
  EXPECT_FALSE(dialog()) << "an automatic run asks behind a toast";
  toast::take_back(toast_saying(waiting)->id);
  EXPECT_EQ(wait_end("ask"), "false");

  // Answered through the toast's button.
  ask("interval");
  ASSERT_TRUE(until([&] { return toast_saying(waiting) != nullptr; }));
  // Copied before the toast is taken back, as the pointer into the list is no good afterwards. The
  // action runs straight after, with no events processed between, and the question is still open:
  // the answer is true, not the default of the case before.
  auto action = toast_saying(waiting)->notice.action;
  ASSERT_TRUE(action);
  toast::take_back(toast_saying(waiting)->id);
  (*action->run)(win);
  ASSERT_TRUE(until([&] { return dialog() != nullptr; }));
  dialog()->accept();
  EXPECT_EQ(wait_end("ask"), "true");

  // Turned off while it asks.
  ask("button");
  ASSERT_TRUE(until([&] { return dialog() != nullptr; }));
  // Taking the grant away ends the run itself, so the script gets no answer to return and the
  // outcome is "stopped".
  shell().settings_file().settings.extensions_enabled.clear();
  shell().refresh_grants();
  EXPECT_EQ(wait_end("ask"), "stopped");
  fx.settle();
  EXPECT_FALSE(dialog());
  // The list was cleared above, so without this the next start would be refused.
  grant_all(shell());

  // The time limit: the dialog goes and the extension may ask again.
  ask("button");
  ASSERT_TRUE(until([&] { return dialog() != nullptr; }));
  EXPECT_EQ(wait_end("ask"), "timeout");
  fx.settle();
  EXPECT_FALSE(dialog());
  ask("button");
  ASSERT_TRUE(until([&] { return dialog() != nullptr; }));
  dialog()->accept();
  EXPECT_EQ(wait_end("ask"), "true");
}

TEST_F(ExtRuns, TwoQuestionsAtOnceAndTheWindowClosing) {
  // The prompt is not awaited, so it is still open when the confirm is asked. The second question
  // is refused at once and the first stays.
  install("two",
          "const a = tarnwick.ui.prompt('Name?', {value: 'abc'});\n"
          "let second;\n"
          "try { await tarnwick.ui.confirm('And?'); second = 'asked'; } catch (e) { second = "
          "e.message; }\n"
          "return JSON.stringify([second, await a]);",
          "limits = { seconds = 30 }\n");
  grant_all(shell());
  ASSERT_EQ(shell().run_script("two", Run::by_("button"), view()->id()), Start::Started);
  std::shared_ptr<dialogs::ExtAsk> d;
  ASSERT_TRUE(until([&] {
    auto* stack = shell().stack(win);
    if (stack && !stack->empty()) d = dialogs::as<dialogs::ExtAsk>(*stack->top());
    return d != nullptr;
  }));
  ASSERT_TRUE(d->input());
  EXPECT_EQ(d->input()->text().toStdString(), "abc");
  // Lets go of the test's share of the dialog, so that it does not keep it alive past its window.
  d.reset();
  // Closing the window answers the open prompt with no value, which shows as null in the JSON.
  // `win` and `view()` must not be used after this.
  shell().remove_window(win);
  EXPECT_EQ(wait_end("two"),
            R"(["another question of this extension is waiting for an answer",null])");
}

TEST(ExtConsent, TheSentenceMustBeTypedAsItStands) {
  // The sentence and the subtitles below are compared as English text.
  i18n::set_locale(i18n::Locale::english());
  const std::string s = "I understand the security risks and want to continue";
  // White space around the sentence is ignored; inside it, every character and its case count.
  for (const auto& ok : {s, "  " + s + "\t", s + "\n"})
    EXPECT_TRUE(dialogs::extension_consent::typed_ok(ok)) << ok;
  for (const std::string bad : {"i understand the security risks and want to continue",
                                "I understand the security  risks and want to continue",
                                "I understand the security risks and want to", ""})
    EXPECT_FALSE(dialogs::extension_consent::typed_ok(bad)) << bad;

  ext::Manifest m;
  m.id = "demo";
  m.name = "Demo";
  // Parts that are empty are left out together with their separator, and the folder comes last.
  EXPECT_EQ(dialogs::extension_consent::subtitle(m), "Folder demo");
  m.version = "1.0";
  EXPECT_EQ(dialogs::extension_consent::subtitle(m), "1.0 · Folder demo");
  m.author = "Ann";
  EXPECT_EQ(dialogs::extension_consent::subtitle(m), "1.0 · Ann · Folder demo");

  auto d = dialogs::ExtensionConsent::make(m, false);
  std::vector<std::string> got;
  auto sub = d->events().subscribe([&](const dialogs::ConsentEvent& e) {
    got.push_back(std::holds_alternative<dialogs::extension_consent::Accept>(e) ? "accept"
                                                                                : "cancel");
  });
  (void)d->element();
  d->input()->setText("nope");
  EXPECT_DOUBLE_EQ(d->accept_opacity(), 0.45);
  // With the wrong text this does nothing: `got` ends with a single "accept", the one from the
  // Return key.
  d->accept();
  d->copy();
  EXPECT_TRUE(d->copied());
  // Pasting what copy() put on the clipboard must satisfy the check, so the copied text and the
  // expected sentence cannot drift apart.
  d->input()->setText(QGuiApplication::clipboard()->text());
  EXPECT_DOUBLE_EQ(d->accept_opacity(), 1.0);
  QTest::keyClick(d->input(), Qt::Key_Return);
  d->escape();
  // Lets events that are still queued arrive before `got` is compared.
  QCoreApplication::processEvents();
  EXPECT_EQ(got, (std::vector<std::string>{"accept", "cancel"}));
}

}  // namespace
}  // namespace tarnwick::app::testing
