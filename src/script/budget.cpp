/*
 * Reserves a log line's bytes in the shared budget before sending it, leaving the release to
 * LogText, and shortens text by UTF-8 characters.
 */
#include "script/budget.hpp"

#include <fmt/format.h>

namespace tarnwick::script {

void log(const std::shared_ptr<Budget>& budget, const LogSend& send, Level level,
         std::string text) {
  text.shrink_to_fit();
  const std::size_t cost = text.size() + LINE_OVERHEAD;
  const std::uint64_t dropped = budget->dropped.load();
  // Line and notice are reserved together: after drops, 100 bytes of text need 100 + 128 + 192 =
  // 420.
  const std::size_t need = cost + (dropped != 0 ? NOTICE_COST : 0);
  std::size_t held = budget->bytes.load();
  // A failed exchange reloads held, so each retry checks the limit afresh.
  do {
    if (held + need > LOG_BYTES) {
      budget->dropped.fetch_add(1);
      return;
    }
  } while (!budget->bytes.compare_exchange_weak(held, held + need));
  if (dropped != 0) {
    // Subtracts only the announced count; drops counted since the load stay for a later notice.
    budget->dropped.fetch_sub(dropped);
    send(LogText(
             fmt::format("({} log lines dropped: they came faster than they were shown)", dropped),
             budget, NOTICE_COST),
         Level::Warn);
  }
  send(LogText(std::move(text), budget, cost), level);
}

std::string cut(std::string text) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes are not counted, so the cut falls before a whole character.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (++chars > MAX_TEXT_CHARS) {
      text.resize(i);
      text += "…";
      text.shrink_to_fit();
      return text;
    }
  }
  return text;
}

}  // namespace tarnwick::script
