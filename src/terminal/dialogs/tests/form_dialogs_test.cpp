// The three small dialogs beside the connection form: what the proxy form saves and its port
// and kind rules, what the start-up form stores and how it fills its editor, and the group
// prompt's name check; each also driven through its widgets where a click or Enter is the point.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/group_prompt/group_prompt.hpp"
#include "terminal/dialogs/proxy_form/proxy_form.hpp"
#include "terminal/dialogs/startup_form/startup_form.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/secret_field.hpp"

namespace tarnwick::dialogs {
namespace {

using config::TabStartup;

// Typing rules are checked by calling the dialogs' plain functions on tables of raw text, and the
// dialogs themselves by real clicks, key presses and direct calls. Events a dialog sends are
// gathered in a vector, so a refused submit shows up as a vector that did not grow. Widgets are
// looked up by object name under the fixture's window, so a dialog has to go through show before
// named can find its parts. The locale is fixed to English first because some checks compare
// displayed text.
class FormDialogs : public ::testing::Test {
 protected:
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
  // Shows a dialog's card in a window of its own.
  void show(Dialog& d) {
    window.resize(900, 700);
    // The card joins the window before the window is shown, because Qt shows children along with
    // their parent; one added to a window already on screen would stay hidden until shown itself.
    d.element()->setParent(&window);
    d.element()->resize(800, 600);
    window.show();
    QApplication::processEvents();
  }
  template <class T = QWidget>
  T* named(const char* name) {
    // The search goes through all nested children and gives null when no widget has both the name
    // and the type, so the tests also use it to prove that a part is absent.
    return window.findChild<T*>(QString::fromLatin1(name));
  }
  QWidget window;
};

TEST_F(FormDialogs, ProxyPortFollowsTheKind) {
  using proxy_form::port_for_kind;
  using K = proxy_form::ProxyKind;
  // The arguments are the typed port, the kind being left and the kind chosen. 8080 is the default
  // of the kind being left, so it gives way to 1080.
  EXPECT_EQ(port_for_kind("8080", K::Http, K::Socks5), "1080");
  EXPECT_EQ(port_for_kind(" 1080 ", K::Socks5, K::Https), "443");
  EXPECT_EQ(port_for_kind("3128", K::Http, K::Https), "3128");
  EXPECT_EQ(port_for_kind("", K::Socks5, K::Https), "443");
  // 443 is a default too, but of HTTPS and not of the HTTP being left, so it counts as the user's
  // own port and stays.
  EXPECT_EQ(port_for_kind("443", K::Http, K::Socks5), "443");
}

TEST_F(FormDialogs, ProxyChecksAndPassword) {
  using proxy_form::check;
  using proxy_form::Typed;
  using K = proxy_form::ProxyKind;
  struct Case {
    const char* what;
    // The texts are name, host, port and user in that order; the last flag says whether a password
    // was typed.
    Typed typed;
    K kind;
    bool forget;
    std::optional<i18n::Key> error;
    // Read only for rows that pass; the refused rows leave both out, which makes them false.
    bool send_password, forget_after;
  };
  // The row with an empty name and port 0 fixes the order of the checks: the name is reported
  // first. Ports are accepted from 1 to 65535.
  const Case cases[] = {
      {"name of blanks", {"  ", "h", "80", "", false}, K::Http, false, i18n::Key::proxy_required},
      {"name before port", {"", "h", "0", "", false}, K::Http, false, i18n::Key::proxy_required},
      {"host with a space",
       {"p", "my host", "80", "", false},
       K::Http,
       false,
       i18n::Key::form_bad_host},
      {"host with a line feed",
       {"p", "h\nx", "80", "", false},
       K::Http,
       false,
       i18n::Key::form_bad_host},
      {"port 0", {"p", "h", "0", "", false}, K::Http, false, i18n::Key::form_bad_port},
      {"port 65536", {"p", "h", "65536", "", false}, K::Http, false, i18n::Key::form_bad_port},
      {"port -1", {"p", "h", "-1", "", false}, K::Http, false, i18n::Key::form_bad_port},
      {"port abc", {"p", "h", "abc", "", false}, K::Http, false, i18n::Key::form_bad_port},
      {"password without user is dropped",
       {"p", "h", " +443 ", "", true},
       K::Https,
       false,
       {},
       false,
       true},
      {"saved password kept", {"p", "h", "443", "pat", false}, K::Https, false, {}, false, false},
      {"cleared and replaced", {"p", "h", "443", "pat", true}, K::Https, true, {}, true, true},
  };
  for (const Case& c : cases) {
    // Every row carries a 64-digit fingerprint, so the accepted ones, all HTTPS, can show that it
    // is kept.
    auto r = check(5, c.kind, c.typed, std::string(64, 'a'), c.forget);
    if (c.error) {
      // A fatal check, so that error() is read only from a refusal.
      ASSERT_FALSE(r) << c.what;
      EXPECT_EQ(r.error(), *c.error) << c.what;
      continue;
    }
    ASSERT_TRUE(r) << c.what;
    // Also covers the row typed as " +443 ": blanks around the number and one plus sign are
    // accepted.
    EXPECT_EQ(r->proxy.port, 443) << c.what;
    EXPECT_EQ(r->send_password, c.send_password) << c.what;
    // Without a user the typed password is not sent and a stored one is to be forgotten, even
    // though forget was false. Clearing and then typing a new one sets both flags.
    EXPECT_EQ(r->forget_password, c.forget_after) << c.what;
    EXPECT_TRUE(r->proxy.trusted_cert) << c.what;
  }
  // The fingerprint goes with a proxy that is no longer HTTPS.
  auto http = check(5, K::Http, {"p", "h", "80", "", false}, std::string(64, 'a'), false);
  ASSERT_TRUE(http);
  EXPECT_FALSE(http->proxy.trusted_cert);
  // The first 16 of the 20 digits are kept, in capitals, followed by an ellipsis.
  EXPECT_EQ(proxy_form::cert_short("0123456789abcdef0123"), "0123456789ABCDEF\u2026");
}

TEST_F(FormDialogs, ProxyFormOnScreen) {
  // Port 3128 is no kind's default, and the fingerprint gives the form a certificate line that can
  // be removed.
  config::network::Proxy saved{
      4, "office", config::network::ProxyKind::Https, "p.lan", 3128, "pat", std::string(64, 'f')};
  // The 9 is an id for a new proxy; this one is being edited and keeps its 4, as the saved event
  // shows below.
  auto form = ProxyForm::make(saved, 9, true);
  std::vector<ProxyFormEvent> seen;
  auto sub = form->events().subscribe([&](const ProxyFormEvent& e) { seen.push_back(e); });
  show(*form);
  EXPECT_EQ(form->password_hint(), i18n::Key::proxy_pw_saved);
  ASSERT_TRUE(named("proxy-forget"));
  ASSERT_TRUE(named("proxy-forget-cert"));
  // The choice lasts until the save further down, where it goes out together with the new
  // password.
  form->flip_forget();
  EXPECT_EQ(form->password_hint(), i18n::Key::proxy_pw_forget);
  form->forget_cert();
  EXPECT_FALSE(named("proxy-forget-cert"));
  // Another kind leaves a port that is no kind's default alone, and hides the certificate.
  form->set_kind(config::network::ProxyKind::Http);
  EXPECT_EQ(form->port_input()->text(), "3128");
  EXPECT_FALSE(named("proxy-cert-line"));

  // Enter in a field saves; the typed values survive every rebuild of the card.
  form->name_input()->setFocus();
  form->password()->set(ui::WipingString("s3cret"));
  QTest::keyClick(form->name_input(), Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(seen.size(), 1u);
  const auto* s = std::get_if<proxy_form::event::Saved>(&seen[0]);
  ASSERT_TRUE(s);
  // Editing keeps the saved id, so the 9 given to make is not used.
  EXPECT_EQ(s->proxy.id, 4u);
  EXPECT_EQ(s->proxy.kind, config::network::ProxyKind::Http);
  EXPECT_FALSE(s->proxy.trusted_cert);
  ASSERT_TRUE(s->password);
  EXPECT_EQ(s->password->view(), "s3cret");
  EXPECT_TRUE(s->forget_password);

  form->port_input()->setText("0");
  form->submit();
  EXPECT_EQ(form->error(), "Port must be 1–65535.");
  // The count still being 1 is the proof that the submit with port 0 sent nothing.
  EXPECT_EQ(seen.size(), 1u);
  form->escape();
  EXPECT_TRUE(std::holds_alternative<proxy_form::event::Cancelled>(seen.back()));
}

TEST_F(FormDialogs, StartupChoiceAndEditor) {
  using startup_form::filled;
  using startup_form::Pick;
  using startup_form::saved;
  using K = TabStartup::Kind;
  // Only the own choice stores text; for the other two the "ls" is dropped.
  EXPECT_EQ(saved(Pick::Default, "ls"), (TabStartup{K::Default, {}}));
  EXPECT_EQ(saved(Pick::Off, "ls"), (TabStartup{K::Off, {}}));
  EXPECT_FALSE(saved(Pick::Own, " \n\r\n\t "));
  // Blank lines in front and white space at the end go, and CRLF becomes LF, so the stored text is
  // two lines joined by one line feed.
  EXPECT_EQ(saved(Pick::Own, "\r\n\r\ncd /srv\r\nmake  \r\n"),
            (TabStartup{K::Own, "cd /srv\nmake"}));
  EXPECT_EQ(filled("", "cd '/a'", true), "cd '/a'");
  // With true the new line goes in front of the text with a line feed between; an empty editor, as
  // above, gets no extra line feed. With false the old text is replaced.
  EXPECT_EQ(filled("make\n", "cd '/a'", true), "cd '/a'\nmake\n");
  EXPECT_EQ(filled("make", "top", false), "top");

  // The arguments are the tab's own start-up, the default commands, the folder and the snippets as
  // name and text.
  auto form = StartupForm::make(TabStartup{K::Own, "htop"}, "cd ~\nls\n", "/srv/it's",
                                {{"list", "ls -la"}});
  std::vector<StartupFormEvent> seen;
  auto sub = form->events().subscribe([&](const StartupFormEvent& e) { seen.push_back(e); });
  show(*form);
  EXPECT_EQ(form->editor()->toPlainText(), "htop");
  form->focus();
  EXPECT_TRUE(form->editor()->hasFocus());
  // The folder goes in front, quoted as one word; a snippet replaces the text.
  form->fill("cd '/srv/it'\\''s'", true);
  // The quote in it's is written by closing the quoted word, adding an escaped quote and opening
  // it again, so the shell still sees one word.
  EXPECT_EQ(form->editor()->toPlainText(), "cd '/srv/it'\\''s'\nhtop");
  form->toggle_snippets();
  ASSERT_TRUE(named("startup-snippet0"));
  form->fill("ls -la", false);
  // Filling from a snippet also closes the list that toggle_snippets opened.
  EXPECT_FALSE(form->snippets_open());
  EXPECT_EQ(form->editor()->toPlainText(), "ls -la");
  // Default shows its summary and keeps the editor's text for a switch back.
  form->pick(Pick::Default);
  auto* line = named<ui::controls::Text>("startup-default-line");
  ASSERT_TRUE(line);
  // The default has two lines, "cd ~" and "ls"; the summary shows the first and an ellipsis for
  // the rest.
  EXPECT_EQ(line->text(), "The default now: cd ~ \u2026");
  form->pick(Pick::Own);
  EXPECT_EQ(form->editor()->toPlainText(), "ls -la");
  // White space alone counts as no commands, so this save is refused with the empty notice and
  // sends no event.
  form->editor()->setPlainText("  \n");
  form->save();
  EXPECT_TRUE(form->show_empty());
  EXPECT_TRUE(seen.empty());
  form->pick(Pick::Off);
  EXPECT_FALSE(form->show_empty());
  form->save();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(std::get<startup_form::event::Save>(seen[0]).startup, (TabStartup{K::Off, {}}));

  auto no_folder = StartupForm::make(TabStartup{K::Own, "x"}, "", std::nullopt, {});
  // A separate parent, because the first form's card still sits in the fixture's window and a
  // search there could find its widgets. It need not be shown, since findChild also finds hidden
  // children.
  QWidget other;
  no_folder->element()->setParent(&other);
  EXPECT_TRUE(other.findChild<QWidget*>("startup-cwd-none"));
  EXPECT_FALSE(other.findChild<QWidget*>("startup-cwd"));
}

TEST_F(FormDialogs, GroupNames) {
  using group_prompt::check;
  using C = group_prompt::Check::Kind;
  const std::vector<std::string> existing{"Servers", "Common"};
  struct Case {
    const char* typed;
    std::optional<std::string> renaming;
    C kind;
    std::string name;
  };
  // Names are trimmed and then compared exactly, so "servers" may stand beside "Servers". A group
  // being renamed may keep its own name but not take another's.
  const Case cases[] = {
      {"   ", {}, C::Nothing, ""},
      {"  Servers ", {}, C::Exists, "Servers"},
      {"servers", {}, C::Name, "servers"},
      {"Common", "Common", C::Name, "Common"},
      {"Servers", "Common", C::Exists, "Servers"},
      {" lab ", {}, C::Name, "lab"},
  };
  for (const Case& c : cases) {
    auto r = check(existing, c.renaming, c.typed);
    EXPECT_EQ(r.kind, c.kind) << c.typed;
    if (c.kind != C::Nothing) {
      EXPECT_EQ(r.name, c.name) << c.typed;
    }
  }

  auto prompt = GroupPrompt::make(existing);
  // Called before the card is shown; it puts the old name in the field and lets that name pass the
  // check.
  prompt->renaming("Common");
  std::vector<GroupEvent> seen;
  auto sub = prompt->events().subscribe([&](const GroupEvent& e) { seen.push_back(e); });
  show(*prompt);
  EXPECT_EQ(prompt->name_input()->text(), "Common");
  prompt->name_input()->setText("Servers");
  QTest::keyClick(prompt->name_input(), Qt::Key_Return);
  EXPECT_TRUE(seen.empty());
  auto* error = named<QWidget>("group-error");
  ASSERT_TRUE(error);
  // The pointer is used again after the next edit, which also shows that typing does not replace
  // the error widget.
  EXPECT_TRUE(error->isVisible());
  // The message stays while the name is edited, until a submit goes through.
  prompt->name_input()->setText("Ops");
  EXPECT_TRUE(error->isVisible());
  QTest::keyClick(prompt->name_input(), Qt::Key_Return);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(std::get<group_prompt::event::Submitted>(seen[0]).name, "Ops");
}

}  // namespace
}  // namespace tarnwick::dialogs
