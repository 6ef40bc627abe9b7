#pragma once

// Extensions installed into a test shell's data folder and turned on through its settings, and
// the results of their script runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/extensions.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/extensions/registry.hpp"
#include "terminal/extensions/scripts.hpp"

namespace tarnwick::app::testing {

namespace ext = config::extensions;

// Writes an extension folder with a script `main.js` and the manifest lines `toml` below the
// name and the script.
inline std::filesystem::path install_extension(const std::filesystem::path& data_dir,
                                               const std::string& id, const std::string& toml,
                                               const std::string& js) {
  const auto dir = ext::dir(data_dir) / id;
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "extension.toml") << "name = \"" << id << "\"\nscript = \"main.js\"\n"
                                        << toml;
  std::ofstream(dir / "main.js") << js;
  return dir;
}

// Rescans and grants every installed extension what it declares, with triggers `off`.
inline void grant_all(Shell& shell, std::vector<std::uint64_t> off = {}) {
  shell.extensions().rescan(shell.data_dir());
  auto& list = shell.settings_file().settings.extensions_enabled;
  list.clear();
  for (const auto& m : shell.extensions().installed()->manifests) {
    EXPECT_TRUE(shell.extensions().installed()->problems.empty());
    list.push_back({m.id, extensions::grant_for(m.permissions), m.fingerprint, off});
  }
  shell.refresh_grants();
}

// The text the run of `id` ended with: its returned value, or "failed: …" / "stopped".
inline std::string outcome_text(const extensions::scripts::Record& r) {
  if (auto* f = std::get_if<extensions::scripts::Finished>(&r.outcome))
    return f->value.value_or("(nothing)");
  if (auto* e = std::get_if<script::Failure>(&r.outcome)) {
    switch (e->kind) {
      case script::Failure::Kind::Stopped: return "stopped";
      case script::Failure::Kind::Timeout: return "timeout";
      case script::Failure::Kind::Memory: return "memory";
      case script::Failure::Kind::Error: return "failed: " + e->text;
    }
  }
  return "running";
}

}  // namespace tarnwick::app::testing
