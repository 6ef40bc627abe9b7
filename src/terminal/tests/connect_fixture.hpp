#pragma once

// A shell whose login preparation is the fixture's own: every `Shell::begin` is recorded and,
// unless a test holds it back, answered with the connection's key or automatic login, as the
// vault flows do for a connection that needs no secret. Real sshd peers on 127.0.0.1.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "session/remote/plan.hpp"
#include "terminal/app/connect/records.hpp"
#include "terminal/app/hooks.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/store/store.hpp"
#include "terminal/tests/flows_fixture.hpp"
#include "terminal/workspace/workspace_view.hpp"
#include "testing/peers.hpp"
#include "testing/sshd_connection.hpp"

namespace tarnwick::app::testing {

struct Begun {
  std::uint64_t id = 0;
  bool jump = false;
  std::shared_ptr<const std::string> note;
};

class ConnectServices : public Services {
 public:
  std::vector<Begun> begun;
  std::vector<connect::Pending> held;
  bool hold = false;
  int dropped = 0;
  int local_opened = 0;
  std::vector<std::optional<config::network::Proxy>> proxy_forms;
  // Answers the proxy password question (none: cancels it).
  std::function<std::optional<base::SecretBytes>()> proxy_answer;
  std::vector<std::string> proxy_asked;

  bool seam_begin(Shell& shell, connect::Pending& pending, WindowId win) override {
    begun.push_back(
        {pending.connection.id, pending.dest.get<connect::Dest::Jump>() != nullptr, pending.note});
    if (hold) {
      held.push_back(std::move(pending));
      return true;
    }
    login(shell, std::move(pending), win);
    return true;
  }
  static void login(Shell& shell, connect::Pending pending, WindowId win) {
    const auto attempt = shell.track_attempt(pending.connection);
    auto auth = session::plan::auth_for(pending.connection, nullptr, std::nullopt);
    shell.finish_connect(std::move(pending), std::move(auth), attempt, win);
  }
  void seam_ask_proxy_password(Shell& shell, connect::Pending& pending,
                               const config::network::Proxy& proxy, WindowId win) override {
    proxy_asked.push_back(proxy.name);
    auto answer = proxy_answer ? proxy_answer() : std::nullopt;
    if (!answer) return shell.login_dropped(std::move(pending));
    shell.proxy_password_found(std::move(pending), std::move(*answer), win);
  }
  void seam_login_dropped(Shell&, connect::Pending&) override { ++dropped; }
  void open_local(Shell&, WindowId) override { ++local_opened; }
  void open_proxy_form(Shell&, std::optional<config::network::Proxy> proxy, WindowId) override {
    proxy_forms.push_back(std::move(proxy));
  }
};

// Processes events until `cond` holds; false when it never did within the (generous) limit.
template <class F>
bool until(F cond, std::chrono::seconds limit = std::chrono::seconds(60)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!cond()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

using tarnwick::testing::to_sshd;

inline std::string read(const std::filesystem::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

// How often `needle` occurs in `text` (log lines such as "Accepted publickey").
inline std::size_t count_of(const std::string& text, std::string_view needle) {
  std::size_t n = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// Every test gets a HOME of its own: the user's ~/.ssh must never be read or written.
struct Home {
  tarnwick::testing::TempDir dir{"tarnwick-home"};
  QByteArray old = qgetenv("HOME");
  Home() { qputenv("HOME", QByteArray::fromStdString(dir.path().string())); }
  ~Home() { qputenv("HOME", old); }
};

struct Connecting : ::testing::Test {
  Home home;
  FlowsShell fx;
  ConnectServices* services = nullptr;
  WindowId win = 0;

  void SetUp() override {
    auto s = std::make_unique<ConnectServices>();
    services = s.get();
    fx.shell->set_services(std::move(s));
    win = fx.open(fx.workspace({live_terminal()}));
  }
  Shell& shell() { return *fx.shell; }
  void save(std::vector<config::Connection> cs, std::vector<config::network::Proxy> ps = {}) {
    ASSERT_TRUE(shell().store().change([&](config::Connections& cat) {
      for (auto& c : cs) cat.upsert(c);
      for (auto& p : ps) cat.upsert_proxy(p);
    }));
  }
  workspace::WorkspaceView* first() { return fx.win(win).workspaces.front().view.get(); }
  std::size_t workspaces() { return fx.win(win).workspaces.size(); }
  // Answers every host-key question with Trust until `cond` holds.
  template <class F>
  bool trusting_until(F cond) {
    return until([&] {
      if (auto q = fx.question(win)) q->events().send(dialogs::confirm::Accept{});
      return cond();
    });
  }
  bool live(const config::Connection& c) {
    const auto way = session::plan::way_of(shell().store().connections(), c).value_or("");
    return shell().connect_tables().pool.has_live(c.id, session::plan::target_of(c), way);
  }
};

}  // namespace tarnwick::app::testing
