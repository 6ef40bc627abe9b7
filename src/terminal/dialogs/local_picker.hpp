#pragma once

// Choosing the local shell profile of a new local terminal from a list that narrows as the user
// types. It only reports the chosen profile's id, or that the user cancelled.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QPointer>

#include "session/local_profiles.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"

#include <QLineEdit>
class QVBoxLayout;

namespace tarnwick::dialogs::local_picker {

struct Pick {
  std::string id;
  bool operator==(const Pick&) const = default;
};
struct Cancel {
  bool operator==(const Cancel&) const = default;
};
using LocalPickEvent = std::variant<Pick, Cancel>;

class LocalPicker final : public Dialog, public std::enable_shared_from_this<LocalPicker> {
 public:
  using Event = LocalPickEvent;
  using Profile = session::local::Profile;

  // Made shared: rows and the search field report through weak handles.
  static std::shared_ptr<LocalPicker> make(std::vector<Profile> profiles,
                                           std::optional<std::string> default_id);
  ~LocalPicker() override;

  content::Emitter<LocalPickEvent>& events() { return events_; }

  // The profiles whose name, or else command line, holds the trimmed, lower-cased search text;
  // all of them for an empty search; in the given order.
  std::vector<Profile> matches() const;
  QLineEdit* search() const { return input_; }

  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override;
  void enter() override {}
  // Rebuilds the list; the search field stays as it is.
  void refresh() override;

 protected:
  QWidget* render() override;

 private:
  LocalPicker(std::vector<Profile> profiles, std::optional<std::string> default_id);
  void pick_first();
  void send(LocalPickEvent e);

  std::vector<Profile> profiles_;
  std::optional<std::string> default_id_;
  QPointer<QLineEdit> input_;
  QPointer<QWidget> list_;
  content::Emitter<LocalPickEvent> events_;
};

}  // namespace tarnwick::dialogs::local_picker

namespace tarnwick::dialogs {
using local_picker::LocalPicker;
using local_picker::LocalPickEvent;
}  // namespace tarnwick::dialogs
