/*
 * Stores the layout of windows, workspaces, pages and tabs as JSON and reads it back. Reading runs
 * from the file's text through the JSON parser into decoders nested like the record itself; the
 * first problem throws, and `from_json` turns that into an error, so no partly read record gets
 * out. Writing walks the same structure through one shared writer, whose state is checked before
 * the file is replaced. Keys and variant names are spelled out separately in the decoders and
 * encoders, so a change to one side needs the same change in the other.
 */
#include "config/restore.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "config/durable.hpp"
#include "config/json_doc.hpp"
#include "config/location.hpp"
#include "config/read_file.hpp"

namespace tarnwick::config {
namespace fs = std::filesystem;

// Weights are compared exactly, without tolerance, and comparing the children leads back into
// `SavedNode::operator==`, so whole subtrees are compared.
bool SavedNode::Split::operator==(const Split& o) const {
  return axis == o.axis && weights == o.weights && children == o.children;
}

bool SavedNode::operator==(const SavedNode& o) const { return kind == o.kind; }

// Walks the tree with its own stack instead of recursion and lists the tabs from the first child
// to the last. The pointers lead into this tree, so they hold only while it lives and its tab and
// child lists are not changed.
std::vector<const SavedTab*> SavedNode::collect() const {
  std::vector<const SavedTab*> out;
  std::vector<const SavedNode*> stack{this};
  while (!stack.empty()) {
    const SavedNode* n = stack.back();
    stack.pop_back();
    if (const auto* pane = std::get_if<Pane>(&n->kind)) {
      for (const auto& t : pane->tabs) out.push_back(&t);
    } else {
      const auto& children = std::get<Split>(n->kind).children;
      // Pushed in reverse because the stack gives back the last one first: for children A and B, B
      // goes in before A, so A's tabs are listed before B's.
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&*it);
    }
  }
  return out;
}

size_t SavedWorkspace::tab_count() const {
  size_t n = 0;
  for (const auto& p : pages) n += p.root.collect().size();
  return n;
}

size_t Saved::tab_count() const {
  size_t n = 0;
  for (const auto& w : windows) {
    for (const auto& ws : w.workspaces) n += ws.tab_count();
  }
  return n;
}

size_t Saved::windows_with_tabs() const {
  size_t n = 0;
  for (const auto& w : windows) {
    for (const auto& ws : w.workspaces) {
      if (ws.tab_count() > 0) {
        ++n;
        // One workspace with tabs settles it. A window whose two workspaces hold 3 and 2 tabs
        // counts once here but adds 5 to `tab_count`.
        break;
      }
    }
  }
  return n;
}

// ---------------------------------------------------------------- decoding

namespace {

using json::Value;
using T = Value::Type;

// Decoding stops at the first problem; `Fail` carries its message up.
struct Fail {
  // Thrown only by `fail` and caught in `from_json`, so the decoders below must run inside that
  // call; anywhere else the exception would escape.
  std::string message;
};

[[noreturn]] void fail(std::string message) { throw Fail{std::move(message)}; }

// Returns its argument, so a check can be made in passing. The other type checks below follow the
// same pattern: they name what was expected and add the position from `where()`.
const Value& object(const Value& v, std::string_view what) {
  if (v.type != T::Object)
    fail(std::string("expected ") + std::string(what) + ", found " + json::type_name(v.type) +
         v.where());
  return v;
}

// Only absence fails here. A key holding null is returned, and the type check that the caller
// applies then refuses it.
const Value& required(const Value& obj, std::string_view key, std::string_view record) {
  const Value* v = obj.get(key);
  if (!v) fail("missing key `" + std::string(key) + "` in " + std::string(record) + obj.where());
  return *v;
}

// An optional member: absent and null both read as none.
const Value* optional_member(const Value& obj, std::string_view key) {
  const Value* v = obj.get(key);
  return v && v->type != T::Null ? v : nullptr;
}

std::string text(const Value& v, std::string_view what) {
  if (v.type != T::String)
    fail("expected a text for " + std::string(what) + ", found " + json::type_name(v.type) +
         v.where());
  return v.text;
}

bool boolean(const Value& v, std::string_view what) {
  if (v.type != T::Bool)
    fail("expected true or false for " + std::string(what) + ", found " + json::type_name(v.type) +
         v.where());
  return v.boolean;
}

// Fails for anything but a plain run of digits no larger than `max`. Overflow, a sign, a fraction
// and an exponent are all refused with the same message.
uint64_t unsigned_int(const Value& v, std::string_view what, uint64_t max = UINT64_MAX) {
  uint64_t out = 0;
  if (v.type == T::Number) {
    auto [end, ec] = std::from_chars(v.text.data(), v.text.data() + v.text.size(), out);
    // The end test matters: for "3.5" the parse succeeds with 3 but stops at the point, and
    // without the test the rest would be dropped silently.
    if (ec == std::errc() && end == v.text.data() + v.text.size() && out <= max) return out;
  }
  fail("expected a whole number of 0 or more for " + std::string(what) + v.where());
}

float floating(const Value& v, std::string_view what) {
  if (v.type == T::Number) {
    double d = std::strtod(v.text.c_str(), nullptr);
    float f = static_cast<float>(d);
    // Tested after narrowing, since 1e39 is finite as a double but too large for a float.
    if (std::isfinite(f)) return f;
  }
  fail("expected a number for " + std::string(what) + v.where());
}

const Value& list(const Value& v, std::string_view what) {
  if (v.type != T::Array)
    fail("expected a list of " + std::string(what) + ", found " + json::type_name(v.type) +
         v.where());
  return v;
}

// None for an absent or null member; a member of another type is still an error.
std::optional<std::string> optional_text(const Value& obj, std::string_view key) {
  const Value* v = optional_member(obj, key);
  if (!v) return std::nullopt;
  return text(*v, key);
}

// `at` only supplies the position in the message, so callers pass the value that held the unknown
// name where there is one.
[[noreturn]] void unknown_variant(const Value& at, std::string_view what, const std::string& read,
                                  std::string_view allowed) {
  fail("unknown " + std::string(what) + " `" + read + "`, expected one of " + std::string(allowed) +
       at.where());
}

// All four members are required once bounds are present; there is no partial form.
Bounds decode_bounds(const Value& v) {
  object(v, "window bounds");
  return Bounds{
      floating(required(v, "x", "Bounds"), "x"), floating(required(v, "y", "Bounds"), "y"),
      floating(required(v, "w", "Bounds"), "w"), floating(required(v, "h", "Bounds"), "h")};
}

// `kind` decides which other members are required: `id` and `name` for saved, `text` for direct,
// none for local. Members that the chosen kind does not use are ignored.
SavedMachine decode_machine(const Value& v) {
  object(v, "a machine");
  const Value& kind = required(v, "kind", "SavedMachine");
  std::string k = text(kind, "kind");
  if (k == "local") return SavedMachine{SavedMachine::Local{}};
  if (k == "saved") {
    return SavedMachine{
        SavedMachine::Saved{unsigned_int(required(v, "id", "SavedMachine::Saved"), "id"),
                            text(required(v, "name", "SavedMachine::Saved"), "name")}};
  }
  if (k == "direct")
    return SavedMachine{
        SavedMachine::Direct{text(required(v, "text", "SavedMachine::Direct"), "text")}};
  unknown_variant(kind, "machine kind", k, "local, saved, direct");
}

// Accepts two forms: the texts "default" and "off", or an object with the single key `own` holding
// the command, as in {"own": "htop"}.
TabStartup decode_startup(const Value& v) {
  if (v.type == T::String) {
    if (v.text == "default") return {TabStartup::Kind::Default, {}};
    if (v.text == "off") return {TabStartup::Kind::Off, {}};
    // Handled apart from unknown names, because the word is valid but this form has no place for
    // its command.
    if (v.text == "own") fail("`own` start-up without its command" + v.where());
    unknown_variant(v, "start-up", v.text, "default, own, off");
  }
  // The size test also protects the access to the first member below.
  if (v.type == T::Object && v.members.size() == 1) {
    const auto& [key, inner] = v.members[0];
    if (key == "own") return {TabStartup::Kind::Own, text(inner, "own")};
    unknown_variant(v, "start-up", key, "default, own, off");
  }
  fail(std::string("expected a start-up choice, found ") + json::type_name(v.type) + v.where());
}

// The members of the chosen kind lie beside `title` and `kind` in the same object, not in a nested
// one, which is why the branches read them from `v`.
SavedTab decode_tab(const Value& v) {
  object(v, "a tab");
  SavedTab tab;
  tab.title = text(required(v, "title", "SavedTab"), "title");
  if (const Value* m = optional_member(v, "machine")) tab.machine = unsigned_int(*m, "machine");
  const Value& kind = required(v, "kind", "SavedTab");
  std::string k = text(kind, "kind");
  if (k == "terminal") {
    SavedContent::Terminal t;
    t.profile = optional_text(v, "profile");
    // When absent, the start-up stays as `Terminal` initialises it. The encoder relies on this and
    // writes nothing for the default.
    if (const Value* s = optional_member(v, "startup")) t.startup = decode_startup(*s);
    t.dir = optional_text(v, "dir");
    tab.content.kind = t;
  } else if (k == "files") {
    tab.content.kind = SavedContent::Files{optional_text(v, "path")};
  } else if (k == "tunnels") {
    tab.content.kind = SavedContent::Tunnels{};
  } else if (k == "sysinfo") {
    tab.content.kind = SavedContent::Sysinfo{};
  } else if (k == "snippets") {
    tab.content.kind = SavedContent::Snippets{};
  } else if (k == "web") {
    tab.content.kind = SavedContent::Web{optional_text(v, "url")};
  } else if (k == "extension") {
    tab.content.kind =
        SavedContent::Extension{text(required(v, "id", "SavedContent::Extension"), "id")};
  } else {
    // A kind added to the record needs a branch above, its name in this list and a branch in
    // `encode_tab`.
    unknown_variant(kind, "tab kind", k,
                    "terminal, files, tunnels, sysinfo, snippets, web, extension");
  }
  return tab;
}

// A node is an object whose only key names its form, {"pane": {...}} or {"split": {...}}. Splits
// call this function again for each child, so the tree is rebuilt from the top down.
SavedNode decode_node(const Value& v) {
  object(v, "a pane or a split");
  // With two keys it would be unclear which form is meant, and with none the access to the first
  // member would be out of range.
  if (v.members.size() != 1)
    fail("expected an object with the single key pane or split" + v.where());
  const auto& [key, inner] = v.members[0];
  object(inner, key == "split" ? "a split" : "a pane");
  if (key == "pane") {
    SavedNode::Pane p;
    for (const auto& t : list(required(inner, "tabs", "SavedNode::Pane"), "tabs").items)
      p.tabs.push_back(decode_tab(t));
    // Optional, but null is refused here, unlike for members read through `optional_member`. The
    // index is not compared with the number of tabs.
    if (const Value* a = inner.get("active")) p.active = unsigned_int(*a, "active");
    return SavedNode{p};
  }
  if (key == "split") {
    SavedNode::Split s;
    const Value& axis = required(inner, "axis", "SavedNode::Split");
    std::string a = text(axis, "axis");
    if (a == "row")
      s.axis = SavedAxis::Row;
    else if (a == "column")
      s.axis = SavedAxis::Column;
    else
      unknown_variant(axis, "axis", a, "row, column");
    for (const auto& w : list(required(inner, "weights", "SavedNode::Split"), "weights").items) {
      s.weights.push_back(floating(w, "weights"));
    }
    // Weights and children are read as independent lists; their lengths are not compared here.
    for (const auto& c : list(required(inner, "children", "SavedNode::Split"), "children").items) {
      s.children.push_back(decode_node(c));
    }
    return SavedNode{std::move(s)};
  }
  unknown_variant(v, "node", key, "pane, split");
}

SavedWorkspace decode_workspace(const Value& v) {
  object(v, "a workspace");
  SavedWorkspace ws;
  ws.name = text(required(v, "name", "SavedWorkspace"), "name");
  // A record without this key gives a workspace with no machines. The list itself must be an
  // array, so null is an error.
  if (const Value* m = v.get("machines")) {
    for (const auto& item : list(*m, "machines").items) ws.machines.push_back(decode_machine(item));
  }
  for (const auto& p : list(required(v, "pages", "SavedWorkspace"), "pages").items) {
    object(p, "a page");
    // The name is decoded before the root, as members of a braced list are evaluated in order, so
    // a page with both at fault reports the name.
    ws.pages.push_back(SavedPage{text(required(p, "name", "SavedPage"), "name"),
                                 decode_node(required(p, "root", "SavedPage"))});
  }
  // Both positions keep their initial values when absent and are not checked against the pages or
  // panes just read.
  if (const Value* a = v.get("active_page")) ws.active_page = unsigned_int(*a, "active_page");
  if (const Value* a = v.get("active_pane")) ws.active_pane = unsigned_int(*a, "active_pane");
  return ws;
}

// Only `workspaces` is required, and it may be an empty list. Bounds and `active` may be absent or
// null, while `maximized` must be true or false if present.
SavedWindow decode_window(const Value& v) {
  object(v, "a window");
  SavedWindow w;
  if (const Value* b = optional_member(v, "bounds")) w.bounds = decode_bounds(*b);
  if (const Value* m = v.get("maximized")) w.maximized = boolean(*m, "maximized");
  for (const auto& ws : list(required(v, "workspaces", "SavedWindow"), "workspaces").items) {
    w.workspaces.push_back(decode_workspace(ws));
  }
  if (const Value* a = optional_member(v, "active")) w.active = unsigned_int(*a, "active");
  return w;
}

// ---------------------------------------------------------------- encoding

void encode_node(json::Writer& out, const SavedNode& n);

// Writes one flat object that `decode_tab` can read. Members without a value are left out instead
// of being written as null.
void encode_tab(json::Writer& out, const SavedTab& t) {
  out.begin_object();
  out.key("title");
  out.string(t.title);
  if (t.machine) {
    out.key("machine");
    out.number(*t.machine);
  }
  // Called first in every branch below, so `kind` comes before the members that belong to it.
  auto kind = [&](const char* k) {
    out.key("kind");
    out.string(k);
  };
  auto opt = [&](const char* k, const std::optional<std::string>& v) {
    if (!v) return;
    out.key(k);
    out.string(*v);
  };
  std::visit(
      [&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, SavedContent::Terminal>) {
          kind("terminal");
          opt("profile", c.profile);
          // Only off and own are written. A default start-up leaves the key out, and the decoder
          // treats its absence as the default of a new terminal.
          if (c.startup.kind == TabStartup::Kind::Off) {
            out.key("startup");
            out.string("off");
          } else if (c.startup.kind == TabStartup::Kind::Own) {
            out.key("startup");
            out.begin_object();
            out.key("own");
            out.string(c.startup.own);
            out.end_object();
          }
          opt("dir", c.dir);
        } else if constexpr (std::is_same_v<C, SavedContent::Files>) {
          kind("files");
          opt("path", c.path);
        } else if constexpr (std::is_same_v<C, SavedContent::Tunnels>) {
          kind("tunnels");
        } else if constexpr (std::is_same_v<C, SavedContent::Sysinfo>) {
          kind("sysinfo");
        } else if constexpr (std::is_same_v<C, SavedContent::Snippets>) {
          kind("snippets");
        } else if constexpr (std::is_same_v<C, SavedContent::Web>) {
          kind("web");
          opt("url", c.url);
        } else {
          // Reached by whatever alternative is not named above. It reads `id`, so a new content
          // type without that member fails to compile here instead of being written as an
          // extension.
          kind("extension");
          out.key("id");
          out.string(c.id);
        }
      },
      t.content.kind);
  out.end_object();
}

// The inverse of `decode_node`: an outer object with one key for the form, and the content in an
// inner object. It calls itself for the children of a split, keeping their order.
void encode_node(json::Writer& out, const SavedNode& n) {
  out.begin_object();
  if (const auto* p = std::get_if<SavedNode::Pane>(&n.kind)) {
    out.key("pane");
    out.begin_object();
    out.key("tabs");
    out.begin_array();
    for (const auto& t : p->tabs) encode_tab(out, t);
    out.end_array();
    out.key("active");
    out.number(p->active);
    out.end_object();
  } else {
    const auto& s = std::get<SavedNode::Split>(n.kind);
    out.key("split");
    out.begin_object();
    out.key("axis");
    // Any axis other than row is written as "column", so a third axis would need its own case here
    // and in the decoder.
    out.string(s.axis == SavedAxis::Row ? "row" : "column");
    out.key("weights");
    out.begin_array();
    for (float w : s.weights) out.number(w);
    out.end_array();
    out.key("children");
    out.begin_array();
    for (const auto& c : s.children) encode_node(out, c);
    out.end_array();
    out.end_object();
  }
  out.end_object();
}

// Writes `kind` first and then just the members that `decode_machine` requires for it.
void encode_machine(json::Writer& out, const SavedMachine& m) {
  out.begin_object();
  out.key("kind");
  if (std::holds_alternative<SavedMachine::Local>(m.kind)) {
    out.string("local");
  } else if (const auto* s = std::get_if<SavedMachine::Saved>(&m.kind)) {
    out.string("saved");
    out.key("id");
    out.number(s->id);
    out.key("name");
    out.string(s->name);
  } else {
    out.string("direct");
    out.key("text");
    out.string(std::get<SavedMachine::Direct>(m.kind).text);
  }
  out.end_object();
}

void encode(json::Writer& out, const Saved& saved) {
  out.begin_object();
  out.key("version");
  // Writes the version held by the record, not `kVersion`; `load` refuses the file if the two
  // differ.
  out.number(uint64_t{saved.version});
  out.key("windows");
  out.begin_array();
  for (const auto& w : saved.windows) {
    out.begin_object();
    // Unknown bounds leave the key out, which the decoder reads back as none.
    if (w.bounds) {
      out.key("bounds");
      out.begin_object();
      for (auto [k, v] : {std::pair{"x", w.bounds->x},
                          {"y", w.bounds->y},
                          {"w", w.bounds->w},
                          {"h", w.bounds->h}}) {
        out.key(k);
        out.number(v);
      }
      out.end_object();
    }
    out.key("maximized");
    out.boolean(w.maximized);
    out.key("workspaces");
    out.begin_array();
    for (const auto& ws : w.workspaces) {
      out.begin_object();
      out.key("name");
      out.string(ws.name);
      out.key("machines");
      out.begin_array();
      for (const auto& m : ws.machines) encode_machine(out, m);
      out.end_array();
      out.key("pages");
      out.begin_array();
      for (const auto& p : ws.pages) {
        out.begin_object();
        out.key("name");
        out.string(p.name);
        out.key("root");
        encode_node(out, p.root);
        out.end_object();
      }
      out.end_array();
      out.key("active_page");
      out.number(ws.active_page);
      out.key("active_pane");
      out.number(ws.active_pane);
      out.end_object();
    }
    out.end_array();
    out.key("active");
    // The key is always written, with null for no active workspace; `optional_member` reads that
    // back as none, so the value survives a save and a load.
    if (w.active)
      out.number(*w.active);
    else
      out.null();
    out.end_object();
  }
  out.end_array();
  out.end_object();
}

}  // namespace

// Returns the text without looking at the writer's `ok()`; that check belongs to `save`.
std::string Saved::to_json() const {
  json::Writer w;
  encode(w, *this);
  return w.text();
}

// Syntax errors come back from the parser as a result, structural ones as a thrown `Fail`; both
// leave here as a plain message. Any version that fits 32 bits is accepted, as the comparison with
// `kVersion` is made in `load`.
base::Result<Saved, std::string> Saved::from_json(std::string_view text) {
  auto doc = json::parse(text);
  if (!doc) return base::err(doc.error());
  try {
    const Value& root = object(*doc, "the restore record");
    Saved s;
    // The cast loses nothing, because the limit passed to `unsigned_int` already refuses
    // 4294967296 and above.
    s.version = static_cast<uint32_t>(
        unsigned_int(required(root, "version", "Saved"), "version", UINT32_MAX));
    for (const auto& w : list(required(root, "windows", "Saved"), "windows").items) {
      s.windows.push_back(decode_window(w));
    }
    return s;
  } catch (const Fail& f) {
    return base::err(f.message);
  }
}

// Three outcomes: a record, success with no record when the file does not exist, or a message.
// Callers must tell the empty success apart from an error.
base::Result<std::optional<Saved>, std::string> Saved::load(const fs::path& dir) {
  // Hundreds of windows with their tabs stay far below the cap.
  auto text = read_whole_file(dir / "restore.json", 16 * kMiB);
  if (!text) {
    if (text.error() == ENOENT) return std::optional<Saved>{};
    return base::err(read_error_text(text.error()));
  }
  auto s = from_json(*text);
  if (!s) return base::err(s.error());
  // Compared only after the whole record is decoded, so a file of another version whose structure
  // also differs reports the structural problem instead.
  if (s->version != kVersion) {
    return base::err("version " + std::to_string(s->version) + " (expected " +
                     std::to_string(kVersion) + ")");
  }
  return std::optional<Saved>{std::move(*s)};
}

// The directories are made first, then the record is encoded in memory, and only a complete text
// reaches the disk. A failure in either earlier step leaves an existing file as it was.
base::Result<void, IoError> Saved::save(const fs::path& dir) const {
  if (auto r = location::make_private_dirs(dir); !r) return r;
  json::Writer w;
  encode(w, *this);
  // Has to come before the replace: a weight or bound that is infinite or not a number has no JSON
  // form, and the decoder would not take it back.
  if (!w.ok())
    return base::err(IoError::invalid_input("the record holds a number that is not finite"));
  const std::string& text = w.text();
  // Written often and cheap to lose, so no flushes; the rename still keeps it whole.
  durable::Options often;
  often.flush = false;
  return durable::replace(dir / "restore.json", text, often);
}

base::Result<void, IoError> Saved::remove(const fs::path& dir) {
  // A file that is already gone counts as removed, so calling this twice succeeds. `errno` is read
  // straight after the call, before anything else can change it.
  if (::unlink((dir / "restore.json").c_str()) != 0 && errno != ENOENT)
    return base::err(IoError::last());
  return base::Ok{};
}

}  // namespace tarnwick::config
