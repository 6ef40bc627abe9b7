/*
 * Turns OpenSSH host aliases into saved connections in two passes. candidates resolves each alias
 * into an address, a jump plan and a possible match among the saved connections. The caller picks
 * from that list, with with_jumps naming the aliases a choice depends on, and import builds the
 * connections. Jumps stay alias names until import, because only then is it known which of them
 * get an id of their own.
 */
#include "config/openssh_import.hpp"

#include <algorithm>
#include <map>

#include "config/connection_text.hpp"
#include "config/quick_connect_address.hpp"

namespace tarnwick::config::import {
namespace {

// An IPv6 address needs brackets before ":port" is added, or its last group could not be told from
// the port: "::1" becomes "[::1]".
std::string bracketed(const std::string& host) {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

std::string user_or_local(const std::optional<std::string>& user) {
  return user ? *user : ssh_config::local_user();
}

// The pointer leads into `list`, so it is good only while that vector is unchanged. The comparison
// is case-sensitive.
const Candidate* find(const std::vector<Candidate>& list, std::string_view alias) {
  for (const auto& c : list) {
    if (c.alias == alias) return &c;
  }
  return nullptr;
}

}  // namespace

std::string hop_address(const SshConfig& config, std::string_view hop) {
  auto a = Address::parse(hop);
  if (!a) return std::string(hop);
  Resolved r = config.resolve(a->host);
  std::string user = a->user ? *a->user : user_or_local(r.user);
  uint16_t port = a->port ? *a->port : r.port.value_or(22);
  return user + "@" + bracketed(r.host_name) + ":" + std::to_string(port);
}

// Host, port and user must agree, the host in any letter case. Among several matches the one named
// like the alias wins, otherwise the first: with 4 named "db" and 7 named "web", alias "web" gives
// 7 and "x" gives 4.
std::optional<uint64_t> saved_twin(const Connections& catalogue, std::string_view alias,
                                   std::string_view host, uint16_t port, std::string_view user) {
  std::optional<uint64_t> first;
  for (const auto& c : catalogue.connections) {
    if (!text::ascii_iequal(c.host, host) || c.port != port || c.user != user) continue;
    if (c.name == alias) return c.id;
    if (!first) first = c.id;
  }
  return first;
}

std::vector<Candidate> candidates(const SshConfig& config, const Connections& catalogue) {
  const std::vector<std::string> aliases = config.aliases();
  std::vector<Candidate> out;
  for (const auto& alias : aliases) {
    Resolved r = config.resolve(alias);
    Candidate c;
    c.alias = alias;
    c.user = user_or_local(r.user);
    c.port = r.port.value_or(22);
    c.host = r.host_name;
    c.identity_files = r.identity_files;
    if (r.proxy && r.proxy_is_command) {
      c.jump = JumpPlan{JumpPlan::Command{}};
    } else if (r.proxy) {
      const std::string& v = *r.proxy;
      std::string_view trimmed = text::trim(v);
      auto same = std::find_if(aliases.begin(), aliases.end(), [&](const std::string& a) {
        return text::ascii_iequal(a, trimmed);
      });
      // Keeps the configuration's own spelling of the alias, since find compares exactly. A hop
      // with a user or port, such as "bob@web", does not equal the alias "web" and is spelled out
      // below.
      if (v.find(',') == std::string::npos && same != aliases.end()) {
        c.jump = JumpPlan{JumpPlan::Alias{*same}};
      } else {
        std::string hops;
        size_t start = 0;
        for (bool first = true;; first = false) {
          size_t comma = v.find(',', start);
          std::string_view piece = text::trim(std::string_view(v).substr(
              start, comma == std::string::npos ? std::string::npos : comma - start));
          if (!first) hops += ", ";
          if (!piece.empty()) hops += hop_address(config, piece);
          if (comma == std::string::npos) break;
          start = comma + 1;
        }
        c.jump = JumpPlan{JumpPlan::Hops{std::move(hops)}};
      }
    }
    // Needs host, port and user as resolved above, so it comes last.
    c.saved = saved_twin(catalogue, c.alias, c.host, c.port, c.user);
    out.push_back(std::move(c));
  }
  return out;
}

// Follows alias jumps only; a hop list or a command ends the chain. With a jumping through b and b
// through a, the result is {a, b}. An alias not in the list gives just itself.
std::vector<std::string> with_jumps(const std::vector<Candidate>& list, std::string_view alias) {
  std::vector<std::string> out{std::string(alias)};
  for (;;) {
    const Candidate* c = find(list, out.back());
    if (!c || !c->jump) break;
    const auto* next = std::get_if<JumpPlan::Alias>(&c->jump->value);
    if (!next) break;
    if (std::find(out.begin(), out.end(), next->alias) != out.end()) break;
    out.push_back(next->alias);
  }
  return out;
}

std::vector<uint64_t> import(Connections& catalogue, const std::vector<Candidate>& list,
                             const std::vector<std::string>& chosen, const std::string& group) {
  static constexpr Color kColors[] = {Color::Blue,   Color::Violet, Color::Pink,
                                      Color::Orange, Color::Amber,  Color::Slate};
  std::vector<const Candidate*> hosts;
  // The result follows the order of `list`, not of `chosen`; a name chosen twice is imported once,
  // and an unknown one is ignored.
  for (const auto& c : list) {
    if (c.supported() && std::find(chosen.begin(), chosen.end(), c.alias) != chosen.end()) {
      hosts.push_back(&c);
    }
  }
  const uint64_t first = catalogue.next_id();
  std::map<std::string, uint64_t, std::less<>> new_ids;
  // Ids are dealt out before any connection is built, because a host may jump through one that
  // comes later. With next id 10, three hosts get 10, 11 and 12.
  for (size_t i = 0; i < hosts.size(); ++i) new_ids.emplace(hosts[i]->alias, first + i);

  std::vector<uint64_t> ids;
  std::vector<Connection> made;
  for (size_t i = 0; i < hosts.size(); ++i) {
    const Candidate& h = *hosts[i];
    Connection c;
    c.id = first + i;
    c.name = h.alias;
    c.group = group;
    c.host = h.host;
    c.port = h.port;
    c.user = h.user;
    SshOptions ssh;
    ssh.auth = AuthKind::Auto;
    ssh.identity_files = h.identity_files;
    c.protocol = std::move(ssh);
    c.short_name = h.alias;
    // Colours repeat after six: the seventh host, i = 6, is blue again.
    c.color = kColors[i % std::size(kColors)];
    if (h.jump) {
      if (const auto* a = std::get_if<JumpPlan::Alias>(&h.jump->value)) {
        // A jump host imported in this same call comes first, then its saved twin, and failing
        // both its address is written out.
        if (auto it = new_ids.find(a->alias); it != new_ids.end()) {
          c.jump = Jump::saved(it->second);
        } else if (const Candidate* via = find(list, a->alias)) {
          c.jump = via->saved ? Jump::saved(*via->saved)
                              : Jump::manual(via->user + "@" + bracketed(via->host) + ":" +
                                             std::to_string(via->port));
        }
      } else if (const auto* hops = std::get_if<JumpPlan::Hops>(&h.jump->value)) {
        c.jump = Jump::manual(hops->hops);
      }
    }
    ids.push_back(c.id);
    made.push_back(std::move(c));
  }
  // The catalogue is changed only now, when every connection is complete.
  for (auto& c : made) catalogue.upsert(std::move(c));
  return ids;
}

}  // namespace tarnwick::config::import
