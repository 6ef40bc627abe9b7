// The rule form: what a submission makes of the typed texts, and the form on a real card
// (defaults, kind switches, the sharing box, errors, its two events).

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/forward_form.hpp"
#include "terminal/ui/controls.hpp"

namespace tarnwick::dialogs::forward_form {
namespace {

using config::Forward;
using config::ForwardKind;
using i18n::Key;

// Raw texts go through read_port and read_rule with no widget involved, and then the same rules
// are met again on a card driven by clicks, key presses and direct calls. read_rule takes the
// texts, the kind and the state of the sharing box, and returns either a finished rule or the key
// of the message to show. On the card a submit that passes sends a Save holding that rule, while a
// refused one sets the form's error and sends nothing.
TEST(ForwardFormRead, Ports) {
  struct Case {
    const char* text;
    // No value means the text is unreadable, which is different from 0, the result for an empty
    // field. Whether 0 is acceptable is left to read_rule.
    std::optional<std::uint16_t> port;
  };
  // One plus sign and leading zeros are accepted. Blanks are not trimmed, so "80 " is refused, and
  // a number too long for 32 bits is refused like 65536, not wrapped round to a small port.
  for (const auto& [text, port] : std::vector<Case>{
           {"", 0},
           {"0", 0},
           {"80", 80},
           {"+80", 80},
           {"65535", 65535},
           {"065535", 65535},
           {"65536", std::nullopt},
           {"99999999999", std::nullopt},
           {"-1", std::nullopt},
           {"+", std::nullopt},
           {"++80", std::nullopt},
           {"8o", std::nullopt},
           {"80 ", std::nullopt},
       }) {
    // The quotes make an empty text or a trailing blank visible in a failure message.
    EXPECT_EQ(read_port(text), port) << '"' << text << '"';
  }
}

TEST(ForwardFormRead, Submissions) {
  // The target host is always filled in, so a row's outcome depends on its kind and two port texts
  // alone.
  const auto entries = [](ForwardKind kind, std::string port, std::string to_port) {
    Entries e;
    e.kind = kind;
    e.port = std::move(port);
    e.to_host = "127.0.0.1";
    e.to_port = std::move(to_port);
    e.id = 4;
    return e;
  };
  struct Case {
    const char* name;
    Entries e;
    std::optional<Key> error;
  };
  // Built apart from the table because the helper cannot leave the host empty.
  auto no_host = entries(ForwardKind::Local, "80", "3306");
  no_host.to_host = "";
  // A local rule needs both ports and a target host, and a dynamic one only its own port. A remote
  // rule may leave its port empty or 0, but its target port is still required. A bad remote port
  // has a message key of its own.
  for (const auto& [name, e, error] : std::vector<Case>{
           {"local complete", entries(ForwardKind::Local, "15432", "5432"), std::nullopt},
           {"local without a target port", entries(ForwardKind::Local, "80", ""),
            Key::tunnel_form_bad_target},
           {"local without a target host", no_host, Key::tunnel_form_bad_target},
           {"unreadable target port", entries(ForwardKind::Local, "80", "x"),
            Key::tunnel_form_bad_target},
           {"local without a port", entries(ForwardKind::Local, "", "80"),
            Key::tunnel_form_bad_port},
           {"local port too big", entries(ForwardKind::Local, "65536", "80"),
            Key::tunnel_form_bad_port},
           {"dynamic without a port", entries(ForwardKind::Dynamic, "", ""),
            Key::tunnel_form_bad_port},
           {"dynamic with letters", entries(ForwardKind::Dynamic, "ab", ""),
            Key::tunnel_form_bad_port},
           {"remote empty port", entries(ForwardKind::Remote, "", "3000"), std::nullopt},
           {"remote port 0", entries(ForwardKind::Remote, "0", "3000"), std::nullopt},
           {"remote negative", entries(ForwardKind::Remote, "-1", "3000"),
            Key::tunnel_form_bad_server_port},
           {"remote without a target", entries(ForwardKind::Remote, "", ""),
            Key::tunnel_form_bad_target},
       }) {
    const auto r = read_rule(e);
    if (error) {
      // Fatal, so that error() is not read from a result that holds a rule.
      ASSERT_FALSE(r) << name;
      EXPECT_EQ(r.error(), *error) << name;
    } else {
      EXPECT_TRUE(r) << name;
    }
  }
  const auto remote = read_rule(entries(ForwardKind::Remote, "", "3000"));
  // An empty remote port is stored as 0, the same as a typed 0.
  EXPECT_EQ(remote->port, 0);
  // A dynamic rule drops what its hidden target inputs still hold.
  const auto socks = read_rule(entries(ForwardKind::Dynamic, "+1080", "3306"));
  ASSERT_TRUE(socks);
  EXPECT_EQ(*socks, (Forward{.id = 4, .kind = ForwardKind::Dynamic, .port = 1080}));
}

TEST(ForwardFormRead, TheBindAddressIsKeptUnlessTheBoxWasToggled) {
  struct Case {
    std::string bind;
    // The first is the state of the box, the second whether the user changed it. Only a changed
    // box may rewrite the address.
    bool shared, touched;
    std::string saved;
  };
  for (const auto& [bind, shared, touched, saved] : std::vector<Case>{
           {"::1", false, false, "::1"},
           {"localhost", false, false, "localhost"},
           {"192.168.1.5", true, false, "192.168.1.5"},
           {"192.168.1.5", false, true, "127.0.0.1"},
           {"127.0.0.1", true, true, "0.0.0.0"},
           {"::1", true, true, "0.0.0.0"},
       }) {
    Entries e;
    // A dynamic rule needs no target, so a port is enough to get past the other checks.
    e.kind = ForwardKind::Dynamic;
    e.port = "1080";
    e.bind = bind;
    e.shared = shared;
    e.shared_touched = touched;
    EXPECT_EQ(read_rule(e)->bind, saved) << bind << " " << shared << touched;
  }
}

// Members are destroyed in reverse order, so the vector that the callback appends to outlives both
// the subscription and the form.
struct ForwardFormCard : ::testing::Test {
  std::vector<ForwardFormEvent> events;
  content::Subscription sub;
  std::shared_ptr<ForwardForm> form;
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }
  // May be called again within a test: the form and the subscription are replaced, but events
  // keeps what it has already gathered. The 9 is the id a new rule gets.
  void make(std::optional<Forward> rule) {
    form = ForwardForm::make(std::move(rule), 9);
    sub = form->events().subscribe([this](const ForwardFormEvent& e) { events.push_back(e); });
    form->element()->show();
  }
  template <class W = QWidget>
  W* find(const char* id) {
    return form->element()->findChild<W*>(QString::fromLatin1(id));
  }
  void click(const char* id) {
    auto* w = find(id);
    // A failed ASSERT leaves only this helper, not the calling test, but it does prevent a click
    // on a null widget.
    ASSERT_TRUE(w) << id;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QCoreApplication::processEvents();
  }
  void settle() {
    // Several rounds, since work done in one may post further events for the next.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  std::string text_of(const char* id) {
    auto* t = find<ui::controls::Text>(id);
    // A missing label gives a text that fails the comparison readably, where a null pointer would
    // crash the test.
    return t ? t->text() : "(none)";
  }
};

TEST_F(ForwardFormCard, ANewRuleAndItsKinds) {
  make(std::nullopt);
  EXPECT_FALSE(form->editing());
  EXPECT_EQ(form->host_input()->text(), "127.0.0.1");
  EXPECT_EQ(form->port_input()->text(), "");
  // The placeholders are hints and not values: the field is still empty, and saving it that way
  // would be refused for a local rule.
  EXPECT_EQ(form->port_input()->placeholderText(), "13306");
  EXPECT_EQ(form->to_port_input()->placeholderText(), "3306");
  EXPECT_TRUE(form->auto_start());
  EXPECT_FALSE(form->shared());
  EXPECT_FALSE(find("forward-shared-warn"));

  // Only the local port: the target port is missing.
  form->port_input()->setText("8080");
  click("forward-save");
  EXPECT_TRUE(events.empty());
  // The typed 8080 is fine, so the complaint is about the empty target port.
  EXPECT_EQ(form->error(),
            "Enter the target host and port (1\u2013"
            "65535).");
  // A switch to Remote keeps the typed port, changes its placeholder and clears the error.
  form->set_kind(ForwardKind::Remote);
  settle();
  EXPECT_EQ(form->port_input()->text(), "8080");
  EXPECT_EQ(form->port_input()->placeholderText(), "auto");
  EXPECT_FALSE(form->error());
  EXPECT_TRUE(find("forward-port-any"));
  EXPECT_EQ(text_of("forward-target-hint"),
            "The target is resolved here: 127.0.0.1 is this computer.");
  // Dynamic: no target inputs on the card, and the texts come back on Local.
  form->to_port_input()->setText("3306");
  form->set_kind(ForwardKind::Dynamic);
  settle();
  // The input still exists while it is off the card, which is why its text can return with the
  // local kind.
  EXPECT_FALSE(form->to_port_input()->isVisible());
  EXPECT_EQ(text_of("forward-kind-hint"),
            "The local port is a SOCKS5 proxy (no login); connections go out from the server.");
  form->set_kind(ForwardKind::Local);
  settle();
  EXPECT_TRUE(form->to_port_input()->isVisible());
  EXPECT_EQ(form->to_port_input()->text(), "3306");

  // This click both ticks the box and marks it as touched, so the saved address becomes 0.0.0.0.
  click("forward-shared");
  settle();
  EXPECT_TRUE(form->shared());
  EXPECT_TRUE(find("forward-shared-warn"));
  // The box starts ticked, so one click turns automatic start off.
  click("forward-auto");
  settle();
  click("forward-save");
  ASSERT_EQ(events.size(), 1u);
  const auto* saved = std::get_if<Save>(&events[0]);
  ASSERT_TRUE(saved);
  // Port 8080 was typed before the switches to Remote, Dynamic and back, and 3306 while the kind
  // was Remote; both reach the saved rule, with the id given to make.
  EXPECT_EQ(saved->rule, (Forward{.id = 9,
                                  .kind = ForwardKind::Local,
                                  .bind = "0.0.0.0",
                                  .port = 8080,
                                  .to_host = "127.0.0.1",
                                  .to_port = 3306,
                                  .auto_start = false}));
}

TEST_F(ForwardFormCard, EditingKeepsTheRuleAndCancelsThreeWays) {
  make(Forward{.id = 3,
               .kind = ForwardKind::Remote,
               .bind = "::1",
               .port = 0,
               .to_host = "db",
               .to_port = 5432,
               .auto_start = false,
               .note = "database"});
  EXPECT_TRUE(form->editing());
  // The box starts from the address: loopback leaves it unticked, and since nobody touches it
  // here, ::1 is saved unchanged.
  EXPECT_FALSE(form->shared()) << "::1 is loopback";
  // A stored port of 0 appears as an empty field with the placeholder, not as a typed 0.
  EXPECT_EQ(form->port_input()->text(), "");
  EXPECT_EQ(form->port_input()->placeholderText(), "auto");
  form->note_input()->setText("  the database  ");
  form->submit();
  ASSERT_EQ(events.size(), 1u);
  const auto& rule = std::get<Save>(events[0]).rule;
  EXPECT_EQ(rule.id, 3u);
  EXPECT_EQ(rule.bind, "::1") << "saving a note keeps the address";
  EXPECT_EQ(rule.note, "the database");
  EXPECT_FALSE(rule.auto_start);

  form->escape();
  click("forward-cancel");
  click("dialog-close");
  // One Save followed by three Cancels, from Escape, the cancel button and the card's close
  // button.
  EXPECT_EQ(events.size(), 4u);
  for (std::size_t i = 1; i < events.size(); ++i)
    EXPECT_TRUE(std::holds_alternative<Cancel>(events[i]));

  // A second form in the same test; the four earlier events remain, so its Save is read from the
  // back.
  make(Forward{.id = 5,
               .kind = ForwardKind::Local,
               .bind = "192.168.1.5",
               .port = 80,
               .to_host = "web",
               .to_port = 80});
  EXPECT_TRUE(form->shared());
  // The address is not loopback, so the box began ticked; this click unticks it and narrows the
  // address to 127.0.0.1.
  click("forward-shared");
  form->submit();
  EXPECT_EQ(std::get<Save>(events.back()).rule.bind, "127.0.0.1");
}

TEST_F(ForwardFormCard, EnterInAnInputSubmits) {
  make(std::nullopt);
  form->port_input()->setText("2222");
  form->to_port_input()->setText("22");
  form->focus();
  settle();
  // The key goes straight to the note field, whichever input focus() chose, so this shows that
  // Enter submits from a field other than the ports.
  QTest::keyClick(form->note_input(), Qt::Key_Return);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(std::get<Save>(events[0]).rule.port, 2222);
}

}  // namespace
}  // namespace tarnwick::dialogs::forward_form
