/*
 * Checks the way from a file name to coloured text with real grammars. The grammars are tested for
 * a version the linked tree-sitter accepts, and each language's queries for compiling; then one
 * sample per language goes through Syntax, Document and a single parse, and marks() turns the
 * spans into a string to compare. Predicates are tested apart from the languages' own queries: a
 * query written in the test is compiled for the json grammar and wrapped in a Syntax by hand. File
 * names need no grammar and have a table of their own.
 */
#include <gtest/gtest.h>
#include <tree_sitter/api.h>

#include "highlight/document.hpp"
#include "highlight/query.hpp"
#include "highlight/syntax.hpp"
#include "test_text.hpp"

namespace tarnwick::highlight {
namespace {

using testing::marks;
using testing::u16;

// Every language's grammar is readable by the tree-sitter we link, and its queries (in the
// order the language takes them) compile with every predicate applied.
TEST(Languages, EachGrammarAndQueryLoads) {
  // Sixteen grammars against the fifteen languages below: "markdown_inline" is a grammar that
  // markdown uses for its inline text, not a language of its own. A new language needs its grammar
  // here and the count below raised.
  const std::vector<std::string_view> grammars = {"bash",   "css",        "go",
                                                  "html",   "javascript", "json",
                                                  "make",   "markdown",   "markdown_inline",
                                                  "python", "rust",       "sql",
                                                  "toml",   "tsx",        "typescript",
                                                  "yaml"};
  for (auto name : grammars) {
    const TSLanguage* g = grammar(name);
    // Stops the test here on null, since the next lines pass the pointer to ts_language_version.
    ASSERT_NE(g, nullptr) << name;
    // Tree-sitter loads a grammar only if its version lies between these two constants, both
    // included, so a grammar generated by a tool too new or too old for the linked library shows
    // up here by name.
    EXPECT_LE(ts_language_version(g), static_cast<uint32_t>(TREE_SITTER_LANGUAGE_VERSION)) << name;
    EXPECT_GE(ts_language_version(g),
              static_cast<uint32_t>(TREE_SITTER_MIN_COMPATIBLE_LANGUAGE_VERSION))
        << name;
  }
  ASSERT_EQ(languages().size(), 15u);
  for (auto id : languages()) {
    auto loaded = Syntax::try_load(id);
    // The error is read only when loading failed, since a successful result has none to give.
    EXPECT_TRUE(loaded.ok()) << id << ": " << (loaded.ok() ? "" : loaded.error());
  }
  EXPECT_EQ(Syntax::load("text"), nullptr);
  EXPECT_EQ(Syntax::load(""), nullptr);
  // Asks try_load rather than load, which would turn the failure into a logged warning and a null.
  EXPECT_FALSE(Syntax::try_load("cobol").ok());
}

// What each language makes of a line of its own: the spans of a whole parse, as text.
struct Sample {
  // Doubles as the name of the test case. GoogleTest wants those unique and made of letters,
  // digits and underscores, so a language can have one sample here.
  const char* language;
  const char* text;
  const char* expected;  // marks() of the spans
};

class Highlights : public ::testing::TestWithParam<Sample> {};

// The first parse of a document reports the whole text, so its changes hold every span and no
// earlier spans need merging in.
TEST_P(Highlights, OfASample) {
  const Sample& c = GetParam();
  auto syntax = Syntax::load(c.language);
  ASSERT_NE(syntax, nullptr);
  Document doc(syntax, u16(c.text));
  const Changes changes = doc.parse();
  EXPECT_EQ(marks(doc.text(), changes.spans), c.expected);
}

// Spans never overlap, so an inner capture cuts the one around it. In the bash sample the quoted
// string comes out in pieces: String up to the "$", Operator for the "$", Property for the "x",
// and String again for the closing quote. Text missing from an expected string is text that keeps
// its plain colour, such as the parentheses in the go sample.
INSTANTIATE_TEST_SUITE_P(
    Languages, Highlights,
    ::testing::Values(
        Sample{"bash", "echo \"hi $x\" -n # note",
               "Function[echo] String[\"hi ] Operator[$] Property[x] String[\"] Constant[-n] "
               "Comment[# note]"},
        Sample{"json", "{\"a\": [1, true, \"s\\n\"]}",
               "Property[\"a\"] Number[1] Builtin[true] String[\"s] Escape[\\n] String[\"]"},
        Sample{"go", "func main() { fmt.Println(len(x)) }",
               "Keyword[func] Function[main] Function[Println] Function[len]"},
        Sample{"rust", "fn f(v: u8) -> Self { v.max(1) }",
               "Keyword[fn] Function[f] Builtin[u8] Type[Self] Function[max] Builtin[1]"},
        Sample{"python", "def f(x):\n    return Foo(None)  # c",
               "Keyword[def] Function[f] Keyword[return] Function[Foo] Builtin[None] Comment[# c]"},
        // The constant pattern comes after the constructor pattern in JavaScript's query...
        Sample{"javascript", "const FOO = require('x');",
               "Keyword[const] Constant[FOO] Operator[=] Builtin[require] String['x']"},
        // ...and TypeScript's own, which comes after JavaScript's, makes every capitalised name
        // a type.
        Sample{"typescript", "const FOO: number = 1;",
               "Keyword[const] Type[FOO] Builtin[number] Operator[=] Number[1]"},
        Sample{
            "tsx", "let e = <div id=\"a\">{n}</div>;",
            "Keyword[let] Operator[=] Tag[div] Attribute[id] Operator[=] String[\"a\"] Tag[div]"},
        Sample{"css", "a:hover { color: #fff; }",
               "Tag[a] Property[hover] Property[color] String[fff]"},
        Sample{"html", "<p class=\"x\">hi<!-- c --></p>",
               "Tag[p] Attribute[class] String[x] Comment[<!-- c -->] Tag[p]"},
        Sample{"make", "all: main.o\n\tcc -o $@ $^\n", "Constant[all] Operator[$@] Operator[$^]"},
        Sample{"yaml", "key: 'v' # c\nn: 3\n",
               "Property[key] String['v'] Comment[# c] Property[n] Number[3]"},
        Sample{"toml", "[t]\nk = \"v\"\n",
               // The whole pair is captured as a property, its key as a type.
               "Type[t] Type[k] Property[ ] Operator[=] Property[ ] String[\"v\"]"},
        Sample{"sql", "SELECT id FROM users WHERE id = 1;",
               "Keyword[SELECT] Property[id] Keyword[FROM] Type[users] Keyword[WHERE] Property[id] "
               "Operator[=] Number[1]"},
        // Inline text is parsed with the inline grammar; its marks (uncoloured in its query)
        // keep the colour of the heading around them.
        Sample{"markdown", "# Title *it*\n\n> a **b** `c`\n",
               "Operator[#] Heading[Title *] Emphasis[it] Heading[*] Operator[> ] Strong[b] "
               "Literal[c]"}),
    [](const auto& info) { return std::string(info.param.language); });

// Besides one or more names for most languages, the table holds the edges of the lookup.
// "GNUmakefile" is text because the whole name is compared, not its ending; "x.bash_profile"
// because "bash_profile" is no known extension; "archive.tar.gz" because only the part after the
// last dot counts. "run.SH" and "a.JSONC" show that case does not matter, and "/etc/x/site.css"
// that directories are dropped.
TEST(Languages, ByFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"Makefile", "make"},
      {"GNUmakefile", "text"},
      {"rules.mk", "make"},
      {".bashrc", "bash"},
      {".zshrc", "bash"},
      {".profile", "bash"},
      {"x.bash_profile", "text"},
      {"run.SH", "bash"},
      {"a.JSONC", "json"},
      {"main.c", "text"},
      {"README", "text"},
      {"app.tsx", "tsx"},
      {"app.ts", "typescript"},
      {"m.mjs", "javascript"},
      {"notes.markdown", "markdown"},
      {"ci.yml", "yaml"},
      {"q.sql", "sql"},
      {"index.htm", "html"},
      {"/etc/x/site.css", "css"},
      {"Cargo.toml", "toml"},
      {"lib.rs", "rust"},
      {"x.py", "python"},
      {"m.go", "go"},
      {"archive.tar.gz", "text"},
      {"", "text"},
      {".", "text"},
  };
  for (auto [name, language] : cases) EXPECT_EQ(language_for(name), language) << name;
}

// Predicates on a JSON text, each as a query of its own.
struct PredicateCase {
  const char* name;
  const char* query;
  const char* expected;
};

// The contents of its strings are, in order, alpha, x, Beta, gamma, gamma and d, keys and values
// alike; the expected results below are picked from these. Only the third pair has a key equal to
// its value, and 2 and true are the values that are not strings. Changing this text changes most
// of the expectations.
constexpr const char* PREDICATE_TEXT = R"({"alpha": "x", "Beta": 2, "gamma": "gamma", "d": true})";

class Predicates : public ::testing::TestWithParam<PredicateCase> {};

// Builds the Syntax directly, so the json queries of the language table play no part. No
// precedence is passed either: the table compiles json with Precedence::Earlier, while the case
// "later_pattern_wins" relies on the default.
TEST_P(Predicates, Apply) {
  auto query = Query::compile("json", GetParam().query);
  ASSERT_TRUE(query.ok()) << query.error();
  auto syntax = std::make_shared<const Syntax>("json", std::move(*query), std::nullopt);
  Document doc(syntax, u16(PREDICATE_TEXT));
  EXPECT_EQ(marks(doc.text(), doc.parse().spans), GetParam().expected);
}

// In "eq_of_two_captures", @_v is there only to be compared and colours nothing. In
// "inner_node_wins", the pair colours everything from key to value, the strings take their own
// parts back, and what is left of the first pair is the ": " between them; inside "d" the content
// becomes Type and only the quotes stay String. In the last case @variable has no kind, yet it
// still removes the pair's colour from the strings.
INSTANTIATE_TEST_SUITE_P(
    Cases, Predicates,
    ::testing::Values(
        PredicateCase{"eq", R"(((string_content) @keyword (#eq? @keyword "alpha")))",
                      "Keyword[alpha]"},
        PredicateCase{"not_eq", R"(((string_content) @keyword (#not-eq? @keyword "alpha")))",
                      "Keyword[x] Keyword[Beta] Keyword[gamma] Keyword[gamma] Keyword[d]"},
        PredicateCase{"eq_of_two_captures",
                      R"(((pair key: (string (string_content) @keyword)
                                value: (string (string_content) @_v))
                          (#eq? @keyword @_v)))",
                      "Keyword[gamma]"},
        PredicateCase{"match", R"(((string_content) @type (#match? @type "^[A-Z]")))",
                      "Type[Beta]"},
        PredicateCase{"not_match", R"(((string_content) @type (#not-match? @type "a")))",
                      "Type[x] Type[d]"},
        PredicateCase{"match_finds_inside", R"(((string_content) @type (#match? @type "mm")))",
                      "Type[gamma] Type[gamma]"},
        PredicateCase{"any_of", R"(((string_content) @string (#any-of? @string "x" "d" "zeta")))",
                      "String[x] String[d]"},
        PredicateCase{"not_any_of",
                      R"(((string_content) @string (#not-any-of? @string "x" "d" "gamma")))",
                      "String[alpha] String[Beta]"},
        PredicateCase{
            "two_predicates_both_hold",
            R"(((string_content) @string (#match? @string "a$") (#not-eq? @string "alpha")))",
            "String[Beta] String[gamma] String[gamma]"},
        // Locals are not tracked: nothing is one.
        PredicateCase{"is_not_local", R"(((true) @constant (#is-not? local)))", "Constant[true]"},
        PredicateCase{"is_local", R"(((true) @constant (#is? local)))", ""},
        PredicateCase{"later_pattern_wins", "(number) @keyword\n(number) @number", "Number[2]"},
        PredicateCase{"inner_node_wins",
                      R"((pair) @keyword (string) @string
                         ((string_content) @type (#eq? @type "d")))",
                      "String[\"alpha\"] Keyword[: ] String[\"x\"] String[\"Beta\"] Keyword[: 2] "
                      "String[\"gamma\"] Keyword[: ] String[\"gamma\"] String[\"] Type[d] "
                      "String[\"] Keyword[: true]"},
        PredicateCase{"uncoloured_capture_clears_the_outer_one",
                      "(pair) @keyword (string) @variable",
                      "Keyword[: ] Keyword[: 2] Keyword[: ] Keyword[: true]"}),
    [](const auto& info) { return std::string(info.param.name); });

// One predicate that cannot be applied must fail the whole query. If it were skipped instead, its
// pattern would match without the condition and colour too much.
TEST(Predicates, TheOnesWeCannotApplyAreRefused) {
  const char* bad[] = {
      R"(((string) @s (#match? @s "(")))",      // a pattern that does not compile
      R"(((string) @s (#lua-match? @s "x")))",  // a form we do not know
      R"(((string) @s (#eq? @s "a" "b")))",     // #eq? takes one value
      R"(((string) @s (#any-of? @s)))",         // nothing to be one of
      R"(((string) @s (#is? property)))",       // only locals are known
      R"((no_such_node) @s)",                   // and the grammar refuses the query
  };
  for (const char* q : bad) {
    auto compiled = Query::compile("json", q);
    EXPECT_FALSE(compiled.ok()) << q;
    // A query that wrongly compiles has no error to read, so the message is checked only after a
    // failure.
    if (!compiled.ok()) {
      EXPECT_FALSE(compiled.error().empty());
    }
  }
  // An unknown grammar name also comes back as an error.
  EXPECT_FALSE(Query::compile("klingon", "(x) @y").ok());
}

}  // namespace
}  // namespace tarnwick::highlight
