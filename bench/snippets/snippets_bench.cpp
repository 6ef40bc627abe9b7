// What the snippet library costs at 2,000 snippets, each figure next to the work it cannot
// avoid, in the same run: loading snippets.toml next to toml++'s parse of the same text; one
// edit's save (the edit, the text of the whole file and its replacement) next to
// `durable::replace` of the same bytes; and one keystroke in the tab's search box on an
// offscreen window (the filter over the whole library, the rows and the rows in view painted)
// next to `SnippetsTab::visible` alone. Each runs three times; the last lines give the three
// ratios of the best runs.

#include <benchmark/benchmark.h>

#include <toml++/toml.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "../common/best_of.hpp"
#include "../common/offscreen.hpp"
#include "config/durable.hpp"
#include "config/snippets.hpp"
#include "terminal/content/snippets/library.hpp"
#include "terminal/content/snippets/snippets_tab.hpp"
#include "terminal/content/snippets/view.hpp"
#include "terminal/ui/look_qt.hpp"

namespace tarnwick {
namespace {

constexpr std::size_t kGroups = 20, kPerGroup = 100;

config::Snippets library() {
  config::Snippets out;
  std::uint64_t id = 0;
  for (std::size_t g = 0; g < kGroups; ++g) {
    config::SnippetGroup group{g + 1, "group " + std::to_string(g), {}};
    for (std::size_t i = 0; i < kPerGroup; ++i) {
      const std::string n = std::to_string(++id);
      config::Snippet s{id, "snippet " + n, "", "", i % 4 == 0};
      switch (i % 4) {
        case 0: s.command = "df -h /var/lib/" + n; break;
        case 1: s.command = "tail -n {{lines:100}} -f /var/log/app" + n + ".log"; break;
        case 2: s.command = "cd /srv/" + n + "\nmake deploy TARGET={{target}}\n"; break;
        default:
          s.command = "ssh {{host}} 'journalctl -u svc" + n + " --since today'";
          s.note = "the service's log of today";
      }
      group.snippets.push_back(std::move(s));
    }
    out.groups.push_back(std::move(group));
  }
  return out;
}

std::filesystem::path scratch(const char* what) {
  auto dir = std::filesystem::temp_directory_path() /
             ("tarnwick-snippets-bench-" + std::string(what) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

config::Snippets::ExampleNames names() { return {"Common", "Disk", "Memory", "Log"}; }

void BM_TomlParse(benchmark::State& state) {
  const std::string text = *library().render();
  for (auto _ : state) {
    auto parsed = toml::parse(text);
    benchmark::DoNotOptimize(parsed);
  }
}

void BM_Load(benchmark::State& state) {
  const auto dir = scratch("load");
  if (!library().save(dir)) state.SkipWithError("cannot write the library");
  for (auto _ : state) {
    auto loaded = config::Snippets::load_or(dir, names);
    if (!loaded || loaded->groups.size() != kGroups) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(loaded);
  }
  std::filesystem::remove_all(dir);
}

void BM_DurableReplace(benchmark::State& state) {
  const auto dir = scratch("replace");
  const std::string text = *library().render();
  const auto path = config::Snippets::path(dir);
  for (auto _ : state) {
    if (!config::durable::replace(path, text)) state.SkipWithError("replace failed");
  }
  std::filesystem::remove_all(dir);
}

void BM_EditSave(benchmark::State& state) {
  const auto dir = scratch("save");
  if (!library().save(dir)) state.SkipWithError("cannot write the library");
  auto lib = content::snippets::Library::load(dir);
  std::size_t i = 0;
  for (auto _ : state) {
    // A rename of one group: the file written is as long as the one of the baseline.
    const std::string name = i++ % 2 ? "group 0" : "group X";
    lib->change([&](config::Snippets& s) { s.rename_group(1, name); });
    if (lib->error()) state.SkipWithError(lib->error()->c_str());
  }
  std::filesystem::remove_all(dir);
}

// Texts a user types, one more letter each: a broad match, then narrower ones, then none.
const char* const kTexts[] = {"s", "sn", "snip", "snippet 1", "snippet 19", "log", "{{", "zz"};

struct Tab {
  std::filesystem::path dir = scratch("tab");
  std::shared_ptr<content::snippets::SnippetsTab> tab;
  Tab() {
    if (!library().save(dir)) std::fprintf(stderr, "cannot write the library\n");
    // The program's own styles: its scroll bars and inputs are drawn from them.
    ui::look::sync_component_theme(*qApp);
    tab = content::snippets::SnippetsTab::make(content::snippets::Library::load(dir), {});
    tab->element()->resize(480, 900);
    tab->element()->show();
    QApplication::processEvents();
  }
  ~Tab() { std::filesystem::remove_all(dir); }
};

void BM_Visible(benchmark::State& state) {
  Tab t;
  std::size_t i = 0;
  for (auto _ : state) {
    {
      // The text is in the box without the box telling the tab.
      const QSignalBlocker quiet(t.tab->search());
      t.tab->search()->setText(QString::fromLatin1(kTexts[i++ % std::size(kTexts)]));
    }
    auto rows = t.tab->visible();
    benchmark::DoNotOptimize(rows.data());
  }
}

void BM_Keystroke(benchmark::State& state) {
  Tab t;
  std::size_t i = 0;
  std::size_t painted = 0;
  for (auto _ : state) {
    t.tab->search()->setText(QString::fromLatin1(kTexts[i++ % std::size(kTexts)]));
    // The frame as the next paint draws it.
    t.tab->view()->repaint();
    painted += t.tab->view()->list()->painted();
  }
  state.counters["rows painted"] =
      benchmark::Counter(static_cast<double>(painted), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_TomlParse)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_DurableReplace)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_EditSave)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Visible)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) {
  return tarnwick::bench::run_offscreen(argc, argv, [](tarnwick::bench::KeepTimes& keep) {
    auto ratio = [&](const char* what, const char* a, const char* b, double most) {
      const double x = keep.per_iteration[a], y = keep.per_iteration[b];
      if (y > 0) std::printf("%s = %.2f (at most %.1f)\n", what, x / y, most);
    };
    ratio("load / toml++ parse", "BM_Load", "BM_TomlParse", 1.5);
    ratio("edit and save / durable::replace", "BM_EditSave", "BM_DurableReplace", 1.5);
    ratio("search keystroke / SnippetsTab::visible", "BM_Keystroke", "BM_Visible", 2.0);
    std::printf("load: %s\n", tarnwick::bench::load().c_str());
  });
}
