/*
 * Compares a prompt's target and route with those the catalogue yields for a saved connection.
 */
#include "session/credentials/server_password.hpp"

#include "session/credentials/secret_ids.hpp"
#include "session/remote/plan.hpp"

namespace tarnwick::session::credentials {

bool answers_server_password(const config::Connections& catalogue, const config::Connection& c,
                             const ssh::Target& asking, std::string_view asking_way) {
  // The credential applied, as the password would be read for a connect.
  auto effective = catalogue.effective(c);
  // Logins by key have ids ending in ":passphrase", so the suffix test leaves only password
  // logins.
  if (!effective.is_ssh() || !secret_id(effective).ends_with(":password")) return false;
  if (asking.host != effective.host || asking.port != effective.port ||
      asking.user != effective.user)
    return false;
  // A connection for which no route can be worked out never matches.
  auto way = plan::way_of(catalogue, c);
  return way && *way == asking_way;
}

}  // namespace tarnwick::session::credentials
