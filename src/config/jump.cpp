/*
 * Reads a typed route from left to right into hops, giving up at the first piece that is not a
 * valid address.
 */
#include "config/jump.hpp"

#include "config/connection_text.hpp"
#include "config/host_name.hpp"
#include "config/quick_connect_address.hpp"

namespace tarnwick::config::network {

base::Result<std::vector<Hop>, BadHop> parse_hops(std::string_view input) {
  std::vector<Hop> hops;
  size_t start = 0;
  // "a," runs once more with start at the size and skips the empty piece; start then passes the
  // size and the loop ends.
  while (start <= input.size()) {
    size_t comma = input.find(',', start);
    if (comma == std::string_view::npos) comma = input.size();
    std::string_view piece = text::trim(input.substr(start, comma - start));
    start = comma + 1;
    if (piece.empty()) continue;
    auto a = Address::parse(piece);
    // The host is passed to the jump host's channel request as it stands.
    if (!a || !valid_host(a->host)) return base::err(BadHop{std::string(piece)});
    hops.push_back(Hop{std::move(a->user), std::move(a->host), a->port.value_or(22)});
  }
  if (hops.empty()) return base::err(BadHop{});
  return hops;
}

}  // namespace tarnwick::config::network
