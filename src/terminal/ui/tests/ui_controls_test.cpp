// The thin widgets over the style functions: icons found and tinted, tooltips, buttons that
// grow with their labels, form rows, cards and navigation items.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "icons/current.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/form.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tip.hpp"

namespace tarnwick::ui {
namespace {

using theme::DARK;
using theme::LIGHT;

TEST(UiIcons, TheControlsFindTheirIconsAndTintThem) {
  for (const char* name : {"check", "help", "eye", "eye-off", "x", "chevron", "folder", "file"}) {
    EXPECT_TRUE(controls::has_icon(controls::icon_path(name))) << name;
    EXPECT_TRUE(controls::has_icon(controls::own_icon_path(name))) << name;
  }
  EXPECT_EQ(controls::icon_path("check"), "icons/tarnwick/regular/check.svg");
  EXPECT_EQ(controls::own_icon_path("check"), "icons/check.svg");
  EXPECT_FALSE(controls::has_icon(controls::icon_path("no-such-icon")));

  // Every drawn pixel has the tint's colour; only coverage varies.
  const QImage img =
      controls::tinted(controls::icon_path("x"), Color::rgb(0xD23B41), 16, 1).toImage();
  ASSERT_EQ(img.size(), QSize(16, 16));
  int drawn = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.alpha() < 128) continue;
      ++drawn;
      EXPECT_NEAR(c.red(), 0xD2, 2);
      EXPECT_NEAR(c.green(), 0x3B, 2);
      EXPECT_NEAR(c.blue(), 0x41, 2);
    }
  EXPECT_GT(drawn, 10);
  // A missing asset draws nothing rather than failing.
  const QImage none =
      controls::tinted(controls::icon_path("no-such-icon"), Color::rgb(0xFFFFFF), 8, 1).toImage();
  EXPECT_EQ(none.pixelColor(4, 4).alpha(), 0);
}

// Icons the kit does not draw itself come from the installed source, tinted like its own.
TEST(UiIcons, IconsBeyondTheKitsOwnComeFromTheInstalledSource) {
  const std::string lent = controls::icon_path("lent-drawing");
  EXPECT_FALSE(controls::has_icon(lent));
  controls::set_asset_source([lent](std::string_view path) -> std::optional<std::string> {
    if (path != lent) return std::nullopt;
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">)"
           R"(<rect x="2" y="2" width="12" height="12" fill="#000"/></svg>)";
  });
  EXPECT_TRUE(controls::has_icon(lent));
  EXPECT_TRUE(controls::has_icon(controls::icon_path("check"))) << "the kit's own still win";
  const QImage img = controls::tinted(lent, Color::rgb(0x2F7BF6), 16, 1).toImage();
  EXPECT_EQ(img.pixelColor(8, 8), QColor(0x2F, 0x7B, 0xF6));
  EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0);
  controls::set_asset_source(nullptr);
  EXPECT_FALSE(controls::has_icon(controls::icon_path("lent-drawing-too")));
}

// An installed lookup wins where it has an icon; elsewhere the current file pack's drawing, and
// with plain the kind's interface icon.
TEST(UiIcons, FileIconsComeFromTheInstalledLookupElseThePackElseTheKind) {
  icons::set_current({});
  EXPECT_EQ(controls::file_icon_path("notes.txt", false, false), controls::icon_path("file-text"));
  EXPECT_EQ(controls::file_icon_path("src", true, true), controls::icon_path("folder"));
  EXPECT_EQ(controls::file_icon_path("noext", false, false), controls::icon_path("file"));
  controls::set_file_icon_lookup([](std::string_view name, bool folder, bool light) {
    if (folder || !name.ends_with(".rs")) return std::string();
    return std::string(light ? "icons/files/rust-light.svg" : "icons/files/rust.svg");
  });
  EXPECT_EQ(controls::file_icon_path("main.rs", false, true), "icons/files/rust-light.svg");
  EXPECT_EQ(controls::file_icon_path("main.rs", false, false), "icons/files/rust.svg");
  EXPECT_EQ(controls::file_icon_path("main.rs", true, false), controls::icon_path("folder"));
  EXPECT_EQ(controls::file_icon_path("a.txt", false, false), controls::icon_path("file-text"));
  auto* w = controls::file_icon("x.txt", false, false, Color::rgb(0x858993), 16);
  EXPECT_EQ(w->path(), controls::icon_path("file-text"));
  delete w;
  controls::set_file_icon_lookup(nullptr);
  EXPECT_EQ(controls::file_icon_path("main.rs", false, false), controls::icon_path("file-code"));

  // A file pack's drawings keep their own colours; plain kinds follow the interface pack.
  icons::set_current({"phosphor", "bold", "material"});
  EXPECT_EQ(controls::file_icon_path("main.rs", false, false), "file-icons/material/rust.svg");
  EXPECT_EQ(controls::icon_path("folder"), "icons/phosphor/bold/folder.svg");
  EXPECT_TRUE(controls::own_colours("file-icons/material/rust.svg"));
  EXPECT_FALSE(controls::own_colours(controls::icon_path("folder")));
  controls::set_asset_source([](std::string_view path) -> std::optional<std::string> {
    if (path != "file-icons/test/red.svg") return std::nullopt;
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">)"
                       R"(<rect width="16" height="16" fill="#FF0000"/></svg>)");
  });
  const QImage drawn =
      controls::tinted("file-icons/test/red.svg", Color::rgb(0x2F7BF6), 16, 1).toImage();
  EXPECT_EQ(drawn.pixelColor(8, 8), QColor(0xFF, 0, 0)) << "not tinted";
  controls::set_asset_source(nullptr);
  icons::set_current({});
}

TEST(UiTips, NoteLinesSplitAndPlainTipsShowOneLine) {
  motion::Tip notes({{"one\n\nthree", false}, {"warn\nagain", true}, {"end\n", false}}, true, DARK,
                    nullptr);
  const auto& pieces = notes.shown_lines();
  ASSERT_EQ(pieces.size(), 7u);
  EXPECT_EQ(pieces[1].text, "");  // two line feeds in a row give an empty middle line
  EXPECT_TRUE(pieces[3].warn);
  EXPECT_TRUE(pieces[4].warn);
  EXPECT_EQ(pieces[6].text, "");  // a trailing line feed gives an empty last line
  EXPECT_LE(notes.sizeHint().width(), 4 + 320 + 6);

  motion::Tip plain({{"first", true}, {"second", false}}, false, DARK, nullptr);
  ASSERT_EQ(plain.shown_lines().size(), 1u);
  EXPECT_EQ(plain.shown_lines()[0].text, "first");
  EXPECT_FALSE(plain.shown_lines()[0].warn);
  motion::Tip long_plain({{std::string(300, 'w'), false}}, false, DARK, nullptr);
  EXPECT_GT(long_plain.sizeHint().width(), 600);  // one line however long
  motion::Tip empty({}, false, DARK, nullptr);
  EXPECT_EQ(empty.shown_lines().size(), 1u);
}

TEST(UiTips, ShownInsideTheWindowAndReplacedByTheNextBuilder) {
  QWidget window;
  window.resize(400, 120);
  auto* target = new QWidget(&window);
  target->setGeometry(350, 100, 40, 16);  // near the corner
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  motion::tip(target, "first");
  motion::tip_view(target, {{"second, much longer than the first", false}}, false);
  motion::show_tip_now(target);
  motion::Tip* tip = motion::shown_tip(target);
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->shown_lines()[0].text, "second, much longer than the first");
  EXPECT_EQ(tip->parentWidget(), &window);
  EXPECT_GE(tip->x(), 8);
  EXPECT_LE(tip->geometry().right(), window.width() - 8 - 1);
  QTest::mousePress(target, Qt::LeftButton);  // a press closes it
  EXPECT_FALSE(motion::shown_tip(target));
  QTest::mouseRelease(target, Qt::LeftButton);
}

TEST(UiControls, ButtonsGrowWithTheirLabelsAndReportClicks) {
  controls::Button* short_one = controls::button("a", Btn::Primary, "OK", DARK);
  controls::Button* long_one =
      controls::button("b", Btn::Primary, "Connect to every saved host now", DARK);
  EXPECT_EQ(short_one->sizeHint().height(), 30);
  EXPECT_GT(long_one->sizeHint().width(), short_one->sizeHint().width() * 4);
  EXPECT_EQ(short_one->objectName(), "a");
  QSignalSpy clicks(short_one, &motion::Fade::clicked);
  short_one->resize(short_one->sizeHint());
  short_one->show();
  QTest::mouseClick(short_one, Qt::LeftButton);
  QTest::mouseClick(short_one, Qt::RightButton);
  EXPECT_EQ(clicks.count(), 1);
  // A ghost button at rest shows no background at all.
  controls::Button* ghost = controls::button("g", Btn::Ghost, "Cancel", LIGHT);
  EXPECT_EQ(ghost->background().a(), 0);
  delete short_one;
  delete long_one;
  delete ghost;
}

// A label keeps its last measure for the layouts that ask again; every change measures anew.
TEST(UiControls, TextMeasuresAgainAfterEachChange) {
  controls::Text text("Unlock", TextKind::Label, DARK.text);
  const std::string longer = "Unlock the vault to connect to the build server of the night shift";
  EXPECT_EQ(text.sizeHint(), controls::wrapped_size(TextKind::Label, "Unlock", 0));
  text.set_text(longer);
  EXPECT_EQ(text.sizeHint(), controls::wrapped_size(TextKind::Label, longer, 0));
  text.set_wrap_width(120);
  EXPECT_EQ(text.sizeHint(), controls::wrapped_size(TextKind::Label, longer, 120));
  EXPECT_GT(text.sizeHint().height(), controls::wrapped_size(TextKind::Label, longer, 0).height());
  text.set_wrap_width(0);
  EXPECT_EQ(text.sizeHint(), controls::wrapped_size(TextKind::Label, longer, 0));
}

// The lowest row a widget draws anything in, -1 when it draws nothing.
int last_ink_row(QWidget& w) {
  QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
  int last = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) > 0) last = y;
  return last;
}

// A wrapped text is as tall as the lines it draws: ink in its last line box, and none beyond.
TEST(UiControls, AWrappedTextTakesTheLinesItDraws) {
  struct Case {
    TextKind kind;
    const char* text;
    int width;
  };
  const Case cases[] = {
      {TextKind::Label, "The master password protects every password saved on this computer.", 420},
      {TextKind::Label, "The master password protects every password saved on this computer.", 200},
      {TextKind::Small, "Lock after this much idle time. Locking forgets the master password.",
       180},
      {TextKind::Small, "Connect to a jump host first, then through it to this server.", 300},
      {TextKind::Label,
       "\u4e3b\u5bc6\u7801\u4fdd\u62a4\u672c\u673a\u4e0a\u4fdd\u5b58\u7684\u6240\u6709\u5bc6\u7801"
       "\u3002"
       "\u5982\u679c\u5fd8\u8bb0\u4e86\u5b83\uff0c\u4fdd\u5b58\u7684\u5bc6\u7801\u5c06\u65e0\u6cd5"
       "\u627e\u56de\u3002",
       160},
  };
  for (const Case& c : cases) {
    controls::Text text(c.text, c.kind, DARK.text);
    text.set_wrap_width(c.width);
    const QSize size = text.sizeHint();
    text.resize(size);
    const int line = static_cast<int>(text_style(c.kind).line_px);
    ASSERT_GT(size.height(), line) << c.text << " at " << c.width;
    EXPECT_GE(last_ink_row(text), size.height() - line)
        << c.text << " at " << c.width << ": " << size.height() / line << " lines measured";
  }
}

// A text that wraps to its room, given the width it asks for (a status centred in a wide
// pane), draws on the one line it measured: a last word carried over would be cut off.
TEST(UiControls, AWrappingTextGivenItsOwnWidthDrawsOnOneLine) {
  const std::pair<TextKind, const char*> cases[] = {
      {TextKind::Label, "SFTP is not enabled on the server"},
      {TextKind::Label, "The server refused the connection. Check the port."},
      {TextKind::Small, "Reconnecting in 20 s (try 4 of 9); press Esc to cancel."},
      {TextKind::Small, "Only saved connections can open the file panel"},
      {TextKind::Label, "Cannot open /srv/www/releases/2026-12: No such file or folder"},
  };
  for (const auto& [kind, words] : cases) {
    controls::Text text(words, kind, DARK.text);
    text.set_wrap_to_width(true);
    const int width = text.sizeHint().width();
    const int line = static_cast<int>(text_style(kind).line_px);
    ASSERT_EQ(text.heightForWidth(width), line) << words;
    text.resize(width, 4 * line);
    EXPECT_LT(last_ink_row(text), line) << words << " at " << width << " px drew past its one line";
  }
}

TEST(UiControls, ToggleCheckboxAndInputBox) {
  controls::Toggle* t = controls::toggle("t", false, DARK);
  QSignalSpy flips(t, &controls::Toggle::clicked);
  t->show();
  QTest::mouseClick(t, Qt::LeftButton);
  EXPECT_EQ(flips.count(), 1);
  EXPECT_FALSE(t->on());  // the holder flips it, not the switch
  EXPECT_EQ(t->size(), QSize(32, 18));

  controls::Checkbox* c = controls::checkbox("c", false, "Remember this host", DARK);
  QSignalSpy ticks(c, &controls::Checkbox::clicked);
  c->resize(c->sizeHint());
  c->show();
  QTest::mouseClick(c, Qt::LeftButton, {},
                    QPoint(c->width() - 4, c->height() / 2));  // on the label
  EXPECT_EQ(ticks.count(), 1);

  QWidget window;
  auto* edit = new QLineEdit;
  controls::InputBox* box = controls::input_box(edit, true, &window);
  auto* other = new QLineEdit(&window);
  other->move(0, 40);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::setActiveWindow(&window);
  edit->setFocus();
  EXPECT_TRUE(box->focused());
  other->setFocus();
  EXPECT_FALSE(box->focused());
  EXPECT_EQ(box->height(), 32);
  EXPECT_EQ(edit->font().pixelSize(), 12);
  // The text colour follows the palette given, there and back; giving the same one again
  // keeps it.
  for (const UiPalette* p : {&LIGHT, &LIGHT, &DARK}) {
    box->set_palette(*p);
    EXPECT_EQ(edit->palette().color(QPalette::Text), qcolor(p->text)) << p->light;
    EXPECT_EQ(edit->palette().color(QPalette::PlaceholderText), qcolor(p->text_muted));
  }
  delete t;
  delete c;
}

TEST(UiForm, RowsCardsAndNavigationItems) {
  QWidget page;
  auto* v = new QVBoxLayout(&page);
  auto* small_control = new QWidget;
  small_control->setFixedSize(20, 10);
  QWidget* row = form::form_row(DARK, "Label", std::nullopt, std::nullopt, small_control);
  auto* wide_control = new QWidget;
  wide_control->setFixedSize(300, 20);
  QWidget* squeezed = form::form_row(DARK, std::string(80, 'L'), std::string("sub"),
                                     std::vector<NoteLine>{{"help", false}}, wide_control);
  v->addWidget(row);
  v->addWidget(squeezed);
  page.resize(460, 200);
  page.show();
  QCoreApplication::processEvents();
  EXPECT_GE(row->height(), 36);
  // A long label gives way down to 120 px; the control keeps its natural width.
  EXPECT_EQ(wide_control->width(), 300);
  EXPECT_GE(squeezed->layout()->itemAt(0)->widget()->width(), 120);
  EXPECT_TRUE(squeezed->findChild<QWidget*>("help-" + QString(80, 'L')));

  // A short label alone takes only its own width beside a wide control, so the row fits a column
  // narrower than the shared label minimum would allow, and the label is still whole.
  QWidget narrow;
  auto* nv = new QVBoxLayout(&narrow);
  nv->setContentsMargins(0, 0, 0, 0);
  auto* segments = new QWidget;
  segments->setFixedSize(330, 20);
  QWidget* short_row = form::form_row(DARK, "Fit", std::nullopt, std::nullopt, segments);
  nv->addWidget(short_row);
  narrow.resize(400, 60);
  narrow.show();
  QCoreApplication::processEvents();
  EXPECT_LE(short_row->width(), 400);
  EXPECT_EQ(segments->width(), 330);
  EXPECT_LE(segments->geometry().right(), short_row->width());
  auto* fit = short_row->findChild<controls::Text*>();
  ASSERT_TRUE(fit);
  EXPECT_FALSE(fit->elided());

  // Cards made without a parent are owned here; they take their rows with them.
  const auto hairlines = [](std::vector<QWidget*> rows) {
    return std::unique_ptr<form::Card>(form::card_with(DARK, std::move(rows), 8))->hairlines();
  };
  EXPECT_EQ(hairlines({new QWidget}), 0);
  EXPECT_EQ(hairlines({new QWidget, new QWidget, new QWidget}), 2);
  EXPECT_EQ(hairlines({}), 0);

  form::NavItem* indented = form::nav_item("n", std::string("folder"), "Fonts", false, true, DARK);
  form::NavItem* plain = form::nav_item("m", std::nullopt, "General", true, false, DARK);
  EXPECT_EQ(indented->content_left(), 26);
  EXPECT_EQ(plain->content_left(), 10);
  EXPECT_EQ(plain->background(), DARK.active);  // active shows the pressed fill at rest
  EXPECT_EQ(indented->background().a(), 0);
  delete indented;
  delete plain;
}

TEST(UiForm, BoundsProbeReportsOnlyChanges) {
  QWidget window;
  auto cell = std::make_shared<QRect>();
  int frames = 0;
  auto* probe = new form::BoundsProbe(
      cell, [&] { ++frames; }, &window);
  probe->setGeometry(5, 6, 50, 20);
  window.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(*cell, QRect(5, 6, 50, 20));
  const int settled = frames;
  probe->setGeometry(5, 6, 50, 20);
  QCoreApplication::processEvents();
  EXPECT_EQ(frames, settled);
  probe->move(7, 6);
  QCoreApplication::processEvents();
  EXPECT_EQ(frames, settled + 1);
  EXPECT_EQ(cell->x(), 7);
}

}  // namespace
}  // namespace tarnwick::ui
