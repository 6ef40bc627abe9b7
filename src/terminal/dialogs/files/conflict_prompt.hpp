#pragma once

// The question of a transfer whose target name is taken: Skip, Rename (a numbered name beside
// the existing item) or, when the job can, Overwrite a file or Merge into a folder, with a box
// that makes the answer hold for the batch's remaining conflicts. Its owner sends the answer
// to the waiting job and closes it.

#include <memory>
#include <optional>
#include <string>

#include <QPointer>

#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"
#include "transfer/job.hpp"

namespace tarnwick::ui::controls {
class Checkbox;
}

namespace tarnwick::dialogs::files {

using ConflictEvent = transfer::Answer;

class ConflictPrompt final : public Dialog, public std::enable_shared_from_this<ConflictPrompt> {
 public:
  // `moved`: asked again, as the name now leads there and not where it led at the first answer
  // (for a folder: where a merge writes). `folder_moved`: `moved` is where the folder chosen
  // for an upload leads now; the prompt then offers Skip and "Upload there" only. `unguarded`:
  // `moved` is a folder another account can change, where nothing guards the upload; the
  // prompt offers Skip and "Go on".
  static std::shared_ptr<ConflictPrompt> make(std::string name, bool is_dir, bool can_replace,
                                              bool on_server,
                                              std::optional<std::string> moved = std::nullopt,
                                              bool folder_moved = false, bool unguarded = false);

  content::Emitter<ConflictEvent>& events() { return events_; }
  void answer(transfer::Choice choice);
  void flip_rest();
  bool rest() const { return rest_; }
  std::string title() const;
  std::string subtitle() const;

  void focus() override {}
  bool has_fields() const override { return false; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override { answer(transfer::Choice::Skip); }
  void enter() override {}
  void refresh() override;

 protected:
  QWidget* render() override;

 private:
  ConflictPrompt(std::string name, bool is_dir, bool can_replace, bool on_server,
                 std::optional<std::string> moved, bool folder_moved, bool unguarded);

  std::string name_;
  bool is_dir_, can_replace_, on_server_, folder_moved_, unguarded_;
  std::optional<std::string> moved_;
  bool rest_ = false;
  QPointer<ui::controls::Checkbox> box_;
  content::Emitter<ConflictEvent> events_;
};

}  // namespace tarnwick::dialogs::files
