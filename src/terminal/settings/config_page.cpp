// The file section of the Config & data page: where settings.toml is, why parts of it are not in
// effect, and its text with the lines at fault marked.

#include <algorithm>
#include <set>

#include <QBoxLayout>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>

#include "terminal/dialogs/frame.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;

namespace {

// Pixels: the height of a row, the width for the line number, the space between number and text,
// and the margin around it all. The text therefore starts at 8 + 40 + 10 = 58.
constexpr int kRow = 18, kGutter = 40, kGap = 10, kPad = 8;

// The file's lines, painted: one row per line, the number in a gutter, the spans coloured by the
// terminal scheme in effect.
class TomlView : public QWidget {
 public:
  // Copies the lines, since the views it gets point into `view.text`, and fixes its size to the
  // whole content: three lines make it 16 + 54 = 70 px tall. A changed file needs a new view. The
  // set folds several faults on one line into one mark.
  TomlView(const FileView& view) {
    setObjectName(QStringLiteral("toml-view"));
    for (auto l : config_file::lines(view.text)) lines_.emplace_back(l);
    for (auto m : config_file::marks(view)) marks_.insert(m);
    font_ = ui::ui_font(12, 400, true);
    font_.setFamily(QStringLiteral("JetBrains Mono"));
    const QFontMetrics fm(font_);
    int wide = 0;
    for (const auto& l : lines_)
      wide = std::max(wide, fm.horizontalAdvance(QString::fromStdString(l)));
    setFixedSize(kPad + kGutter + kGap + wide + kPad,
                 kPad * 2 + static_cast<int>(lines_.size()) * kRow);
  }
  std::size_t rows() const { return lines_.size(); }
  bool marked(std::uint32_t line) const { return marks_.count(line) > 0; }

 protected:
  void paintEvent(QPaintEvent* e) override {
    const auto& look = ui::look::current();
    const auto& scheme = look.scheme();
    const auto& pal = *look.palette;
    QPainter p(this);
    p.fillRect(rect(), ui::qcolor(scheme.background));
    p.setFont(font_);
    const QFontMetrics fm(font_);
    // Only rows touching the area to repaint are drawn. For an area from 50 to 90, first is 42 /
    // 18 = 2 and last is 82 / 18 + 1 = 5, so rows 2, 3 and 4 are painted. The limits keep both
    // ends within the lines that exist.
    const int first = std::max(0, (e->rect().top() - kPad) / kRow);
    const int last =
        std::min<int>(static_cast<int>(lines_.size()), (e->rect().bottom() - kPad) / kRow + 1);
    for (int i = first; i < last; ++i) {
      // Rows count from 0, the marks and the gutter from 1.
      const auto number = static_cast<std::uint32_t>(i + 1);
      const QRect row(0, kPad + i * kRow, width(), kRow);
      const bool mark = marked(number);
      if (mark) p.fillRect(row, ui::qcolor(theme::Color::with_alpha(pal.danger, 26.0f / 255)));
      p.setPen(ui::qcolor(mark ? pal.danger : pal.text_muted));
      p.drawText(QRect(kPad, row.y(), kGutter, kRow), Qt::AlignRight | Qt::AlignVCenter,
                 QString::number(number));
      int x = kPad + kGutter + kGap;
      // Each span starts where the one before ended, measured in the same font it is drawn with;
      // another font here would open gaps or overlaps.
      for (const auto& span : config_file::highlight(lines_[static_cast<std::size_t>(i)])) {
        p.setPen(ui::qcolor(color_of(span.role, scheme)));
        const QString text = QString::fromStdString(span.text);
        p.drawText(QRect(x, row.y(), width(), kRow), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += fm.horizontalAdvance(text);
      }
    }
  }

 private:
  // Plain leaves the switch and takes the scheme's foreground, the same as ordinary terminal text.
  static theme::Color color_of(config_file::Role role, const theme::TerminalScheme& s) {
    switch (role) {
      case config_file::Role::Key: return s.ansi[4];
      case config_file::Role::String: return s.ansi[2];
      case config_file::Role::Value: return s.ansi[3];
      case config_file::Role::Comment: return s.ansi[8];
      case config_file::Role::Plain: break;
    }
    return s.foreground;
  }

  std::vector<std::string> lines_;
  std::set<std::uint32_t> marks_;
  QFont font_;
};

// A red-framed line with a dot: a syntax error or a value not applied.
QWidget* problem_box(const std::string& text, const std::string& id) {
  auto* dot = new QWidget;
  dot->setFixedSize(8, 8);
  auto* label = ui::controls::label(text, pal().text);
  label->set_wrap_to_width(true);
  auto* box = line({dot, label}, 8);
  box->setObjectName(QString::fromStdString(id));
  box->layout()->setContentsMargins(10, 8, 10, 8);
  // The cast holds because line() lays out with a QHBoxLayout. Item 1 is the label: it takes the
  // spare width and wraps within it, while the dot keeps its size.
  static_cast<QBoxLayout*>(box->layout())->setStretch(1, 1);
  // Selecting by object name keeps the border on the box alone; a bare rule would reach the dot
  // and the label too.
  box->setStyleSheet(QStringLiteral("#%1{border:1px solid %2;border-radius:6px;}")
                         .arg(QString::fromStdString(id), ui::qcolor(pal().danger).name()));
  box->setAttribute(Qt::WA_StyledBackground, true);
  dot->setStyleSheet(
      QStringLiteral("background:%1;border-radius:4px;").arg(ui::qcolor(pal().danger).name()));
  return box;
}

}  // namespace

// Lists the path row first, then the syntax error if there is one, then a box for each value not
// applied, and the text last. The buttons keep their own copy of the path but point to the dialog
// itself, so they must not outlive it. Where the environment gives no open_path or reveal, a click
// does nothing.
QWidget* SettingsDialog::page_config() {
  const auto path = file_view_.path;
  auto* icon = new ui::controls::SvgIcon(ui::controls::icon_path("file"), pal().text_muted, 16);
  auto* shown = ui::controls::mono(dialogs::dialog::tilde(path.string()), pal().text);
  shown->setObjectName(QStringLiteral("config-path"));
  shown->set_elide(true);
  auto* editor =
      button("open-editor", ui::Btn::Secondary, str(K::settings_open_editor), [this, path] {
        if (env_.open_path) env_.open_path(path);
      });
  auto* folder = button("open-folder", ui::Btn::Ghost, str(K::settings_open_folder), [this, path] {
    if (env_.reveal) env_.reveal(path);
  });
  auto* file_row = line({icon, shown, editor, folder});
  static_cast<QBoxLayout*>(file_row->layout())->setStretch(1, 1);

  std::vector<QWidget*> parts{heading(str(K::settings_nav_config), str(K::settings_config_sub)),
                              data_dir_card(), card({file_row})};
  if (file_view_.syntax_error)
    parts.push_back(
        problem_box(config_file::syntax_text(*file_view_.syntax_error), "config-syntax"));
  // The index goes into the object name, so each box has its own and its style sheet rule matches
  // no other.
  for (std::size_t i = 0; i < file_view_.diagnostics.size(); ++i)
    parts.push_back(problem_box(config_file::diag_text(file_view_.diagnostics[i]),
                                "config-problem-" + std::to_string(i)));
  auto* area = new QScrollArea;
  area->setFrameShape(QFrame::NoFrame);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* view = new TomlView(file_view_);
  // The scroll area takes ownership of the view and leaves it at its fixed size, so long lines
  // scroll sideways instead of being squeezed.
  area->setWidget(view);
  area->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;}"));
  area->viewport()->setAutoFillBackground(false);
  // As tall as the whole view and 14 px more, so no line is hidden below the edge, where the
  // switched-off vertical bar could not show it.
  area->setFixedHeight(view->height() + 14);
  parts.push_back(area);
  return column(parts);
}

}  // namespace tarnwick::settings
