// The App icon page: three tiles (the built-in icon, the classic ">_" and the user's own
// picture) and the upload button. A picture the user chooses goes to the shell, which opens the
// crop dialog and hands back the cut picture; the page keeps it beside the working copy, and
// the shell writes `app-icon.png` only when the settings are applied.

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/form.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;
using config::settings::AppIcon;

namespace {

// A 92-px column: the picture at 40 × 40 (or, for a custom tile without one, a plus box) and
// the label under it.
class Tile : public QWidget {
 public:
  Tile(const char* id, std::string label, QImage picture, bool chosen, std::function<void()> click)
      : label_(std::move(label)),
        picture_(std::move(picture)),
        chosen_(chosen),
        click_(std::move(click)) {
    setObjectName(QString::fromLatin1(id));
    setFixedSize(92, 76);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
  }
  bool chosen() const { return chosen_; }
  bool has_picture() const { return !picture_.isNull(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const ui::Color fill = chosen_ ? pal().active : underMouse() ? pal().hover : ui::Color{0};
    p.setPen(QPen(ui::qcolor(chosen_ ? pal().border_strong : pal().border), 1));
    p.setBrush(fill.a() ? QBrush(ui::qcolor(fill)) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(box, 8, 8);
    const QRectF art((width() - 40) / 2.0, 10, 40, 40);
    if (!picture_.isNull()) {
      p.drawImage(art, picture_);
    } else {
      p.setPen(QPen(ui::qcolor(pal().border_strong), 1));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(art.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
      // The 16-px plus, drawn here: it is the same in every icon pack.
      const QPointF c = art.center();
      p.setPen(QPen(ui::qcolor(pal().text_muted), 1.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(c.x() - 6, c.y()), QPointF(c.x() + 6, c.y()));
      p.drawLine(QPointF(c.x(), c.y() - 6), QPointF(c.x(), c.y() + 6));
    }
    const QFont f = ui::text_font(ui::TextKind::Small);
    p.setFont(f);
    p.setPen(ui::qcolor(chosen_ ? pal().text : pal().text_muted));
    p.drawText(
        QRectF(4, 54, width() - 8, 16), Qt::AlignCenter,
        QFontMetrics(f).elidedText(QString::fromStdString(label_), Qt::ElideRight, width() - 8));
  }
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && click_)
      click_();
  }

 private:
  std::string label_;
  QImage picture_;
  bool chosen_;
  std::function<void()> click_;
};

}  // namespace

void SettingsDialog::take_icon_tiles() {
  IconTiles next = env_.icon_tiles ? env_.icon_tiles() : IconTiles{};
  // The picture shown stays until the read of the file answers.
  if (!next.custom && icon_tiles_) next.custom = std::move(icon_tiles_->custom);
  icon_tiles_ = std::move(next);
  const std::uint64_t read = ++custom_icon_read_;
  if (!env_.read_custom_icon) return;
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  env_.read_custom_icon([weak, read](std::optional<QImage> custom) {
    auto d = weak.lock();
    if (!d || read != d->custom_icon_read_ || !d->icon_tiles_) return;
    d->icon_tiles_->custom = std::move(custom);
    d->changed();
  });
}

QWidget* SettingsDialog::page_app_icon() {
  if (!icon_tiles_) take_icon_tiles();
  const IconTiles& tiles = *icon_tiles_;
  const bool custom = tiles.custom && !tiles.custom->isNull();
  const AppIcon chosen = working_.app_icon;
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  auto choose = [weak](AppIcon icon) {
    return [weak, icon] {
      if (auto d = weak.lock()) d->edit([icon](config::Settings& s) { s.app_icon = icon; });
    };
  };
  auto pick = [weak] {
    if (auto d = weak.lock()) d->pick_icon();
  };
  std::vector<QWidget*> parts{
      new Tile("icon-tarnwick", str(K::settings_app_icon_tarnwick), tiles.mark,
               chosen == AppIcon::Tarnwick, choose(AppIcon::Tarnwick)),
      new Tile("icon-classic", str(K::settings_app_icon_classic), tiles.classic,
               chosen == AppIcon::Classic, choose(AppIcon::Classic)),
      new Tile(
          "icon-custom", str(K::settings_app_icon_custom), custom ? *tiles.custom : QImage(),
          chosen == AppIcon::Custom,
          custom ? std::function<void()>(choose(AppIcon::Custom)) : std::function<void()>(pick)),
      button("icon-upload", ui::Btn::Secondary,
             str(custom ? K::settings_app_icon_change : K::settings_app_icon_upload), pick)};
  auto* tiles_line = line(parts, 10);
  static_cast<QBoxLayout*>(tiles_line->layout())->addStretch(1);
  std::vector<QWidget*> content{tiles_line};
  if (icon_error_) {
    auto* e = ui::controls::small(*icon_error_, pal().danger);
    e->setObjectName(QStringLiteral("icon-error"));
    e->set_wrap_to_width(true);
    content.push_back(e);
  }
  return column(
      {heading(str(K::settings_nav_icons), str(K::settings_icons_sub)),
       card({ui::form::form_row_top(pal(), str(K::settings_app_icon), str(K::settings_app_icon_sub),
                                    column(content, 8))})});
}

void SettingsDialog::pick_icon() {
  icon_error_.reset();
  changed();
  if (!env_.pick_file) return;
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  env_.pick_file([weak](std::optional<std::filesystem::path> chosen) {
    auto d = weak.lock();
    if (!d || !chosen || chosen->empty()) return;
    d->report(event::CropIcon{*chosen});
  });
}

void SettingsDialog::set_icon_error(std::string text) {
  icon_error_ = std::move(text);
  changed();
}

void SettingsDialog::icon_stored(QImage picture, QByteArray png) {
  if (!icon_tiles_) take_icon_tiles();
  ++custom_icon_read_;
  icon_tiles_->custom = std::move(picture);
  pending_icon_ = std::move(png);
  icon_error_.reset();
  working_.app_icon = AppIcon::Custom;
  changed();
}

void SettingsDialog::icon_written() {
  pending_icon_.reset();
  // The tile reads the file again: it is what every window now shows.
  take_icon_tiles();
}

}  // namespace tarnwick::settings
