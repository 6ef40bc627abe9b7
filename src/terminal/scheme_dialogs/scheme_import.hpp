#pragma once
// The scheme import dialog: every scheme found in the files the user picked, a tick each, the
// name each ticked one will be saved under (asked of the registry at every drawing), the files
// that gave none, and the choice to replace the user's schemes of the same name. It reads and
// writes no file: Import hands the ticked schemes, under their final names, to the shell.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"
#include "terminal/schemes/user_scheme.hpp"

namespace tarnwick::schemes {

// One scheme found for import: the scheme (its `source` set by the shell), the file's name and
// the label of its format.
struct FoundScheme {
  UserScheme scheme;
  std::string file_name;
  std::string label;
};

// Whom a display name belongs to already.
enum class NameClash : std::uint8_t { Free, User, BuiltIn };

namespace import_answer {
struct Cancel {};
// The ticked schemes with the names they are to be saved under.
struct Save {
  std::vector<UserScheme> schemes;
};
}  // namespace import_answer
using SchemeImportEvent = std::variant<import_answer::Cancel, import_answer::Save>;

class SchemeImport final : public dialogs::Dialog,
                           public std::enable_shared_from_this<SchemeImport> {
 public:
  using Event = SchemeImportEvent;
  using ClashFn = std::function<NameClash(std::string_view)>;
  // (file name, error text) of each file that gave no scheme.
  using Failed = std::vector<std::pair<std::string, std::string>>;

  SchemeImport(std::vector<FoundScheme> found, Failed failed, std::set<std::size_t> ticked,
               ClashFn clash);

  const std::vector<FoundScheme>& found() const { return found_; }
  const Failed& failed() const { return failed_; }
  const std::set<std::size_t>& ticked() const { return ticked_; }
  bool replace() const { return replace_; }
  NameClash clash(std::string_view name) const { return clash_ ? clash_(name) : NameClash::Free; }
  content::Emitter<SchemeImportEvent>& events() { return events_; }

  // Per row, the name its scheme is saved under when ticked; none for an unticked row.
  std::vector<std::optional<std::string>> final_names() const;
  void toggle(std::size_t row);
  void set_replace(bool on);
  // Reports the ticked schemes under their final names; nothing when none is ticked.
  void submit();

  void focus() override {}
  bool has_fields() const override { return false; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override { events_.send(import_answer::Cancel{}); }
  void enter() override { submit(); }

 protected:
  QWidget* render() override;

 private:
  QWidget* row(std::size_t index, const FoundScheme& found,
               const std::optional<std::string>& final_name);

  std::vector<FoundScheme> found_;
  Failed failed_;
  std::set<std::size_t> ticked_;
  ClashFn clash_;
  bool replace_ = false;
  content::Emitter<SchemeImportEvent> events_;
};

}  // namespace tarnwick::schemes
