#pragma once

// A tab opened on a file of a server (a text in the editor, a picture) lives on the lease it was
// opened with. Its status line tells that lease's connection, and it hears that connection go.

#include <chrono>
#include <functional>
#include <memory>

#include "terminal/content/open_file.hpp"
#include "terminal/content/session_state.hpp"

class QObject;

namespace tarnwick::content {

inline constexpr std::chrono::milliseconds kLinkWatchEvery{2000};

// Whether the lease's connection is gone (or the file came without one).
bool link_lost(const OpenFile& file);
// The state the tab shows: connected while the lease's connection is up, ended once it is gone.
SessionState link_state(const OpenFile& file);
// Whether a new lease for the file's machine would find a live connection: the one a save
// takes once the tab's own is gone (another tab reconnected the machine, or the connection
// lives on while the tab's SFTP session died).
bool relink_live(const OpenFile& file);

// Runs `changed` each time `lost()` turns, asked every `every` on a timer owned by `owner`.
void watch_link(QObject* owner, std::function<bool()> lost, std::function<void()> changed,
                std::chrono::milliseconds every = kLinkWatchEvery);

}  // namespace tarnwick::content
