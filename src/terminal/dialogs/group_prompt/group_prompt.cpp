#include "terminal/dialogs/group_prompt/group_prompt.hpp"

#include <QLineEdit>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/connection_form/model.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::dialogs::group_prompt {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 400;
constexpr int kGap = 10;

}  // namespace

Check check(const std::vector<std::string>& existing, const std::optional<std::string>& renaming,
            const std::string& typed) {
  std::string name = connection_form::trimmed(typed);
  if (name.empty()) return {};
  const bool taken = std::find(existing.begin(), existing.end(), name) != existing.end();
  if (taken && renaming != name) return {Check::Kind::Exists, std::move(name)};
  return {Check::Kind::Name, std::move(name)};
}

std::shared_ptr<GroupPrompt> GroupPrompt::make(std::vector<std::string> existing_names) {
  std::shared_ptr<GroupPrompt> prompt(new GroupPrompt(std::move(existing_names)));
  std::weak_ptr<GroupPrompt> weak = prompt;
  on_input(
      prompt->name_.data(), prompt->name_.data(),
      [weak] {
        if (auto self = weak.lock()) self->submit();
      },
      [] {});
  return prompt;
}

GroupPrompt::GroupPrompt(std::vector<std::string> existing_names)
    : existing_(std::move(existing_names)),
      title_(text(Key::group_dialog_title)),
      button_(text(Key::group_dialog_create)),
      name_(input("", "")) {
  name_->setObjectName(QStringLiteral("group-name"));
}

GroupPrompt::~GroupPrompt() {
  if (name_ && !name_->parentWidget()) delete name_.data();
}

GroupPrompt& GroupPrompt::titled(std::string title, std::string button) {
  title_ = std::move(title);
  button_ = std::move(button);
  return *this;
}

GroupPrompt& GroupPrompt::renaming(const std::string& current) {
  renaming_ = current;
  name_->setText(QString::fromStdString(current));
  return *this;
}

void GroupPrompt::send(GroupEvent e) {
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

void GroupPrompt::submit() {
  Check c = check(existing_, renaming_, name_ ? name_->text().toStdString() : std::string());
  switch (c.kind) {
    case Check::Kind::Nothing: return;
    case Check::Kind::Exists:
      error_ = text(Key::group_dialog_exists);
      refresh();
      return;
    case Check::Kind::Name: send(event::Submitted{std::move(c.name)}); return;
  }
}

void GroupPrompt::focus() {
  if (name_) dialogs::focus(name_.data());
}

void GroupPrompt::escape() { send(event::Cancelled{}); }

void GroupPrompt::refresh() {
  if (!error_line_) return;
  error_line_->set_text(error_.value_or(""));
  error_line_->setVisible(error_.has_value());
}

QWidget* GroupPrompt::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<GroupPrompt> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->send(event::Cancelled{});
  };
  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kGap);
  column->addWidget(ui::controls::field(text(Key::group_dialog_name),
                                        ui::controls::input_box(name_.data(), false), p));
  auto* line = ui::controls::small(error_.value_or(""), p.danger);
  line->setObjectName(QStringLiteral("group-error"));
  line->setVisible(error_.has_value());
  error_line_ = line;
  column->addWidget(line);

  dialog::DialogParts parts;
  parts.title = title_;
  parts.body = body;
  parts.width = kWidth;
  auto* quiet = ui::controls::button("cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(quiet, &ui::controls::Button::clicked, quiet, cancel);
  auto* create = ui::controls::button("create", ui::Btn::Primary, button_, p);
  QObject::connect(create, &ui::controls::Button::clicked, create, [weak] {
    if (auto self = weak.lock()) self->submit();
  });
  parts.right = {quiet, create};
  return dialog::dialog(std::move(parts), p, cancel);
}

QLineEdit* GroupPrompt::name_input() const { return name_.data(); }

}  // namespace tarnwick::dialogs::group_prompt
