#include "terminal/content/image_view/image_tab.hpp"

#include <fmt/format.h>

#include "base/log.hpp"
#include "i18n/i18n.hpp"
#include "terminal/backdrop/decode.hpp"
#include "terminal/backdrop/failure_text.hpp"
#include "terminal/backdrop/picture_apart.hpp"
#include "terminal/backdrop/pool.hpp"
#include "terminal/content/call.hpp"
#include "terminal/content/image_view/view.hpp"
#include "terminal/ui/ui_receiver.hpp"
#include "transfer/failure.hpp"

namespace tarnwick::content::image_view {

namespace {

using i18n::Key;

using ReadResult = base::Result<std::string, ssh::SftpError>;

// Stat first: a named pipe or a device is never opened (its OPEN would hold the server's SFTP
// process, and every request behind it, until something writes to it).
void read_file(const ssh::Sftp& sftp, const std::string& path, base::Reply<ReadResult> reply) {
  auto stat = sftp.stat(path);
  content::then(std::move(stat), [sftp, path, reply = std::move(reply)](
                                     ssh::sftp::Outcome<ssh::RemoteEntry> got) mutable {
    if (!got) return (void)reply.send(base::err(got.error()));
    if (!std::holds_alternative<ssh::sftp::kind::File>(got->kind)) {
      return (void)reply.send(base::err(ssh::SftpError{
          ssh::SftpErrorKind::NotAFile, fmt::format("{} is not a plain file", path)}));
    }
    if (got->size > kLargest) {
      return (void)reply.send(base::err(ssh::SftpError{
          ssh::SftpErrorKind::TooLarge, fmt::format("{}: {} bytes", path, got->size)}));
    }
    auto reading = sftp.read_all(path, kLargest);
    content::then(std::move(reading),
                  [reply = std::move(reply)](ssh::sftp::Outcome<std::string> bytes) mutable {
                    if (!bytes) return (void)reply.send(base::err(bytes.error()));
                    reply.send(std::move(*bytes));
                  });
  });
}

struct Decoded {
  std::optional<Dimensions> dims;
  std::uint64_t size = 0;
  QImage picture;
  std::optional<backdrop::Failure> failure;
};

// The content picks the decoder, whatever the file is called (a drawing named .png goes to the
// one SVG renderer, never to QtSvg, which would load what it references), and the picture is
// made in a helper process that the tab's cancel kills. The size shown is the file's, whatever
// was drawn from it; the dimensions are the picture's own, also when the helper refuses it
// (none when it dies on it).
Decoded decode(const std::string& bytes, const backdrop::Cancel& cancel) {
  Decoded out;
  out.size = bytes.size();
  backdrop::Ask ask;
  ask.limits.max_side = 0;
  ask.limits.max_pixels = kLargestPixels;
  ask.limits.allocation_mb = kDecodeLimitMiB;
  ask.inner_pixels = kLargestPixels;
  ask.cancel = cancel.flag();
  auto made = backdrop::decode_apart(bytes, ask);
  if (!made) {
    // How large a refused picture is, as the helper read it from the header: nothing from
    // outside is parsed in the program, not even a header.
    if (const auto& said = made.error().declared) out.dims = Dimensions{said->width, said->height};
    out.failure = made.error();
    return out;
  }
  out.dims =
      Dimensions{std::uint32_t(made->declared.width()), std::uint32_t(made->declared.height())};
  out.picture = std::move(made->image);
  return out;
}

// "Cannot show this picture: …" with the reason in the run's language.
std::string cannot_show(const backdrop::Failure& f) {
  return i18n::tf(Key::image_cannot_show, {{"reason", backdrop::text(f)}});
}

}  // namespace

Format format_of(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return Format::Unsupported;
  std::string ext(name.substr(dot + 1));
  for (auto& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  if (ext == "png") return Format::Png;
  if (ext == "jpg" || ext == "jpeg") return Format::Jpeg;
  if (ext == "gif") return Format::Gif;
  if (ext == "webp") return Format::WebP;
  if (ext == "bmp") return Format::Bmp;
  if (ext == "ico") return Format::Ico;
  if (ext == "svg") return Format::Svg;
  return Format::Unsupported;
}

ImageTab::ImageTab(OpenFile file) : file_(std::move(file)), format_(format_of(file_.name)) {}

std::shared_ptr<ImageTab> ImageTab::make(OpenFile file) {
  std::shared_ptr<ImageTab> tab(new ImageTab(std::move(file)));
  tab->view_ = new ImageView(tab);
  std::weak_ptr<ImageTab> weak = tab;
  watch_link(
      tab->view_, [weak] { return !weak.lock() || link_lost(weak.lock()->file_); },
      [weak] {
        if (auto t = weak.lock()) t->report(ContentEvent::Changed{});
      });
  tab->start();
  return tab;
}

ImageTab::~ImageTab() {
  cancel_.cancel();
  delete view_.data();
}

QWidget* ImageTab::element() { return view_.data(); }
ImageView* ImageTab::view() const { return view_.data(); }

void ImageTab::focus() {
  if (view_) view_->setFocus(Qt::OtherFocusReason);
}

void ImageTab::look_changed() { changed(); }

void ImageTab::changed() {
  if (view_) view_->refresh();
}

void ImageTab::start() {
  if (!file_.sftp.session) return fail(std::string(i18n::t(Key::files_failed_unavailable)));
  auto sftp = file_.sftp;
  auto path = file_.path;
  call<ImageTab, ReadResult>(
      weak_from_this(),
      [sftp, path](base::Reply<ReadResult> reply) { read_file(sftp, path, std::move(reply)); },
      [](ImageTab& tab, ReadResult r) {
        if (!r) return tab.fail(transfer::error_text(r.error()));
        if (tab.format_ == Format::Unsupported)
          return tab.fail(std::string(i18n::t(Key::image_unsupported)));
        auto bytes = std::make_shared<const std::string>(std::move(*r));
        std::weak_ptr<ImageTab> weak = tab.weak_from_this();
        backdrop::picture_pool().start(
            [bytes, weak, cancel = tab.cancel_, decoding = tab.decoding_] {
              if (cancel.cancelled()) return;
              decoding->store(true);
              auto d = std::make_shared<Decoded>(decode(*bytes, cancel));
              ui::post_to_ui([weak, d] {
                auto t = weak.lock();
                if (!t) return;
                if (d->failure) {
                  log::info("image: {}: {}", t->file_.name, d->failure->line());
                  t->dimensions_ = d->dims;
                  t->byte_size_ = d->size;
                  return t->fail(cannot_show(*d->failure));
                }
                t->ready(d->dims, d->size, std::move(d->picture));
              });
            });
      });
}

void ImageTab::fail(std::string text) {
  state_ = State::Failed;
  failure_ = std::move(text);
  changed();
}

void ImageTab::ready(std::optional<Dimensions> dims, std::uint64_t size, QImage picture) {
  state_ = State::Ready;
  dimensions_ = dims;
  byte_size_ = size;
  picture_ = std::move(picture);
  changed();
}

// A refused picture shows the size its header declares (the helper read it), with the reason.
std::string ImageTab::size_line() const {
  if (state_ == State::Loading || (state_ == State::Failed && !dimensions_)) return {};
  if (!dimensions_) return size_text(byte_size_);
  return fmt::format("{} \u00D7 {} \u00B7 {}", dimensions_->width, dimensions_->height,
                     size_text(byte_size_));
}

void ImageTab::toggle_fit() {
  fit_ = !fit_;
  changed();
}

void ImageTab::open_menu(float x, float y) { report(ContentEvent::OpenMenu{x, y}); }

std::vector<ui::MenuEntry> ImageTab::menu_items() {
  std::weak_ptr<ImageTab> weak = weak_from_this();
  // Without a picture the entry is shown disabled, as the toolbar's button is.
  return {ui::MenuEntry::item(std::string(i18n::t(fit_ ? Key::image_actual : Key::image_fit)),
                              std::string("fit"),
                              shows_picture() ? ui::action([weak] {
                                if (auto t = weak.lock()) t->toggle_fit();
                              })
                                              : ui::Action{})};
}

}  // namespace tarnwick::content::image_view
