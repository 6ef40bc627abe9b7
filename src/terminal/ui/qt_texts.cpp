/*
 * Loads Qt's qtbase translations for the locale of the run and installs them; the translator is a
 * child of the application and lives as long as it does.
 */
#include "terminal/ui/qt_texts.hpp"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "base/log.hpp"

namespace tarnwick::ui::qt_texts {

bool load(QCoreApplication& app, i18n::Locale locale) {
  // Qt's source texts are English already, so there is nothing to load.
  if (locale.id() == i18n::Locale::english().id()) return false;
  const QLocale qt(
      QString::fromUtf8(locale.tag().data(), static_cast<qsizetype>(locale.tag().size())));
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(&app);
  if (!translator->load(qt, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
    log::info("qt translations: none for {} in {}", locale.tag(), folder.toStdString());
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace tarnwick::ui::qt_texts
