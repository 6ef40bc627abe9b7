/*
 * Builds the modal page about earlier crashes and carries out its two actions. show_page describes
 * the newest report, gives the dialog a callback that makes the widgets through page_body once a
 * palette is at hand, and gives the shell a second callback for the user's answer. Both callbacks
 * hold their own copies of the summary, the count or the path, so neither depends on the caller's
 * list. The report's text is read only when the user asks to copy it.
 */
#include "terminal/diag/crash_page.hpp"

#include <QClipboard>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QUrl>
#include <QVBoxLayout>
#include <fstream>
#include <sstream>

#include "base/log.hpp"
#include "config/read_file.hpp"
#include "i18n/i18n.hpp"
#include "terminal/app/shell.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::diag::crash {
namespace {

std::string read_report(const fs::path& path) {
  // A report that cannot be read gives an empty string, so callers cannot tell it from an empty
  // file.
  auto read = config::read_whole_file(path, 16 * config::kMiB);
  return read ? std::move(*read) : std::string();
}

constexpr int kPageWidth = 480;
// The page's width is fixed: its texts take more lines rather than running past the card's edge.
constexpr int kTextWidth = kPageWidth - 2 * dialogs::dialog::kBodySide;
constexpr int kBoxPadX = 10, kBoxBorder = 1;

ui::controls::Text* wrapping(ui::controls::Text* text, int width) {
  text->set_wrap_width(width);
  return text;
}

QWidget* page_body(const std::string& summary, std::size_t others, const ui::UiPalette& p) {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  if (!summary.empty()) {
    auto* box = new QFrame;
    box->setObjectName("crash-summary");
    // The selector names this one frame, so the border and background do not spread to the widgets
    // inside it. HexArgb keeps the alpha of the palette's colours.
    box->setStyleSheet(
        QString("#crash-summary { border: 1px solid %1; border-radius: 6px; background: %2; }")
            .arg(ui::qcolor(p.border).name(QColor::HexArgb),
                 ui::qcolor(p.base).name(QColor::HexArgb)));
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(kBoxPadX, 8, kBoxPadX, 8);
    // Padding and border come off on both sides, so the summary wraps 2 * (10 + 1) = 22 pixels
    // earlier than the texts outside the box.
    auto* line =
        wrapping(ui::controls::mono(summary, p.text), kTextWidth - 2 * (kBoxPadX + kBoxBorder));
    line->setObjectName("crash-summary-text");
    inner->addWidget(line);
    layout->addWidget(box);
  }
  layout->addWidget(
      wrapping(ui::controls::small(std::string(i18n::t(i18n::Key::crash_body)), p.text_secondary),
               kTextWidth));
  if (others > 0) {
    layout->addWidget(wrapping(
        ui::controls::small(i18n::tf(i18n::Key::crash_more, {{"n", std::to_string(others)}}),
                            p.text_secondary),
        kTextWidth));
  }
  return column;
}

}  // namespace

void show_page(app::Shell& shell, app::WindowId win, const std::vector<Crash>& found) {
  if (found.empty()) return;
  const Crash& newest = found.front();
  const std::string summary = newest.summary;
  // Three reports give others = 2 and a line about them; a single report gives 0 and page_body
  // leaves that line out. The subtraction cannot wrap, since an empty list has returned above.
  const std::size_t others = found.size() - 1;
  auto page =
      dialogs::Confirm(std::string(i18n::t(i18n::Key::crash_title)), kPageWidth)
          .subtitle(newest.time)
          .body([summary, others](const ui::UiPalette& p) { return page_body(summary, others, p); })
          .action("open", std::string(i18n::t(i18n::Key::crash_open_folder)))
          .action("copy", std::string(i18n::t(i18n::Key::crash_copy)))
          // The same kind as the two actions: closing is no more the expected answer than they are.
          .accept("close", std::string(i18n::t(i18n::Key::crash_close)), ui::Btn::Ghost)
          .no_cancel();
  const fs::path report = newest.path;
  log::info("crash page: {}", report.string());
  shell.confirm(
      win, std::move(page), [report](app::Shell&, const dialogs::ConfirmEvent& e, app::WindowId) {
        auto* action = std::get_if<dialogs::confirm::Action>(&e);
        if (!action) return;  // any other answer has closed the page already
        // The ids compared here must stay equal to those passed to action() above; an id that
        // matches neither branch does nothing.
        if (std::string_view(action->id) == "open") {
          QDesktopServices::openUrl(
              QUrl::fromLocalFile(QString::fromStdString(report.parent_path().string())));
        } else if (std::string_view(action->id) == "copy") {
          if (auto* clipboard = QGuiApplication::clipboard())
            clipboard->setText(QString::fromStdString(read_report(report)), QClipboard::Clipboard);
        }
      });
}

}  // namespace tarnwick::diag::crash
