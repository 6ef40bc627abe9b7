/*
 * Converts between the vault's JSON text and its records. Reading takes two steps: the JSON reader
 * builds a tree of values, then read_struct walks it with a table of member names and readers,
 * where a reader checks one value and stores it through a reference. The first failure fills an
 * error text and stops the walk. Writing goes through a single function for both the disk form and
 * the MAC form, so the two differ in whitespace and in the content of `mac`, but not in the order
 * of members.
 */
#include "vault/file_format.hpp"

#include <fmt/format.h>

#include <functional>
#include <initializer_list>

#include "base/json_string.hpp"
#include "vault/b64.hpp"
#include "vault/json_reader.hpp"

namespace tarnwick::vault {

namespace {

using json::Value;

// ---- reading ---------------------------------------------------------------------------------

std::string unexpected(const Value& v) {
  // Numbers are quoted by their literal from the file, while strings, arrays and objects are named
  // by type alone, so their content stays out of error texts.
  switch (v.type) {
    case Value::Null: return "null";
    case Value::Bool: return v.boolean ? "boolean `true`" : "boolean `false`";
    case Value::UInt:
    case Value::NegInt: return fmt::format("integer `{}`", v.text);
    case Value::Float: return fmt::format("floating point `{}`", v.text);
    case Value::String: return "string";
    case Value::Array: return "sequence";
    case Value::Object: return "map";
  }
  return "value";
}

// The position is where the value ends, not where it starts, because the reader keeps no start
// position.
std::string type_error(const Value& v, std::string_view expected) {
  return fmt::format("invalid type: {}, expected {}", unexpected(v), expected) + json::at(v.end);
}

using Reader = std::function<bool(const Value&, std::string&)>;
struct Field {
  // The name must match the file's member exactly; the view has to stay valid while read_struct
  // runs, which string literals do.
  std::string_view key;
  Reader read;
};

// Members may come in any order; undeclared ones are skipped. Every declared member is required
// once: a default would let a truncated or edited file pass for a valid one.
bool read_struct(const Value& v, std::string_view what, std::initializer_list<Field> fields,
                 std::string& err) {
  // On failure the targets may be partly filled, since readers store as they go. Callers therefore
  // read into fresh locals and drop them on false.
  if (v.type != Value::Object) {
    err = type_error(v, what);
    return false;
  }
  // Runs parallel to `fields`: seen[i] belongs to the i-th declared member, whatever order the
  // file uses.
  std::vector<bool> seen(fields.size(), false);
  for (const auto& m : v.members) {
    std::size_t i = 0;
    for (const auto& f : fields) {
      if (f.key == m.key) break;
      ++i;
    }
    // The search ran off the end, so the name is undeclared and its value is not looked at, not
    // even for type.
    if (i == fields.size()) continue;
    if (seen[i]) {
      err = fmt::format("duplicate field `{}`", m.key) + json::at(m.key_end);
      return false;
    }
    seen[i] = true;
    if (!fields.begin()[i].read(m.value, err)) return false;
  }
  // With several members missing, the first in declared order is the one named. The position is
  // the end of the whole object, as there is no member to point to.
  std::size_t i = 0;
  for (const auto& f : fields) {
    if (!seen[i++]) {
      err = fmt::format("missing field `{}`", f.key) + json::at(v.end);
      return false;
    }
  }
  return true;
}

// The reader holds a reference to `out`, so the target must outlive it. The same holds for the
// other as_ functions.
Reader as_text(std::string& out) {
  return [&out](const Value& v, std::string& err) {
    if (v.type != Value::String) {
      err = type_error(v, "a string");
      return false;
    }
    out = v.text;
    return true;
  };
}

Reader as_u32(std::uint32_t& out) {
  return [&out](const Value& v, std::string& err) {
    constexpr std::string_view kExpected = "an unsigned 32-bit integer";
    // Integers out of range get "invalid value", other types "invalid type". For example
    // 4294967296 and -5 stop here, while 1.0 is a Float and fails the next check even though its
    // value is whole.
    if (v.type == Value::NegInt || (v.type == Value::UInt && v.uint > UINT32_MAX)) {
      err =
          fmt::format("invalid value: {}, expected {}", unexpected(v), kExpected) + json::at(v.end);
      return false;
    }
    if (v.type != Value::UInt) {
      err = type_error(v, kExpected);
      return false;
    }
    out = static_cast<std::uint32_t>(v.uint);
    return true;
  };
}

Reader as_bool(bool& out) {
  return [&out](const Value& v, std::string& err) {
    if (v.type != Value::Bool) {
      err = type_error(v, "a boolean");
      return false;
    }
    out = v.boolean;
    return true;
  };
}

Reader as_b64(B64& out) {
  return [&out](const Value& v, std::string& err) {
    if (v.type != Value::String) {
      err = type_error(v, "a string");
      return false;
    }
    auto decoded = b64::decode(v.text);
    if (!decoded) {
      // The decoder's message has no position of its own, so it is added here to match the other
      // errors.
      err = decoded.error() + json::at(v.end);
      return false;
    }
    out.bytes = std::move(decoded).value();
    return true;
  };
}

Reader as_texts(std::vector<std::string>& out) {
  return [&out](const Value& v, std::string& err) {
    if (v.type != Value::Array) {
      err = type_error(v, "a sequence");
      return false;
    }
    out.clear();
    for (const auto& item : v.items) {
      std::string s;
      // The inner reader lives for this one call, so its reference to the local `s` cannot dangle.
      if (!as_text(s)(item, err)) return false;
      out.push_back(std::move(s));
    }
    return true;
  };
}

Reader as_kdf(KdfParams& k) {
  return [&k](const Value& v, std::string& err) {
    return read_struct(v, "struct KdfParams",
                       {{"alg", as_text(k.alg)},
                        {"m_kib", as_u32(k.m_kib)},
                        {"t", as_u32(k.t)},
                        {"p", as_u32(k.p)},
                        {"salt", as_b64(k.salt)}},
                       err);
  };
}

// Slots keep their file order. Two slots of the same kind are accepted here; unwrap_dek takes the
// first that matches.
Reader as_slots(std::vector<Slot>& out) {
  return [&out](const Value& v, std::string& err) {
    if (v.type != Value::Array) {
      err = type_error(v, "a sequence");
      return false;
    }
    out.clear();
    for (const auto& item : v.items) {
      Slot s;
      if (!read_struct(item, "struct Slot",
                       {{"kind", as_text(s.kind)},
                        {"factors", as_texts(s.factors)},
                        {"nonce", as_b64(s.nonce)},
                        {"wrapped", as_b64(s.wrapped)}},
                       err))
        return false;
      out.push_back(std::move(s));
    }
    return true;
  };
}

Reader as_entries(std::map<std::string, Entry>& out) {
  return [&out](const Value& v, std::string& err) {
    if (v.type != Value::Object) {
      err = type_error(v, "a map");
      return false;
    }
    out.clear();
    // The member names are data here, the entry names, so read_struct is used on the values and
    // not on this outer object.
    for (const auto& m : v.members) {
      Entry e;
      if (!read_struct(m.value, "struct Entry", {{"nonce", as_b64(e.nonce)}, {"ct", as_b64(e.ct)}},
                       err))
        return false;
      // A repeated name is no error: the later member wins, as in any JSON map.
      out.insert_or_assign(m.key, std::move(e));
    }
    return true;
  };
}

// ---- writing ---------------------------------------------------------------------------------

class Out {
 public:
  // Builds JSON text piece by piece. The caller must pair begin with end, and call element or key
  // before each item inside a container, since the commas and line breaks come from there.
  explicit Out(bool pretty) : pretty_(pretty) {}

  void begin(char c) {
    s_ += c;
    first_.push_back(true);
  }
  void end(char c) {
    // The level is popped before the line break, so the closing bracket is indented like the line
    // that opened its container. An empty container gets no break and stays `[]` or `{}`.
    bool empty = first_.back();
    first_.pop_back();
    if (!empty) newline();
    s_ += c;
  }
  void element() {
    // The comma goes before an element, not after it, so nothing has to know which element is the
    // last.
    if (!first_.back()) s_ += ',';
    first_.back() = false;
    newline();
  }
  // A member counts as an element of its object, so the value that follows must be written without
  // another call to element.
  void key(std::string_view k) {
    element();
    str(k);
    s_ += ':';
    if (pretty_) s_ += ' ';
  }
  void str(std::string_view t) { base::append_json_string(s_, t); }
  void b64(const B64& b) { str(b64::encode(b.bytes)); }
  void number(std::uint32_t n) { s_ += std::to_string(n); }
  void boolean(bool b) { s_ += b ? "true" : "false"; }
  // Moves the text out, so the writer is finished after this call.
  std::string take() { return std::move(s_); }

 private:
  void newline() {
    if (!pretty_) return;
    s_ += '\n';
    // The number of open containers is the depth: a member of the root gets 2 spaces, a member of
    // `kdf` gets 4.
    s_.append(first_.size() * 2, ' ');
  }

  bool pretty_;
  std::string s_;
  // One flag per open container, true until its first element is written.
  std::vector<bool> first_;
};

// The order of the members is part of the format. Moving, renaming or adding one changes
// mac_input(), and the MACs of existing files would no longer match.
std::string write(const FileV1& f, bool pretty, bool with_mac) {
  Out o(pretty);
  o.begin('{');
  o.key("format");
  o.str(f.format);
  o.key("version");
  o.number(f.version);
  o.key("vault_id");
  o.b64(f.vault_id);
  o.key("kdf");
  o.begin('{');
  o.key("alg");
  o.str(f.kdf.alg);
  o.key("m_kib");
  o.number(f.kdf.m_kib);
  o.key("t");
  o.number(f.kdf.t);
  o.key("p");
  o.number(f.kdf.p);
  o.key("salt");
  o.b64(f.kdf.salt);
  o.end('}');
  o.key("device_key");
  o.boolean(f.device_key);
  o.key("slots");
  o.begin('[');
  for (const auto& s : f.slots) {
    o.element();
    o.begin('{');
    o.key("kind");
    o.str(s.kind);
    o.key("factors");
    o.begin('[');
    for (const auto& factor : s.factors) {
      o.element();
      o.str(factor);
    }
    o.end(']');
    o.key("nonce");
    o.b64(s.nonce);
    o.key("wrapped");
    o.b64(s.wrapped);
    o.end('}');
  }
  o.end(']');
  o.key("entries");
  o.begin('{');
  // The map iterates in byte order of the names, so equal contents give equal text however the
  // entries were added.
  for (const auto& [name, e] : f.entries) {
    o.key(name);
    o.begin('{');
    o.key("nonce");
    o.b64(e.nonce);
    o.key("ct");
    o.b64(e.ct);
    o.end('}');
  }
  o.end('}');
  o.key("mac");
  // The member stays in place with an empty value when the MAC is left out, so the MAC input does
  // not depend on the MAC stored in the record.
  o.b64(with_mac ? f.mac : B64{});
  o.end('}');
  return o.take();
}

}  // namespace

base::Result<FileV1, Error> FileV1::parse(std::string_view text_in) {
  auto doc = json::parse(text_in);
  if (!doc) return base::err(Error::invalid(doc.error().message));
  const Value& root = *doc;

  // A newer program may reshape everything but these two members, so they are looked at alone
  // first; any failure here falls through to the full read, which reports it properly.
  {
    // This look stores into its own locals, and its error text is dropped. A file with the right
    // tag and version 2 returns TooNew even if `slots` or `kdf` have another shape.
    std::string format;
    std::uint32_t version = 0;
    std::string ignored;
    if (read_struct(root, "struct Header",
                    {{"format", as_text(format)}, {"version", as_u32(version)}}, ignored) &&
        format == kFormatTag && version >= 2)
      return base::err(Error::too_new(version));
  }

  FileV1 f;
  std::string err;
  if (!read_struct(root, "struct FileV1",
                   {{"format", as_text(f.format)},
                    {"version", as_u32(f.version)},
                    {"vault_id", as_b64(f.vault_id)},
                    {"kdf", as_kdf(f.kdf)},
                    {"device_key", as_bool(f.device_key)},
                    {"slots", as_slots(f.slots)},
                    {"entries", as_entries(f.entries)},
                    {"mac", as_b64(f.mac)}},
                   err))
    return base::err(Error::invalid(err));
  if (f.format != kFormatTag) return base::err(Error::invalid("not an Tarnwick Terminal vault"));
  // Newer versions with the right tag have already returned above, so of the unsupported versions
  // only 0 gets this far.
  if (f.version != kFormatVersion)
    return base::err(Error::invalid(fmt::format("unsupported version {}", f.version)));
  if (f.kdf.alg != kArgon2id)
    return base::err(Error::invalid(fmt::format("unsupported kdf {}", f.kdf.alg)));
  return f;
}

std::string FileV1::serialize() const { return write(*this, true, true); }

std::string FileV1::mac_input() const { return write(*this, false, false); }

}  // namespace tarnwick::vault
