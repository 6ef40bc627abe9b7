// The scheme editor and the scheme import dialog on a real (offscreen) window: live colour
// editing through the hex field and the picker, swatches, contrast, the save checks; import
// rows with their final names, the replace choice, failures and the dialog's answers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/scheme_dialogs/scheme_editor.hpp"
#include "terminal/scheme_dialogs/scheme_import.hpp"
#include "terminal/schemes/colors.hpp"
#include "terminal/schemes/names.hpp"
#include "terminal/schemes/scheme_list.hpp"
#include "terminal/schemes/user_schemes.hpp"
#include "terminal/ui/color_picker.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/motion.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::schemes {
namespace {

using Slot = scheme_editor::Slot;

// Each test gets its own window, fills it through edit(), acts by widget id or by calling the
// dialog directly, then reads the dialog's state, the visible texts and the events collected in
// edits_ or imports_.
class SchemeDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    // This switch is global and not part of the window, so TearDown sets it back for whatever test
    // runs next.
    ui::motion::set_reduce_motion(true);
    window_.resize(1200, 900);
    // The layout installs itself on window_, which then owns it. edit() and open_import() reach it
    // through window_.layout(), so it has to exist before either is called.
    new QVBoxLayout(&window_);
    window_.show();
    // Visibility checks, clicks and pixel grabs need a window that is really on screen. A failure
    // here is fatal, and gtest then skips the test body.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  // Both dialogs are dropped before settle(), so that deletions they post are carried out while
  // window_ still exists.
  void TearDown() override {
    editor_.reset();
    import_.reset();
    ui::motion::set_reduce_motion(false);
    settle();
  }
  // Handling one event can post another, hence several rounds. processEvents() called outside an
  // event loop leaves deleteLater() requests waiting, so these are delivered by hand; otherwise
  // widgets already given up could still be found.
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Gives the first visible widget with this object name that is also a T. A hidden widget counts
  // as absent, so a null result means "not on screen" rather than "never built".
  template <class T = QWidget>
  T* find(const char* id) const {
    for (QWidget* w : window_.findChildren<QWidget*>(QString::fromLatin1(id)))
      if (auto* hit = dynamic_cast<T*>(w); hit && w->isVisible()) return hit;
    return nullptr;
  }
  void click(const char* id) {
    QWidget* w = find(id);
    // A fatal assertion in a helper returns from the helper alone; the calling test goes on after
    // a missing widget.
    ASSERT_TRUE(w) << id;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
  }
  // The whole text must match, so a longer line that merely contains the wanted words does not
  // count.
  bool shows(const std::string& wanted) const {
    for (auto* w : window_.findChildren<QWidget*>()) {
      auto* t = dynamic_cast<ui::controls::Text*>(w);
      if (t && t->isVisible() && t->text() == wanted) return true;
    }
    return false;
  }
  static UserScheme sample(std::string name) {
    auto s = user_schemes::to_user(theme::TARNWICK_DARK);
    s.name = std::move(name);
    return s;
  }
  // Opens the editor in the window and records its events in edits_. Without a `taken` function of
  // its own, a test gets a check against every registered name, with no exception for the scheme
  // being edited.
  void edit(UserScheme s, std::optional<std::string> previous = std::nullopt,
            SchemeEditor::TakenFn taken = {}) {
    if (!taken) taken = [](std::string_view n) { return user_schemes::name_taken(n); };
    editor_ = std::make_shared<SchemeEditor>(std::move(s), std::move(previous), std::move(taken));
    sub_ = editor_->events().subscribe([this](const SchemeEditorEvent& e) { edits_.push_back(e); });
    window_.layout()->addWidget(editor_->element());
    settle();
  }
  // setText() swaps the whole text in one step and emits textChanged but not textEdited, so the
  // editor sees one change and no half-typed values.
  void type_hex(const QString& text) {
    editor_->hex_input()->setText(text);
    settle();
  }

  // Members are destroyed in reverse order, so window_, declared first, outlives the dialogs and
  // subscriptions below it.
  QWidget window_;
  std::shared_ptr<SchemeEditor> editor_;
  std::shared_ptr<SchemeImport> import_;
  content::Subscription sub_;
  std::vector<SchemeEditorEvent> edits_;
  std::vector<SchemeImportEvent> imports_;
};

TEST_F(SchemeDialogs, TypedColoursAreTakenWhenTheyReadAndChangeSomething) {
  auto s = sample("Mine");
  s.background = 0x1E1E1E;
  edit(s);
  EXPECT_EQ(editor_->hex_input()->text(), "#1E1E1E");
  // The short form doubles each digit: a, b, c become AA, BB, CC. The field must not be rewritten
  // to the long form while the user is typing.
  type_hex("#abc");
  EXPECT_EQ(editor_->scheme().background, 0xAABBCCu);
  EXPECT_EQ(editor_->hex_input()->text(), "#abc") << "the typed text stays as typed";
  EXPECT_EQ(editor_->picker()->rgb(), 0xAABBCCu);
  EXPECT_EQ(editor_->preview_scheme().background, theme::Color::rgb(0xAABBCC));

  // Five digits are neither the short nor the long form, so the last good colour stays, even after
  // the focus leaves the field.
  type_hex("12345");
  EXPECT_EQ(editor_->scheme().background, 0xAABBCCu);
  editor_->name_input()->setFocus();  // the hex field loses the focus
  settle();
  EXPECT_EQ(editor_->hex_input()->text(), "12345");
  EXPECT_EQ(editor_->scheme().background, 0xAABBCCu);

  type_hex("red");
  EXPECT_EQ(editor_->scheme().background, 0xAABBCCu);
  type_hex("0xAABBCC");
  EXPECT_EQ(editor_->scheme().background, 0xAABBCCu) << "the colour it holds changes nothing";
  EXPECT_EQ(editor_->hex_input()->text(), "0xAABBCC");
}

// Text that is no colour is not silently ignored: the field is marked and a line says why,
// until the text is a colour again or another colour is picked.
TEST_F(SchemeDialogs, AHexTextThatIsNoColourMarksTheFieldAndSaysWhy) {
  edit(sample("Mine"));
  const std::string why = "Not a color: type # and six hex digits, such as #1E90FF.";
  auto marked = [&] { return find("scheme-hex-mark") != nullptr; };
  EXPECT_FALSE(marked());
  EXPECT_FALSE(shows(why));
  // The length is right here and only the last character is no hex digit, so this covers a
  // different refusal from "red".
  type_hex("#12345G");
  EXPECT_TRUE(marked());
  EXPECT_TRUE(shows(why));
  type_hex("#123456");
  EXPECT_FALSE(marked());
  EXPECT_FALSE(shows(why));
  EXPECT_EQ(editor_->scheme().background, 0x123456u);
  type_hex("red");
  EXPECT_TRUE(shows(why));
  EXPECT_TRUE(marked());
  click("scheme-ansi1");
  EXPECT_FALSE(marked());
  EXPECT_FALSE(shows(why));
}

TEST_F(SchemeDialogs, PickerChangesRoundHalvesUpAndRewriteTheText) {
  edit(sample("Mine"));
  // 127.5 must become 128, which is 0x80; cutting off the fraction would give 0x7F. The result is
  // read without settle(), so the change has to be applied within the call.
  editor_->picker_changed(theme::Hsla{0, 0, 0.5f, 1});  // every channel 127.5
  EXPECT_EQ(editor_->scheme().background, 0x808080u);
  EXPECT_EQ(editor_->hex_input()->text(), "#808080");
  editor_->picker_changed(std::nullopt);
  EXPECT_EQ(editor_->scheme().background, 0x808080u) << "no colour changes nothing";
  // The picker's own report goes the same way.
  editor_->picker()->pick(theme::Hsla{0, 1, 0.5f, 1});
  settle();
  EXPECT_EQ(editor_->scheme().background, 0xFF0000u);
  EXPECT_EQ(editor_->hex_input()->text(), "#FF0000");
}

TEST_F(SchemeDialogs, SwatchesPickAndFrameTheEditedColour) {
  edit(sample("Mine"));
  EXPECT_TRUE(shows("Background"));
  click("scheme-ansi9");
  EXPECT_EQ(editor_->picked(), Slot::ansi(9));
  EXPECT_TRUE(shows("Bright Red \u00B7 9"));
  EXPECT_EQ(editor_->hex_input()->text().toStdString(), color_hex(editor_->scheme().ansi[9]));
  // Typed text goes to the picked slot, now ANSI 9, and no longer to the background the editor
  // opens with.
  type_hex("#010203");
  EXPECT_EQ(editor_->scheme().ansi[9], 0x010203u);
  // The edited colour's square is framed in the text colour, the others in the border colour;
  // the frame moves with the pick.
  auto frame = [&](const char* id) {
    // The widget is drawn into an image and one pixel is read just inside the left edge at mid
    // height, where the frame runs. A missing widget yields an invalid QColor, which fails the
    // comparison instead of crashing.
    QWidget* w = find(id);
    return w ? w->grab().toImage().pixelColor(1, w->height() / 2) : QColor();
  };
  const auto& p = *ui::look::current().palette;
  EXPECT_EQ(frame("scheme-ansi9"), ui::qcolor(p.text));
  EXPECT_EQ(frame("scheme-ansi1"), ui::qcolor(p.border));
  click("scheme-ansi1");
  EXPECT_TRUE(shows("Red \u00B7 1"));
  EXPECT_EQ(frame("scheme-ansi1"), ui::qcolor(p.text));
  EXPECT_EQ(frame("scheme-ansi9"), ui::qcolor(p.border));
  click("scheme-base1");
  EXPECT_EQ(editor_->picked(), (Slot{Slot::Kind::Foreground, 0}));
  EXPECT_TRUE(shows("Foreground"));
}

TEST_F(SchemeDialogs, TheContrastLineWarnsBelowFourAndAHalf) {
  struct Case {
    std::uint32_t fg, bg;
    std::string text;
    bool low;
  };
  // Equal colours give the lowest ratio, 1.0. Black on white gives (1 + 0.05) / (0 + 0.05) = 21,
  // the highest.
  for (const auto& c :
       {Case{0x777777, 0x777777,
             "Text contrast is only 1.0:1 and may be hard to read (4.5:1 or more is advised).",
             true},
        Case{0x000000, 0xFFFFFF, "Text contrast 21.0:1: easy to read.", false}}) {
    auto s = sample("Mine");
    s.foreground = c.fg;
    s.background = c.bg;
    const auto line = scheme_editor::contrast_line(s);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.low, c.low);
  }
  // In the open editor the line follows each edit, in the danger colour while it is low.
  auto s = sample("Mine");
  s.foreground = 0x777777;
  s.background = 0x777777;
  edit(s);
  const auto& p = *ui::look::current().palette;
  // The pointer is kept across the edit below, so the line must be updated in place; a rebuilt
  // label would leave it dangling.
  auto* shown = find<ui::controls::Text>("scheme-contrast");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->color(), p.danger);
  // This changes the background only. Grey 0x777777 has a luminance of about 0.184, so against
  // black the ratio is 0.234 / 0.05, about 4.7 and just over the limit.
  type_hex("#000000");
  EXPECT_EQ(shown->text(), "Text contrast 4.7:1: easy to read.");
  EXPECT_EQ(shown->color(), p.text_muted);
}

TEST_F(SchemeDialogs, TheColourRowNamesShowWhole) {
  edit(sample("Ocean"));
  for (const auto* name : {"Normal", "Bright"}) {
    SCOPED_TRACE(name);
    const ui::controls::Text* label = nullptr;
    for (auto* w : window_.findChildren<QWidget*>())
      if (auto* t = dynamic_cast<ui::controls::Text*>(w); t && t->isVisible() && t->text() == name)
        label = t;
    ASSERT_TRUE(label);
    // sizeHint() is the width the label asks for to show its text, so anything narrower would cut
    // it.
    EXPECT_GE(label->width(), label->sizeHint().width()) << "the name is cut";
  }
}

// The `taken` function leaves out "Ocean", the scheme's own name, so saving under it in another
// case is allowed. All cases run on one editor, so each must also clear the message left by the
// one before.
TEST_F(SchemeDialogs, SaveRefusesBlankAndTakenNamesUntilTheNameIsEdited) {
  edit(sample("Ocean"), "Ocean",
       [](std::string_view n) { return user_schemes::name_taken(n, std::string_view("Ocean")); });
  struct Case {
    const char* typed;
    const char* error;  // nullptr: saved
  };
  for (const auto& c : {Case{"   ", "Please enter a name."},
                        Case{"dracula", "There is already a scheme called \u201Cdracula\u201D."},
                        Case{" OCEAN ", nullptr}}) {
    SCOPED_TRACE(c.typed);
    edits_.clear();
    editor_->name_input()->setText(QString::fromUtf8(c.typed));
    settle();
    EXPECT_FALSE(editor_->error()) << "an edit takes a message away";
    click("scheme-save");
    if (c.error) {
      EXPECT_EQ(editor_->error(), c.error);
      EXPECT_TRUE(edits_.empty());
      click("scheme-save");
      EXPECT_TRUE(edits_.empty()) << "a standing message blocks Save";
    } else {
      ASSERT_EQ(edits_.size(), 1u);
      const auto& save = std::get<editor_answer::Save>(edits_[0]);
      // The name is saved without its outer spaces but in the case typed, while `previous` keeps
      // the old spelling.
      EXPECT_EQ(save.scheme.name, "OCEAN");
      EXPECT_EQ(save.previous, "Ocean");
    }
  }
}

TEST_F(SchemeDialogs, RestoreKeepsTheTypedNameAndKeysDoWhatTheyShould) {
  auto s = sample("Mine");
  s.based_on = "Nord";
  edit(s);
  EXPECT_TRUE(shows("Based on Nord"));
  editor_->name_input()->setText("Renamed");
  type_hex("#123456");
  editor_->set_light(true);
  settle();
  EXPECT_EQ(editor_->scheme().appearance, Shade::Light);
  click("scheme-restore");
  // Restore brings back the colours and the shade the editor was opened with; the name is the one
  // edit that survives.
  EXPECT_EQ(editor_->scheme().background, s.background);
  EXPECT_EQ(editor_->scheme().appearance, Shade::Dark);
  EXPECT_EQ(editor_->name_input()->text(), "Renamed");
  EXPECT_EQ(editor_->hex_input()->text().toStdString(), color_hex(s.background));

  editor_->enter();
  settle();
  EXPECT_TRUE(edits_.empty()) << "Enter does nothing";
  editor_->escape();
  settle();
  ASSERT_EQ(edits_.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<editor_answer::Cancel>(edits_[0]));
  // The editor only reports its answer and stays on screen, so the close button can still be
  // clicked after escape() and adds a second event.
  click("dialog-close");
  EXPECT_EQ(edits_.size(), 2u);
}

// ---- import ----

struct ImportCase : SchemeDialogs {
  // Opens the import dialog with every row ticked. The ticks are counted before `found` is moved
  // away.
  void open_import(std::vector<FoundScheme> found, SchemeImport::Failed failed = {},
                   std::function<NameClash(std::string_view)> clash = {}) {
    if (!clash)
      clash = [](std::string_view name) {
        const auto* s = user_schemes::find(name);
        // A hit counts only if its name matches under same_name(); is_mine() then separates a
        // scheme that may be replaced from a built-in one.
        if (!s || !same_name(s->name, name)) return NameClash::Free;
        return is_mine(*s) ? NameClash::User : NameClash::BuiltIn;
      };
    std::set<std::size_t> ticked;
    for (std::size_t i = 0; i < found.size(); ++i) ticked.insert(i);
    import_ = std::make_shared<SchemeImport>(std::move(found), std::move(failed), ticked, clash);
    isub_ =
        import_->events().subscribe([this](const SchemeImportEvent& e) { imports_.push_back(e); });
    window_.layout()->addWidget(import_->element());
    settle();
  }
  static FoundScheme found(std::string name, std::string file = "a.json") {
    return {sample(std::move(name)), std::move(file), "Windows Terminal"};
  }
  std::vector<std::optional<std::string>> names() const { return import_->final_names(); }
  content::Subscription isub_;
};

TEST_F(ImportCase, FinalNamesFollowTicksTheReplaceChoiceAndTheRegistry) {
  const auto& mine = user_schemes::make(sample("ocean"));
  user_schemes::replace({{&mine, sample("ocean")}});
  open_import({found("Ocean"), found("Ocean"), found("Nord")});
  using N = std::optional<std::string>;
  // "Ocean" clashes with the user's "ocean" regardless of case. The first row takes (2), which
  // pushes the second to (3), and "Nord" clashes with a built-in scheme.
  EXPECT_EQ(names(), (std::vector<N>{"Ocean (2)", "Ocean (3)", "Nord (2)"}));
  EXPECT_TRUE(find("scheme-import-overwrite")) << "a user scheme of that name exists";
  EXPECT_TRUE(shows("saved as \u201COcean (2)\u201D"));

  click("scheme-import-overwrite");
  EXPECT_TRUE(import_->replace());
  // Only one row can replace the user's scheme, so the second "Ocean" still gets a number. The
  // choice does not reach built-in schemes, so "Nord (2)" stays.
  EXPECT_EQ(names(), (std::vector<N>{"Ocean", "Ocean (2)", "Nord (2)"}));
  EXPECT_TRUE(shows("replaces your scheme of that name"));

  click("scheme-found0");  // unticked: its name goes to the next row
  EXPECT_EQ(names(), (std::vector<N>{std::nullopt, "Ocean", "Nord (2)"}));
  // With the user schemes gone, "Ocean" is free without replacing anything. This also keeps
  // "ocean" out of the tests that follow.
  user_schemes::replace({});
  import_->refresh();
  settle();
  EXPECT_FALSE(find("scheme-import-overwrite")) << "asked anew at every drawing";

  import_->enter();
  settle();
  ASSERT_EQ(imports_.size(), 1u);
  const auto& saved = std::get<import_answer::Save>(imports_[0]).schemes;
  // Unticked rows are left out, so saved[0] comes from the second row. Unlike in the editor, Enter
  // confirms here.
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].name, "Ocean");
  EXPECT_EQ(saved[1].name, "Nord (2)");
}

TEST_F(ImportCase, NothingTickedImportsNothingAndFailuresAreLines) {
  open_import({}, {{"a.itermcolors", "No background color."}, {"p.toml", "not a file"}});
  EXPECT_TRUE(shows("The chosen files hold no scheme Tarnwick Terminal can import."));
  EXPECT_TRUE(shows("a.itermcolors: No background color."));
  EXPECT_TRUE(shows("p.toml: not a file"));
  EXPECT_FALSE(find("scheme-found0"));
  auto* go = find("scheme-import-go");
  ASSERT_TRUE(go);
  EXPECT_TRUE(go->graphicsEffect()) << "Import 0 at half opacity";
  // The button and Enter are separate ways to confirm, and with no row ticked neither may send an
  // answer. Cancelling must still work.
  click("scheme-import-go");
  import_->enter();
  settle();
  EXPECT_TRUE(imports_.empty());
  import_->escape();
  settle();
  ASSERT_EQ(imports_.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<import_answer::Cancel>(imports_[0]));
}

TEST_F(ImportCase, ABlankNameIsSavedUnderTheFilesStem) {
  open_import({found("", "Harbour.conf"), found("  ", "")});
  using N = std::optional<std::string>;
  // The first row falls back to its file name without the extension. The second has only spaces
  // for a name and no file either, so it ends at the fixed word.
  EXPECT_EQ(names(), (std::vector<N>{"Harbour", "scheme"}));
}

}  // namespace
}  // namespace tarnwick::schemes
