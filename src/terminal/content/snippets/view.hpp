#pragma once

// The snippets tab as drawn: the target line, the group strip, the search row, the error line,
// the list and the variables bar. Everything is read from the tab (and through it from the
// library) at each refresh; the list paints its rows itself, only those in view.

#include <QFont>
#include <QPointer>
#include <QStaticText>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "terminal/content/snippets/rows.hpp"
#include "terminal/content/snippets/snippets_tab.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"

class QLineEdit;
class QScrollArea;
class QHBoxLayout;
class QVBoxLayout;

namespace tarnwick::content::snippets {

class LineCache;

// The rows of the list in one widget. Row i is `kRowHeight` high from i × `kRowHeight`.
class RowList : public QWidget {
 public:
  static constexpr int kRowHeight = 50;
  static constexpr int kInset = 6;

  explicit RowList(std::weak_ptr<SnippetsTab> tab, QWidget* parent = nullptr);
  ~RowList() override;
  // The rows to show. A row's texts are worked out when it is first drawn or asked for after the
  // change: a broad search matches the whole library, of which a screenful is seen.
  void set_rows(std::vector<VisibleRow> rows, bool searching);
  std::size_t rows() const { return rows_.size(); }
  const VisibleRow& row(std::size_t i) const { return rows_.at(i).row; }
  const RowText& texts(std::size_t i) const;
  QRect row_rect(std::size_t i) const;
  // The row under a point of the widget, if any.
  std::optional<std::size_t> row_at(QPoint p) const;
  // How many rows the last paint drew.
  std::size_t painted() const { return painted_; }
  ui::controls::Button* empty_button() const { return empty_button_.data(); }
  ui::controls::Text* empty_text() const { return empty_text_.data(); }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  struct Row {
    VisibleRow row;
    mutable std::optional<RowText> text;
  };
  void place_empty();
  void set_hover(std::optional<std::size_t> row);

  std::weak_ptr<SnippetsTab> tab_;
  std::vector<Row> rows_;
  // The badges' texts, laid out in the font they were drawn in.
  struct Badges {
    QFont font;
    QStaticText vars, run;
  };
  std::optional<Badges> badges_;
  std::unique_ptr<LineCache> lines_;
  std::optional<std::size_t> hover_, pressed_;
  std::size_t painted_ = 0;
  QPointer<ui::controls::Text> empty_text_;
  QPointer<ui::controls::Button> empty_button_;
};

// The variables bar: a heading with the snippet's name, one input per variable, and Send.
class VarBarView : public QWidget {
 public:
  VarBarView(std::weak_ptr<SnippetsTab> tab,
             const std::vector<std::pair<std::string, std::string>>& fields,
             QWidget* parent = nullptr);
  std::vector<std::pair<std::string, QPointer<QLineEdit>>> fields() const;
  void refresh(const std::string& name, bool live);
  ui::controls::Button* send_button() const { return send_.data(); }
  QWidget* close_button() const { return close_.data(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  std::weak_ptr<SnippetsTab> tab_;
  std::vector<std::pair<std::string, QPointer<QLineEdit>>> fields_;
  std::vector<QPointer<QWidget>> boxes_;
  QPointer<ui::controls::Text> title_, heading_;
  std::vector<QPointer<ui::controls::Text>> names_;
  QPointer<ui::controls::Button> send_;
  QPointer<QWidget> close_;
};

class SnippetsView : public QWidget {
 public:
  explicit SnippetsView(std::weak_ptr<SnippetsTab> tab, QWidget* parent = nullptr);
  void refresh();

  QLineEdit* search() const { return search_; }
  RowList* list() const { return list_; }
  ui::controls::Text* target_text() const { return target_text_; }
  ui::controls::Text* error_text() const { return error_; }
  // The group tabs in library order.
  const std::vector<QPointer<QWidget>>& group_tabs() const { return group_tabs_; }
  QWidget* new_group_button() const { return new_group_; }
  QWidget* new_snippet_button() const { return new_snippet_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void build_groups(SnippetsTab& tab);

  std::weak_ptr<SnippetsTab> tab_;
  QVBoxLayout* root_ = nullptr;
  ui::controls::SvgIcon* target_icon_ = nullptr;
  ui::controls::Text* target_text_ = nullptr;
  QWidget* strip_ = nullptr;
  QScrollArea* strip_scroll_ = nullptr;
  QHBoxLayout* strip_row_ = nullptr;
  std::vector<QPointer<QWidget>> group_tabs_;
  std::string groups_key_;
  QWidget* new_group_ = nullptr;
  QLineEdit* search_ = nullptr;
  QWidget* new_snippet_ = nullptr;
  ui::controls::Text* error_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  RowList* list_ = nullptr;
  QPointer<VarBarView> bar_;
  std::optional<ui::Color> panel_;
};

}  // namespace tarnwick::content::snippets
