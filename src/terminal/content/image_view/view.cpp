/*
 * Draws an image tab: a toolbar above a scroll area whose canvas paints the picture or a centred
 * message. The tab is held weakly and read again at each paint, click and refresh, so the view
 * neither keeps it alive nor holds a copy of the picture. refresh() carries the tab's state into
 * the labels, the toggle and the canvas size, so it has to run after the tab changes; painting
 * alone leaves those as they were.
 */
#include "terminal/content/image_view/view.hpp"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/peer_text.hpp"
#include "i18n/i18n.hpp"
#include "terminal/content/image_view/image_tab.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::content::image_view {

namespace {

namespace c = ui::controls;
using i18n::Key;

// Asked for at each use rather than kept, so a repaint or refresh() takes its colours from the
// look that is current by then.
const ui::UiPalette& look_palette() { return ui::look::current().panel_palette(false); }
constexpr int kPad = 12;

}  // namespace

// The body's content: the message or the picture, centred.
class Canvas : public QWidget {
 public:
  explicit Canvas(std::weak_ptr<ImageTab> tab) : tab_(std::move(tab)) {}

  // The picture's natural size: the probed dimensions, else the decoded image's.
  QSize natural() const {
    auto t = tab_.lock();
    if (!t) return {};
    if (t->dimensions()) return QSize(int(t->dimensions()->width), int(t->dimensions()->height));
    return t->picture().size();
  }

  // Empty when the tab is gone, not Ready, or has no picture with a size. paintEvent() relies on
  // that to draw nothing.
  QRectF picture_rect() const {
    auto t = tab_.lock();
    if (!t || t->state() != State::Ready || t->picture().isNull()) return {};
    const QSize n = natural();
    if (n.isEmpty()) return {};
    const QRectF room = QRectF(rect()).adjusted(kPad, kPad, -kPad, -kPad);
    double scale = 1;
    // Fitting shrinks a picture to the room and never grows it past its own pixels.
    if (t->fit()) scale = std::min({room.width() / n.width(), room.height() / n.height(), 1.0});
    // With a canvas of 424x324 the room is 400x300. Fitting an 800x400 picture takes the least of
    // 0.5, 0.75 and 1, so it is drawn at 400x200 from (12, 62). A canvas of 24 pixels or less on a
    // side gives a scale of zero or below, and the rect then counts as empty.
    const QSizeF drawn(n.width() * scale, n.height() * scale);
    return QRectF(room.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto& pal = look_palette();
    p.fillRect(rect(), ui::qcolor(pal.window));
    auto t = tab_.lock();
    if (!t) return;
    if (t->state() == State::Ready) {
      const QRectF r = picture_rect();
      if (!r.isEmpty()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The rect follows the probed dimensions, so an image decoded at another size is scaled
        // into it.
        p.drawImage(r, t->picture());
      }
      // A Ready tab never falls through to the message, even when its rect is empty.
      return;
    }
    // Every state other than Ready and Failed shows the loading text.
    const bool failed = t->state() == State::Failed;
    const std::string message =
        failed ? t->failure().value_or(std::string()) : std::string(i18n::t(Key::editor_loading));
    p.setPen(ui::qcolor(failed ? pal.danger : pal.text_muted));
    QFont f = font();
    f.setPixelSize(12);
    p.setFont(f);
    p.drawText(rect().adjusted(kPad, kPad, -kPad, -kPad), Qt::AlignCenter | Qt::TextWordWrap,
               QString::fromStdString(message));
  }

 private:
  std::weak_ptr<ImageTab> tab_;
};

ImageView::ImageView(std::weak_ptr<ImageTab> tab, QWidget* parent)
    : QWidget(parent), tab_(std::move(tab)) {
  setObjectName(QStringLiteral("image"));
  setFocusPolicy(Qt::StrongFocus);
  const auto& p = look_palette();
  auto t = tab_.lock();
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  // Widgets made without a parent here are adopted by the layout or scroll area that takes them,
  // which then decides when they are deleted.
  auto* bar = new QWidget;
  bar->setFixedHeight(36);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(10, 0, 10, 0);
  row->setSpacing(8);
  icon_ = c::svg_icon(c::icon_path("image"), p.text_muted, 14);
  row->addWidget(icon_);
  path_ = c::mono(t ? base::peer_name(t->file().path) : std::string(), p.text_secondary);
  path_->set_elide(true);
  // Ignored keeps a long path from widening the tab: the label takes the width left over by its
  // neighbours and elides the rest.
  path_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(path_, 1);
  size_ = c::small(std::string(), p.text_muted);
  row->addWidget(size_);
  auto* fit = new ui::motion::Fade(std::nullopt, p.hover, 6, bar);
  fit->setObjectName(QStringLiteral("image-fit"));
  fit->setCursor(Qt::PointingHandCursor);
  fit->setFixedHeight(26);
  auto* fit_row = new QHBoxLayout(fit);
  fit_row->setContentsMargins(8, 0, 8, 0);
  fit_row->setSpacing(4);
  fit_icon_ = c::svg_icon(c::icon_path("fit"), p.text_secondary, 13);
  fit_row->addWidget(fit_icon_);
  fit_label_ = c::small(std::string(), p.text_secondary);
  fit_row->addWidget(fit_label_);
  // The click changes only the tab. The toggle's label and the canvas size follow at the next
  // refresh().
  QObject::connect(fit, &ui::motion::Fade::clicked, fit, [weak = tab_] {
    if (auto t = weak.lock()) t->toggle_fit();
  });
  fit_ = fit;
  row->addWidget(fit_);
  root->addWidget(bar);

  body_ = new QScrollArea;
  body_->setObjectName(QStringLiteral("image-body"));
  body_->setFrameShape(QFrame::NoFrame);
  body_->setAlignment(Qt::AlignCenter);
  canvas_ = new Canvas(tab_);
  body_->setWidget(canvas_);
  root->addWidget(body_, 1);
  // The size and toggle labels were made empty and get their first text here, so this must come
  // after the canvas exists.
  refresh();
}

QRectF ImageView::picture_rect() const { return canvas_->picture_rect(); }

void ImageView::refresh() {
  auto t = tab_.lock();
  if (!t) return;
  const auto& p = look_palette();
  size_->set_text(t->size_line());
  size_->set_color(p.text_muted);
  path_->set_color(p.text_secondary);
  fit_label_->set_text(std::string(i18n::t(t->fit() ? Key::image_actual : Key::image_fit)));
  // While loading and after a refusal there is no picture to fit or to show at actual size.
  const bool acts = t->shows_picture();
  fit_->setEnabled(acts);
  fit_->setCursor(acts ? Qt::PointingHandCursor : Qt::ArrowCursor);
  fit_label_->set_color(acts ? p.text_secondary : p.text_muted);
  fit_icon_->set(c::icon_path("fit"), acts ? p.text_secondary : p.text_muted);
  QPalette bg = body_->palette();
  bg.setColor(QPalette::Window, ui::qcolor(p.window));
  body_->setPalette(bg);
  const QSize natural = canvas_->natural();
  // natural() can give a size before the tab is Ready, so the state is tested too; a message is
  // laid out in the visible area and does not scroll.
  const bool scrolls = !t->fit() && t->state() == State::Ready && !natural.isEmpty();
  if (scrolls) {
    // Goes before the resize below: a resizable scroll area would force the canvas back to the
    // viewport's size.
    body_->setWidgetResizable(false);
    body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    body_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    canvas_->setMinimumSize(0, 0);
    canvas_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The padding is added on both sides: an 800x600 picture gets a canvas of 824x624, and
    // picture_rect() at scale 1 then starts at (12, 12).
    canvas_->resize(natural + QSize(2 * kPad, 2 * kPad));
  } else {
    body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body_->setWidgetResizable(true);
  }
  canvas_->update();
  update();
}

void ImageView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const auto& pal = look_palette();
  p.fillRect(rect(), ui::qcolor(pal.panel));
  // Row 35 is the last one of the 36-pixel toolbar, so the line separates it from the body.
  p.fillRect(0, 35, width(), 1, ui::qcolor(pal.border));
}

// Accepts every button, so no press travels on to the parent widget; only the right one opens the
// menu, at a point given in the top-level window's coordinates.
void ImageView::mousePressEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() != Qt::RightButton) return;
  if (auto t = tab_.lock()) {
    const QPoint at = mapTo(window(), e->position().toPoint());
    t->open_menu(float(at.x()), float(at.y()));
  }
}

}  // namespace tarnwick::content::image_view
