/*
 * Wraps one of a closed set of plain structs in a variant, so that a single emitter can carry them
 * all. WorkspaceView sends the event through its emitter, and a subscriber picks out the kinds it
 * handles with get<T>(). Subscribers return nothing, so some requests that need an answer bring a
 * ReplySlot along. Requests about a tab carry its TabId, some with the workspace's id too, because
 * a tab that moves gets a new id where it lands.
 */
#pragma once

// Every request a workspace sends to the shell.

#include <any>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "terminal/content/content_event.hpp"
#include "terminal/model/workspace.hpp"
#include "terminal/rail/rail.hpp"
#include "terminal/workspace/place.hpp"

namespace tarnwick::workspace {

// Does not say which frame it is measured in: the view uses this type for both body and screen
// coordinates. Equality compares the floats exactly, with no tolerance.
struct Point {
  float x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct WorkspaceEvent {
  struct Connect {
    Place place;
    std::uint64_t id = 0;
  };
  struct OpenExtension {
    Place place;
    std::string id;
  };
  struct OpenMenu {
    Point at;
  };
  struct RailMoved {
    std::string tool;
    std::uint64_t index = 0;
    rail::Side side = rail::Side::Left;
  };
  struct RunScript {
    std::string id;
    // The event does not own this text, so it must outlive every copy of the event, as a string
    // literal does.
    const char* trigger = "menu";
  };
  struct PickConnection {
    Place place;
    bool files = false;
  };
  struct ClosePage {
    // A position, not a page id, so it goes stale when an earlier page closes: of three pages,
    // index 2 names none once page 0 is gone.
    std::uint64_t index = 0;
    std::string name;
    std::uint64_t sessions = 0, unsaved = 0;
  };
  struct CloseTab {
    TabId tab;
    std::string title, label, address;
    model::TabKind kind = model::TabKind::Terminal;  // a panel's question is not a terminal's
  };
  struct TrustHost {
    std::string label, host;
    std::uint16_t port = 22;
    ssh::KeyInfo key;
    content::ReplySlot<bool> reply;
    TabId tab;                    // the asking tab
    std::uint64_t workspace = 0;  // its workspace's
  };
  struct SaveBeforeClose {
    TabId tab;
    std::string title;
  };
  struct OpenEditorWindow {
    content::OpenFile file;
  };
  struct RemoteCopy {
    std::optional<model::Machine> machine;
    std::optional<std::string> text;
    bool primary = false;
    TabId tab;  // where the program that copies runs: its question waits for that tab
  };
  struct RemoteChanged {
    model::Machine machine;
    std::string folder;
  };
  struct MoveToNewWindow {
    TabId tab;
    std::optional<Point> at;
  };
  struct DragOutside {
    std::optional<Point> at;
  };
  struct DropOutside {
    TabId tab;
    Point at;
    bool may_open_window = false;
  };
  struct MoveToWindow {
    std::uint64_t window = 0;
    TabId tab;
  };
  // A tab closed for good (not moved): what was asked on its behalf is asked no more.
  struct TabClosed {
    TabId tab;
  };
  // A tab taken from a workspace (this one or another) landed here under a new id.
  struct TabArrived {
    // Old pair and new id together let a receiver carry over what it keeps per tab: an entry for
    // tab 3 of workspace 7 is looked up by that pair and filed again under `tab`.
    std::uint64_t from_workspace = 0;
    TabId from;
    TabId tab;
  };
  struct SaveAsConnection {
    std::uint64_t id = 0;
  };
  struct EditStartup {
    TabId tab;
  };
  struct AskSecret {
    model::Machine machine;
    ssh::Target target;
    std::string prompt;
    std::optional<std::string> key;
    std::optional<ssh::HopName> hop;
    std::uint64_t attempt = 0;
    content::ReplySlot<base::SecretBytes> reply;
    bool retry = false;
    std::string way;  // of the asking login's upstream
    TabId tab;
    std::uint64_t workspace = 0;  // the asking tab's; 0 for none
    ssh::LoginQuestion question;
  };
  // Has no ReplySlot of its own, unlike TrustHost, so a subscriber cannot accept the key by
  // answering this event.
  struct HostKeyChanged {
    std::optional<std::uint64_t> id;
    TabId tab;
    std::string host;
    std::uint16_t port = 0;
    ssh::KeyInfo key;
    std::filesystem::path file;
    std::uint64_t line = 0;
  };
  struct AskAnswers {
    model::Machine machine;
    content::AnswerRequest request;
    TabId tab;                    // the asking tab
    std::uint64_t workspace = 0;  // its workspace's
  };
  struct TrustProxyCert {
    std::string proxy;
    ssh::CertInfo cert;
    content::ReplySlot<bool> reply;
    std::uint64_t tag = 0;
    TabId tab;                    // the asking tab
    std::uint64_t workspace = 0;  // its workspace's
  };
  struct Connected {
    std::uint64_t id = 0;
    std::uint64_t attempt = 0;
    TabId tab;
  };
  struct ToggleLog {
    TabId tab;
  };
  struct OpenLogFolder {};
  struct SessionEnded {
    TabId tab;
    std::optional<content::Rejected> rejected;
    std::uint64_t attempt = 0;
  };
  struct Reconnect {
    TabId tab;
    std::uint64_t id = 0;
    bool automatic = false;
  };
  struct OpenFiles {
    std::optional<std::string> folder;
    Place place;
    std::uint64_t id = 0;
  };
  struct OpenTunnels {
    Place place;
    std::uint64_t id = 0;
  };
  struct OpenLocal {
    std::optional<std::string> profile;
    Place place;
  };
  struct OpenInfo {
    Place place;
    std::uint64_t id = 0;
  };
  struct QuickConnect {
    std::string address;
    std::optional<std::string> extra;
    Place place;
    model::TabKind kind = model::TabKind::Terminal;
  };
  struct SaveSettings {
    content::SettingsChange change;
  };
  struct ShowModal {
    // The type is erased and nothing checks the cast back, so the receiver must name the type that
    // was stored.
    std::shared_ptr<void> view;
    TabId tab;  // the tab that asks: its question waits until that tab is shown
  };
  struct ExtensionRequest {
    // Here the type is checked: any_cast succeeds only for the exact type stored, and that type
    // must be copyable.
    std::any request;
  };
  struct CloseModal {
    std::uint64_t id = 0;
  };

  using Variant =
      std::variant<Connect, OpenExtension, OpenMenu, RailMoved, RunScript, PickConnection,
                   ClosePage, CloseTab, TrustHost, SaveBeforeClose, OpenEditorWindow, RemoteCopy,
                   RemoteChanged, MoveToNewWindow, DragOutside, DropOutside, MoveToWindow,
                   TabArrived, TabClosed, SaveAsConnection, EditStartup, AskSecret, HostKeyChanged,
                   AskAnswers, TrustProxyCert, Connected, ToggleLog, OpenLogFolder, SessionEnded,
                   Reconnect, OpenFiles, OpenTunnels, OpenLocal, OpenInfo, QuickConnect,
                   SaveSettings, ShowModal, ExtensionRequest, CloseModal>;
  Variant v;

  // Not explicit, so a request struct can be passed straight to emit_event. A nested struct left
  // out of Variant fails the constraint and does not compile here.
  template <class T>
  requires std::is_constructible_v<Variant, T> WorkspaceEvent(T value) : v(std::move(value)) {}

  // Null when the event holds another kind. The pointer leads into this event, so copy whatever
  // must outlive it.
  template <class T>
  const T* get() const {
    return std::get_if<T>(&v);
  }
};

// Adding an alternative makes the count 40 and stops the build here until the number is updated, a
// prompt to look at the code that handles these events.
static_assert(std::variant_size_v<WorkspaceEvent::Variant> == 39);

}  // namespace tarnwick::workspace
