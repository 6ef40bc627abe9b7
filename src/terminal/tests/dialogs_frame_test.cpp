// The small helpers of the dialog card: key type names, home-relative paths and the
// fingerprint box; and the card's entry animation on the stack.

#include <QGraphicsEffect>
#include <cstdlib>

#include "terminal/dialogs/confirm.hpp"
#include "terminal/dialogs/files/name_prompt.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/tests/modals_fixture.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/tests/fit_check.hpp"

namespace tarnwick::dialogs::dialog {
namespace {

// Calls the card's helpers directly and reads back the text they return or the Text widgets they
// build. What needs a placed card, the entry animation and the growth of the body, runs on a stack
// over a real window instead. Several tests set HOME, the locale or reduced motion, which reach
// beyond the test itself; HOME and the locale are set back at the end.
TEST(DialogsFrame, KeyTypeLabels) {
  // The rsa-sha2 names are signature algorithms for the same RSA keys, so they share a label. A
  // name without a rule of its own is put in capitals whole, and a curve name without its size
  // leaves nothing after "P-".
  const std::pair<const char*, const char*> cases[] = {
      {"ssh-rsa", "RSA"},
      {"rsa-sha2-256", "RSA"},
      {"rsa-sha2-512", "RSA"},
      {"ssh-ed25519", "ED25519"},
      {"ecdsa-sha2-nistp384", "ECDSA P-384"},
      {"ecdsa-sha2-nistp", "ECDSA P-"},
      {"ssh-dss", "SSH-DSS"},
      {"sk-ssh-ed25519@openssh.com", "SK-SSH-ED25519@OPENSSH.COM"},
  };
  for (const auto& [name, label] : cases) EXPECT_EQ(key_type_label(name), label) << name;
}

TEST(DialogsFrame, HomeRelativePaths) {
  const char* saved = std::getenv("HOME");
  // Copied at once, because the pointer from getenv may no longer hold once setenv has run.
  const std::string keep = saved ? saved : "";
  struct Case {
    const char* home;  // null: unset
    const char* path;
    const char* shown;
  };
  // A slash at the end of HOME makes no difference, and the home directory itself is shown as
  // "~/".
  const Case cases[] = {
      {"/home/ann", "/home/ann", "~/"},
      {"/home/ann/", "/home/ann/.ssh/id_ed25519", "~/.ssh/id_ed25519"},
      {"/home/ann", "/home/anna/key", "/home/anna/key"},  // a sibling, not inside
      {"/home/ann", "/etc/ssh/ssh_config", "/etc/ssh/ssh_config"},
      {nullptr, "/home/ann/key", "/home/ann/key"},
  };
  for (const auto& c : cases) {
    if (c.home)
      ::setenv("HOME", c.home, 1);
    else
      ::unsetenv("HOME");
    EXPECT_EQ(tilde(c.path), c.shown) << (c.home ? c.home : "(unset)") << " " << c.path;
  }
  // A HOME that was unset is unset again, not left as an empty string.
  if (saved)
    ::setenv("HOME", keep.c_str(), 1);
  else
    ::unsetenv("HOME");
}

TEST(DialogsFrame, FingerprintBox) {
  const auto& p = theme::DARK;
  // Collects the text and colour of each Text in the box, in the order findChildren gives; the
  // checks below depend on that order.
  auto texts = [](QWidget* box) {
    std::vector<std::pair<std::string, ui::Color>> out;
    for (auto* c : box->findChildren<QWidget*>())
      if (auto* t = dynamic_cast<ui::controls::Text*>(c)) out.emplace_back(t->text(), t->color());
    return out;
  };
  std::unique_ptr<QWidget> plain(fingerprint_box("Server host key", std::nullopt, "ssh-ed25519",
                                                 "SHA256:abc/def+ghi", false, p));
  EXPECT_EQ(texts(plain.get()),
            (std::vector<std::pair<std::string, ui::Color>>{
                {"Server host key", p.text_secondary}, {"ED25519  SHA256:abc/def+ghi", p.text}}));
  std::unique_ptr<QWidget> noted(
      fingerprint_box("Received now", "changed", "ecdsa-sha2-nistp256", "SHA256:x", true, p));
  // The note is a third Text, present only when one is given; the box above has two.
  ASSERT_EQ(texts(noted.get()).size(), 3u);
  EXPECT_EQ(texts(noted.get())[2], (std::pair<std::string, ui::Color>{"changed", p.text_muted}));
}

TEST(DialogsFrame, ALineBreakInTheSubtitleStartsALine) {
  const auto& p = theme::DARK;
  auto subtitle_lines = [&](std::string subtitle) {
    DialogParts parts;
    parts.title = "t";
    parts.subtitle = std::move(subtitle);
    // The card has no parent here, so the unique_ptr has to delete it.
    std::unique_ptr<QWidget> card(dialog(std::move(parts), p, [] {}));
    std::vector<std::string> out;
    for (auto* t : card->findChildren<ui::controls::Text*>())
      if (t->objectName().startsWith(QStringLiteral("dialog-subtitle"))) out.push_back(t->text());
    return out;
  };
  EXPECT_EQ(subtitle_lines("one line"), std::vector<std::string>{"one line"});
  EXPECT_EQ(subtitle_lines("Made from web.\nOnce saved, it moves."),
            (std::vector<std::string>{"Made from web.", "Once saved, it moves."}));
}

class DialogsEntry : public modals::testing::Window {};

// The entry plays once per push: not again for a dialog a pop uncovers, never with reduced
// motion.
TEST_F(DialogsEntry, PlaysOncePerPushUnlessMotionIsReduced) {
  modals::Stack stack(&window);
  auto animated = [&] {
    // Climbs from the dialog's element to just below the card box, since the effect may sit on a
    // widget between them.
    for (QWidget* w = stack.top()->element(); w && w != stack.card_box(); w = w->parentWidget())
      if (w->graphicsEffect()) return true;
    return false;
  };
  // Set outright, so the result does not depend on what ran before.
  ui::motion::set_reduce_motion(false);
  stack.push(modal(std::make_shared<Confirm>("First", 460)));
  EXPECT_TRUE(animated());
  stack.push(modal(std::make_shared<Confirm>("Second", 460)));
  EXPECT_TRUE(animated());
  // Uncovers "First", which already had its entry when it was pushed.
  stack.pop();
  EXPECT_FALSE(animated());
  ui::motion::set_reduce_motion(true);
  stack.push(modal(std::make_shared<Confirm>("Third", 460)));
  EXPECT_FALSE(animated());
}

// A line shown in a dialog's body after the card was placed (a name refused, a server's answer)
// is shown whole: the card grows to hold it, in every language, however long its reason.
TEST_F(DialogsEntry, ALineShownLaterInTheBodyGrowsTheCard) {
  modals::Stack stack{&window};
  // Each index is cast to a locale id, so the ids must run from 0 to count - 1 without gaps.
  for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
    const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
    SCOPED_TRACE(std::string(locale.tag()));
    i18n::set_locale(locale);
    auto d = dialogs::files::NamePrompt::make("Rename", "Rename", "notes");
    stack.push(dialogs::modal(d));
    QApplication::processEvents();
    // Taken after the events have run and before an error is shown, so it is the settled height to
    // compare with.
    const int before = stack.card_box()->height();
    // The tab makes the name one the prompt refuses, which brings up the error line.
    d->name_input()->setText(QStringLiteral("notes\tof today"));
    QTest::keyClick(d->name_input(), Qt::Key_Return);
    // Handling one event can post another, so the new layout may need several rounds to settle.
    for (int i = 0; i < 8; ++i) QApplication::processEvents();
    ASSERT_TRUE(d->error_text());
    auto* line = find<ui::controls::Text>(stack.card_box(), QStringLiteral("name-error"));
    ASSERT_TRUE(line);
    EXPECT_GE(line->height(), 16);
    EXPECT_GT(stack.card_box()->height(), before);
    // An empty result means that no part of the line is cut off.
    EXPECT_EQ(ui::fit::check::hidden_part(*line, stack.card_box()), "") << line->text();
    // ADD_FAILURE does not stop the test, so one run reports the faults of each language.
    for (const auto& fault : ui::fit::check::faults(*stack.card_box())) ADD_FAILURE() << fault;
    stack.pop();
    QApplication::processEvents();
  }
  // Other tests compare with English texts.
  i18n::set_locale(i18n::Locale::english());
}

}  // namespace
}  // namespace tarnwick::dialogs::dialog
