#pragma once

// The five interface languages. A locale's number indexes LANGUAGES, the bundles and the text
// cache, so the order is fixed.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick::i18n {

class Locale {
 public:
  enum Id : std::uint8_t { zh_cn = 0, en = 1, zh_tw = 2, ja = 3, ko = 4 };
  static constexpr std::size_t count = 5;

  constexpr Locale(Id id) : id_(id) {}

  // A whole-tag match ignoring ASCII case: "EN" and "zh-cn" match, "zh_CN" and "en-US" do not.
  static std::optional<Locale> exact(std::string_view tag);
  // A tolerant match for tags from the settings, the command line and the system locale:
  // "zh_TW" and "zh-Hant" give zh-TW, "en-GB" gives en, "fr-FR" and "auto" give none.
  static std::optional<Locale> from_tag(std::string_view tag);

  static constexpr Locale source() { return zh_cn; }
  static constexpr Locale english() { return en; }

  constexpr Id id() const { return id_; }
  constexpr std::size_t index() const { return id_; }
  std::string_view tag() const;

  friend constexpr bool operator==(Locale, Locale) = default;

 private:
  Id id_;
};

struct Language {
  std::string_view tag;
  std::string_view native_name;  // as language choosers show it
  // Tried before the common fallbacks (English, then Simplified Chinese).
  std::array<std::string_view, 1> own_fallbacks;
  std::string_view catalogue;  // the whole catalogue text, carried inside the program
};

extern const std::array<Language, Locale::count> LANGUAGES;

}  // namespace tarnwick::i18n
