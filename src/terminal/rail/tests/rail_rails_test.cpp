// The tool rails built from the rail settings and the enabled extensions.

#include <gtest/gtest.h>

#include "terminal/rail/rail.hpp"

namespace tarnwick::rail {
namespace {

using config::settings::Rail;
using config::settings::RailButton;

std::vector<std::string> ids(const std::vector<Item>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.id);
  return out;
}

TEST(Rails, SidesFromTheSettings) {
  Manifest page{"grafana-ext", "Grafana", "chart", true, false};
  struct Case {
    const char* name;
    Rail rail;
    std::vector<Manifest> extensions;
    std::vector<std::string> left, right;
  };
  // "web" stands on both sides and "tunnels" twice on one. The expected lists keep the first
  // place, with the left side counted before the right.
  Rail both;
  both.left = {"terminal", "files", "snippets", "web"};
  both.right = {"web", "tunnels", "tunnels", "info", "separator", "ai"};
  // The button's id gains the prefix "custom:" in the rail. Neither the button nor the extension
  // is placed by the settings, so both are expected after the defaults on the right, the button
  // first.
  Rail button;
  button.buttons = {RailButton{"grafana", "chart", "Grafana", "https://g"}};
  // "files" is listed nowhere and not hidden, so it returns behind "terminal" on its default side,
  // while "snippets" stays away. On the right "info" keeps its chosen first place and the missing
  // tools follow it.
  Rail removed;
  removed.left = {"terminal"};
  removed.right = {"info"};
  removed.hidden = {"snippets"};
  Rail odd;
  // Of the odd ids only "separator:3" survives: a separator may carry a number after a colon, but
  // "separatorx" is none, "Terminal" differs in case, and the last two name nothing that exists.
  odd.left = {"terminal", "separator:3", "separatorx", "Terminal", "ext:nope", "custom:gone"};
  const Case cases[] = {
      {"defaults",
       Rail{},
       {},
       {"terminal", "files", "snippets"},
       {"tunnels", "info", "separator", "web", "ai"}},
      {"listed twice",
       both,
       {},
       {"terminal", "files", "snippets", "web"},
       {"tunnels", "info", "separator", "ai"}},
      {"new button and extension at the end",
       button,
       {page},
       {"terminal", "files", "snippets"},
       {"tunnels", "info", "separator", "web", "ai", "custom:grafana", "ext:grafana-ext"}},
      {"removed ids come back unless hidden",
       removed,
       {},
       {"terminal", "files"},
       {"info", "tunnels", "separator", "web", "ai"}},
      {"unknown ids are left out",
       odd,
       {},
       {"terminal", "separator:3", "files", "snippets"},
       {"tunnels", "info", "separator", "web", "ai"}},
  };
  for (const auto& c : cases) {
    auto r = rails(c.rail, c.extensions);
    EXPECT_EQ(ids(r.left), c.left) << c.name;
    EXPECT_EQ(ids(r.right), c.right) << c.name;
  }
}

TEST(Rails, EntriesAndIcons) {
  Rail rail;
  rail.buttons = {RailButton{"a", "Chart", "", "https://a"},
                  RailButton{"b", "nope", "B", "https://b"},
                  RailButton{"c", "database", "C", "https://c"}};
  auto r = rails(rail, {Manifest{"x", "X tool", "", false, true}});
  ASSERT_EQ(r.extensions, std::vector<std::string>{"ext:x"});
  // Only the right side is searched, since unplaced buttons and extensions go there and "ai" and
  // "separator" stand there by default.
  auto find = [&](const std::string& id) -> const Entry* {
    for (const auto& i : r.right) {
      if (i.id == id) return &i.entry;
    }
    return nullptr;
  };
  auto* a = std::get_if<Entry::Web>(&find("custom:a")->v);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->icon, "globe");  // icons match case and all
  EXPECT_EQ(a->label, "");
  EXPECT_EQ(std::get<Entry::Web>(find("custom:b")->v).icon, "globe");
  EXPECT_EQ(std::get<Entry::Web>(find("custom:c")->v).icon, "database");
  auto* x = std::get_if<Entry::Extension>(&find("ext:x")->v);
  ASSERT_TRUE(x);
  EXPECT_EQ(x->icon, "globe");
  EXPECT_TRUE(x->has_script);
  auto* ai = std::get_if<Entry::Builtin>(&find("ai")->v);
  ASSERT_TRUE(ai);
  EXPECT_TRUE(ai->tool->inert);
  EXPECT_TRUE(std::holds_alternative<Entry::Separator>(find("separator")->v));
  EXPECT_EQ(builtin("terminal")->icon, "terminal");
  EXPECT_FALSE(builtin("Terminal"));
}

}  // namespace
}  // namespace tarnwick::rail
