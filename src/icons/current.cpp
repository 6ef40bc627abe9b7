/*
 * Keeps the current icon choice behind a lock and builds new ones from settings: choose starts
 * with a default Choice and replaces only the parts whose pack is found.
 */
#include "icons/current.hpp"

#include <mutex>
#include <shared_mutex>

#include "icons/files.hpp"
#include "icons/pack.hpp"

namespace tarnwick::icons {
namespace {

std::shared_mutex lock;
Choice& value() {
  static Choice c;
  return c;
}

}  // namespace

Choice current() {
  std::shared_lock guard(lock);
  // The copy is made while guard still holds the lock.
  return value();
}

void set_current(Choice choice) {
  std::unique_lock guard(lock);
  value() = std::move(choice);
}

Choice choose(const std::string& pack_id, const std::string& style, const std::string& files) {
  Choice c;
  if (const Pack* p = pack(pack_id)) {
    c.pack = std::string(p->id);
    c.style = std::string(p->style(style));
  }
  if (const FilePack* f = files::file_pack(files)) c.files = std::string(f->id);
  return c;
}

}  // namespace tarnwick::icons
