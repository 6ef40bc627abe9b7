/*
 * Decodes pictures in a helper process and turns its answer into an image or a Failure. Without a
 * given format the bytes' signature decides: markup goes to the SVG renderer, a known raster type
 * to the raster helper. Both ways end in the same Made, whose image takes over the pixel buffer.
 * The raster helper's limits are shared by all threads behind a mutex and copied for each run.
 */
#include "terminal/backdrop/picture_apart.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "picture/svg_apart.hpp"

namespace tarnwick::backdrop {

namespace {

using R = Failure::Reason;

constexpr const char* kRasterHelper = "tarnwick-read-picture";
constexpr const char* kRasterHelperMissing = "tarnwick-read-picture is not installed";

std::mutex limits_lock;
picture::apart::Limits raster{kRasterHelperMiB, picture::svg::kHelperTime};

// Reads the leading digits of a helper's detail. The added "0" makes empty text give 0 instead of
// throwing; a number too large for 64 bits throws and gives 0 as well.
std::uint64_t count_of(const std::string& digits) {
  try {
    return std::stoull("0" + digits);
  } catch (...) {
    return 0;
  }
}

// The raster helper's detail starts with the size the picture's header declares, "width
// height" ("0 0" for none), and its own words follow after a blank.
struct Said {
  std::optional<picture::Declared> size;
  std::size_t rest = 0;  // where the helper's own words start
};
// For "640 480 bad data" the scan stops after 7 characters, so rest is 8, just past the blank. The
// result is compared with 2 because %n is not counted. With no words after the size, "0 0" would
// give 4; the min holds it at 3, so a later substr yields empty text and does not throw. Without
// two leading numbers rest stays 0 and the whole detail counts as words.
Said declared_of(const std::string& detail) {
  Said out;
  unsigned long w = 0, h = 0;
  int used = 0;
  if (std::sscanf(detail.c_str(), "%lu %lu%n", &w, &h, &used) != 2) return out;
  out.rest = std::min(detail.size(), std::size_t(used) + 1);
  if (w > 0 && h > 0 && w <= 0xFFFFFFFFul && h <= 0xFFFFFFFFul)
    out.size = picture::Declared{std::uint32_t(w), std::uint32_t(h)};
  return out;
}

// Straight RGBA rows handed over whole: the picture owns the buffer, no copy is made.
QImage image_of(std::vector<std::uint8_t> pixels, int w, int h) {
  // QImage does not own memory passed to it, so the vector lives on the heap until the cleanup
  // function deletes it with the last image sharing it. Rows are w * 4 bytes without padding, so
  // the vector must hold at least w * h * 4 bytes.
  auto* held = new std::vector<std::uint8_t>(std::move(pixels));
  return QImage(
      held->data(), w, h, qsizetype(w) * 4, QImage::Format_RGBA8888,
      [](void* p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, held);
}

// For the two limits the detail holds the limit as digits, which become the failure's number.
// NoHelper leaves the switch and keeps both the detail and the errno.
Failure stopped(const picture::apart::Stopped& s) {
  using S = picture::apart::Stop;
  switch (s.kind) {
    case S::Cancelled: return Failure(R::Cancelled);
    case S::Crashed: return Failure(R::Crashed, s.detail);
    case S::MemoryLimit: return Failure(R::MemoryLimit, {}, count_of(s.detail));
    case S::TimeLimit: return Failure(R::TimeLimit, {}, count_of(s.detail));
    case S::NoHelper: break;
  }
  return Failure(R::NoHelper, s.detail, std::uint64_t(s.code));
}

Failure drawing_failure(const picture::svg::Error& e) {
  using K = picture::svg::ErrorKind;
  switch (e.kind) {
    case K::NotParsed: return Failure(R::DrawingUnparsed, e.detail);
    case K::NoSize: return Failure(R::DrawingNoSize);
    case K::TooMuchWork: return Failure(R::DrawingTooMuchWork);
    case K::NoMemory:
      // Reported as too many pixels, with the square of the longest side as the most allowed. The
      // cast comes first so that the product is computed in 64 bits.
      return Failure(R::Pixels, {},
                     std::uint64_t(picture::svg::kLargestSide) * picture::svg::kLargestSide);
    case K::NotDrawn: return Failure(R::DrawingNotDrawn, e.detail);
    case K::Cancelled: return Failure(R::Cancelled);
    case K::InnerTooLarge: return Failure(R::InnerTooLarge, {}, count_of(e.detail));
    case K::Unchecked: return Failure(R::DrawingUnchecked, e.detail);
    case K::Crashed: return Failure(R::DrawingCrashed, e.detail);
    case K::MemoryLimit: return Failure(R::DrawingMemory, {}, count_of(e.detail));
    case K::TimeLimit: return Failure(R::DrawingSlow, {}, count_of(e.detail));
    case K::NoHelper: break;
  }
  return Failure(R::DrawingNoHelper, e.detail, std::uint64_t(e.code));
}

base::Result<Made, Failure> draw(std::string_view bytes, const Ask& ask) {
  picture::svg::Options options;
  options.cancel = ask.cancel;
  options.square = ask.square;
  options.inner_pixels = ask.inner_pixels;
  // A request of 0 or less becomes 1, and none exceeds what the renderer allows. The limits in
  // ask.limits are not used for a drawing.
  options.largest_side = std::uint32_t(std::clamp<int>(ask.largest, 1, picture::svg::kLargestSide));
  auto drawn = picture::svg::render_apart(bytes, options);
  if (!drawn) return base::err(drawing_failure(drawn.error()));
  Made out;
  out.declared = QSize(drawn->width, drawn->height);
  out.image = image_of(std::move(drawn->pixels), drawn->width, drawn->height);
  return out;
}

}  // namespace

picture::apart::Limits raster_limits() {
  std::lock_guard g(limits_lock);
  return raster;
}

void set_raster_limits(picture::apart::Limits limits) {
  std::lock_guard g(limits_lock);
  raster = limits;
}

base::Result<Made, Failure> decode_apart(std::string_view bytes, const Ask& ask,
                                         const QByteArray& format) {
  // Relaxed order is enough, since the flag guards no other data.
  if (ask.cancel && ask.cancel->load(std::memory_order_relaxed))
    return base::err(Failure(R::Cancelled));
  if (bytes.empty()) return base::err(Failure(R::Empty));
  const Content content = content_of(bytes);
  // A given format wins over the content: markup passed with a raster format still goes to the
  // raster helper.
  if (format.isEmpty() && content == Content::Svg) return draw(bytes, ask);
  QByteArray qt = format;
  if (qt.isEmpty()) {
    static constexpr std::pair<Content, const char*> kQt[] = {
        {Content::Png, "png"},   {Content::Jpeg, "jpeg"}, {Content::Gif, "gif"},
        {Content::WebP, "webp"}, {Content::Bmp, "bmp"},   {Content::Ico, "ico"},
    };
    for (const auto& [c, f] : kQt)
      if (c == content) qt = f;
    // Markup has already left for draw, so only unknown content ends here.
    if (qt.isEmpty()) return base::err(Failure(R::UnknownContent));
  }
  const std::filesystem::path exe = picture::apart::helper(kRasterHelper);
  if (exe.empty()) return base::err(Failure(R::NoHelper, kRasterHelperMissing, ENOENT));
  const int largest = std::max(1, ask.largest);
  const std::vector<std::string> args{
      "format=" + qt.toStdString(), "side=" + std::to_string(std::max(0, ask.limits.max_side)),
      "pixels=" + std::to_string(ask.limits.max_pixels),
      "allocation=" + std::to_string(std::max(0, ask.limits.allocation_mb)),
      "largest=" + std::to_string(largest)};
  auto got =
      picture::apart::run(exe, args, bytes, ask.cancel, raster_limits(), std::uint32_t(largest));
  if (!got) return base::err(stopped(got.error()));
  if (got->kind != 0) {
    // The helper's own refusal: 1 + the reason, its count in width (high) and height (low).
    const std::uint32_t reason = got->kind - 1;
    // Checked before the cast to Reason, which relies on DrawingNoHelper staying the last
    // enumerator. The failure's number stays 0, which is worded as a helper that gave no answer.
    if (reason > std::uint32_t(R::DrawingNoHelper))
      return base::err(Failure(R::NoHelper, "an unknown answer"));
    // For example, kind 10 is reason 9, Pixels, and width 0 with height 67108864 gives a limit of
    // 67108864 pixels. The helper must number the reasons in the same order as the enum.
    const std::uint64_t count = (std::uint64_t(got->width) << 32) | got->height;
    const auto said = declared_of(got->detail);
    Failure refused(R(reason), got->detail.substr(said.rest), count);
    refused.declared = said.size;
    return base::err(std::move(refused));
  }
  // The picture's own size before it was shrunk.
  Made out;
  if (const auto said = declared_of(got->detail); said.size)
    out.declared = QSize(int(std::min<std::uint32_t>(said.size->width, INT_MAX)),
                         int(std::min<std::uint32_t>(said.size->height, INT_MAX)));
  // Without a declared size the picture counts as not shrunk, which also keeps load's blur scale
  // at 1.
  if (!out.declared.isValid() || out.declared.isEmpty())
    out.declared = QSize(int(got->width), int(got->height));
  out.image = image_of(std::move(got->pixels), int(got->width), int(got->height));
  return out;
}

// A successful read_file always gives a format, so the signature is not consulted here and a name
// ending in .svg is refused before the file is opened.
base::Result<Made, Failure> read_apart(const std::filesystem::path& path, const Ask& ask) {
  auto file = read_file(path, ask.limits);
  if (!file) return base::err(file.error());
  return decode_apart(file->bytes, ask, file->format);
}

}  // namespace tarnwick::backdrop
