#pragma once
// The scheme select box of the colour-schemes page: a field that shows a chosen name, and the
// list of every scheme that drops down below it as a raised child of the window. The field keeps
// nothing but what it shows; which list is open is the dialog's page state.

#include <functional>
#include <string>

#include <QPoint>
#include <QWidget>

#include "terminal/schemes/scheme_list.hpp"
#include "terminal/settings/swatches.hpp"
#include "theme/palette.hpp"

namespace tarnwick::settings {

class SchemeField : public QWidget {
 public:
  static constexpr int kHeight = 28;
  // Where the list starts, below the field's top-left corner.
  static constexpr int kListOffset = 32;

  SchemeField(std::string id, std::string name, int width, bool open, const theme::UiPalette& p,
              QWidget* parent = nullptr);
  void set_on_click(std::function<void()> fn) { on_click_ = std::move(fn); }
  void set_open(bool open);
  bool open() const { return open_; }
  const std::string& name() const { return name_; }
  // The name as drawn at the field's width.
  QString shown_name() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  QRectF name_box() const;

  std::string name_;
  bool open_;
  const theme::UiPalette* palette_;
  std::function<void()> on_click_;
  bool pressed_ = false;
};

// The list ("scheme-menu"): a row per scheme of `list` in order, `width` wide, made a child of
// `window` at `at` (window coordinates). It scrolls when the window is too short for every row
// and stays 8 px inside the window.
QWidget* scheme_list(QWidget* window, QPoint at, int width, const schemes::SchemeList& list,
                     const theme::UiPalette& p, schemes::PickFn pick);

}  // namespace tarnwick::settings
