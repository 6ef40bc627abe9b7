// The queue against sshd: order, two at once, cancels, retries, a dropped handle, and an
// answer given for the rest of a batch.

#include "remote.hpp"

namespace tarnwick::transfer::test {
namespace {

using ssh::test::Server;

class Queues : public ::testing::Test {
 protected:
  // Remote files r1..rN holding "new", each clashing with a local "old".
  void clashes(int n) {
    fs::create_directories(remote);
    fs::create_directories(local);
    for (int i = 1; i <= n; ++i) {
      t::write_file(remote / fmt::format("r{}", i), "new");
      t::write_file(local / fmt::format("r{}", i), "old");
    }
  }
  Job down(int i) { return job::Download{(remote / fmt::format("r{}", i)).string(), local}; }
  static bool has(const Queue& q, const std::string& line) {
    return std::find(q.seen.begin(), q.seen.end(), line) != q.seen.end();
  }
  // The held question of job `id`, answered and forgotten.
  static void answer(Queue& q, JobId id, Answer a) {
    auto it = std::find_if(q.held.begin(), q.held.end(), [&](auto& h) { return h.id == id; });
    ASSERT_NE(it, q.held.end()) << "no question of " << id;
    it->reply.send(a);
    q.held.erase(it);
  }

  Server s;
  t::TempDir dir{"tarnwick-queue"};
  fs::path remote = dir.path() / "remote", local = dir.path() / "local";
  ssh::Sftp sftp = sftp_on(s.connection);
};

TEST_F(Queues, RunInOrderTwoAtATimeAndCancel) {
  clashes(4);
  Queue q(sftp, s.connection);
  q.hold = true;
  JobId id[5];
  for (int i = 1; i <= 4; ++i) id[i] = q.q.submit(down(i));
  ASSERT_TRUE(q.until([&] { return q.held.size() == 2; }));
  EXPECT_TRUE(has(q, fmt::format("Started {}", id[1])) && has(q, fmt::format("Started {}", id[2])));
  EXPECT_FALSE(has(q, fmt::format("Started {}", id[3])));

  // Waiting: finished at once, never started.
  q.q.cancel(id[4]);
  ASSERT_TRUE(q.until([&] { return q.finished.count(id[4]); }));
  EXPECT_EQ(debug(q.finished.at(id[4])), "Cancelled");
  // Running, at its question: takes effect once answered, before anything is written.
  q.q.cancel(id[2]);
  answer(q, id[2], Answer{false, Choice::Overwrite});
  ASSERT_TRUE(q.until([&] { return q.finished.count(id[2]); }));
  EXPECT_EQ(debug(q.finished.at(id[2])), "Cancelled");
  EXPECT_EQ(t::read_file(local / "r2"), "old");

  ASSERT_TRUE(q.until([&] { return q.held.size() == 2; }))
      << "the third job starts in the freed place";
  answer(q, id[1], Answer{false, Choice::Skip});
  answer(q, id[3], Answer{false, Choice::KeepBoth});
  ASSERT_TRUE(q.until([&] { return q.finished.count(id[1]) && q.finished.count(id[3]); }));
  EXPECT_EQ(debug(q.finished.at(id[1])), "Skipped");
  EXPECT_EQ(done_path(q.finished.at(id[3])), (local / "r3 (1)").string());
  EXPECT_FALSE(has(q, fmt::format("Started {}", id[4])));

  // A cancelled job can be retried under its id; cancelling a finished one does nothing.
  q.q.cancel(id[1]);
  q.hold = false;
  q.answer = always(Choice::Overwrite);
  q.finished.clear();
  q.q.retry(id[4], down(4));
  EXPECT_EQ(done_path(q.wait(id[4])), (local / "r4").string());
  EXPECT_EQ(t::read_file(local / "r4"), "new");
  EXPECT_EQ(std::count(q.seen.begin(), q.seen.end(), fmt::format("Queued {}", id[4])), 2);
  EXPECT_EQ(q.finished.count(id[1]), 0u);
  // Job events come between the job's Queued and its Finished.
  auto at = [&](const std::string& line) {
    return std::find(q.seen.rbegin(), q.seen.rend(), line).base() - q.seen.begin();
  };
  EXPECT_LT(at(fmt::format("Queued {}", id[3])), at(fmt::format("Started {}", id[3])));
  EXPECT_LT(at(fmt::format("Started {}", id[3])),
            at(fmt::format("Finished {} {}", id[3],
                           R"x(Done(")x" + (local / "r3 (1)").string() + "\")")));
}

TEST_F(Queues, RetryAfterAFailure) {
  fs::create_directories(remote);
  Queue q(sftp, s.connection);
  auto id = q.q.submit(down(1));
  auto first = q.wait(id);
  ASSERT_TRUE(std::holds_alternative<outcome::Failed>(first)) << debug(first);
  EXPECT_EQ(std::get<outcome::Failed>(first).failure.kind, FailureKind::NotFound);
  t::write_file(remote / "r1", "late");
  q.finished.clear();
  q.q.retry(id, down(1));
  EXPECT_EQ(done_path(q.wait(id)), (local / "r1").string());
  EXPECT_EQ(t::read_file(local / "r1"), "late");
}

TEST_F(Queues, DroppingTheHandleFailsWhatWaitsAndFinishesWhatRuns) {
  clashes(5);
  Queue q(sftp, s.connection);
  q.hold = true;
  std::vector<JobId> ids;
  for (int i = 1; i <= 5; ++i) ids.push_back(q.q.submit(down(i)));
  ASSERT_TRUE(q.until([&] { return q.held.size() == 2; }));
  q.q = Transfers();
  ASSERT_TRUE(q.until([&] { return q.finished.size() == 3; }));
  for (int i = 2; i < 5; ++i) {
    auto& o = q.finished.at(ids[i]);
    ASSERT_TRUE(std::holds_alternative<outcome::Failed>(o)) << debug(o);
    EXPECT_EQ(std::get<outcome::Failed>(o).failure, Failure::make(FailureKind::Unavailable, ""));
  }
  for (auto& h : q.held) h.reply.send(Answer{false, Choice::Overwrite});
  q.held.clear();
  ASSERT_TRUE(q.until([&] { return q.finished.size() == 5; }));
  EXPECT_EQ(t::read_file(local / "r1"), "new");
  EXPECT_EQ(t::read_file(local / "r3"), "old");
  // Then the manager ends, and with it the stream.
  auto end = std::chrono::steady_clock::now() + 60s;
  while (!q.rx.closed() && std::chrono::steady_clock::now() < end) (void)q.rx.pop_for(100ms);
  EXPECT_TRUE(q.rx.closed());
}

TEST_F(Queues, AnAnswerForTheRestLastsOneBatch) {
  clashes(4);
  Queue q(sftp, s.connection);
  q.hold = true;
  auto a = q.q.submit(down(1)), b = q.q.submit(down(2)), c = q.q.submit(down(3));
  ASSERT_TRUE(q.until([&] { return q.held.size() == 2; }));
  answer(q, a, Answer{true, Choice::KeepBoth});
  // The third job starts while the second still asks, and takes the remembered answer.
  ASSERT_TRUE(q.until([&] { return q.finished.count(a) && q.finished.count(c); }));
  EXPECT_FALSE(has(q, fmt::format("Ask {} r3 dir=false replace=true", c)));
  EXPECT_EQ(done_path(q.finished.at(c)), (local / "r3 (1)").string());
  answer(q, b, Answer{false, Choice::Skip});
  ASSERT_TRUE(q.until([&] { return q.finished.count(b); }));
  // Idle now: the next job asks again.
  auto d = q.q.submit(down(4));
  ASSERT_TRUE(q.until([&] { return q.held.size() == 1; }));
  EXPECT_EQ(q.held.front().id, d);
  answer(q, d, Answer{false, Choice::Skip});
  EXPECT_EQ(debug(q.wait(d)), "Skipped");
}

TEST_F(Queues, IdsGrowAcrossQueues) {
  Queue one(sftp, s.connection), two(sftp, s.connection);
  fs::create_directories(remote);
  auto first = one.q.submit(down(1));
  auto second = two.q.submit(down(1));
  EXPECT_GT(second, first);
  one.wait(first);
  two.wait(second);
}

}  // namespace
}  // namespace tarnwick::transfer::test
