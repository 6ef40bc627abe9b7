/*
 * Turns a trigger into one sentence in a given language. describe_in picks the interval or
 * connection wording, connect assembles the latter from translated pieces, and tidy then removes
 * the blanks those pieces leave between CJK characters.
 */
#include "terminal/extensions/triggers.hpp"

#include <vector>

#include "base/utf8.hpp"
#include "i18n/i18n.hpp"

namespace tarnwick::extensions::triggers {
namespace {

using i18n::Key;
namespace ext = config::extensions;

// Covers the main ideographs and extension A, CJK punctuation with kana, and fullwidth forms.
// Hangul syllables are outside these ranges, so blanks between Korean words stay.
bool cjk(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x3000 && c <= 0x30FF) || (c >= 0xFF00 && c <= 0xFFEF);
}

std::string joined(i18n::Locale locale, const std::vector<std::string>& parts, bool quoted) {
  const std::string_view sep = i18n::t_in(locale, Key::trigger_or);
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += quoted ? "“" + parts[i] + "”" : parts[i];
  }
  return out;
}

// Anything other than ssh and telnet is worded as serial, so a new protocol needs a branch of its
// own. Empty groups or names add no place text.
std::string connect(i18n::Locale locale, const ext::ConnectFilter& f) {
  std::vector<std::string> protocols;
  for (const auto& p : f.protocols)
    protocols.push_back(p == "ssh"      ? "SSH"
                        : p == "telnet" ? "Telnet"
                                        : std::string(i18n::t_in(locale, Key::trigger_serial)));
  const std::string over = joined(locale, protocols, false);
  std::vector<std::string> where;
  if (!f.groups.empty())
    where.push_back(
        i18n::tf_in(locale, Key::trigger_in_groups, {{"groups", joined(locale, f.groups, true)}}));
  if (!f.names.empty())
    where.push_back(
        i18n::tf_in(locale, Key::trigger_named, {{"names", joined(locale, f.names, true)}}));
  if (where.empty()) return i18n::tf_in(locale, Key::trigger_connect_any, {{"protocols", over}});
  std::string places = where[0];
  for (std::size_t i = 1; i < where.size(); ++i)
    places += std::string(i18n::t_in(locale, Key::trigger_join)) + where[i];
  return i18n::tf_in(locale, Key::trigger_connect, {{"protocols", over}, {"where", places}});
}

}  // namespace

// Neighbours are looked up in the input, not in the output, so removing one blank has no effect on
// the next decision.
std::string tidy(std::string_view text) {
  const std::u32string cs = base::decode_utf8(text);
  std::string out;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const bool squeezed =
        cs[i] == U' ' && i > 0 && i + 1 < cs.size() && cjk(cs[i - 1]) && cjk(cs[i + 1]);
    if (!squeezed) base::append_utf8(out, cs[i]);
  }
  return out;
}

std::string describe_in(i18n::Locale locale, const ext::Trigger& trigger) {
  std::string sentence;
  // std::get throws for an alternative other than Connect, so a third trigger kind needs its own
  // case here.
  if (auto* every = std::get_if<ext::Interval>(&trigger))
    sentence =
        i18n::tf_in(locale, Key::trigger_interval, {{"minutes", std::to_string(every->minutes)}});
  else
    sentence = connect(locale, std::get<ext::Connect>(trigger).filter);
  return tidy(sentence);
}

std::string describe(const ext::Trigger& trigger) { return describe_in(i18n::locale(), trigger); }

}  // namespace tarnwick::extensions::triggers
