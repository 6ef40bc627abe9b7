/*
 * Turns icon names into paths and paths into pixmaps. A path is looked up in the Qt resources
 * first and then in the installed asset source; `tinted` renders the SVG it finds, recolours it
 * unless the path belongs to a file pack, and keeps the pixmap. `paint_icon` draws that pixmap
 * centred in a box, and `SvgIcon` wraps it as a widget. The asset source, the file icon lookup and
 * the pixmap cache are shared by the whole process and have no lock, so they belong to the UI
 * thread.
 */
#include "terminal/ui/icon.hpp"

#include <map>
#include <tuple>

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include "icons/current.hpp"
#include "icons/files.hpp"
#include "icons/kinds.hpp"
#include "icons/paths.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::ui::controls {
namespace {

QString resource(std::string_view path) {
  return QStringLiteral(":/") + QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

AssetSource& source() {
  // Built on first use, and empty until a source is installed; callers test it before calling.
  static AssetSource s;
  return s;
}

// The kit's own drawing of the path, else the installed source's.
std::optional<QByteArray> document(std::string_view path) {
  QFile own(resource(path));
  if (own.open(QIODevice::ReadOnly)) return own.readAll();
  if (source()) {
    if (auto svg = source()(path)) return QByteArray::fromStdString(*svg);
  }
  return std::nullopt;
}

FileIconLookup& file_lookup() {
  static FileIconLookup l;
  return l;
}

}  // namespace

// Install the source before icons are drawn: `tinted` keeps what it rendered, including the blank
// pixmap of a path that was not found.
void set_asset_source(AssetSource s) { source() = std::move(s); }

void set_file_icon_lookup(FileIconLookup lookup) { file_lookup() = std::move(lookup); }

std::string file_icon_path(std::string_view name, bool folder, bool light) {
  if (file_lookup()) {
    // An empty path means the lookup has no answer, and the choice falls through to the file pack.
    if (auto path = file_lookup()(name, folder, light); !path.empty()) return path;
  }
  // The current file pack's drawing; with plain, or one it has none for, the kind's interface
  // icon in the current pack.
  if (const auto* pack = icons::files::file_pack(icons::current().files)) {
    // The pack is asked for the drawing itself, so a path is returned only when there is something
    // to draw.
    if (pack->svg(pack->icon(name, folder, light), light))
      return icons::pack_file_icon_path(pack->id, name, folder, light);
  }
  return icon_path(icons::kinds::kind(name, folder));
}

std::string icon_path(std::string_view name) { return icons::icon_path(name); }

// Searching backwards from position 0 tests the prefix alone.
bool own_colours(std::string_view path) { return path.rfind("file-icons/", 0) == 0; }

std::string own_icon_path(std::string_view name) { return "icons/" + std::string(name) + ".svg"; }

bool has_icon(std::string_view path) {
  return QFile::exists(resource(path)) || (source() && source()(path).has_value());
}

QPixmap tinted(std::string_view path, Color color, float size, qreal dpr) {
  // The UI thread draws every icon of every list row each repaint; decoding once per key keeps
  // that to a lookup.
  using Key = std::tuple<std::string, uint32_t, int>;
  static std::map<Key, QPixmap> cache;
  // Rounds to whole device pixels: size 13 at ratio 1.25 is 16.25 and gives 16. At least 1 keeps
  // the image valid for a tiny size.
  const int px = std::max(1, static_cast<int>(size * dpr + 0.5));
  Key key{std::string(path), color.value, px};
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const auto svg = document(path);
  QSvgRenderer renderer(svg ? *svg : QByteArray());
  // With no document or a broken one the image stays transparent, and that blank result is cached
  // too.
  if (svg && renderer.isValid()) {
    QPainter p(&image);
    renderer.render(&p, QRectF(0, 0, px, px));
    // An interface drawing's own colours only give the shape; the colour is ours. A file pack's
    // drawings keep theirs.
    if (!own_colours(path)) {
      // SourceIn keeps the alpha already drawn and replaces its colour, so soft edges stay soft.
      p.setCompositionMode(QPainter::CompositionMode_SourceIn);
      p.fillRect(image.rect(), qcolor(color));
    }
  }
  QPixmap pixmap = QPixmap::fromImage(std::move(image));
  pixmap.setDevicePixelRatio(dpr);
  return cache.emplace(std::move(key), pixmap).first->second;
}

void paint_icon(QPainter& p, const QRectF& box, std::string_view path, Color color, float size) {
  const QPixmap pm = tinted(path, color, size, p.device()->devicePixelRatioF());
  // Centred in logical pixels: a size of 16 in a box 32 wide starts 8 from its left edge.
  const QPointF at(box.x() + (box.width() - size) / 2, box.y() + (box.height() - size) / 2);
  p.drawPixmap(at, pm);
}

SvgIcon::SvgIcon(std::string path, Color color, float size, QWidget* parent)
    : QWidget(parent), path_(std::move(path)), color_(color), size_(size) {
  setFixedSize(sizeHint());
  // Clicks and hovering go to the widget beneath, so an icon on a button does not block it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SvgIcon::set(std::string path, Color color) {
  // Avoids a repaint when nothing changed. The size is fixed at construction, so a new path is
  // drawn at the old size.
  if (path == path_ && color == color_) return;
  path_ = std::move(path);
  color_ = color;
  update();
}

QSize SvgIcon::sizeHint() const {
  const int s = static_cast<int>(size_ + 0.5f);
  return {s, s};
}

void SvgIcon::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paint_icon(p, rect(), path_, color_, size_);
}

SvgIcon* svg_icon(std::string path, Color color, float size, QWidget* parent) {
  return new SvgIcon(std::move(path), color, size, parent);
}
SvgIcon* file_icon(std::string_view name, bool folder, bool light, Color color, float size,
                   QWidget* parent) {
  // `color` shows only when the chosen path is not a file pack's, since `tinted` leaves those
  // drawings as they are.
  return svg_icon(file_icon_path(name, folder, light), color, size, parent);
}
SvgIcon* icon(std::string_view name, Color color, float size, QWidget* parent) {
  return svg_icon(icon_path(name), color, size, parent);
}
SvgIcon* own_icon(std::string_view name, Color color, float size, QWidget* parent) {
  return svg_icon(own_icon_path(name), color, size, parent);
}

}  // namespace tarnwick::ui::controls
