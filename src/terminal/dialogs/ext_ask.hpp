#pragma once

// The question an extension puts to the user: a text to type, a yes or no, or one item of a
// list. The dialog validates nothing (the question arrives checked); it reports the answer, or
// a cancel, and whoever opened it removes it.

#include <nlohmann/json.hpp>

#include <QPointer>

#include <memory>
#include <string>
#include <variant>

#include "terminal/dialogs/modal.hpp"
#include "terminal/extensions/ask.hpp"
#include "terminal/model/emitter.hpp"

class QLineEdit;

namespace tarnwick::dialogs::ext_ask {

struct Answer {
  nlohmann::json value;
};
struct Cancel {};
using ExtAskEvent = std::variant<Answer, Cancel>;

class ExtAsk final : public Dialog, public std::enable_shared_from_this<ExtAsk> {
 public:
  using Event = ExtAskEvent;

  static std::shared_ptr<ExtAsk> make(extensions::ask::Question question, std::string name,
                                      std::string icon);
  ~ExtAsk() override;

  content::Emitter<ExtAskEvent>& events() { return events_; }
  // The answer of the kind: the typed text, true, or the chosen item's value.
  void accept();
  void choose(std::size_t index, bool twice);

  const extensions::ask::Question& question() const { return question_; }
  QLineEdit* input() const { return input_.data(); }
  std::size_t selected() const { return selected_; }

  void focus() override;
  bool has_fields() const override { return input_ != nullptr; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override { send(Cancel{}); }
  void enter() override { accept(); }

 protected:
  QWidget* render() override;

 private:
  ExtAsk(extensions::ask::Question question, std::string name, std::string icon);
  void send(ExtAskEvent e);

  extensions::ask::Question question_;
  std::string name_, icon_;
  QPointer<QLineEdit> input_;
  std::size_t selected_ = 0;
  bool focused_once_ = false;
  content::Emitter<ExtAskEvent> events_;
};

// Lines of a question's text: split at "\n", a "\r" before it dropped, no line after a final
// break.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace tarnwick::dialogs::ext_ask

namespace tarnwick::dialogs {
using ext_ask::ExtAsk;
using ext_ask::ExtAskEvent;
}  // namespace tarnwick::dialogs
