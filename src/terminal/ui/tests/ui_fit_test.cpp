// The kit's rule for texts and their boxes: cut lines end in "…" and the widget tells the whole
// in its tooltip; wrapped lines keep a path together; growing boxes stop at their maximum.

#include <gtest/gtest.h>

#include <set>

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include "i18n/i18n.hpp"
#include "terminal/ui/apart.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/form.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tests/fit_check.hpp"

namespace tarnwick::ui {
namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

TEST(UiFit, ALineIsCutOnlyWhenItDoesNotFit) {
  const QFont f = text_font(TextKind::Label);
  const QString text = s("Background & transparency");
  const int wide = static_cast<int>(std::ceil(QFontMetricsF(f).horizontalAdvance(text)));
  struct Case {
    int width;
    bool cut;
  };
  for (const Case c : {Case{wide, false}, Case{wide + 40, false}, Case{wide - 1, true},
                       Case{60, true}, Case{0, true}}) {
    SCOPED_TRACE(c.width);
    const fit::Line l = fit::line(f, text, c.width);
    EXPECT_EQ(l.cut, c.cut);
    if (c.cut) {
      EXPECT_TRUE(l.shown.isEmpty() || l.shown.endsWith(QChar(0x2026))) << l.shown.toStdString();
      EXPECT_LE(QFontMetricsF(f).horizontalAdvance(l.shown), c.width);
    } else {
      EXPECT_EQ(l.shown, text);
    }
  }
  EXPECT_EQ(fit::line(f, s("two\nlines"), 400).shown, s("two lines"));
}

TEST(UiFit, AWidgetTellsTheWholeOfACutTextOnly) {
  QWidget w;
  fit::tip(w, s("whole"), true);
  EXPECT_EQ(w.toolTip(), s("whole"));
  fit::tip(w, s("whole"), false);
  EXPECT_TRUE(w.toolTip().isEmpty());
  w.setToolTip(s("its own"));
  fit::tip(w, s("whole"), false);
  EXPECT_EQ(w.toolTip(), s("its own")) << "a tooltip of its own stays";
}

// What Qt's tooltip label shows of a tooltip: the text itself, or what a text document makes of
// it when Qt takes it for markup (a picture it names shows as one object character).
QString shown_by_qt(const QString& tip) {
  if (!Qt::mightBeRichText(tip)) return tip;
  QTextDocument doc;
  doc.setHtml(tip);
  return doc.toPlainText().replace(QChar::Nbsp, QLatin1Char(' '));
}

// A name, a path or a title from outside reaches a tooltip through the kit's cut label, `tip`
// and `set_tip`, and is shown word for word: never restyled, never a picture read from disk.
TEST(UiFit, ATooltipShowsATextFromOutsideWordForWord) {
  QTemporaryDir dir;
  QImage(4, 4, QImage::Format_RGB32).save(dir.filePath(s("seen.png")));
  const QString picture = s("<img src=\"%1\">").arg(dir.filePath(s("seen.png")));
  const QString texts[] = {s("<h1>x</h1>"),
                           picture,
                           s("<b>release</b>/<i>notes</i>"),
                           s("<p>first</p>\nsecond line"),
                           s("a < b && c > d"),
                           s("plain/path")};
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    QWidget root;
    root.resize(60, 30);
    auto* row = new QHBoxLayout(&root);
    auto* cut = controls::label(text.toStdString(), Color::rgb(0), &root);
    cut->set_elide(true);
    row->addWidget(cut, 1);
    QWidget set, fitted;
    fit::set_tip(set, text);
    fit::tip(fitted, text, true);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    for (QWidget* w : {static_cast<QWidget*>(cut), &set, &fitted}) {
      EXPECT_EQ(shown_by_qt(w->toolTip()), text);
      EXPECT_FALSE(shown_by_qt(w->toolTip()).contains(QChar::ObjectReplacementCharacter));
    }
    // The label Qt shows: its text, read as Qt reads it, is the text.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), cut->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(cut, &help);
    QLabel* label = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == QLatin1String("qtooltip_label") && top->isVisible())
        label = qobject_cast<QLabel*>(top);
    ASSERT_TRUE(label);
    EXPECT_EQ(shown_by_qt(label->text()), text);
    QToolTip::hideText();
    // Not cut any more: the tip goes, as it did before it was escaped.
    fit::tip(fitted, text, false);
    EXPECT_TRUE(fitted.toolTip().isEmpty());
  }
  EXPECT_EQ(fit::plain_tip(s("plain/path")), s("plain/path")) << "a plain text stays as it is";
}

// "~/.ssh/" on one line and "known_hosts" on the next is not a path anyone can read.
TEST(UiFit, WrappedLinesKeepAPathThatFitsWhole) {
  const QFont f = text_font(TextKind::Small);
  const QString path = s("~/.ssh/known_hosts");
  const int path_px = static_cast<int>(std::ceil(QFontMetricsF(f).horizontalAdvance(path)));
  const QString sentence =
      s("Updating deletes the old record from ~/.ssh/known_hosts (ssh will ask again too).");
  for (int width = path_px; width <= 460; width += 7) {
    SCOPED_TRACE(width);
    bool whole = false;
    for (const QString& line : fit::wrap(f, sentence, width)) {
      whole = whole || line.contains(path);
      EXPECT_LE(QFontMetricsF(f).horizontalAdvance(line), width + 1) << line.toStdString();
    }
    EXPECT_TRUE(whole);
  }
  // Every language's notes about the file, at the width the host-key questions wrap them.
  for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
    const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
    for (i18n::Key k : {i18n::Key::hostkey_changed_hint_system, i18n::Key::hostkey_first_note}) {
      const QString text = QString::fromUtf8(i18n::t_in(locale, k).data());
      if (!text.contains(path)) continue;
      SCOPED_TRACE(text.toStdString());
      bool whole = false;
      for (const QString& line : fit::wrap(f, text, 460)) whole = whole || line.contains(path);
      EXPECT_TRUE(whole);
    }
  }
  // A path wider than the line still breaks, at its slashes, rather than stick out.
  const QString deep = s("/srv/builds/nightly/artifacts/linux-x86_64/release/packages");
  for (const QString& line : fit::wrap(f, deep, 120))
    EXPECT_LE(QFontMetricsF(f).horizontalAdvance(line), 121) << line.toStdString();
  // What is drawn keeps the path as well: the wrapped text measures the lines `wrap` gives.
  EXPECT_EQ(controls::wrapped_size(TextKind::Small, sentence.toStdString(), 200).height(),
            static_cast<int>(fit::wrap(f, sentence, 200).size()) * 16);
  // A word wider than the line breaks inside itself rather than stick out of a narrow column;
  // the words beside it still break between them.
  const QString word =
      QString::fromUtf8("\xec\x9e\x88\xec\x8a\xb5\xeb\x8b\x88\xeb\x8b\xa4(fail2ban,");
  const QString wide = s("Blocked ") + word + s(" by the server");
  const int narrow = static_cast<int>(QFontMetricsF(f).horizontalAdvance(word)) * 2 / 3;
  const auto lines = fit::wrap(f, wide, narrow);
  QString again;
  for (const QString& line : lines) {
    EXPECT_LE(QFontMetricsF(f).horizontalAdvance(line), narrow + 1) << line.toStdString();
    again += line;
  }
  EXPECT_EQ(lines.front(), s("Blocked"));
  EXPECT_EQ(again.remove(QLatin1Char(' ')), QString(wide).remove(QLatin1Char(' ')));
  EXPECT_EQ(controls::wrapped_size(TextKind::Small, wide.toStdString(), narrow).height(),
            static_cast<int>(lines.size()) * 16);
}

TEST(UiFit, AGrowingBoxStopsAtItsMaximum) {
  EXPECT_EQ(fit::grown(200, 340, 480), 340);
  EXPECT_EQ(fit::grown(400, 340, 480), 400);
  EXPECT_EQ(fit::grown(900, 340, 480), 480);
  EXPECT_EQ(fit::grown(900, 340, 300), 340) << "never under the least";
}

// The check the views are held to finds each kind of fault, and passes a text that elides.
TEST(UiFit, TheCheckFindsTextsWiderThanTheirBoxes) {
  QWidget root;
  root.resize(200, 60);
  auto* row = new QHBoxLayout(&root);
  auto* cut = controls::label("A label far too long for the row it sits in", Color::rgb(0), &root);
  cut->set_elide(true);
  row->addWidget(cut, 1);
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  EXPECT_TRUE(fit::check::faults(root).empty()) << fit::check::faults(root).front();
  EXPECT_EQ(cut->toolTip().toStdString(), cut->text());

  cut->set_elide(false);
  cut->setFixedWidth(150);
  QCoreApplication::processEvents();
  EXPECT_FALSE(fit::check::faults(root).empty()) << "a text clipped by its own box";

  cut->setMinimumWidth(0);
  cut->setMaximumWidth(QWIDGETSIZE_MAX);
  cut->setGeometry(20, 0, 400, 20);  // past the root's right edge
  cut->set_elide(true);
  EXPECT_FALSE(fit::check::faults(root).empty()) << "a widget sticking out of its parent";

  auto* nav =
      form::nav_item("nav", std::nullopt, "Background & transparency", false, false, theme::DARK);
  QWidget column;
  auto* v = new QVBoxLayout(&column);
  v->addWidget(nav);
  column.resize(120, 40);
  column.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
  EXPECT_TRUE(fit::check::faults(column).empty()) << fit::check::faults(column).front();
  EXPECT_EQ(nav->toolTip(), s("Background & transparency"));
}

// A form row too narrow for its label beside its control puts the control under the label; given
// the room again, it lies side by side. Either way nothing sticks out of the column.
TEST(UiFit, ARowTooNarrowForItsPartsSideBySideStacks) {
  QWidget column;
  auto* v = new QVBoxLayout(&column);
  v->setContentsMargins(0, 0, 0, 0);
  auto* control = new QWidget;
  control->setFixedSize(330, 24);
  QWidget* row = form::form_row(theme::DARK, "Fit the picture", std::string("How it fills"),
                                std::nullopt, control);
  v->addWidget(row);
  v->addStretch(1);
  column.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
  struct Case {
    int width;
    bool beside;
  };
  for (const Case c : {Case{700, true}, Case{360, false}, Case{700, true}}) {
    SCOPED_TRACE(c.width);
    column.resize(c.width, 200);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(fit::side_by_side(*row), c.beside);
    EXPECT_LE(row->minimumSizeHint().width(), 360) << "the stacked row asks no more";
    const QRect at(control->mapTo(&column, QPoint(0, 0)), control->size());
    EXPECT_TRUE(column.rect().contains(at));
    auto* label = row->findChild<controls::Text*>();
    ASSERT_TRUE(label);
    const QRect label_at(label->mapTo(&column, QPoint(0, 0)), label->size());
    EXPECT_EQ(label_at.intersects(at), false);
    EXPECT_EQ(at.top() >= label_at.bottom(), !c.beside);
    EXPECT_TRUE(fit::check::faults(column).empty()) << fit::check::faults(column).front();
  }
}

// Names cut side by side keep where they differ: a row of them never reads the same twice, each
// keeps its start, and none is drawn wider than its room.
TEST(UiFit, NamesCutSideBySideReadDifferently) {
  const QFont f = text_font(TextKind::Label);
  struct Case {
    const char* what;
    std::vector<const char*> names;
    int keep;
  };
  const Case cases[] = {
      {"one start",
       {"quarterly-financial-report-draft-v1.txt", "quarterly-financial-report-draft-v2.txt",
        "quarterly-financial-report-draft-v3.txt"},
       1},
      {"one start and one end",
       {"report-2024-01-final-for-review.txt", "report-2024-02-final-for-review.txt",
        "report-2024-11-final-for-review.txt"},
       1},
      {"a name that starts another", {"deploy-notes", "deploy-notes-old", "deploy-notes-older"}, 1},
      {"tabs keeping ten characters",
       {"deployment-settings-1.yaml", "deployment-settings-2.yaml", "deployment-settings-14.yaml"},
       10},
      {"Japanese",
       {"四半期の財務報告書の下書き第1"
        "版",
        "四半期の財務報告書の下書き第2"
        "版"},
       1},
  };
  for (const Case& c : cases) {
    std::vector<QString> names;
    for (const char* n : c.names) names.push_back(QString::fromUtf8(n));
    const auto shared = apart::shared(names);
    for (std::size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(std::string(c.what) + ": " + c.names[i]);
      // At its least width, and at some wider ones short of the whole.
      const float least = apart::least(f, names[i], shared[i], c.keep);
      for (const float width : {least, least + 12, least + 40}) {
        std::set<QString> read;
        for (std::size_t j = 0; j < names.size(); ++j) {
          const float w = std::max(width, apart::least(f, names[j], shared[j], c.keep));
          const QString shown = apart::fitted(f, names[j], shared[j], w, false, c.keep);
          EXPECT_LE(QFontMetricsF(f).horizontalAdvance(shown), w + 0.5) << shown.toStdString();
          EXPECT_TRUE(shown.startsWith(names[j].left(std::max(1, c.keep / 2))))
              << shown.toStdString();
          EXPECT_TRUE(read.insert(shown).second) << "read twice: " << shown.toStdString();
        }
      }
    }
  }
  // Equal names are no siblings, and a name alone is cut at its end as any text is.
  const auto same = apart::shared({s("Shell 1"), s("Shell 1")});
  EXPECT_EQ(same[0], apart::Shared{});
  const QString alone = s("Background & transparency");
  EXPECT_EQ(apart::fitted(f, alone, {}, 90), fit::line(f, alone, 90).shown);
}

}  // namespace
}  // namespace tarnwick::ui
