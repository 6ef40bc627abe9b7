#pragma once

// What the two pickers (saved connections, local profiles) share: the list under the search
// field, as tall as its rows up to 320 px and then scrolling, refilled on every change of the
// filter, with a muted line when nothing matches.

#include <functional>
#include <string>

#include <QScrollArea>

class QLineEdit;

namespace tarnwick::dialogs::pick_list {

inline constexpr int kListMax = 320;
inline constexpr int kRowHeight = 36, kRowPad = 10, kRowGap = 10;
inline constexpr float kIcon = 16;
inline constexpr float kWidth = 520;

class List : public QScrollArea {
 public:
  // `name` is the list's object name; its rows box is "<name>-rows".
  explicit List(const QString& name);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // Replaces the rows: `make(i)` for i in 0..count-1, or the "No matching connections" line
  // (named `empty_name`) when there are none.
  void fill(std::size_t count, const std::function<QWidget*(std::size_t)>& make,
            const QString& empty_name);

 private:
  QString name_;
};

// The picker's card: the search field over `list`, a Cancel button and the frame's close button
// both running `cancel`. `fill` runs once the list is in place.
QWidget* card(const std::string& title, QLineEdit* input, List* list,
              const std::function<void()>& fill, std::function<void()> cancel);

// The text lower-cased for the filters: trimmed, full Unicode lower case.
QString query_of(const QString& typed);

}  // namespace tarnwick::dialogs::pick_list
