// snippets.toml: read strictly (the first problem fails the whole load with its line), written
// whole in one fixed layout.

#include <toml++/toml.h>

#include <limits>

#include "config/catalogue_decode.hpp"
#include "config/durable.hpp"
#include "config/location.hpp"
#include "config/read_file.hpp"
#include "config/snippets.hpp"
#include "config/toml_error.hpp"
#include "config/toml_parse.hpp"
#include "config/toml_text.hpp"
#include "config/utf8.hpp"

namespace tarnwick::config::snippets {

namespace {

// Rendering starts from this text and builds the rest from the data alone, so comments and unknown
// keys added by hand do not survive a save.
constexpr const char* kHeader =
    "# Tarnwick Terminal 快捷命令，由程序维护，也可以手动编辑。不要把密码写进命令，用 {{变量}} "
    "代替。\n"
    "# Tarnwick Terminal snippets, maintained by Tarnwick Terminal; hand edits are fine. Use "
    "{{variables}} instead of passwords.\n"
    "\n";

// A failure and the node whose line it names: the value at fault, or the table missing a key.
struct Fault {
  decode::Failure failure;
  // Points into the parsed document, so a fault has to become an Error while that document is
  // alive; parse does this before it returns.
  const toml::node* at = nullptr;
};

template <class T>
using R = base::Result<T, Fault>;

Error to_error(const Fault& f) {
  std::optional<uint32_t> line;
  if (f.at && f.at->source().begin.line > 0) line = f.at->source().begin.line;
  return Error::from_fault(toml_error(f.failure.text(), line), f.failure.fault(line.value_or(0)));
}

// Adds the enclosing step to the failure and leaves the node alone, so the line named stays that
// of the innermost fault, not that of the group around it.
Fault nest(Fault f, std::string step) {
  f.failure = decode::at(std::move(f.failure), std::move(step));
  return f;
}

// A required (or, with `fallback`, optional) key of `table`, read with `read`.
template <class T, class F>
R<T> key(const toml::table& table, std::string_view name, F&& read,
         std::optional<T> fallback = std::nullopt) {
  const toml::node* n = table.get(name);
  if (!n) {
    if (fallback) return std::move(*fallback);
    return base::err(Fault{decode::missing(name), &table});
  }
  // The fallback covers absence alone: an optional key that is present with a wrong type still
  // fails.
  auto r = read(*n);
  if (!r) return base::err(Fault{decode::at(std::move(r).error(), std::string(name)), n});
  return std::move(*r);
}

// Both forms of an array of tables: [[name]] headers and an inline array of inline tables.
template <class T, class F>
R<std::vector<T>> tables(const toml::table& parent, std::string_view name, std::string_view record,
                         F&& read) {
  const toml::node* n = parent.get(name);
  // An absent key is an empty list, so a file without groups and a group without snippets are both
  // valid.
  if (!n) return std::vector<T>{};
  const toml::array* a = n->as_array();
  if (!a)
    return base::err(
        Fault{decode::at(decode::invalid_type(*n, "a sequence"), std::string(name)), n});
  std::vector<T> out;
  out.reserve(a->size());
  for (std::size_t i = 0; i < a->size(); ++i) {
    const toml::node& e = *a->get(i);
    // Indexes count from 0: a bad command in the second snippet of the first group gets the steps
    // group[0], snippet[1] and command.
    std::string step = std::string(name) + "[" + std::to_string(i) + "]";
    const toml::table* t = e.as_table();
    if (!t) return base::err(Fault{decode::at(decode::invalid_type(e, record), step), &e});
    auto r = read(*t);
    if (!r) return base::err(nest(std::move(r).error(), step));
    out.push_back(std::move(*r));
  }
  return out;
}

// The first bad key returns at once, so one problem is reported even when several keys are wrong.
// Just note and auto_run may be left out.
R<Snippet> read_snippet(const toml::table& t) {
  Snippet s;
  auto id = key<std::uint64_t>(t, "id", decode::u64);
  if (!id) return base::err(std::move(id).error());
  auto name = key<std::string>(t, "name", decode::string);
  if (!name) return base::err(std::move(name).error());
  auto command = key<std::string>(t, "command", decode::string);
  if (!command) return base::err(std::move(command).error());
  auto note = key<std::string>(t, "note", decode::string, std::string());
  if (!note) return base::err(std::move(note).error());
  auto auto_run = key<bool>(t, "auto_run", decode::boolean, false);
  if (!auto_run) return base::err(std::move(auto_run).error());
  // Filled by position, so the order here must follow the order of the members in Snippet.
  return Snippet{*id, std::move(*name), std::move(*command), std::move(*note), *auto_run};
}

R<SnippetGroup> read_group(const toml::table& t) {
  auto id = key<std::uint64_t>(t, "id", decode::u64);
  if (!id) return base::err(std::move(id).error());
  auto name = key<std::string>(t, "name", decode::string);
  if (!name) return base::err(std::move(name).error());
  auto list = tables<Snippet>(t, "snippet", "struct Snippet", read_snippet);
  if (!list) return base::err(std::move(list).error());
  return SnippetGroup{*id, std::move(*name), std::move(*list)};
}

// Other read errors, such as denied access, do not count as missing; load_or then reports them
// instead of showing the examples in place of a library that exists.
bool is_missing(int e) { return e == ENOENT; }

// TOML integers are signed 64-bit; a larger id cannot be written.
base::Result<std::string, Error> id_text(std::uint64_t id) {
  // The largest id that can be written is 9223372036854775807; one more is refused here, as the
  // cast below would make it negative.
  if (id > static_cast<std::uint64_t>(std::numeric_limits<int64_t>::max()))
    return base::err(Error::from_message("id " + std::to_string(id) + " is too large for TOML"));
  return toml_text::integer(static_cast<int64_t>(id));
}

base::Result<std::string, Error> text_of(std::string_view key, const std::string& value) {
  // parse refuses a whole text that is not UTF-8, so writing such a value would leave a file the
  // next load rejects. The error names the key and not the value.
  if (!valid_utf8(value))
    return base::err(
        Error::from_message("text for key `" + std::string(key) + "` is not valid UTF-8"));
  return toml_text::quote(value);
}

}  // namespace

std::filesystem::path Snippets::path(const std::filesystem::path& dir) { return dir / kFileName; }

Snippets Snippets::examples(const ExampleNames& names) {
  Snippets s;
  s.version = 1;
  s.groups.push_back(
      SnippetGroup{1,
                   names.group,
                   {
                       Snippet{1, names.disk, "df -h", "", false},
                       Snippet{2, names.memory, "free -h", "", false},
                       Snippet{3, names.log, "tail -n {{lines:100}} -f {{file}}", "", false},
                   }});
  return s;
}

base::Result<Snippets, Error> Snippets::parse(std::string_view text) {
  // Checked before the TOML parser runs, so bad encoding gets its own error and not a syntax
  // error.
  if (!valid_utf8(text)) return base::err(Error::not_utf8());
  toml::table doc;
  try {
    doc = toml_read::parse(text);
  } catch (const toml::parse_error& e) {
    std::optional<uint32_t> line;
    if (e.source().begin.line > 0) line = static_cast<uint32_t>(e.source().begin.line);
    return base::err(Error::from_toml(toml_error(e.description(), line), toml_read::fault_of(e)));
  }
  Snippets s;
  // A file without a version counts as version 1.
  auto version = key<std::uint32_t>(doc, "version", decode::u32, 1u);
  if (!version) return base::err(to_error(version.error()));
  s.version = *version;
  auto groups = tables<SnippetGroup>(doc, "group", "struct SnippetGroup", read_group);
  if (!groups) return base::err(to_error(groups.error()));
  s.groups = std::move(*groups);
  // Needs the complete library, since a new id must lie above the largest one: snippet ids 1, 4, 4
  // become 1, 4, 5. The change is in memory alone; the file keeps its ids until a save.
  mend_repeated_ids(s);
  return s;
}

base::Result<Snippets, Error> Snippets::load_or(const std::filesystem::path& dir,
                                                const std::function<ExampleNames()>& names) {
  auto bytes = read_whole_file(path(dir), kMaxBytes);
  if (!bytes) {
    if (is_missing(bytes.error())) return examples(names());
    return base::err(Error::unreadable(IoError::from_errno(bytes.error())));
  }
  // A file that exists but does not parse gives its error, not the examples.
  return parse(*bytes);
}

// An id or text that cannot be written ends this with an error, so no partial text reaches the
// caller.
base::Result<std::string, Error> Snippets::render() const {
  std::string out = kHeader;
  out += "version = " + std::to_string(version) + "\n";
  if (groups.empty()) out += "group = []\n";
  // In TOML, [[group.snippet]] belongs to the latest [[group]] before it, so each group's snippets
  // must be written before the next group starts.
  for (const auto& g : groups) {
    auto id = id_text(g.id);
    if (!id) return base::err(id.error());
    auto name = text_of("name", g.name);
    if (!name) return base::err(name.error());
    out += "\n[[group]]\nid = " + *id + "\nname = " + *name + "\n";
    // Has to stand directly in the group's own table, before another header opens.
    if (g.snippets.empty()) out += "snippet = []\n";
    for (const auto& s : g.snippets) {
      auto sid = id_text(s.id);
      if (!sid) return base::err(sid.error());
      auto sname = text_of("name", s.name);
      if (!sname) return base::err(sname.error());
      auto command = text_of("command", s.command);
      if (!command) return base::err(command.error());
      out += "\n[[group.snippet]]\nid = " + *sid + "\nname = " + *sname +
             "\ncommand = " + *command + "\n";
      // An empty note is left out, and reading it back gives the empty fallback.
      if (!s.note.empty()) {
        auto note = text_of("note", s.note);
        if (!note) return base::err(note.error());
        out += "note = " + *note + "\n";
      }
      out += "auto_run = " + toml_text::boolean(s.auto_run) + "\n";
    }
  }
  return out;
}

base::Result<void, Error> Snippets::save(const std::filesystem::path& dir) const {
  if (auto made = location::make_private_dirs(dir); !made)
    return base::err(Error::from_io(made.error()));
  // Rendered before the file is touched, so a library that cannot be written leaves the old file
  // as it was, though the directory may have been created by then.
  auto text = render();
  if (!text) return base::err(text.error());
  auto written = durable::replace(path(dir), *text);
  if (!written) return base::err(Error::from_io(written.error()));
  return base::Ok{};
}

}  // namespace tarnwick::config::snippets
