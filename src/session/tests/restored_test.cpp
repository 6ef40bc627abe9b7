/*
 * Checks, as one table, which title and which start label a restored tab gets from its saved
 * machine and its kind.
 */
#include "session/restored.hpp"

#include <gtest/gtest.h>

namespace tarnwick::session::restored {
namespace {

using i18n::Key;
using M = config::SavedMachine;

// The machine matters for a terminal: only a local one is "not started", and one without a machine
// counts as not connected, like a remote one. Files, monitor and tunnels tabs use the connection
// texts too. Snippets, editor and extension tabs have no title, just the label to open them, so
// their expected title is nullopt and not an empty text.
TEST(RestoredTexts, TitleAndStartLabel) {
  struct Case {
    const char* name;
    std::optional<M> machine;
    Kind kind;
    Texts texts;
  };
  const M local{M::Local{}}, saved{M::Saved{4, "db"}}, direct{M::Direct{"u@h"}};
  const Case cases[] = {
      {"local terminal", local, Kind::Terminal, {Key::restored_not_started, Key::restored_start}},
      {"saved terminal",
       saved,
       Kind::Terminal,
       {Key::restored_not_connected, Key::restored_connect}},
      {"typed terminal",
       direct,
       Kind::Terminal,
       {Key::restored_not_connected, Key::restored_connect}},
      {"terminal without machine",
       std::nullopt,
       Kind::Terminal,
       {Key::restored_not_connected, Key::restored_connect}},
      {"files", std::nullopt, Kind::Files, {Key::restored_not_connected, Key::restored_connect}},
      {"monitor", saved, Kind::Monitor, {Key::restored_not_connected, Key::restored_connect}},
      {"tunnels", saved, Kind::Tunnels, {Key::restored_not_connected, Key::restored_connect}},
      {"snippets", local, Kind::Snippets, {std::nullopt, Key::restored_open}},
      {"editor", saved, Kind::Editor, {std::nullopt, Key::restored_open}},
      {"extension", std::nullopt, Kind::Extension, {std::nullopt, Key::restored_open}},
  };
  for (const auto& c : cases) EXPECT_EQ(texts(c.machine, c.kind), c.texts) << c.name;
}

}  // namespace
}  // namespace tarnwick::session::restored
