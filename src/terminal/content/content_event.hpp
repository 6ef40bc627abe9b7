#pragma once

// What a tab reports to its workspace. Questions of a login carry a reply slot; copies of an
// event share it.

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "base/secret_bytes.hpp"
#include "config/settings.hpp"
#include "ssh/types.hpp"
#include "terminal/content/open_file.hpp"
#include "terminal/content/reply_slot.hpp"
#include "terminal/content/session_state.hpp"
#include "terminal/model/machine.hpp"

namespace tarnwick::content {

// The outcome of a send on behalf of an extension: done, or an error text for the extension.
using SendOutcome = base::Result<void, std::string>;

// A change of the settings a tab asks for, applied by the shell.
using SettingsChange = std::shared_ptr<const std::function<void(config::settings::Settings&)>>;

struct AnswerRequest {
  std::string name;
  std::string instruction;
  std::vector<ssh::kbd::Question> questions;
  std::optional<ssh::HopName> hop;
  ReplySlot<std::vector<base::SecretBytes>> reply;
  bool retry = false;
};

struct ContentEvent {
  struct OpenMenu {
    float x = 0, y = 0;
  };
  struct ConfirmHostKey {
    std::string host;
    std::uint16_t port = 22;
    ssh::KeyInfo key;
    std::optional<std::string> hop;  // the jump host's name
    ReplySlot<bool> reply;
  };
  struct NeedSecret {
    ssh::Target target;
    std::string prompt;
    std::optional<std::string> key;  // the key whose passphrase is asked; none for a password
    std::optional<ssh::HopName> hop;
    ReplySlot<base::SecretBytes> reply;
    std::uint64_t attempt = 0;
    bool retry = false;
    std::string way;  // of the asking login's upstream; empty when it is reached directly
    ssh::LoginQuestion question;
  };
  struct ConfirmProxyCert {
    std::string proxy;
    ssh::CertInfo cert;
    ReplySlot<bool> reply;
    std::uint64_t tag = 0;
  };
  struct NeedAnswers {
    AnswerRequest request;
  };
  struct HostKeyChanged {
    std::string host;
    std::uint16_t port = 0;
    ssh::KeyInfo received;
    std::filesystem::path file;
    std::uint64_t line = 0;
  };
  struct Connected {
    std::uint64_t attempt = 0;
  };
  struct SessionEnded {
    std::optional<Rejected> rejected;
    std::uint64_t attempt = 0;
  };
  // The view for the window's modal stack, carried unchanged to the shell.
  struct ShowModal {
    std::shared_ptr<void> view;
  };
  struct CloseModal {
    std::uint64_t id = 0;
  };
  struct Reconnect {
    bool automatic = false;
  };
  struct WorkingDir {
    std::optional<std::string> dir;
  };
  struct RemoteChanged {
    model::Machine machine;
    std::string folder;
  };
  struct ClipboardWrite {
    std::optional<std::string> text;
    bool primary = false;
  };
  struct FollowTerminal {
    bool on = false;
  };
  struct SendToTerminal {
    std::string text;
    bool enter = false;
  };
  struct SendFromExtension {
    std::string text;
    ReplySlot<SendOutcome> reply;
    bool enter = false;
  };
  // The extension page's request with its reply slot, carried unchanged.
  struct ExtensionRequest {
    std::any request;
  };
  struct SnippetTarget {};
  struct TitleChanged {};
  struct Close {};
  // A remote file for the editor window, carried unchanged.
  struct OpenFile {
    content::OpenFile file;
  };
  struct OpenWeb {
    std::string url;
  };
  struct OpenTerminal {
    std::uint64_t id = 0;
  };
  struct Changed {};
  struct SaveSettings {
    SettingsChange change;
  };
  struct Restore {};

  using Variant =
      std::variant<OpenMenu, ConfirmHostKey, NeedSecret, ConfirmProxyCert, NeedAnswers,
                   HostKeyChanged, Connected, SessionEnded, ShowModal, CloseModal, Reconnect,
                   WorkingDir, RemoteChanged, ClipboardWrite, FollowTerminal, SendToTerminal,
                   SendFromExtension, ExtensionRequest, SnippetTarget, TitleChanged, Close,
                   OpenFile, OpenWeb, OpenTerminal, Changed, SaveSettings, Restore>;
  Variant v;

  template <class T>
  requires std::is_constructible_v<Variant, T> ContentEvent(T value) : v(std::move(value)) {}

  template <class T>
  const T* get() const {
    return std::get_if<T>(&v);
  }
};

// A login's questions as events. Each makes a new reply slot holding the question's sender.
ContentEvent::NeedSecret need_secret(ssh::SecretRequest request, std::optional<ssh::HopName> hop,
                                     std::uint64_t attempt, std::string way = {});
ContentEvent::NeedAnswers need_answers(ssh::kbd::Questions questions,
                                       std::optional<ssh::HopName> hop);
// `port` is the tab's own; a jump host's question carries the hop's.
ContentEvent::ConfirmHostKey confirm_host_key(std::string host, ssh::KeyInfo key,
                                              base::Reply<bool> reply,
                                              std::optional<ssh::HopName> hop,
                                              std::uint16_t port = 22);
ContentEvent::ConfirmProxyCert confirm_proxy_cert(std::uint64_t tag, std::string proxy,
                                                  ssh::CertInfo cert, base::Reply<bool> reply);

}  // namespace tarnwick::content
