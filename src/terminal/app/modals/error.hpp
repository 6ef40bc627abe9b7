#pragma once

// Questions and error notices on a window's stack.

#include <functional>
#include <string>

#include "terminal/dialogs/confirm.hpp"
#include "terminal/model/emitter.hpp"

namespace tarnwick::modals {

class Stack;

// The error notice: the title, the message line by line (CR LF and LF both end a line; a final
// line feed adds no empty line), each wrapped to the card's width, "OK" and "Cancel", the danger
// mark, 460 px.
dialogs::Confirm error_dialog(std::string title, std::string_view message);

// The message as the lines the notice shows.
std::vector<std::string> message_lines(std::string_view message);

// Shows the dialog on the stack. `Action` answers go to `answer` with the dialog left open;
// every other answer first closes the dialog, and reaches `answer` only when the dialog was
// still the top (so no question acts twice). Keep the subscription as long as the shell lives.
content::Subscription confirm(Stack& stack, dialogs::Confirm dialog,
                              std::function<void(const dialogs::ConfirmEvent&)> answer);

// `error_dialog` shown through `confirm`; any answer closes it and does nothing else.
content::Subscription error(Stack& stack, std::string title, std::string_view message);

}  // namespace tarnwick::modals
