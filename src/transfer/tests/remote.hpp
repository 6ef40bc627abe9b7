#pragma once

// A transfer queue on a real sshd on 127.0.0.1, driven from the test thread the way the files
// tab would: every event is recorded, conflict questions are answered by a script. The server
// and the test share this machine's disk, so remote paths are local paths too.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>

#include "../../ssh/tests/server.hpp"
#include "ssh/sftp/sftp.hpp"
#include "transfer/queue.hpp"
#include "trees.hpp"

namespace tarnwick::transfer::test {

namespace t = tarnwick::testing;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline ssh::Sftp sftp_on(const ssh::Connection& c,
                         std::chrono::milliseconds limit = ssh::sftp::kRequestLimit) {
  auto s = ssh::sftp::wait(ssh::sftp::open(c, ssh::sftp::Options{limit}));
  if (!s) throw std::runtime_error("no sftp: " + s.error().message);
  return *s;
}

// None: the question is dropped unanswered.
using Answering = std::function<std::optional<Answer>(const event::Ask&)>;

inline Answering always(Choice c, bool rest = false) {
  return [c, rest](const event::Ask&) { return std::optional<Answer>(Answer{rest, c}); };
}

struct Queue {
  Transfers q;
  ssh::Receiver<TransferEvent> rx;
  Answering answer = always(Choice::Skip);
  // "Queued 3", "Started 3 total=5", "Ask 3 f dir=0 replace=1", "Finished 3 Done(...)".
  std::vector<std::string> seen;
  std::map<JobId, Outcome> finished;
  std::map<JobId, std::optional<std::uint64_t>> totals;  // from Started
  std::map<JobId, int> progressed;
  std::vector<event::Ask> held;  // questions kept open by `hold`
  bool hold = false;

  Queue(ssh::Sftp sftp, ssh::Connection c) {
    auto [tx, r] = Transfers::start(std::move(sftp), std::move(c));
    q = std::move(tx);
    rx = std::move(r);
  }

  void take(TransferEvent ev) {
    std::visit(
        [&](auto& e) {
          using E = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<E, event::Queued>) {
            seen.push_back(fmt::format("Queued {}", e.id));
          } else if constexpr (std::is_same_v<E, event::Started>) {
            seen.push_back(fmt::format("Started {}", e.id));
            totals[e.id] = e.total;
          } else if constexpr (std::is_same_v<E, event::Progress>) {
            // Their number depends on the speed: counted, not listed.
            ++progressed[e.id];
          } else if constexpr (std::is_same_v<E, event::Ask>) {
            seen.push_back(
                fmt::format("Ask {} {} dir={} replace={}", e.id, e.name, e.is_dir, e.can_replace));
            if (hold) {
              held.push_back(std::move(e));
            } else if (auto a = answer(e)) {
              e.reply.send(*a);
            }
          } else {
            seen.push_back(fmt::format("Finished {} {}", e.id, debug(e.outcome)));
            finished.insert_or_assign(e.id, e.outcome);
          }
        },
        ev);
  }

  // Takes events until `done` holds; false when the stream ended or a minute passed first.
  bool until(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + 120s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      auto ev = rx.pop_for(100ms);
      if (ev)
        take(std::move(*ev));
      else if (rx.closed())
        return done();
    }
    return true;
  }

  Outcome wait(JobId id) {
    bool got = until([&] { return finished.count(id) > 0; });
    EXPECT_TRUE(got) << "job " << id << " did not finish";
    if (!got) return outcome::Cancelled{};
    return finished.at(id);
  }
  Outcome run(Job job) { return wait(q.submit(std::move(job))); }
};

// The process's umask, which new local files are created under.
inline unsigned current_umask() {
  auto m = ::umask(0);
  ::umask(m);
  return m;
}

inline std::string done_path(const Outcome& o) {
  auto* d = std::get_if<outcome::Done>(&o);
  return d ? d->path : "not done: " + debug(o);
}

}  // namespace tarnwick::transfer::test
