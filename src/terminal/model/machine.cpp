/*
 * Builds the record of the local computer, formats addresses and decides when two records mean one
 * place.
 */
#include "terminal/model/machine.hpp"

#include "config/quick_connect_address.hpp"
#include "i18n/i18n.hpp"

namespace tarnwick::model {

Machine Machine::this_computer() {
  Machine m;
  m.name = std::string(i18n::t(i18n::Key::local_machine));
  m.short_name = m.name;
  m.local = true;
  m.proto = Proto::Ssh;
  m.color = MachineColor::Slate;
  return m;
}

std::string Machine::address() const {
  if (proto == Proto::Serial) return host;
  std::string hp = host + ":" + std::to_string(port);
  return user.empty() ? hp : user + "@" + hp;
}

std::string Machine::named() const {
  // A name "web" on host "web" gives the full address, while a name that parses to another host,
  // or not at all, is kept.
  const auto typed = config::Address::parse(name);
  return typed && typed->host == host ? address() : name;
}

bool Machine::same_place(const Machine& a, const Machine& b) {
  if (a.local && b.local) return true;
  // A record without an id matches no other remote one, even with equal fields.
  if (!a.id || !b.id || *a.id != *b.id) return false;
  return a.user == b.user && a.host == b.host && a.port == b.port && a.proto == b.proto &&
         a.way == b.way;
}

}  // namespace tarnwick::model
