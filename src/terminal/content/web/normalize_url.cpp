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
  // The authority: up to the first "/", "?" or "#"; its host after any "user@" and before the
  // port. Controls and blanks have no place in an address handed to a browser.
  for (unsigned char c : u)
    if (c < 0x21 || c == 0x7f) return false;
  auto authority = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  if (host.starts_with("[")) {
    auto close = host.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    return true;
  }
  host = host.substr(0, host.find(':'));
  return !host.empty();
}

}  // namespace tarnwick::content::web
