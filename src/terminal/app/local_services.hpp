#pragma once

// The services the program has today: local terminals opened from the window's commands and
// menus. The rest keeps the empty answers of `Services` until their subsystems exist.

#include "session/local_profiles.hpp"
#include "terminal/app/hooks.hpp"
#include "terminal/content/tab/tab_factory.hpp"

namespace tarnwick::app {

class LocalServices : public Services {
 public:
  // Shells are detected once; a change of /etc/shells needs a restart, like a new login shell.
  explicit LocalServices(session::local::Shells shells) : shells_(std::move(shells)) {}

  void open_local(Shell& shell, WindowId win) override;

 private:
  session::local::Shells shells_;
};

// The tabs a workspace makes itself: terminals for demonstrations and restored placeholders are
// real; the web and snippets kinds are blank until they exist.
class ProgramTabs : public content::tab::TerminalTabs {
 public:
  std::shared_ptr<content::Content> web(std::optional<std::string>) override { return blank(); }
  std::shared_ptr<content::Content> snippets() override { return blank(); }

 private:
  static std::shared_ptr<content::Content> blank() { return std::make_shared<content::Content>(); }
};

}  // namespace tarnwick::app
