/*
 * Turns language tags into one of the five locales and a locale back into its tag. from_tag
 * rewrites underscores to hyphens and tries exact first. Only when the whole tag matches nothing
 * does it split the tag and decide by the language part.
 */
#include "i18n/locale.hpp"

#include <string>
#include <vector>

namespace tarnwick::i18n {

// LANGUAGES is generated with the embedded catalogues (see gen/main.cpp).

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace

std::string_view Locale::tag() const { return LANGUAGES[id_].tag; }

std::optional<Locale> Locale::exact(std::string_view tag) {
  for (std::size_t i = 0; i < LANGUAGES.size(); ++i)
    if (equal_ignoring_case(tag, LANGUAGES[i].tag)) return Locale(static_cast<Id>(i));
  return std::nullopt;
}

std::optional<Locale> Locale::from_tag(std::string_view tag) {
  std::string copy(tag);
  for (char& c : copy)
    if (c == '_') c = '-';
  if (auto found = exact(copy)) return found;
  for (char& c : copy) c = lower(c);
  // These views point into copy, which must not change while they are in use.
  std::vector<std::string_view> subtags;
  std::string_view rest(copy);
  for (;;) {
    std::size_t dash = rest.find('-');
    // Even an empty tag pushes one empty subtag before the break, so front() below is valid.
    subtags.push_back(rest.substr(0, dash));
    if (dash == std::string_view::npos) break;
    rest.remove_prefix(dash + 1);
  }
  std::string_view language = subtags.front();
  if (language == "zh") {
    // A traditional subtag decides at whatever position it stands; zh-sg has none and gives zh_cn.
    for (std::size_t i = 1; i < subtags.size(); ++i) {
      std::string_view s = subtags[i];
      if (s == "tw" || s == "hk" || s == "mo" || s == "hant") return Locale(zh_tw);
    }
    return Locale(zh_cn);
  }
  if (language == "en") return Locale(en);
  if (language == "ja") return Locale(ja);
  if (language == "ko") return Locale(ko);
  return std::nullopt;
}

}  // namespace tarnwick::i18n
