/*
 * Decides which extensions may act and withdraws that right when it ends. A scan fills the
 * installed set, set_live matches it against the grants in the settings to build the live set, and
 * still_allowed and is_on answer from that live set. A later scan can only shrink the live set;
 * adding to it takes another set_live. Revoking goes through stop, which apply calls itself, while
 * set_live only returns the ids affected.
 */
#include "terminal/extensions/registry.hpp"

#include <algorithm>

#include "base/log.hpp"

namespace tarnwick::extensions {

namespace ext = config::extensions;

// Gives the permissions as the texts that status looks for in a grant's allow list.
std::vector<std::string> grant_for(const std::vector<Permission>& permissions) {
  std::vector<std::string> out;
  for (Permission p : permissions) out.emplace_back(ext::text_of(p));
  return out;
}

// Without a grant the state is Off. Extra permissions in the grant are ignored: a grant for A and
// B with a manifest declaring only A gives On with A. With no declared permissions the fingerprint
// alone decides.
GrantState status(const Manifest& manifest, const config::settings::ExtensionGrant* grant) {
  if (!grant) return {};
  const bool all =
      std::all_of(manifest.permissions.begin(), manifest.permissions.end(), [&](Permission p) {
        return std::find(grant->allow.begin(), grant->allow.end(), ext::text_of(p)) !=
               grant->allow.end();
      });
  if (!all || grant->hash != manifest.fingerprint) return {GrantState::Kind::Changed, {}};
  return {GrantState::Kind::On, manifest.permissions};
}

// Reads the folder again instead of relying on the last scan, so an edit made since then is
// noticed. A folder that no longer reads as valid counts as changed.
bool unchanged(const Manifest& manifest) {
  auto now = ext::read(manifest.dir);
  return now.ok() && now->fingerprint == manifest.fingerprint;
}

void Registry::rescan(const std::filesystem::path& data_dir) {
  const auto dir = ext::dir(data_dir);
  apply(dir, ext::scan(dir));
}

void Registry::apply(const std::filesystem::path& dir, ext::Scan scan) {
  for (const auto& [path, problem] : scan.problems)
    log::warn("extension {}: {}", path.string(), problem.text());
  log::info("extensions: {} found in {}", scan.manifests.size(), dir.string());
  installed_ = Installed{dir, std::move(scan.manifests), std::move(scan.problems)};
  // Before the first set_live there is no live set, so there is nothing to revoke.
  if (!live_) return;
  // A folder removed, no longer readable or changed since consent leaves the live set.
  std::vector<std::string> revoked;
  // Ids are collected first because erasing inside this loop would invalidate its iterator. They
  // leave the live set before stop runs, so a closer asking is_on already gets false.
  for (const auto& [id, entry] : *live_) {
    const bool same = std::any_of(
        installed_->manifests.begin(), installed_->manifests.end(),
        [&](const Manifest& m) { return m.id == id && m.fingerprint == entry.fingerprint; });
    if (!same) revoked.push_back(id);
  }
  for (const auto& id : revoked) live_->erase(id);
  if (!revoked.empty()) stop(revoked);
}

// Follows the order of the grants, not of the folders. A grant whose extension is not installed is
// skipped.
Enabled Registry::enabled(const config::Settings& settings) const {
  Enabled out;
  if (!installed_) return out;
  for (const auto& grant : settings.extensions_enabled) {
    auto m = std::find_if(installed_->manifests.begin(), installed_->manifests.end(),
                          [&](const Manifest& x) { return x.id == grant.id; });
    if (m == installed_->manifests.end()) continue;
    auto state = status(*m, &grant);
    if (state.kind == GrantState::Kind::On) out.emplace_back(*m, std::move(state.permissions));
  }
  return out;
}

// Ids that are newly live are not reported. Going from {a, b} to {b, c} with b unaltered returns
// only a.
std::vector<std::string> Registry::set_live(const config::Settings& settings) {
  std::map<std::string, LiveEntry> next;
  for (auto& [m, granted] : enabled(settings))
    next.insert_or_assign(m.id, LiveEntry{std::move(granted), m.fingerprint});
  std::vector<std::string> changed;
  if (live_) {
    for (const auto& [id, before] : *live_) {
      auto now = next.find(id);
      if (now == next.end() || now->second.permissions != before.permissions ||
          now->second.fingerprint != before.fingerprint)
        changed.push_back(id);
    }
  }
  live_ = std::move(next);
  return changed;
}

bool Registry::still_allowed(const Manifest& manifest,
                             const std::vector<Permission>& granted) const {
  if (!live_) return false;
  auto it = live_->find(manifest.id);
  // The lists are compared element by element, so the same permissions in another order do not
  // match.
  return it != live_->end() && it->second.permissions == granted &&
         it->second.fingerprint == manifest.fingerprint;
}

bool Registry::is_on(const std::string& id) const { return live_ && live_->count(id) != 0; }

void Registry::stop(const std::vector<std::string>& ids) {
  // Counts every id, even one with no script or question, and before any closer runs, so closers
  // already see the new number.
  for (const auto& id : ids) ++revocations_[id];
  runs_.stop_revoked(ids);
  // Every question is taken out before any closer runs, so a closer may use the registry.
  std::vector<Closer> closers;
  for (const auto& id : ids) {
    auto it = questions_.find(id);
    if (it == questions_.end()) continue;
    closers.push_back(std::move(it->second.closer));
    questions_.erase(it);
  }
  for (auto& close : closers)
    if (close) close(*this);
}

std::uint64_t Registry::revocations(const std::string& id) const {
  auto it = revocations_.find(id);
  return it == revocations_.end() ? 0 : it->second;
}

// Allows one open question per extension and returns nothing while one is open. Tokens start at 1
// and are not reused.
std::optional<std::uint64_t> Registry::begin_question(const std::string& id, Closer closer) {
  if (questions_.count(id)) return std::nullopt;
  questions_.emplace(id, Question{++last_token_, std::move(closer)});
  return last_token_;
}

// The token keeps a late end from removing a newer question: if 3 was revoked and 4 opened since,
// ending 3 does nothing. The closer is not called here.
void Registry::end_question(const std::string& id, std::uint64_t token) {
  auto it = questions_.find(id);
  if (it != questions_.end() && it->second.token == token) questions_.erase(it);
}

}  // namespace tarnwick::extensions
