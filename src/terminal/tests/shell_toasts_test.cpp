// Every shell window carries the toast layer; the toasts meant for no window in particular show
// in the most recently activated one only.

#include <gtest/gtest.h>

#include "terminal/app/tests/shell_fixture.hpp"
#include "terminal/app/toasts/toast_layer.hpp"
#include "terminal/app/toasts/toasts.hpp"

namespace tarnwick::app::testing {
namespace {

// How many cards of the toast with this id the window shows.
int shown(AppWindow* w, std::uint64_t toast) {
  if (!w) return -1;
  toast::ToastLayer* layer = nullptr;
  for (auto* child : w->children()) {
    if (!layer) layer = dynamic_cast<toast::ToastLayer*>(child);
  }
  if (!layer) return -1;
  int n = 0;
  for (auto* c : layer->cards()) n += c->id() == toast;
  return n;
}

TEST_F(ShellTest, ToastsShowInTheFrontWindowAndFollowTheActivation) {
  // Opened without the focus: only the calls below decide which window is in front.
  auto* a = open(nullptr, false);
  auto* b = open(nullptr, false);
  a->refresh();
  b->refresh();
  settle();
  // The window system's own activations are done; from here the calls alone decide.
  shell->window_activated(a->id(), true);
  const auto any =
      toast::show({"copy", "For the front window", "body", std::nullopt, std::nullopt, false});
  const auto for_b = toast::show({"copy", "For b", "body", std::nullopt, b->id(), false});
  EXPECT_EQ(shown(a, any), 1);
  EXPECT_EQ(shown(b, any), 0);
  EXPECT_EQ(shown(a, for_b), 0);
  EXPECT_EQ(shown(b, for_b), 1);

  shell->window_activated(b->id(), true);
  EXPECT_EQ(shown(a, any), 0);
  EXPECT_EQ(shown(b, any), 1);

  toast::take_back(any);
  toast::take_back(for_b);
  settle();
  EXPECT_EQ(shown(b, any), 0);
  EXPECT_EQ(shown(b, for_b), 0);
}

}  // namespace
}  // namespace tarnwick::app::testing
