// An answer goes only to the question it was given for. Against an sshd whose PAM conversation
// asks for the password and then a one-time code (both masked, each in a round of its own), or
// for the password in every round: what a hidden tab's reconnect gives unasked, what the vault's
// saved password answers and keeps, how many questions a login may put, and the other tabs
// that wait on a question the user just answered.

#include <gtest/gtest.h>

#include <sstream>

#include "session/close_text.hpp"
#include "terminal/content/tab/terminal_tab.hpp"
#include "terminal/tests/connect_vault_fixture.hpp"
#include "testing/log_lines.hpp"
#include "testing/pam_module.hpp"

namespace tarnwick::app::testing {
namespace {

namespace t = tarnwick::testing;
using connect::Dest;
using dialogs::SecretPrompt;
using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr const char* kCode = "424242";

// The PAM module: writes every answer it gets to the file `log=` names ("prompt=answer"), and
// asks what the file `mode=` names: "every", the password in each of 40 rounds (and refuses);
// else the password, then the one-time code, as pam_oath words it. The password and the code it
// takes come in as macros.
constexpr const char* kModule = R"(#include <stdio.h>
#include <string.h>
static const char *arg(int argc, const char **argv, const char *name) {
  size_t n = strlen(name);
  for (int i = 0; i < argc; ++i)
    if (strncmp(argv[i], name, n) == 0) return argv[i] + n;
  return "";
}
static int ask(const struct pam_conv *conv, const char *log, const char *text, const char *want) {
  char *answer = pam_ask(conv, 1 /* echo off */, text);
  if (!answer) return 0;
  FILE *f = fopen(log, "a");
  if (f) { fprintf(f, "%s=%s\n", text, answer); fclose(f); }
  int ok = strcmp(answer, want) == 0;
  free(answer);
  return ok;
}
int pam_sm_authenticate(pam_handle_t *h, int flags, int argc, const char **argv) {
  const struct pam_conv *conv = 0;
  const char *user = 0;
  if (pam_get_item(h, 5 /* PAM_CONV */, (const void **)&conv) != 0 || !conv) return 7;
  pam_get_item(h, 2 /* PAM_USER */, (const void **)&user);
  const char *log = arg(argc, argv, "log=");
  char mode[16] = "";
  FILE *m = fopen(arg(argc, argv, "mode="), "r");
  if (m) { if (!fgets(mode, sizeof mode, m)) mode[0] = 0; fclose(m); }
  if (strncmp(mode, "every", 5) == 0) {
    for (int i = 0; i < 40; ++i) ask(conv, log, "Password: ", "");
    return 7;
  }
  if (!ask(conv, log, "Password: ", WANT_PASSWORD)) return 7;
  char otp[256];
  snprintf(otp, sizeof otp, "One-time password (OATH) for `%s': ", user ? user : "");
  if (!ask(conv, log, otp, WANT_CODE)) return 7;
  return 0;
}
int pam_sm_setcred(pam_handle_t *h, int flags, int argc, const char **argv) { return 0; }
)";

// The module built once for the binary: the compiler is slow next to a login.
struct Module {
  t::TempDir dir{"tarnwick-pam-otp"};
  std::filesystem::path so =
      t::build_pam_module(dir, "pam_otp", kModule,
                          {"WANT_PASSWORD=\"" + std::string(t::PamSshd::kPassword) + "\"",
                           "WANT_CODE=\"" + std::string(kCode) + "\""});
  static const Module& get() {
    static Module m;
    return m;
  }
};

struct QuestionAnswers : ::testing::Test {
  t::TempDir files{"tarnwick-otp-files"};
  t::PamSshd sshd{{"PasswordAuthentication no", "PubkeyAuthentication no"},
                  "auth required " + Module::get().so.string() + " log=" +
                      (files / "answers").string() + " mode=" + (files / "mode").string()};
  VaultShell vs;
  config::Connection conn = by_password(1, sshd, "otp");

  Shell& shell() { return vs.shell(); }
  const std::string otp_prompt = "One-time password (OATH) for `" + t::current_user() + "':";
  // What the server received, one "prompt=answer" a line, in order.
  std::vector<std::string> received() {
    std::vector<std::string> out;
    std::istringstream in(t::read_file(files / "answers"));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  static std::size_t count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
  }
  std::shared_ptr<content::tab::TerminalTab> terminal(workspace::WorkspaceView& ws) {
    const auto tab = ws.active_tab();
    return tab ? ws.content_of<content::tab::TerminalTab>(tab->first) : nullptr;
  }
  std::optional<ssh::CloseReason> ended(workspace::WorkspaceView& ws) {
    auto term = terminal(ws);
    auto state = term ? term->session_state() : std::nullopt;
    const auto* end = state ? std::get_if<session::state::Ended>(&*state) : nullptr;
    return end ? std::optional(end->reason) : std::nullopt;
  }
  // Puts another workspace in front, ends the tab's session and reconnects it out of sight.
  void reconnect_hidden(workspace::WorkspaceView& ws) {
    vs.fx.flows->activate_workspace(shell(), vs.win, 0);
    vs.fx.settle();
    ASSERT_NE(vs.fx.win(vs.win).active_view(), &ws);
    terminal(ws)->disconnect();
    ASSERT_TRUE(until([&] { return ended(ws) && !vs.live(conn); }));
    shell().reconnect_tab(ws.id(), ws.active_tab()->first, conn.id, false, vs.win);
  }
  // The one-time question as it is put to the user: a further step in the server's words.
  void expect_further_step(const SecretPrompt& p) {
    EXPECT_EQ(p.title(), text(Key::auth_further_title));
    EXPECT_EQ(p.label(), otp_prompt);
    EXPECT_FALSE(p.offers_remember());
    const auto shown = vs.card_texts();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), text(Key::vault_saved_rejected)), 0);
  }
};

// What was typed for the password goes again to the password question of a hidden tab's
// reconnect; the one-time code never goes anywhere unasked, and its question waits for the tab.
TEST_F(QuestionAnswers, AHiddenReconnectGivesThePasswordAgainAndAsksTheCode) {
  for (const auto auth : {config::AuthKind::Auto, config::AuthKind::Password}) {
    SCOPED_TRACE(auth == config::AuthKind::Auto ? "automatic" : "password");
    auto own = conn;
    own.ssh()->auth = auth;
    vs.save({own});
    ASSERT_TRUE(vs.broker().lock());  // nothing typed for another case serves this one
    auto v = vs.broker().lend();
    ASSERT_TRUE(v && v->unlock(VaultShell::kMaster).ok());
    vs.broker().give_back(std::move(*v));
    t::write_file(files / "answers", "");

    shell().begin_connect(own, Dest{Dest::NewWorkspace{}}, vs.win);
    auto* ws = vs.newest();
    // The password first, then the code, as the server asks them.
    std::vector<std::string> asked;
    ASSERT_TRUE(vs.answering_until(
        [&] { return VaultShell::all_connected(*ws); },
        [&](SecretPrompt& p) {
          asked.push_back(p.label());
          if (asked.size() == 2) expect_further_step(p);
          VaultShell::type(p, asked.size() == 2 ? kCode : t::PamSshd::kPassword, false);
        }))
        << sshd.log();
    EXPECT_EQ(asked, (std::vector<std::string>{text(Key::auth_password), otp_prompt}));

    reconnect_hidden(*ws);
    if (HasFatalFailure()) return;
    // The password is given at once; the code's question waits for its tab.
    const std::string password_line = "Password: =" + std::string(t::PamSshd::kPassword);
    ASSERT_TRUE(until([&] { return count(received(), password_line) == 2 && ws->any_waits(); }))
        << ::testing::PrintToString(received());
    until([] { return false; }, std::chrono::seconds(1));
    EXPECT_EQ(vs.top<SecretPrompt>(), nullptr) << "asked over another workspace";
    EXPECT_EQ(count(received(), "Password: =" + std::string(kCode)), 0u);
    EXPECT_EQ(received().size(), 3u);

    vs.show(ws);
    int codes = 0;
    ASSERT_TRUE(vs.answering_until([&] { return VaultShell::all_connected(*ws); },
                                   [&](SecretPrompt& p) {
                                     ++codes;
                                     expect_further_step(p);
                                     VaultShell::type(p, kCode, false);
                                   }))
        << sshd.log();
    EXPECT_EQ(codes, 1);
    EXPECT_EQ(count(received(), "Password: =" + std::string(kCode)), 0u);
    vs.fx.flows->close_workspace(shell(), ws);
    vs.fx.settle();
    ASSERT_TRUE(until([&] { return !vs.live(own); }));
  }
}

// The vault answers the password question; the one-time question that follows is no verdict
// on it: the user is asked for the code alone, and the vault keeps the password.
TEST_F(QuestionAnswers, TheVaultsPasswordOutlivesTheQuestionThatFollowsIt) {
  conn.ssh()->auth = config::AuthKind::Auto;
  vs.save({conn});
  const auto kept = vs.broker().track(
      conn, session::credentials::track::Remember{base::SecretBytes(t::PamSshd::kPassword)});
  ASSERT_FALSE(vs.broker().connected(kept));

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    shell().begin_connect(conn, Dest{Dest::NewWorkspace{}}, vs.win);
    auto* ws = vs.newest();
    int prompts = 0;
    ASSERT_TRUE(vs.answering_until([&] { return VaultShell::all_connected(*ws); },
                                   [&](SecretPrompt& p) {
                                     ++prompts;
                                     expect_further_step(p);
                                     // As a user does: the code, Enter, the rest as it stands.
                                     VaultShell::type(p, kCode, p.remember());
                                   }))
        << sshd.log();
    EXPECT_EQ(prompts, 1);
    const auto saved = vs.broker().saved_secret(conn);
    EXPECT_EQ(saved ? std::string(saved->view()) : "(none)", t::PamSshd::kPassword);
    vs.fx.flows->close_workspace(shell(), ws);
    vs.fx.settle();
    ASSERT_TRUE(until([&] { return !vs.live(conn); }));
  }
  EXPECT_EQ(count(received(), "Password: =" + std::string(t::PamSshd::kPassword)), 2u);
}

// A server that asks for the password in every round gets the kept one once; then the user is
// asked, in the server's words, and past 32 rounds with questions the login ends.
TEST_F(QuestionAnswers, APasswordAskedInEveryRoundGetsTheKeptOneOnce) {
  conn.ssh()->auth = config::AuthKind::Auto;
  vs.save({conn});
  shell().begin_connect(conn, Dest{Dest::NewWorkspace{}}, vs.win);
  auto* ws = vs.newest();
  int prompts = 0;
  ASSERT_TRUE(vs.answering_until([&] { return VaultShell::all_connected(*ws); },
                                 [&](SecretPrompt& p) {
                                   VaultShell::type(
                                       p, ++prompts == 2 ? kCode : t::PamSshd::kPassword, false);
                                 }))
      << sshd.log();
  t::write_file(files / "mode", "every");
  t::write_file(files / "answers", "");
  reconnect_hidden(*ws);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until([&] { return ws->any_waits(); })) << sshd.log();
  until([] { return false; }, std::chrono::seconds(1));
  EXPECT_EQ(received(),
            (std::vector<std::string>{"Password: =" + std::string(t::PamSshd::kPassword)}));

  vs.show(ws);
  int asked = 0;
  ASSERT_TRUE(vs.answering_until([&] { return ended(*ws).has_value(); },
                                 [&](SecretPrompt& p) {
                                   ++asked;
                                   EXPECT_EQ(p.title(), text(Key::auth_further_title));
                                   EXPECT_EQ(p.label(), "Password:");
                                   VaultShell::type(p, "typed " + std::to_string(asked), false);
                                 }))
      << sshd.log();
  EXPECT_EQ(asked, 31);
  const auto reason = *ended(*ws);
  EXPECT_EQ(reason, ssh::CloseReason(ssh::close::TooManyQuestions{32}));
  EXPECT_NE(session::closed::close_reason_text(reason).find("32"), std::string::npos);
  const auto got = received();
  EXPECT_EQ(got.size(), 32u);
  EXPECT_EQ(count(got, "Password: =" + std::string(t::PamSshd::kPassword)), 1u);
}

// ---- two tabs of one login whose password changed on the server ----

struct WaitingLogins : ::testing::Test {
  t::PamSshd sshd;
  VaultShell vs;
  config::Connection a = by_password(1, sshd, "a");
  config::Connection b = by_password(2, sshd, "b");

  void SetUp() override { vs.save({a, b}); }
  Shell& shell() { return vs.shell(); }
  std::shared_ptr<content::tab::TerminalTab> terminal(workspace::WorkspaceView& ws) {
    const auto tab = ws.active_tab();
    return tab ? ws.content_of<content::tab::TerminalTab>(tab->first) : nullptr;
  }
};

// The user types the new password into one tab; the other, out of sight and waiting on the
// same question after the old password was refused, takes it at once and comes back.
TEST_F(WaitingLogins, AnAnswerThatLogsInServesTheOtherLoginsWaitingOnItsQuestion) {
  auto* wa = vs.open_typing(a, t::PamSshd::kPassword);
  ASSERT_TRUE(wa) << sshd.log();
  auto* wb = vs.open_typing(b, t::PamSshd::kPassword);
  ASSERT_TRUE(wb) << sshd.log();
  EXPECT_EQ(t::logged(sshd, "Accepted password", 2), 2u);

  sshd.set_password("a new one");
  vs.fx.flows->activate_workspace(shell(), vs.win, 0);
  vs.fx.settle();
  for (auto* ws : {wa, wb}) {
    terminal(*ws)->disconnect();
    ASSERT_TRUE(until([&] { return !VaultShell::all_connected(*ws); }));
  }
  ASSERT_TRUE(until([&] { return !vs.live(a) && !vs.live(b); }));
  for (auto [ws, c] : {std::pair{wa, &a}, std::pair{wb, &b}})
    shell().reconnect_tab(ws->id(), ws->active_tab()->first, c->id, false, vs.win);
  // The kept password is refused for both; each waits for its tab. The log is read as it
  // stands: a count that waited for its lines would hold the event loop, and both logins with it.
  ASSERT_TRUE(until([&] {
    return t::occurrences(sshd.log(), "Failed password") == 2u && wa->any_waits() &&
           wb->any_waits();
  })) << sshd.log();
  EXPECT_EQ(vs.top<SecretPrompt>(), nullptr);

  vs.show(wa);
  std::vector<std::string> notes;
  ASSERT_TRUE(vs.answering_until(
      [&] { return VaultShell::all_connected(*wa) && VaultShell::all_connected(*wb); },
      [&](SecretPrompt& p) {
        for (const auto& line : vs.card_texts())
          if (line == text(Key::auth_retry_password)) notes.push_back(line);
        VaultShell::type(p, "a new one", false);
      }))
      << sshd.log();
  EXPECT_EQ(notes.size(), 1u) << "asked once, in the tab in front";
  EXPECT_EQ(vs.fx.win(vs.win).active_view(), wa);
  EXPECT_EQ(t::logged(sshd, "Accepted password", 4), 4u);
}

}  // namespace
}  // namespace tarnwick::app::testing
