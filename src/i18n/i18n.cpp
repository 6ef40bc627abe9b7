/*
 * Resolves message keys to text in the chosen language. A lookup checks its key and locale, walks
 * fallback_chain() and renders the first bundle that has the message through ftl::format. Bundles
 * are parsed on a language's first use, and t_in() also keeps each plain message it has rendered;
 * a once_flag guards both, so threads may race for the first lookup.
 */
#include "i18n/i18n.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "i18n/ftl.hpp"

namespace tarnwick::i18n {
namespace {

[[noreturn]] void fatal(const char* what) {
  std::fprintf(stderr, "i18n: %s\n", what);
  std::abort();
}

constexpr std::uint8_t NO_LOCALE = 255;
// Relaxed order is enough for this value, because no other data is published through it.
std::atomic<std::uint8_t> CURRENT{NO_LOCALE};

std::size_t checked_key(Key key) {
  auto k = static_cast<std::size_t>(key);
  if (k >= KEY_COUNT) fatal("message key out of range");
  return k;
}

Locale checked_locale(Locale locale) {
  if (locale.index() >= Locale::count) fatal("locale out of range");
  return locale;
}

// One language's messages, indexed by key. The catalogues are complete (the build checks it),
// but a message missing here only sends the lookup on to the next language.
struct Bundle {
  std::vector<std::vector<ftl::Element>> messages;
  std::vector<bool> present;
  ftl::PluralRule plural = ftl::plural_none;
};

namespace bundle {

struct Slot {
  std::once_flag once;
  Bundle bundle;
};

std::array<Slot, Locale::count> BUNDLES;

// Concurrent first callers wait until the one that parses is done; after that the bundle is read
// without a lock because nothing changes it.
const Bundle& get(Locale locale) {
  Slot& slot = BUNDLES[locale.index()];
  std::call_once(slot.once, [&] {
    Bundle& b = slot.bundle;
    const Language& lang = LANGUAGES[locale.index()];
    ftl::Resource res = ftl::parse(lang.catalogue);
    if (!res.errors.empty()) fatal("checked at build time");
    b.messages.resize(KEY_COUNT);
    b.present.assign(KEY_COUNT, false);
    for (auto& m : res.messages) {
      // The binary search needs KEYS in byte order, and the position found is the key's number. An
      // id that is not in KEYS is ignored.
      auto it = std::lower_bound(KEYS.begin(), KEYS.end(), std::string_view(m.id));
      if (it == KEYS.end() || *it != m.id) continue;
      auto k = static_cast<std::size_t>(it - KEYS.begin());
      if (b.present[k]) fatal("ids are unique");
      b.present[k] = true;
      b.messages[k] = std::move(m.value);
    }
    b.plural = locale == Locale::english() ? ftl::plural_english : ftl::plural_none;
  });
  return slot.bundle;
}

}  // namespace bundle

namespace t_in_cache {

struct Cell {
  std::once_flag once;
  std::string text;
};

// Allocated whole on the first plain lookup; cells are filled once and never freed, so the
// views handed out stay valid for the whole run.
Cell& cell(Locale locale, std::size_t key) {
  static const std::unique_ptr<Cell[]> CACHE(new Cell[Locale::count * KEY_COUNT]);
  // With 300 keys, locale 1 and key 7 give cell 307.
  return CACHE[locale.index() * KEY_COUNT + key];
}

}  // namespace t_in_cache

}  // namespace

void set_locale(Locale locale) {
  CURRENT.store(static_cast<std::uint8_t>(checked_locale(locale).index()),
                std::memory_order_relaxed);
}

Locale locale() {
  std::uint8_t v = CURRENT.load(std::memory_order_relaxed);
  return v < Locale::count ? Locale(static_cast<Locale::Id>(v)) : Locale::source();
}

// For zh-TW, whose own fallback is zh-CN, the chain is zh-TW, zh-CN, en; the final zh-CN is
// dropped as already present.
std::vector<Locale> fallback_chain(Locale locale) {
  checked_locale(locale);
  std::vector<Locale> chain{locale};
  auto add = [&](std::string_view tag) {
    auto l = Locale::exact(tag);
    if (l && std::find(chain.begin(), chain.end(), *l) == chain.end()) chain.push_back(*l);
  };
  for (std::string_view tag : LANGUAGES[locale.index()].own_fallbacks)
    if (!tag.empty()) add(tag);
  add("en");
  add("zh-CN");
  return chain;
}

std::string format(Locale locale, Key key, std::optional<std::span<const Arg>> args) {
  std::size_t k = checked_key(key);
  checked_locale(locale);
  ftl::Args values;
  if (args)
    for (const Arg& a : *args)
      values.emplace_back(
          a.name, a.text ? ftl::Value{false, std::string(a.value)} : ftl::to_value(a.value));
  for (Locale l : fallback_chain(locale)) {
    const Bundle& b = bundle::get(l);
    if (!b.present[k]) continue;
    std::string out;
    // The plural rule comes from the bundle that had the message, so an English fallback text is
    // counted by English rules whatever locale was asked for.
    ftl::format(b.messages[k], values, b.plural, out);
    return out;
  }
  return std::string(KEYS[k]);
}

// The cell belongs to the requested locale even when the text came from a fallback, so later calls
// skip the chain. No arguments are passed, so a message that reads one shows "{$name}" here.
std::string_view t_in(Locale locale, Key key) {
  std::size_t k = checked_key(key);
  auto& c = t_in_cache::cell(checked_locale(locale), k);
  std::call_once(c.once, [&] {
    c.text = format(locale, key, std::nullopt);
    c.text.shrink_to_fit();
  });
  return c.text;
}

std::string_view t(Key key) { return t_in(locale(), key); }

std::string tf_in(Locale locale, Key key, std::span<const Arg> args) {
  return format(locale, key, args);
}

std::string tf(Key key, std::span<const Arg> args) { return tf_in(locale(), key, args); }

}  // namespace tarnwick::i18n
