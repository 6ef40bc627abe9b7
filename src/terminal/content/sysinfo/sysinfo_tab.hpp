#pragma once

// SysinfoTab: the "Info" tab of one SSH machine. It leases the machine's pooled connection,
// runs the sampling script over one remote command, reads its output into facts, samples and
// short histories, and notices a connection that was lost, a command that never answered and
// one that ended. A lost connection is retried on the same schedule as terminal tabs. UI thread
// only; every task holds the tab weakly and a generation number stops stale work.

#include <QPointer>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/remote/pool.hpp"
#include "session/sysinfo/reader.hpp"
#include "ssh/channel_events.hpp"
#include "terminal/content/content.hpp"
#include "terminal/content/lease_follower.hpp"
#include "terminal/content/sysinfo/history.hpp"
#include "terminal/model/machine.hpp"

namespace tarnwick::content::sysinfo {

class SysinfoView;

// What the shell hands to a new tab and to a tab that reconnects.
struct SysinfoStart : LeaseStart {};

// The waits of the tab, shortened by tests: the follower's, and the command's own.
struct Timing : content::Timing {
  // No facts this long after sampling starts: the server did not answer.
  std::chrono::milliseconds no_answer{15000};
  // The look at the connection after the command ended.
  std::chrono::milliseconds exit_check{1500};
};

class SysinfoTab final : public Content, public std::enable_shared_from_this<SysinfoTab> {
 public:
  static std::shared_ptr<SysinfoTab> make(SysinfoStart start);
  ~SysinfoTab() override;

  // Every tab made after the change uses these.
  static Timing& timing();

  // Content.
  QWidget* element() override;
  void focus() override;
  std::optional<SessionState> session_state() const override { return follower_.phase(); }
  bool is_live() const override { return content::is_live(follower_.phase()); }
  void disconnect() override;
  void look_changed() override;
  std::optional<std::string> status_detail() const override;
  void retry_now() override;
  void retry_failed(const ssh::CloseReason* why) override;
  bool cancel_retry() override { return cancel_waiting(); }

  // Starts sampling again on the connection held (nothing without one).
  void sample();
  // The end of the connection: a failed lease, or a loss the watcher or the exit check found.
  void fail(std::string message, const ssh::CloseReason& reason);
  // Leases again after the connection ended; ignored while a connection or an attempt stands.
  void reconnect(SysinfoStart start);
  // The Cancel of the connection line: true when a reconnect timer was pending.
  bool cancel_waiting();
  // The interval choice of the header: saved in the settings, sampling restarted.
  void set_interval(std::uint32_t seconds);
  void set_sort(Sort sort);
  // A right press on the page: the tab menu opens at the point (window pixels).
  void open_menu(float x, float y);
  // The connection line's Reconnect.
  void ask_reconnect();

  // One event of the lease, and one of the sampling command.
  void on_lease_event(session::LeaseEvent event) { follower_.on_lease_event(std::move(event)); }
  void on_command_event(ssh::ExecEvent event);

  // What the view and the tests read.
  const model::Machine& machine() const { return follower_.machine(); }
  const std::optional<rec::Info>& info() const { return info_; }
  const std::optional<rec::Sample>& latest() const { return sample_; }
  const History& history() const { return history_; }
  const std::optional<std::string>& retry_notice() const { return follower_.note(); }
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<std::string>& stopped() const { return stopped_; }
  bool retry_pending() const { return follower_.retry_pending(); }
  bool connected() const { return lease_ != nullptr; }
  bool sampling() const { return exec_.has_value(); }
  std::uint32_t interval() const { return interval_; }
  Sort sort() const { return sort_; }
  std::uint64_t tries() const { return follower_.tries(); }
  std::uint64_t sample_generation() const { return sample_generation_; }
  SysinfoView* view() const;

 private:
  SysinfoTab();
  void on_ready(std::shared_ptr<session::pool::Shared> shared);
  void drain_command(std::uint64_t generation);
  // One event of the command; true when it brought output to show.
  bool apply(ssh::ExecEvent event);
  void no_answer(std::uint64_t generation);
  void exit_check(std::uint64_t generation, std::optional<std::uint32_t> status);
  void changed();

  LeaseFollower follower_;
  std::shared_ptr<session::pool::Shared> lease_;

  std::uint32_t interval_ = 2;
  rec::Reader reader_;
  std::uint64_t sample_generation_ = 0;
  std::optional<ssh::Receiver<ssh::ExecEvent>> exec_;
  std::string stderr_;

  std::optional<rec::Info> info_;
  std::optional<rec::Sample> sample_;
  History history_;
  Sort sort_ = Sort::Cpu;

  std::optional<std::string> error_;
  std::optional<std::string> stopped_;
  QPointer<SysinfoView> view_;
};

}  // namespace tarnwick::content::sysinfo
