#pragma once

// Icons drawn from SVG assets and tinted with one colour.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QPixmap>
#include <QRectF>
#include <QWidget>

#include "terminal/ui/styles.hpp"

class QPainter;

namespace tarnwick::ui::controls {

// The asset path of an interface icon in the current pack and style
// ("icons/tarnwick/regular/check.svg" with the built-in icons).
std::string icon_path(std::string_view name);
// Whether an asset path is drawn in its own colours rather than tinted: a file pack's drawings.
bool own_colours(std::string_view path);
// The program's own icons, which never change with the chosen pack ("icons/check.svg").
std::string own_icon_path(std::string_view name);
// Whether an asset path names an icon the program carries.
bool has_icon(std::string_view path);

// Where icons that are not among the kit's own drawings come from: the SVG document of an asset
// path, none when there is no such asset. The program installs its icon assets here at start, so
// menus and lists draw every icon the window chrome draws.
using AssetSource = std::function<std::optional<std::string>(std::string_view path)>;
void set_asset_source(AssetSource source);

// The tinted icon at `size` logical pixels for a device pixel ratio; made once per key.
QPixmap tinted(std::string_view path, Color color, float size, qreal dpr);
void paint_icon(QPainter& p, const QRectF& box, std::string_view path, Color color, float size);

// An icon as a fixed-size widget.
class SvgIcon : public QWidget {
 public:
  SvgIcon(std::string path, Color color, float size, QWidget* parent = nullptr);
  void set(std::string path, Color color);
  const std::string& path() const { return path_; }
  Color color() const { return color_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::string path_;
  Color color_;
  float size_;
};

// The icon of a remote or local file by its name: the current file pack's drawing for it (in its
// own colours; `light` picks a pack's light drawing), or with plain the interface icon of the
// name's kind ("folder", "file-code", …), tinted. An installed lookup is asked first; an empty
// path from it falls through to the packs.
using FileIconLookup = std::function<std::string(std::string_view name, bool folder, bool light)>;
void set_file_icon_lookup(FileIconLookup lookup);
std::string file_icon_path(std::string_view name, bool folder, bool light);

SvgIcon* svg_icon(std::string path, Color color, float size, QWidget* parent = nullptr);
SvgIcon* file_icon(std::string_view name, bool folder, bool light, Color color, float size,
                   QWidget* parent = nullptr);
SvgIcon* icon(std::string_view name, Color color, float size, QWidget* parent = nullptr);
SvgIcon* own_icon(std::string_view name, Color color, float size, QWidget* parent = nullptr);

}  // namespace tarnwick::ui::controls
