// What a keystroke in the connection form's Name field costs over a large catalogue and many
// connect scripts, next to the same keystroke in a bare line edit of the same window. The form
// works out its connect-script rows again on every change of the name; the last line gives the
// ratio of the two.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "../common/offscreen.hpp"
#include "i18n/i18n.hpp"
#include "terminal/dialogs/connection_form/connection_form.hpp"
#include "terminal/store/store.hpp"

namespace tarnwick {
namespace {

// Each pass of the timing loop sends kKeys presses, so the per-key figures and the printout in
// main both divide by this same constant.
constexpr std::size_t kSaved = 5000, kScripts = 50, kKeys = 200;

// Ids run from 1 to 5000, and the group names are added first so that each connection names one
// that exists. The remainder spreads them evenly, 125 to a group: i = 41 gets id 42 and "group 1".
config::Connections catalogue() {
  config::Connections out;
  for (std::size_t i = 0; i < 40; ++i) out.groups.push_back("group " + std::to_string(i));
  for (std::size_t i = 0; i < kSaved; ++i) {
    config::Connection c;
    c.id = i + 1;
    c.name = "server " + std::to_string(i);
    c.host = "web" + std::to_string(i) + ".example.net";
    c.user = "deploy";
    c.group = "group " + std::to_string(i % 40);
    out.connections.push_back(std::move(c));
  }
  return out;
}

// Each script carries the shared pattern "web*" plus two of its own; script 7 has "db-7*" and
// "*-7".
std::vector<dialogs::connection_form::ConnectScript> scripts() {
  std::vector<dialogs::connection_form::ConnectScript> out;
  for (std::size_t i = 0; i < kScripts; ++i) {
    config::extensions::ConnectFilter f;
    f.protocols = {"ssh"};
    f.names = {"web*", "db-" + std::to_string(i) + "*", "*-" + std::to_string(i)};
    out.push_back({"ext" + std::to_string(i), "Extension " + std::to_string(i), {f}});
  }
  return out;
}

// Typing "webserver" and taking it back, over and over: 200 key presses.
void type(QLineEdit* into) {
  static const char kWord[] = "webserver";
  for (std::size_t k = 0; k < kKeys; ++k) {
    // One round is 18 presses, nine letters and then nine backspaces, so 18 and 9 must change
    // along with the word's length. For k = 20, at is 2, which types 'b' with Qt::Key_B; for k =
    // 30, at is 12, a backspace with empty text.
    const std::size_t at = k % 18;
    const bool back = at >= 9;
    const int key = back ? Qt::Key_Backspace : Qt::Key_A + (kWord[at] - 'a');
    const QString text = back ? QString() : QString(QChar(kWord[at]));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent delivers before it returns and takes no ownership, so the event can live on the
    // stack.
    QApplication::sendEvent(into, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(into, &release);
    // Work the key press left queued, such as repaints, runs here and so counts towards that key's
    // time.
    QApplication::processEvents();
  }
}

// Members are destroyed in reverse order, so the form goes before the store it was made with, and
// the window goes last. The bare line edit is a raw pointer because the window owns it as its Qt
// parent.
struct Window {
  Window() : store(store::Store::load(dir())) {
    store->connections() = catalogue();
    dialogs::connection_form::Opener o;
    // Read after the catalogue is put in the store, so the new id and the groups come from the
    // large data set.
    o.new_id = store->connections().next_id();
    o.groups = store->connections().groups;
    form = dialogs::ConnectionForm::make(o, *store);
    form->with_scripts(scripts());
    auto* v = new QVBoxLayout(&window);
    bare = new QLineEdit;
    v->addWidget(bare);
    v->addWidget(form->element());
    window.resize(1000, 900);
    window.show();
    // Handles the events of the first showing now, outside the timed loops.
    QApplication::processEvents();
  }
  ~Window() { std::filesystem::remove_all(dir()); }
  // The path depends only on the process id, so loading and removal agree on it, and two runs at
  // once use different folders.
  static std::filesystem::path dir() {
    return std::filesystem::temp_directory_path() /
           ("tarnwick-form-bench-" + std::to_string(::getpid()));
  }
  QWidget window;
  std::unique_ptr<store::Store> store;
  std::shared_ptr<dialogs::ConnectionForm> form;
  QLineEdit* bare = nullptr;
};

// Made once for both benchmarks, and gone before the application object.
std::unique_ptr<Window>& held() {
  static std::unique_ptr<Window> w;
  return w;
}
Window& window() {
  // Built on first use, since widgets need the application object to exist already.
  if (!held()) held() = std::make_unique<Window>();
  return *held();
}

void BM_BareLineEdit(benchmark::State& state) {
  auto& w = window();
  w.bare->setFocus();
  for (auto _ : state) type(w.bare);
  // The inverted rate is time divided by keys: 10 iterations taking 0.02 s are 2000 keys, so 10
  // microseconds each.
  state.counters["per_key_us"] =
      benchmark::Counter(double(state.iterations()) * kKeys,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FormName(benchmark::State& state) {
  auto& w = window();
  QLineEdit* name = w.form->input("name");
  name->setFocus();
  for (auto _ : state) type(name);
  state.counters["per_key_us"] =
      benchmark::Counter(double(state.iterations()) * kKeys,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_BareLineEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormName)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) {
  return tarnwick::bench::run_offscreen(argc, argv, [](tarnwick::bench::KeepTimes& keep) {
    {
      // What the keystrokes did: the script rows follow the name.
      auto& w = tarnwick::window();
      auto rows = [&] {
        int n = 0;
        // The search covers nested children too, and isVisible also requires every ancestor to be
        // shown.
        for (auto* r : w.window.findChildren<QWidget*>()) {
          if (r->objectName().startsWith("form-script-row-") && r->isVisible()) ++n;
        }
        return n;
      };
      w.form->input("name")->setText("db");
      QApplication::processEvents();
      const int none = rows();
      w.form->input("name")->setText("webserver");
      QApplication::processEvents();
      std::printf("script rows shown: %d for \"db\", %d for \"webserver\"\n", none, rows());
    }
    // Without this the static would outlive main's work and destroy widgets after the application
    // object.
    tarnwick::held().reset();
    const double bare = keep.per_iteration["BM_BareLineEdit"];
    const double form = keep.per_iteration["BM_FormName"];
    if (bare > 0) {
      // The factor 1000 takes the figures as milliseconds, matching the unit the benchmarks are
      // registered with: 4 ms per iteration prints as 20 us per key.
      std::printf("per keystroke: bare %.1f us, form %.1f us; form / bare = %.2f\n",
                  bare * 1000 / tarnwick::kKeys, form * 1000 / tarnwick::kKeys, form / bare);
    }
  });
}
