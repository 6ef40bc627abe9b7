#pragma once
// One card of the colour-schemes page: a terminal-like sample in the scheme's own colours, its
// swatches, the name with an "In use" or "Mine" badge, and a menu button. The whole card is one
// painted widget; its 2 px border fades to the strong border under the pointer (a card in use
// keeps a text-coloured one). A click on the card chooses the scheme; the menu button is a
// child of its own, so its click never reaches the card.

#include <cstddef>
#include <string>

#include <QPoint>
#include <QRectF>

#include "terminal/ui/apart.hpp"
#include "terminal/ui/fade.hpp"
#include "theme/palette.hpp"
#include "theme/scheme.hpp"

namespace tarnwick::settings {

enum class Badge : unsigned char { None, InUse, Mine };

// The ⋯ button of a card; it tells where in the window it was clicked.
class CardMore : public ui::motion::Fade {
  Q_OBJECT

 public:
  CardMore(const theme::UiPalette& p, QWidget* parent);
  QPoint clicked_at() const { return clicked_at_; }

 protected:
  void mouseReleaseEvent(QMouseEvent*) override;
  void paint_content(QPainter&) override;

 private:
  const theme::UiPalette* palette_;
  QPoint clicked_at_;
};

class SchemeCard : public ui::motion::Fade {
  Q_OBJECT

 public:
  static constexpr int kHeight = 113;

  SchemeCard(std::size_t index, const theme::TerminalScheme& scheme, Badge badge,
             const theme::UiPalette& p, QWidget* parent = nullptr);
  std::size_t index() const { return index_; }
  const theme::TerminalScheme& scheme() const { return *scheme_; }
  Badge badge() const { return badge_; }
  // The badge's text and the name as drawn at the current width (cut with "…" when too long).
  std::string badge_text() const;
  QString shown_name() const;
  // Where the badge is drawn: on the name row beside the name when the name fits there whole,
  // else on a chip in the preview's top right corner.
  QRectF badge_box() const;
  bool badge_on_name_row() const;
  CardMore* more() const { return more_; }
  // What the names of the other cards share with this one's: a name cut keeps where it differs
  // ("Tarnwick Dark" and "Tarnwick Light" stay two names in a narrow grid).
  void set_apart(ui::apart::Shared shared);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {120, kHeight}; }

 protected:
  void paint_content(QPainter&) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  QRectF name_box() const;
  QRectF name_box(bool beside_badge) const;
  qreal badge_width() const;
  QString name() const;

  std::size_t index_;
  const theme::TerminalScheme* scheme_;
  Badge badge_;
  const theme::UiPalette* palette_;
  CardMore* more_;
  ui::apart::Shared apart_;
};

}  // namespace tarnwick::settings
