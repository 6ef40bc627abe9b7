/*
 * Holds the settings file's keys in one table, where a row joins a TOML path to a reader and a
 * writer. The reader checks a parsed node and stores it in Settings; the writer turns the setting
 * back into TOML text. A reader returns nothing on success. Otherwise it returns a Problem that
 * says what would have been accepted, and the setting keeps its earlier value, so one bad key does
 * not disturb what was there. Other code reaches the rows through fields().
 */
#include "config/fields.hpp"

#include <cmath>

#include "config/connection_text.hpp"
#include "config/toml_read.hpp"
#include "config/toml_text.hpp"

namespace tarnwick::config::settings {
namespace {

using K = Problem::Kind;

// For the kinds that need no option list and no range to explain them.
Problem problem(K kind) { return Problem{kind, {}, 0, 0}; }

// Written out so that the result does not depend on the locale, and so that bytes above 127, as in
// UTF-8 text, are not taken for spaces.
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// Null when the node is not a string. The pointer leads into the node, so it is valid only as long
// as the parsed document is.
const std::string* string_of(const toml::node& n) {
  const auto* v = n.as_string();
  return v ? &v->get() : nullptr;
}

// --- value kinds ---

std::optional<Problem> read_switch(const toml::node& n, bool& out) {
  const auto* b = n.as_boolean();
  if (!b) return problem(K::Bool);
  out = b->get();
  return std::nullopt;
}

// Takes integers and floats alike, so both 14 and 14.0 work for a size. Both ends of the range are
// allowed.
std::optional<double> number_in(const toml::node& n, double min, double max) {
  double d;
  if (const auto* i = n.as_integer()) {
    d = static_cast<double>(i->get());
  } else if (const auto* f = n.as_floating_point()) {
    d = f->get();
  } else {
    return std::nullopt;
  }
  // NaN compares false with both limits and would slip through them, hence the separate test for
  // finite values.
  if (!std::isfinite(d) || d < min || d > max) return std::nullopt;
  return d;
}

// The range is tested before the fraction is cut off. With 5 to 120, 30.9 is stored as 30, while
// 4.9 and 120.5 are refused. The limits travel in the Problem for the message.
std::optional<Problem> read_whole(const toml::node& n, uint32_t& out, double min, double max) {
  auto d = number_in(n, min, max);
  if (!d) return Problem{K::Range, {}, min, max};
  // The cast relies on the limits in the table lying within uint32_t and not below zero, which a
  // new row has to respect too.
  out = static_cast<uint32_t>(std::trunc(*d));
  return std::nullopt;
}

std::optional<Problem> read_decimal(const toml::node& n, float& out, double min, double max) {
  auto d = number_in(n, min, max);
  if (!d) return Problem{K::Range, {}, min, max};
  out = static_cast<float>(*d);
  return std::nullopt;
}

template <class E>
std::optional<Problem> read_enum(const toml::node& n, E& out) {
  // A word's position is taken as the enum's numeric value, so words must follow the order of the
  // enumerators, counting from 0. A word inserted in one place only would shift the meaning of
  // those after it.
  const auto& words = EnumWords<E>::words;
  if (const auto* s = string_of(n)) {
    for (size_t i = 0; i < words.size(); ++i) {
      // Case does not matter in the ASCII letters, so "Auto" and "auto" pick the same value.
      if (text::ascii_iequal(*s, words[i])) {
        out = static_cast<E>(i);
        return std::nullopt;
      }
    }
  }
  // Reached for a value that is not a string as well as for an unknown word; both get the full
  // list of choices.
  Problem p = problem(K::OneOf);
  for (auto w : words) p.options.emplace_back(w);
  return p;
}

// Where allow_empty is set, "" is stored as it is and means that no colour was given. A non-string
// and a malformed colour are told apart as Text and Color.
std::optional<Problem> read_color(const toml::node& n, std::string& out, bool allow_empty) {
  const auto* s = string_of(n);
  if (!s) return problem(K::Text);
  if (!(is_hex_color(*s) || (allow_empty && s->empty()))) return problem(K::Color);
  out = *s;
  return std::nullopt;
}

std::optional<Problem> read_opt_path(const toml::node& n, std::optional<PathValue>& out) {
  const auto* s = string_of(n);
  if (!s) return problem(K::Text);
  // An empty string clears the path. This is the counterpart of write_path(), which writes a
  // missing path as "".
  if (s->empty())
    out.reset();
  else
    out = PathValue(*s);
  return std::nullopt;
}

// All or nothing: one element that is not a string voids the list, so callers do not see a
// shortened one. An empty array is a valid, empty list.
std::optional<std::vector<std::string>> string_list(const toml::node& n) {
  const auto* a = n.as_array();
  if (!a || toml_read::is_array_of_tables(n)) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& e : *a) {
    const auto* s = string_of(e);
    if (!s) return std::nullopt;
    out.push_back(*s);
  }
  return out;
}

std::optional<Problem> read_list(const toml::node& n, std::vector<std::string>& out) {
  auto l = string_list(n);
  if (!l) return problem(K::List);
  out = std::move(*l);
  return std::nullopt;
}

// The flag is raised only when the list was accepted, and an empty list counts too. The left and
// right rail rows share one flag, so either of them raises it.
std::optional<Problem> read_side(const toml::node& n, std::vector<std::string>& out, bool& given) {
  auto p = read_list(n, out);
  if (!p) given = true;
  return p;
}

// The colours gather in a separate map that replaces the old one at the end. A single bad colour
// therefore refuses the table, and keys set earlier but not listed now are gone.
std::optional<Problem> read_colors(const toml::node& n, std::map<std::string, std::string>& out) {
  const auto* t = n.as_table();
  if (!t) return problem(K::Color);
  std::map<std::string, std::string> m;
  for (const auto& [k, v] : toml_read::in_written_order(*t)) {
    const auto* s = string_of(*v);
    if (!s || !is_hex_color(*s)) return problem(K::Color);
    m[k] = *s;
  }
  out = std::move(m);
  return std::nullopt;
}

// Record lists: an inline array of inline tables, taken whole or not at all.
template <class T, class ReadOne>
std::optional<Problem> read_records(const toml::node& n, std::vector<T>& out, K kind,
                                    ReadOne read_one) {
  const auto* a = n.as_array();
  // Refuses the [[name]] form; together with the inline test below, this admits just the [{...},
  // {...}] form that the writers produce.
  if (!a || toml_read::is_array_of_tables(n)) return problem(kind);
  // Filled on the side, so a fault in the third record leaves the old list as it was instead of
  // two new records.
  std::vector<T> list;
  for (const auto& e : *a) {
    const auto* t = e.as_table();
    if (!t || !t->is_inline()) return problem(kind);
    T item;
    // The record's own Problem is passed on unchanged, so its kind can differ from the kind given
    // here, as with a button's action.
    if (auto p = read_one(*t, item)) return p;
    list.push_back(std::move(item));
  }
  out = std::move(list);
  return std::nullopt;
}

// A missing key and a value of another type both give null. An optional member of the wrong type
// is thus treated as absent, while a required one fails its caller's check.
const std::string* member_string(const toml::table& t, std::string_view key) {
  const auto* n = t.get(key);
  return n ? string_of(*n) : nullptr;
}

// Needs a non-empty id and a url that is a string, though the url may be empty. A missing icon or
// label leaves what RailButton starts with.
std::optional<Problem> read_button(const toml::table& t, RailButton& b) {
  const auto* id = member_string(t, "id");
  if (!id || id->empty()) return problem(K::Buttons);
  // An action may be left out, but if it is text it must be "web". It is not stored, as
  // write_buttons() puts the same word back.
  if (const auto* action = t.get("action"); action && action->is_string()) {
    if (action->as_string()->get() != "web") return Problem{K::OneOf, {"web"}, 0, 0};
  }
  const auto* url_node = t.get("url");
  if (!url_node || !url_node->is_string()) return problem(K::Buttons);
  b.id = *id;
  b.url = url_node->as_string()->get();
  if (const auto* icon = member_string(t, "icon")) b.icon = *icon;
  if (const auto* label = member_string(t, "label")) b.label = *label;
  return std::nullopt;
}

// The list members are strict and refuse the record when malformed, whereas a hash that is not a
// string is passed over as if absent.
std::optional<Problem> read_grant(const toml::table& t, ExtensionGrant& g) {
  const auto* id = member_string(t, "id");
  if (!id || id->empty()) return problem(K::Extensions);
  g.id = *id;
  if (const auto* allow = t.get("allow")) {
    auto l = string_list(*allow);
    if (!l) return problem(K::Extensions);
    g.allow = std::move(*l);
  }
  if (const auto* hash = member_string(t, "hash")) g.hash = *hash;
  if (const auto* off = t.get("off")) {
    const auto* a = off->as_array();
    if (!a || toml_read::is_array_of_tables(*off)) return problem(K::Extensions);
    for (const auto& e : *a) {
      const auto* i = e.as_integer();
      // Tested before the cast, since a negative number would turn into a huge unsigned one.
      if (!i || i->get() < 0) return problem(K::Extensions);
      g.off.push_back(static_cast<uint64_t>(i->get()));
    }
  }
  return std::nullopt;
}

std::optional<Problem> read_profile(const toml::table& t, LocalProfile& p) {
  const auto* id = member_string(t, "id");
  if (!id || id->empty()) return problem(K::Profiles);
  const auto* command = member_string(t, "command");
  // A command of nothing but spaces is refused, yet the text is stored untrimmed, exactly as the
  // user wrote it.
  if (!command || trimmed(*command).empty()) return problem(K::Profiles);
  p.id = *id;
  p.command = *command;
  const auto* name = member_string(t, "name");
  // Without a name the command serves as one: command = "bash" alone gives a profile called
  // "bash".
  p.name = name ? *name : *command;
  if (const auto* dir = member_string(t, "dir")) p.dir = *dir;
  if (const auto* icon = member_string(t, "icon")) p.icon = *icon;
  if (const auto* startup = member_string(t, "startup")) p.startup = *startup;
  // Values must be strings, so PORT = 80 refuses the whole profile where PORT = "80" is fine. The
  // variables keep the order in which they were written.
  if (const auto* env = t.get("env")) {
    const auto* et = env->as_table();
    if (!et) return problem(K::Profiles);
    for (const auto& [k, v] : toml_read::in_written_order(*et)) {
      const auto* s = string_of(*v);
      if (!s) return problem(K::Profiles);
      p.env.emplace_back(k, *s);
    }
  }
  return std::nullopt;
}

// --- keys with a reading of their own ---

std::optional<Problem> read_language(const toml::node& n, std::optional<std::string>& out) {
  if (const auto* s = string_of(n)) {
    // "auto" is stored as an empty optional, and the table's writer turns that back into "auto".
    if (text::ascii_iequal(*s, "auto")) {
      out.reset();
      return std::nullopt;
    }
    // Checks just the shape: 1 to 35 ASCII letters, digits, hyphens or underscores. A well-formed
    // tag that names no known language is accepted here.
    bool ok = !s->empty() && s->size() <= 35;
    for (char c : *s) {
      bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_';
      if (!allowed) ok = false;
    }
    if (ok) {
      std::string tag = *s;
      // Underscores become hyphens so that one spelling is stored: "zh_CN" is kept as "zh-CN".
      for (char& c : tag) {
        if (c == '_') c = '-';
      }
      out = tag;
      return std::nullopt;
    }
  }
  // The last option is an ellipsis because the list shows examples; other tags are accepted as
  // well.
  return Problem{K::OneOf, {"auto", "zh-CN", "en", "…"}, 0, 0};
}

std::optional<Problem> read_scheme(const toml::node& n, SchemeChoice& out) {
  // A plain string names one scheme for both modes. The name is stored without a check that such a
  // scheme exists.
  if (const auto* s = string_of(n)) {
    out.choice = SchemeChoice::One{*s};
    return std::nullopt;
  }
  if (const auto* t = n.as_table()) {
    if (!t->is_inline()) {
      out = SchemeChoice{};  // a whole section is not a value this key can take
      return std::nullopt;
    }
    // If dark or light is missing, or is not a string, that half keeps the value Follow starts
    // with.
    SchemeChoice::Follow f;
    if (const auto* d = member_string(*t, "dark")) f.dark = *d;
    if (const auto* l = member_string(*t, "light")) f.light = *l;
    out.choice = f;
    return std::nullopt;
  }
  // The [[...]] form is handled like a section: the choice goes back to its default and no problem
  // is reported.
  if (toml_read::is_array_of_tables(n)) {
    out = SchemeChoice{};
    return std::nullopt;
  }
  return problem(K::Text);
}

std::optional<Problem> read_mini(const toml::node& n, MiniStartup& out) {
  // Parsing is left to MiniStartup, and a refused text falls through to the same list of choices
  // as a non-string.
  if (const auto* s = string_of(n)) {
    if (auto m = MiniStartup::parse(*s)) {
      out = *m;
      return std::nullopt;
    }
  }
  return Problem{K::OneOf, {"local", "center", "connection:<id>"}, 0, 0};
}

// The surrounding spaces are removed before the length is tested, so the limit of 1 to 32 applies
// to what is stored. "xterm-256color" passes, while a space or a slash inside the name is refused.
std::optional<Problem> read_term(const toml::node& n, std::string& out) {
  const auto* s = string_of(n);
  if (!s) return problem(K::Text);
  std::string t = trimmed(*s);
  if (t.empty() || t.size() > 32) return problem(K::Text);
  for (char c : t) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '+' || c == '-' || c == '.' || c == '_';
    if (!ok) return problem(K::Text);
  }
  out = t;
  return std::nullopt;
}

// Text of nothing but spaces counts as empty after trimming. The table refuses that for the font
// family and allows it for the cjk font.
std::optional<Problem> read_trimmed(const toml::node& n, std::string& out, bool allow_empty) {
  const auto* s = string_of(n);
  if (!s) return problem(K::Text);
  std::string t = trimmed(*s);
  if (t.empty() && !allow_empty) return problem(K::Text);
  out = t;
  return std::nullopt;
}

// Stores the text untouched, spaces and empty string included, unlike read_trimmed().
std::optional<Problem> read_plain_text(const toml::node& n, std::string& out) {
  const auto* s = string_of(n);
  if (!s) return problem(K::Text);
  out = *s;
  return std::nullopt;
}

// --- writers ---

std::string write_path(const std::optional<PathValue>& p) {
  return toml_text::quote(p ? p->native() : std::string());
}

template <class E>
std::string write_enum(E e) {
  return toml_text::quote(word_of(e));
}

// The map hands out its keys in sorted order, so the same colours give the same text whatever
// order they were read in.
std::string write_colors(const std::map<std::string, std::string>& m) {
  std::vector<std::pair<std::string, std::string>> members;
  for (const auto& [k, v] : m) members.emplace_back(k, toml_text::quote(v));
  return toml_text::inline_table(members);
}

std::string write_scheme(const SchemeChoice& c) {
  if (const auto* one = std::get_if<SchemeChoice::One>(&c.choice))
    return toml_text::quote(one->name);
  // The code counts on just two alternatives: std::get throws on a third, so a new one needs its
  // own branch above.
  const auto& f = std::get<SchemeChoice::Follow>(c.choice);
  return toml_text::inline_table(
      {{"dark", toml_text::quote(f.dark)}, {"light", toml_text::quote(f.light)}});
}

// A two-part path fills the third place with an empty view, and the number behind it says how many
// parts are real.
#define SEG2(a, b) {std::string_view(a), std::string_view(b), std::string_view()}, 2
#define SEG3(a, b, c) {std::string_view(a), std::string_view(b), std::string_view(c)}, 3
// The row's expression is pasted into a lambda, so it can use the names s for the settings and n
// for the node, and nothing local from elsewhere.
#define RD(expr) [](Settings& s, const toml::node& n) -> std::optional<Problem> { return expr; }
#define WR(expr) [](const Settings& s) -> std::string { return expr; }
#define SWITCH(seg, m) \
  Field { seg, RD(read_switch(n, s.m)), WR(toml_text::boolean(s.m)), true }
// The same member is named once and serves both directions, so reading and writing cannot drift
// apart. Both limits are inclusive.
#define WHOLE(seg, m, lo, hi) \
  Field { seg, RD(read_whole(n, s.m, lo, hi)), WR(toml_text::integer(s.m)), true }
#define DECIMAL(seg, m, lo, hi) \
  Field { seg, RD(read_decimal(n, s.m, lo, hi)), WR(toml_text::decimal(s.m)), true }
#define ENUM(seg, m) \
  Field { seg, RD(read_enum(n, s.m)), WR(write_enum(s.m)), true }
#define COLOR(seg, m, empty_ok) \
  Field { seg, RD(read_color(n, s.m, empty_ok)), WR(toml_text::quote(s.m)), true }
// An unset path is still written, as an empty string, which read_opt_path() reads back as unset.
#define PATH(seg, m) \
  Field { seg, RD(read_opt_path(n, s.m)), WR(write_path(s.m)), false }
#define LIST(seg, m) \
  Field { seg, RD(read_list(n, s.m)), WR(toml_text::string_array(s.m)), true }
// For names held to the strict alphabet of read_id().
#define IDENT(seg, m) \
  Field { seg, RD(read_id(n, s.m)), WR(toml_text::quote(s.m)), true }

// The rows must agree with kFieldCount: more rows than that do not compile, so a new key means
// raising the count as well. Limits and defaults for emptiness stand in the row itself; the line
// height, for example, takes 1 to 2 and the letter spacing -2 to 8.
const std::array<Field, kFieldCount> kFields{{
    // [general]
    Field{SEG2("general", "language"), RD(read_language(n, s.language)),
          WR(toml_text::quote(s.language ? *s.language : "auto")), true},
    SWITCH(SEG2("general", "confirm_close_workspace"), confirm_close_workspace),
    ENUM(SEG2("general", "app_icon"), app_icon),
    ENUM(SEG2("general", "mode"), mode),
    ENUM(SEG2("general", "restore"), restore),
    SWITCH(SEG2("general", "focus_frame"), focus_frame),
    COLOR(SEG2("general", "focus_frame_color"), focus_frame_color, true),
    // [appearance]
    ENUM(SEG2("appearance", "theme"), theme),
    Field{SEG2("appearance", "terminal_scheme"), RD(read_scheme(n, s.terminal_scheme)),
          WR(write_scheme(s.terminal_scheme)), true},
    SWITCH(SEG2("appearance", "panels_follow_scheme"), panels_follow_scheme),
    DECIMAL(SEG2("appearance", "text_boost"), text_boost, 0, 100),
    ENUM(SEG3("appearance", "background", "kind"), background.kind),
    COLOR(SEG3("appearance", "background", "color"), background.color, false),
    PATH(SEG3("appearance", "background", "image"), background.image),
    ENUM(SEG3("appearance", "background", "fit"), background.fit),
    ENUM(SEG3("appearance", "background", "align"), background.align),
    DECIMAL(SEG3("appearance", "background", "opacity"), background.opacity, 0, 100),
    DECIMAL(SEG3("appearance", "background", "blur"), background.blur, 0, 40),
    DECIMAL(SEG3("appearance", "background", "scrim"), background.scrim, 0, 100),
    ENUM(SEG3("appearance", "window", "material"), material),
    DECIMAL(SEG3("appearance", "window", "opacity"), opacity, 0, 100),
    SWITCH(SEG3("appearance", "window", "opaque_when_inactive"), opaque_when_inactive),
    SWITCH(SEG3("appearance", "window", "translucent_popups"), translucent_popups),
    // [terminal]
    ENUM(SEG2("terminal", "copy"), terminal.copy),
    SWITCH(SEG2("terminal", "paste_ctrl_v"), terminal.paste_ctrl_v),
    SWITCH(SEG2("terminal", "paste_right"), terminal.paste_right),
    SWITCH(SEG2("terminal", "paste_middle"), terminal.paste_middle),
    SWITCH(SEG2("terminal", "right_click_menu"), terminal.right_click_menu),
    SWITCH(SEG2("terminal", "wheel_zoom"), terminal.wheel_zoom),
    WHOLE(SEG2("terminal", "scrollback"), terminal.scrollback, 0, 1000000),
    ENUM(SEG2("terminal", "cursor_style"), terminal.cursor_style),
    SWITCH(SEG2("terminal", "cursor_blink"), terminal.cursor_blink),
    SWITCH(SEG2("terminal", "smooth_cursor"), terminal.smooth_cursor),
    SWITCH(SEG2("terminal", "confirm_close_tab"), terminal.confirm_close_tab),
    SWITCH(SEG2("terminal", "auto_reconnect"), terminal.auto_reconnect),
    SWITCH(SEG2("terminal", "program_colors"), terminal.program_colors),
    SWITCH(SEG2("terminal", "option_as_meta"), terminal.option_as_meta),
    ENUM(SEG2("terminal", "remote_copy"), terminal.remote_copy),
    ENUM(SEG2("terminal", "remote_copy_local"), terminal.remote_copy_local),
    Field{SEG3("terminal", "font", "family"), RD(read_trimmed(n, s.terminal.font.family, false)),
          WR(toml_text::quote(s.terminal.font.family)), true},
    Field{SEG3("terminal", "font", "cjk"), RD(read_trimmed(n, s.terminal.font.cjk, true)),
          WR(toml_text::quote(s.terminal.font.cjk)), true},
    DECIMAL(SEG3("terminal", "font", "size"), terminal.font.size, 8, 32),
    DECIMAL(SEG3("terminal", "font", "line_height"), terminal.font.line_height, 1, 2),
    DECIMAL(SEG3("terminal", "font", "letter_spacing"), terminal.font.letter_spacing, -2, 8),
    SWITCH(SEG3("terminal", "font", "ligatures"), terminal.font.ligatures),
    // [ssh]
    WHOLE(SEG2("ssh", "connect_timeout"), ssh.connect_timeout, 5, 120),
    WHOLE(SEG2("ssh", "keepalive"), ssh.keepalive, 0, 300),
    WHOLE(SEG2("ssh", "keepalive_max"), ssh.keepalive_max, 1, 10),
    Field{SEG2("ssh", "term"), RD(read_term(n, s.ssh.term)), WR(toml_text::quote(s.ssh.term)),
          true},
    SWITCH(SEG2("ssh", "legacy_algorithms"), ssh.legacy_algorithms),
    // rail, icons and title bar
    Field{SEG3("appearance", "rail", "left"), RD(read_side(n, s.rail.left, s.rail.sides_given)),
          WR(toml_text::string_array(s.rail.left)), true},
    Field{SEG3("appearance", "rail", "right"), RD(read_side(n, s.rail.right, s.rail.sides_given)),
          WR(toml_text::string_array(s.rail.right)), true},
    Field{SEG3("appearance", "rail", "order"), RD(([&]() -> std::optional<Problem> {
            // Taken whole or refused, as in read_list(). Unlike the left and right lists, this one
            // does not raise sides_given.
            auto l = string_list(n);
            if (!l) return problem(K::List);
            s.rail.order = std::move(*l);
            return std::nullopt;
          })()),
          WR(((void)s, std::string("false"))), false},
    SWITCH(SEG3("appearance", "rail", "show_left"), rail.show_left),
    SWITCH(SEG3("appearance", "rail", "show_right"), rail.show_right),
    IDENT(SEG3("appearance", "icons", "pack"), icons.pack),
    IDENT(SEG3("appearance", "icons", "style"), icons.style),
    ENUM(SEG3("appearance", "icons", "color"), icons.color),
    COLOR(SEG3("appearance", "icons", "custom"), icons.custom, true),
    IDENT(SEG3("appearance", "icons", "files"), icons.files),
    Field{SEG3("appearance", "icons", "tools"), RD(read_colors(n, s.icons.tools)),
          WR(write_colors(s.icons.tools)), true},
    LIST(SEG3("appearance", "titlebar", "workbench"), titlebar.workbench),
    LIST(SEG3("appearance", "titlebar", "mini"), titlebar.mini),
    LIST(SEG3("appearance", "rail", "hidden"), rail.hidden),
    Field{SEG3("appearance", "rail", "buttons"),
          RD(read_records(n, s.rail.buttons, K::Buttons, read_button)),
          WR(write_buttons(s.rail.buttons)), false},
    // the rest
    Field{SEG2("extensions", "enabled"),
          RD(read_records(n, s.extensions_enabled, K::Extensions, read_grant)),
          WR(write_grants(s.extensions_enabled)), true},
    ENUM(SEG2("security", "lock_after"), lock_after),
    PATH(SEG2("files", "download_dir"), download_dir),
    PATH(SEG2("session_log", "dir"), session_log_dir),
    SWITCH(SEG2("session_log", "timestamps"), session_log_timestamps),
    SWITCH(SEG2("session_log", "raw"), session_log_raw),
    SWITCH(SEG2("quick_connect", "save_direct"), quick_connect_save_direct),
    WHOLE(SEG2("sysinfo", "interval"), sysinfo_interval, 1, 60),
    Field{SEG2("local_terminal", "default"),
          RD(read_plain_text(n, s.local_terminal.default_profile)),
          WR(toml_text::quote(s.local_terminal.default_profile)), true},
    LIST(SEG2("local_terminal", "order"), local_terminal.order),
    LIST(SEG2("local_terminal", "hidden"), local_terminal.hidden),
    Field{SEG2("local_terminal", "profiles"),
          RD(read_records(n, s.local_terminal.profiles, K::Profiles, read_profile)),
          WR(write_profiles(s.local_terminal.profiles)), false},
    Field{SEG2("mini", "startup"), RD(read_mini(n, s.mini_startup)),
          WR(toml_text::quote(s.mini_startup.as_text())), true},
    SWITCH(SEG2("diagnostics", "debug_log"), debug_log),
    SWITCH(SEG2("diagnostics", "frame_stats"), frame_stats),
    SWITCH(SEG2("diagnostics", "compat_render"), compat_render),
}};

}  // namespace

// Joins the parts with dots, giving for instance "appearance.rail.left" or "ssh.term".
std::string Field::key() const {
  std::string out;
  for (auto seg : path()) {
    if (!out.empty()) out += '.';
    out += seg;
  }
  return out;
}

// A view of the constant table, not a copy, so it stays valid while the program runs.
std::span<const Field> fields() { return kFields; }

// Capital letters are refused rather than lowered, so "Dark" is a fault and "dark" is not. There
// is no length limit, and a hyphen may stand at either end, which is looser than the rule for
// extension ids.
std::optional<Problem> read_id(const toml::node& n, std::string& out) {
  const auto* s = string_of(n);
  if (!s || s->empty()) return problem(K::Text);
  for (char c : *s) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return problem(K::Text);
  }
  out = *s;
  return std::nullopt;
}

// The members read back through read_button() unchanged. Empty icons and labels are written too,
// so a record has the same five members whatever it holds.
std::string write_buttons(const std::vector<RailButton>& buttons) {
  std::vector<std::string> items;
  for (const auto& b : buttons) {
    items.push_back(toml_text::inline_table({{"id", toml_text::quote(b.id)},
                                             {"icon", toml_text::quote(b.icon)},
                                             {"label", toml_text::quote(b.label)},
                                             {"action", toml_text::quote("web")},
                                             {"url", toml_text::quote(b.url)}}));
  }
  return toml_text::array(items);
}

// The name is written even if it was borrowed from the command, so after one save the two are
// separate, and a later change of the command leaves the name alone.
std::string write_profiles(const std::vector<LocalProfile>& profiles) {
  std::vector<std::string> items;
  for (const auto& p : profiles) {
    std::vector<std::pair<std::string, std::string>> m{{"id", toml_text::quote(p.id)},
                                                       {"name", toml_text::quote(p.name)},
                                                       {"command", toml_text::quote(p.command)},
                                                       {"dir", toml_text::quote(p.dir)},
                                                       {"icon", toml_text::quote(p.icon)}};
    // Startup and env appear only when they hold something; reading a record without them leaves
    // both empty again.
    if (!p.startup.empty()) m.emplace_back("startup", toml_text::quote(p.startup));
    if (!p.env.empty()) {
      std::vector<std::pair<std::string, std::string>> env;
      for (const auto& [k, v] : p.env) env.emplace_back(k, toml_text::quote(v));
      m.emplace_back("env", toml_text::inline_table(env));
    }
    items.push_back(toml_text::inline_table(m));
  }
  return toml_text::array(items);
}

// An empty allow list is still written out, while off is left out when empty, which read_grant()
// takes as nothing switched off.
std::string write_grants(const std::vector<ExtensionGrant>& grants) {
  std::vector<std::string> items;
  for (const auto& g : grants) {
    std::vector<std::pair<std::string, std::string>> m{{"id", toml_text::quote(g.id)},
                                                       {"allow", toml_text::string_array(g.allow)},
                                                       {"hash", toml_text::quote(g.hash)}};
    if (!g.off.empty()) {
      std::vector<std::string> offs;
      // Written as bare numbers without quotes, because read_grant() accepts integers here and
      // refuses strings.
      for (auto o : g.off) offs.push_back(std::to_string(o));
      m.emplace_back("off", toml_text::array(offs));
    }
    items.push_back(toml_text::inline_table(m));
  }
  return toml_text::array(items);
}

}  // namespace tarnwick::config::settings
