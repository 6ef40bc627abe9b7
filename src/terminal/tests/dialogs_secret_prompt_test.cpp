// The secret prompt on a real window's stack: its texts by kind, what Connect and Enter send
// (nothing for an empty field), the remember box and its note, and every way out.

#include "terminal/dialogs/secret_prompt.hpp"

#include "terminal/tests/modals_fixture.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/secret_field.hpp"

namespace tarnwick::dialogs::secret_prompt {
namespace {

struct Seen {
  std::string secret;  // empty for Cancel
  bool remember = false;
  bool cancel = false;
  bool operator==(const Seen&) const = default;
};

class DialogsSecretPrompt : public modals::testing::Window {
 protected:
  std::shared_ptr<SecretPrompt> show(std::shared_ptr<SecretPrompt> d) {
    sub = d->events().subscribe([this](const SecretEvent& e) {
      if (const auto* s = std::get_if<Submit>(&e))
        seen.push_back({std::string(s->secret.view()), s->remember, false});
      else
        seen.push_back({"", false, true});
    });
    stack.push(modal(d));
    return d;
  }
  QWidget* named(const QString& name) const { return find(stack.card_box(), name); }
  std::string shown(const QString& name) const {
    auto* t = static_cast<ui::controls::Text*>(named(name));
    return t ? t->text() : "<none>";
  }

  modals::Stack stack{&window};
  std::vector<Seen> seen;
  content::Subscription sub;
};

TEST_F(DialogsSecretPrompt, TextsByKind) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<SecretPrompt>()> make;
    std::string title, label, hint, ticked_note, box;
  };
  const Case cases[] = {
      {"server password",
       [] { return SecretPrompt::make(false, "web · ann@h:22", "ann", true, {}); },
       "Enter server password", "Server login password",
       "The login password of ann on the server, not the Tarnwick Terminal master password.",
       "Saved to the encrypted vault on this computer once the connection succeeds.",
       "Remember password"},
      {"key passphrase names no user",
       [] { return SecretPrompt::make(true, "web · ann@h:22", "ann", true, {}); },
       "Enter key passphrase", "Key passphrase",
       "The passphrase of the key file, not the Tarnwick Terminal master password.",
       "Saved to the encrypted vault on this computer once the connection succeeds.",
       "Remember passphrase"},
      {"proxy",
       [] {
         auto p = SecretPrompt::make(false, "Proxy office · 127.0.0.1:3128", "", true, {});
         p->for_proxy("pat");
         return p;
       },
       "Enter the proxy password", "Password",
       "The password of proxy user pat, not the Tarnwick Terminal master password.",
       "Saved in this computer's vault, protected by the master password.", "Remember password"},
      {"credential",
       [] {
         auto p = SecretPrompt::make(false, "web", "ann", true, {});
         p->for_credential("ops");
         return p;
       },
       "Enter server password", "Server login password",
       "The login password of ann on the server, not the Tarnwick Terminal master password.",
       "Saved in the credential \u201cops\u201d once the connection succeeds; every connection "
       "using it will use it.",
       "Remember password"},
  };
  for (const Case& c : cases) {
    auto d = c.make();
    EXPECT_EQ(d->title(), c.title) << c.what;
    EXPECT_EQ(d->label(), c.label) << c.what;
    EXPECT_EQ(d->hint(), c.hint) << c.what;
    EXPECT_EQ(d->note(), c.ticked_note) << c.what;
    EXPECT_EQ(d->remember_label(), c.box) << c.what;
    // Unticked, the note speaks of the box, so that "not saved" does not read as its opposite.
    d->set_remember(false);
    EXPECT_EQ(d->note(), "Unticked, it is used for this connection only and not saved.") << c.what;
    // Without a box the note stands alone.
    d->once();
    EXPECT_EQ(d->note(), "Used for this connection only; not saved.") << c.what;
  }
}

// A further step of the login has no box; the card says once, in its note, that the answer is
// for this connection only: the hint above it explains the step and does not say it again.
TEST_F(DialogsSecretPrompt, AFurtherStepSaysOnceThatTheAnswerIsNotKept) {
  struct Case {
    i18n::Locale locale;
    std::vector<std::string> only;  // the words of the language for "only"
  };
  const Case cases[] = {
      {i18n::Locale::en, {"only"}},        {i18n::Locale::ja, {"だけ"}},
      {i18n::Locale::ko, {"에만", "만 "}}, {i18n::Locale::zh_cn, {"只", "仅"}},
      {i18n::Locale::zh_tw, {"只", "僅"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale.tag()));
    i18n::set_locale(c.locale);
    auto d = SecretPrompt::make(false, "otp box · root@h:22", "root", true, {});
    d->further_step("One-time password (OATH) for `root': ");
    show(d);
    EXPECT_EQ(shown("secret-note"), i18n::t(i18n::Key::auth_once_note));
    const std::string hint = shown("secret-hint");
    EXPECT_FALSE(hint.empty());
    for (const std::string& w : c.only) EXPECT_EQ(hint.find(w), std::string::npos) << hint;
    stack.pop();
  }
  i18n::set_locale(i18n::Locale::english());
}

TEST_F(DialogsSecretPrompt, EmptyFieldSendsNothingAndTheBoxGoesWithTheSecret) {
  auto d = show(
      SecretPrompt::make(false, "web", "ann", false, std::string("Wrong password, try again.")));
  EXPECT_EQ(shown("secret-error"), "Wrong password, try again.");
  EXPECT_EQ(focused(), d->field());
  key(Qt::Key_Return);
  click(named("connect"));
  EXPECT_TRUE(seen.empty());

  type("s3cret");
  key(Qt::Key_Return);
  EXPECT_EQ(shown("secret-note"), "Unticked, it is used for this connection only and not saved.");
  click(named("remember"));
  EXPECT_EQ(shown("secret-note"),
            "Saved to the encrypted vault on this computer once the connection succeeds.");
  click(named("connect"));
  EXPECT_EQ(seen, (std::vector<Seen>{{"s3cret", false, false}, {"s3cret", true, false}}));
  // The field keeps what was typed until the prompt goes.
  EXPECT_EQ(d->field()->text(), "s3cret");
}

TEST_F(DialogsSecretPrompt, EveryWayOutCancelsButAClickBeside) {
  show(SecretPrompt::make(true, "web", "ann", true, {}));
  EXPECT_EQ(named("secret-error"), nullptr);
  click(named("cancel"));
  click(named("dialog-close"));
  key(Qt::Key_Escape);
  click_at(QPoint(20, 680));
  EXPECT_EQ(seen, (std::vector<Seen>{{"", false, true}, {"", false, true}, {"", false, true}}));
  EXPECT_EQ(probe->presses, 0);
}

}  // namespace
}  // namespace tarnwick::dialogs::secret_prompt
