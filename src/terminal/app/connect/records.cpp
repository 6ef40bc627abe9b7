/*
 * Gives the connect records their copying and lookups, and the tables their memory of given
 * answers. A jump-host login owns the connect that waits for it, so copying one copies the whole
 * chain behind it, and innermost walks that chain to its end. note_given and last_given build the
 * same key from question and login, so one finds what the other stored.
 */
#include "terminal/app/connect/records.hpp"

#include "terminal/model/machine.hpp"

namespace tarnwick::app::connect {

// Defined here because unique_ptr needs the complete Pending, which is only declared where the
// header defines Dest.
Dest::Jump::Jump(Pending outer) : outer(std::make_unique<Pending>(std::move(outer))) {}
Dest::Jump::Jump(const Jump& other)
    : outer(other.outer ? std::make_unique<Pending>(*other.outer) : nullptr) {}
Dest::Jump& Dest::Jump::operator=(const Jump& other) {
  if (this != &other) outer = other.outer ? std::make_unique<Pending>(*other.outer) : nullptr;
  return *this;
}
Dest::Jump::~Jump() = default;

std::optional<WorkspaceId> Dest::workspace() const {
  return std::visit(
      [](const auto& d) -> std::optional<WorkspaceId> {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, NewWorkspace> || std::is_same_v<T, Jump> ||
                      std::is_same_v<T, Answer>) {
          // A jump login names no workspace, even when the connect waiting behind it does.
          return std::nullopt;
        } else {
          return d.workspace;
        }
      },
      v);
}

// For a login of host A that serves a login of host B that serves a tab, two steps reach the tab's
// connect.
const Pending& Pending::innermost() const {
  const Pending* p = this;
  while (const auto* j = p->dest.get<Dest::Jump>()) {
    if (!j->outer) break;
    p = j->outer.get();
  }
  return *p;
}

model::Machine machine_of(const config::Connection& c) {
  model::Machine m;
  m.id = c.id;
  m.name = c.name;
  m.short_name = c.short_name.empty() ? c.name : c.short_name;
  m.user = c.user;
  m.host = c.serial() ? c.serial()->device : c.host;
  m.port = c.serial() ? 0 : c.port;
  m.proto = c.serial()   ? model::Proto::Serial
            : c.telnet() ? model::Proto::Telnet
                         : model::Proto::Ssh;
  m.color = c.color;
  return m;
}

model::Machine machine_of(const Pending& pending) { return machine_of(pending.connection); }

void note_given(Tables& tables, Attempt connect, const std::string& login,
                const ssh::LoginQuestion& question, const base::SecretBytes& secret, bool typed) {
  if (!question.keeps()) return;
  tables.given[connect].insert_or_assign(question.kept_as(login),
                                         GivenAnswer{login, question, secret, typed});
}

// The result points into the table, so a later answer under the same key changes what it shows.
const GivenAnswer* last_given(const Tables& tables, Attempt connect, const std::string& login,
                              const ssh::LoginQuestion& question) {
  auto it = tables.given.find(connect);
  if (it == tables.given.end()) return nullptr;
  auto answer = it->second.find(question.kept_as(login));
  return answer == it->second.end() ? nullptr : &answer->second;
}

}  // namespace tarnwick::app::connect
