#include "terminal/schemes/user_schemes.hpp"

#include <deque>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace tarnwick::user_schemes {

namespace {

struct Made {
  theme::TerminalScheme scheme;
  std::string id, name;
};

std::mutex made_mutex;
// A deque never moves what it holds, so references stay valid as it grows.
std::deque<Made>& made() {
  static std::deque<Made> list;
  return list;
}

std::shared_mutex registry_mutex;
std::vector<Entry>& registry() {
  static std::vector<Entry> list;
  return list;
}

}  // namespace

const theme::TerminalScheme& intern(const theme::TerminalScheme& scheme) {
  std::lock_guard lock(made_mutex);
  auto& m = made().emplace_back(Made{scheme, std::string(scheme.id), std::string(scheme.name)});
  m.scheme.id = m.id;
  m.scheme.name = m.name;
  return m.scheme;
}

std::vector<Entry> entries() {
  std::shared_lock lock(registry_mutex);
  return registry();
}

void replace(std::vector<Entry> list) {
  std::unique_lock lock(registry_mutex);
  registry().swap(list);
}

}  // namespace tarnwick::user_schemes
