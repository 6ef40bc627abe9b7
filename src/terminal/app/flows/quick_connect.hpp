#pragma once

// Quick connect, the shell's side: the one palette of the program, its answers, and typed text
// turned into a connection. Typed hosts that are not saved become temporary connections of the
// run; after their first login they join the recent list and, when asked, the catalogue.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "config/connection.hpp"
#include "ssh/types.hpp"
#include "terminal/app/hooks.hpp"

namespace tarnwick::store {
struct Temp;
}

namespace tarnwick::app {
class Shell;
}

namespace tarnwick::app::quick {

// Opens the palette in the window, unless one is open in any window.
void open(Shell& shell, WindowId win);
// Where an opened row goes: a new column beside the active pane when asked and it fits, else a
// tab in the active pane; a new workspace when the window shows none.
ConnectDest dest(Shell& shell, bool column, WindowId win);
// Typed text to a connect: telnet addresses as they are, SSH ones completed from
// ~/.ssh/config, refused when that routes the host through a jump host, a matching saved
// connection reused.
void connect_direct(Shell& shell, const std::string& text, bool column, WindowId win);
// What an address stands for: the saved connection to that place when there is one (text typed
// now), or the address itself (a restored quick-connect tab, which stays what it was).
enum class Typed { SavedFirst, AsTyped };
// The same towards the destination `where` gives (a workspace's own quick-connect field).
void connect_direct(Shell& shell, const std::string& text,
                    const std::function<ConnectDest(Shell&, WindowId)>& where, WindowId win,
                    Typed typed = Typed::SavedFirst);
// Registers the temporary connection (or finds the one already standing for it) and connects.
void connect_temp(Shell& shell, const std::string& text, config::Connection connection,
                  const std::function<ConnectDest(Shell&, WindowId)>& where, WindowId win);
// A temporary connection logged in, by `method` when the pool recorded it: its text goes to the
// front of the recent list and, when it was to be saved, it becomes a saved connection once.
void temp_connected(Shell& shell, std::uint64_t id, const std::optional<ssh::LoginMethod>& method);

// A workspace asks for another saved connection at `place`: the picker over the catalogue (SSH
// connections only for a files tab), and the chosen one connected there.
void pick_connection(Shell& shell, std::uint64_t workspace, const workspace::Place& place,
                     bool files, WindowId win);

// The saved form of a temporary connection.
config::Connection saved_from(const store::Temp& entry,
                              const std::optional<ssh::LoginMethod>& method, std::uint64_t id);
// A saved connection of the same protocol kind, host (ASCII case ignored), port and user.
bool already_saved(std::span<const config::Connection> saved, const config::Connection& c);
// Links, in the pool of SSH connections, every temporary connection with each saved one to the
// same place: one login serves both, whichever the user opened, and an extension granted the
// saved connection finds it.
void link_logins(Shell& shell);

}  // namespace tarnwick::app::quick
