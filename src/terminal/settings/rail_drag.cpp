/*
 * Gives any widget drag and drop for settings rows through two event filters, without subclassing
 * the widget. A Source watches the mouse, packs its Payload with mime_of() and runs the drag; a
 * Target unpacks it with payload_of(), accepts only its own kind and passes the payload to a
 * callback. The callback changes the settings; nothing here does. Both filters are children of the
 * widget they watch and go away with it.
 */
#include "terminal/settings/rail_drag.hpp"

#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/workspace/glyphs.hpp"

namespace tarnwick::settings::rail_drag {

namespace {

const QString kMime = QStringLiteral("application/x-tarnwick-settings-row");

QPixmap ghost(const Payload& p, qreal dpr) {
  const auto& pal = *ui::look::current().palette;
  // The pixmap is sized in device pixels but drawn in logical ones: at a ratio of 2 it is 536 by
  // 88, while the coordinates below stay within 268 by 44.
  QPixmap pix(QSize(268, 44) * dpr);
  pix.setDevicePixelRatio(dpr);
  pix.fill(Qt::transparent);
  QPainter g(&pix);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0, 0, 0, 60));
  g.drawRoundedRect(QRectF(4, 6, 260, 36), 6, 6);
  g.setPen(QPen(ui::qcolor(pal.border), 1));
  g.setBrush(ui::qcolor(pal.panel));
  // The half-pixel offset centres the 1-wide pen on whole pixels, which keeps the border sharp.
  g.drawRoundedRect(QRectF(0.5, 0.5, 260, 36), 6, 6);
  workspace::glyphs::paint(g, QRectF(12, 10, 16, 16), p.icon, pal.text_secondary, 16);
  g.setPen(ui::qcolor(pal.text));
  g.drawText(QRectF(38, 0, 214, 37), Qt::AlignVCenter | Qt::AlignLeft,
             QString::fromStdString(p.label));
  return pix;
}

class Source final : public QObject {
 public:
  Source(QWidget* w, Payload p) : QObject(w), widget_(w), payload_(std::move(p)) {
    w->setCursor(Qt::OpenHandCursor);
    w->installEventFilter(this);
  }

 protected:
  // Sees only events that reach the widget itself, so a press that a child such as a button
  // accepts starts no drag. Presses and short moves return false and go on to the widget.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton) pressed_ = m->position().toPoint();
    } else if (e->type() == QEvent::MouseButtonRelease) {
      pressed_.reset();
    } else if (e->type() == QEvent::MouseMove && pressed_) {
      auto* m = static_cast<QMouseEvent*>(e);
      // Horizontal and vertical travel are added: with a drag distance of 10, a move of 6 and 3 is
      // still a click, and 6 and 4 starts the drag.
      if ((m->position().toPoint() - *pressed_).manhattanLength() <
          QApplication::startDragDistance())
        return false;
      // Cleared before exec(), which blocks until the drag ends and takes the button release with
      // it. A press left set would start another drag on the next move.
      pressed_.reset();
      auto* drag = new QDrag(widget_);
      drag->setMimeData(mime_of(payload_));
      drag->setPixmap(ghost(payload_, widget_->devicePixelRatioF()));
      // The middle of the icon painted in ghost(), so the pointer holds the row by its icon.
      drag->setHotSpot(QPoint(20, 18));
      drag->exec(Qt::MoveAction);
      return true;
    }
    return false;
  }

 private:
  QWidget* widget_;
  Payload payload_;
  std::optional<QPoint> pressed_;
};

class Target final : public QObject {
 public:
  Target(QWidget* w, Kind kind, std::function<void(const Payload&)> drop)
      : QObject(w), widget_(w), kind_(kind), drop_(std::move(drop)) {
    w->setAcceptDrops(true);
    w->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // The enter and move events both derive from QDropEvent, so one cast serves both.
        auto* d = static_cast<QDropEvent*>(e);
        auto p = payload_of(d->mimeData());
        if (!p || p->kind != kind_) {
          d->ignore();
          return true;
        }
        d->acceptProposedAction();
        highlight(true);
        return true;
      }
      case QEvent::DragLeave: highlight(false); return true;
      case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        // The highlight goes first and the callback last, so the widget is not touched after the
        // callback has changed the settings.
        highlight(false);
        auto p = payload_of(d->mimeData());
        if (!p || p->kind != kind_) {
          d->ignore();
          return true;
        }
        d->acceptProposedAction();
        drop_(*p);
        return true;
      }
      default: return false;
    }
  }

 private:
  void highlight(bool on) {
    // Switching off only stops the background fill; the tinted palette stays set but is no longer
    // painted by it.
    widget_->setAutoFillBackground(on);
    if (on) {
      QPalette p = widget_->palette();
      QColor c = ui::qcolor(ui::look::current().palette->accent);
      c.setAlpha(40);
      p.setColor(QPalette::Window, c);
      widget_->setPalette(p);
    }
    widget_->update();
  }

  QWidget* widget_;
  Kind kind_;
  std::function<void(const Payload&)> drop_;
};

}  // namespace

QMimeData* mime_of(const Payload& p) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // payload_of() reads the fields in this same order, so the two must change together.
  out << static_cast<qint32>(p.kind) << QString::fromStdString(p.id)
      << QString::fromStdString(p.label) << QString::fromStdString(p.icon);
  auto* m = new QMimeData;
  m->setData(kMime, bytes);
  return m;
}

std::optional<Payload> payload_of(const QMimeData* mime) {
  if (!mime || !mime->hasFormat(kMime)) return std::nullopt;
  QDataStream in(mime->data(kMime));
  qint32 kind = 0;
  QString id, label, icon;
  in >> kind >> id >> label >> icon;
  // Short data sets the stream's status, and the range test comes before the cast, so a Payload
  // never holds a kind outside 0 to Profile.
  if (in.status() != QDataStream::Ok || kind < 0 || kind > static_cast<qint32>(Kind::Profile))
    return std::nullopt;
  return Payload{static_cast<Kind>(kind), id.toStdString(), label.toStdString(),
                 icon.toStdString()};
}

// The widget owns the filter as its QObject parent, so the pointer need not be kept.
void source(QWidget* w, Payload p) { new Source(w, std::move(p)); }

void target(QWidget* w, Kind kind, std::function<void(const Payload&)> drop) {
  new Target(w, kind, std::move(drop));
}

}  // namespace tarnwick::settings::rail_drag
