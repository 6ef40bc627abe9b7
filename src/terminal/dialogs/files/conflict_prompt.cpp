/*
 * Asks what a transfer should do about a name that is taken or a target that now leads elsewhere,
 * and sends the choice through events_. The constructor settles which form the prompt has;
 * title(), subtitle() and render() then read the same flags, so the text and the buttons agree.
 * Every button and the frame's own cancel end in answer(), which adds the state of the "for the
 * rest" box.
 */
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
                                                     std::optional<std::string> moved,
                                                     bool folder_moved, bool unguarded) {
  return std::shared_ptr<ConflictPrompt>(new ConflictPrompt(
      std::move(name), is_dir, can_replace, on_server, std::move(moved), folder_moved, unguarded));
}

// Both flags are kept only when a moved target was given, so unguarded_ or folder_moved_ being
// true means that moved_ holds a value. title() and subtitle() rely on this. With folder_moved
// true and no target, the prompt takes its ordinary form.
ConflictPrompt::ConflictPrompt(std::string name, bool is_dir, bool can_replace, bool on_server,
                               std::optional<std::string> moved, bool folder_moved, bool unguarded)
    : name_(std::move(name)),
      is_dir_(is_dir),
      can_replace_(can_replace),
      on_server_(on_server),
      folder_moved_(folder_moved && moved),
      unguarded_(unguarded && moved),
      moved_(std::move(moved)) {}

void ConflictPrompt::answer(transfer::Choice choice) {
  // A listener may close the prompt and release it while handling the answer; this reference keeps
  // events_ alive until the send is over.
  auto keep = weak_from_this().lock();
  events_.send(transfer::Answer{rest_, choice});
}

// rest_ holds the state and the check box only shows it, so a flip also works before the box has
// been drawn.
void ConflictPrompt::flip_rest() {
  rest_ = !rest_;
  refresh();
}

void ConflictPrompt::refresh() {
  // Null before render(), and in the two-button form, which has no box.
  if (box_) box_->set_checked(rest_);
}

// The unguarded form names the folder in moved_, the others the item itself. The dereference needs
// no check of its own, since the constructor clears unguarded_ when moved_ is empty.
std::string ConflictPrompt::title() const {
  if (unguarded_)
    return i18n::tf(Key::files_shared_title, {{"folder", content::files::list::shown(*moved_)}});
  const auto name = content::files::list::shown(name_);
  return i18n::tf(folder_moved_ ? Key::files_conflict_folder_title : Key::files_conflict_title,
                  {{"name", name}});
}

// The first case that fits wins: unguarded, then a moved target, then a plain conflict on the
// server or on this side. A directory with moved "/srv/b" and folder_moved false gets the
// moved-directory text with "/srv/b" as its target, and on_server_ plays no part.
std::string ConflictPrompt::subtitle() const {
  if (unguarded_) return text(Key::files_shared_body);
  if (moved_) {
    const auto key = folder_moved_ ? Key::files_conflict_folder_moved
                     : is_dir_     ? Key::files_conflict_moved_dir
                                   : Key::files_conflict_moved;
    return i18n::tf(key, {{"target", content::files::list::shown(*moved_)}});
  }
  if (on_server_)
    return text(is_dir_ ? Key::files_conflict_remote_dir : Key::files_conflict_remote_file);
  return text(is_dir_ ? Key::files_conflict_local_dir : Key::files_conflict_local_file);
}

QWidget* ConflictPrompt::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<ConflictPrompt> weak = weak_from_this();
  // Makes one click handler per choice. Each holds its own weak pointer and choice, so it stays
  // valid after render() has returned.
  auto choose = [weak](transfer::Choice c) {
    return [weak, c] {
      if (auto self = weak.lock()) self->answer(c);
    };
  };
  dialog::DialogParts parts;
  parts.title = title();
  parts.subtitle = subtitle();
  parts.width = 480;
  auto* skip = ui::controls::button("skip", ui::Btn::Ghost, text(Key::files_skip), p);
  QObject::connect(skip, &ui::controls::Button::clicked, skip, choose(transfer::Choice::Skip));
  // This form returns early and leaves out the box, the numbered name and the can_replace_ test.
  // Going on is reported as Overwrite, the same value that the ordinary form uses.
  if (folder_moved_ || unguarded_) {
    // One folder agreed to is no answer for the rest, and a numbered name would still be
    // written where the folder leads now.
    auto* there = ui::controls::button(
        "overwrite", ui::Btn::Danger,
        text(unguarded_ ? Key::files_shared_go_on : Key::files_conflict_upload_there), p);
    QObject::connect(there, &ui::controls::Button::clicked, there,
                     choose(transfer::Choice::Overwrite));
    parts.right = {skip, there};
    return dialog::dialog(std::move(parts), p, choose(transfer::Choice::Skip));
  }
  auto* box = ui::controls::checkbox("for-rest", rest_, text(Key::files_conflict_for_rest), p);
  QObject::connect(box, &ui::controls::Checkbox::clicked, box, [weak] {
    if (auto self = weak.lock()) self->flip_rest();
  });
  box_ = box;
  parts.left = {box};
  auto* both = ui::controls::button("rename", ui::Btn::Secondary, text(Key::files_keep_both), p);
  QObject::connect(both, &ui::controls::Button::clicked, both, choose(transfer::Choice::KeepBoth));
  parts.right = {skip, both};
  // Merge and overwrite differ in the label only: both send Overwrite, and the receiver has to
  // know whether the item is a folder.
  if (can_replace_) {
    auto* over = ui::controls::button("overwrite", ui::Btn::Danger,
                                      text(is_dir_ ? Key::files_merge : Key::files_overwrite), p);
    QObject::connect(over, &ui::controls::Button::clicked, over,
                     choose(transfer::Choice::Overwrite));
    parts.right.push_back(over);
  }
  // Dismissing counts as Skip and not as no answer, so the waiting job always gets one. The box
  // counts here too: ticked and then dismissed, the prompt sends Skip with rest_ true.
  return dialog::dialog(std::move(parts), p, choose(transfer::Choice::Skip));
}

}  // namespace tarnwick::dialogs::files
