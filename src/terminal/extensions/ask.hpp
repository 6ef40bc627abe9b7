#pragma once

// The questions an extension may put to the user ("ui.prompt", "ui.confirm", "ui.select"),
// validated from the call's parameters before anything is shown. Every fault is a plain text
// that answers the call at once.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.hpp"

namespace tarnwick::extensions::ask {

struct Choice {
  std::string label;
  std::string detail;
  nlohmann::json value;
  bool operator==(const Choice&) const = default;
};

struct Prompt {
  std::string value;
  std::string placeholder;
  bool operator==(const Prompt&) const = default;
};
struct Confirm {
  std::optional<std::string> ok;
  bool danger = false;
  bool operator==(const Confirm&) const = default;
};
struct Select {
  std::vector<Choice> items;
  bool operator==(const Select&) const = default;
};
using Kind = std::variant<Prompt, Confirm, Select>;

struct Question {
  std::string text;
  std::optional<std::string> title;
  Kind kind;
  bool operator==(const Question&) const = default;
};

inline constexpr std::size_t MAX_ITEMS = 200;

base::Result<Question, std::string> parse(std::string_view method, const nlohmann::json& params);
// An optional text entry of `object`: none when missing or null, else the text of at most `max`
// characters, else "{key} is longer than {max} characters" or "{key} must be text".
base::Result<std::optional<std::string>, std::string> text_of(const nlohmann::json& object,
                                                              std::string_view key,
                                                              std::size_t max);
base::Result<std::vector<Choice>, std::string> items(const nlohmann::json& list);

// The answer a question stands on when it is cancelled, dismissed or its window closes.
nlohmann::json default_answer(const Question& question);

// Characters of a text as the interface counts them (Unicode scalar values).
std::size_t chars(std::string_view text);

}  // namespace tarnwick::extensions::ask
