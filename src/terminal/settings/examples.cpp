/*
 * Copies example extensions out of the program's Qt resources and onto disk. One static table of
 * ids and file names drives both the writer and the installed check; the writer fetches each
 * listed file's bytes from the resources and hands them to the durable replace. A returned text
 * means failure and an empty optional means success, the reverse of the lookup, where empty means
 * not found.
 */
#include "terminal/settings/examples.hpp"

#include <algorithm>
#include <system_error>

#include <QFile>

#include "config/durable.hpp"
#include "config/location.hpp"

namespace tarnwick::settings::examples {

const std::vector<Example>& all() {
  static const std::vector<Example> list{
      {"server-status", {"extension.toml", "index.html", "status.js"}},
      {"disk-check", {"extension.toml", "main.js"}},
      {"broadcast", {"extension.toml", "main.js"}},
  };
  return list;
}

std::optional<std::string> bytes(std::string_view id, std::string_view file) {
  // The views need not end in a zero byte, so their lengths go along. Both places are filled in
  // one pass.
  QFile f(QStringLiteral(":/examples/%1/%2")
              .arg(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())),
                   QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size()))));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray data = f.readAll();
  return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

bool all_installed(const std::vector<std::string>& ids) {
  return std::all_of(all().begin(), all().end(), [&](const Example& e) {
    return std::find(ids.begin(), ids.end(), e.id) != ids.end();
  });
}

std::optional<std::string> write(const std::filesystem::path& extensions_dir) {
  namespace fs = std::filesystem;
  for (const Example& e : all()) {
    const fs::path folder = extensions_dir / e.id;
    // With an error code nothing is thrown here. A status that cannot be read is not not_found
    // either, so that example is skipped too.
    std::error_code ec;
    // Anything there, even a broken link or a folder, is the user's: it stays.
    if (fs::symlink_status(folder / "extension.toml", ec).type() != fs::file_type::not_found)
      continue;
    if (auto made = config::location::make_private_dirs(folder); !made)
      return folder.string() + ": " + made.error().text();
    for (std::string_view name : e.files) {
      auto data = bytes(e.id, name);
      if (!data) return std::string(name) + ": not carried by the program";
      if (auto done = config::durable::replace(folder / name, *data); !done)
        return (folder / name).string() + ": " + done.error().text();
    }
  }
  return std::nullopt;
}

}  // namespace tarnwick::settings::examples
