#pragma once

// The image tab as drawn: a toolbar (icon, remote path, size, the fit toggle) and a body on the
// window background that shows "Reading…", the failure, or the picture fitted or at actual
// size (then it scrolls).

#include <QWidget>
#include <memory>

class QScrollArea;

namespace tarnwick::ui::controls {
class Text;
class SvgIcon;
}  // namespace tarnwick::ui::controls

namespace tarnwick::content::image_view {

class ImageTab;
class Canvas;

class ImageView : public QWidget {
 public:
  explicit ImageView(std::weak_ptr<ImageTab> tab, QWidget* parent = nullptr);
  void refresh();

  QWidget* fit_toggle() const { return fit_; }
  const ui::controls::Text* fit_label() const { return fit_label_; }
  const ui::controls::Text* size_label() const { return size_; }
  // Where the picture is drawn, in the body's canvas; empty without a picture.
  QRectF picture_rect() const;
  QScrollArea* body() const { return body_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  std::weak_ptr<ImageTab> tab_;
  ui::controls::SvgIcon* icon_ = nullptr;
  ui::controls::Text* path_ = nullptr;
  ui::controls::Text* size_ = nullptr;
  QWidget* fit_ = nullptr;
  ui::controls::SvgIcon* fit_icon_ = nullptr;
  ui::controls::Text* fit_label_ = nullptr;
  QScrollArea* body_ = nullptr;
  Canvas* canvas_ = nullptr;
};

}  // namespace tarnwick::content::image_view
