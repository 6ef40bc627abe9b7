// A shell window in the smallest size the program allows and in a large one, in each of the five
// languages, with its toasts up: the title bar and the toasts hold every text inside its box, a
// cut text tells its whole in its tooltip, and no part sticks out of the one around it.

#include "terminal/app/tests/shell_fixture.hpp"
#include "terminal/app/title_bar.hpp"
#include "terminal/app/toasts/toast_layer.hpp"
#include "terminal/app/toasts/toasts.hpp"
#include "terminal/ui/tests/fit_check.hpp"

namespace tarnwick::app::testing {
namespace {

using workspace::testing::FakeContent;

toast::ToastLayer* toasts_of(AppWindow* w) {
  for (auto* child : w->children())
    if (auto* layer = dynamic_cast<toast::ToastLayer*>(child)) return layer;
  return nullptr;
}

TEST_F(ShellTest, TheTitleBarAndToastsFitTheSmallestAndALargeWindowInEveryLanguage) {
  auto* w = open(workspace_with(std::make_shared<FakeContent>(), "build machine"));
  for (const char* name : {"staging database", "web1", "the nightly build machines"})
    shell->attach_workspace(w->id(), workspace_with(std::make_shared<FakeContent>(), name));
  shell->window_activated(w->id(), true);
  settle();
  using i18n::Key;
  for (const QSize size : {QSize(900, 560), QSize(1600, 1000)}) {
    w->resize(size);
    for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
      const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
      SCOPED_TRACE(std::string(locale.tag()) + " at " + std::to_string(size.width()));
      i18n::set_locale(locale);
      auto say = [](Key k) { return std::string(i18n::t(k)); };
      toast::Notice with_action{
          "database", say(Key::settings_problems_toast), "", std::nullopt, w->id(), true};
      with_action.action =
          toast::Action{say(Key::settings_problems_show),
                        std::make_shared<std::function<void(std::uint64_t)>>([](std::uint64_t) {})};
      const std::uint64_t shown[] = {
          toast::show(std::move(with_action)),
          toast::show({"shield", say(Key::remote_copy_blocked_title),
                       say(Key::remote_copy_blocked_body), std::nullopt, w->id(), false}),
          toast::show({"database",
                       i18n::tf(Key::settings_save_failed,
                                {{"error", "No space left on device: /home/ann/.config/tarnwick"}}),
                       "", std::nullopt, w->id(), true}),
      };
      w->refresh();
      settle();
      auto* layer = toasts_of(w);
      ASSERT_TRUE(layer);
      EXPECT_EQ(layer->cards().size(), std::size(shown));
      for (const QWidget* part :
           {static_cast<QWidget*>(w->title_bar()), static_cast<QWidget*>(layer)})
        for (const auto& fault : ui::fit::check::faults(*part)) ADD_FAILURE() << fault;
      for (const auto id : shown) toast::take_back(id);
      settle();
    }
  }
  i18n::set_locale(i18n::Locale::english());
  rec->allow_close = true;
  shell->remove_window(w->id());
  settle();
}

}  // namespace
}  // namespace tarnwick::app::testing
