/*
 * Adapts the one-name prompt to group names by refusing duplicates. Typed text goes through the
 * free check(), which trims and compares it, and the member check() turns the result into a
 * verdict for the base class. An accepted name or a cancel leaves through events_. The existing
 * names are held from creation on, so a group added later is not noticed.
 */
#include "terminal/dialogs/group_prompt/group_prompt.hpp"

#include <QLineEdit>
#include <algorithm>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/connection_form/model.hpp"

namespace tarnwick::dialogs::group_prompt {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 400;

}  // namespace

Check check(const std::vector<std::string>& existing, const std::optional<std::string>& renaming,
            const std::string& typed) {
  std::string name = connection_form::trimmed(typed);
  if (name.empty()) return {};
  const bool taken = std::find(existing.begin(), existing.end(), name) != existing.end();
  // An empty `renaming` differs from every string, so a new group cannot take an existing name;
  // while renaming "web", "web" itself passes.
  if (taken && renaming != name) return {Check::Kind::Exists, std::move(name)};
  return {Check::Kind::Name, std::move(name)};
}

std::shared_ptr<GroupPrompt> GroupPrompt::make(std::vector<std::string> existing_names) {
  std::shared_ptr<GroupPrompt> prompt(new GroupPrompt(std::move(existing_names)));
  // wire() runs only once the object is fully built and owned by a shared_ptr.
  prompt->wire();
  return prompt;
}

GroupPrompt::GroupPrompt(std::vector<std::string> existing_names)
    : OneNamePrompt(
          OneNameLook{text(Key::group_dialog_title), text(Key::group_dialog_create),
                      text(Key::group_dialog_name), kWidth, false, QStringLiteral("group-name"),
                      QStringLiteral("group-error"), QStringLiteral("create")},
          ""),
      existing_(std::move(existing_names)) {}

GroupPrompt& GroupPrompt::titled(std::string title, std::string button) {
  look_.title = std::move(title);
  look_.action = std::move(button);
  return *this;
}

GroupPrompt& GroupPrompt::renaming(const std::string& current) {
  renaming_ = current;
  // The same name goes into renaming_ and the field, so submitting it unchanged is no duplicate.
  name_input()->setText(QString::fromStdString(current));
  return *this;
}

NameVerdict GroupPrompt::check(const std::string& typed) const {
  // Qualified because the member check() hides the free function here.
  Check c = group_prompt::check(existing_, renaming_, typed);
  switch (c.kind) {
    case Check::Kind::Nothing: return {};
    case Check::Kind::Exists: return {NameVerdict::Kind::Wrong, text(Key::group_dialog_exists)};
    case Check::Kind::Name: break;
  }
  return {NameVerdict::Kind::Name, std::move(c.name)};
}

void GroupPrompt::submitted(std::string name) { events_.send(event::Submitted{std::move(name)}); }

void GroupPrompt::cancelled() { events_.send(event::Cancelled{}); }

}  // namespace tarnwick::dialogs::group_prompt
