// Build-time checker and generator of the message keys.
//
//   tarnwick_i18n_gen <keys.hpp> <catalogues.cpp> <zh-CN.ftl> <en.ftl> <zh-TW.ftl> <ja.ftl>
//   <ko.ftl>
//
// The catalogues come in locale order, the source language first. The keys are the source
// catalogue's ids in byte order. The run fails, and writes nothing, when a catalogue does not
// parse, uses a construct the run-time formatter does not support, repeats an id, lacks an id
// of the source or has one the source lacks, or uses an argument that the English message of
// the same id does not have: all of these would otherwise show up as wrong text at run time.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "i18n/ftl.hpp"

namespace ftl = tarnwick::i18n::ftl;

namespace {

struct LanguageInfo {
  const char* tag;
  const char* native_name;
  const char* own_fallback;
};

// In `Locale` order.
constexpr LanguageInfo LANGUAGE_INFO[] = {
    {"zh-CN", "简体中文", ""}, {"en", "English", ""}, {"zh-TW", "繁體中文", "zh-CN"},
    {"ja", "日本語", ""},      {"ko", "한국어", ""},
};
constexpr std::size_t LANGUAGE_COUNT = std::size(LANGUAGE_INFO);

struct Catalogue {
  std::string path;
  std::string text;
  ftl::Resource resource;
  std::map<std::string, const ftl::Message*> by_id;
};

int errors = 0;

void report(const std::string& where, int line, const std::string& what) {
  ++errors;
  if (errors <= 200) std::fprintf(stderr, "%s:%d: error: %s\n", where.c_str(), line, what.c_str());
}

bool valid_id(const std::string& id) {
  std::size_t dash = id.find('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 == id.size()) return false;
  if (id.find('-', dash + 1) != std::string::npos) return false;
  if (!(id[0] >= 'a' && id[0] <= 'z')) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  return true;
}

std::string enumerator(const std::string& id) {
  std::string s = id;
  std::replace(s.begin(), s.end(), '-', '_');
  return s;
}

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Replaces the file only when its content changes, so that an unchanged catalogue set does not
// rebuild everything that includes the keys.
bool write_if_changed(const std::string& path, const std::string& content) {
  std::string old;
  if (read_file(path, old) && old == content) return true;
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << content;
    if (!out.flush()) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

std::string c_string_lines(const std::string& text) {
  std::string out;
  out += "    \"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n\"\n    \""; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '?': out += "\\?"; break;  // no trigraphs, whatever the compiler's mode
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\%03o", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += "\"";
  return out;
}

std::string file_name(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 + static_cast<int>(LANGUAGE_COUNT)) {
    std::fprintf(stderr,
                 "usage: %s <keys.hpp> <catalogues.cpp> <zh-CN.ftl> <en.ftl> <zh-TW.ftl> "
                 "<ja.ftl> <ko.ftl>\n",
                 argv[0]);
    return 2;
  }
  const std::string out_hpp = argv[1], out_cpp = argv[2];
  std::vector<Catalogue> cats(LANGUAGE_COUNT);
  for (std::size_t i = 0; i < LANGUAGE_COUNT; ++i) {
    Catalogue& c = cats[i];
    c.path = argv[3 + i];
    if (file_name(c.path) != std::string(LANGUAGE_INFO[i].tag) + ".ftl") {
      report(c.path, 0, std::string("expected the catalogue of ") + LANGUAGE_INFO[i].tag + " here");
      continue;
    }
    if (!read_file(c.path, c.text)) {
      report(c.path, 0, "cannot read the catalogue");
      continue;
    }
    c.resource = ftl::parse(c.text);
    for (const auto& e : c.resource.errors) report(c.path, e.line, e.what);
    for (const auto& m : c.resource.messages) {
      if (!valid_id(m.id)) {
        report(
            c.path, m.line,
            "message id \"" + m.id + "\" is not an area, one hyphen and a name in a-z, 0-9 and _");
        continue;
      }
      auto [it, fresh] = c.by_id.emplace(m.id, &m);
      if (!fresh)
        report(c.path, m.line,
               "id " + m.id + " repeated (first at line " + std::to_string(it->second->line) + ")");
    }
  }
  if (errors) {
    std::fprintf(stderr, "message catalogues: %d error(s)\n", errors);
    return 1;
  }

  const Catalogue& source = cats[0];
  const Catalogue& english = cats[1];
  std::set<std::string> enumerators;
  for (const auto& [id, m] : source.by_id)
    if (!enumerators.insert(enumerator(id)).second)
      report(source.path, m->line, "id " + id + " gives the same key name as another id");
  for (std::size_t i = 1; i < LANGUAGE_COUNT; ++i) {
    const Catalogue& c = cats[i];
    for (const auto& [id, m] : source.by_id)
      if (!c.by_id.count(id))
        report(c.path, 0,
               "missing " + id + " (" + file_name(source.path) + " line " +
                   std::to_string(m->line) + ")");
    for (const auto& [id, m] : c.by_id)
      if (!source.by_id.count(id))
        report(c.path, m->line, id + " is not in " + file_name(source.path));
  }
  for (const Catalogue& c : cats) {
    for (const auto& [id, m] : c.by_id) {
      auto en = english.by_id.find(id);
      if (en == english.by_id.end()) continue;
      auto allowed = ftl::arguments_of(en->second->value);
      for (const auto& arg : ftl::arguments_of(m->value))
        if (std::find(allowed.begin(), allowed.end(), arg) == allowed.end())
          report(c.path, m->line, id + " uses $" + arg + ", which the English message lacks");
    }
  }
  if (source.by_id.size() > 65536) report(source.path, 0, "more ids than a 16-bit key can name");
  if (errors) {
    std::fprintf(stderr, "message catalogues: %d error(s)\n", errors);
    return 1;
  }

  std::string hpp;
  hpp += "#pragma once\n\n// Generated from " + file_name(source.path) +
         " when the program is built; do not edit.\n\n"
         "#include <array>\n#include <cstddef>\n#include <cstdint>\n#include <string_view>\n\n"
         "namespace tarnwick::i18n {\n\n"
         "// A message key: the position of its id in KEYS.\n"
         "enum class Key : std::uint16_t {\n";
  for (const auto& [id, m] : source.by_id) hpp += "  " + enumerator(id) + ",\n";
  hpp += "};\n\ninline constexpr std::size_t KEY_COUNT = " + std::to_string(source.by_id.size()) +
         ";\n\n// The message ids in byte order.\n"
         "inline constexpr std::array<std::string_view, KEY_COUNT> KEYS = {\n";
  for (const auto& [id, m] : source.by_id) hpp += "    \"" + id + "\",\n";
  hpp += "};\n\n}  // namespace tarnwick::i18n\n";

  std::string cpp;
  cpp +=
      "// Generated from the message catalogues when the program is built; do not edit.\n\n"
      "#include \"i18n/locale.hpp\"\n\nnamespace tarnwick::i18n {\nnamespace {\n\n";
  for (std::size_t i = 0; i < LANGUAGE_COUNT; ++i)
    cpp += "constexpr char CATALOGUE_" + std::to_string(i) + "[] =\n" +
           c_string_lines(cats[i].text) + ";\n\n";
  cpp += "}  // namespace\n\nconstinit const std::array<Language, Locale::count> LANGUAGES = {{\n";
  for (std::size_t i = 0; i < LANGUAGE_COUNT; ++i) {
    const auto& info = LANGUAGE_INFO[i];
    std::string n = std::to_string(i);
    cpp += std::string("    {\"") + info.tag + "\", \"" + info.native_name + "\", {\"" +
           info.own_fallback + "\"}, {CATALOGUE_" + n + ", sizeof(CATALOGUE_" + n + ") - 1}},\n";
  }
  cpp += "}};\n\n}  // namespace tarnwick::i18n\n";

  if (!write_if_changed(out_hpp, hpp) || !write_if_changed(out_cpp, cpp)) {
    std::fprintf(stderr, "message catalogues: cannot write the generated files\n");
    return 1;
  }
  return 0;
}
