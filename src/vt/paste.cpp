#include <string>

#include "base/log.hpp"
#include "vt/engine/engine.hpp"
#include "vt/terminal.hpp"

namespace tarnwick::vt {

std::string Terminal::encode_paste(std::string_view text) const {
  const bool bracketed = mode(2004);
  std::string work(text);
  // The encoder only deletes or replaces bytes, so this room always suffices.
  std::string out(engine::paste_encoded_capacity(text.size()), '\0');
  size_t written = 0;
  const engine::Status s = engine::paste_encode(work, bracketed, out, written);
  if (s != engine::Status::ok) {
    // Sending the raw text instead could end bracketed paste early or run control sequences,
    // so a failed encoding sends nothing.
    log::warn("terminal: paste encoding failed ({}); nothing sent", engine::code(s));
    return {};
  }
  out.resize(std::min(written, out.size()));
  return out;
}

}  // namespace tarnwick::vt
