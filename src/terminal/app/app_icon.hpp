#pragma once

// The program's icon: the built-in marks, the user's own picture (`app-icon.png` in the data
// directory), and the images each place needs. The user's picture is decoded on a worker
// thread with limits on its size, so a huge or hostile file can neither stall the interface nor
// exhaust memory; until it is ready the default mark shows.

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "config/io_error.hpp"
#include "config/settings.hpp"
#include "terminal/backdrop/decode.hpp"

namespace tarnwick::app::app_icon {

// Pictures larger than this on a side are refused before decoding (`backdrop::Limits`).
inline constexpr int MAX_SIDE = 8192;
inline constexpr int MIN_SIDE = 64;
// An SVG is text: anything longer is not an icon.
inline constexpr std::size_t MAX_SVG_BYTES = std::size_t{16} << 20;

std::string_view classic_svg();
std::string_view mark_svg();

// An N x N straight-alpha RGBA picture of one of the program's own drawings, centred, drawn in this
// process; none when it does not parse or N is 0. A picked picture goes through load_source.
std::optional<QImage> render_svg(std::string_view svg, int n);

struct PictureError {
  enum Kind : std::uint8_t { Unreadable, TooSmall };
  Kind kind = Unreadable;
  // Unreadable: why, for the settings page to say.
  std::optional<backdrop::Failure> why;
  bool operator==(Kind k) const { return kind == k; }
};
// What the App icon page says of a picked picture it cannot use, with the reason.
std::string error_text(const PictureError& error);
// The picture a user picked, as RGBA; safe to call on a worker thread.
base::Result<QImage, PictureError> load_source(const std::filesystem::path& path);
// Why a picture could not become `app-icon.png`: the system's error writing the file, or none
// when the picture itself could not be encoded.
struct SaveError {
  std::optional<config::IoError> io;
  // One plain English line, for the log.
  std::string line() const;
};
// "Could not save the icon: …" with the reason in the run's language.
std::string save_error_text(const SaveError& error);
// The picture as `app-icon.png` holds it.
base::Result<QByteArray, SaveError> encode_custom(const QImage& picture);
// Writes `app-icon.png` as a whole file: the encoded picture, or the picture itself.
base::Result<void, SaveError> store_custom(const std::filesystem::path& data_dir,
                                           const QByteArray& png);
base::Result<void, SaveError> save_custom(const std::filesystem::path& data_dir,
                                          const QImage& picture);
std::filesystem::path custom_path(const std::filesystem::path& data_dir);

// Sets the current icon. For "custom" the picture is decoded in the background; `ready` runs
// on the UI thread once it has been (whether or not it could be read).
void init(config::settings::AppIcon choice, const std::filesystem::path& data_dir,
          std::function<void()> ready = {});
// True when the choice or the custom file changed, after which `init` has run.
bool update(config::settings::AppIcon choice, const std::filesystem::path& data_dir,
            std::function<void()> ready = {});
// Forgets the current icon (tests).
void reset();

// 256 x 256 for the window system; null while no icon is set.
QImage window_icon();
// The 64 x 64 tile of the title bar and the mini corner; null while no icon is set.
QImage title_bar();
// Changes whenever the current icon does, so views can tell they must redraw.
std::uint64_t current_serial();

// The built-in marks of the App icon page, drawn here: they are the program's own drawings.
struct Tiles {
  QImage mark;     // 96 x 96
  QImage classic;  // 96 x 96
};
Tiles tiles();
// The user's `app-icon.png` as the start-up path and the App icon page both read it: in the
// picture helper, on the picture pool; `done` runs on the UI thread (at once, on this thread,
// without an application).
using Custom = base::Result<QImage, backdrop::Failure>;
void read_custom(const std::filesystem::path& data_dir, std::function<void(Custom)> done);

}  // namespace tarnwick::app::app_icon
