/*
 * Turns settings text into a settings value, collecting a diagnostic for each refused entry, and
 * masks quoted file text in parser messages. A parse error ends the read; otherwise each known
 * field is looked up by its path and reads itself into the settings, then the key bindings are
 * read. Last, an old single rail order is converted to the two-sided form, which has to follow the
 * field reads because it works on the settings they filled.
 */
#include "config/settings_read.hpp"

#include <fmt/format.h>

#include <array>

#include "config/fields.hpp"
#include "config/toml_read.hpp"

namespace tarnwick::config {

namespace {

// A quoted part of one character is the parser naming what it expected or saw: punctuation is
// shown as it is and anything else is named by its kind, so the text tells what to mend. Longer
// quoted parts read '…' or "…": values of the file never reach a log or a dialog.
std::string quoted_part(std::string_view inside, char quote) {
  // The space is listed here because the one-character test below accepts just the codes above it
  // and would blank it.
  static constexpr std::pair<std::string_view, std::string_view> named[] = {
      {"\\n", "a line break"}, {"\\r", "a carriage return"}, {"\\t", "a tab"},
      {" ", "a space"},        {"\\0", "a zero byte"},       {"EOF", "the end of the file"}};
  for (auto [raw, name] : named)
    if (inside == raw) return std::string(name);
  if (inside.size() == 6 && inside.starts_with("\\u00")) return "a control character";
  if (inside.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(inside[0]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return "a letter";
    if (c >= '0' && c <= '9') return "a digit";
    if (c > ' ' && c < 0x7f) return std::string{quote, inside[0], quote};
  }
  return std::string{quote} + "…" + quote;
}

std::string blank_quotes(std::string_view message) {
  std::string out;
  for (size_t i = 0; i < message.size(); ++i) {
    char c = message[i];
    if (c != '"' && c != '\'') {
      out += c;
      continue;
    }
    size_t j = i + 1;
    // A run ends at the same quote character that opened it, so a double quote inside single
    // quotes is part of the run.
    while (j < message.size() && message[j] != c) {
      // A backslash takes the next character with it, so an escaped quote does not close the run.
      // A backslash at the very end pushes j past the size, which the check below treats as
      // unterminated.
      if (message[j] == '\\') ++j;
      ++j;
    }
    if (j >= message.size()) {
      out += std::string{c} + "…" + c;  // unterminated: everything after the quote is the file's
      break;
    }
    // Only the parser's own "expected …, saw …" parts name a character; a value the file holds
    // stays hidden whatever its length.
    const bool parsers = out.ends_with("expected ") || out.ends_with("saw ") ||
                         out.ends_with("after ") || out.ends_with("or ");
    // After "expected " a quoted = is kept, and after "saw " a quoted x becomes "a letter"; the
    // same x after other words becomes '…'.
    out += parsers ? quoted_part(message.substr(i + 1, j - i - 1), c) : std::string{c} + "…" + c;
    i = j;  // the closing quote is consumed
  }
  return out;
}

}  // namespace

std::string toml_error(std::string_view message, std::optional<uint32_t> line) {
  std::string cleaned = blank_quotes(message);
  if (!line) return cleaned;
  return "line " + std::to_string(*line) + ": " + cleaned;
}

namespace settings {

namespace {

using K = Problem::Kind;

uint32_t line_of(const toml::node& n) { return static_cast<uint32_t>(n.source().begin.line); }

// Goes down one table per path segment. A missing segment and a parent that is not a table both
// give null, which parse takes as a key that is not set, so the default stays without a
// diagnostic.
const toml::node* lookup(const toml::table& root, std::span<const std::string_view> path) {
  const toml::node* node = &root;
  for (auto seg : path) {
    const toml::table* t = node->as_table();
    if (!t) return nullptr;
    node = t->get(seg);
    if (!node) return nullptr;
  }
  return node;
}

bool valid_command_id(std::string_view id) {
  if (id.empty() || id.size() > 80) return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

void read_keys(const toml::table& root, Settings& s, std::vector<Diagnostic>& diags) {
  const toml::node* keys = root.get("keys");
  const toml::table* t = keys ? keys->as_table() : nullptr;
  // A missing "keys", or one that is not a table, is passed over without a diagnostic.
  if (!t) return;
  for (const auto& [id, node] : toml_read::in_written_order(*t)) {
    std::optional<KeyCombo> combo;
    if (const auto* str = node->as_string()) combo = KeyCombo::parse(str->get());
    std::optional<K> refused;
    // The combination is judged before the id, so an entry wrong in both is reported as Key. Past
    // the refusal check below, combo is sure to hold a value.
    if (!combo || !combo->allowed())
      refused = K::Key;
    else if (!valid_command_id(id))
      refused = K::Text;
    if (refused) {
      diags.push_back({"keys." + id, Problem{*refused, {}, 0, 0}, line_of(*node)});
      continue;
    }
    s.keys[id] = *combo;
  }
}

constexpr std::array<std::string_view, 8> kLegacyOrder{"terminal",  "files", "tunnels", "snippets",
                                                       "separator", "web",   "ai",      "info"};

// The old order counts only when no side was given, and one equal to the legacy order leaves the
// sides as they are. Any other is completed with the missing ids at its end: web, files becomes
// web, files, terminal, tunnels, snippets, separator, ai, info, all on the right.
void migrate_rail_order(Rail& rail) {
  if (rail.order && !rail.sides_given) {
    std::vector<std::string>& order = *rail.order;
    bool same = order.size() == kLegacyOrder.size() &&
                std::equal(order.begin(), order.end(), kLegacyOrder.begin());
    if (!same) {
      for (auto id : kLegacyOrder) {
        if (std::find(order.begin(), order.end(), id) == order.end()) order.emplace_back(id);
      }
      rail.left.clear();
      rail.right = order;
    }
  }
  // Cleared whichever branch ran, so the settings leave parse with the side lists alone.
  rail.order.reset();
  rail.sides_given = false;
}

}  // namespace

std::string_view message_id(Problem::Kind kind) {
  switch (kind) {
    case K::OneOf: return "settings-diag_one_of";
    case K::Range: return "settings-diag_range";
    case K::Bool: return "settings-diag_bool";
    case K::Text: return "settings-diag_text";
    case K::Color: return "settings-diag_color";
    case K::Key: return "settings-diag_key";
    case K::List: return "settings-diag_list";
    case K::Buttons: return "settings-diag_buttons";
    case K::Extensions: return "settings-diag_extensions";
    case K::Profiles: return "settings-diag_profiles";
  }
  // Each kind returns above; this serves a value outside the enumeration.
  return "settings-diag_text";
}

std::vector<std::pair<std::string, std::string>> message_args(const Problem& p) {
  if (p.kind == K::OneOf) {
    std::string joined;
    for (const auto& o : p.options) {
      if (!joined.empty()) joined += " | ";
      joined += o;
    }
    return {{"options", joined}};
  }
  if (p.kind == K::Range)
    return {{"min", fmt::format("{}", p.min)}, {"max", fmt::format("{}", p.max)}};
  return {};
}

base::Result<Parsed, SyntaxError> parse(std::string_view text) {
  toml::table doc;
  try {
    doc = toml_read::parse(text);
  } catch (const toml::parse_error& e) {
    // The line travels in its own field, so the text is cleaned without the "line N: " prefix that
    // toml_error would add.
    return base::err(SyntaxError{blank_quotes(e.description()),
                                 static_cast<uint32_t>(e.source().begin.line),
                                 toml_read::fault_of(e)});
  }
  Parsed out;
  for (const Field& f : fields()) {
    const toml::node* n = lookup(doc, f.path());
    if (!n) continue;
    // A returned problem means the value was refused; reading then goes on with the next field.
    if (auto p = f.read(out.settings, *n)) {
      out.diagnostics.push_back({f.key(), std::move(*p), line_of(*n)});
    }
  }
  read_keys(doc, out.settings, out.diagnostics);
  migrate_rail_order(out.settings.rail);
  return out;
}

}  // namespace settings
}  // namespace tarnwick::config
