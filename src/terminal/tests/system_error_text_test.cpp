// The system's errors inside the program's sentences are worded in the run's language: the
// operating system's own text is English, so the error travels as its code and is named where
// it is shown.

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "config/extensions.hpp"
#include "config/location.hpp"
#include "i18n/i18n.hpp"
#include "session/close_text.hpp"
#include "session/session_log.hpp"
#include "ssh/attempt.hpp"
#include "ssh/keys.hpp"
#include "ssh/known_hosts.hpp"
#include "terminal/app/app_icon.hpp"
#include "terminal/app/flows/schemes.hpp"
#include "terminal/app/vault/error_text.hpp"
#include "terminal/extensions/problem_text.hpp"
#include "terminal/instance.hpp"
#include "terminal/licenses/licenses.hpp"
#include "terminal/main.hpp"
#include "terminal/model/record_error_text.hpp"
#include "terminal/model/toml_fault_text.hpp"
#include "terminal/schemes/formats.hpp"
#include "terminal/settings/icon_colors.hpp"
#include "terminal/store/store.hpp"
#include "testing/english.hpp"
#include "testing/peers.hpp"
#include "testing/process.hpp"
#include "vault/device_store.hpp"
// The vault's file format has a member named like one of Qt's keyword macros.
#pragma push_macro("slots")
#undef slots
#include "vault/vault.hpp"
#pragma pop_macro("slots")

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
namespace t = tarnwick::testing;

// Each file operation fails on a folder where it wants a file, or on bytes that are not text.
TEST(SystemErrorText, FailedFileOperationsSpeakTheRunsLanguage) {
  t::TempDir dir{"tarnwick-system-errors"};
  const fs::path folder = dir.path() / "a folder";
  fs::create_directories(folder);
  // The folder takes the name under which the icon is stored below, so that the write finds a
  // folder in the place of its file.
  fs::create_directories(dir.path() / "app-icon.png");
  // Neither 0xFF nor 0xFE can occur in UTF-8, so these two bytes fail as text although the file
  // itself can be read.
  t::write_file(dir.path() / "colors.toml", std::string("\xff\xfe", 2));
  // Each case runs its operation anew on every call and words the error inside the same call. Some
  // operations, such as `read_pack`, hand back a finished sentence, so they have to run after the
  // locale is set; results collected beforehand would keep the wording of an earlier language.
  struct Case {
    const char* what;
    std::function<std::string()> worded;  // empty when the operation did not fail
  } cases[] = {
      {"the app icon stored where a folder is",
       [&] {
         auto r = app::app_icon::store_custom(dir.path(), QByteArray("png"));
         return r ? std::string() : app::app_icon::save_error_text(r.error());
       }},
      {"an app icon that cannot be encoded",
       [] {
         // A default-made `QImage` is null and has no pixels to encode, so this case fails without
         // touching the disk.
         auto r = app::app_icon::encode_custom(QImage());
         return r ? std::string() : app::app_icon::save_error_text(r.error());
       }},
      {"icon colours read from a folder",
       [&] {
         auto r = settings::icon_colors::read_pack(folder);
         return r ? std::string() : r.error();
       }},
      {"icon colours that are not text",
       [&] {
         auto r = settings::icon_colors::read_pack(dir.path() / "colors.toml");
         return r ? std::string() : r.error();
       }},
      {"icon colours written over a folder",
       [&] {
         auto r = settings::icon_colors::write_file(folder, "x");
         return r ? std::string() : r.error();
       }},
      {"the licences written over a folder",
       [&] {
         auto r = licenses::write(folder, "1.0");
         return r ? std::string() : model::io_error_text(r.error());
       }},
      {"a known host deleted from a file that is a folder",
       [&] {
         // Both the host list and the record name the folder as their file, so `remove` fails on
         // the file itself, whatever the record's line and text say.
         ssh::KnownHosts kh{folder, std::nullopt};
         ssh::HostRecord record;
         record.file = folder;
         record.line = 1;
         record.text = "example.com ssh-ed25519 AAAA";
         auto r = ssh::known_hosts::remove(kh, record);
         return r ? std::string() : model::record_error_text(r.error());
       }},
  };
  for (auto locale : {i18n::Locale::ja, i18n::Locale::zh_cn, i18n::Locale::ko}) {
    // The locale is shared by the whole process: it reaches the wording functions without being
    // passed to them, and it has to be put back to English after the loop for the tests that
    // follow.
    i18n::set_locale(locale);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(i18n::Locale(locale).tag()) + ": " + c.what);
      const std::string worded = c.worded();
      // An empty text holds no English and would pass the next check, so an operation that
      // unexpectedly succeeds has to be stopped here.
      ASSERT_FALSE(worded.empty()) << "the operation did not fail";
      EXPECT_FALSE(t::has_english(worded)) << worded;
    }
  }
  i18n::set_locale(i18n::Locale::english());
}

// `text` without the paths and file names it quotes: those are the user's, not the sentence's.
std::string without(std::string text, const std::vector<std::string>& quoted) {
  // Every occurrence goes, and the search starts over from the front after each erase, so a match
  // formed by joining the two sides is removed too. No entry may be empty: `find` would match it
  // at 0 for ever and erase nothing. The entries are taken in order, so a path has to stand before
  // any shorter path it contains.
  for (const auto& q : quoted) {
    for (auto at = text.find(q); at != std::string::npos; at = text.find(q))
      text.erase(at, q.size());
  }
  return text;
}

// The errors that lower modules hand up (a session's close reason, a session log, a vault, the
// data folder's move, an extension's folder, the program's lock, connections.toml) reach the
// user's sentence as codes or kinds, each worded in every language.
TEST(SystemErrorText, ReasonsFromBelowTheInterfaceSpeakTheRunsLanguage) {
  t::TempDir dir{"T"};
  const fs::path folder = dir.path() / "F";
  fs::create_directories(folder);
  // `x` is a plain file, so a folder asked for below it, as the session log's case does with
  // `x/logs`, cannot be made.
  t::write_file(dir.path() / "x", "x");
  // `e1` and `v1` hold a folder where the manifest or the vault file belongs, so reading fails.
  // `v2` holds a readable file with the wrong content, so its failure comes from the format and
  // not from the system. `v3` receives a real vault, and `c` starts empty for connections.toml.
  fs::create_directories(dir.path() / "e1" / "extension.toml");
  fs::create_directories(dir.path() / "v1" / "vault.json");
  fs::create_directories(dir.path() / "v2");
  t::write_file(dir.path() / "v2" / "vault.json", "{}");
  fs::create_directories(dir.path() / "v3");
  fs::create_directories(dir.path() / "c");
  const ssh::KeyInfo key{
      "ssh-ed25519", "SHA256:x",
      "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0SdG6UOoqKLsabgH5C9okWi0dh2l9GKJl"};
  const std::string master = "a master password";
  auto vault =
      vault::Vault::create(dir.path() / "v3", master, std::make_unique<vault::MemoryDeviceStore>(),
                           vault::KdfCost{64, 1, 1});
  ASSERT_TRUE(vault) << vault.error().text();
  // One vault serves all the languages. It stays locked from here on, so `put` is refused in each
  // round; nothing below unlocks it.
  vault->lock();
  // As the login and the host-key step make their close reasons of these failures.
  auto host_key_not_saved = [&](std::string_view host) {
    // The user's own known-hosts file is the folder, so saving the key cannot succeed for any
    // host. The text and the code of the error both go into the close reason, which is worded only
    // afterwards, in the current language.
    ssh::KnownHosts kh{folder, std::nullopt};
    auto r = ssh::trust_host(kh, host, 22, key);
    if (r) return std::string();
    return session::closed::close_reason_text(
        ssh::close::HostKeyNotSaved{kh.own, r.error().text, r.error().code});
  };
  auto refused_move = [&](config::Places places, const fs::path& to) {
    auto r = config::location::plan_move(places, places.default_dir, to);
    return r ? std::string()
             : i18n::tf(i18n::Key::data_failed, {{"error", model::io_error_text(r.error())}});
  };
  // An SSH attempt that fails before any login, as the tab's banner words its close reason.
  ssh::KnownHosts kh{dir.path() / "known_hosts", std::nullopt};
  auto failed_reason = [&](std::string host, int port,
                           ssh::Via via) -> std::optional<ssh::CloseReason> {
    auto rx = ssh::open_via(ssh::Target{std::move(host), "u", static_cast<std::uint16_t>(port)},
                            ssh::auth_data::Auto{{}}, kh, std::move(via));
    // With no events this gives up after 300 waits of 100 ms, about 30 seconds. Events that are
    // neither a failure nor a connection are passed over, and each uses up one round.
    for (int i = 0; i < 300; ++i) {
      auto ev = rx.pop_for(std::chrono::milliseconds(100));
      if (!ev) continue;
      if (auto* f = std::get_if<ssh::connect_event::Failed>(&*ev)) return f->reason;
      if (std::holds_alternative<ssh::connect_event::Connected>(*ev)) break;
    }
    // A connection that succeeds and one that never reports end alike: without a reason, which
    // `failed_attempt` turns into the empty text that fails the test.
    return std::nullopt;
  };
  auto failed_attempt = [&](std::string host, int port, ssh::Via via) {
    auto r = failed_reason(std::move(host), port, std::move(via));
    return r ? session::closed::close_reason_text(*r) : std::string();
  };
  const int closed_port = t::free_port();
  auto proxy_at = [](int port, ssh::ProxyProtocol protocol) {
    ssh::Proxy p;
    p.name = "p";
    p.host = "127.0.0.1";
    p.port = static_cast<std::uint16_t>(port);
    p.protocol = protocol;
    return ssh::via::ViaProxy{p};
  };
  // This proxy's own address is the closed port, so the attempt ends at the connection to the
  // proxy, before any HTTP is spoken.
  auto refusing_proxy = proxy_at(closed_port, ssh::ProxyProtocol::Http).proxy;
  // Proxies that fail in their own ways: an SSH server where a SOCKS5 proxy should be, a SOCKS5
  // proxy whose rules refuse the port, an HTTP proxy that answers 403 for it.
  t::Sshd sshd;
  t::Danted danted(closed_port);
  // The one port this proxy lets through is the next one up: with 40000 as the closed port it
  // allows 40001, and a request for 40000 is refused by rule, not by the target.
  t::Tinyproxy narrow({"", "", {closed_port + 1}});
  // The proxy's status line is its own words: quoted after a sentence, and left out of the check.
  auto proxy_refusal = [&] {
    auto r =
        failed_reason("127.0.0.1", closed_port, proxy_at(narrow.port(), ssh::ProxyProtocol::Http));
    // Any other close reason gives a null pointer here and ends as an empty text, so only a
    // failure that carries the proxy's own words counts for this case.
    auto* p = r ? r->get<ssh::close::ProxyFailed>() : nullptr;
    if (!p || p->text.empty()) return std::string();
    auto text = session::closed::close_reason_text(*r);
    // Its words alone after "Proxy failed:" would not say whose they are.
    if (text == i18n::tf(i18n::Key::session_closed_proxy, {{"error", p->text}}))
      return "shown bare: " + text;
    // The two complaints below are returned as English text on purpose: they are not empty, so
    // they reach the `has_english` check, which fails on them and prints them. Position 0 would
    // mean that no sentence stands before the quoted words.
    auto at = text.find(p->text);
    if (at == std::string::npos || at == 0) return "not quoted after a sentence: " + text;
    return text.erase(at, p->text.size());
  };
  auto vault_error = [](const base::Result<void, vault::Error>& r) {
    return r ? std::string() : app::vaults::error_text(r.error());
  };
  struct Case {
    const char* what;
    std::function<std::string()> worded;  // empty when the operation did not fail
  } cases[] = {
      {"a host key saved where the known-hosts file is a folder",
       [&] { return host_key_not_saved("example.com"); }},
      {"an SSH host name that is not a host name",
       [&] { return failed_attempt("bad host", 22, ssh::via::Direct{}); }},
      {"an SSH port that refuses",
       [&] { return failed_attempt("127.0.0.1", closed_port, ssh::via::Direct{}); }},
      {"a proxy whose port refuses",
       [&] {
         return failed_attempt("127.0.0.1", closed_port, ssh::via::ViaProxy{refusing_proxy});
       }},
      {"an SSH server in a SOCKS5 proxy's place",
       [&] {
         // An SSH server opens with its identification line, whose first byte is `S` (0x53), where
         // a SOCKS5 reply has to begin with the version byte 0x05.
         return failed_attempt("127.0.0.1", closed_port,
                               proxy_at(sshd.port(), ssh::ProxyProtocol::Socks5));
       }},
      {"a SOCKS5 proxy whose rules refuse the port",
       [&] {
         return failed_attempt("127.0.0.1", closed_port,
                               proxy_at(danted.port(), ssh::ProxyProtocol::Socks5));
       }},
      {"an HTTP proxy that refuses the port", proxy_refusal},
      {"a host key for a host that cannot be written as a record",
       [&] { return host_key_not_saved("a,b"); }},
      {"a private key read from a folder",
       [&] {
         auto r = ssh::load_key(ssh::key_source::File{folder}, nullptr);
         if (r) return std::string();
         return session::closed::close_reason_text(
             ssh::close::KeyUnreadable{folder, ssh::key_problem_of(r.error())});
       }},
      {"a session log in a folder below a file",
       [&] {
         auto r =
             session::SessionLog::create(dir.path() / "x" / "logs", "m", session::LogFormat::Text);
         if (r) return std::string();
         // The folder is given as "-", so that what remains to be checked is the sentence and the
         // words for the error code.
         return i18n::tf(i18n::Key::log_cannot_start,
                         {{"folder", "-"}, {"error", model::error_code_text(r.error())}});
       }},
      {"a vault file that is a folder",
       [&] {
         auto r =
             vault::Vault::open(dir.path() / "v1", std::make_unique<vault::MemoryDeviceStore>());
         return r ? std::string() : app::vaults::error_text(r.error());
       }},
      {"a vault file that is not a vault",
       [&] {
         auto r =
             vault::Vault::open(dir.path() / "v2", std::make_unique<vault::MemoryDeviceStore>());
         return r ? std::string() : app::vaults::error_text(r.error());
       }},
      {"a locked vault written to", [&] { return vault_error(vault->put("k", "v")); }},
      {"a master password that is too short",
       [&] { return vault_error(vault::check_password("short")); }},
      {"a data move into the data folder",
       [&] {
         // The target lies inside the folder that would be moved, so the plan is refused before
         // anything is copied.
         return refused_move(config::Places{folder, {}, {}}, folder / "sub");
       }},
      {"a data move while the environment decides",
       [&] {
         // This target lies outside the data folder, so the refusal cannot come from the rule of
         // the case above.
         return refused_move(config::Places{folder, folder, {}}, dir.path() / "new");
       }},
      {"an extension whose manifest is a folder",
       [&] {
         auto r = config::extensions::read(dir.path() / "e1");
         return r ? std::string() : extensions::problem_text(r.error());
       }},
      {"an extension folder that cannot be read",
       [&] {
         auto r = config::extensions::fingerprint(dir.path() / "missing");
         return r ? std::string() : extensions::problem_text(r.error());
       }},
      {"a start that can lock nothing on its data folder",
       [&] {
         // Ordinary files cannot be created under /proc, not even by root, so no lock file can be
         // placed there. The claim is expected to succeed all the same and to report itself
         // unguarded; a claim that fails outright counts as a failed case.
         auto claim = instance::claim("/proc/T");
         if (!claim || !claim->unguarded()) return std::string();
         auto notice = startup::unguarded_notice(*claim, "/proc/T");
         return notice ? notice->body : std::string();
       }},
      {"a colour scheme read from a folder",
       [&] {
         auto r = schemes::formats::read_file(folder);
         return r ? std::string() : app::schemes::scheme_error_text(r.error());
       }},
      {"connections.toml with a key path that is not UTF-8",
       [&] {
         auto store = store::Store::load(dir.path() / "c");
         auto r = store->change([](config::Connections& c) {
           config::Connection conn;
           conn.host = "h";
           // `std::get` throws unless a new connection holds SSH options by default. The byte 0xFF
           // is a valid file name on Linux but not UTF-8, which a TOML file must be, so the change
           // fails when it is to be written.
           std::get<config::SshOptions>(conn.protocol).key_path = fs::path("\xff");
           c.upsert(conn);
         });
         return r ? std::string() : r.error();
       }},
  };
  // The folder stands before the directory that contains it: with the shorter path erased first,
  // "/F" would stay behind in the text. "bad host" is here because the sentence may repeat the
  // name as it was typed.
  const std::vector<std::string> quoted = {folder.string(),    dir.path().string(), "/proc/T",
                                           "connections.toml", "extension.toml",    "bad host"};
  for (auto locale :
       {i18n::Locale::ja, i18n::Locale::zh_cn, i18n::Locale::zh_tw, i18n::Locale::ko}) {
    i18n::set_locale(locale);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(i18n::Locale(locale).tag()) + ": " + c.what);
      // Every case runs once per language, so the operations must leave the files and the vault in
      // a state in which they fail again.
      const std::string worded = c.worded();
      ASSERT_FALSE(worded.empty()) << "the operation did not fail";
      EXPECT_FALSE(t::has_english(without(worded, quoted))) << worded;
    }
  }
  i18n::set_locale(i18n::Locale::english());
}

// The records' own kinds of failure are worded too, and the system's error by its name.
TEST(SystemErrorText, KnownHostRecordErrors) {
  using K = ssh::RecordError::Kind;
  // The expected texts below are the English wordings, so the test sets the language itself and
  // does not rely on the one left by an earlier test.
  i18n::set_locale(i18n::Locale::english());
  // Each error holds its kind, a cause in words and a system code. With a code, the code decides
  // the wording: EACCES gives "permission denied" in lower case, not the capitalised cause beside
  // it. With code 0 a given cause is shown as it is, and without a cause the kind alone picks the
  // sentence.
  struct Case {
    ssh::RecordError error;
    std::string text;
  } cases[] = {
      {{K::Io, "Permission denied", EACCES}, "permission denied"},
      {{K::OldRecordKept, "Read-only file system", EROFS}, "the file system is read-only"},
      {{K::OldRecordKept, "the file changed meanwhile", 0}, "the file changed meanwhile"},
      {{K::Stale, {}, 0}, "the file changed meanwhile"},
      {{K::BadHost, {}, 0}, "this record cannot be changed here"},
  };
  for (const auto& c : cases) EXPECT_EQ(model::record_error_text(c.error), c.text) << c.error.cause;
}

}  // namespace
}  // namespace tarnwick
