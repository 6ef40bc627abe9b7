/*
 * Holds one optional locale for the whole process in a function-local static, written and copied
 * out without a lock.
 */
#include "terminal/app/command_line_language.hpp"

namespace tarnwick::app {

namespace {

std::optional<i18n::Locale>& slot() {
  static std::optional<i18n::Locale> language;
  return language;
}

}  // namespace

void set_command_line_language(std::optional<i18n::Locale> language) { slot() = language; }
std::optional<i18n::Locale> command_line_language() { return slot(); }

}  // namespace tarnwick::app
