// The master-password dialogs on a real window's stack: the strength meter's ratings, what each
// dialog lets through on submit, the busy state (and that nothing cancels a job under way), the
// unlock prompt's recovery field, and the recovery view that holds on until the code is kept.

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/change_password.hpp"
#include "terminal/dialogs/master_prompt.hpp"
#include "terminal/dialogs/master_setup.hpp"
#include "terminal/dialogs/recovery_view.hpp"
#include "terminal/dialogs/strength_meter.hpp"
#include "terminal/dialogs/vault_parts.hpp"
#include "terminal/tests/modals_fixture.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/secret_field.hpp"

namespace tarnwick::dialogs::vaults {
namespace {

const std::string kShort = "The master password needs at least 12 characters.";
const std::string kMismatch = "The passwords do not match.";

class DialogsVault : public modals::testing::Window {
 protected:
  // Puts any of the dialogs on the stack and hands the pointer back, so that a test can call the
  // dialog directly as well as click in its card. Tests that show several dialogs pop each one
  // before the next, because named() looks in the current card.
  template <class D>
  std::shared_ptr<D> show(std::shared_ptr<D> d) {
    stack.push(modal(d));
    return d;
  }
  // Gives null when the card has no such widget, which the tests also use to show that something
  // is not offered.
  QWidget* named(const QString& name) const { return find(stack.card_box(), name); }
  // Replaces the whole text at once, then lets the delayed edit report run, so the dialog has seen
  // the new text when this returns.
  static void put(ui::SecretField* f, const std::string& text) {
    f->set(ui::WipingString(text));
    settle();
  }
  // The fields report Enter and edits once the handler that caused them returned.
  static void settle() { QCoreApplication::processEvents(); }

  modals::Stack stack{&window};
};

// Repeats whole strings, not bytes, so repeat("天地", 6) is twelve characters in 36 bytes of UTF-8.
// A count of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(DialogsVault, MeterRatings) {
  const ui::UiPalette& p = *ui::look::current().palette;
  // Twelve different characters, 36 bytes in UTF-8. The case with four such characters has twelve
  // bytes and is still too short, so length is counted in characters.
  const std::string cjk12 = "天地玄黄宇宙洪荒日月盈昃";
  struct Case {
    const char* what;
    std::string password;
    int lit;
    ui::Color bar;
    std::string text;
    ui::Color text_color;
  };
  // The cases sit on both sides of each limit: seventeen different lower-case letters are fair and
  // eighteen are strong, while with mixed classes the step comes between twelve and thirteen.
  // Length alone is not enough, as twelve identical letters stay weak.
  const Case cases[] = {
      {"empty", "", 0, p.border_strong, "At least 12 characters; any language and spaces are fine.",
       p.text_muted},
      {"twelve identical", repeat("a", 12), 1, p.danger,
       "Strength: weak — make it longer or mix characters", p.danger},
      {"twelve different lower case", "abcdefghijkl", 2, p.text_secondary, "Strength: fair",
       p.text_secondary},
      {"seventeen different", "abcdefghijklmnopq", 2, p.text_secondary, "Strength: fair",
       p.text_secondary},
      {"eighteen different", "abcdefghijklmnopqr", 3, p.text, "Strength: strong", p.text},
      {"twelve mixed classes", "aB3$cD4%eF5&", 2, p.text_secondary, "Strength: fair",
       p.text_secondary},
      {"thirteen mixed classes", "aB3$cD4%eF5&g", 3, p.text, "Strength: strong", p.text},
      {"twelve different CJK", cjk12, 3, p.text, "Strength: strong", p.text},
      {"two CJK repeated to twelve", repeat("天地", 6), 1, p.danger,
       "Strength: weak — make it longer or mix characters", p.danger},
      // Too short: the text says so, the bars still rate what is there.
      {"eleven different", "abcdefghijk", 2, p.text_secondary, kShort, p.danger},
      {"four CJK are twelve bytes", "天地玄黄", 1, p.danger, kShort, p.danger},
  };
  for (const Case& c : cases) {
    const MeterLook look = meter_look(c.password, p);
    EXPECT_EQ(look.lit, c.lit) << c.what;
    // With no bar lit there is no bar colour to see, so the colour given for the empty password is
    // not compared.
    if (c.lit > 0) {
      EXPECT_EQ(look.bar, c.bar) << c.what;
    }
    EXPECT_EQ(look.text, c.text) << c.what;
    EXPECT_EQ(look.text_color, c.text_color) << c.what;
  }
  // That is about 6.57 bits for each of the 13 mixed characters and 8.97 for each of the 12 CJK
  // ones. Twelve CJK characters can therefore be strong where twelve mixed ones are only fair.
  EXPECT_NEAR(rate("aB3$cD4%eF5&g").bits, 85.4, 0.05);
  EXPECT_NEAR(rate(cjk12).bits, 107.6, 0.05);
}

TEST_F(DialogsVault, EveryRowStaysInsideTheCard) {
  // The meter's longest text (an empty password) once pushed every row past the right edge.
  for (bool setup : {true, false}) {
    if (setup)
      show(MasterSetup::make());
    else
      show(ChangePassword::make());
    // Pending events run first, so that the positions are read from a finished layout.
    settle();
    QWidget* card = stack.top()->element();
    ASSERT_TRUE(card && named("strength")) << setup;
    for (QWidget* w : card->findChildren<QWidget*>()) {
      // Visibility is asked relative to the card, so a widget hidden inside it is skipped,
      // whatever the state of the window around it.
      if (!w->isVisibleTo(card)) continue;
      // The right edge in the card's own coordinates, however deeply the widget is nested. A
      // widget 360 wide that starts at 20 gives 380, which fits a card of 400; an edge equal to
      // the card's width still passes.
      const int right = w->mapTo(card, QPoint(w->width(), 0)).x();
      EXPECT_LE(right, card->width())
          << setup << " " << w->objectName().toStdString() << " " << w->metaObject()->className();
    }
    stack.pop();
  }
}

// Typing the password changes the meter's line, never the card's size: a card that shrank as
// the line got shorter moved Create away from the pointer.
TEST_F(DialogsVault, TheCardKeepsItsSizeWhileThePasswordIsTyped) {
  // Texts differ in length from one language to another, so each locale is tried with both
  // dialogs. The cast below needs the locale ids to run from 0 to count - 1 without gaps.
  for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
    const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
    i18n::set_locale(locale);
    for (bool setup : {true, false}) {
      // The same checks run for each locale and dialog, and the trace tells which pair failed.
      SCOPED_TRACE(std::string(locale.tag()) + (setup ? " setup" : " change"));
      ui::SecretField* field = nullptr;
      if (setup) {
        // The returned shared_ptr is gone after this statement, so the field relies on the stack
        // to keep the dialog alive until pop().
        field = show(MasterSetup::make())->password();
      } else {
        auto d = show(ChangePassword::make());
        field = d->element()->findChild<ui::SecretField*>(QStringLiteral("pw-new"));
      }
      ASSERT_TRUE(field);
      settle();
      // Measured with the field still empty, when the meter shows its longest text.
      const QSize first = stack.card_box()->size();
      // These walk through the meter's lines: too short twice, weak, fair, strong, and back to the
      // hint for an empty field.
      for (const std::string typed : {"a", "abcdefghijk", "aaaaaaaaaaaa", "abcdefghijkl",
                                      "correct horse battery staple", ""}) {
        put(field, typed);
        settle();
        EXPECT_EQ(stack.card_box()->size(), first) << "with " << typed.size() << " characters";
      }
      stack.pop();
    }
  }
  // The locale is shared by the whole process, and other tests compare English texts.
  i18n::set_locale(i18n::Locale::english());
}

// Length is checked before equality, so two short and different passwords give only the length
// error. The strength rating never blocks Create: twelve identical letters or twelve spaces go
// through.
TEST_F(DialogsVault, SetupSubmitRules) {
  struct Case {
    const char* what;
    std::string password, again;
    std::optional<std::string> error;  // none: Create is sent
  };
  const Case cases[] = {
      {"both empty", "", "", kShort},
      {"eleven in both", repeat("x", 11), repeat("x", 11), kShort},
      {"four CJK", "天地玄黄", "天地玄黄", kShort},
      {"short and different: length first", "short", "other", kShort},
      {"different", "correct horse battery", "correct horse batterY", kMismatch},
      {"twelve CJK", "天地玄黄宇宙洪荒日月盈昃", "天地玄黄宇宙洪荒日月盈昃", std::nullopt},
      {"weak is only advice", repeat("a", 12), repeat("a", 12), std::nullopt},
      {"twelve spaces", repeat(" ", 12), repeat(" ", 12), std::nullopt},
  };
  for (const Case& c : cases) {
    auto d = show(MasterSetup::make());
    std::vector<std::string> sent;
    auto sub = d->events().subscribe([&](const SetupEvent& e) {
      if (const auto* create = std::get_if<setup_event::Create>(&e))
        sent.push_back(std::string(create->password.view()));
    });
    // Both fields are filled through put(), so their edit reports have been handled before
    // submit() reads them.
    put(d->password(), c.password);
    put(d->again(), c.again);
    d->submit();
    EXPECT_EQ(d->error(), c.error) << c.what;
    // An accepted pair sends exactly one Create, and a refused pair sends none.
    EXPECT_EQ(sent.size(), c.error ? 0u : 1u) << c.what;
    // EXPECT does not end the test, so the size is checked again before sent[0] is read.
    if (!c.error && !sent.empty()) {
      EXPECT_EQ(sent[0], c.password) << c.what;
    }
    // The fields keep what was typed.
    EXPECT_EQ(d->password()->text(), c.password) << c.what;
    stack.pop();
  }
}

TEST_F(DialogsVault, SetupPromisesARecoveryCodeOnlyWithTheDeviceKey) {
  auto d = show(MasterSetup::make());
  settle();
  // Looks the note up afresh on each call, so it also works if the dialog replaces the widget. A
  // missing note or one of another type gives "(none)" rather than a crash.
  auto note = [&] {
    auto* t = dynamic_cast<ui::controls::Text*>(named("device-key-note"));
    return t ? t->text() : std::string("(none)");
  };
  // Taken from the translation table, so a change of wording does not break the test; what matters
  // is which of the two notes is shown.
  const std::string off = std::string(i18n::t(i18n::Key::vault_device_key_off_note));
  const std::string on = std::string(i18n::t(i18n::Key::vault_device_key_note));
  EXPECT_EQ(note(), off);
  click(named("device-key"));
  EXPECT_EQ(note(), on);
  click(named("device-key"));
  EXPECT_EQ(note(), off);
}

TEST_F(DialogsVault, SetupSendsTheDeviceKeyChoiceOnEnterAndNothingWhileBusy) {
  auto d = show(MasterSetup::make());
  std::vector<std::string> seen;
  // Records both kinds of event, so an unwanted cancel during the busy state would show up as well
  // as a second create.
  auto sub = d->events().subscribe([&](const SetupEvent& e) {
    if (const auto* c = std::get_if<setup_event::Create>(&e))
      seen.push_back(c->device_key ? "create+device" : "create");
    else
      seen.push_back("cancel");
  });
  EXPECT_EQ(d->meter()->look().lit, 0);
  put(d->password(), "correct horse battery");
  put(d->again(), "correct horse battery");
  EXPECT_EQ(d->meter()->look().text, "Strength: strong");
  click(named("device-key"));
  EXPECT_TRUE(d->device_key());
  d->again()->setFocus();
  // Return in the second password field submits the form. The field reports it only after its
  // handler has returned, hence the settle() that follows.
  key(Qt::Key_Return);
  settle();
  ASSERT_EQ(seen, (std::vector<std::string>{"create+device"}));

  // While a job runs, Create, Escape, Cancel and the close button are all ignored, so the count
  // stays at the one event sent before.
  d->set_busy(true);
  EXPECT_EQ(d->create_button()->label(), "Working…");
  EXPECT_FLOAT_EQ(d->create_button()->opacity(), 0.6f);
  click(named("create"));
  key(Qt::Key_Escape);
  click(named("cancel"));
  click(named("dialog-close"));
  EXPECT_EQ(seen.size(), 1u);

  // An error also ends the busy state: the button gets its label back, the typed passwords stay
  // for another try, and Escape cancels again.
  d->set_error("Vault error: disk full");
  EXPECT_FALSE(d->busy());
  EXPECT_EQ(d->create_button()->label(), "Create");
  EXPECT_EQ(static_cast<ui::controls::Text*>(named("error"))->text(), "Vault error: disk full");
  EXPECT_EQ(d->again()->text(), "correct horse battery");
  key(Qt::Key_Escape);
  EXPECT_EQ(seen.back(), "cancel");
}

TEST_F(DialogsVault, ChangeSubmitRules) {
  struct Case {
    const char* what;
    std::string current, password, again;
    std::optional<std::string> error;
    bool sent;
  };
  // An empty current password stops the submit before the other checks, so even a short and
  // mismatched new one brings no message. Reusing the current password is allowed.
  const Case cases[] = {
      {"empty current: nothing at all", "", "short", "other", std::nullopt, false},
      {"too short", "old password", "short", "short", kShort, false},
      {"different", "old password", "new master pw", "new master pW", kMismatch, false},
      {"the same as the current one", "old password", "old password", "old password", std::nullopt,
       true},
  };
  for (const Case& c : cases) {
    auto d = show(ChangePassword::make());
    std::vector<std::pair<std::string, std::string>> sent;
    auto sub = d->events().subscribe([&](const ChangeEvent& e) {
      if (const auto* ch = std::get_if<change_event::Change>(&e))
        sent.push_back({std::string(ch->current.view()), std::string(ch->password.view())});
    });
    put(d->current(), c.current);
    put(d->password(), c.password);
    put(d->again(), c.again);
    d->submit();
    EXPECT_EQ(d->error(), c.error) << c.what;
    // The error line exists in the card only while there is an error to show.
    EXPECT_EQ(named("error") != nullptr, c.error.has_value()) << c.what;
    // An ASSERT, because sent[0] is read next.
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.what;
    if (c.sent) {
      EXPECT_EQ(sent[0], std::make_pair(c.current, c.password)) << c.what;
    }
    stack.pop();
  }
}

TEST_F(DialogsVault, UnlockPromptAsksAgainAndForTheRecoveryCode) {
  auto d = show(MasterPrompt::make("Unlock vault", "Connecting to web uses a saved password.",
                                   "Unlock", true));
  struct Seen {
    std::string kind, password, recovery;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  auto sub = d->events().subscribe([&](const MasterEvent& e) {
    if (const auto* s = std::get_if<master_event::Submit>(&e))
      seen.push_back({"submit", std::string(s->password.view()),
                      s->recovery ? std::string(s->recovery->view()) : "<none>"});
    else if (std::holds_alternative<master_event::TypeInstead>(e))
      seen.push_back({"type-instead", "", ""});
    else
      seen.push_back({"cancel", "", ""});
  });
  // The password has the focus from the start, so the typed keys below go there without a click.
  EXPECT_EQ(focused(), d->password());
  key(Qt::Key_Return);
  settle();
  EXPECT_TRUE(seen.empty()) << "an empty password sends nothing";
  type("wrong");
  key(Qt::Key_Return);
  settle();
  // Return, Escape and the manual button are dropped while busy. Nothing is checked on the spot;
  // an event that slipped through would be an extra entry in the final list.
  d->set_busy(true);
  EXPECT_EQ(d->ok_button()->label(), "Working…");
  key(Qt::Key_Return);
  settle();
  key(Qt::Key_Escape);
  click(named("manual"));
  // Ends the busy state and, unlike the setup dialog, empties the password field.
  d->set_error("Wrong master password.");
  EXPECT_EQ(d->password()->text(), "") << "the password is asked again";
  EXPECT_EQ(static_cast<ui::controls::Text*>(named("error"))->text(), "Wrong master password.");

  d->need_recovery();
  d->recovery()->setText(" TRN1-ABCD ");
  // Asking a second time must neither add another field nor wipe the code already typed.
  d->need_recovery();
  EXPECT_EQ(stack.card_box()->findChildren<QLineEdit*>(QStringLiteral("recovery")).size(), 1);
  EXPECT_EQ(d->recovery()->text().toStdString(), " TRN1-ABCD ");
  // The password is put in again before each submit, because set_error() cleared it and an empty
  // one sends nothing.
  put(d->password(), "right");
  d->submit();
  d->set_error("That recovery code is not valid. Check it and try again.");
  EXPECT_EQ(d->recovery()->text().toStdString(), " TRN1-ABCD ") << "a typed code stays";
  // A code of nothing but spaces counts as none, whereas a real code is passed on with its outer
  // spaces, as the second entry below shows.
  d->recovery()->setText("   ");
  put(d->password(), "right");
  d->submit();
  click(named("manual"));
  click(named("dialog-close"));
  EXPECT_EQ(seen, (std::vector<Seen>{{"submit", "wrong", "<none>"},
                                     {"submit", "right", " TRN1-ABCD "},
                                     {"submit", "right", "<none>"},
                                     {"type-instead", "", ""},
                                     {"cancel", "", ""}}));

  // Confirming a device-key change offers no way around the vault.
  stack.pop();
  show(MasterPrompt::make("Turn on device key", "Enter the master password to confirm.", "Confirm",
                          false));
  EXPECT_EQ(named("manual"), nullptr);
}

TEST_F(DialogsVault, RecoveryViewHoldsOnUntilTheCodeIsKept) {
  const std::string code = "TRN1-ABCD-EFGH-JKLM-NPQR-STUV-WXYZ-2345";
  // The second argument is false when the code must be confirmed as kept, and true when it is
  // merely shown again, as at the end of this test.
  auto d = show(RecoveryView::make(code, false));
  int done = 0;
  auto sub = d->events().subscribe([&](const RecoveryEvent&) { ++done; });
  EXPECT_EQ(static_cast<ui::controls::Text*>(named("code-text"))->text(), code);
  EXPECT_FLOAT_EQ(opacity_of(d->done_button()), 0.5f);
  // Until the box is ticked, the button, Escape and the close button are all held back, and the
  // button is drawn at half opacity.
  click(named("done"));
  key(Qt::Key_Escape);
  click(named("dialog-close"));
  EXPECT_EQ(done, 0);
  click(named("saved"));
  EXPECT_FLOAT_EQ(opacity_of(d->done_button()), 1.0f);
  click(named("copy"));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), code);
  EXPECT_EQ(d->copy_button()->label(), "Copied");
  // Clicking again unticks the box. The code has been copied by now, yet Escape is still held
  // back, so only the tick counts as keeping it.
  click(named("saved"));
  key(Qt::Key_Escape);
  EXPECT_EQ(done, 0) << "unticked again, it holds on again";
  click(named("saved"));
  click(named("done"));
  key(Qt::Key_Escape);
  click(named("dialog-close"));
  // Once ticked, each of the three ways out sends its own event; the view neither closes itself
  // nor stops after the first.
  EXPECT_EQ(done, 3);

  stack.pop();
  auto again = show(RecoveryView::make(code, true));
  int shown_again = 0;
  auto sub2 = again->events().subscribe([&](const RecoveryEvent&) { ++shown_again; });
  // Without the box there is nothing to confirm, so the first Escape is reported at once.
  EXPECT_EQ(named("saved"), nullptr);
  key(Qt::Key_Escape);
  EXPECT_EQ(shown_again, 1);
}

}  // namespace
}  // namespace tarnwick::dialogs::vaults
