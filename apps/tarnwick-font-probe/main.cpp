// tarnwick-font-probe
// Registers the bundled fonts as the program's start-up does, lays out a terminal view of the
// default settings in a 1400 x 800 area and prints, one per line:
//   family=<family of the face the terminal draws with>
//   file=<that face's file>
//   grid=<columns>x<rows>
//   monospace=<1 when "i" and "M" advance alike>
//   listed=<1 when the font list offers the default family as monospaced>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <span>

#include "session/output.hpp"
#include "session/session.hpp"
#include "terminal/content/terminal/terminal_view.hpp"
#include "terminal/fonts/bundled.hpp"
#include "terminal/fonts/catalog.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/look_qt.hpp"

namespace {

using namespace tarnwick;

struct QuietSession final : session::Session {
  void send(std::span<const uint8_t>) override {}
  void resize(uint16_t, uint16_t) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fonts::bundled::register_at_start();
  ui::look::install(ui::prefs::look(config::Settings{}, true, false));

  auto [tx, rx] = session::output_channel();
  terminal_view::TerminalView view(std::make_shared<QuietSession>(), std::move(rx),
                                   theme::TARNWICK_DARK, terminal_view::TerminalOptions{});
  view.resize(1400, 800);
  view.show();
  QApplication::processEvents();

  auto& ts = fonts::TextSystem::shared();
  const fonts::TermFont font(config::Settings{}.terminal.font,
                             [&ts](std::string_view f) { return fonts::installed(ts, f); });
  const auto face = ts.resolve(font.font());
  const auto file = face ? ts.file_of(*face) : std::nullopt;
  const auto i = face ? ts.advance(*face, 'i', font.size) : std::nullopt;
  const auto m = face ? ts.advance(*face, 'M', font.size) : std::nullopt;
  const auto all = fonts::scan(ts);
  const bool listed = std::any_of(all.begin(), all.end(), [](const fonts::FontInfo& f) {
    return f.name == fonts::kFallbackFamily && f.mono;
  });
  std::printf("family=%s\nfile=%s\ngrid=%ux%u\nmonospace=%d\nlisted=%d\n",
              file ? file->family.c_str() : "", file ? file->path.c_str() : "",
              static_cast<unsigned>(view.grid().first), static_cast<unsigned>(view.grid().second),
              i && m && *i == *m ? 1 : 0, listed ? 1 : 0);
  return 0;
}
