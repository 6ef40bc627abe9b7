#pragma once

// The questions of a server's keyboard-interactive request (a second factor's code, say), one
// field per question: masked unless the server asked to echo the answer. What is typed here is
// never kept: the answers live in the event and then in the reply to the waiting login.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QPointer>

#include "base/secret_bytes.hpp"
#include "ssh/types.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"
#include "terminal/ui/secret_field.hpp"

class QLineEdit;

namespace tarnwick::dialogs::answer_prompt {

// One answer per question, in the server's order, wiped when the event goes.
struct Answers {
  std::vector<base::SecretBytes> answers;
};
struct Cancel {};
using AnswerEvent = std::variant<Answers, Cancel>;

// The control of one question: a masked field, or a plain input when the server echoes.
using Field = std::variant<QPointer<ui::SecretField>, QPointer<QLineEdit>>;

// The request's name and instructions, each trimmed, the empty ones dropped, one per line.
std::optional<std::string> subtitle_of(const std::string& name, const std::string& instructions);

class AnswerPrompt final : public Dialog, public std::enable_shared_from_this<AnswerPrompt> {
 public:
  using Event = AnswerEvent;

  // `title` names the machine being logged into.
  static std::shared_ptr<AnswerPrompt> make(std::string title, const std::string& name,
                                            const std::string& instructions,
                                            const std::vector<ssh::kbd::Question>& questions,
                                            bool retry);
  ~AnswerPrompt() override;

  content::Emitter<AnswerEvent>& events() { return events_; }

  // Continue, or Enter in any field: every answer at once, untrimmed, empty ones included.
  void submit();

  const std::string& title() const { return title_; }
  const std::optional<std::string>& subtitle() const { return subtitle_; }
  bool retry() const { return retry_; }
  std::size_t size() const { return fields_.size(); }
  const std::string& label(std::size_t i) const { return fields_.at(i).first; }
  const Field& field(std::size_t i) const { return fields_.at(i).second; }

  void focus() override;
  // A request without questions has nothing to focus: the stack then takes the keys itself, or
  // Escape would reach nobody.
  bool has_fields() const override { return !fields_.empty(); }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override;
  void enter() override {}

 protected:
  QWidget* render() override;

 private:
  AnswerPrompt(std::string title, std::optional<std::string> subtitle, bool retry);
  void send(AnswerEvent e);

  std::vector<std::pair<std::string, Field>> fields_;
  std::string title_;
  std::optional<std::string> subtitle_;
  bool retry_ = false;
  content::Emitter<AnswerEvent> events_;
};

}  // namespace tarnwick::dialogs::answer_prompt

namespace tarnwick::dialogs {
using answer_prompt::AnswerEvent;
using answer_prompt::AnswerPrompt;
}  // namespace tarnwick::dialogs
