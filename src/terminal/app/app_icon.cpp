/*
 * Holds the program's icon, which is the built-in mark, the classic drawing or the user's own
 * picture, and renders it for the window, the title bar and the choice tiles. One record behind a
 * mutex keeps the choice, the decoded picture and a finished 64 pixel tile. init() fills it at
 * once with a built-in drawing and, for a custom choice, puts in the user's picture when its
 * decode is done; a generation number sorts out late results. A newly picked file goes through
 * load_source() and save_custom() into the data directory, where init() reads it.
 */
#include "terminal/app/app_icon.hpp"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPainter>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "base/log.hpp"
#include "config/durable.hpp"
#include "config/read_file.hpp"
#include "i18n/i18n.hpp"
#include "picture/svg.hpp"
#include "terminal/backdrop/decode.hpp"
#include "terminal/backdrop/failure_text.hpp"
#include "terminal/backdrop/picture_apart.hpp"
#include "terminal/backdrop/pool.hpp"
#include "terminal/model/toml_fault_text.hpp"

namespace tarnwick::app::app_icon {

namespace {

using config::settings::AppIcon;
namespace fs = std::filesystem;

constexpr std::string_view CLASSIC =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
    R"(<rect width="64" height="64" rx="16" fill="#17191d"/>)"
    R"(<path d="M17 22l11 10-11 10" fill="none" stroke="#f2f3f5" stroke-width="5" )"
    R"(stroke-linecap="round" stroke-linejoin="round"/>)"
    R"(<path d="M33 43h14" fill="none" stroke="#f2f3f5" stroke-width="5" stroke-linecap="round"/>)"
    R"(</svg>)";

// The mark: a light shield-like emblem on the dark square, carrying a small prompt, with an
// amber accent where a cursor would blink. Kept as a file: the install puts the same drawing in
// the desktop's icon theme.
std::string_view mark() {
  // Read on first use and kept as long as the process, so the view returned below stays valid. If
  // the resource cannot be opened, the view is empty.
  static const QByteArray svg = [] {
    QFile f(QStringLiteral(":/app/tarnwick-terminal.svg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  return {svg.constData(), static_cast<std::size_t>(svg.size())};
}

struct Current {
  AppIcon choice = AppIcon::Tarnwick;
  // Empty while the decode runs and after it failed; the mark is shown in both cases.
  std::optional<QImage> custom;
  // Time of the stored file, taken before it is decoded. A file replaced during the decode
  // therefore looks changed to the next update() instead of being missed.
  std::optional<fs::file_time_type> time;
  QImage tile;
  // Changes with each new tile, so a caller can compare numbers instead of pictures. The first one
  // is 1; current_serial() gives 0 when there is no record.
  std::uint64_t serial = 0;
};

// Guards current, serial_counter and generation. `ready` is called after it is released, so it may
// use window_icon() and the other readers, which lock it themselves.
std::mutex lock;
std::optional<Current> current;
// Goes on counting through reset(), so a number is not used for two tiles.
std::uint64_t serial_counter = 0;
// A decode started for an older choice must not overwrite a newer record.
std::uint64_t generation = 0;

QImage transparent(int n) {
  QImage img(n, n, QImage::Format_RGBA8888);
  // A new QImage has uninitialised pixels.
  img.fill(Qt::transparent);
  return img;
}

QImage rendered(std::string_view svg, int n) {
  // A drawing that cannot be rendered becomes an empty square of the asked size, not a null image.
  if (auto img = render_svg(svg, n)) return *img;
  return transparent(n);
}

QImage scaled(const QImage& picture, int n) {
  // Qt's smooth scaling stands in for a Lanczos filter; a picture that is not square is
  // stretched, as the user's file would be anywhere else.
  return picture.scaled(n, n, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGBA8888);
}

// Any error gives nullopt, a missing file included. Two of these compare equal in update(), so a
// file that stays missing does not start a new load each time.
std::optional<fs::file_time_type> file_time(const fs::path& p) {
  std::error_code ec;
  auto t = fs::last_write_time(p, ec);
  if (ec) return std::nullopt;
  return t;
}

QImage tile_for(AppIcon choice, const std::optional<QImage>& custom) {
  if (choice == AppIcon::Custom && custom) return scaled(*custom, 64);
  if (choice == AppIcon::Classic) return rendered(CLASSIC, 64);
  // Also reached by a custom choice whose picture is not there yet.
  return rendered(mark(), 64);
}

}  // namespace

std::string_view classic_svg() { return CLASSIC; }
std::string_view mark_svg() { return mark(); }

namespace {

std::optional<QImage> image_of(picture::Rgba& drawn) {
  QImage out(drawn.width, drawn.height, QImage::Format_RGBA8888);
  // QImage is null when its memory cannot be had or the size is not valid; copying into it would
  // write nowhere.
  if (out.isNull()) return std::nullopt;
  for (int y = 0; y < drawn.height; ++y)
    std::memcpy(out.scanLine(y), drawn.at(0, y), std::size_t(drawn.width) * 4);
  return out;
}

// What a picture from outside is decoded with for the icon: in the helper, a drawing fitted into
// a square of `square`, a picture embedded in it held to the limit of a picked picture.
backdrop::Ask icon_ask(std::uint32_t square) {
  backdrop::Ask ask;
  ask.limits.max_side = MAX_SIDE;
  ask.largest = MAX_SIDE;
  ask.square = square;
  ask.inner_pixels = std::uint64_t(MAX_SIDE) * MAX_SIDE;
  return ask;
}

}  // namespace

std::optional<QImage> render_svg(std::string_view svg, int n) {
  // Has to come before the cast below, which would turn -1 into 4294967295.
  if (n <= 0) return std::nullopt;
  picture::svg::Options options;
  options.square = static_cast<std::uint32_t>(n);
  auto drawn = picture::svg::render(svg, options);
  if (!drawn) return std::nullopt;
  return image_of(*drawn);
}

base::Result<QImage, PictureError> load_source(const fs::path& path) {
  auto unreadable = [&](backdrop::Failure why) {
    log::warn("app icon {}: {}", path.string(), why.line());
    return base::err(PictureError{PictureError::Unreadable, std::move(why)});
  };
  // Read once, as every picture from outside is: a regular file, capped while reading; the
  // content says whether it is a drawing, whatever the name.
  const backdrop::Ask ask = icon_ask(512);
  auto bytes = config::read_whole_file(path, ask.limits.max_file_bytes);
  // The error is an errno value. EFBIG means the file is over the cap and gets a reason of its
  // own; other values are passed on as numbers.
  if (!bytes) {
    return unreadable(bytes.error() == EFBIG
                          ? backdrop::Failure(backdrop::Failure::Reason::FileTooLarge)
                          : backdrop::Failure(backdrop::Failure::Reason::System, {},
                                              std::uint64_t(bytes.error())));
  }
  const bool drawing = backdrop::content_of(*bytes) == backdrop::Content::Svg;
  // Drawings have a limit of their own. It is tested only now because the content has to be read
  // to know that this is one.
  if (drawing && bytes->size() > MAX_SVG_BYTES)
    return unreadable(backdrop::Failure(backdrop::Failure::Reason::FileTooLarge));
  // A raster picture is read as its name says, as the background is.
  QByteArray format;
  if (!drawing) {
    auto named = backdrop::format_for(path);
    if (!named) return unreadable(named.error());
    format = std::move(*named);
  }
  auto made = backdrop::decode_apart(*bytes, ask, format);
  if (!made) return unreadable(made.error());
  // Tests the declared size, since the decoded image may have been fitted to another one. The
  // shorter side decides, so a wide but very low picture is refused too.
  if (std::min(made->declared.width(), made->declared.height()) < MIN_SIDE)
    return base::err(PictureError{PictureError::TooSmall, std::nullopt});
  return std::move(made->image);
}

std::string error_text(const PictureError& error) {
  if (error.kind == PictureError::TooSmall)
    return std::string(i18n::t(i18n::Key::app_icon_too_small));
  if (!error.why) return std::string(i18n::t(i18n::Key::app_icon_unreadable));
  return i18n::tf(i18n::Key::app_icon_unreadable_reason, {{"reason", backdrop::text(*error.why)}});
}

fs::path custom_path(const fs::path& data_dir) { return data_dir / "app-icon.png"; }

// An error without `io` comes from encode_custom(); store_custom() sets it when the write fails.
std::string SaveError::line() const {
  return io ? io->text() : std::string("the picture cannot be encoded");
}

std::string save_error_text(const SaveError& error) {
  const std::string why = error.io ? model::io_error_text(*error.io)
                                   : std::string(i18n::t(i18n::Key::app_icon_not_encoded));
  return i18n::tf(i18n::Key::app_icon_save_failed, {{"error", why}});
}

base::Result<QByteArray, SaveError> encode_custom(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.convertToFormat(QImage::Format_RGBA8888).save(&buffer, "PNG"))
    return base::err(SaveError{});
  return bytes;
}

base::Result<void, SaveError> store_custom(const fs::path& data_dir, const QByteArray& png) {
  // The length is passed along because PNG data contains zero bytes, which would end a plain C
  // string.
  auto written = config::durable::replace(custom_path(data_dir),
                                          std::string_view(png.constData(), png.size()));
  if (!written) return base::err(SaveError{written.error()});
  return base::Ok{};
}

base::Result<void, SaveError> save_custom(const fs::path& data_dir, const QImage& picture) {
  auto png = encode_custom(picture);
  if (!png) return base::err(png.error());
  return store_custom(data_dir, *png);
}

void init(AppIcon choice, const fs::path& data_dir, std::function<void()> ready) {
  const fs::path file = custom_path(data_dir);
  std::uint64_t gen = 0;
  {
    std::lock_guard g(lock);
    Current c;
    c.choice = choice;
    // A custom choice gets the mark for now, so the title bar has a tile while the decode runs.
    c.tile = tile_for(choice, std::nullopt);
    if (choice == AppIcon::Custom) c.time = file_time(file);
    c.serial = ++serial_counter;
    current = std::move(c);
    // Counted up for built-in choices too. If Custom took 1 and a switch to Classic makes it 2,
    // the decode that ends with 1 no longer matches and changes nothing.
    gen = ++generation;
  }
  if (choice != AppIcon::Custom) {
    if (ready) ready();
    return;
  }
  auto finish = [file, gen, ready](base::Result<QImage, backdrop::Failure> decoded) {
    {
      std::lock_guard g(lock);
      // init() or reset() ran in the meantime. `ready` is not called for the outdated choice.
      if (gen != generation || !current) return;
      if (decoded) {
        current->custom = std::move(*decoded);
        current->tile = tile_for(AppIcon::Custom, current->custom);
        current->serial = ++serial_counter;
      } else {
        log::warn("app icon {}: {}", file.string(), decoded.error().line());
      }
    }
    // Runs after a failed decode as well; the record then still shows the mark.
    if (ready) ready();
  };
  read_custom(data_dir, std::move(finish));
}

void read_custom(const fs::path& data_dir, std::function<void(Custom)> done) {
  // The file is the program's own copy, but one the user may have put there by hand.
  auto decode = [file = custom_path(data_dir)]() -> Custom {
    backdrop::Ask ask = icon_ask(512);
    // The picture stays in memory with the record, and the largest size drawn from it here is 256.
    ask.largest = 1024;
    auto d = backdrop::read_apart(file, ask);
    if (!d) return base::err(d.error());
    return std::move(d->image);
  };
  // Without an application object nothing would deliver the finished signal, so the decode runs
  // right here and `done` is called before this returns.
  if (!QCoreApplication::instance()) return done(decode());
  auto* watcher = new QFutureWatcher<Custom>();
  // With the application as context, `done` runs on its thread and not on the pool's, and the
  // connection ends when the application goes.
  QObject::connect(watcher, &QFutureWatcherBase::finished, QCoreApplication::instance(),
                   [watcher, done = std::move(done)] {
                     done(watcher->result());
                     // Not deleted directly, because this runs inside the watcher's own signal.
                     watcher->deleteLater();
                   });
  // Set after connecting, so a decode that ends at once is still reported.
  watcher->setFuture(QtConcurrent::run(&backdrop::picture_pool(), decode));
}

// Returns true when it started init(); on false nothing has changed and `ready` is not called. The
// same custom choice counts as new when the time of the file differs. The lock has to be released
// before init(), which takes it again.
bool update(AppIcon choice, const fs::path& data_dir, std::function<void()> ready) {
  {
    std::lock_guard g(lock);
    if (current && current->choice == choice) {
      if (choice != AppIcon::Custom) return false;
      if (file_time(custom_path(data_dir)) == current->time) return false;
    }
  }
  init(choice, data_dir, std::move(ready));
  return true;
}

void reset() {
  std::lock_guard g(lock);
  current.reset();
  // A decode that is still running finds another number and drops its result.
  ++generation;
}

QImage window_icon() {
  std::lock_guard g(lock);
  if (!current) return {};
  // Scaled from the full picture, as enlarging the 64 pixel tile would blur it.
  if (current->choice == AppIcon::Custom && current->custom) return scaled(*current->custom, 256);
  if (current->choice == AppIcon::Classic) return rendered(CLASSIC, 256);
  return rendered(mark(), 256);
}

QImage title_bar() {
  std::lock_guard g(lock);
  if (!current) return {};
  // QImage shares its pixels between copies, so the lock is held only briefly.
  return current->tile;
}

std::uint64_t current_serial() {
  std::lock_guard g(lock);
  return current ? current->serial : 0;
}

// Needs no lock and no init(), since it reads only the two built-in drawings.
Tiles tiles() {
  Tiles t;
  t.mark = rendered(mark(), 96);
  t.classic = rendered(CLASSIC, 96);
  return t;
}

}  // namespace tarnwick::app::app_icon
