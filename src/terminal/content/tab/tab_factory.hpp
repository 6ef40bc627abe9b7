#pragma once

// The tabs of this folder that a workspace makes itself: demonstration terminals and restored
// placeholders. The application's factory derives from it and adds the kinds made elsewhere.

#include <memory>
#include <string>

#include "terminal/content/kinds.hpp"
#include "terminal/content/tab/restored_tab.hpp"
#include "terminal/content/tab/terminal_tab.hpp"

namespace tarnwick::content::tab {

class TerminalTabs : public content::TabFactory {
 public:
  std::shared_ptr<Content> loopback(std::string prompt, std::string banner) override {
    return TerminalTab::loopback(std::move(prompt), std::move(banner));
  }
  std::shared_ptr<Content> restored(content::RestoredPlan plan) override {
    return RestoredTab::create(std::move(plan));
  }
};

}  // namespace tarnwick::content::tab
