/*
 * Leads from a file name to a language id, and from an id to a Syntax with compiled queries.
 * language_for works on the name alone. Syntax::load passes the id to try_load, which looks it up
 * in the static table of defs(), joins the texts of its queries and compiles them for its grammar.
 * Neither function caches its result, so each call for a known language compiles again. An error
 * comes back from try_load as a string; load logs it and returns null instead.
 */
#include "highlight/syntax.hpp"

#include <algorithm>
#include <utility>

#include "base/log.hpp"
#include "highlight/queries_data.hpp"

namespace tarnwick::highlight {

namespace {

struct Ext {
  std::string_view ext, language;
};
// Extensions are lower case and have no dot, because language_for lowers the name and cuts after
// its last dot before comparing.
constexpr Ext EXTENSIONS[] = {
    {"sh", "bash"},        {"zsh", "bash"},       {"bash", "bash"},
    {"bashrc", "bash"},    {"profile", "bash"},   {"py", "python"},
    {"go", "go"},          {"rs", "rust"},        {"js", "javascript"},
    {"mjs", "javascript"}, {"cjs", "javascript"}, {"ts", "typescript"},
    {"tsx", "tsx"},        {"md", "markdown"},    {"markdown", "markdown"},
    {"yml", "yaml"},       {"yaml", "yaml"},      {"toml", "toml"},
    {"json", "json"},      {"jsonc", "json"},     {"htm", "html"},
    {"html", "html"},      {"css", "css"},        {"sql", "sql"},
};

// A language: its grammar, and the queries that make its highlights, in order (a later
// pattern wins over an earlier one, so TypeScript's own come after JavaScript's).
struct Def {
  std::string_view id;
  std::string_view grammar;
  std::vector<std::string_view> queries;
  // Earlier suits a query that lists its specific patterns first. try_load uses the same value for
  // the inline queries.
  Precedence precedence = Precedence::Later;
  // Empty means there is no second grammar, and try_load then leaves the inline query unset.
  std::string_view inline_grammar = {};
  std::vector<std::string_view> inline_queries = {};
};

// Built on the first call and kept for the whole run. Its order is also the order of languages().
const std::vector<Def>& defs() {
  static const std::vector<Def> all = {
      {"bash", "bash", {"bash"}},
      {"css", "css", {"css"}},
      // Function names before the catch-all of identifiers.
      {"go", "go", {"go"}, Precedence::Earlier},
      {"html", "html", {"html"}},
      {"javascript", "javascript", {"javascript", "jsx"}},
      // Keys before strings.
      {"json", "json", {"json"}, Precedence::Earlier},
      {"make", "make", {"make"}},
      {"markdown",
       "markdown",
       {"markdown"},
       Precedence::Later,
       "markdown_inline",
       {"markdown_inline"}},
      {"python", "python", {"python"}},
      {"rust", "rust", {"rust"}},
      {"sql", "sql", {"sql", "sql_ours"}},
      {"toml", "toml", {"toml"}},
      {"tsx", "tsx", {"javascript", "jsx", "typescript"}},
      {"typescript", "typescript", {"javascript", "typescript"}},
      {"yaml", "yaml", {"yaml"}},
  };
  return all;
}

// Follows the order of `names`, not of QUERY_TEXTS, because the order of patterns decides which
// one wins. A name without a text adds nothing.
std::string joined(const std::vector<std::string_view>& names) {
  std::string out;
  for (auto name : names)
    for (std::size_t i = 0; i < QUERY_COUNT; ++i)
      if (QUERY_TEXTS[i].name == name) {
        out.append(QUERY_TEXTS[i].text);
        // Keeps the last line of one text from running into the first line of the next.
        out.push_back('\n');
      }
  return out;
}

}  // namespace

std::string language_for(std::string_view file_name) {
  if (auto slash = file_name.rfind('/'); slash != std::string_view::npos)
    file_name.remove_prefix(slash + 1);
  std::string name(file_name);
  // Lowers ASCII letters only, whatever the locale, so "run.SH" is looked up as "sh" and other
  // bytes stay as they are.
  std::transform(name.begin(), name.end(), name.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  if (name == "makefile" || name.ends_with(".mk")) return "make";
  if (auto dot = name.rfind('.'); dot != std::string::npos) {
    // A name ending in a dot gives an empty extension, which matches no entry. "archive.tar.gz"
    // gives "gz".
    const std::string_view ext = std::string_view(name).substr(dot + 1);
    for (const auto& e : EXTENSIONS)
      if (e.ext == ext) return std::string(e.language);
  }
  // ".zshrc" gets this far because its extension, "zshrc", is not in the table.
  if (name == ".zshrc" || name == ".bashrc" || name == ".profile") return "bash";
  return "text";
}

const std::vector<std::string_view>& languages() {
  static const std::vector<std::string_view> ids = [] {
    std::vector<std::string_view> out;
    for (const auto& d : defs()) out.push_back(d.id);
    return out;
  }();
  return ids;
}

base::Result<std::shared_ptr<const Syntax>, std::string> Syntax::try_load(
    std::string_view language) {
  const auto& all = defs();
  const auto def =
      std::find_if(all.begin(), all.end(), [&](const Def& d) { return d.id == language; });
  if (def == all.end()) return base::err("no grammar for \"" + std::string(language) + "\"");
  auto query = Query::compile(def->grammar, joined(def->queries), def->precedence);
  if (!query) return base::err(std::string(def->grammar) + ": " + query.error());
  std::optional<Query> inline_query;
  if (!def->inline_grammar.empty()) {
    auto q = Query::compile(def->inline_grammar, joined(def->inline_queries), def->precedence);
    if (!q) return base::err(std::string(def->inline_grammar) + ": " + q.error());
    inline_query.emplace(std::move(*q));
  }
  return std::make_shared<const Syntax>(std::string(def->id), std::move(*query),
                                        std::move(inline_query));
}

std::shared_ptr<const Syntax> Syntax::load(std::string_view language) {
  // Plain text is an ordinary case, so it returns before try_load could make an error to log.
  if (language.empty() || language == "text") return nullptr;
  auto loaded = try_load(language);
  if (!loaded) {
    log::warn("highlight: {}", loaded.error());
    return nullptr;
  }
  return std::move(*loaded);
}

}  // namespace tarnwick::highlight
