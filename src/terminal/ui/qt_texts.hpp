#pragma once

// Qt's own texts (the file dialogs, the standard buttons, the menus of text inputs) in the run's
// language, from the translations the system carries for Qt (Debian's qt6-translations-l10n).

#include <QCoreApplication>

#include "i18n/locale.hpp"

namespace tarnwick::ui::qt_texts {

// Installs Qt's translations for `locale` in the application for the rest of the run. False
// when the language is English or the system has no translations for it: Qt's texts then stay
// as Qt wrote them.
bool load(QCoreApplication& app, i18n::Locale locale);

}  // namespace tarnwick::ui::qt_texts
