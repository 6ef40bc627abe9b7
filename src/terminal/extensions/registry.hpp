#pragma once

// The program's memory of extensions between scans: which are installed (the last scan of the
// extensions folder), which are live (turned on with the permissions and fingerprint the user
// confirmed), how often each was turned off or changed, and which has a question open. An
// extension is live only while its grant allows every permission its manifest declares and the
// grant's fingerprint equals its folder's; the moment that stops holding it leaves the live set,
// its script is stopped and its question closed. UI thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/extensions.hpp"
#include "config/settings.hpp"
#include "terminal/extensions/scripts.hpp"

namespace tarnwick::extensions {

using config::extensions::Manifest;
using config::extensions::Permission;

struct Installed {
  std::filesystem::path dir;
  std::vector<Manifest> manifests;  // in folder order
  std::vector<std::pair<std::filesystem::path, config::extensions::Problem>> problems;
};

struct GrantState {
  enum class Kind { Off, Changed, On };
  Kind kind = Kind::Off;
  std::vector<Permission> permissions;  // for On: the declared ones the grant allows
  bool operator==(const GrantState&) const = default;
};

using Enabled = std::vector<std::pair<Manifest, std::vector<Permission>>>;

class Registry {
 public:
  // Ends an open question; it may use the registry itself.
  using Closer = std::function<void(Registry&)>;

  explicit Registry(scripts::Runs& runs) : runs_(runs) {}

  // Scans the extensions folder of `data_dir` now, on the calling thread.
  void rescan(const std::filesystem::path& data_dir);
  // Takes a scan made elsewhere (on the background pool) of the extensions folder `dir`.
  void apply(const std::filesystem::path& dir, config::extensions::Scan scan);
  // Rebuilds the live set from the grants; gives the ids whose live state ended or changed.
  std::vector<std::string> set_live(const config::Settings& settings);
  Enabled enabled(const config::Settings& settings) const;
  bool still_allowed(const Manifest& manifest, const std::vector<Permission>& granted) const;
  bool is_on(const std::string& id) const;
  // Revokes: raises each counter, stops running scripts, then closes open questions.
  void stop(const std::vector<std::string>& ids);
  std::uint64_t revocations(const std::string& id) const;
  std::optional<std::uint64_t> begin_question(const std::string& id, Closer closer);
  void end_question(const std::string& id, std::uint64_t token);

  const std::optional<Installed>& installed() const { return installed_; }

 private:
  struct LiveEntry {
    std::vector<Permission> permissions;
    std::string fingerprint;
  };
  struct Question {
    std::uint64_t token;
    Closer closer;
  };

  scripts::Runs& runs_;
  std::optional<Installed> installed_;
  std::optional<std::map<std::string, LiveEntry>> live_;
  std::map<std::string, std::uint64_t> revocations_;
  std::map<std::string, Question> questions_;
  std::uint64_t last_token_ = 0;
};

GrantState status(const Manifest& manifest, const config::settings::ExtensionGrant* grant);
std::vector<std::string> grant_for(const std::vector<Permission>& permissions);
// Whether the folder still reads as a valid extension with the same fingerprint. Any thread.
bool unchanged(const Manifest& manifest);

}  // namespace tarnwick::extensions
