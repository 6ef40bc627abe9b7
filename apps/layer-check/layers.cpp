/*
 * Reads the CMake lists of a source tree as plain words, builds from them a map of modules with
 * their dependencies and a table of application rows, then matches the include lines of the
 * sources against both. A Checker loads the map and table once in its constructor; run() then
 * walks modules, application and programs, each giving scan() a judge that returns a reason or
 * nothing. Reasons collect in out_, which run() sorts before handing it back.
 */
#include "layers.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

namespace tarnwick::layers {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The words of a CMake file with comments dropped, parentheses as words of their own and quotes
// taken off (a quoted word keeps its spaces).
std::vector<std::string> cmake_words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    // The exchange leaves word empty for the next one, and the test keeps runs of spaces from
    // adding empty words.
    if (!word.empty()) words.push_back(std::exchange(word, {}));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The inner loop stops on the newline and the outer ++i then steps over it, so the flush here
    // is what ends a word standing right before the #.
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      flush();
    } else if (c == '"') {
      flush();
      std::string quoted;
      for (++i; i < text.size() && text[i] != '"'; ++i) quoted += text[i];
      // Pushed directly and not through flush, so an empty quoted argument still counts as a word.
      words.push_back(quoted);
    } else if (c == '(' || c == ')') {
      flush();
      words.emplace_back(1, c);
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      flush();
    } else {
      word += c;
    }
  }
  // A text that ends without a newline or parenthesis still has its last word pending here.
  flush();
  return words;
}

// The arguments of each call of `command` in the file.
std::vector<std::vector<std::string>> calls(const std::vector<std::string>& words,
                                            const std::string& command) {
  std::vector<std::vector<std::string>> out;
  // Written as i + 1 < size because size() - 1 would wrap around on an empty list.
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] != command || words[i + 1] != "(") continue;
    std::vector<std::string> args;
    int depth = 1;
    for (std::size_t j = i + 2; j < words.size() && depth > 0; ++j) {
      if (words[j] == "(") ++depth;
      // Inner parentheses stay among the arguments; only the one that brings depth to 0 ends the
      // call and is left out. For "( a ( b ) )" the arguments are a, (, b and ). A call that is
      // never closed runs to the end of the words.
      if (words[j] == ")" && --depth == 0) break;
      args.push_back(words[j]);
    }
    out.push_back(std::move(args));
  }
  return out;
}

struct Module {
  std::vector<std::string> deps, private_deps, test_deps;
};

// Each of these words ends the list before it. SOURCES_DIRS and TEST_ENV are here for that reason
// alone: what follows them is not kept.
const std::set<std::string> kModuleKeywords = {"SOURCES_DIRS", "DEPS", "PRIVATE_DEPS", "TEST_DEPS",
                                               "TEST_ENV"};

// The modules under src/ by folder, from their tarnwick_module calls.
std::map<std::string, Module> read_modules(const fs::path& src) {
  std::map<std::string, Module> modules;
  if (!fs::is_directory(src)) return modules;
  for (const auto& entry : fs::directory_iterator(src)) {
    const fs::path lists = entry.path() / "CMakeLists.txt";
    if (!entry.is_directory() || !fs::exists(lists)) continue;
    for (const auto& args : calls(cmake_words(read(lists)), "tarnwick_module")) {
      if (args.empty()) continue;
      Module m;
      std::vector<std::string>* into = nullptr;
      // Starts at 1 because the first argument is the name given to the call; the map is keyed by
      // the folder's name instead.
      for (std::size_t i = 1; i < args.size(); ++i) {
        const auto& a = args[i];
        if (kModuleKeywords.count(a)) {
          into = a == "DEPS"           ? &m.deps
                 : a == "PRIVATE_DEPS" ? &m.private_deps
                 : a == "TEST_DEPS"    ? &m.test_deps
                                       : nullptr;
        } else if (into && a.rfind("tarnwick_", 0) == 0) {
          // "tarnwick_" is 9 characters long, so tarnwick_base is stored as base, the form the
          // folder names have. Words without the prefix, such as outside libraries, are passed
          // over.
          into->push_back(a.substr(9));
        }
      }
      modules[entry.path().filename().string()] = std::move(m);
    }
  }
  return modules;
}

// The rows of the application's layer table, bottom first.
std::vector<std::vector<std::string>> read_rows(const fs::path& lists) {
  std::vector<std::vector<std::string>> rows;
  if (!fs::exists(lists)) return rows;
  for (const auto& args : calls(cmake_words(read(lists)), "set")) {
    if (args.empty() || args[0] != "TARNWICK_TERMINAL_LAYERS") continue;
    for (std::size_t i = 1; i < args.size(); ++i) {
      // One quoted argument is one row, and its spaces part the folders: "app schemes/dialogs"
      // becomes a row of two.
      std::vector<std::string> row;
      std::istringstream words(args[i]);
      for (std::string w; words >> w;) row.push_back(w);
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

class Checker {
 public:
  // The members are initialized in the order they are declared, so root_ has to stay declared
  // before modules_ and rows_, which are read through it.
  explicit Checker(fs::path root)
      : root_(std::move(root)),
        modules_(read_modules(root_ / "src")),
        rows_(read_rows(root_ / "src" / "terminal" / "CMakeLists.txt")) {}

  std::vector<Violation> run() {
    for (const auto& [name, module] : modules_) check_module(name, module);
    if (fs::is_directory(root_ / "src" / "terminal")) check_application();
    if (fs::is_directory(root_ / "apps")) {
      for (const auto& entry : fs::directory_iterator(root_ / "apps")) {
        if (entry.is_directory()) check_program(entry.path());
      }
    }
    // Directory iteration has no fixed order; sorting by file and line makes the result the same
    // from run to run.
    std::sort(out_.begin(), out_.end(), [](const Violation& a, const Violation& b) {
      return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return out_;
  }

 private:
  // A module and every module its DEPS reach.
  std::set<std::string> reach(const std::string& name) const {
    std::set<std::string> seen;
    std::vector<std::string> todo{name};
    while (!todo.empty()) {
      auto next = todo.back();
      todo.pop_back();
      // A module already seen is not opened again, which also ends the walk when DEPS form a
      // circle. A name that is no module is kept in the result but leads nowhere.
      if (!seen.insert(next).second) continue;
      if (auto it = modules_.find(next); it != modules_.end())
        todo.insert(todo.end(), it->second.deps.begin(), it->second.deps.end());
    }
    return seen;
  }

  // The row of a path under src/terminal (a file or an include): the longest folder of the table
  // it lies in; the entry's row for anything else.
  std::pair<std::size_t, std::string> row_of(const std::string& path) const {
    std::optional<std::pair<std::size_t, std::string>> best;
    // Without a "." in the table the last row serves as the entry's row, and an empty table gives
    // row 0.
    std::size_t entry = rows_.empty() ? 0 : rows_.size() - 1;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      for (const auto& folder : rows_[r]) {
        if (folder == ".") {
          entry = r;
          continue;
        }
        // The added slash keeps a folder ui from claiming a path such as uikit/a.hpp.
        if (path.rfind(folder + "/", 0) != 0) continue;
        // The longest match wins: with schemes in row 0 and schemes/dialogs in row 2,
        // schemes/dialogs/cards.hpp belongs to row 2 and schemes/list.hpp to row 0.
        if (!best || folder.size() > best->second.size()) best = {r, folder};
      }
    }
    return best ? *best : std::pair{entry, std::string(".")};
  }

  // Calls judge(file, include, is_qt) for each quoted or Qt include of the sources below dir and
  // records a violation when it returns a reason. The search goes line by line without
  // preprocessing, so an include inside an inactive #if counts too.
  template <class Judge>
  void scan(const fs::path& dir, Judge judge) {
    if (!fs::is_directory(dir)) return;
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    // Catches <QString> as well as <QtCore/qglobal.h>; the name captured ends before the slash or
    // bracket. Other angle-bracket includes, such as <gtest/gtest.h>, reach no judge.
    static const std::regex qt(R"(^\s*#\s*include\s*<(Q[A-Za-z]*)[/>])");
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h")) continue;
      const std::string file = fs::relative(entry.path(), root_).generic_string();
      std::istringstream lines(read(entry.path()));
      int n = 0;
      for (std::string line; std::getline(lines, line);) {
        ++n;
        std::smatch m;
        if (std::regex_search(line, m, quoted)) {
          if (auto why = judge(entry.path(), m[1].str(), false))
            out_.push_back({file, n, m[1], *why});
        } else if (std::regex_search(line, m, qt)) {
          if (auto why = judge(entry.path(), m[1].str(), true))
            out_.push_back({file, n, m[1], *why});
        }
      }
    }
  }

  // The folder under src/ an include names, when it names one.
  std::optional<std::string> top_folder(const std::string& include) const {
    const auto slash = include.find('/');
    // An include without a folder, or with one that is neither terminal nor a module, yields
    // nothing, and the judges let it pass.
    if (slash == std::string::npos) return std::nullopt;
    std::string top = include.substr(0, slash);
    if (top == "terminal" || modules_.count(top)) return top;
    return std::nullopt;
  }

  void check_module(const std::string& name, const Module& module) {
    const fs::path dir = root_ / "src" / name;
    // in_tests starts as a copy of uses, before either grows. PRIVATE_DEPS are added by
    // themselves, without what their own DEPS reach, while TEST_DEPS bring their reach along, for
    // tests only.
    std::set<std::string> uses = reach(name), in_tests = uses;
    for (const auto& d : module.private_deps) uses.insert(d);
    for (const auto& d : module.private_deps) in_tests.insert(d);
    for (const auto& d : module.test_deps) {
      auto more = reach(d);
      in_tests.insert(more.begin(), more.end());
    }
    scan(dir,
         [&](const fs::path& file, const std::string& include,
             bool is_qt) -> std::optional<std::string> {
           if (is_qt) return name + " may not use Qt";
           auto top = top_folder(include);
           if (!top || *top == name) return std::nullopt;
           // Only a tests folder directly under the module counts; the path is taken relative to
           // the module's folder for this.
           const bool test = fs::relative(file, dir).generic_string().rfind("tests/", 0) == 0;
           if ((test ? in_tests : uses).count(*top)) return std::nullopt;
           return name + " may not use " + *top + " (not among its DEPS)";
         });
  }

  void check_application() {
    const fs::path dir = root_ / "src" / "terminal";
    scan(dir,
         [&](const fs::path& file, const std::string& include, bool) -> std::optional<std::string> {
           if (include.rfind("terminal/", 0) != 0) return std::nullopt;
           const auto [from, from_folder] = row_of(fs::relative(file, dir).generic_string());
           // "terminal/" is 9 characters long; the rest has the same form as the relative path of
           // the including file.
           const auto [to, to_folder] = row_of(include.substr(9));
           // A lower row or the same folder is allowed. Two different folders of one row may not
           // use each other, as to equals from and the folders differ.
           if (to < from || to_folder == from_folder) return std::nullopt;
           return from_folder + " may not use " + to_folder + " (not a layer below it)";
         });
  }

  void check_program(const fs::path& dir) {
    const fs::path lists = dir / "CMakeLists.txt";
    if (!fs::exists(lists)) return;
    // The modules and the highest row of the application the program links.
    std::set<std::string> uses;
    std::optional<std::size_t> app_row;
    for (const auto& args : calls(cmake_words(read(lists)), "target_link_libraries")) {
      for (const auto& a : args) {
        if (a.rfind("tarnwick_", 0) != 0) continue;
        std::string name = a.substr(9);
        // A test library counts as the target it belongs to: tarnwick_config_tests becomes config.
        if (name.size() > 6 && name.compare(name.size() - 6, 6, "_tests") == 0)
          name.resize(name.size() - 6);
        if (name == "terminal" || name.rfind("terminal_", 0) == 0) {
          const std::string folder = name == "terminal" ? "." : name.substr(9);
          std::size_t row = rows_.empty() ? 0 : rows_.size() - 1;
          for (std::size_t r = 0; r < rows_.size(); ++r) {
            for (auto f : rows_[r]) {
              // Target names have underscores where folders have slashes, so schemes/dialogs is
              // compared as schemes_dialogs. A target matching no folder keeps the last row set
              // above.
              std::replace(f.begin(), f.end(), '/', '_');
              if (f == folder) row = r;
            }
          }
          // Of several application targets the highest row counts, since linking a row gives the
          // program the rows below it.
          app_row = std::max(app_row.value_or(0), row);
          // The application links every module.
          for (const auto& [m, _] : modules_) uses.insert(m);
        } else {
          // A target of a module's own folder (vt_engine) stands for that module.
          while (!modules_.count(name) && name.find('_') != std::string::npos)
            name.resize(name.rfind('_'));
          auto more = reach(name);
          uses.insert(more.begin(), more.end());
        }
      }
    }
    const std::string program = dir.filename().string();
    scan(dir, [&](const fs::path&, const std::string& include, bool) -> std::optional<std::string> {
      auto top = top_folder(include);
      if (!top) return std::nullopt;
      if (*top != "terminal") {
        if (uses.count(*top)) return std::nullopt;
        return program + " does not link " + *top;
      }
      const auto [to, to_folder] = row_of(include.substr(9));
      // Rows are compared, not folders, so linking one folder admits its whole row. app_row stays
      // empty when no application target is linked, and then no terminal include passes.
      if (app_row && to <= *app_row) return std::nullopt;
      return program + " does not link terminal/" + to_folder;
    });
  }

  fs::path root_;
  std::map<std::string, Module> modules_;
  std::vector<std::vector<std::string>> rows_;
  std::vector<Violation> out_;
};

}  // namespace

std::vector<Violation> check(const fs::path& root) { return Checker(root).run(); }

std::string describe(const Violation& v) {
  return v.file + ":" + std::to_string(v.line) + ": \"" + v.include + "\": " + v.why;
}

}  // namespace tarnwick::layers
