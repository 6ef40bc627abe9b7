// The system's errors inside the program's sentences are worded in the run's language: the
// operating system's own text is English, so the error travels as its code and is named where
// it is shown.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <string>

#include "i18n/i18n.hpp"
#include "ssh/known_hosts.hpp"
#include "terminal/app/app_icon.hpp"
#include "terminal/licenses/licenses.hpp"
#include "terminal/model/record_error_text.hpp"
#include "terminal/model/toml_fault_text.hpp"
#include "terminal/settings/icon_colors.hpp"
#include "testing/english.hpp"
#include "testing/process.hpp"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
namespace t = tarnwick::testing;

// Each file operation fails on a folder where it wants a file, or on bytes that are not text.
TEST(SystemErrorText, FailedFileOperationsSpeakTheRunsLanguage) {
  t::TempDir dir{"tarnwick-system-errors"};
  const fs::path folder = dir.path() / "a folder";
  fs::create_directories(folder);
  fs::create_directories(dir.path() / "app-icon.png");
  t::write_file(dir.path() / "colors.toml", std::string("\xff\xfe", 2));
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
    i18n::set_locale(locale);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(i18n::Locale(locale).tag()) + ": " + c.what);
      const std::string worded = c.worded();
      ASSERT_FALSE(worded.empty()) << "the operation did not fail";
      EXPECT_FALSE(t::has_english(worded)) << worded;
    }
  }
  i18n::set_locale(i18n::Locale::english());
}

// The records' own kinds of failure are worded too, and the system's error by its name.
TEST(SystemErrorText, KnownHostRecordErrors) {
  using K = ssh::RecordError::Kind;
  i18n::set_locale(i18n::Locale::english());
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
