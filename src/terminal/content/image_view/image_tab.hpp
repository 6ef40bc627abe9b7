#pragma once

// ImageTab: one remote picture in a tab of the editor window, read once over the machine's
// SFTP session and shown fitted to the tab or at actual size. The file is stat'ed first and
// only a regular file of at most 50 MiB is read. Its content, not its name, picks the decoder:
// an SVG is drawn by the one SVG renderer, other pictures are decoded with a pixel and an
// allocation limit, each in a helper process run from the picture pool, which the tab's cancel
// kills when it closes. A picture that cannot be made says why ("Cannot show this picture: …").
// UI thread only.

#include <QImage>
#include <QPointer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "terminal/backdrop/pool.hpp"
#include "terminal/content/content.hpp"
#include "terminal/content/file_link.hpp"
#include "terminal/content/files/list.hpp"
#include "terminal/content/kinds.hpp"
#include "terminal/content/open_file.hpp"

namespace tarnwick::content::image_view {

class ImageView;

inline constexpr std::uint64_t kLargest = 52'428'800;
// What one decoded picture may take, in MiB (Qt's allocation limit).
inline constexpr int kDecodeLimitMiB = 512;
// The most pixels of a raster picture: what the allocation limit holds at four bytes a pixel.
inline constexpr std::uint64_t kLargestPixels = (std::uint64_t{kDecodeLimitMiB} << 20) / 4;

enum class Format { Png, Jpeg, Gif, WebP, Bmp, Ico, Svg, Unsupported };
Format format_of(std::string_view name);

struct Dimensions {
  std::uint32_t width = 0, height = 0;
  bool operator==(const Dimensions&) const = default;
};

enum class State { Loading, Ready, Failed };

// "1023 B", "1.5 KB", "1.0 MB": as the files tab lists the file.
using files::list::size_text;

class ImageTab final : public Content,
                       public FileTabApi,
                       public std::enable_shared_from_this<ImageTab> {
 public:
  static std::shared_ptr<ImageTab> make(OpenFile file);
  ~ImageTab() override;

  QWidget* element() override;
  void focus() override;
  std::vector<ui::MenuEntry> menu_items() override;
  std::optional<std::string> status_detail() const override { return file_.path; }
  void look_changed() override;

  std::optional<std::uint64_t> connection() const override { return file_.machine.id; }
  // The lease it was opened on: a picture shown whole still tells that its connection went.
  std::optional<SessionState> session_state() const override { return link_state(file_); }
  std::string remote_path() const override { return file_.path; }

  void toggle_fit();
  void open_menu(float x, float y);

  const OpenFile& file() const { return file_; }
  State state() const { return state_; }
  // Read whole, and being decoded on the picture pool.
  bool decoding() const { return state_ == State::Loading && decoding_->load(); }
  Format format() const { return format_; }
  bool fit() const { return fit_; }
  const std::optional<std::string>& failure() const { return failure_; }
  const std::optional<Dimensions>& dimensions() const { return dimensions_; }
  std::uint64_t byte_size() const { return byte_size_; }
  // The decoded picture; null while loading, after a failure, or when it could not be decoded.
  const QImage& picture() const { return picture_; }
  // Fit and actual size have something to act on.
  bool shows_picture() const { return state_ == State::Ready && !picture_.isNull(); }
  // The toolbar's size text.
  std::string size_line() const;
  ImageView* view() const;

 private:
  explicit ImageTab(OpenFile file);
  void start();
  void fail(std::string text);
  void ready(std::optional<Dimensions> dims, std::uint64_t size, QImage picture);
  void changed();

  OpenFile file_;
  Format format_;
  State state_ = State::Loading;
  bool fit_ = true;
  std::shared_ptr<std::atomic<bool>> decoding_ = std::make_shared<std::atomic<bool>>(false);
  std::optional<std::string> failure_;
  std::optional<Dimensions> dimensions_;
  std::uint64_t byte_size_ = 0;
  QImage picture_;
  QPointer<ImageView> view_;
  backdrop::Cancel cancel_;
};

}  // namespace tarnwick::content::image_view
