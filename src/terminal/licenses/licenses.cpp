/*
 * Turns the program's embedded JSON of component notices into one text document and writes it to a
 * file. parse() refuses bad input, get() keeps the parsed result for the life of the process,
 * text() lays out the component list and then the licence texts, and write() puts the result on
 * disk. Components point at texts by position, so the texts are read first and a position beyond
 * them is refused; otherwise a component could name a text that text() has no section for.
 */
#include "terminal/licenses/licenses.hpp"

#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "config/durable.hpp"

namespace tarnwick::licenses {

extern const std::string_view NOTICES_JSON;  // generated when the program is built

namespace {

// Refuses a key given twice, which nlohmann's reader would otherwise let the last one win.
nlohmann::json parse_strict(std::string_view json) {
  // Holds one key list per object still open, innermost last, so two components may both have "n"
  // while one component may not have it twice.
  std::vector<std::vector<std::string>> keys_stack;
  auto cb = [&](int depth, nlohmann::json::parse_event_t ev, nlohmann::json& value) {
    using E = nlohmann::json::parse_event_t;
    if (ev == E::object_start)
      keys_stack.emplace_back();
    else if (ev == E::object_end)
      keys_stack.pop_back();
    else if (ev == E::key) {
      auto& keys = keys_stack.back();
      const auto k = value.get<std::string>();
      for (auto& seen : keys)
        if (seen == k) throw std::runtime_error("key given twice: " + k);
      keys.push_back(k);
    }
    (void)depth;
    // True keeps the value just parsed; false would drop it from the document.
    return true;
  };
  return nlohmann::json::parse(json.begin(), json.end(), cb);
}

}  // namespace

Licenses parse(std::string_view json) {
  Licenses out;
  try {
    const auto doc = parse_strict(json);
    for (auto& t : doc.at("texts")) out.texts.push_back(t.get<std::string>());
    for (auto& c : doc.at("components")) {
      Component comp{c.at("n").get<std::string>(),
                     c.at("v").get<std::string>(),
                     c.at("l").get<std::string>(),
                     c.at("u").get<std::string>(),
                     {}};
      for (auto& p : c.at("t")) {
        auto at = p.get<std::size_t>();
        // With three texts, positions 0 to 2 pass and 3 throws.
        if (at >= out.texts.size()) throw std::runtime_error("text position out of range");
        comp.t.push_back(at);
      }
      out.components.push_back(std::move(comp));
    }
  } catch (const nlohmann::json::exception& e) {
    // Gives callers one type to catch for syntax errors, missing keys and wrong types alike.
    throw std::runtime_error(e.what());
  }
  return out;
}

const Licenses& get() {
  // Initialised once even when threads race; if the parse throws, the next call tries again.
  static const Licenses parsed = [] {
    try {
      return parse(NOTICES_JSON);
    } catch (const std::exception&) {
      // The build checks the file; reaching this is an internal fault.
      throw std::logic_error("assets/licenses.json");
    }
  }();
  return parsed;
}

std::vector<std::string> notices(const Licenses& l, std::size_t position) {
  std::vector<std::string> out;
  for (auto& c : l.components)
    for (auto p : c.t)
      if (p == position) {
        out.push_back(c.n + " " + c.v);
        // A component that lists the same text twice is still named once.
        break;
      }
  return out;
}

std::string text(const Licenses& l, std::string_view version) {
  std::string out;
  out.reserve(512);
  out += "Tarnwick Terminal ";
  out += version;
  out += " - third-party software notices\n\n";
  out +=
      "Tarnwick Terminal includes the open source components listed below. Each is used under its "
      "license; "
      "the license and notice texts follow the list.\n\n";
  for (auto& c : l.components) {
    out += c.n + " " + c.v + " - " + c.l;
    if (!c.u.empty()) out += " - " + c.u;
    out += '\n';
  }
  for (std::size_t i = 0; i < l.texts.size(); ++i) {
    out += '\n';
    out += std::string(78, '-');
    out += "\nUsed by: ";
    auto users = notices(l, i);
    for (std::size_t k = 0; k < users.size(); ++k) out += (k ? ", " : "") + users[k];
    out += "\n\n";
    out += l.texts[i];
  }
  return out;
}

base::Result<void, config::IoError> write(const std::filesystem::path& path,
                                          std::string_view version) {
  // Replaced whole: a write that fails midway leaves the file that was there as it was.
  if (auto written = config::durable::replace(path, text(get(), version)); !written)
    return base::err(written.error());
  return base::Ok{};
}

}  // namespace tarnwick::licenses
