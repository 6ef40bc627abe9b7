/*
 * Derives the connection state of a tab from the lease its file was opened with, and polls for
 * turns of such a state on a Qt timer.
 */
#include "terminal/content/file_link.hpp"

#include <QTimer>

#include "session/remote/pool.hpp"

namespace tarnwick::content {

bool link_lost(const OpenFile& file) { return !file.lease || file.lease->conn.is_closed(); }

bool relink_live(const OpenFile& file) {
  // Without a pool, a lease or a machine id there is nothing to look up, so the answer is no.
  if (!file.pool || !file.lease || !file.machine.id) return false;
  return file.pool->has_live(*file.machine.id, file.lease->conn.target(), file.lease->way);
}

SessionState link_state(const OpenFile& file) {
  if (link_lost(file)) return state::Ended{ssh::close::ConnectionLost{}};
  return state::Connected{};
}

void watch_link(QObject* owner, std::function<bool()> lost, std::function<void()> changed,
                std::chrono::milliseconds every) {
  auto* timer = new QTimer(owner);
  // Starts with the present answer, so `changed` runs for later turns only. It is shared because
  // the lambda's own captures are const.
  auto shown = std::make_shared<bool>(lost());
  QObject::connect(timer, &QTimer::timeout, owner, [lost, changed, shown] {
    const bool now = lost();
    if (now == *shown) return;
    *shown = now;
    changed();
  });
  timer->start(int(every.count()));
}

}  // namespace tarnwick::content
