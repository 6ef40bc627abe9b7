#pragma once

// Reading catalogue records from parsed TOML and printing them in the fixed layout of
// connections.toml. Internal to the catalogue: it brings in the parser's header.

#include <string>
#include <vector>

#include "config/catalogue_decode.hpp"
#include "config/connection.hpp"
#include "config/credential.hpp"
#include "config/proxy.hpp"

namespace tarnwick::config {
const char* name_of_kind(CredentialKind k);
const char* name_of_kind(network::ProxyKind k);
}  // namespace tarnwick::config

namespace tarnwick::config::catalogue_toml {

decode::R<Connection> read_connection(const toml::node& n);
decode::R<std::vector<Connection>> read_connections(const toml::node& n);
decode::R<Protocol> read_protocol(
    const std::vector<std::pair<std::string, const toml::node*>>& entries);
decode::R<Jump> read_jump(const toml::node& n);
decode::R<Forward> read_forward(const toml::table& t);
decode::R<StoredKey> read_key(const toml::table& t);
decode::R<Credential> read_credential(const toml::table& t);
decode::R<network::Proxy> read_proxy(const toml::table& t);

// Writers append one table (header line included) to `out`. Only values TOML cannot hold fail:
// a path that is not UTF-8 or an integer above the signed 64-bit range.
base::Result<void, std::string> write_connection(std::string& out, const Connection& c);
base::Result<void, std::string> write_key(std::string& out, const StoredKey& k);
base::Result<void, std::string> write_credential(std::string& out, const Credential& c);
base::Result<void, std::string> write_proxy(std::string& out, const network::Proxy& p);

// `key = [...]`: up to one element on the key's line, more one per line indented by four.
std::string array_lines(std::string_view key, const std::vector<std::string>& texts);

}  // namespace tarnwick::config::catalogue_toml
