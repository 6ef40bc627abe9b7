#include "picture/svg.hpp"

#include <glib.h>
#include <librsvg/rsvg.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace tarnwick::picture::svg {

namespace {

struct Unref {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* c) const { cairo_destroy(c); }
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// Past this the estimate is "far too much" whatever the picture's size.
constexpr double kSaturated = 1e15;
// Elements and <use> references followed inside one another; deeper is refused as too much
// work (libxml2 itself stops documents nested deeper than 256 elements), and the walk's stack
// stays small on any worker.
constexpr int kDeepest = 512;

// libxml2 asks this for every external entity and DTD; the answer is always no, so neither the
// estimate below nor librsvg's own parser can be made to open a file, a pipe or a URL.
xmlParserInputPtr refuse_outside(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

void refuse_outside_once() {
  static std::once_flag once;
  std::call_once(once, [] { xmlSetExternalEntityLoader(refuse_outside); });
}

std::string_view local_name(const xmlNode* n) {
  return n->name ? std::string_view(reinterpret_cast<const char*>(n->name)) : std::string_view();
}

std::optional<std::string> attribute(const xmlNode* n, std::string_view name) {
  for (const xmlAttr* a = n->properties; a; a = a->next) {
    if (!a->name || name != reinterpret_cast<const char*>(a->name)) continue;
    xmlChar* v = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
    if (!v) return std::string();
    std::string out(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return out;
  }
  return std::nullopt;
}

// The id in "url(#id)" or "#id".
std::string referenced_id(std::string_view s) {
  const auto hash = s.find('#');
  if (hash == std::string_view::npos) return {};
  auto rest = s.substr(hash + 1);
  const auto end = rest.find_first_of(") \t\"'");
  return std::string(rest.substr(0, end));
}

// A walk over the parsed document that counts what librsvg will do: every element drawn (with
// the copies <use> makes), every pass over the picture a filter primitive or a group costs.
// Internal entities are followed into their content; elements are memoised, so a chain of
// <use> elements that multiplies costs only one visit per element.
class Estimate {
 public:
  explicit Estimate(xmlNode* root) {
    collect(root);
    for (const auto& [_, n] : primitives_) most_primitives_ = std::max(most_primitives_, n);
  }
  double passes(xmlNode* root) {
    const Cost c = cost(root);
    if (cyclic_) return kSaturated;
    // A copy made by <use> is taken to cover a sixteenth of the picture: an icon repeated over
    // a sheet stays sharp, a chain of copies of a full-size shape does not get through.
    const double copies = std::max(0.0, c.drawn - elements_);
    return std::min(kSaturated, 1 + c.passes + copies / 16);
  }

 private:
  struct Cost {
    double drawn = 0, passes = 0;
  };

  template <class F>
  static void each_child(xmlNode* n, F&& f) {
    for (xmlNode* c = n->children; c; c = c->next) {
      if (c->type == XML_ELEMENT_NODE) {
        f(c);
      } else if (c->type == XML_ENTITY_REF_NODE && c->children) {
        // An entity reference points at its declaration, whose children are its content.
        for (xmlNode* e = c->children->children; e; e = e->next)
          if (e->type == XML_ELEMENT_NODE) f(e);
      }
    }
  }

  void collect(xmlNode* n, int depth = 0) {
    if (depth > kDeepest) {
      cyclic_ = true;
      return;
    }
    if (!seen_.insert(n).second) return;
    ++elements_;
    if (auto id = attribute(n, "id")) ids_.emplace(*id, n);
    if (local_name(n) == "style") {
      xmlChar* v = xmlNodeGetContent(n);
      if (v) {
        const std::string_view css(reinterpret_cast<const char*>(v));
        if (css.find("filter") != std::string_view::npos) style_filters_ = true;
        for (const char* g : {"opacity", "mask", "clip-path", "filter"})
          if (css.find(g) != std::string_view::npos) style_groups_ = true;
        xmlFree(v);
      }
    }
    if (local_name(n) == "filter") {
      double count = 0;
      each_child(n, [&](xmlNode* c) { count += local_name(c).starts_with("fe") ? 1 : 0; });
      if (auto id = attribute(n, "id")) primitives_[*id] = count;
    }
    each_child(n, [&](xmlNode* c) { collect(c, depth + 1); });
  }

  double own_passes(xmlNode* n) const {
    const auto style = attribute(n, "style").value_or("");
    auto filter = attribute(n, "filter");
    if (!filter) {
      const auto at = style.find("filter");
      if (at != std::string::npos) filter = style.substr(at);
    }
    double out = 0;
    if (filter) {
      const auto found = primitives_.find(referenced_id(*filter));
      out += found == primitives_.end() ? most_primitives_ : found->second;
    } else if (style_filters_) {
      out += most_primitives_;
    }
    bool group =
        filter.has_value() || style_groups_ || attribute(n, "mask") || attribute(n, "clip-path");
    if (auto o = attribute(n, "opacity")) group = group || *o != "1";
    for (const char* g : {"opacity", "mask", "clip-path"})
      group = group || style.find(g) != std::string::npos;
    return out + (group ? 1 : 0);
  }

  Cost cost(xmlNode* n) {
    if (auto m = memo_.find(n); m != memo_.end()) return m->second;
    if (open_.size() >= kDeepest || !open_.insert(n).second) {
      cyclic_ = true;
      return {};
    }
    Cost c;
    // Filter primitives are not drawn themselves; their passes count where the filter is used.
    if (local_name(n) != "filter") {
      c.drawn = 1;
      c.passes = own_passes(n);
      auto add = [&c](Cost more) {
        c.drawn = std::min(kSaturated, c.drawn + more.drawn);
        c.passes = std::min(kSaturated, c.passes + more.passes);
      };
      each_child(n, [&](xmlNode* child) { add(cost(child)); });
      if (local_name(n) == "use") {
        auto href = attribute(n, "href");
        if (href) {
          if (auto t = ids_.find(referenced_id(*href)); t != ids_.end()) add(cost(t->second));
        }
      }
    }
    open_.erase(n);
    memo_.emplace(n, c);
    return c;
  }

  std::unordered_set<xmlNode*> seen_, open_;
  std::unordered_map<std::string, xmlNode*> ids_;
  std::unordered_map<std::string, double> primitives_;
  std::unordered_map<xmlNode*, Cost> memo_;
  double most_primitives_ = 0, elements_ = 0;
  // A loop of references, or nesting past kDeepest: the drawing is refused.
  bool cyclic_ = false;
  bool style_filters_ = false, style_groups_ = false;
};

// The document's size in pixels: its width and height, or its view box without them.
std::optional<std::pair<double, double>> size_of(RsvgHandle* h) {
  double w = 0, hgt = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt) && w > 0 && hgt > 0)
    return std::make_pair(w, hgt);
  gboolean has_w = FALSE, has_h = FALSE, has_box = FALSE;
  RsvgLength lw, lh;
  RsvgRectangle box;
  rsvg_handle_get_intrinsic_dimensions(h, &has_w, &lw, &has_h, &lh, &has_box, &box);
  if (has_box && box.width > 0 && box.height > 0) return std::make_pair(box.width, box.height);
  return std::nullopt;
}

std::string message_of(GError* error) {
  if (!error) return {};
  std::string out = error->message ? error->message : "";
  g_error_free(error);
  return out;
}

bool cancelled(const Options& o) { return o.cancel && o.cancel->load(std::memory_order_relaxed); }

std::uint32_t big_endian(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | std::uint8_t(b[at + std::size_t(i)]);
  return v;
}
std::uint32_t little_endian(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | std::uint8_t(b[at + std::size_t(i)]);
  return v;
}

// The pixels a picture's header declares, for the formats an SVG embeds; none for a header
// that says nothing readable (the helper's memory limit is what bounds those).
std::optional<std::uint64_t> declared_pixels(std::string_view b) {
  using namespace std::string_view_literals;
  auto area = [](std::uint64_t w, std::uint64_t h) { return w * h; };
  if (b.starts_with("\x89PNG\r\n\x1a\n"sv) && b.size() >= 24)
    return area(big_endian(b, 16, 4), big_endian(b, 20, 4));
  if ((b.starts_with("GIF87a"sv) || b.starts_with("GIF89a"sv)) && b.size() >= 10)
    return area(little_endian(b, 6, 2), little_endian(b, 8, 2));
  if (b.starts_with("BM"sv) && b.size() >= 26) {
    const auto h = std::int32_t(little_endian(b, 22, 4));
    return area(little_endian(b, 18, 4), std::uint64_t(h < 0 ? -std::int64_t(h) : h));
  }
  if (b.starts_with("RIFF"sv) && b.size() >= 30 && b.substr(8, 4) == "WEBP"sv) {
    const auto chunk = b.substr(12, 4);
    if (chunk == "VP8X"sv) return area(little_endian(b, 24, 3) + 1, little_endian(b, 27, 3) + 1);
    if (chunk == "VP8L"sv && b.size() >= 25) {
      const std::uint32_t bits = little_endian(b, 21, 4);
      return area((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    }
    if (chunk == "VP8 "sv)
      return area(little_endian(b, 26, 2) & 0x3FFF, little_endian(b, 28, 2) & 0x3FFF);
    return std::nullopt;
  }
  if (b.starts_with("\xff\xd8"sv)) {
    // Segments up to the first start-of-frame, which holds the size.
    std::size_t at = 2;
    while (at + 9 <= b.size()) {
      if (std::uint8_t(b[at]) != 0xFF) return std::nullopt;
      const std::uint8_t marker = std::uint8_t(b[at + 1]);
      if (marker == 0xFF) {
        ++at;
        continue;
      }
      const bool frame =
          marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) return area(big_endian(b, at + 7, 2), big_endian(b, at + 5, 2));
      at += 2 + big_endian(b, at + 2, 2);
    }
  }
  return std::nullopt;
}

std::string payload_of(std::string_view url) {
  const auto comma = url.find(',');
  if (comma == std::string_view::npos) return {};
  std::string meta(url.substr(0, comma));
  for (auto& c : meta) c = char(std::tolower(static_cast<unsigned char>(c)));
  const std::string_view data = url.substr(comma + 1);
  if (meta.ends_with(";base64")) {
    std::string out((data.size() / 4 + 1) * 3, '\0');
    gint state = 0;
    guint save = 0;
    out.resize(g_base64_decode_step(data.data(), data.size(), reinterpret_cast<guchar*>(out.data()),
                                    &state, &save));
    return out;
  }
  GBytes* bytes = g_uri_unescape_bytes(data.data(), gssize(data.size()), nullptr, nullptr);
  if (!bytes) return std::string(data);
  gsize n = 0;
  const auto* p = static_cast<const char*>(g_bytes_get_data(bytes, &n));
  std::string out(p ? p : "", n);
  g_bytes_unref(bytes);
  return out;
}

// Drawings inside drawings, each with pictures of its own: deeper than this is refused.
constexpr int kNestedDrawings = 8;

bool compressed(std::string_view b) { return b.size() >= 2 && b[0] == '\x1f' && b[1] == '\x8b'; }

// Markup, after an optional byte-order mark and blanks: a drawing embedded in the drawing.
bool markup(std::string_view b) {
  if (b.starts_with("\xef\xbb\xbf")) b.remove_prefix(3);
  while (!b.empty() && std::isspace(static_cast<unsigned char>(b.front()))) b.remove_prefix(1);
  return b.starts_with('<');
}

enum class Inner { Fit, TooLarge, Unchecked };

// Whether every picture the document embeds (in any href, and in the drawings it embeds)
// declares at most `most` pixels. A raster picture that does not say its size passes (the
// helper's memory limit bounds it); a drawing that cannot be read here, compressed or not
// parsed, is unchecked, as librsvg may still draw what the check never saw.
Inner inner_pictures_fit(std::string_view document, std::uint64_t most, int nesting = 0) {
  if (nesting > kNestedDrawings) return Inner::Unchecked;
  std::unique_ptr<xmlDoc, Unref> doc(xmlReadMemory(
      document.data(), static_cast<int>(std::min<std::size_t>(document.size(), INT32_MAX)), nullptr,
      nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT));
  if (!doc) return Inner::Unchecked;
  Inner fits = Inner::Fit;
  auto walk = [&](auto&& self, xmlNode* n, int depth) -> void {
    if (fits != Inner::Fit) return;
    if (depth > kDeepest) {
      fits = Inner::Unchecked;
      return;
    }
    if (auto href = attribute(n, "href")) {
      std::string_view url(*href);
      while (!url.empty() && std::isspace(static_cast<unsigned char>(url.front())))
        url.remove_prefix(1);
      if (url.size() > 5 && g_ascii_strncasecmp(url.data(), "data:", 5) == 0) {
        const std::string inner = payload_of(url.substr(5));
        if (auto pixels = declared_pixels(inner)) {
          if (*pixels > most) fits = Inner::TooLarge;
        } else if (compressed(inner)) {
          fits = Inner::Unchecked;
        } else if (markup(inner)) {
          fits = inner_pictures_fit(inner, most, nesting + 1);
        }
      }
    }
    for (xmlNode* c = n->children; c && fits == Inner::Fit; c = c->next) {
      if (c->type == XML_ELEMENT_NODE) {
        self(self, c, depth + 1);
      } else if (c->type == XML_ENTITY_REF_NODE && c->children) {
        for (xmlNode* e = c->children->children; e; e = e->next)
          if (e->type == XML_ELEMENT_NODE) self(self, e, depth + 1);
      }
    }
  };
  if (xmlNode* root = xmlDocGetRootElement(doc.get())) walk(walk, root, 0);
  return fits;
}

}  // namespace

double passes(std::string_view document) {
  refuse_outside_once();
  std::unique_ptr<xmlDoc, Unref> doc(xmlReadMemory(
      document.data(), static_cast<int>(std::min<std::size_t>(document.size(), INT32_MAX)), nullptr,
      nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT));
  // What libxml2 cannot read, librsvg will not draw either; it costs nothing to try.
  if (!doc) return 1;
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root) return 1;
  Estimate e(root);
  return e.passes(root);
}

std::pair<std::uint32_t, std::uint32_t> rendered_size(double w, double h, std::uint32_t largest,
                                                      double passes) {
  double s = std::min(double(largest) / std::max(w, h), 1.0);
  const double budget = kPixelBudget / std::max(passes, 1.0);
  if (w * s * h * s > budget) s *= std::sqrt(budget / (w * s * h * s));
  auto side = [s](double v) {
    const double out = std::ceil(v * s);
    return static_cast<std::uint32_t>(std::clamp(out, 1.0, 4294967295.0));
  };
  return {side(w), side(h)};
}

base::Result<Rgba, Error> render(std::string_view document, const Options& options) {
  refuse_outside_once();
  if (cancelled(options)) return base::err(Error{ErrorKind::Cancelled, {}});
  GError* error = nullptr;
  // From memory, so the handle has no base file: a reference to a path or a URL has nothing
  // to resolve against and is not loaded.
  std::unique_ptr<RsvgHandle, Unref> h(rsvg_handle_new_from_data(
      reinterpret_cast<const guint8*>(document.data()), gsize(document.size()), &error));
  if (!h) return base::err(Error{ErrorKind::NotParsed, message_of(error)});
  auto size = size_of(h.get());
  if (!size && !options.square) return base::err(Error{ErrorKind::NoSize, {}});
  if (!size) size = std::make_pair(double(*options.square), double(*options.square));
  // librsvg reads a compressed document (and a compressed drawing inside one) that libxml2
  // does not: the work estimate and the check of embedded pictures would see nothing of it.
  if (compressed(document)) return base::err(Error{ErrorKind::Unchecked, "compressed"});
  if (options.inner_pixels) {
    switch (inner_pictures_fit(document, options.inner_pixels)) {
      case Inner::Fit: break;
      case Inner::TooLarge:
        return base::err(Error{ErrorKind::InnerTooLarge, std::to_string(options.inner_pixels)});
      case Inner::Unchecked: return base::err(Error{ErrorKind::Unchecked, {}});
    }
  }

  const double cost = passes(document);
  std::uint32_t w = 0, hgt = 0;
  RsvgRectangle viewport{};
  if (options.square) {
    const double n = *options.square;
    const double k = n / std::max(size->first, size->second);
    const double dw = size->first * k, dh = size->second * k;
    viewport = RsvgRectangle{(n - dw) / 2, (n - dh) / 2, dw, dh};
    w = hgt = *options.square;
    if (n * n * cost > kPixelBudget) return base::err(Error{ErrorKind::TooMuchWork, {}});
  } else {
    std::tie(w, hgt) = rendered_size(size->first, size->second, options.largest_side, cost);
    if (cost > 1 && double(w) * double(hgt) < kSmallestPixels &&
        rendered_size(size->first, size->second, options.largest_side) != std::make_pair(w, hgt))
      return base::err(Error{ErrorKind::TooMuchWork, {}});
    viewport = RsvgRectangle{0, 0, double(w), double(hgt)};
  }
  if (w > options.largest_side || hgt > options.largest_side)
    return base::err(Error{ErrorKind::NoMemory, {}});

  std::unique_ptr<cairo_surface_t, Unref> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(hgt)));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    return base::err(Error{ErrorKind::NoMemory, {}});
  {
    std::unique_ptr<cairo_t, Unref> cr(cairo_create(surface.get()));
    if (!rsvg_handle_render_document(h.get(), cr.get(), &viewport, &error))
      return base::err(Error{ErrorKind::NotDrawn, message_of(error)});
  }
  if (cancelled(options)) return base::err(Error{ErrorKind::Cancelled, {}});
  cairo_surface_flush(surface.get());
  // Cairo keeps premultiplied colour in native-endian 32-bit words; the picture gets straight
  // colour in RGBA order.
  Rgba out;
  out.width = int(w);
  out.height = int(hgt);
  out.pixels.resize(std::size_t(w) * hgt * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (std::uint32_t y = 0; y < hgt; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
    std::uint8_t* dst = out.at(0, int(y));
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint32_t px = row[x];
      const unsigned a = px >> 24;
      unsigned rgb[3] = {(px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF};
      if (a != 255) {
        for (auto& ch : rgb) {
          ch = a == 0 ? 0 : static_cast<unsigned>(std::clamp(ch / (a / 255.0) + 0.5, 0.0, 255.0));
        }
      }
      dst[4 * x] = std::uint8_t(rgb[0]);
      dst[4 * x + 1] = std::uint8_t(rgb[1]);
      dst[4 * x + 2] = std::uint8_t(rgb[2]);
      dst[4 * x + 3] = std::uint8_t(a);
    }
  }
  return out;
}

std::string describe(const Error& e) {
  switch (e.kind) {
    case ErrorKind::NotParsed:
      return e.detail.empty() ? std::string("not an SVG document")
                              : "not an SVG document (" + e.detail + ")";
    case ErrorKind::NoSize: return "the drawing has no size";
    case ErrorKind::TooMuchWork: return "the drawing takes too much work to render";
    case ErrorKind::NoMemory: return "no memory for a picture of that size";
    case ErrorKind::NotDrawn:
      return e.detail.empty() ? std::string("the drawing cannot be rendered")
                              : "the drawing cannot be rendered (" + e.detail + ")";
    case ErrorKind::Cancelled: return "cancelled";
    case ErrorKind::InnerTooLarge:
      return "a picture inside the drawing is larger than " + e.detail + " pixels";
    case ErrorKind::Unchecked:
      return e.detail.empty()
                 ? std::string("the drawing cannot be checked before it is drawn")
                 : "the drawing cannot be checked before it is drawn (" + e.detail + ")";
    case ErrorKind::Crashed: return "the renderer stopped (" + e.detail + ")";
    case ErrorKind::MemoryLimit:
      return "the drawing needs more than " + e.detail + " MiB to render";
    case ErrorKind::TimeLimit: return "the drawing takes longer than " + e.detail + " s to render";
    case ErrorKind::NoHelper: return "the renderer cannot be started (" + e.detail + ")";
  }
  return {};
}

}  // namespace tarnwick::picture::svg
