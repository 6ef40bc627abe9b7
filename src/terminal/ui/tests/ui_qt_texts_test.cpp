// Qt's own texts follow the run's language: the file dialogs' and standard buttons' words come
// from the system's translations for Qt.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "terminal/ui/qt_texts.hpp"

namespace tarnwick::ui {
namespace {

// Qt's standard buttons and file dialogs take these words from the translations installed.
QString cancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }
QString look_in() { return QCoreApplication::translate("QFileDialog", "Look in:"); }

TEST(UiQtTexts, QtsOwnTextsFollowTheRunsLanguage) {
  auto& app = *QCoreApplication::instance();
  EXPECT_FALSE(qt_texts::load(app, i18n::Locale::english()));
  EXPECT_EQ(cancel(), "Cancel");
  for (auto locale :
       {i18n::Locale::ja, i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ko}) {
    const i18n::Locale l(locale);
    SCOPED_TRACE(std::string(l.tag()));
    ASSERT_TRUE(qt_texts::load(app, l));
    EXPECT_NE(cancel(), "Cancel");
    EXPECT_NE(look_in(), "Look in:");
    // What this run installed goes again, so the next language starts from Qt's English.
    for (auto* t : app.findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
    EXPECT_EQ(cancel(), "Cancel");
  }
}

}  // namespace
}  // namespace tarnwick::ui
