#include "terminal/dialogs/files/name_prompt.hpp"

#include "i18n/i18n.hpp"
#include "session/utf8.hpp"

namespace tarnwick::dialogs::files {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 420;

}  // namespace

bool has_control(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    bool incomplete = false;
    const char32_t c = session::utf8::next(text, pos, incomplete);
    if (incomplete) break;
    if (session::utf8::is_control(c)) return true;
  }
  return false;
}

NameCheck check_name(const std::string& typed) {
  std::string name(session::utf8::trim(typed));
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos || name == "." || name == "..")
    return {NameCheck::Kind::Bad, {}};
  if (has_control(name)) return {NameCheck::Kind::Control, {}};
  return {NameCheck::Kind::Name, std::move(name)};
}

std::shared_ptr<NamePrompt> NamePrompt::make(std::string title, std::string action,
                                             std::string initial) {
  std::shared_ptr<NamePrompt> prompt(new NamePrompt(std::move(title), std::move(action), initial));
  prompt->wire();
  return prompt;
}

NamePrompt::NamePrompt(std::string title, std::string action, const std::string& initial)
    : OneNamePrompt(
          OneNameLook{std::move(title), std::move(action), text(Key::files_name), kWidth, true,
                      QStringLiteral("name"), QStringLiteral("name-error"), QStringLiteral("ok")},
          initial) {}

NameVerdict NamePrompt::check(const std::string& typed) const {
  auto c = check_name(typed);
  switch (c.kind) {
    case NameCheck::Kind::Nothing: return {};
    case NameCheck::Kind::Bad: return {NameVerdict::Kind::Wrong, text(Key::files_bad_name)};
    case NameCheck::Kind::Control: return {NameVerdict::Kind::Wrong, text(Key::files_name_control)};
    case NameCheck::Kind::Name: break;
  }
  return {NameVerdict::Kind::Name, std::move(c.name)};
}

void NamePrompt::submitted(std::string name) { events_.send(name_event::Submit{std::move(name)}); }

void NamePrompt::cancelled() { events_.send(name_event::Cancel{}); }

}  // namespace tarnwick::dialogs::files
