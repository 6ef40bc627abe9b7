#include "terminal/dialogs/files/name_prompt.hpp"

#include <QLineEdit>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "session/utf8.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::dialogs::files {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 420;
constexpr int kGap = 10;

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
  std::shared_ptr<NamePrompt> prompt(
      new NamePrompt(std::move(title), std::move(action), std::move(initial)));
  std::weak_ptr<NamePrompt> weak = prompt;
  on_input(
      prompt->name_.data(), prompt->name_.data(),
      [weak] {
        if (auto self = weak.lock()) self->submit();
      },
      [] {});
  return prompt;
}

NamePrompt::NamePrompt(std::string title, std::string action, std::string initial)
    : title_(std::move(title)), action_(std::move(action)), name_(input(initial, "")) {
  name_->setObjectName(QStringLiteral("name"));
}

NamePrompt::~NamePrompt() {
  if (name_ && !name_->parentWidget()) delete name_.data();
}

void NamePrompt::send(NameEvent e) {
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

void NamePrompt::submit() {
  auto c = check_name(name_ ? name_->text().toStdString() : std::string());
  switch (c.kind) {
    case NameCheck::Kind::Nothing: return;
    case NameCheck::Kind::Bad: return set_error(text(Key::files_bad_name));
    case NameCheck::Kind::Control: return set_error(text(Key::files_name_control));
    case NameCheck::Kind::Name: return send(name_event::Submit{std::move(c.name)});
  }
}

void NamePrompt::set_error(std::string t) {
  error_ = std::move(t);
  refresh();
}

void NamePrompt::focus() {
  if (name_) dialogs::focus(name_.data());
}

void NamePrompt::escape() { send(name_event::Cancel{}); }

void NamePrompt::refresh() {
  if (!error_line_) return;
  error_line_->set_text(error_.value_or(""));
  error_line_->setVisible(error_.has_value());
}

QWidget* NamePrompt::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<NamePrompt> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->send(name_event::Cancel{});
  };
  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kGap);
  column->addWidget(
      ui::controls::field(text(Key::files_name), ui::controls::input_box(name_.data(), true), p));
  auto* line = ui::controls::small(error_.value_or(""), p.danger);
  line->setObjectName(QStringLiteral("name-error"));
  line->setVisible(error_.has_value());
  error_line_ = line;
  column->addWidget(line);

  dialog::DialogParts parts;
  parts.title = title_;
  parts.body = body;
  parts.width = kWidth;
  auto* quiet = ui::controls::button("cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(quiet, &ui::controls::Button::clicked, quiet, cancel);
  auto* ok = ui::controls::button("ok", ui::Btn::Primary, action_, p);
  QObject::connect(ok, &ui::controls::Button::clicked, ok, [weak] {
    if (auto self = weak.lock()) self->submit();
  });
  parts.right = {quiet, ok};
  return dialog::dialog(std::move(parts), p, cancel);
}

}  // namespace tarnwick::dialogs::files
