#include "terminal/dialogs/files/conflict_prompt.hpp"

#include "i18n/i18n.hpp"
#include "terminal/content/files/list.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::dialogs::files {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

}  // namespace

std::shared_ptr<ConflictPrompt> ConflictPrompt::make(std::string name, bool is_dir,
                                                     bool can_replace, bool on_server,
                                                     std::optional<std::string> moved) {
  return std::shared_ptr<ConflictPrompt>(
      new ConflictPrompt(std::move(name), is_dir, can_replace, on_server, std::move(moved)));
}

ConflictPrompt::ConflictPrompt(std::string name, bool is_dir, bool can_replace, bool on_server,
                               std::optional<std::string> moved)
    : name_(std::move(name)),
      is_dir_(is_dir),
      can_replace_(can_replace),
      on_server_(on_server),
      moved_(std::move(moved)) {}

void ConflictPrompt::answer(transfer::Choice choice) {
  auto keep = weak_from_this().lock();
  events_.send(transfer::Answer{rest_, choice});
}

void ConflictPrompt::flip_rest() {
  rest_ = !rest_;
  refresh();
}

void ConflictPrompt::refresh() {
  if (box_) box_->set_checked(rest_);
}

std::string ConflictPrompt::subtitle() const {
  if (moved_)
    return i18n::tf(Key::files_conflict_moved, {{"target", content::files::list::shown(*moved_)}});
  if (on_server_)
    return text(is_dir_ ? Key::files_conflict_remote_dir : Key::files_conflict_remote_file);
  return text(is_dir_ ? Key::files_conflict_local_dir : Key::files_conflict_local_file);
}

QWidget* ConflictPrompt::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<ConflictPrompt> weak = weak_from_this();
  auto choose = [weak](transfer::Choice c) {
    return [weak, c] {
      if (auto self = weak.lock()) self->answer(c);
    };
  };
  dialog::DialogParts parts;
  parts.title = i18n::tf(Key::files_conflict_title, {{"name", content::files::list::shown(name_)}});
  parts.subtitle = subtitle();
  parts.width = 480;
  auto* box = ui::controls::checkbox("for-rest", rest_, text(Key::files_conflict_for_rest), p);
  QObject::connect(box, &ui::controls::Checkbox::clicked, box, [weak] {
    if (auto self = weak.lock()) self->flip_rest();
  });
  box_ = box;
  parts.left = {box};
  auto* skip = ui::controls::button("skip", ui::Btn::Ghost, text(Key::files_skip), p);
  QObject::connect(skip, &ui::controls::Button::clicked, skip, choose(transfer::Choice::Skip));
  auto* both = ui::controls::button("rename", ui::Btn::Secondary, text(Key::files_keep_both), p);
  QObject::connect(both, &ui::controls::Button::clicked, both, choose(transfer::Choice::KeepBoth));
  parts.right = {skip, both};
  if (can_replace_) {
    auto* over = ui::controls::button("overwrite", ui::Btn::Danger,
                                      text(is_dir_ ? Key::files_merge : Key::files_overwrite), p);
    QObject::connect(over, &ui::controls::Button::clicked, over,
                     choose(transfer::Choice::Overwrite));
    parts.right.push_back(over);
  }
  return dialog::dialog(std::move(parts), p, choose(transfer::Choice::Skip));
}

}  // namespace tarnwick::dialogs::files
