#pragma once

// The small dialog that asks for one name: a field, the line that says what is wrong with it,
// Cancel and the confirming button. What makes a name good is its owner's business: `check`
// turns what was typed into nothing (a blank field), a message shown under the field, or the
// name that is reported. The files tab's name prompt and the group prompt are made of it.

#include <memory>
#include <optional>
#include <string>

#include <QPointer>
#include <QString>

#include "terminal/dialogs/modal.hpp"

class QLineEdit;

namespace tarnwick::ui::controls {
class Text;
}

namespace tarnwick::dialogs {

struct NameVerdict {
  enum class Kind { Nothing, Wrong, Name } kind = Kind::Nothing;
  std::string text;  // the message, or the name
};

// What a prompt shows, and the object names of its parts.
struct OneNameLook {
  std::string title;
  std::string action;  // the confirming button's label
  std::string label;   // above the field
  float width = 400;
  bool mono = false;  // the field in the monospaced face
  QString field_id, error_id, ok_id;
};

class OneNamePrompt : public Dialog, public std::enable_shared_from_this<OneNamePrompt> {
 public:
  ~OneNamePrompt() override;

  // Nothing for a blank name; the message under the field, or the name reported.
  void submit();
  void set_error(std::string text);

  QLineEdit* name_input() const { return name_.data(); }
  const std::optional<std::string>& error_text() const { return error_; }
  const std::string& title() const { return look_.title; }

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override;
  void enter() override {}
  void refresh() override;

 protected:
  OneNamePrompt(OneNameLook look, const std::string& initial);
  // Enter in the field submits; called by the maker once the prompt is held by a shared_ptr.
  void wire();

  virtual NameVerdict check(const std::string& typed) const = 0;
  virtual void submitted(std::string name) = 0;
  virtual void cancelled() = 0;

  QWidget* render() override;

  OneNameLook look_;

 private:
  std::optional<std::string> error_;
  QPointer<QLineEdit> name_;
  QPointer<ui::controls::Text> error_line_;
};

}  // namespace tarnwick::dialogs
