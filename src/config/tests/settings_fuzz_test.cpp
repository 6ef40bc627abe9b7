/*
 * Feeds damaged and deeply nested text to the settings reader and to the in-place editor, and
 * checks that the two agree on what is readable. Each accepted mutation is also edited and read
 * again, so an edit that breaks the file or lands in the wrong place is caught.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "config/settings_read.hpp"
#include "config/toml_edit.hpp"

namespace tarnwick::config::settings {
namespace {

// Makes one to four random edits: overwrite, erase, insert, copy a piece elsewhere, or repeat a
// character. The loop stops once the text is empty, since a position modulo zero would be
// undefined.
std::string mutate(std::string text, std::mt19937& rng) {
  static const std::string alphabet =
      "\"'[]{}=#.,\n\r\t \\0123456789abcdefxyz-+_:\x01\xff\xe4\xb8\xad";
  int edits = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < edits && !text.empty(); ++i) {
    size_t at = rng() % text.size();
    char c = alphabet[rng() % alphabet.size()];
    switch (rng() % 5) {
      case 0: text[at] = c; break;
      case 1: text.erase(at, 1 + rng() % 8); break;
      case 2: text.insert(at, 1, c); break;
      case 3: {
        // The length is cut at the end of the text, so a piece taken near the end may be shorter
        // than drawn.
        size_t len = std::min<size_t>(1 + rng() % 40, text.size() - at);
        text.insert(rng() % text.size(), text.substr(at, len));
        break;
      }
      default: text.insert(at, std::string(1 + rng() % 3, c)); break;
    }
  }
  return text;
}

// Hostile input never crashes the reader; every text is settings or a syntax error, and every text
// the reader accepts can also be edited in place, with the edit reading back as written.
TEST(SettingsFuzz, MutatedDefaultFileIsSettingsOrASyntaxError) {
  // The fixed seed gives the same mutations in each run; the deadline only decides how many of
  // them a slow machine gets through.
  std::mt19937 rng(20261215);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  size_t parsed = 0, rounds = 0;
  while (std::chrono::steady_clock::now() < deadline && rounds < 200000) {
    ++rounds;
    std::string text = mutate(default_file(), rng);
    auto r = parse(text);
    if (!r) {
      EXPECT_FALSE(r.error().message.empty());
      continue;
    }
    ++parsed;
    for (const auto& d : r->diagnostics) EXPECT_FALSE(d.key.empty());
    auto doc = toml_edit::Document::parse(text);
    ASSERT_TRUE(doc) << "the editor cannot follow a file the reader took:\n" << text;
    auto put = doc->put({"ssh", "keepalive"}, "77");
    // Another answer is fine when the mutation left no room for the key, for example by turning
    // ssh into a plain value.
    if (put == toml_edit::Document::Put::Done) {
      auto again = parse(doc->text());
      ASSERT_TRUE(again) << "the edit broke the file:\n" << text << "\n---\n" << doc->text();
      EXPECT_EQ(again->settings.ssh.keepalive, 77u) << doc->text();
    }
  }
  EXPECT_GT(parsed, 0u);
  std::cout << rounds << " mutations, " << parsed << " readable\n";
}

TEST(SettingsFuzz, DeepNesting) {
  // Either depth may be refused, but then by both; an editor that took what the reader refuses
  // would fail here.
  for (int depth : {250, 100000}) {
    std::string arrays = "[ssh]\nx = " + std::string(depth, '[') + std::string(depth, ']') + "\n";
    auto r = parse(arrays);
    auto doc = toml_edit::Document::parse(arrays);
    EXPECT_EQ(r.ok(), doc.has_value()) << depth;
    if (doc) {
      EXPECT_EQ(doc->put({"ssh", "keepalive"}, "9"), toml_edit::Document::Put::Done);
      EXPECT_EQ(parse(doc->text())->settings.ssh.keepalive, 9u);
    }
  }
}

}  // namespace
}  // namespace tarnwick::config::settings
