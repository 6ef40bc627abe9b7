// The Background & transparency page: the window background (none, a colour or a picture with
// its fit, alignment, opacity, blur and scrim), the window material and opacity, the two
// translucency switches and the text boost, beside a preview of a window and the contrast line.

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include "terminal/settings/background.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/look_qt.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;
using config::settings::BackgroundKind;
using config::settings::Fit;
using config::settings::Material;

namespace {

// A titled group of rows.
QWidget* section(std::string title, const std::vector<QWidget*>& rows) {
  // The caption has a column of its own so that the 4 px left inset moves it alone and not the
  // card below.
  auto* caption = column({ui::controls::small(std::move(title), pal().text_muted)});
  caption->layout()->setContentsMargins(4, 0, 0, 0);
  return column({caption, card(rows)}, 6);
}

// The picture scaled to cover its box, overflow cut.
class Thumbnail : public QWidget {
 public:
  // A null picture is allowed: the box keeps its size and paints only the surface colour.
  explicit Thumbnail(QImage picture) : picture_(std::move(picture)) {
    setObjectName(QStringLiteral("bg-thumb"));
    setFixedSize(64, 36);
  }
  bool shows_picture() const { return !picture_.isNull(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 4, 4);
    // Set before the fill and the picture, so both get the rounded corners.
    p.setClipPath(clip);
    p.fillRect(rect(), ui::qcolor(pal().surface));
    if (picture_.isNull()) return;
    // The larger ratio makes the picture cover the box. A 1000 × 1000 picture gives max(0.064,
    // 0.036) = 0.064, so it is drawn 64 × 64 from y = (36 - 64) / 2 = -14, and 14 px are cut at
    // the top and at the bottom. The null check above must stay first, as it keeps a zero width or
    // height out of these divisions.
    const double k =
        std::max(double(width()) / picture_.width(), double(height()) / picture_.height());
    const QSizeF size(picture_.width() * k, picture_.height() * k);
    p.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size),
                picture_);
  }

 private:
  QImage picture_;
};

// Turns an enum value into the position of its button. The click handlers cast the position back,
// so the labels of a segmented control must stand in the order of the enum.
template <class E>
std::size_t index_of(E e) {
  return static_cast<std::size_t>(e);
}

}  // namespace

// The value is stored whichever page is open, but `changed` is called only when this page is
// showing, because its material row words its note by it.
void SettingsDialog::set_see_through(bool see_through) {
  if (env_.see_through == see_through) return;
  env_.see_through = see_through;
  if (page_ == Page::BackgroundTransparency) changed();
}

// Builds the page from the working copy: the kind of background decides which rows exist, and the
// material decides which window controls are dimmed. The handlers change the settings through
// `edit` and do not touch the widgets made here.
QWidget* SettingsDialog::page_background() {
  const auto& bg = working_.background;
  // The handlers hold the dialog weakly, so a widget's callback neither keeps it alive nor reaches
  // it after it is gone.
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  auto edit_weak = [weak](std::function<void(config::Settings&)> fn) {
    if (auto d = weak.lock()) d->edit(fn);
  };

  std::vector<QWidget*> bg_rows;
  bg_rows.push_back(row(
      str(K::settings_bg), std::nullopt,
      segmented("bg-kind",
                {str(K::settings_bg_none), str(K::settings_bg_color), str(K::settings_bg_image)},
                index_of(bg.kind), [edit_weak](std::size_t i) {
                  edit_weak([i](config::Settings& s) {
                    s.background.kind = static_cast<BackgroundKind>(i);
                  });
                })));
  if (bg.kind == BackgroundKind::Color) {
    // Shown and hidden in place while the user types, so the box keeps the keyboard.
    auto* bad = ui::controls::small(str(K::settings_bg_color_bad), pal().danger);
    bad->setObjectName(QStringLiteral("bg-color-bad"));
    bad->setVisible(bg_color_bad_);
    auto* swatch = new QWidget;
    swatch->setObjectName(QStringLiteral("bg-swatch"));
    swatch->setFixedSize(28, 28);
    swatch->setAttribute(Qt::WA_StyledBackground);
    // While the typed text does not read as a colour, the swatch falls back to the palette's
    // window colour.
    const theme::Color fill = ui::look::parse_hex(bg.color).value_or(pal().window);
    // The selector names this one widget, so the fill and border do not spread to others. `name()`
    // gives #rrggbb without alpha.
    swatch->setStyleSheet(
        QStringLiteral("#bg-swatch{background:%1;border:1px solid %2;"
                       "border-radius:6px;}")
            .arg(ui::qcolor(fill).name(), ui::qcolor(pal().border_strong).name()));
    // The input is a member placed again in each build of the page, unlike the widgets around it,
    // which are new each time.
    keep(bg_color_input_);
    auto* box = ui::controls::input_box(bg_color_input_, false);
    box->setFixedSize(110, 28);
    // Qt hides a widget when it gets a new parent, so the reused input has to be shown explicitly.
    bg_color_input_->show();
    bg_rows.push_back(row(str(K::settings_bg_color_value), std::nullopt, line({bad, swatch, box})));
  }
  if (bg.kind == BackgroundKind::Image) {
    bg_rows.push_back(image_row());
    bg_rows.push_back(row(str(K::settings_fit), std::nullopt,
                          segmented("fit",
                                    {str(K::settings_fit_cover), str(K::settings_fit_contain),
                                     str(K::settings_fit_stretch), str(K::settings_fit_original)},
                                    index_of(bg.fit), [edit_weak](std::size_t i) {
                                      edit_weak([i](config::Settings& s) {
                                        s.background.fit = static_cast<Fit>(i);
                                      });
                                    })));
    bg_rows.push_back(
        row(str(K::settings_align), std::nullopt, align_grid(bg.align, bg.fit == Fit::Stretch)));
    bg_rows.push_back(
        slider_row(Knob::ImageOpacity, str(K::settings_img_opacity), std::nullopt, "%", false));
    bg_rows.push_back(
        slider_row(Knob::ImageBlur, str(K::settings_img_blur), std::nullopt, " px", false));
  }
  // Outside the picture block because the scrim lies over a plain colour as well as over a
  // picture.
  if (bg.kind != BackgroundKind::None) {
    std::vector<QWidget*> scrim{
        slider_row(Knob::Scrim, str(K::settings_scrim), str(K::settings_scrim_sub), "%", false)};
    // This scheme includes the text boost, so the contrast line is worked out from the boosted
    // text colours the preview uses.
    const auto& scheme = background::preview_scheme(working_, pal().light);
    // With no estimate, as for a colour that does not read or a picture not loaded, the slider
    // stands alone and no number is shown.
    if (auto c = background::contrast(bg, scheme, bg_preview_.get())) {
      auto* l = ui::controls::small(background::contrast_line(*c), pal().text_muted);
      l->setObjectName(QStringLiteral("bg-contrast"));
      // A sentence under the slider: it wraps in the column it is given, never widening the
      // page past the preview beside it.
      l->set_wrap_to_width(true);
      scrim.push_back(l);
    }
    bg_rows.push_back(column(scrim, 4));
  }

  const bool opaque = working_.material == Material::Opaque;
  // The handler flips the value found in the settings at the click, not the one read when the page
  // was built.
  auto* inactive = toggle("opaque-inactive", working_.opaque_when_inactive, [edit_weak] {
    edit_weak([](config::Settings& s) { s.opaque_when_inactive = !s.opaque_when_inactive; });
  });
  auto* popups = toggle("popups-translucent", working_.translucent_popups, [edit_weak] {
    edit_weak([](config::Settings& s) { s.translucent_popups = !s.translucent_popups; });
  });
  // With an opaque window both switches stay in their rows, faded to 0.4, so the layout does not
  // jump when the material changes.
  if (opaque) {
    dim(inactive, 0.4);
    dim(popups, 0.4);
  }
  // The compositor note appears only when it matters: Acrylic with `see_through` false shows it,
  // while Opaque does not, since nothing has to show through.
  std::vector<QWidget*> window_rows{
      row(str(K::settings_material),
          opaque || env_.see_through ? std::nullopt
                                     : std::optional(str(K::settings_material_no_compositor)),
          segmented("material",
                    {str(K::settings_material_opaque), str(K::settings_material_acrylic),
                     str(K::settings_material_transparent)},
                    index_of(working_.material),
                    [edit_weak](std::size_t i) {
                      edit_weak(
                          [i](config::Settings& s) { s.material = static_cast<Material>(i); });
                    })),
      slider_row(Knob::WindowOpacity, str(K::settings_win_opacity), std::nullopt, "%", opaque),
      row(str(K::settings_opaque_inactive), std::nullopt, inactive),
      row(str(K::settings_popups_translucent), str(K::settings_popups_translucent_sub), popups)};

  auto* left = column({section(str(K::settings_section_background), bg_rows),
                       section(str(K::settings_section_window), window_rows),
                       section(str(K::settings_section_text),
                               {slider_row(Knob::TextBoost, str(K::settings_text_boost),
                                           str(K::settings_text_boost_sub), "%", false)})},
                      14);
  // The wrap width equals the fixed width of the right column and `kFrameWidth`, the preview
  // frame's width; change them together.
  auto muted = [](i18n::Key k) {
    auto* t = ui::controls::small(str(k), pal().text_muted);
    t->set_wrap_width(260);
    return t;
  };
  // An extra gap that sets the platform notes apart from the preview and its own note.
  auto* spacer = new QWidget;
  spacer->setFixedHeight(8);
  auto* right = column({muted(K::settings_preview), preview(), muted(K::settings_preview_note),
                        spacer, muted(K::settings_platform), muted(K::settings_platform_note)},
                       8);
  right->setFixedWidth(260);
  // Where the page is too narrow for both, the preview goes under the rows instead of pushing
  // the page wider than its window.
  auto* sides = ui::fit::sides(left, right, {28, 6, Qt::AlignTop});
  sides->setObjectName(QStringLiteral("bg-sides"));
  return column({heading(str(K::settings_nav_background), str(K::settings_background_sub)), sides});
}

// Has two forms. Without a picture it offers the pick button, with the reason of a failed pick
// below it. With one it shows the thumbnail, the file name, a line of facts or the error, and the
// change and remove buttons.
QWidget* SettingsDialog::image_row() {
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  auto pick = [weak] {
    if (auto d = weak.lock()) d->pick_image();
  };
  const auto& image = working_.background.image;
  // An empty path counts as no picture, just like an absent one.
  if (!image || image->empty()) {
    auto* none = ui::controls::label(str(K::settings_bg_no_image), pal().text_muted);
    none->setObjectName(QStringLiteral("bg-no-image"));
    auto* choose =
        line({none, button("bg-pick", ui::Btn::Secondary, str(K::settings_bg_pick), pick)}, 12);
    if (!bg_error_) return choose;
    // A picked file that could not be used, named with the reason.
    auto* why = ui::controls::small(bg_error_text(), pal().danger);
    why->setObjectName(QStringLiteral("bg-facts"));
    why->set_wrap_to_width(true);
    return column({choose, why}, 6);
  }
  // The path may be set while no prepared picture is at hand; the thumbnail then gets a null image
  // and paints its plain box.
  auto* thumb = new Thumbnail(bg_preview_ ? bg_preview_->image : QImage());
  const std::filesystem::path path = *image;
  // The trip through QString replaces bytes that are not valid UTF-8, so a file name in another
  // encoding still gives text that can be shown.
  auto* name = ui::controls::label(QString::fromStdString(path.filename().string()).toStdString(),
                                   pal().text);
  name->setObjectName(QStringLiteral("bg-file-name"));
  name->set_elide(true);
  // Stays empty when there is neither an error nor a prepared picture. Otherwise the error comes
  // first, and the size reads like "1920×1080 · 2.5 MB".
  std::string facts;
  ui::Color facts_color = pal().text_muted;
  if (bg_error_) {
    // Also over the earlier picture kept after a failed pick.
    facts = bg_error_text();
    facts_color = pal().danger;
  } else if (bg_preview_) {
    facts = std::to_string(bg_preview_->width) + "×" + std::to_string(bg_preview_->height) + " · " +
            background::size_text(bg_preview_->bytes);
  }
  auto* facts_line = ui::controls::small(facts, facts_color);
  facts_line->setObjectName(QStringLiteral("bg-facts"));
  // The size of the picture is a fact that may be cut; why a picked file was refused is read
  // whole, on as many lines as it needs beside the buttons.
  if (bg_error_)
    facts_line->set_wrap_to_width(true);
  else
    facts_line->set_elide(true);
  auto* text = column({name, facts_line}, 2);
  auto* change = button("bg-change", ui::Btn::Secondary, str(K::settings_bg_change), pick);
  // Works on the members directly and not through `edit`, so it calls `changed` itself, once,
  // after the last reset.
  auto* remove = button("bg-remove", ui::Btn::Ghost, str(K::settings_bg_remove), [weak] {
    // The locked pointer keeps the dialog alive until the handler ends, through the call of
    // `changed`.
    auto d = weak.lock();
    if (!d) return;
    // These go together. An error left behind would show under the pick button as if a new pick
    // had failed, and a prepared picture left behind would still be handed to `contrast`. The kind
    // is not changed, so the page goes on offering a picture.
    d->working_.background.image.reset();
    d->bg_preview_.reset();
    d->bg_error_.reset();
    d->bg_before_pick_.reset();
    d->changed();
  });
  auto* framed = new QWidget;
  framed->setObjectName(QStringLiteral("bg-image-row"));
  framed->setAttribute(Qt::WA_StyledBackground);
  // The selector keeps the border on the frame, off the labels and buttons inside it.
  framed->setStyleSheet(QStringLiteral("#bg-image-row{border:1px solid %1;border-radius:8px;}")
                            .arg(ui::qcolor(pal().border).name()));
  auto* l = new QHBoxLayout(framed);
  l->setContentsMargins(8, 8, 8, 8);
  l->setSpacing(12);
  l->addWidget(thumb, 0, Qt::AlignVCenter);
  // Only the text column stretches. It takes the spare width and gives way first in a narrow page,
  // where the name is cut and the buttons keep their size.
  l->addWidget(text, 1, Qt::AlignVCenter);
  l->addWidget(change, 0, Qt::AlignVCenter);
  l->addWidget(remove, 0, Qt::AlignVCenter);
  return framed;
}

}  // namespace tarnwick::settings
