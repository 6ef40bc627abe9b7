/*
 * Edits a colour scheme: twenty swatches choose a slot, the hex field and the picker change its
 * colour, and a preview and a contrast line follow. The working copy is scheme_; colour changes
 * are written there and then pushed to the widgets by show_colors. What belongs to the card's
 * frame, such as the error or the shade, goes through redraw, which has render build a new card.
 * The inputs, picker and canvas are made once and moved to parking_ before each rebuild, so they
 * keep their state. save sends the result once the name passes its checks.
 */
#include "terminal/scheme_dialogs/scheme_editor.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/schemes/colors.hpp"
#include "terminal/schemes/names.hpp"
#include "terminal/ui/color_picker.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/segmented.hpp"

namespace tarnwick::schemes {

using i18n::Key;
using Kind = scheme_editor::Slot::Kind;

namespace scheme_editor {

std::uint32_t color_of(const UserScheme& s, Slot slot) {
  switch (slot.kind) {
    case Kind::Background: return s.background;
    case Kind::Foreground: return s.foreground;
    case Kind::Cursor: return s.cursor;
    case Kind::Selection: return s.selection;
    // The remainder keeps the index inside the sixteen colours, so 17 reads the same entry as 1.
    // set_color and label_of reduce it the same way.
    case Kind::Ansi: return s.ansi[slot.index % 16];
  }
  return s.background;
}

void set_color(UserScheme& s, Slot slot, std::uint32_t rgb) {
  // Only the 24 colour bits are stored, so 0xFF112233 becomes 0x112233. typed_color compares whole
  // numbers and would take leftover high bits for a different colour.
  rgb &= 0xFFFFFFu;
  switch (slot.kind) {
    case Kind::Background: s.background = rgb; return;
    case Kind::Foreground: s.foreground = rgb; return;
    case Kind::Cursor: s.cursor = rgb; return;
    case Kind::Selection: s.selection = rgb; return;
    case Kind::Ansi: s.ansi[slot.index % 16] = rgb; return;
  }
}

namespace {
// label_of uses the slot's kind as the index here, so the order must follow the values of
// Slot::Kind.
constexpr std::array<Key, 4> kBaseNames{Key::scheme_background, Key::scheme_foreground,
                                        Key::scheme_cursor, Key::scheme_selection};
constexpr std::array<Key, 8> kAnsiNames{Key::scheme_ansi_black, Key::scheme_ansi_red,
                                        Key::scheme_ansi_green, Key::scheme_ansi_yellow,
                                        Key::scheme_ansi_blue,  Key::scheme_ansi_magenta,
                                        Key::scheme_ansi_cyan,  Key::scheme_ansi_white};
std::string str(Key k) { return std::string(i18n::t(k)); }
}  // namespace

std::string label_of(Slot slot) {
  if (slot.kind != Kind::Ansi) return str(kBaseNames[static_cast<std::size_t>(slot.kind)]);
  // The second eight share the names of the first: 3 is labelled as yellow with a 3 behind it, 11
  // as bright yellow with an 11.
  const unsigned n = slot.index % 16;
  if (n < 8) return fmt::format("{} \u00B7 {}", str(kAnsiNames[n]), n);
  return fmt::format("{} {} \u00B7 {}", str(Key::scheme_bright), str(kAnsiNames[n - 8]), n);
}

ContrastLine contrast_line(const UserScheme& s) {
  const float ratio = contrast(s.foreground, s.background);
  const std::string shown = fmt::format("{:.1f}", ratio);
  // The decision uses the exact ratio and the text the rounded one, so 4.46 is shown as 4.5 and
  // still counts as low.
  if (ratio >= 4.5f) return {i18n::tf(Key::scheme_contrast_ok, {{"ratio", shown}}), false};
  return {i18n::tf(Key::scheme_contrast_low, {{"ratio", shown}}), true};
}

}  // namespace scheme_editor

// One clickable colour square; framed in the text colour while its colour is the edited one.
class EditSwatch : public QWidget {
 public:
  EditSwatch(scheme_editor::Slot slot, int size, std::function<void()> click)
      : slot_(slot), click_(std::move(click)) {
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
  }
  void show_state(std::uint32_t rgb, bool framed) {
    // show_colors calls this on every swatch after each change, and this test leaves the repaint
    // to those whose colour or frame really differs.
    if (rgb == rgb_ && framed == framed_) return;
    rgb_ = rgb;
    framed_ = framed;
    update();
  }
  std::uint32_t rgb() const { return rgb_; }
  bool framed() const { return framed_; }
  scheme_editor::Slot slot() const { return slot_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto& p = *ui::look::current().palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 2 px ring and the colour inside it, as two fills: stroking the ring costs more than
    // both, and every paint of the card draws twenty of them.
    const QRectF r(rect());
    ui::paint_rounded(painter, r, 7, framed_ ? p.text : p.border);
    // The inner radius is the outer 7 less the 2 px of the ring, which keeps the ring equally wide
    // around the corners.
    ui::paint_rounded(painter, r.adjusted(2, 2, -2, -2), 5, theme::Color::rgb(rgb_));
  }
  void mousePressEvent(QMouseEvent* e) override {
    pressed_ = e->button() == Qt::LeftButton;
    e->accept();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // A click counts when the left button went down here and comes up inside the square, so
    // dragging off before letting go cancels it.
    const bool click = pressed_ && rect().contains(e->position().toPoint());
    pressed_ = false;
    e->accept();
    if (click && click_) click_();
  }

 private:
  scheme_editor::Slot slot_;
  std::function<void()> click_;
  // No 24-bit colour equals this start value, so the first show_state with one is not skipped as
  // unchanged.
  std::uint32_t rgb_ = 0xFFFFFFFFu;
  bool framed_ = false;
  bool pressed_ = false;
};

namespace {

const ui::UiPalette& pal() { return *ui::look::current().palette; }
std::string str(Key k) { return std::string(i18n::t(k)); }

void set_quietly(QLineEdit* e, const std::string& text) {
  // Equal text is left alone, since setText would move the cursor to the end.
  if (!e || e->text().toStdString() == text) return;
  // With signals blocked, a text set by the program does not come back as if the user had typed
  // it. The earlier state is put back afterwards, so a block set by a caller survives.
  const bool was = e->blockSignals(true);
  e->setText(QString::fromStdString(text));
  e->blockSignals(was);
}

theme::Color opaque(std::uint32_t rgb) { return theme::Color::rgb(rgb & 0xFFFFFFu); }

// The widget returned has no parent yet; it is owned once the caller adds it to a layout that
// belongs to a widget.
QWidget* boxed(QLayout* layout) {
  auto* w = new QWidget;
  w->setLayout(layout);
  layout->setContentsMargins(0, 0, 0, 0);
  return w;
}

// The preview's frame: the scheme's background, a 1 px border, rounded.
class PreviewBox : public QWidget {
 public:
  void set_fill(theme::Color c) {
    fill_ = c;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // On whole pixels, as the kit's other frames: drawn from kept slices, not stroked anew.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paint_frame(p, QRectF(rect()), ui::Frame{fill_, pal().border, 6});
  }

 private:
  theme::Color fill_;
};

// Laid over the hex field while its text is no colour: the field's frame in the danger colour.
class InvalidMark : public QWidget {
 public:
  explicit InvalidMark(QWidget* field) : QWidget(field) {
    // Clicks must reach the field below, or a wrong colour could not be corrected with the mouse.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    field->installEventFilter(this);
    setGeometry(field->rect());
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // The mark is in no layout, so it follows the field's size through this filter. Returning
    // false lets the field handle its events as usual.
    if (e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paint_frame(p, QRectF(rect()), ui::Frame{std::nullopt, pal().danger, 6});
  }
};

// The edit card: the picked colour's name, its hex field and the picker.
class EditCard : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paint_frame(p, QRectF(rect()), ui::Frame{pal().panel, pal().border, 6});
  }
};

}  // namespace

// base_ is copied from scheme_ because the parameter has been moved from by then. It keeps the
// scheme as it was opened, for restore.
SchemeEditor::SchemeEditor(UserScheme scheme, std::optional<std::string> previous, TakenFn taken)
    : scheme_(std::move(scheme)),
      base_(scheme_),
      previous_(std::move(previous)),
      taken_(std::move(taken)),
      parking_(std::make_unique<QWidget>()) {
  preview_scheme_.id = "user:preview";
  preview_scheme_.name = "";
  // The preview may fail to be made. Then canvas_ is not created, and render leaves the preview
  // box out.
  if (auto made = terminal_view::TermPreview::scheme_editor()) preview_.emplace(std::move(*made));

  name_input_ = dialogs::input(scheme_.name, "");
  name_input_->setObjectName(QStringLiteral("scheme-name-input"));
  // Every edit of the name takes a standing name message away; focus alone does not.
  QObject::connect(name_input_, &QLineEdit::textChanged, parking_.get(), [this] {
    if (!quiet_) name_changed();
  });
  hex_input_ = dialogs::input(color_hex(scheme_.background), "#RRGGBB");
  hex_input_->setObjectName(QStringLiteral("scheme-hex"));
  hex_input_->setFixedWidth(110);
  dialogs::on_input(
      hex_input_, parking_.get(), [] {},
      [this] {
        if (!quiet_) typed_color();
      });
  picker_ = new ui::ColorPicker("scheme-picker", pal());
  picker_->set_rgb(scheme_.background);
  picker_->set_on_change([this](std::optional<theme::Hsla> c) {
    if (!quiet_) picker_changed(c);
  });
  // No card exists yet, so parking_ owns these widgets until render places them. It is also the
  // context of the input connections, which end with it.
  for (QWidget* w : std::initializer_list<QWidget*>{name_input_, hex_input_, picker_})
    w->setParent(parking_.get());
  if (preview_) {
    canvas_ = terminal_view::TermPreview::element(*preview_, preview_scheme_, fonts::TermFont{},
                                                  ui::look::current().cursor_shape, parking_.get());
  }
  // The canvas was made with a placeholder font and an empty scheme; this gives it the real ones.
  // There are no swatches or labels to update yet.
  show_colors();
}

SchemeEditor::~SchemeEditor() {
  // The card may outlive this for a moment (it is deleted later): nothing in it calls back.
  if (picker_) picker_->set_on_change({});
}

void SchemeEditor::focus() {
  if (name_input_) dialogs::focus(name_input_);
}

void SchemeEditor::pick(Slot slot) {
  // This is set before the updates below, because show_colors takes the framed swatch and the
  // label from it.
  picked_ = slot;
  const std::uint32_t rgb = scheme_editor::color_of(scheme_, slot);
  set_quietly(hex_input_, color_hex(rgb));
  // The field was filled quietly, so typed_color does not run and the mark of an earlier bad text
  // has to be cleared here.
  hex_invalid_ = false;
  show_hex_state();
  if (picker_) picker_->set_rgb(rgb);
  show_colors();
}

void SchemeEditor::set_light(bool light) {
  scheme_.appearance = light ? Shade::Light : Shade::Dark;
  redraw();
}

void SchemeEditor::restore() {
  UserScheme back = base_;
  // The name and the file stay, while the colours and the shade go back. A name being typed lives
  // in name_input_, which is not touched, so it survives as well.
  back.name = scheme_.name;
  back.file = scheme_.file;
  scheme_ = std::move(back);
  // The shade segments are part of the card's frame.
  redraw();
  // The rebuild reuses the hex field and the picker with their old contents; picking the same slot
  // again loads the restored colour into both.
  pick(picked_);
}

void SchemeEditor::save() {
  if (error_) return;  // stands until the name is edited
  // The name comes from the field, since typing does not write it to scheme_. It is trimmed, so "
  // Dusk " is saved as "Dusk" and a name of spaces counts as empty.
  const std::string name(trim(name_input_ ? name_input_->text().toStdString() : scheme_.name));
  if (name.empty()) {
    error_ = str(Key::scheme_name_empty);
  } else if (taken(name)) {
    error_ = i18n::tf(Key::scheme_name_taken, {{"name", name}});
  }
  if (error_) return redraw();
  // The name goes into a copy, so scheme_ stays as it is after the answer is sent.
  UserScheme out = scheme_;
  out.name = name;
  events_.send(editor_answer::Save{previous_, std::move(out)});
}

void SchemeEditor::typed_color() {
  if (!hex_input_) return;
  const auto rgb = parse_color(hex_input_->text().toStdString());
  // Text that is no colour only raises the mark. The scheme keeps its last good colour while the
  // user goes on typing.
  hex_invalid_ = !rgb;
  show_hex_state();
  if (!rgb || *rgb == scheme_editor::color_of(scheme_, picked_)) return;
  scheme_editor::set_color(scheme_, picked_, *rgb);
  // The picker follows, but the hex field is not rewritten: that would disturb the user's spelling
  // and cursor in the middle of typing.
  if (picker_) picker_->set_rgb(*rgb);
  show_colors();
}

void SchemeEditor::picker_changed(std::optional<theme::Hsla> color) {
  if (!color) return;
  const std::uint32_t rgb = ui::picker::rgb_of(*color);
  scheme_editor::set_color(scheme_, picked_, rgb);
  // The counterpart of typed_color: here the field follows the picker, quietly, so the change does
  // not run in a circle. A bad text in the field is replaced along with its mark.
  set_quietly(hex_input_, color_hex(rgb));
  hex_invalid_ = false;
  show_hex_state();
  show_colors();
}

void SchemeEditor::show_hex_state() {
  if (hex_mark_) hex_mark_->setVisible(hex_invalid_);
  if (hex_note_) hex_note_->setVisible(hex_invalid_);
}

void SchemeEditor::name_changed() {
  // Without a standing error nothing in the frame changes, so ordinary typing does not rebuild the
  // card. Clearing the error also lets save run again.
  if (!error_) return;
  error_.reset();
  redraw();
}

void SchemeEditor::refresh() { show_colors(); }

// The card's widgets are checked before use because the constructor calls this before any card is
// built.
void SchemeEditor::show_colors() {
  for (std::size_t i = 0; i < 16; ++i) preview_scheme_.ansi[i] = opaque(scheme_.ansi[i]);
  preview_scheme_.background = opaque(scheme_.background);
  preview_scheme_.foreground = opaque(scheme_.foreground);
  preview_scheme_.cursor = opaque(scheme_.cursor);
  preview_scheme_.selection = opaque(scheme_.selection);
  preview_scheme_.light = scheme_.appearance == Shade::Light;
  for (auto& s : swatches_)
    if (s) s->show_state(scheme_editor::color_of(scheme_, s->slot()), s->slot() == picked_);
  if (picked_label_) picked_label_->set_text(scheme_editor::label_of(picked_));
  if (contrast_) {
    const auto line = scheme_editor::contrast_line(scheme_);
    contrast_->set_text(line.text);
    contrast_->set_color(line.low ? pal().danger : pal().text_muted);
  }
  if (preview_box_)
    static_cast<PreviewBox*>(preview_box_.data())->set_fill(preview_scheme_.background);
  if (canvas_ && preview_) {
    const auto& look = ui::look::current();
    // The font and the cursor shape are read anew each time, so calling refresh after a change of
    // the look is enough to show it in the preview.
    canvas_->refresh(*preview_, preview_scheme_, fonts::TermFont(look.font, fonts::any_family),
                     look.cursor_shape);
  }
}

void SchemeEditor::park() {
  for (QWidget* w : std::initializer_list<QWidget*>{name_input_, hex_input_, picker_, canvas_})
    if (w && w->parent() != parking_.get()) w->setParent(parking_.get());
}

void SchemeEditor::redraw() {
  // Without a card there is no frame to rebuild, and the colours alone are brought up to date.
  if (!built()) return show_colors();
  // The focus is noted before parking, since moving a widget to another parent takes it away. The
  // guarded pointer turns null if the focused widget goes with the old card.
  QPointer<QWidget> had_focus = QApplication::focusWidget();
  if (picker_) picker_->close_popup();
  // This must come before the rebuild, or the kept widgets would still be children of the card
  // that is being replaced.
  park();
  Dialog::refresh();
  if (had_focus && had_focus->isVisible() && QApplication::focusWidget() != had_focus)
    had_focus->setFocus(Qt::OtherFocusReason);
}

QWidget* SchemeEditor::swatch(const char* id, Slot slot, int size) {
  // A swatch can outlive the editor for a moment, so its click holds a weak reference and does
  // nothing once the editor is gone.
  std::weak_ptr<SchemeEditor> weak = weak_from_this();
  auto* s = new EditSwatch(slot, size, [weak, slot] {
    if (auto self = weak.lock()) self->pick(slot);
  });
  s->setObjectName(QString::fromLatin1(id));
  // The four base colours take places 0 to 3 and the sixteen others follow, so index 9 goes to
  // place 13. The index is not reduced here and has to be below 16.
  const std::size_t at =
      slot.kind == Kind::Ansi ? 4u + slot.index : static_cast<std::size_t>(slot.kind);
  swatches_[at] = s;
  s->show_state(scheme_editor::color_of(scheme_, slot), slot == picked_);
  return s;
}

QWidget* SchemeEditor::colors() {
  const auto& p = pal();
  auto* col = new QVBoxLayout;
  col->setSpacing(10);
  col->addWidget(ui::controls::small(str(Key::scheme_base_colors), p.text_muted));
  auto* base_row = new QHBoxLayout;
  base_row->setSpacing(14);
  static constexpr std::array<Key, 4> names{Key::scheme_background, Key::scheme_foreground,
                                            Key::scheme_cursor, Key::scheme_selection};
  for (std::size_t i = 0; i < 4; ++i) {
    auto* cell = new QVBoxLayout;
    cell->setSpacing(4);
    const std::string id = "scheme-base" + std::to_string(i);
    // The loop counter becomes the slot's kind, so the names above must stand in the order of that
    // enum. swatch copies the id, which may therefore be a local string.
    cell->addWidget(swatch(id.c_str(), Slot{static_cast<Kind>(i), 0}, 36), 0, Qt::AlignHCenter);
    cell->addWidget(ui::controls::small(str(names[i]), p.text_secondary), 0, Qt::AlignHCenter);
    base_row->addWidget(boxed(cell));
  }
  base_row->addStretch(1);
  col->addWidget(boxed(base_row));
  col->addWidget(ui::controls::small(str(Key::scheme_ansi_colors), p.text_muted));
  static constexpr std::array<Key, 8> ansi{Key::scheme_ansi_black, Key::scheme_ansi_red,
                                           Key::scheme_ansi_green, Key::scheme_ansi_yellow,
                                           Key::scheme_ansi_blue,  Key::scheme_ansi_magenta,
                                           Key::scheme_ansi_cyan,  Key::scheme_ansi_white};
  // The row names and the corner above them take the wider name's width: a fixed guess cuts
  // a name that the interface font or the language makes longer.
  const std::array<ui::controls::Text*, 2> row_names{
      ui::controls::small(str(Key::scheme_normal), p.text_muted),
      ui::controls::small(str(Key::scheme_bright), p.text_muted)};
  const int name_width =
      std::max({36, row_names[0]->sizeHint().width(), row_names[1]->sizeHint().width()});
  // Each column is as wide as its name, at least a swatch wide: a name cut to a swatch's width
  // read "Ye…" and "Ma…" in English, and the swatches stay centred under their names.
  std::array<int, 8> cell{};
  const QFontMetricsF small_metrics(ui::text_font(ui::TextKind::Small));
  for (std::size_t i = 0; i < ansi.size(); ++i)
    cell[i] = std::max(30, static_cast<int>(std::ceil(small_metrics.horizontalAdvance(
                               QString::fromStdString(str(ansi[i]))))));
  // The header and both rows wrap their items in boxes of the same column width, which is what
  // lines the swatches up across separate layouts.
  auto centred = [](QWidget* child, int width) {
    auto* box = new QWidget;
    box->setFixedWidth(width);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(child, 0, Qt::AlignCenter);
    return box;
  };
  auto* header = new QHBoxLayout;
  header->setSpacing(6);
  auto* corner = new QWidget;
  corner->setFixedWidth(name_width);
  header->addWidget(corner);
  for (std::size_t i = 0; i < ansi.size(); ++i)
    header->addWidget(centred(ui::controls::small(str(ansi[i]), p.text_muted), cell[i]));
  header->addStretch(1);
  col->addWidget(boxed(header));
  for (int bright = 0; bright < 2; ++bright) {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* label = row_names[static_cast<std::size_t>(bright)];
    label->setFixedWidth(name_width);
    row->addWidget(label, 0, Qt::AlignVCenter);
    for (int n = 0; n < 8; ++n) {
      // The first row covers 0 to 7 and the second 8 to 15: the fourth swatch of the bright row is
      // 1 * 8 + 3 = 11.
      const auto index = static_cast<std::uint8_t>(bright * 8 + n);
      const std::string id = "scheme-ansi" + std::to_string(index);
      row->addWidget(
          centred(swatch(id.c_str(), Slot::ansi(index), 30), cell[static_cast<std::size_t>(n)]), 0,
          Qt::AlignVCenter);
    }
    row->addStretch(1);
    col->addWidget(boxed(row));
  }
  return boxed(col);
}

QWidget* SchemeEditor::render() {
  const auto& p = pal();
  // The swatches of the previous card are forgotten before colors fills the places again, so no
  // update reaches them.
  swatches_ = {};
  dialogs::dialog::DialogParts parts;
  parts.title = str(previous_ ? Key::scheme_edit_title : Key::scheme_new_title);
  if (scheme_.based_on)
    parts.subtitle = i18n::tf(Key::scheme_based_on, {{"name", *scheme_.based_on}});
  parts.error = error_;
  parts.width = 940;

  auto* left = new QWidget;
  left->setFixedWidth(380);
  auto* left_col = new QVBoxLayout(left);
  left_col->setContentsMargins(0, 0, 0, 0);
  left_col->setSpacing(12);
  auto* fields = new QHBoxLayout;
  fields->setSpacing(12);
  auto* name_box = ui::controls::input_box(name_input_, false);
  fields->addWidget(ui::controls::field(str(Key::scheme_name), name_box, p), 1, Qt::AlignBottom);
  auto* shade = new ui::controls::SegmentedChoice;
  shade->setObjectName(QStringLiteral("scheme-shade"));
  const bool light = scheme_.appearance == Shade::Light;
  // Dark comes first and light second, and the click handler relies on that order when it takes
  // index 1 for light.
  shade->set_segments({str(Key::settings_filter_dark), str(Key::settings_filter_light)},
                      {!light, light}, p);
  shade->set_on_click([this](std::size_t i) { set_light(i == 1); });
  fields->addWidget(ui::controls::field(str(Key::scheme_suits), shade, p), 0, Qt::AlignBottom);
  left_col->addWidget(boxed(fields));
  left_col->addWidget(colors());

  auto* edit = new EditCard;
  edit->setObjectName(QStringLiteral("scheme-edit-card"));
  auto* edit_col = new QVBoxLayout(edit);
  edit_col->setContentsMargins(10, 10, 10, 10);
  edit_col->setSpacing(6);
  auto* edit_row = new QHBoxLayout;
  edit_row->setSpacing(10);
  picked_label_ = ui::controls::label(scheme_editor::label_of(picked_), p.text);
  picked_label_->setObjectName(QStringLiteral("scheme-picked"));
  edit_row->addWidget(picked_label_, 1, Qt::AlignVCenter);
  auto* hex_box = ui::controls::input_box(hex_input_, true);
  // The mark is created after the field's contents, and a later child is drawn on top of its
  // siblings.
  hex_mark_ = new InvalidMark(hex_box);
  hex_mark_->setObjectName(QStringLiteral("scheme-hex-mark"));
  edit_row->addWidget(hex_box, 0, Qt::AlignVCenter);
  edit_row->addWidget(picker_, 0, Qt::AlignVCenter);
  // Changing the parent hides a widget in Qt, so the picker has to be shown again after its time
  // in parking_. The canvas needs the same below.
  picker_->show();
  edit_col->addLayout(edit_row);
  hex_note_ = ui::controls::small(str(Key::scheme_hex_invalid), p.danger);
  hex_note_->setObjectName(QStringLiteral("scheme-hex-note"));
  hex_note_->set_wrap_width(340);
  edit_col->addWidget(hex_note_);
  // A rebuild can happen while the hex text is still wrong, so the new mark and note take over the
  // standing state.
  show_hex_state();
  left_col->addWidget(edit);
  left_col->addStretch(1);

  auto* right = new QWidget;
  auto* right_col = new QVBoxLayout(right);
  right_col->setContentsMargins(0, 0, 0, 0);
  right_col->setSpacing(8);
  right_col->addWidget(ui::controls::small(str(Key::settings_preview), p.text_muted));
  if (canvas_) {
    auto* box = new PreviewBox;
    box->setObjectName(QStringLiteral("scheme-preview"));
    auto* inner = new QVBoxLayout(box);
    // One pixel is left free on each side, or the canvas would cover the border that the box
    // draws.
    inner->setContentsMargins(1, 1, 1, 1);
    inner->addWidget(canvas_, 0, Qt::AlignLeft | Qt::AlignTop);
    canvas_->show();
    preview_box_ = box;
    right_col->addWidget(box);
  } else {
    // A null here keeps show_colors from filling a box of an earlier card.
    preview_box_ = nullptr;
  }
  const auto line = scheme_editor::contrast_line(scheme_);
  contrast_ = ui::controls::small(line.text, line.low ? p.danger : p.text_muted);
  contrast_->setObjectName(QStringLiteral("scheme-contrast"));
  contrast_->set_wrap_width(480);
  right_col->addWidget(contrast_);
  right_col->addStretch(1);
  // The preview beside the colours, or under them in a window too narrow for both.
  auto* body = ui::fit::sides(left, right, {20, 16, Qt::AlignTop});
  parts.body = body;

  std::weak_ptr<SchemeEditor> weak = weak_from_this();
  // Makes a callback from a member function. The locked pointer also keeps the editor alive until
  // the call returns, even if the call leads to its last other owner letting go.
  auto on = [weak](void (SchemeEditor::*fn)()) {
    return [weak, fn] {
      if (auto self = weak.lock()) ((*self).*fn)();
    };
  };
  auto* restore_button =
      ui::controls::button("scheme-restore", ui::Btn::Ghost, str(Key::scheme_restore), p);
  // The body is the context of the three button connections, so they end together with the card.
  QObject::connect(restore_button, &ui::motion::Fade::clicked, body, on(&SchemeEditor::restore));
  auto* cancel_button =
      ui::controls::button("scheme-cancel", ui::Btn::Ghost, str(Key::form_cancel), p);
  QObject::connect(cancel_button, &ui::motion::Fade::clicked, body, on(&SchemeEditor::cancel));
  auto* save_button =
      ui::controls::button("scheme-save", ui::Btn::Primary, str(Key::scheme_save), p);
  QObject::connect(save_button, &ui::motion::Fade::clicked, body, on(&SchemeEditor::save));
  parts.left = {restore_button};
  parts.right = {cancel_button, save_button};
  QWidget* card = dialogs::dialog::dialog(std::move(parts), p, on(&SchemeEditor::cancel));
  // This runs last, when the new widgets are all in place, and gives the canvas and the preview
  // box their current colours.
  show_colors();
  return card;
}

}  // namespace tarnwick::schemes
