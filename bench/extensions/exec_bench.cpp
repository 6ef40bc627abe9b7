// Remote commands of an extension script against OpenSSH's own client over a ControlMaster, on
// one sshd on 127.0.0.1 and in one run:
//
// - 100 `tarnwick.ssh.exec('web', 'true')` one after the other from one script run (started as
//   the settings card starts it, through the shell, on the connection a terminal tab logged in
//   with), against 100 `ssh -S <master> host true` one after the other. The aim is 1.2 at most.
// - One command printing 8 MiB of text into the script, against the same command through the
//   master with its output sent to /dev/null. The aim is 3 at most.
//
// Each row is the best of three with the machine's load; the ratio lines follow. The sshd and
// the master are stopped by pid when the run ends, fails or is interrupted.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../common/best_of.hpp"
#include "../common/quiet.hpp"
#include "config/settings_file.hpp"
#include "i18n/i18n.hpp"
#include "session/remote/plan.hpp"
#include "terminal/app/app_window.hpp"
#include "terminal/app/connect/records.hpp"
#include "terminal/app/flows/shell_flows.hpp"
#include "terminal/app/hooks.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/extensions/registry.hpp"
#include "terminal/extensions/scripts.hpp"
#include "terminal/store/store.hpp"
#include "testing/peers.hpp"
#include "testing/process.hpp"
#include "testing/sshd_connection.hpp"

namespace tarnwick {
namespace {

namespace t = tarnwick::testing;
namespace ext = config::extensions;

constexpr int kCommands = 100;
constexpr const char* kBig = "yes 'a line of text the command prints' | head -c 8388608";

// Logs in with the connection's own key, as the vault flows do for one that needs no secret.
class KeyLogin : public app::Services {
 public:
  bool seam_begin(app::Shell& shell, app::connect::Pending& pending, app::WindowId win) override {
    const auto attempt = shell.track_attempt(pending.connection);
    auto auth = session::plan::auth_for(pending.connection, nullptr, std::nullopt);
    shell.finish_connect(std::move(pending), std::move(auth), attempt, win);
    return true;
  }
};

// Waits in the event loop, as the program does, until `cond` holds: a busy loop here would
// take the processor the UI thread's own work needs.
template <class F>
void until(F cond, const char* what, std::chrono::seconds limit = std::chrono::seconds(120)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  QTimer tick;  // wakes the wait now and then, for the limit
  tick.start(100);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > end) throw std::runtime_error(what);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

struct World {
  t::TempDir dir{"tarnwick-bench-exec"};
  t::Sshd sshd;
  std::shared_ptr<app::Shell> shell;
  app::WindowId win = 0;

  World() {
    bench::Started::add(sshd.pid());
    qputenv("HOME", QByteArray::fromStdString(dir.path().string()));
    app::Shell::Options o;
    o.compositor = false;
    shell = app::Shell::create(dir.path(), config::SettingsFile::load(dir.path()), std::move(o));
    app::install_flows(*shell, {});
    shell->set_services(std::make_unique<KeyLogin>());
    auto options = app::windows::window_options({0, 0, 1200, 800}, std::nullopt, "bench", {});
    auto window = shell->open_window(options, false, [](app::AppWindow&) { return nullptr; });
    if (!window) throw std::runtime_error("no window");
    win = window->id();
    t::write_file(shell->known_hosts().own, sshd.known_hosts_line() + "\n");

    const config::Connection c = t::to_sshd(1, sshd, "web");
    if (!shell->store().change([&](config::Connections& cat) { cat.upsert(c); }))
      throw std::runtime_error("the connection was not saved");
    shell->begin_connect(c, app::connect::Dest{}, win);
    const auto way = session::plan::way_of(shell->store().connections(), c).value_or("");
    until(
        [&] {
          return shell->connect_tables().pool.has_live(c.id, session::plan::target_of(c), way);
        },
        "the terminal did not log in");
  }
  ~World() {
    shell.reset();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    bench::Started::remove(sshd.pid());
  }

  // Installs and grants an extension whose script is `body`, then runs it as the settings card
  // does and waits for its end; throws unless it returned `expect`.
  void install(const std::string& id, const std::string& body) {
    const auto folder = ext::dir(shell->data_dir()) / id;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "extension.toml")
        << "name = \"" << id << "\"\nscript = \"main.js\"\npermissions = [\"exec\"]\n"
        << "limits = { seconds = 300 }\n";
    std::ofstream(folder / "main.js") << "export default async function () {\n" << body << "\n}\n";
    shell->extensions().rescan(shell->data_dir());
    auto& list = shell->settings_file().settings.extensions_enabled;
    for (const auto& m : shell->extensions().installed()->manifests)
      if (m.id == id)
        list.push_back({m.id, extensions::grant_for(m.permissions), m.fingerprint, {}});
    shell->refresh_grants();
  }
  void run(const std::string& id, const std::string& expect) {
    if (shell->run_script(id, app::ext_scripts::Run::by_("settings"), std::nullopt) !=
        app::ext_scripts::Start::Started)
      throw std::runtime_error("the run of " + id + " did not start");
    until([&] { return !shell->script_runs().running(id); }, "the run did not end");
    const auto* r = shell->script_runs().find(id);
    const auto* done = r ? std::get_if<extensions::scripts::Finished>(&r->outcome) : nullptr;
    if (!done || done->value != expect) {
      const auto* m =
          shell->extensions().installed() ? &shell->extensions().installed()->manifests : nullptr;
      std::string text = "(no record)";
      for (const auto& one : m ? *m : std::vector<ext::Manifest>{})
        if (r && one.id == id) text = r->text(one);
      throw std::runtime_error(id + " ended otherwise: " + text);
    }
  }
};

int run_all() {
  const int n = 3;
  World w;
  w.install("many", "for (let i = 0; i < " + std::to_string(kCommands) +
                        "; i++) {\n"
                        "  const r = await tarnwick.ssh.exec('web', 'true');\n"
                        "  if (r.code !== 0) return 'code ' + r.code;\n"
                        "}\nreturn 'ok';");
  w.install("big", std::string("const r = await tarnwick.ssh.exec('web', \"") + kBig +
                       "\");\nreturn String(r.stdout.length);");

  const auto ours_many = bench::best_of(n, {}, [&] { w.run("many", "ok"); });
  bench::print_row(std::to_string(kCommands) + " ssh.exec(\"true\") from one script", ours_many, 0);
  const auto ours_big = bench::best_of(n, {}, [&] { w.run("big", "8388608"); });
  bench::print_row("8 MiB of output into a script", ours_big, 8388608);

  // OpenSSH: the master runs for both rows, as the terminal's connection does for ours.
  const auto control = w.dir / "master";
  std::vector<std::string> base = w.sshd.ssh_args();
  const std::string host = base.back();
  base.pop_back();
  auto with = [&](std::vector<std::string> options, std::vector<std::string> command) {
    auto args = base;
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(host);
    args.insert(args.end(), command.begin(), command.end());
    return args;
  };
  t::Process master(
      with({"-o", "ControlMaster=yes", "-o", "ControlPath=" + control.string(), "-N"}, {}),
      w.dir / "master.log");
  bench::Started::add(master.pid());
  if (!t::wait_for_path(control)) throw std::runtime_error("no master: " + master.log());
  const auto client =
      with({"-o", "ControlMaster=no", "-o", "ControlPath=" + control.string()}, {"true"});
  const auto theirs_many = bench::best_of(n, {}, [&] {
    for (int i = 0; i < kCommands; ++i)
      if (bench::run_quiet(client) != 0) throw std::runtime_error("ssh over the master failed");
  });
  bench::print_row(std::to_string(kCommands) + " ssh host true over a ControlMaster", theirs_many,
                   0);
  const auto big =
      with({"-o", "ControlMaster=no", "-o", "ControlPath=" + control.string()}, {kBig});
  const auto theirs_big = bench::best_of(n, {}, [&] {
    if (bench::run_quiet(big) != 0) throw std::runtime_error("ssh over the master failed");
  });
  bench::print_row("8 MiB through the master to /dev/null", theirs_big, 8388608);
  master.stop();
  bench::Started::remove(master.pid());

  std::printf("commands: ours / OpenSSH = %.2f (aim: at most 1.2)\n",
              ours_many.seconds / theirs_many.seconds);
  std::printf("8 MiB: ours / OpenSSH = %.2f (aim: at most 3)\n",
              ours_big.seconds / theirs_big.seconds);
  return 0;
}

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tarnwick::i18n::set_locale(tarnwick::i18n::Locale::english());
  try {
    return tarnwick::run_all();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnwick_exec_bench: %s\n", e.what());
    return 1;
  }
}
