#include <array>
#include <charconv>

#include "terminal/content/web/web_tab.hpp"

namespace tarnwick::content::web {

namespace {

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trim(std::string_view s) {
  // ASCII white space and the Unicode spaces that show up in pasted addresses.
  for (;;) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    bool changed = false;
    for (std::string_view sp : {"\u00a0", "\u2002", "\u2003", "\u2009", "\u200b", "\u3000",
                                "\u2028", "\u2029", "\u0085", "\ufeff"}) {
      if (s.starts_with(sp)) {
        s.remove_prefix(sp.size());
        changed = true;
      }
      if (s.ends_with(sp)) {
        s.remove_suffix(sp.size());
        changed = true;
      }
    }
    if (!changed) return s;
  }
}

std::optional<std::array<int, 4>> ipv4(std::string_view host) {
  std::array<int, 4> parts{};
  for (int i = 0; i < 4; ++i) {
    auto dot = host.find('.');
    auto part = i < 3 ? host.substr(0, dot) : host;
    if (i < 3 && dot == std::string_view::npos) return std::nullopt;
    if (part.empty() || part.size() > 3) return std::nullopt;
    int v = 0;
    auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    if (ec != std::errc() || p != part.data() + part.size() || v > 255) return std::nullopt;
    parts[i] = v;
    if (i < 3) host.remove_prefix(dot + 1);
  }
  return parts;
}

bool plain_http(std::string_view host) {
  if (host == "localhost" || host.find('.') == std::string_view::npos) return true;
  if (host.ends_with(".local")) return true;
  if (auto a = ipv4(host)) {
    const auto& p = *a;
    return p[0] == 10 || p[0] == 127 || (p[0] == 169 && p[1] == 254) ||
           (p[0] == 192 && p[1] == 168) || (p[0] == 172 && p[1] >= 16 && p[1] <= 31);
  }
  return false;
}

}  // namespace

std::string normalize_url(std::string_view text) {
  const auto t = trim(text);
  if (t.find("://") != std::string_view::npos) return std::string(t);
  if (t.starts_with("about:") || t.starts_with("data:")) return std::string(t);
  const auto host = t.substr(0, t.find_first_of("/?:#"));
  return std::string(plain_http(host) ? "http" : "https") + "://" + std::string(t);
}

bool openable_from_extension(std::string_view url) {
  const std::string u = normalize_url(url);
  std::string_view rest = u;
  std::string lower;
  for (char c : rest.substr(0, 8)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (lower.starts_with("https://")) {
    rest.remove_prefix(8);
  } else if (lower.starts_with("http://")) {
    rest.remove_prefix(7);
  } else {
    return false;
  }
  // Controls and blanks have no place in an address handed to a browser.
  for (unsigned char c : u)
    if (c < 0x21 || c == 0x7f) return false;
  // The authority runs up to the first "/", "?" or "#". It may hold no "user@" part: that is
  // how "mailto:a@b.org" or "javascript:x@y.org" come out of `normalize_url` looking like web
  // addresses, and how "https://bank.example@other.example" hides where it leads.
  auto authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view port;
  if (authority.starts_with("[")) {
    auto close = authority.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    port = authority.substr(close + 1);
  } else {
    auto colon = authority.find(':');
    if (authority.substr(0, colon).empty()) return false;
    port = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
  }
  if (port.empty()) return true;
  // Only ":" and a port number may follow the host; "javascript:alert(1)" leaves more here.
  if (!port.starts_with(':')) return false;
  port.remove_prefix(1);
  if (port.empty() || port.size() > 5) return false;
  unsigned number = 0;
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
  return ec == std::errc() && end == port.data() + port.size() && number <= 65535;
}

}  // namespace tarnwick::content::web
