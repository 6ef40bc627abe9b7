// The right column of the Background & transparency page: the window preview with its two panes,
// and the sums behind it and the contrast line; and the 3 × 3 alignment grid.

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "terminal/schemes/user_schemes.hpp"
#include "terminal/settings/background.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/look_qt.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/workspace/body_geometry.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;
using config::settings::BackgroundKind;

namespace background {

// Sizes under 1024 stay whole bytes. Larger ones are divided by 1024 until they drop below it or
// the units run out: 1536 gives "1.5 KB", 5242880 gives "5.0 MB", and anything beyond the last
// unit simply stays a bigger count of TB.
std::string size_text(std::uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  static constexpr const char* units[] = {"KB", "MB", "GB", "TB"};
  double n = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  while (n >= 1024 && unit + 1 < std::size(units)) {
    n /= 1024;
    ++unit;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%.1f %s", n, units[unit]);
  return text;
}

// A name that find does not know falls back to a built-in scheme, so the caller always gets a
// usable one. For a single scheme that fallback is the dark one whatever `light` says; only a
// followed pair picks its name and its fallback by `light`.
const theme::TerminalScheme& chosen_scheme(const config::Settings& s, bool light) {
  using Choice = config::settings::SchemeChoice;
  const theme::TerminalScheme* scheme = nullptr;
  if (const auto* one = std::get_if<Choice::One>(&s.terminal_scheme.choice)) {
    scheme = user_schemes::find(one->name);
    if (!scheme) scheme = &theme::TARNWICK_DARK;
  } else {
    const auto& pair = std::get<Choice::Follow>(s.terminal_scheme.choice);
    scheme = user_schemes::find(light ? pair.light : pair.dark);
    if (!scheme) scheme = light ? &theme::TARNWICK_LIGHT : &theme::TARNWICK_DARK;
  }
  return *scheme;
}

// text_boost is a percentage in the settings and a fraction for boosted: 50 goes in as 0.5.
const theme::TerminalScheme& preview_scheme(const config::Settings& s, bool light) {
  return ui::prefs::boosted(chosen_scheme(s, light), s.text_boost / 100.0f);
}

// The picture is placed at the window's full size and the result scaled afterwards, all four
// numbers by the same factor. Passing the frame's size to the placement instead would set a
// full-size picture against a small window.
layout::Rect picture_box(const config::settings::Background& bg, float width, float height) {
  // The windows' own placement, on the window the frame stands for.
  const layout::Rect r =
      workspace::body::picture(bg.fit, bg.align, width, height, kWindowWidth, kWindowHeight);
  return {r.x * kPreviewScale, r.y * kPreviewScale, r.width * kPreviewScale,
          r.height * kPreviewScale};
}

// The scrim percentage becomes the alpha of the scheme's background, so 70 lets 30 percent of what
// lies behind show through. While a chosen picture is not loaded there is nothing to show through,
// and the pane stays opaque, as it does for the kinds that are neither colour nor picture.
theme::Color pane_color(const config::settings::Background& bg, const theme::TerminalScheme& scheme,
                        bool picture_loaded) {
  const bool see_through =
      bg.kind == BackgroundKind::Color || (bg.kind == BackgroundKind::Image && picture_loaded);
  return see_through ? theme::Color::with_alpha(scheme.background, bg.scrim / 100.0f)
                     : scheme.background;
}

// Stacks the colours in the order the preview paints them: the scheme's background, the picture at
// its opacity, then the scrim. A picture counts by its average colour, so the ratio is one figure
// for the whole pane and single spots of it may read better or worse. Nothing comes back for an
// unreadable colour, a picture that is not there, or another kind of background.
std::optional<Contrast> contrast(const config::settings::Background& bg,
                                 const theme::TerminalScheme& scheme, const ui::Backdrop* picture) {
  theme::Color base;
  if (bg.kind == BackgroundKind::Color) {
    auto c = ui::look::parse_hex(bg.color);
    if (!c) return std::nullopt;
    base = *c;
  } else if (bg.kind == BackgroundKind::Image) {
    if (!picture || picture->image.isNull()) return std::nullopt;
    base = theme::Color::mix_over(picture->average, scheme.background, bg.opacity / 100.0f);
  } else {
    return std::nullopt;
  }
  const theme::Color behind = theme::Color::mix_over(scheme.background, base, bg.scrim / 100.0f);
  Contrast out;
  out.ratio = theme::Color::contrast(scheme.foreground, behind).ratio;
  out.verdict = verdict(out.ratio);
  return out;
}

// Both limits belong to the better verdict: exactly 7 is good and exactly 4.5 is ok. The ratio is
// compared unrounded, so 6.96 is only ok although contrast_line prints it as 7.0.
i18n::Key verdict(double ratio) {
  return ratio >= 7     ? K::settings_contrast_good
         : ratio >= 4.5 ? K::settings_contrast_ok
                        : K::settings_contrast_low;
}

std::string contrast_line(const Contrast& c) {
  char ratio[32];
  std::snprintf(ratio, sizeof ratio, "%.1f", c.ratio);
  return i18n::tf(K::settings_contrast, {{"ratio", ratio}, {"verdict", str(c.verdict)}});
}

}  // namespace background

namespace {

// The window preview: background, picture and two panes of sample text, painted from what the
// page worked out.
class PreviewFrame : public QWidget {
 public:
  // Everything a paint needs, worked out beforehand by preview(), so painting never reaches back
  // into the dialog or its settings.
  struct State {
    theme::Color fill, pane, border, text, blue;
    QImage picture;
    // Where the picture goes, in the frame's own pixels; parts beyond the frame are cut by the
    // clip.
    QRectF box;
    float opacity = 1;
  };
  explicit PreviewFrame(State s) : state_(std::move(s)) {
    setFixedSize(background::kFrameWidth, background::kFrameHeight);
  }
  const State& state() const { return state_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    // Half a pixel in on each side, the same outline the border follows at the end: a one-pixel
    // pen centred there covers whole pixels.
    clip.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.setClipPath(clip);
    p.fillRect(rect(), ui::qcolor(state_.fill));
    if (!state_.picture.isNull()) {
      p.setOpacity(state_.opacity);
      p.drawImage(state_.box, state_.picture);
      // Back to full before the panes, or they and their text would fade along with the picture.
      p.setOpacity(1);
    }
    // Two panes of equal width: 8 px padding, 6 px apart.
    const qreal w = (width() - 16 - 6) / 2.0, h = height() - 16;
    QFont mono(QStringLiteral("JetBrains Mono"));
    mono.setPixelSize(11);
    p.setFont(mono);
    static const char* lines[] = {"~ $ uptime", "up 12 days", "~ $ ls", "src  docs"};
    for (int i = 0; i < 2; ++i) {
      // For a frame 322 px wide, w is 150: the panes start at 8 and 164, and the second ends at
      // 314, 8 px short of the edge.
      const QRectF pane(8 + i * (w + 6), 8, w, h);
      p.setPen(Qt::NoPen);
      p.setBrush(ui::qcolor(state_.pane));
      p.drawRoundedRect(pane, 4, 4);
      for (int l = 0; l < 4; ++l) {
        p.setPen(ui::qcolor(l == 3 ? state_.blue : state_.text));
        p.drawText(QRectF(pane.x() + 8, pane.y() + 8 + l * 17, pane.width() - 16, 17),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::fromUtf8(lines[l]));
      }
    }
    // The border comes last and unclipped: the clip runs along the middle of its line and would
    // cut off the outer half.
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ui::qcolor(state_.border), 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }

 private:
  State state_;
};

// One cell of the alignment grid.
class AlignCell : public QWidget {
 public:
  // `pick` may be empty, as it is for a disabled grid; the click handler checks before calling it.
  AlignCell(int index, bool current, bool enabled, std::function<void()> pick)
      : index_(index), current_(current), pick_(std::move(pick)) {
    setObjectName(QStringLiteral("align%1").arg(index));
    setFixedHeight(10);
    setEnabled(enabled);
    if (enabled) setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::qcolor(current_ ? pal().text : pal().surface));
    p.drawRoundedRect(QRectF(rect()), 2, 2);
  }
  // The release must still be inside the cell, so pressing and then dragging away cancels the
  // choice.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && pick_) pick_();
  }

 private:
  int index_;
  bool current_;
  std::function<void()> pick_;
};

}  // namespace

// Takes the state once, from the working copy and bg_preview_; the frame has no way to change it
// later, so a new setting needs a new frame. Until load_preview has delivered a picture, fill and
// panes both use the scheme's plain background.
QWidget* SettingsDialog::preview() {
  const auto& bg = working_.background;
  const bool light = pal().light;
  const theme::TerminalScheme& scheme = background::preview_scheme(working_, light);
  const bool loaded = bg_preview_ && !bg_preview_->image.isNull();
  PreviewFrame::State s;
  s.fill = scheme.background;
  if (bg.kind == BackgroundKind::Color) {
    // A colour that cannot be parsed leaves the scheme's background as the fill.
    if (auto c = ui::look::parse_hex(bg.color)) s.fill = *c;
  }
  if (bg.kind == BackgroundKind::Image && loaded) {
    s.picture = bg_preview_->image;
    const layout::Rect r =
        background::picture_box(bg, bg_preview_->size.width(), bg_preview_->size.height());
    s.box = QRectF(r.x, r.y, r.width, r.height);
    s.opacity = std::clamp(bg.opacity / 100.0f, 0.0f, 1.0f);
  }
  s.pane = background::pane_color(bg, scheme, loaded);
  s.border = pal().border;
  s.text = scheme.foreground;
  s.blue = scheme.ansi[4];
  auto* frame = new PreviewFrame(std::move(s));
  frame->setObjectName(QStringLiteral("bg-preview"));
  return frame;
}

// The cell's index is cast straight to Align, so the enumerators must run row by row from the top
// left: index 5 is row 1, column 2, the right end of the middle row. Reordering them would make
// the cells set the wrong alignment.
QWidget* SettingsDialog::align_grid(config::settings::Align current, bool disabled) {
  auto* grid = new QWidget;
  grid->setObjectName(QStringLiteral("align-grid"));
  grid->setFixedWidth(58);
  grid->setAttribute(Qt::WA_StyledBackground);
  grid->setStyleSheet(
      QStringLiteral("#align-grid{background:%1;border:1px solid %2;border-radius:6px;}")
          .arg(ui::qcolor(pal().panel).name(), ui::qcolor(pal().border_strong).name()));
  auto* cells = new QGridLayout(grid);
  cells->setContentsMargins(5, 5, 5, 5);
  cells->setSpacing(3);
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  for (int i = 0; i < 9; ++i) {
    const auto value = static_cast<config::settings::Align>(i);
    // Holds the dialog weakly, so a click arriving after it has gone does nothing. The inner
    // lambda takes `value` by reference and relies on edit running it before returning.
    auto pick = [weak, value] {
      if (auto d = weak.lock()) d->edit([&](config::Settings& s) { s.background.align = value; });
    };
    std::function<void()> on_click;
    if (!disabled) on_click = pick;
    cells->addWidget(new AlignCell(i, value == current, !disabled, std::move(on_click)), i / 3,
                     i % 3);
  }
  if (disabled) dim(grid, 0.4);
  return grid;
}

}  // namespace tarnwick::settings
