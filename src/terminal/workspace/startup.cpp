// The start-up command choice of tabs: recorded, asked for and changed.

#include "terminal/workspace/workspace_view.hpp"

namespace tarnwick::workspace {

namespace {

// Turns a tab's start-up choice into a short line of text, and reads or changes that choice on the
// tab's content. A live terminal holds the choice alone, while a restored tab also stores the
// summary it is given, so a change to a restored tab goes through summary_of first. Tabs with
// other content yield a default choice or nothing, and setting a choice on them has no effect.
bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

}  // namespace

// The first non-blank line, trimmed, with " …" when another non-blank line follows.
std::string startup_summary(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The bound is inclusive because a trailing newline leaves start equal to the size; substr then
  // gives an empty line instead of throwing.
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    std::string line =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    auto b = line.find_first_not_of(" \t\r\f\v");
    if (b != std::string::npos) {
      auto e = line.find_last_not_of(" \t\r\f\v");
      lines.push_back(line.substr(b, e - b + 1));
      // Two lines settle the answer: "\n  ls \nmake\npwd" stops after "make" and gives "ls …".
      if (lines.size() == 2) break;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (lines.empty()) return {};
  return lines.size() > 1 ? lines[0] + " \u2026" : lines[0];
}

std::optional<std::string> summary_of(const config::TabStartup& choice,
                                      const std::string& default_command) {
  std::string text;
  switch (choice.kind) {
    case config::TabStartup::Kind::Own: text = choice.own; break;
    case config::TabStartup::Kind::Default: text = default_command; break;
    case config::TabStartup::Kind::Off: return std::nullopt;
  }
  // An Own or Default choice whose command is just white space counts as having no command, the
  // same result as Off.
  if (blank(text)) return std::nullopt;
  return startup_summary(text);
}

std::pair<config::TabStartup, std::optional<std::string>> WorkspaceView::saved_startup(
    TabId tab, bool folder) const {
  if (auto p = content_of<RestoredTabApi>(tab)) return {p->startup(), p->dir()};
  if (auto t = content_of<TerminalTabApi>(tab)) {
    // The folder flag governs live terminals; a restored tab hands back its stored folder whatever
    // the flag says.
    return {t->startup(), folder ? t->cwd() : std::nullopt};
  }
  return {config::TabStartup{}, std::nullopt};
}

std::optional<StartupInfo> WorkspaceView::startup_info(TabId tab) const {
  auto it = model_.tabs.find(tab);
  const model::Machine* m = it == model_.tabs.end() ? nullptr : model_.machine_of(it->second);
  // A tab without a known machine passes this check and leaves connection unset.
  if (m && m->proto != model::Proto::Ssh) return std::nullopt;
  StartupInfo info;
  if (m) info.connection = m->id;
  if (auto t = content_of<TerminalTabApi>(tab)) {
    info.profile = t->profile_id();
    // The working folder is filled in when no profile identifies the terminal.
    if (!info.profile) info.cwd = t->cwd();
    info.startup = t->startup();
    return info;
  }
  if (auto p = content_of<RestoredTabApi>(tab)) {
    if (p->kind() != model::TabKind::Terminal) return std::nullopt;
    auto saved = p->saved_machine();
    if (saved && std::holds_alternative<config::SavedMachine::Local>(saved->kind))
      info.profile = p->detail();
    info.startup = p->startup();
    return info;
  }
  return std::nullopt;
}

void WorkspaceView::set_tab_startup(TabId tab, config::TabStartup choice,
                                    std::string default_command) {
  if (auto t = content_of<TerminalTabApi>(tab)) {
    t->set_startup(std::move(choice));
  } else if (auto p = content_of<RestoredTabApi>(tab)) {
    // The summary must be made before the next line moves choice away.
    auto summary = summary_of(choice, default_command);
    p->set_startup(std::move(choice), std::move(summary));
  }
}

void WorkspaceView::skip_startup(TabId tab, bool skip) {
  if (auto t = content_of<TerminalTabApi>(tab)) t->set_skip_startup(skip);
}

}  // namespace tarnwick::workspace
