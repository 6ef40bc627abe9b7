/*
 * Turns the JSON parameters of an extension's question into a checked `Question`, or into a
 * message saying what is wrong with them. `parse` reads the shared text and title first, then the
 * options of the one method named, and stops at the first fault. Optional texts go through
 * `text_of`, which keeps absent apart from wrongly typed, and the entries of a selection go
 * through `items`. `default_answer` gives the reply that matches the kind of question.
 */
#include "terminal/extensions/ask.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"

namespace tarnwick::extensions::ask {

namespace {

using nlohmann::json;
using Fail = base::Err<std::string>;

// Empty text counts as blank too.
bool blank(std::string_view s) {
  return s.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

}  // namespace

// Limits count decoded characters, not bytes: a two-byte é counts as 1.
std::size_t chars(std::string_view text) { return base::decode_utf8(text).size(); }

// There are three outcomes: an error for a wrong type or excess length, no value for a missing
// key, a null or a non-object, and otherwise the text, which may be empty.
base::Result<std::optional<std::string>, std::string> text_of(const json& object,
                                                              std::string_view key,
                                                              std::size_t max) {
  if (!object.is_object()) return std::optional<std::string>{};
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string()) return Fail{fmt::format("{} must be text", key)};
  const auto& text = it->get_ref<const std::string&>();
  if (chars(text) > max) return Fail{fmt::format("{} is longer than {} characters", key, max)};
  return std::optional<std::string>{text};
}

// Expects an array, which `parse` has checked. Positions in messages count from 0.
base::Result<std::vector<Choice>, std::string> items(const json& list) {
  std::vector<Choice> out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& item = list[i];
    Choice c;
    if (item.is_string()) {
      c.label = item.get<std::string>();
      c.value = c.label;
    } else if (item.is_object()) {
      // The bound on the number of entries also serves as the limit on the characters of a label
      // or detail.
      auto label = text_of(item, "label", MAX_ITEMS);
      if (!label) return Fail{fmt::format("item {}: {}", i, label.error())};
      if (!*label) return Fail{fmt::format("item {}: label is missing", i)};
      c.label = **label;
      auto detail = text_of(item, "detail", MAX_ITEMS);
      if (!detail) return Fail{fmt::format("item {}: {}", i, detail.error())};
      c.detail = detail->value_or("");
      auto v = item.find("value");
      // The value may be of any JSON type and is handed on as it is; without one, the label stands
      // in.
      c.value = (v == item.end() || v->is_null()) ? json(c.label) : *v;
    } else {
      return Fail{fmt::format("item {}: must be text or {{ label, value }}", i)};
    }
    // Labels from objects were measured above, so this catches entries given as plain strings.
    if (chars(c.label) > MAX_ITEMS)
      return Fail{fmt::format("item {}: longer than 200 characters", i)};
    if (blank(c.label)) return Fail{fmt::format("item {}: label is empty", i)};
    out.push_back(std::move(c));
  }
  return out;
}

base::Result<Question, std::string> parse(std::string_view method, const json& params) {
  Question q;
  auto text = text_of(params, "text", 2000);
  if (!text) return Fail{text.error()};
  q.text = text->value_or("");

  // Stands in for missing or null options, so the lookups below need no null check; static, so the
  // pointer stays valid.
  static const json none = json::object();
  const json* options = &none;
  if (params.is_object()) {
    if (auto it = params.find("options"); it != params.end() && !it->is_null()) {
      if (!it->is_object()) return Fail{"options must be an object"};
      options = &*it;
    }
  }
  auto title = text_of(*options, "title", 80);
  if (!title) return Fail{title.error()};
  // A blank title is treated as not given and leaves the default, as does a blank ok label below.
  if (*title && !blank(**title)) q.title = **title;

  if (method == "ui.confirm") {
    Confirm c;
    if (auto it = options->find("danger"); it != options->end() && !it->is_null()) {
      if (!it->is_boolean()) return Fail{"danger must be true or false"};
      c.danger = it->get<bool>();
    }
    auto ok = text_of(*options, "ok", 40);
    if (!ok) return Fail{ok.error()};
    if (*ok && !blank(**ok)) c.ok = **ok;
    q.kind = std::move(c);
  } else if (method == "ui.prompt") {
    Prompt p;
    auto value = text_of(*options, "value", 1000);
    if (!value) return Fail{value.error()};
    p.value = value->value_or("");
    auto placeholder = text_of(*options, "placeholder", 80);
    if (!placeholder) return Fail{placeholder.error()};
    p.placeholder = placeholder->value_or("");
    q.kind = std::move(p);
  } else if (method == "ui.select") {
    const json* list = nullptr;
    if (params.is_object()) {
      if (auto it = params.find("items"); it != params.end()) list = &*it;
    }
    if (!list || !list->is_array()) return Fail{"items must be a list"};
    if (list->empty()) return Fail{"items is empty"};
    if (list->size() > MAX_ITEMS) return Fail{"more than 200 items"};
    auto chosen = items(*list);
    if (!chosen) return Fail{chosen.error()};
    q.kind = Select{std::move(*chosen)};
  } else {
    return Fail{fmt::format("unknown method {}", method)};
  }
  return q;
}

// A confirmation defaults to false, a prompt or selection to null, which no typed text can equal.
json default_answer(const Question& question) {
  return std::holds_alternative<Confirm>(question.kind) ? json(false) : json(nullptr);
}

}  // namespace tarnwick::extensions::ask
