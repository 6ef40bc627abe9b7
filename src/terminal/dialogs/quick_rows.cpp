/*
 * Turns the typed text into rows, and the highlighted row into a request to open it. A change of
 * the text or of the recent list goes through State::refresh, which ranks the candidates and
 * builds the rows anew; the callers then settle the highlight, since refresh leaves it alone. The
 * free functions need no State: target_of works out where a text would lead, and target_note turns
 * that into the line under a row.
 */
#include "terminal/dialogs/quick_rows.hpp"

#include <fmt/format.h>

#include "config/quick_connect_address.hpp"

namespace tarnwick::dialogs::quick {

Target target_of(const config::SshConfig& ssh, std::string_view text) {
  if (auto a = config::Address::telnet(text)) {
    const std::string user = a->user ? *a->user + "@" : std::string();
    return {Target::Kind::Address,
            fmt::format("telnet://{}{}:{}", user, a->host, a->port.value_or(23))};
  }
  auto a = config::Address::parse(text);
  if (!a) return {};
  // What was typed wins over the ssh config, which wins over the local user name and port 22:
  // "bob@web", where the config gives host_name "web1" and port 2222, becomes "bob@web1:2222". A
  // proxy returns early, before user and port are looked at.
  const config::Resolved r = ssh.resolve(a->host);
  if (r.proxy) return {Target::Kind::NeedsJump, *r.proxy};
  const std::string user = a->user ? *a->user : r.user ? *r.user : config::ssh_config::local_user();
  const std::uint16_t port = a->port ? *a->port : r.port ? *r.port : 22;
  return {Target::Kind::Address, fmt::format("{}@{}:{}", user, r.host_name, port)};
}

std::optional<Note> target_note(std::string_view text, Target outcome) {
  switch (outcome.kind) {
    case Target::Kind::None: return std::nullopt;
    case Target::Kind::Address:
      if (outcome.text == text) return std::nullopt;
      return Note{Note::Kind::Target, "\u2192 " + outcome.text};
    case Target::Kind::NeedsJump: return Note{Note::Kind::NeedsJump, {}};
  }
  return std::nullopt;
}

std::string direct_label(std::string_view text) {
  if (config::Address::telnet(text)) return std::string(text);
  return "ssh " + std::string(text);
}

State::State(std::vector<config::Connection> connections, config::Recent recent,
             config::SshConfig ssh, bool save_direct, bool has_workspace)
    : connections_(std::move(connections)),
      recent_(std::move(recent)),
      ssh_(std::move(ssh)),
      aliases_(ssh_.aliases()),
      save_direct_(save_direct),
      has_workspace_(has_workspace) {
  refresh("");
}

void State::refresh(std::string_view typed) {
  // set_recent passes a view of text_ itself, so the text is copied before text_ is overwritten.
  text_ = std::string(typed);
  auto ranked = config::quick_connect::rank(text_, connections_, recent_, aliases_);
  rows_.clear();
  rows_.reserve(ranked.saved.size() + ranked.recent.size() + ranked.direct.size());
  for (auto id : ranked.saved) rows_.push_back(Row{Row::Kind::Saved, id, {}, false});
  for (auto& r : ranked.recent) rows_.push_back(Row{Row::Kind::Recent, 0, std::move(r), false});
  for (auto& d : ranked.direct) {
    rows_.push_back(Row{Row::Kind::Direct, 0, std::move(d.text), d.ssh_alias});
  }
}

void State::typed(std::string_view text) {
  refresh(text);
  selected_ = 0;
}

void State::step(int by) {
  if (rows_.empty()) return;
  const auto n = static_cast<long long>(rows_.size());
  // The highlight can lie past the last row after a refresh; stepping then starts from row 0.
  const long long at = selected_ < rows_.size() ? static_cast<long long>(selected_) : 0;
  // Adding n lifts a negative remainder: up from row 0 of 3, -1 % 3 is -1, and plus 3 gives 2, the
  // last row.
  selected_ = static_cast<std::size_t>(((at + by) % n + n) % n);
}

void State::set_recent(config::Recent recent) {
  recent_ = std::move(recent);
  refresh(text_);
  selected_ = rows_.empty() ? 0 : std::min(selected_, rows_.size() - 1);
}

std::optional<QuickEvent> State::open(bool secondary) const {
  if (selected_ >= rows_.size()) return std::nullopt;
  const Row& r = rows_[selected_];
  if (r.kind == Row::Kind::Saved) return OpenSaved{r.id, secondary};
  return OpenDirect{r.text, secondary};
}

const config::Connection* State::connection(std::uint64_t id) const {
  for (const auto& c : connections_) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

}  // namespace tarnwick::dialogs::quick
