#pragma once

// The placeholder of a tab restored from the last run: it shows what the tab held and waits
// until the user starts it (a button, Enter, or Shift+Enter to skip the start-up command once),
// then asks the workspace for the real content. It never starts anything itself.

#include <QPointer>
#include <memory>
#include <optional>
#include <string>

#include "terminal/content/content.hpp"
#include "terminal/content/kinds.hpp"

class QWidget;

namespace tarnwick::content::tab {

class RestoredElement;

class RestoredTab final : public Content,
                          public content::RestoredTabApi,
                          public std::enable_shared_from_this<RestoredTab> {
 public:
  static std::shared_ptr<RestoredTab> create(content::RestoredPlan plan);
  ~RestoredTab() override;

  QWidget* element() override;
  void focus() override;
  // Drawn again in the colours of the look now in force (a theme switched while it waits).
  void look_changed() override { rebuild(); }
  std::optional<std::string> reopen() const override { return plan_.detail; }
  std::optional<std::string> address() const override { return plan_.address; }

  model::TabKind kind() const override { return plan_.kind; }
  std::optional<std::string> detail() const override { return plan_.detail; }
  std::optional<config::SavedMachine> saved_machine() const override { return plan_.machine; }
  config::TabStartup startup() const override { return plan_.startup; }
  std::optional<std::string> dir() const override { return plan_.dir; }
  bool skip_startup() const override { return skip_; }
  void set_startup(config::TabStartup choice, std::optional<std::string> summary) override;

  // The user asked to start it; `skip`: without the start-up command this once. Nothing
  // happens for a tab whose saved connection was deleted.
  void start(bool skip);
  bool gone() const { return plan_.missing.has_value(); }
  // A blank summary runs nothing: no line for it.
  std::optional<std::string> command_line() const;

 private:
  explicit RestoredTab(content::RestoredPlan plan) : plan_(std::move(plan)) {}
  void rebuild();

  content::RestoredPlan plan_;
  bool skip_ = false;
  QPointer<RestoredElement> element_;

  friend class RestoredElement;
};

}  // namespace tarnwick::content::tab
