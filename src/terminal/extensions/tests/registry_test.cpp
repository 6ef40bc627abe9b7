/*
 * Checks that the set of live extensions follows both the files on disk and the user's grants. The
 * fixture writes small extension folders into a temporary directory, a rescan reads them, and
 * set_live applies the grants in the settings. The tests then change files or grants and look at
 * what leaves the live set. A rescan must come before grant_all, since the grants are built from
 * the scanned manifests.
 */
#include "terminal/extensions/registry.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/process.hpp"

namespace tarnwick::extensions {
namespace {

using namespace std::chrono_literals;
using Kind = GrantState::Kind;

// The registry is built from runs, so runs must stay declared above it: members are constructed in
// this order.
struct RegistryTest : ::testing::Test {
  testing::TempDir data{"tarnwick-registry"};
  scripts::Runs runs;
  Registry registry{runs};
  config::Settings settings;

  std::filesystem::path folder(const std::string& id) {
    return config::extensions::dir(data.path()) / id;
  }
  // The permissions text goes between the brackets as it is, so callers pass the quotes too:
  // "exec" with its quotes gives permissions = ["exec"], and empty text gives an empty list. Both
  // streams are temporaries that close at the end of their statement, so a later rescan reads
  // whole files.
  void install(const std::string& id, const std::string& permissions) {
    std::filesystem::create_directories(folder(id));
    std::ofstream(folder(id) / "extension.toml")
        << "name = \"" << id << "\"\npermissions = [" << permissions << "]\n";
    std::ofstream(folder(id) / "index.html") << "<p>" << id << "</p>";
  }
  const Manifest& installed(const std::string& id) {
    for (const auto& m : registry.installed()->manifests)
      if (m.id == id) return m;
    throw std::runtime_error("not installed: " + id);
  }
  // Turns on every installed extension with what its manifest declares, and applies it.
  void grant_all() {
    // Clearing first lets a second call replace the old grants with ones that carry the
    // fingerprints of the latest scan.
    settings.extensions_enabled.clear();
    for (const auto& m : registry.installed()->manifests)
      settings.extensions_enabled.push_back({m.id, grant_for(m.permissions), m.fingerprint, {}});
    registry.set_live(settings);
  }
};

TEST_F(RegistryTest, ChangedFilesLeaveTheLiveSetStopTheScriptAndCloseTheQuestion) {
  install("disk", "\"exec\"");
  install("other", "");
  registry.rescan(data.path());
  grant_all();
  // A copy, not a reference: it has to keep the old fingerprint for the comparisons after the
  // rescan.
  const Manifest disk = installed("disk");
  ASSERT_TRUE(registry.is_on("disk"));
  EXPECT_TRUE(registry.still_allowed(disk, {Permission::Exec}));
  // Exec is live, yet asking with an empty set fails: the set must match what is live, not just
  // lie within it.
  EXPECT_FALSE(registry.still_allowed(disk, {}));

  auto run = script::start(script::Options{"main.js", "for (;;) {}", "", nullptr, 600s, 8u << 20});
  ASSERT_TRUE(run.ok());
  runs.begin_by("disk", run->stopper, "interval");
  int closed = 0;
  ASSERT_TRUE(registry.begin_question("disk", [&](Registry& r) {
    ++closed;
    EXPECT_TRUE(r.begin_question("disk", {}).has_value()) << "taken out before closers run";
  }));

  // Only index.html grows by one character and the manifest text stays the same, so the
  // fingerprint has to cover that file as well.
  std::ofstream(folder("disk") / "index.html", std::ios::app) << "!";
  registry.rescan(data.path());
  EXPECT_FALSE(registry.is_on("disk"));
  EXPECT_TRUE(registry.is_on("other"));
  EXPECT_FALSE(registry.still_allowed(disk, {Permission::Exec}));
  EXPECT_EQ(registry.revocations("disk"), 1u);
  EXPECT_EQ(registry.revocations("other"), 0u);
  EXPECT_EQ(closed, 1);
  // The grant stays; the user must confirm the changed files.
  EXPECT_EQ(status(installed("disk"), &settings.extensions_enabled[0]).kind, Kind::Changed);
  EXPECT_FALSE(extensions::unchanged(disk));
  EXPECT_TRUE(extensions::unchanged(installed("disk")));

  // The run was told to stop: it ends as Stopped, and its record closes with that.
  std::optional<script::Outcome> end;
  while (auto ev = run->events.pop())
    if (auto* d = std::get_if<script::Done>(&*ev)) end = d->outcome;
  ASSERT_TRUE(end);
  ASSERT_FALSE(end->ok());
  EXPECT_EQ(end->error().kind, script::Failure::Kind::Stopped);
  runs.end("disk", *end);
  EXPECT_FALSE(runs.running("disk"));

  // A removed folder goes the same way, and its grant is then skipped.
  std::filesystem::remove_all(folder("other"));
  registry.rescan(data.path());
  EXPECT_FALSE(registry.is_on("other"));
  EXPECT_EQ(registry.revocations("other"), 1u);
  EXPECT_TRUE(registry.enabled(settings).empty());

  // Confirming again puts it back.
  grant_all();
  EXPECT_TRUE(registry.is_on("disk"));
}

TEST_F(RegistryTest, StatusOfAGrant) {
  install("two", "\"exec\", \"terminal\"");
  install("one", "\"exec\"");
  install("none", "");
  registry.rescan(data.path());
  const Manifest& two = installed("two");
  const Manifest& one = installed("one");
  const Manifest& none = installed("none");
  struct Case {
    const char* what;
    const Manifest* manifest;
    std::vector<std::string> allow;
    bool same_hash;
    GrantState expected;
  };
  const Case cases[] = {
      {"all allowed",
       &two,
       {"terminal", "exec"},
       true,
       {Kind::On, {Permission::Exec, Permission::Terminal}}},
      {"one missing", &two, {"exec"}, true, {Kind::Changed, {}}},
      {"files changed", &two, {"exec", "terminal"}, false, {Kind::Changed, {}}},
      {"more allowed than declared",
       &one,
       {"exec", "terminal"},
       true,
       {Kind::On, {Permission::Exec}}},
      {"nothing declared", &none, {}, true, {Kind::On, {}}},
      {"case matters", &one, {"Exec"}, true, {Kind::Changed, {}}},
  };
  for (const auto& c : cases) {
    // A grant turns an extension on when its hash matches and every declared permission is allowed
    // by exact name. Order is free and extra names are left out of the result, so allowing exec
    // and terminal for "one" yields just Exec.
    config::settings::ExtensionGrant g{
        c.manifest->id, c.allow, c.same_hash ? c.manifest->fingerprint : std::string(64, '0'), {}};
    EXPECT_EQ(status(*c.manifest, &g), c.expected) << c.what;
  }
  EXPECT_EQ(status(one, nullptr).kind, Kind::Off);
  EXPECT_EQ(grant_for({Permission::Terminals, Permission::Connections}),
            (std::vector<std::string>{"terminals", "connections"}));
}

TEST_F(RegistryTest, SetLiveReportsWhatEndedOrChanged) {
  install("a", "\"exec\"");
  install("b", "");
  registry.rescan(data.path());
  EXPECT_FALSE(registry.is_on("a"));  // no live set before the first set_live
  EXPECT_TRUE(registry.set_live(settings).empty());
  grant_all();
  EXPECT_TRUE(registry.set_live(settings).empty()) << "nothing changed";

  auto without_b = settings;
  // Grants follow the order of the scanned manifests, a then b, so the last one belongs to b.
  without_b.extensions_enabled.pop_back();
  EXPECT_EQ(registry.set_live(without_b), std::vector<std::string>{"b"});

  // A grant that no longer allows a declared permission ends the live state too.
  auto narrowed = settings;
  narrowed.extensions_enabled[0].allow.clear();
  // This starts from the full settings, so b goes live again in the same call; just the id that
  // ended is returned.
  EXPECT_EQ(registry.set_live(narrowed), std::vector<std::string>{"a"});
  EXPECT_FALSE(registry.is_on("a"));
  EXPECT_TRUE(registry.is_on("b"));

  // A rescan of a missing extensions folder stops every live extension.
  registry.set_live(settings);
  std::filesystem::remove_all(config::extensions::dir(data.path()));
  registry.rescan(data.path());
  EXPECT_FALSE(registry.is_on("a"));
  EXPECT_FALSE(registry.is_on("b"));
  EXPECT_TRUE(registry.installed()->manifests.empty());
}

// Tokens count up across all ids and a refused question uses none: x gets 1, y gets 2, x gets 3
// after its end and 4 after stop. Ending needs both the id and its current token.
TEST_F(RegistryTest, QuestionTokens) {
  int second_closer = 0;
  auto first = registry.begin_question("x", {});
  ASSERT_EQ(first, 1u);
  EXPECT_EQ(registry.begin_question("x", [&](Registry&) { ++second_closer; }), std::nullopt);
  EXPECT_EQ(registry.begin_question("y", {}), 2u);
  registry.end_question("x", 99);  // a late end of another question removes nothing
  EXPECT_EQ(registry.begin_question("x", {}), std::nullopt);
  registry.end_question("x", *first);
  EXPECT_EQ(registry.begin_question("x", {}), 3u);
  registry.stop({"x", "z"});
  EXPECT_EQ(second_closer, 0);
  EXPECT_EQ(registry.revocations("z"), 1u);
  EXPECT_EQ(registry.begin_question("x", {}), 4u);
}

}  // namespace
}  // namespace tarnwick::extensions
