// The Font & cursor page: a live terminal preview in the working copy's font, scheme and cursor
// style, the two font selects with their notes, the size, line-height and letter-spacing
// sliders, ligatures, "Reset font" and the three cursor rows.

#include <QSlider>

#include "terminal/content/terminal/preview.hpp"
#include "terminal/fonts/catalog.hpp"
#include "terminal/settings/background.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::settings {

using namespace blocks;
using K = i18n::Key;
using config::settings::CursorStyle;

namespace {

// Bar leaves the switch for the shared return, so a stored value outside the three names, possible
// because the page casts an index to the enum, is drawn as a bar too.
vt::CursorShape shape_of(CursorStyle style) {
  switch (style) {
    case CursorStyle::Block: return vt::CursorShape::Block;
    case CursorStyle::Underline: return vt::CursorShape::Underline;
    case CursorStyle::Bar: break;
  }
  return vt::CursorShape::Bar;
}

QWidget* warning(std::string text, const char* id) {
  auto* n = note(std::move(text), pal().amber);
  n->setObjectName(QString::fromLatin1(id));
  return n;
}

}  // namespace

QWidget* SettingsDialog::page_font() {
  const auto& font = working_.terminal.font;
  auto& ts = fonts::TextSystem::shared();
  auto installed = [&ts](std::string_view f) { return fonts::installed(ts, f); };
  const bool family_installed = installed(font.family);
  // An empty name means the system's choice, so it is not reported as missing.
  const bool cjk_missing = !font.cjk.empty() && !installed(font.cjk);
  // Only an installed family is classified; a missing one gets the missing note below and not this
  // one as well.
  const bool not_mono = family_installed && !fonts::classify(ts, font.family).mono;
  const fonts::TermFont resolved(font, installed);
  const theme::TerminalScheme& plain = background::chosen_scheme(working_, pal().light);

  // The preview is made once and kept in the dialog for later builds of the page. When font_page()
  // gives nothing, the page is built with a null sample and the next build tries again.
  if (!font_preview_) {
    if (auto made = terminal_view::TermPreview::font_page())
      font_preview_ = std::make_unique<terminal_view::TermPreview>(std::move(*made));
  }
  QWidget* sample = nullptr;
  if (font_preview_) {
    auto* canvas = terminal_view::TermPreview::element(*font_preview_, plain, resolved,
                                                       shape_of(working_.terminal.cursor_style));
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("font-preview"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("#font-preview{background:%1;border:1px solid %2;"
                       "border-radius:6px;}")
            .arg(ui::qcolor(plain.background).name(), ui::qcolor(pal().border).name()));
    // Placed, not laid out: a large font's sample is cut at the box's edge instead of widening
    // the page.
    canvas->setParent(box);
    // One pixel in and two pixels of extra height leave room for the box's border: a canvas 100 px
    // high sits in a box of 102.
    canvas->move(1, 1);
    box->setFixedHeight(canvas->height() + 2);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sample = box;
  }

  // The callbacks below hold the dialog weakly, so a widget that outlives it does nothing when
  // clicked, and the callbacks do not keep the dialog alive.
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  auto edit_weak = [weak](std::function<void(config::Settings&)> fn) {
    if (auto d = weak.lock()) d->edit(fn);
  };
  QWidget* family_note = nullptr;
  if (!family_installed) {
    family_note = warning(
        i18n::tf(K::settings_font_missing,
                 {{"name", font.family}, {"fallback", std::string(fonts::kFallbackFamily)}}),
        "font-missing");
  } else if (not_mono) {
    family_note = warning(str(K::settings_font_not_mono_warn), "font-not-mono");
  }
  QWidget* cjk_note = cjk_missing
                          ? warning(i18n::tf(K::settings_font_cjk_missing, {{"name", font.cjk}}),
                                    "font-cjk-missing")
                          : nullptr;
  // Only the label is replaced here. The stored name stays empty, and that empty value is what the
  // menu compares to find the checked row.
  const std::string cjk_label = font.cjk.empty() ? str(K::settings_font_system) : font.cjk;
  // The handler flips the value in the settings it is handed, not the one seen while the page was
  // built, so it holds no stale copy.
  auto* ligatures = toggle("ligatures", font.ligatures, [edit_weak] {
    edit_weak([](config::Settings& s) { s.terminal.font.ligatures = !s.terminal.font.ligatures; });
  });
  auto* fonts_card = card({
      column({row(str(K::settings_font_family), std::nullopt,
                  font_select(FontMenu::Family, font.family)),
              family_note},
             4),
      column({row(str(K::settings_font_cjk), str(K::settings_font_cjk_hint),
                  font_select(FontMenu::Chinese, cjk_label)),
              cjk_note},
             4),
      slider_row(Knob::FontSize, str(K::settings_font_size), str(K::settings_font_size_hint), " px",
                 false),
      slider_row(Knob::LineHeight, str(K::settings_line_height), str(K::settings_line_height_hint),
                 "", false),
      slider_row(Knob::LetterSpacing, str(K::settings_letter_spacing), std::nullopt, " px", false),
      row(str(K::settings_ligatures), str(K::settings_ligatures_hint), ligatures),
  });
  auto* reset = button("font-reset", ui::Btn::Ghost, str(K::settings_font_reset), [weak] {
    if (auto d = weak.lock()) d->reset_font();
  });
  auto* reset_row = line({reset});
  // The stretch takes up the rest of the row and keeps the button at its left. The cast relies on
  // line() laying its widgets out with a QBoxLayout.
  static_cast<QBoxLayout*>(reset_row->layout())->addStretch(1);

  const auto& t = working_.terminal;
  // The segment's index is cast to CursorStyle and back, so the labels must stand in the enum's
  // numeric order: a click on the second segment passes 1 and stores the style whose value is 1.
  // Reordering either side alone would select the wrong cursor.
  auto* cursor = segmented("cursor",
                           {str(K::settings_cursor_bar), str(K::settings_cursor_block),
                            str(K::settings_cursor_underline)},
                           static_cast<std::size_t>(t.cursor_style), [edit_weak](std::size_t i) {
                             edit_weak([i](config::Settings& s) {
                               s.terminal.cursor_style = static_cast<CursorStyle>(i);
                             });
                           });
  auto* blink = toggle("cursor-blink", t.cursor_blink, [edit_weak] {
    edit_weak([](config::Settings& s) { s.terminal.cursor_blink = !s.terminal.cursor_blink; });
  });
  auto* smooth = toggle("smooth-cursor", t.smooth_cursor, [edit_weak] {
    edit_weak([](config::Settings& s) { s.terminal.smooth_cursor = !s.terminal.smooth_cursor; });
  });
  auto* caption = column({ui::controls::small(str(K::settings_cursor_section), pal().text_muted)});
  caption->layout()->setContentsMargins(4, 0, 0, 0);
  auto* cursor_section = column(
      {caption,
       card({row(str(K::settings_cursor), std::nullopt, cursor),
             row(str(K::settings_cursor_blink), str(K::settings_cursor_blink_hint), blink),
             row(str(K::settings_smooth_cursor), str(K::settings_smooth_cursor_hint), smooth)})},
      6);
  return column({heading(str(K::settings_nav_font), str(K::settings_font_sub)), sample, fonts_card,
                 reset_row, cursor_section});
}

// Replaces the whole font block, families and ligatures included, while the cursor settings, which
// lie beside it, keep their values. The sliders hold positions of their own and are therefore
// moved separately to match.
void SettingsDialog::reset_font() {
  working_.terminal.font = config::settings::TerminalFont{};
  for (Knob k : {Knob::FontSize, Knob::LineHeight, Knob::LetterSpacing}) {
    QSlider* s = sliders_[static_cast<std::size_t>(k)];
    // A knob whose slider has not been made has an empty slot.
    if (!s) continue;
    // With signals blocked, setValue does not run the slider's own handlers for each knob; the
    // single changed() at the end reports the reset as one change. The earlier blocking state is
    // put back, not simply cleared.
    const bool was = s->blockSignals(true);
    // The value is read from working_ after the reset above, so the tick is that of the default.
    s->setValue(knob::tick_of(k, knob::value(k, working_)));
    s->blockSignals(was);
  }
  changed();
}

}  // namespace tarnwick::settings
