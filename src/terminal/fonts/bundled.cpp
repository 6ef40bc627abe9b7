#include "terminal/fonts/bundled.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <QFontDatabase>
#include <QString>
#include <array>
#include <cerrno>
#include <cstring>

#include "base/log.hpp"

#define TARNWICK_FONT_DATA(sym) extern "C" const char sym##_start[], sym##_end[];
TARNWICK_FONT_DATA(tarnwick_font_regular)
TARNWICK_FONT_DATA(tarnwick_font_bold)
TARNWICK_FONT_DATA(tarnwick_font_italic)
TARNWICK_FONT_DATA(tarnwick_font_bold_italic)
#undef TARNWICK_FONT_DATA

namespace tarnwick::fonts::bundled {

namespace {

#define BYTES(sym) std::string_view(sym##_start, static_cast<std::size_t>(sym##_end - sym##_start))

// Both text systems find faces through fontconfig, which knows a face only by a file it can
// open: Qt's own in-memory registration gives fontconfig a name no other reader can open, and
// the terminals' text system would then match the family and fail to load it. An anonymous
// in-memory file serves both under one path, for as long as the process lives.
base::Result<std::string, std::string> memory_file(const Face& face) {
  const std::string name(face.file);
  const int fd = ::memfd_create(name.c_str(), MFD_CLOEXEC);
  if (fd < 0) return base::err(name + ": " + std::strerror(errno));
  std::size_t done = 0;
  while (done < face.data.size()) {
    const ssize_t n = ::write(fd, face.data.data() + done, face.data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string why = n < 0 ? std::strerror(errno) : "nothing written";
      ::close(fd);
      return base::err(name + ": " + why);
    }
    done += static_cast<std::size_t>(n);
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

std::span<const Face> faces() {
  static const std::array<Face, 4> all = {{
      {"JetBrainsMono-Regular.ttf", BYTES(tarnwick_font_regular)},
      {"JetBrainsMono-Bold.ttf", BYTES(tarnwick_font_bold)},
      {"JetBrainsMono-Italic.ttf", BYTES(tarnwick_font_italic)},
      {"JetBrainsMono-BoldItalic.ttf", BYTES(tarnwick_font_bold_italic)},
  }};
  return all;
}

base::Result<void, std::string> register_faces(std::span<const Face> faces, TextSystem& ts) {
  for (const auto& face : faces) {
    auto path = memory_file(face);
    if (!path) return base::err(path.error());
    if (QFontDatabase::addApplicationFont(QString::fromStdString(*path)) < 0)
      return base::err(std::string(face.file) + ": the interface's font database cannot read it");
    if (!ts.register_file(*path))
      return base::err(std::string(face.file) + ": fontconfig cannot read it");
  }
  return base::Ok{};
}

void register_at_start() {
  if (auto done = register_faces(faces(), TextSystem::shared()); !done)
    log::error("failed to load bundled fonts: {}", done.error());
}

}  // namespace tarnwick::fonts::bundled
