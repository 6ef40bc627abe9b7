#pragma once

// The editor tab as drawn: a toolbar (file icon, remote path, wrap toggle, Save), a banner for a
// failure, a notice or a read-only reason, the text area, and a status bar with the line ending
// and the encoding, whose label opens the encoding menu. The widgets are made once; each
// refresh brings texts, colours and visibility in line with the tab.

#include <QPointer>
#include <QWidget>
#include <memory>

class QPlainTextEdit;
class QStackedWidget;

namespace tarnwick::ui::controls {
class Text;
class Button;
class SvgIcon;
}  // namespace tarnwick::ui::controls

namespace tarnwick::ui::menu {
class MenuPopup;
}

namespace tarnwick::content::editor {

class EditorTab;

class EditorView : public QWidget {
 public:
  explicit EditorView(std::weak_ptr<EditorTab> tab, QWidget* parent = nullptr);
  ~EditorView() override;
  void refresh();
  QPlainTextEdit* text_area() const { return area_; }

  // The encoding menu, opened at a point of the window; each opening makes a new one.
  void open_encoding_menu(QPoint at);
  ui::menu::MenuPopup* encoding_menu() const { return menu_.data(); }
  std::uint64_t menus_opened() const { return menus_opened_; }

  // What tests press.
  QWidget* save_button() const;
  QWidget* wrap_toggle() const { return wrap_; }
  QWidget* encoding_label() const { return encoding_; }
  const ui::controls::Text* banner_text() const { return banner_text_; }
  QWidget* banner() const { return banner_; }
  QWidget* status_bar() const { return status_; }
  const ui::controls::Text* unsaved_label() const { return unsaved_; }
  const ui::controls::Text* ending_label() const { return ending_; }
  const ui::controls::Text* encoding_text() const { return encoding_text_; }
  const ui::controls::Text* loading_label() const { return loading_; }
  // The body's page: 0 "Reading…", 1 the text area, 2 nothing.
  int body_page() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void restyle();

  std::weak_ptr<EditorTab> tab_;
  QWidget* toolbar_ = nullptr;
  ui::controls::SvgIcon* file_icon_ = nullptr;
  ui::controls::Text* path_ = nullptr;
  QWidget* wrap_ = nullptr;
  ui::controls::SvgIcon* wrap_icon_ = nullptr;
  QWidget* save_slot_ = nullptr;
  ui::controls::Button* save_ = nullptr;
  QWidget* banner_ = nullptr;
  ui::controls::Text* banner_text_ = nullptr;
  QStackedWidget* body_ = nullptr;
  ui::controls::Text* loading_ = nullptr;
  QPlainTextEdit* area_ = nullptr;
  QWidget* status_ = nullptr;
  ui::controls::Text* unsaved_ = nullptr;
  ui::controls::Text* ending_ = nullptr;
  QWidget* encoding_ = nullptr;
  ui::controls::Text* encoding_text_ = nullptr;
  QPointer<ui::menu::MenuPopup> menu_;
  std::uint64_t menus_opened_ = 0;
  // What the Save button was last built as: its label and kind change with the tab.
  std::string save_label_;
  bool save_primary_ = false;
};

}  // namespace tarnwick::content::editor
