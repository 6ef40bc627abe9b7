#pragma once

// The engine callback that turns a clipboard-write request into a queued ClipboardWrite.
// Exposed because the engine itself only ever offers one text/plain entry, while the rule for
// choosing among several entries must hold for any request.

namespace tarnwick::vt::engine {
class Terminal;
class ClipboardWriteRequest;
}  // namespace tarnwick::vt::engine

namespace tarnwick::vt::detail {

// `userdata` is the terminal's Effects.
void on_clipboard_write(engine::Terminal& terminal, void* userdata,
                        const engine::ClipboardWriteRequest& request);

}  // namespace tarnwick::vt::detail
