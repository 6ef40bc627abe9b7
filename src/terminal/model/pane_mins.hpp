#pragma once

// Panes that show a terminal need more room than other panes.

#include <map>

#include "layout/geometry.hpp"
#include "terminal/model/workspace.hpp"

namespace tarnwick::model {

class PaneMins final : public layout::MinSizes {
 public:
  explicit PaneMins(const std::map<TabId, Tab>& tabs) : tabs_(tabs) {}
  std::pair<float, float> pane(const layout::Pane& pane) const override;

 private:
  const std::map<TabId, Tab>& tabs_;
};

}  // namespace tarnwick::model
