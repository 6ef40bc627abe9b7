#pragma once
// The scheme editor and the scheme import dialog as the shell meets them: what each is built
// from and the answer it reports. Their pages (the colour fields, the live preview, the import
// rows) are drawn by the settings work that reaches them; until then each shows its frame, and
// Escape or the close button cancels.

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
enum class NameClash : uint8_t { Free, User, BuiltIn };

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
  NameClash clash(std::string_view name) const { return clash_ ? clash_(name) : NameClash::Free; }
  content::Emitter<SchemeImportEvent>& events() { return events_; }

  void focus() override {}
  bool has_fields() const override { return false; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override { events_.send(import_answer::Cancel{}); }
  void enter() override {}

 protected:
  QWidget* render() override;

 private:
  std::vector<FoundScheme> found_;
  Failed failed_;
  std::set<std::size_t> ticked_;
  ClashFn clash_;
  content::Emitter<SchemeImportEvent> events_;
};

namespace editor_answer {
struct Cancel {};
struct Save {
  std::optional<std::string> previous;  // the name the scheme had, for an edited one
  UserScheme scheme;
};
}  // namespace editor_answer
using SchemeEditorEvent = std::variant<editor_answer::Cancel, editor_answer::Save>;

class SchemeEditor final : public dialogs::Dialog,
                           public std::enable_shared_from_this<SchemeEditor> {
 public:
  using Event = SchemeEditorEvent;
  using TakenFn = std::function<bool(std::string_view)>;

  SchemeEditor(UserScheme scheme, std::optional<std::string> previous, TakenFn taken);

  const UserScheme& scheme() const { return scheme_; }
  const std::optional<std::string>& previous() const { return previous_; }
  bool taken(std::string_view name) const { return taken_ && taken_(name); }
  content::Emitter<SchemeEditorEvent>& events() { return events_; }

  void focus() override {}
  bool has_fields() const override { return true; }
  bool centered() const override { return false; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override { events_.send(editor_answer::Cancel{}); }
  void enter() override {}

 protected:
  QWidget* render() override;

 private:
  UserScheme scheme_;
  std::optional<std::string> previous_;
  TakenFn taken_;
  content::Emitter<SchemeEditorEvent> events_;
};

}  // namespace tarnwick::schemes
