#pragma once

// The form in which the user writes one snippet: name, command (several lines, placeholders
// allowed), note, group and whether it runs by itself once sent. It works on copies and reports
// the finished snippet with its group; the snippets tab stores it and closes the form.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "config/snippets.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"

class QLineEdit;
class QPlainTextEdit;

namespace tarnwick::ui::controls {
class Text;
}

namespace tarnwick::dialogs::snippet_form {

namespace event {
struct Save {
  config::Snippet snippet;
  std::uint64_t group_id = 0;
};
struct Cancel {};
}  // namespace event
using SnippetFormEvent = std::variant<event::Save, event::Cancel>;

using GroupList = std::vector<std::pair<std::uint64_t, std::string>>;

// What a submit of the typed texts comes to: the snippet, or none when the name or the command
// is blank. The name and note lose White_Space at both ends, the command only its trailing line
// breaks.
std::optional<config::Snippet> read(std::uint64_t id, const std::string& name,
                                    const std::string& command, const std::string& note,
                                    bool auto_run);
// True when the command, without its trailing white space, still holds a line feed.
bool multi_line(const std::string& command);

// One group to choose (object name "snippet-group-<id>"); the chosen one is filled.
class GroupChoice : public QWidget {
 public:
  GroupChoice(std::uint64_t id, std::string name, bool chosen, std::function<void()> on_click);
  bool chosen() const { return chosen_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  std::string name_;
  bool chosen_;
  std::function<void()> on_click_;
};

class SnippetForm final : public Dialog, public std::enable_shared_from_this<SnippetForm> {
 public:
  using Event = SnippetFormEvent;

  static std::shared_ptr<SnippetForm> make(config::Snippet snippet, bool editing,
                                           std::uint64_t group_id, GroupList groups);
  ~SnippetForm() override;

  content::Emitter<SnippetFormEvent>& events() { return events_; }

  void submit();
  void set_group(std::uint64_t group_id);
  void toggle_auto_run();

  bool editing() const { return editing_; }
  // "Edit snippet" or "Add snippet", as the frame shows it.
  std::string title() const;
  bool auto_run() const { return auto_run_; }
  std::uint64_t group_id() const { return group_id_; }
  const GroupList& groups() const { return groups_; }
  const std::optional<std::string>& error() const { return error_; }
  QLineEdit* name_input() const { return name_.data(); }
  QPlainTextEdit* command_input() const { return command_.data(); }
  QLineEdit* note_input() const { return note_.data(); }
  // The hint under the command and whether the multi-line note shows, as drawn now.
  std::string hint_text() const;
  bool multi_line_shown() const;

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override;
  void enter() override {}
  void refresh() override;

 protected:
  QWidget* render() override;

 private:
  SnippetForm(config::Snippet snippet, bool editing, std::uint64_t group_id, GroupList groups);
  void send(SnippetFormEvent e);
  // The hint lines follow the command as it is typed, without rebuilding the card.
  void command_changed();

  std::uint64_t snippet_id_;
  bool editing_;
  std::uint64_t group_id_;
  GroupList groups_;
  bool auto_run_;
  std::optional<std::string> error_;
  QPointer<QLineEdit> name_, note_;
  QPointer<QPlainTextEdit> command_;
  QPointer<ui::controls::Text> hint_, multi_;
  // The box of the two lines that follow the command, and the most room they have needed
  // since the form opened: kept, so the footer stays where the pointer aims while they change.
  QPointer<QWidget> hints_;
  int hints_room_ = 0;
  content::Emitter<SnippetFormEvent> events_;
};

}  // namespace tarnwick::dialogs::snippet_form

namespace tarnwick::dialogs {
using snippet_form::SnippetForm;
using snippet_form::SnippetFormEvent;
}  // namespace tarnwick::dialogs
