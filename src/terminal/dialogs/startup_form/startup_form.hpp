#pragma once

// The dialog that sets what every new shell of one tab types first: the default of the tab's
// origin, a command of the tab's own, or nothing. It reports the choice; the shell stores it in
// the tab.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <QPointer>

#include "config/restore.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"

class QPlainTextEdit;
class QWidget;

namespace tarnwick::ui::controls {
class SegmentedChoice;
}

namespace tarnwick::dialogs::startup_form {

enum class Pick : std::uint8_t { Default = 0, Own = 1, Off = 2 };

namespace event {
struct Save {
  config::TabStartup startup;
};
struct Cancel {};
}  // namespace event
using StartupFormEvent = std::variant<event::Save, event::Cancel>;

// What "Save" stores for the pick and the editor's text; none for an own command that is
// blank once tidied.
std::optional<config::TabStartup> saved(Pick pick, const std::string& editor);
// The editor's text after filling in `text`: in front of what is there (on its own line) when
// `prepend` and the editor holds a non-blank character, else in its place.
std::string filled(const std::string& current, const std::string& text, bool prepend);

class StartupForm final : public Dialog, public std::enable_shared_from_this<StartupForm> {
 public:
  using Event = StartupFormEvent;
  using Snippet = std::pair<std::string, std::string>;  // name, command

  static std::shared_ptr<StartupForm> make(const config::TabStartup& startup,
                                           std::string default_text, std::optional<std::string> cwd,
                                           std::vector<Snippet> snippets);
  ~StartupForm() override;

  content::Emitter<StartupFormEvent>& events() { return events_; }

  void pick(Pick p);
  void fill(const std::string& text, bool prepend);
  void toggle_snippets();
  void save();

  Pick current() const { return pick_; }
  bool snippets_open() const { return snippets_open_; }
  bool show_empty() const { return show_empty_; }
  QPlainTextEdit* editor() const;
  // The snippets offered, name and command, in library order.
  const std::vector<Snippet>& snippets() const { return snippets_; }

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override;
  void enter() override {}

 protected:
  QWidget* render() override;
  void refresh() override;

 private:
  StartupForm(const config::TabStartup& startup, std::string default_text,
              std::optional<std::string> cwd, std::vector<Snippet> snippets);
  void send(StartupFormEvent e);

  std::string default_;
  std::optional<std::string> cwd_;
  std::vector<Snippet> snippets_;
  Pick pick_ = Pick::Default;
  bool snippets_open_ = false;
  bool show_empty_ = false;
  QPointer<QPlainTextEdit> editor_;
  QPointer<QWidget> snippet_box_;
  content::Emitter<StartupFormEvent> events_;
};

}  // namespace tarnwick::dialogs::startup_form

namespace tarnwick::dialogs {
using startup_form::StartupForm;
using startup_form::StartupFormEvent;
}  // namespace tarnwick::dialogs
