#pragma once

// The first-run window: its own title bar and one centred column with the current step's title,
// subtitle, content, error line and buttons. Rebuilt from the `FirstRun` state after every
// change; the folder field is one input kept across rebuilds.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "terminal/first_run.hpp"

class QLineEdit;
class QVBoxLayout;

namespace tarnwick::first_run {

class FirstRunView : public QWidget {
 public:
  explicit FirstRunView(std::unique_ptr<FirstRun> model, QWidget* parent = nullptr);
  FirstRun& model() { return *model_; }
  QLineEdit* input() const { return input_; }
  // Lets the user pick a folder; the answer fills the folder field.
  void browse();
  // Rebuilds the page now (it also happens after every change of the state).
  void render();

 private:
  QWidget* title_bar();
  QWidget* page();
  QWidget* choice(const char* id, std::string_view icon, std::string title, std::string subtitle,
                  bool selected, bool enabled, std::function<void()> click);
  QWidget* button(const char* id, int kind, std::string label, std::function<void()> click,
                  float opacity = 1.0f);

  std::unique_ptr<FirstRun> model_;
  QVBoxLayout* root_ = nullptr;
  QPointer<QWidget> page_;
  QLineEdit* input_ = nullptr;
  QWidget* field_ = nullptr;  // the folder input and "Browse…", reparented into each page
};

// The window of the first-run start: 760 x 600 centred, at least 560 x 480, drawn by itself.
FirstRunView* open_window(const config::location::Found& found, config::Places places);

}  // namespace tarnwick::first_run
