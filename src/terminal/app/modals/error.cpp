/*
 * Builds confirm dialogs and error notices and puts them on a window's modal stack. An error is a
 * confirm dialog whose body is the message cut into lines and whose answer callback is empty.
 * `confirm` subscribes to the dialog before pushing it, and the returned subscription carries the
 * answers back to the caller.
 */
#include "terminal/app/modals/error.hpp"

#include <QVBoxLayout>
#include <QWidget>

#include "i18n/i18n.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/app/modals/sub_in.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"

namespace tarnwick::modals {

std::vector<std::string> message_lines(std::string_view message) {
  std::vector<std::string> lines;
  while (!message.empty()) {
    const auto lf = message.find('\n');
    std::string_view line = message.substr(0, lf);
    // Only a carriage return right before a line feed is removed; one at the very end of the
    // message stays. Thus "a\r\n\r\nb" gives "a", an empty line and "b".
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (lf == std::string_view::npos) break;
    message.remove_prefix(lf + 1);
  }
  return lines;
}

dialogs::Confirm error_dialog(std::string title, std::string_view message) {
  constexpr int kWidth = 460;
  // The body is built by a callback that may run after `message` has ceased to be valid, so the
  // lines are copied and shared with it.
  auto lines = std::make_shared<const std::vector<std::string>>(message_lines(message));
  return dialogs::Confirm(std::move(title), kWidth)
      .danger()
      .body([lines](const ui::UiPalette& p) -> QWidget* {
        auto* block = new QWidget;
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // A sentence longer than the card goes on over more lines: the whole of it is read.
        for (const auto& line : *lines) {
          auto* text = ui::controls::label(line, p.text_secondary);
          text->set_wrap_width(kWidth - 2 * dialogs::dialog::kBodySide);
          column->addWidget(text);
        }
        return block;
      })
      .accept("ok", std::string(i18n::t(i18n::Key::confirm_ok)), ui::Btn::Primary);
}

content::Subscription confirm(Stack& stack, dialogs::Confirm dialog,
                              std::function<void(const dialogs::ConfirmEvent&)> answer) {
  auto shown = std::make_shared<dialogs::Confirm>(std::move(dialog));
  // Held weakly so that an answer arriving after the stack is gone is simply dropped.
  std::weak_ptr<Stack*> where = stack.handle();
  auto sub = sub_in<dialogs::Confirm>(
      stack.window(), shown,
      [where, answer = std::move(answer)](const std::shared_ptr<dialogs::Confirm>& d,
                                          const dialogs::ConfirmEvent& e) {
        if (std::holds_alternative<dialogs::confirm::Action>(e)) {
          if (answer) answer(e);
          return;
        }
        auto s = where.lock();
        // Closing comes before the test of `answer`: the other way round, an error notice, which
        // has no callback, would never close.
        if (s && (*s)->close_modal(d) && answer) answer(e);
      });
  stack.push(dialogs::modal(shown));
  return sub;
}

content::Subscription error(Stack& stack, std::string title, std::string_view message) {
  return confirm(stack, error_dialog(std::move(title), message), nullptr);
}

}  // namespace tarnwick::modals
