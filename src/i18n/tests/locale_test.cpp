/*
 * Checks how tags map to locales and that the LANGUAGES table agrees with the numbers of
 * Locale::Id. Two tests run tables of tags through from_tag and exact; the last one compares the
 * table entry by entry and spells out the fallback chain of each locale.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "i18n/i18n.hpp"

namespace tarnwick::i18n {
namespace {

TEST(Locale, FromTag) {
  struct Case {
    const char* tag;
    std::optional<Locale> expected;
  };
  // In zh-Hans-MO the later "mo" decides, whatever script stands before it. zh_CN.UTF-8 splits
  // into "zh", "cn.utf" and "8", none of them a traditional subtag, so it stays zh_cn. "english"
  // is one subtag and differs from "en".
  const Case cases[] = {
      {"zh_TW", Locale::zh_tw},
      {"ZH-HK", Locale::zh_tw},
      {"zh-Hant", Locale::zh_tw},
      {"zh-Hans-MO", Locale::zh_tw},
      {"zh-mo", Locale::zh_tw},
      {"zh", Locale::zh_cn},
      {"zh-SG", Locale::zh_cn},
      {"zh-Hans", Locale::zh_cn},
      {"zh-CN", Locale::zh_cn},
      {"zh_CN.UTF-8", Locale::zh_cn},
      {"EN", Locale::en},
      {"en-GB", Locale::en},
      {"en_US", Locale::en},
      {"ja_JP", Locale::ja},
      {"ko-KR", Locale::ko},
      {"pt-BR", std::nullopt},
      {"auto", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"english", std::nullopt},
      // The subtags after "zh" are "tw.utf" and "8", neither of them "tw".
      {"zh-TW.UTF-8", Locale::zh_cn},
  };
  for (const auto& c : cases) EXPECT_EQ(Locale::from_tag(c.tag), c.expected) << '"' << c.tag << '"';
}

TEST(Locale, ExactIgnoresOnlyCase) {
  struct Case {
    const char* tag;
    std::optional<Locale> expected;
  };
  const Case cases[] = {
      {"EN", Locale::en},      {"zh-cn", Locale::zh_cn}, {"ZH-TW", Locale::zh_tw},
      {"ja", Locale::ja},      {"Ko", Locale::ko},       {"zh_CN", std::nullopt},
      {"en-US", std::nullopt}, {" en", std::nullopt},    {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Locale::exact(c.tag), c.expected) << '"' << c.tag << '"';
}

TEST(Locale, TableOrderAndFallbackChains) {
  // The order is written out here, so a table generated in another order fails.
  const char* tags[] = {"zh-CN", "en", "zh-TW", "ja", "ko"};
  for (std::size_t i = 0; i < Locale::count; ++i) {
    EXPECT_EQ(LANGUAGES[i].tag, tags[i]);
    EXPECT_FALSE(LANGUAGES[i].catalogue.empty());
  }
  EXPECT_EQ(LANGUAGES[Locale::zh_tw].native_name, "繁體中文");
  EXPECT_EQ(Locale::source(), Locale::zh_cn);
  EXPECT_EQ(Locale::english(), Locale::en);

  using L = std::vector<Locale>;
  // A chain starts with the locale itself and names none twice. zh_tw puts its own fallback zh_cn
  // before English, and the common step to zh_cn then adds nothing.
  EXPECT_EQ(fallback_chain(Locale::zh_cn), (L{Locale::zh_cn, Locale::en}));
  EXPECT_EQ(fallback_chain(Locale::en), (L{Locale::en, Locale::zh_cn}));
  EXPECT_EQ(fallback_chain(Locale::zh_tw), (L{Locale::zh_tw, Locale::zh_cn, Locale::en}));
  EXPECT_EQ(fallback_chain(Locale::ja), (L{Locale::ja, Locale::en, Locale::zh_cn}));
  EXPECT_EQ(fallback_chain(Locale::ko), (L{Locale::ko, Locale::en, Locale::zh_cn}));
}

}  // namespace
}  // namespace tarnwick::i18n
