#pragma once

// The pieces the monitor page is drawn with: a card frame with its title row, a one-line text
// cell of any size and alignment, and the row of per-processor cells. Each keeps the values it
// shows, so tests read what a user sees.

#include <string>
#include <vector>

#include <QScrollArea>
#include <QWidget>

#include "theme/color.hpp"

class QVBoxLayout;
class QHBoxLayout;

namespace tarnwick::content::sysinfo::view {

// One line of text, cut with an ellipsis when it does not fit.
class Cell : public QWidget {
 public:
  struct Style {
    float px = 12, line = 16;
    bool mono = false;
    bool right = false;
  };
  static constexpr Style kSmall{12, 16, false, false};
  static constexpr Style kMono{12, 16, true, false};
  static constexpr Style kLabel{13, 20, false, false};
  static constexpr Style kHeadline{15, 22, false, false};

  Cell(Style style, theme::Color color, QWidget* parent = nullptr);
  void set(std::string text, theme::Color color);
  const std::string& text() const { return text_; }
  theme::Color color() const { return color_; }
  // The text as painted at the present width: with an ellipsis when cut.
  QString shown() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // A cell that may shrink below its text (the text is cut); one that may not.
  void set_shrinks(bool on);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QFont font() const;
  Style style_;
  theme::Color color_;
  std::string text_;
  bool shrinks_ = true;
};

// A card: rounded frame, the title on the left of its first row and an optional headline on
// the right; the owner adds rows to `rows()`.
class Card : public QWidget {
 public:
  Card(const std::string& title, QWidget* parent = nullptr);
  QVBoxLayout* rows() const { return rows_; }
  void set_headline(QWidget* headline);
  Cell* title() const { return title_; }
  void restyle();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QVBoxLayout* rows_;
  QHBoxLayout* head_;
  Cell* title_;
};

// One cell per processor, filled from the bottom to its busy fraction; wraps onto more lines
// in a narrow card.
class Cores : public QWidget {
 public:
  explicit Cores(QWidget* parent = nullptr);
  void set(std::vector<float> busy);
  const std::vector<float>& busy() const { return busy_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The colour of the cell for a busy fraction.
  static theme::Color fill_of(float busy);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int per_line(int width) const;
  std::vector<float> busy_;
};

// The row of cards: a wrapping row in which the cards of a line share its width equally, none
// narrower than `min_width`, and are as high as the highest of their line.
class CardRow : public QWidget {
 public:
  CardRow(std::vector<QWidget*> cards, int min_width, int gap, QWidget* parent = nullptr);
  // Widths and heights again, after the cards' contents changed.
  void fit();
  // Cards side by side at this width.
  int per_line(int width) const;
  // As narrow as one card: the cards' own widths follow the row's, never the other way round.
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  std::vector<QWidget*> cards_;
  int min_width_, gap_;
  bool fitting_ = false;
};

// Holds a table that needs more width than a narrow card gives: the table scrolls sideways
// inside the card, so the page never grows wider than its pane and the other cards keep their
// right edges (and headlines) in view. As tall as the table, plus the bar when one is needed.
class SideScroll : public QScrollArea {
 public:
  explicit SideScroll(QWidget* table, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // Whether the table is wider than the room it has.
  bool cut() const;

 protected:
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  int height_needed() const;
  bool was_cut_ = false;
};

}  // namespace tarnwick::content::sysinfo::view
