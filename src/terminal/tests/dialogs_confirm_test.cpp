// The confirmation dialog on a real window's stack: which buttons it shows, what every button,
// key and check box answers, and the error notice built on it.

#include <QGraphicsOpacityEffect>

#include "i18n/i18n.hpp"
#include "terminal/app/modals/error.hpp"
#include "terminal/app/modals/sub_in.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/tests/modals_fixture.hpp"
#include "terminal/ui/appear.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/look_qt.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tests/fit_check.hpp"

namespace tarnwick::dialogs::confirm {
namespace {

using Events = std::vector<ConfirmEvent>;

// Text lines are plain widgets without their own meta-object, so they are told apart by type.
std::vector<ui::controls::Text*> texts_in(QWidget* w) {
  std::vector<ui::controls::Text*> out;
  for (auto* c : w->findChildren<QWidget*>())
    if (auto* t = dynamic_cast<ui::controls::Text*>(c)) out.push_back(t);
  return out;
}

// Puts confirmation dialogs on a stack over the fixture's window and records their events in the
// order they come. The subscriptions are kept until the test ends, so several dialogs can be heard
// in one test. They are declared after events and so destroyed before it, since their callbacks
// write to it.
class DialogsConfirm : public modals::testing::Window {
 public:
  // Shows the dialog and records its events as they are emitted.
  std::shared_ptr<Confirm> show(Confirm c) {
    auto d = std::make_shared<Confirm>(std::move(c));
    subs.push_back(d->events().subscribe([this](const ConfirmEvent& e) { events.push_back(e); }));
    stack.push(modal(d));
    return d;
  }
  QWidget* card() const { return stack.card_box(); }
  QWidget* named(const QString& name) const { return find(card(), name); }
  // Lists the visible buttons by object name in the order of the widget tree, not by screen
  // position. Check boxes are not buttons and do not appear.
  std::vector<QString> buttons() const {
    std::vector<QString> out;
    for (auto* b : card()->findChildren<ui::controls::Button*>())
      if (b->isVisible()) out.push_back(b->objectName());
    return out;
  }

  modals::Stack stack{&window};
  Events events;
  std::vector<content::Subscription> subs;
};

// The plain question that most cases build on: it sets an accept button and leaves the built-in
// Cancel in place.
Confirm question() {
  return Confirm("Close workspace?", 460).accept("close", "Close", ui::Btn::Primary);
}

// A translucent card over a see-through window lets the desktop through, never what the window
// holds beneath it (a terminal's text).
TEST_F(DialogsConfirm, NothingBeneathShowsThroughTheCard) {
  config::Settings s;
  // The look is shared by the whole process, so the last line of this test installs the default
  // settings' look again for the tests that follow.
  ui::look::install(ui::prefs::look(s, true, true, true));
  ASSERT_LT(ui::look::current().palette->surface.a(), 255) << "translucent dialogs";
  show(question().subtitle("It cannot be undone"));
  // The appearing animation has to be over, or the pixels would be taken from a half-faded card.
  ui::motion::settle(card()->parentWidget());
  // Paints the card over an image filled with one colour. Leaving out the window background flag
  // keeps Qt from painting a background of its own first, so the colour stands for what the window
  // holds beneath.
  auto over = [&](QColor beneath) {
    QImage img(card()->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(beneath);
    card()->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
  };
  const QImage on_red = over(Qt::red), on_blue = over(Qt::blue);
  const QPoint at(4, card()->height() / 2);
  // Ordinary blending would leave some red in one image and some blue in the other. Equal pixels
  // mean the card replaced what was there, and the alpha check after it shows that it is still
  // translucent towards the desktop.
  EXPECT_EQ(on_red.pixel(at), on_blue.pixel(at));
  EXPECT_EQ(qAlpha(on_red.pixel(at)), ui::look::current().palette->surface.a());
  stack.pop();
  ui::look::install(ui::prefs::look(config::Settings{}, true, false));
}

TEST_F(DialogsConfirm, WhatEachControlAnswers) {
  struct Case {
    const char* name;
    std::function<Confirm()> make;
    std::function<void(DialogsConfirm&)> act;
    Events expected;
  };
  // tap and press only build the action. The widget is looked up by name when the action runs,
  // because the case's dialog does not exist until the loop below shows it.
  auto tap = [](const char* id) {
    return [id](DialogsConfirm& t) { t.click(t.named(QString::fromLatin1(id))); };
  };
  auto press = [](Qt::Key k) { return [k](DialogsConfirm& t) { t.key(k); }; };
  const Case cases[] = {
      {"accept button", question, tap("close"), {Accept{false}}},
      {"Enter accepts", question, press(Qt::Key_Return), {Accept{false}}},
      {"Escape cancels", question, press(Qt::Key_Escape), {Cancel{}}},
      {"close button cancels", question, tap("dialog-close"), {Cancel{}}},
      {"built-in Cancel", question, tap("cancel"), {Cancel{}}},
      {"Enter without accept cancels",
       [] { return Confirm("Note", 440); },
       press(Qt::Key_Return),
       {Cancel{}}},
      {"no_enter keeps Enter quiet",
       [] { return question().no_enter(); },
       press(Qt::Key_Return),
       {}},
      {"no_enter still escapes",
       [] { return question().no_enter(); },
       press(Qt::Key_Escape),
       {Cancel{}}},
      {"decline with the box ticked",
       [] { return question().decline("keep", "Keep").checkbox("Don't ask again"); },
       [](DialogsConfirm& t) {
         t.click(t.named("confirm-extra-0"));
         t.click(t.named("keep"));
       },
       {Decline{true}}},
      {"accept carries the box",
       [] { return question().checkbox("Don't ask again"); },
       [](DialogsConfirm& t) {
         // The first click ticks the box and Enter answers with true; the second click clears it
         // and the button answers with false. The dialog stays open between the two answers.
         t.click(t.named("confirm-extra-0"));
         t.key(Qt::Key_Return);
         t.click(t.named("confirm-extra-0"));
         t.click(t.named("close"));
       },
       {Accept{true}, Accept{false}}},
      {"remember button",
       [] { return question().accept_and_remember("Close, don't ask again"); },
       tap("confirm-extra-0"),
       {Accept{true}}},
      {"extra action stays open",
       [] { return question().action("copy", "Copy new fingerprint"); },
       [](DialogsConfirm& t) {
         t.click(t.named("confirm-extra-0"));
         t.click(t.named("confirm-extra-0"));
       },
       {Action{"copy"}, Action{"copy"}}},
      {"required box not ticked",
       [] { return question().checkbox("I checked").require_check(); },
       [](DialogsConfirm& t) {
         // While the required box is empty, neither the button nor Enter sends anything, so the
         // single event expected is the Cancel from the close button.
         t.click(t.named("close"));
         t.key(Qt::Key_Return);
         t.click(t.named("dialog-close"));
       },
       {Cancel{}}},
      {"required box ticked",
       [] { return question().checkbox("I checked").require_check(); },
       [](DialogsConfirm& t) {
         t.click(t.named("confirm-extra-0"));
         t.click(t.named("close"));
         t.key(Qt::Key_Return);
       },
       {Accept{true}, Accept{true}}},
      {"remember ignores the required box",
       [] {
         // Check boxes, extra actions and the remember button share one numbering in the order
         // they are added, so the box is 0 and this button is 1. It answers true although the box
         // was never ticked.
         return question().checkbox("I checked").require_check().accept_and_remember("Always");
       },
       tap("confirm-extra-1"),
       {Accept{true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Events of the case before must go first, since the comparison below is with the whole list.
    events.clear();
    auto d = show(c.make());
    c.act(*this);
    EXPECT_EQ(events, c.expected);
    // The dialog never removes itself.
    EXPECT_TRUE(stack.is_top<Confirm>(d->id()));
    stack.pop();
  }
  // The probe counted no key and no press, so nothing done to the dialogs went through to it.
  EXPECT_EQ(probe->keys + probe->presses, 0);
}

TEST_F(DialogsConfirm, ButtonsShownAndTheirOrder) {
  struct Case {
    const char* name;
    std::function<Confirm()> make;
    std::vector<QString> buttons;  // left group, then right group
  };
  const Case cases[] = {
      {"no setter", [] { return Confirm("Plain", 460); }, {"cancel"}},
      {"accept", question, {"cancel", "close"}},
      {"decline replaces Cancel",
       [] { return question().decline("keep", "Keep"); },
       {"keep", "close"}},
      {"decline even without no_cancel",
       [] { return Confirm("x", 460).decline("keep", "Keep"); },
       {"keep"}},
      {"no_cancel", [] { return question().no_cancel(); }, {"close"}},
      {"extras in order",
       [] {
         // The four extras are numbered 0 to 3 in call order. Number 1 is the check box, which
         // buttons() does not list, so the expected names jump from 0 to 2.
         return question().action("a", "A").checkbox("B").accept_and_remember("C").action("d", "D");
       },
       {"confirm-extra-0", "confirm-extra-2", "confirm-extra-3", "cancel", "close"}},
      {"accept set twice keeps the last",
       [] { return question().accept("replace", "Replace", ui::Btn::Danger); },
       {"cancel", "replace"}},
  };
  // Decline takes the place of the built-in Cancel without no_cancel being called, and a second
  // accept replaces the first instead of adding a button.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.make());
    EXPECT_EQ(buttons(), c.buttons);
    stack.pop();
  }
}

TEST_F(DialogsConfirm, CheckBoxesShareOneStateAndTheWaitingAcceptIsDimmed) {
  auto d = show(question().checkbox("One").checkbox("Two").require_check());
  auto* one = static_cast<ui::controls::Checkbox*>(named("confirm-extra-0"));
  auto* two = static_cast<ui::controls::Checkbox*>(named("confirm-extra-1"));
  QWidget* accept = named("close");
  ASSERT_TRUE(one && two && accept);
  // Dimmed means both an opacity of 0.4 and the plain arrow cursor. A button without an opacity
  // effect counts as not dimmed, and the small tolerance allows for floating-point rounding.
  auto dimmed = [&] {
    auto* e = qobject_cast<QGraphicsOpacityEffect*>(accept->graphicsEffect());
    return e && std::abs(e->opacity() - 0.4) < 1e-6 && accept->cursor().shape() == Qt::ArrowCursor;
  };
  EXPECT_TRUE(dimmed());
  // Ticking the second box must tick the first as well, and clearing the first below must clear
  // the second: either one can release or hold back the accept button.
  click(two);
  EXPECT_TRUE(one->checked());
  EXPECT_TRUE(two->checked());
  EXPECT_FALSE(dimmed());
  EXPECT_EQ(accept->cursor().shape(), Qt::PointingHandCursor);
  click(one);
  EXPECT_FALSE(two->checked());
  EXPECT_TRUE(dimmed());
  // Ticking and clearing a box is no answer, so no event is sent for it.
  EXPECT_TRUE(events.empty());
}

// A long confirmation sentence beside a footer button was squeezed a word a line and cut: it
// lies above the buttons, whole, inside the card.
TEST_F(DialogsConfirm, ACheckBoxSentenceLiesWholeAboveTheButtons) {
  const std::string sentence =
      "I checked with the server's administrator that the server's key changed and why";
  show(Confirm("Host key changed", 540)
           .action("copy-fp", "Copy new fingerprint")
           .checkbox(sentence)
           .require_check()
           .accept("replace", "Replace and reconnect", ui::Btn::Danger));
  // Lets pending layout work run before any position or size is measured.
  QCoreApplication::processEvents();
  auto* box = static_cast<ui::controls::Checkbox*>(named("confirm-extra-1"));
  QWidget* copy = named("confirm-extra-0");
  ASSERT_TRUE(box && copy);
  // Box and button may sit in different parents, so both rectangles are mapped to the card before
  // they are compared.
  const QRect b(box->mapTo(card(), QPoint(0, 0)), box->size());
  const QRect c(copy->mapTo(card(), QPoint(0, 0)), copy->size());
  EXPECT_LE(b.bottom(), c.top()) << "above the footer";
  EXPECT_LE(b.right(), card()->width());
  // The card is 540 px wide, so 400 px leaves room for its margins and still rules out a narrow
  // column beside the buttons.
  EXPECT_GE(b.width(), 400) << "wide enough for words, not one a line";
  EXPECT_GE(box->height(), box->sizeHint().height()) << "every line of the sentence shows";
  EXPECT_LE(box->sizeHint().height(), 60) << "two lines at most at this width";
}

TEST_F(DialogsConfirm, CardParts) {
  // Subtitle and body are each set twice to show that the last call wins: "first" and "old" must
  // not appear on the card.
  auto d = show(Confirm("Delete snippet?", 500)
                    .subtitle("first")
                    .subtitle("It cannot be undone")
                    .danger()
                    .body([](const ui::UiPalette& p) { return ui::controls::label("old", p.text); })
                    .body([](const ui::UiPalette& p) { return ui::controls::label("new", p.text); })
                    .accept("ok", "OK", ui::Btn::Primary));
  EXPECT_EQ(card()->width(), 500);
  auto* sub = static_cast<ui::controls::Text*>(named("dialog-subtitle"));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->text(), "It cannot be undone");
  ASSERT_NE(named("dialog-danger"), nullptr);
  std::vector<std::string> texts;
  for (auto* t : texts_in(named("dialog-body"))) texts.push_back(t->text());
  EXPECT_EQ(texts, std::vector<std::string>{"new"});
  // With one-line title and subtitle the header is 68 px; the footer bar 56 px under a 1 px line.
  EXPECT_EQ(named("dialog-header")->height(), 68);
  EXPECT_EQ(named("dialog-footer")->height(), 56);
  EXPECT_EQ(named("dialog-divider")->height(), 1);
  // The dot and its 10 px gap move the title 18 px right of the plain header's 20 px.
  EXPECT_EQ(named("dialog-title")->mapTo(card(), QPoint()).x(), 38);
  // The body lets the card's surface show through, with the program's style sheet or none.
  {
    ui::motion::settle(named("dialog-card")->parentWidget());
    QWidget* body = named("dialog-body");
    const QPoint inside = body->mapTo(card(), QPoint(4, body->height() / 2));
    // rgb() drops the alpha of the surface colour, so the value can be compared with an opaque
    // pixel of the grabbed picture.
    const QRgb surface = ui::qcolor(ui::look::current().palette->surface).rgb();
    auto at_body = [&] {
      // The grabbed image is in device pixels while the point is in logical ones: at a ratio of 2,
      // x = 4 is found at column 8.
      return card()->grab().toImage().pixel(inside * card()->devicePixelRatio());
    };
    EXPECT_EQ(at_body(), surface);
    ui::look::sync_component_theme(*qApp);
    EXPECT_EQ(at_body(), surface);
    // The style sheet belongs to the whole application and would otherwise stay on for the
    // measurements below and for later tests.
    qApp->setStyleSheet(QString());
  }
  stack.pop();

  // No body: a 16 px gap under the 46 px header, then the footer.
  show(Confirm("Plain", 460));
  EXPECT_EQ(named("dialog-header")->height(), 46);
  // The line lies at 46 + 16 = 62 px when there is no body to push it down.
  EXPECT_EQ(named("dialog-divider")->mapTo(card(), QPoint()).y(), 46 + 16);
  EXPECT_EQ(named("dialog-body"), nullptr);
  EXPECT_EQ(named("dialog-danger"), nullptr);
  EXPECT_EQ(named("dialog-title")->mapTo(card(), QPoint()).x(), 20);
  stack.pop();

  // A subtitle longer than the card takes more lines inside it instead of being cut.
  const std::string long_text(40, 'x');
  // Three words of 40 letters and "end" make 126 characters, too long for one line in a 440 px
  // card but with spaces to break at.
  show(Confirm("Close?", 440).subtitle(long_text + " " + long_text + " " + long_text + " end"));
  auto* wrapped = named("dialog-subtitle");
  ASSERT_NE(wrapped, nullptr);
  EXPECT_LE(wrapped->mapTo(card(), QPoint(wrapped->width(), 0)).x(), card()->width());
  // Two lines of 20 px are the least that counts as wrapped, and the header must grow with them
  // from 68 to at least 88 px.
  EXPECT_GE(wrapped->height(), 2 * 20);
  EXPECT_GE(named("dialog-header")->height(), 68 + 20);
  EXPECT_GT(named("dialog-divider")->mapTo(card(), QPoint()).y(),
            named("dialog-header")->height() - 1);
  stack.pop();

  // A check box's sentence lies on its own rows above the buttons, whole, inside the card; the
  // footer keeps its height.
  show(Confirm("Allow?", 480)
           .checkbox("Remember this choice (change it in Settings, Terminal, Program permissions)")
           .decline("deny", "Deny")
           .accept("allow", "Allow", ui::Btn::Primary));
  auto* box = named("confirm-extra-0");
  ASSERT_NE(box, nullptr);
  const QRect b(box->mapTo(card(), QPoint()), box->size());
  // The box has to end above the footer's top edge, so it cannot share a row with the buttons.
  EXPECT_LE(b.bottom(), named("dialog-footer")->mapTo(card(), QPoint()).y());
  EXPECT_LE(b.right(), card()->width());
  EXPECT_GE(box->height(), box->sizeHint().height());
  EXPECT_EQ(named("dialog-footer")->height(), 56);
  EXPECT_EQ(card()->width(), 480);
}

TEST_F(DialogsConfirm, CloseButtonAfterTheDialogIsGoneDoesNothing) {
  auto d = show(question());
  QWidget* close = named("dialog-close");
  ASSERT_NE(close, nullptr);
  QPointer<QWidget> keep = close;
  stack.pop();
  // Drops the test's own reference after the stack has let go of the dialog, while the button
  // widget still waits to be deleted.
  d.reset();
  ASSERT_FALSE(keep.isNull());  // deleted later, by the event loop
  // Emits the button's signal directly, like a click that arrives late. Its handler must cope with
  // a dialog that no longer exists.
  QMetaObject::invokeMethod(keep.data(), "clicked");
  EXPECT_TRUE(events.empty());
}

TEST(DialogsErrorLines, MessageSplitting) {
  struct Case {
    const char* message;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"first\r\nsecond\n", {"first", "second"}},
      {"one line", {"one line"}},
      {"", {}},
      {"a\n\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"keeps\r inside", {"keeps\r inside"}},
  };
  // Lines end at a line feed, and a carriage return right before it is dropped, while one inside a
  // line stays. A final line feed adds no empty line, so "first\r\nsecond\n" gives two lines, but
  // "\n" alone gives one empty line and an empty message gives none.
  for (const auto& c : cases) EXPECT_EQ(modals::message_lines(c.message), c.lines) << c.message;
}

TEST_F(DialogsConfirm, ErrorNoticesCloseOnEveryAnswerAndStack) {
  std::vector<content::Subscription> keep;
  // The subscription is what carries the answer back to close the notice, so it is kept for as
  // long as the notice may be answered.
  keep.push_back(modals::error(stack, "Could not save", "disk full\r\nsecond line\n"));
  auto first = stack.of<Confirm>().front();
  EXPECT_TRUE(first->has_danger());
  EXPECT_EQ(first->width(), 460);
  EXPECT_EQ(buttons(), (std::vector<QString>{"cancel", "ok"}));
  std::vector<std::string> texts;
  for (auto* t : texts_in(named("dialog-body"))) {
    texts.push_back(t->text());
    EXPECT_EQ(t->color(), ui::look::current().palette->text_secondary);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"disk full", "second line"}));

  // A second error stacks above; closing it shows the first again.
  keep.push_back(modals::error(stack, "Second", ""));
  EXPECT_EQ(stack.size(), 2u);
  ASSERT_NE(named("dialog-body"), nullptr);
  // An empty message still gets a body, but one without a single text line.
  EXPECT_TRUE(texts_in(named("dialog-body")).empty());
  key(Qt::Key_Return);
  // The answer is handled later by the event loop, so the size has to be waited for rather than
  // read at once.
  QTRY_COMPARE(stack.size(), 1u);
  EXPECT_TRUE(first->element()->isVisible());
  key(Qt::Key_Escape);
  QTRY_VERIFY(stack.empty());

  for (const char* id : {"ok", "cancel", "dialog-close"}) {
    SCOPED_TRACE(id);
    keep.push_back(modals::error(stack, "Again", "x"));
    // The loop shows a new notice for each of the three buttons, as any answer closes it.
    click(named(QString::fromLatin1(id)));
    QTRY_VERIFY(stack.empty());
  }
  EXPECT_EQ(probe->keys + probe->presses, 0);
}

// A sentence longer than the card is read whole, in every language, in a small window.
TEST_F(DialogsConfirm, AnErrorNoticeShowsItsWholeSentence) {
  // A small window leaves the card little room, which is where long sentences would be cut first.
  window.resize(900, 560);
  std::vector<content::Subscription> keep;
  for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
    const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
    SCOPED_TRACE(std::string(locale.tag()));
    // The locale is set for the whole process, hence the return to English after the loop.
    i18n::set_locale(locale);
    keep.push_back(modals::error(stack, std::string(i18n::t(i18n::Key::center_unreadable_title)),
                                 i18n::t(i18n::Key::center_unreadable_save)));
    // Wrapped text can change the card's height and start another round of layout, so several
    // passes run before the measuring.
    for (int i = 0; i < 8; ++i) QApplication::processEvents();
    const auto texts = texts_in(named("dialog-body"));
    ASSERT_FALSE(texts.empty());
    // An empty result means that no part of this line is hidden within the card. The check after
    // it goes over the whole card and reports each fault as a failure of its own.
    for (auto* t : texts) EXPECT_EQ(ui::fit::check::hidden_part(*t, card()), "") << t->text();
    for (const auto& fault : ui::fit::check::faults(*card())) ADD_FAILURE() << fault;
    // Nobody answers the notice here, so it is taken off by hand before the next language.
    stack.pop();
    keep.clear();
  }
  i18n::set_locale(i18n::Locale::english());
}

TEST_F(DialogsConfirm, QuestionsActOnlyWhenTheirDialogWasOnTop) {
  std::vector<std::string> answers;
  // Notes the kind of each answer that is acted on; anything but Accept and Action would show up
  // as "other".
  auto record = [&](const ConfirmEvent& e) {
    answers.push_back(std::holds_alternative<Accept>(e)   ? "accept"
                      : std::holds_alternative<Action>(e) ? "action"
                                                          : "other");
  };
  auto sub = modals::confirm(stack, question().action("copy", "Copy"), record);
  auto asked = stack.of<Confirm>().front();
  click(named("confirm-extra-0"));
  QTRY_COMPARE(answers.size(), 1u);
  EXPECT_EQ(stack.size(), 1u);  // an extra action leaves the question open

  // Covered by another dialog: its answer closes nothing and is not acted on.
  show(Confirm("Above", 460));
  // Calls the covered dialog directly, because a key press would go to the dialog above it.
  asked->enter();
  // Gives a queued answer the chance to arrive; without this the two checks below would pass
  // before anything could have happened.
  QCoreApplication::processEvents();
  EXPECT_EQ(answers, std::vector<std::string>{"action"});
  EXPECT_EQ(stack.size(), 2u);
  stack.pop();
  // With the upper dialog gone the question is on top again, so this time its answer counts and
  // closes it.
  key(Qt::Key_Return);
  QTRY_COMPARE(answers.size(), 2u);
  EXPECT_EQ(answers.back(), "accept");
  EXPECT_TRUE(stack.empty());
}

TEST_F(DialogsConfirm, SubscriptionsDeliverLaterAndDropEventsOfGoneViews) {
  auto d = std::make_shared<Confirm>(question());
  int heard = 0;
  // sub_in hands events over through the event loop, together with the dialog that sent them, so
  // the callback does not run inside the dialog's own call.
  auto sub = modals::sub_in<Confirm>(&window, d,
                                     [&](const std::shared_ptr<Confirm>& v, const ConfirmEvent&) {
                                       EXPECT_EQ(v, d);
                                       ++heard;
                                     });
  d->escape();
  EXPECT_EQ(heard, 0);  // not while the dialog is still answering
  QTRY_COMPARE(heard, 1);

  // Queued, then the view goes: dropped, and the subscription has ended.
  d->escape();
  // This is the test's only reference, so the subscription must not keep the dialog alive by
  // itself: the queued event finds no view and is dropped.
  d.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(heard, 1);

  // A dropped subscription hears nothing more, even of events already queued.
  auto e = std::make_shared<Confirm>(question());
  auto sub2 = modals::sub_in<Confirm>(&window, e, [&](const auto&, const auto&) { ++heard; });
  e->escape();
  // Here the dialog stays alive, so ending the subscription is the one thing that can stop the
  // event already queued. The count therefore stays at 1.
  sub2.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace tarnwick::dialogs::confirm
