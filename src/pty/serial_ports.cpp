#include <libserialport.h>

#include "pty/serial_text.hpp"

namespace tarnwick::pty::serial {

namespace {

// Port names come from the system as bytes; anything that is not UTF-8 is replaced so that
// the connection form can show every name.
std::string as_text(const char* s) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    unsigned char b = *p;
    int len = b < 0x80                   ? 1
              : (b >= 0xC2 && b <= 0xDF) ? 2
              : (b >= 0xE0 && b <= 0xEF) ? 3
              : (b >= 0xF0 && b <= 0xF4) ? 4
                                         : 0;
    bool whole = len > 0;
    for (int k = 1; whole && k < len; ++k) whole = (p[k] & 0xC0) == 0x80;
    if (!whole) {
      out += "\xEF\xBF\xBD";
      ++p;
      continue;
    }
    out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(len));
    p += len;
  }
  return out;
}

}  // namespace

std::vector<std::string> ports() {
  sp_port** list = nullptr;
  if (sp_list_ports(&list) != SP_OK) return {};
  std::vector<std::string> names;
  for (sp_port** p = list; *p; ++p) names.push_back(as_text(sp_get_port_name(*p)));
  sp_free_port_list(list);
  return sorted_ports(std::move(names));
}

}  // namespace tarnwick::pty::serial
