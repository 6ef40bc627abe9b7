// What live editing costs in the scheme editor: 500 colour changes from its picker in an open
// editor (each stored, written into the hex field and shown on the swatches, the contrast line
// and the preview), against 500 paints of a bare terminal preview in the same colours, alone in
// a window of its own (the floor: the preview must be painted anyway). Each change is drawn as
// the next frame draws it: what the change marked for painting. Best of three each, taking turns
// in the same run; the last line gives their ratio (the aim is 2 at most).

#include "../common/best_of.hpp"

#include <QApplication>
#include <QVBoxLayout>
#include <cstdio>
#include <vector>

#include "i18n/i18n.hpp"
#include "terminal/content/terminal/preview.hpp"
#include "terminal/fonts/term_font.hpp"
#include "terminal/scheme_dialogs/scheme_editor.hpp"
#include "terminal/schemes/user_schemes.hpp"
#include "terminal/ui/color_picker.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick {
namespace {

constexpr int kChanges = 500;

void settle() {
  for (int i = 0; i < 2; ++i) QCoreApplication::processEvents();
}

theme::Hsla hue(int i) { return {static_cast<float>(i % 360), 0.6f, 0.4f, 1}; }

int run() {
  QWidget window;
  window.resize(1200, 800);
  new QVBoxLayout(&window);
  window.show();
  auto editor =
      std::make_shared<schemes::SchemeEditor>(user_schemes::to_user(theme::TARNWICK_DARK),
                                              std::nullopt, [](std::string_view) { return false; });
  window.layout()->addWidget(editor->element());
  settle();
  if (!editor->has_preview()) return std::fprintf(stderr, "no preview terminal\n"), 1;

  // The floor in a window of its own, so that neither paint covers the other.
  auto preview = terminal_view::TermPreview::scheme_editor();
  if (!preview) return std::fprintf(stderr, "no preview terminal\n"), 1;
  theme::TerminalScheme scheme = theme::TARNWICK_DARK;
  const fonts::TermFont font(ui::look::current().font, fonts::any_family);
  QWidget bare;
  bare.resize(800, 400);
  auto* canvas = terminal_view::TermPreview::element(*preview, scheme, font,
                                                     ui::look::current().cursor_shape, &bare);
  bare.show();
  settle();

  // The two take turns, so that a change in the machine's load falls on both.
  bench::Best editing, floor;
  for (int run = 0; run < 3; ++run) {
    const auto e = bench::best_of(1, {}, [&] {
      for (int i = 0; i < kChanges; ++i) {
        editor->picker()->pick(hue(i));
        // Each change is drawn before the next, as a drag shows it: the next frame paints what
        // the change marked for painting.
        QCoreApplication::processEvents();
      }
    });
    if (e.seconds < editing.seconds) editing = e;
    const auto f = bench::best_of(1, {}, [&] {
      for (int i = 0; i < kChanges; ++i) {
        scheme.background = theme::Color::rgb(ui::picker::rgb_of(hue(i)));
        canvas->refresh(*preview, scheme, font, ui::look::current().cursor_shape);
        QCoreApplication::processEvents();
      }
    });
    if (f.seconds < floor.seconds) floor = f;
  }

  std::printf("| what | best of 3 | | load |\n|---|---|---|---|\n");
  bench::print_row("500 picker changes in an open editor", editing, 0);
  bench::print_row("500 paints of a bare preview (floor)", floor, 0);
  std::printf("ratio %.2f (aim: 2 at most)\n", editing.seconds / floor.seconds);
  return 0;
}

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarnwick::i18n::set_locale(tarnwick::i18n::Locale::english());
  return tarnwick::run();
}
