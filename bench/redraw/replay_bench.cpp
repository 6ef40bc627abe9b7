// The program's own share of a redraw, without the X server, the pty or the clock: frames a
// full-screen program printed (record_frames.py writes them) fed one at a time to an offscreen
// terminal view of the same size, each followed by the paint it asks for. Prints the time per
// frame, best of the passes, and the paints; under callgrind only the passes are counted
// (valgrind --tool=callgrind --instr-atstart=no), so two builds compare by instructions
// however loaded the machine is.
//
//   tarnwick-replay-bench FRAMES [PASSES]        FRAMES as record_frames.py writes them
//   TARNWICK_REPLAY_GRID=169x41                  the grid (the default)
//   TARNWICK_REPLAY_SHOT=out.png                 the window after the last frame, for comparing

#include <valgrind/callgrind.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "session/output.hpp"
#include "session/session.hpp"
#include "terminal/content/terminal/frame_clock.hpp"
#include "terminal/content/terminal/terminal_view.hpp"
#include "theme/scheme.hpp"

namespace tarnwick {
namespace {

struct QuietSession final : session::Session {
  void send(std::span<const std::uint8_t>) override {}
  void resize(std::uint16_t, std::uint16_t) override {}
};

std::vector<std::string> read_frames(const char* path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<std::string> frames;
  for (;;) {
    unsigned char n[4];
    if (!f.read(reinterpret_cast<char*>(n), 4)) break;
    const uint32_t len = n[0] | n[1] << 8 | n[2] << 16 | uint32_t(n[3]) << 24;
    std::string bytes(len, '\0');
    if (!f.read(bytes.data(), len)) break;
    frames.push_back(std::move(bytes));
  }
  return frames;
}

void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace
}  // namespace tarnwick

int main(int argc, char** argv) {
  using namespace tarnwick;
  using namespace tarnwick::terminal_view;
  if (argc < 2) {
    std::fprintf(stderr, "usage: tarnwick-replay-bench FRAMES [PASSES]\n");
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const auto frames = read_frames(argv[1]);
  if (frames.empty()) {
    std::fprintf(stderr, "%s: no frames\n", argv[1]);
    return 1;
  }
  const int passes = argc > 2 ? std::atoi(argv[2]) : 5;
  unsigned cols = 169, rows = 41;
  if (const char* g = std::getenv("TARNWICK_REPLAY_GRID")) std::sscanf(g, "%ux%u", &cols, &rows);

  auto [out, rx] = session::output_channel();
  TerminalView view(std::make_shared<QuietSession>(), std::move(rx), theme::TARNWICK_DARK, {});
  auto clock = std::make_unique<ManualClock>();
  ManualClock& manual = *clock;
  view.set_frame_clock(std::move(clock));
  view.show();
  view.setFocus();
  const auto [cw, ch] = view.cell();
  view.resize(int(2 * kPadX + cols * cw) + 1, int(2 * kPadY + rows * ch) + 1);
  settle();
  if (view.grid() != std::pair<uint16_t, uint16_t>(cols, rows)) {
    std::fprintf(stderr, "grid %ux%u, not %ux%u\n", view.grid().first, view.grid().second, cols,
                 rows);
    return 1;
  }
  // The first pass fills the caches, as the first seconds of a real run do.
  auto pass = [&] {
    for (const auto& frame : frames) {
      out.send(frame);
      settle();
      manual.step(std::chrono::milliseconds(100));
      settle();
    }
  };
  pass();
  const uint64_t paints_before = view.paints();
  double best = 1e30;
  CALLGRIND_START_INSTRUMENTATION;
  for (int k = 0; k < passes; ++k) {
    QElapsedTimer t;
    t.start();
    pass();
    best = std::min(best, double(t.nsecsElapsed()) / double(frames.size()));
  }
  CALLGRIND_STOP_INSTRUMENTATION;
  const double paints = double(view.paints() - paints_before) / passes;
  std::printf("%zu frames (%ux%u), %.0f paints a pass: %.1f us a frame, best of %d passes\n",
              frames.size(), cols, rows, paints, best / 1000.0, passes);
  if (const char* shot = std::getenv("TARNWICK_REPLAY_SHOT")) view.grab().save(shot);
  return 0;
}
