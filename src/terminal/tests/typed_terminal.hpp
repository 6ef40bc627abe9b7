#pragma once

// A fake terminal whose view is a real input, so a test can watch where the window's keyboard
// focus is and what the user's keys reached.

#include <QLineEdit>
#include <QPointer>
#include <string>
#include <vector>

#include "terminal/workspace/tests/workspace_fakes.hpp"

namespace tarnwick::app::testing {

class TypedTerminal : public workspace::testing::FakeTerminal {
 public:
  QWidget* element() override {
    if (!edit_) edit_ = new QLineEdit;
    return edit_;
  }
  void focus() override {
    FakeTerminal::focus();
    if (edit_) edit_->setFocus(Qt::OtherFocusReason);
  }
  bool has_focus() const { return edit_ && edit_->hasFocus(); }
  std::string typed() const { return edit_ ? edit_->text().toStdString() : std::string(); }
  void clear_typed() {
    if (edit_) edit_->clear();
  }
  void reconnect_failed(const std::string& why) override { failed_reconnects.push_back(why); }
  std::vector<std::string> failed_reconnects;

 private:
  QPointer<QLineEdit> edit_;
};

}  // namespace tarnwick::app::testing
