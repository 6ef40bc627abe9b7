/*
 * Lets the user edit a file mode by nine check boxes or as octal digits, and sends the result as
 * an Apply event. mode_ is the one true value: toggle() and typed() change it, and refresh()
 * redraws the boxes and the letters from it. A tick also rewrites the octal field, while typing
 * leaves the field alone so that the cursor and the half-typed text stay put. The bits above the
 * nine are kept through ticks but replaced by a typed value.
 */
#include "terminal/dialogs/files/mode_prompt.hpp"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "session/utf8.hpp"
#include "terminal/content/files/list.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"

namespace tarnwick::dialogs::files {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 440;

// One row or column of the grid. The bit of a box is 1 shifted by the sum of both shifts: group
// (3) and write (1) give 1 << 4, which is 020.
struct Axis {
  Key label;
  int shift;
};
constexpr Axis kWho[] = {
    {Key::files_mode_owner, 6}, {Key::files_mode_group, 3}, {Key::files_mode_others, 0}};
constexpr Axis kWhat[] = {
    {Key::files_mode_read, 2}, {Key::files_mode_write, 1}, {Key::files_mode_exec, 0}};

}  // namespace

// Takes octal digits with blanks around them and one leading "+", up to 07777. "+755" gives 0755
// and "1755" gives 01755; "", "+", "8" and "10000" give nothing.
std::optional<std::uint32_t> parse_octal_mode(const std::string& typed) {
  std::string_view s = session::utf8::trim(typed);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '7') return std::nullopt;
    v = v * 8 + std::uint64_t(ch - '0');
    // Stops a long run of digits before the 64-bit value can wrap round to a small one that looks
    // valid. Leading zeros do no harm: "0000755" is 0755.
    if (v > 0xFFFFFFFFu) return std::nullopt;
  }
  if (v >= 010000) return std::nullopt;
  return std::uint32_t(v);
}

// Gives three digits whatever the value, so 05 becomes "005". The bits above 0777 are not shown:
// 04755 becomes "755". For 0644, i = 2 shifts by 6 and writes the "6" first.
std::string octal_text(std::uint32_t mode) {
  const auto low = mode & 0777;
  std::string out(3, '0');
  for (int i = 2; i >= 0; --i) out[std::size_t(2 - i)] = char('0' + ((low >> (3 * i)) & 7));
  return out;
}

// The signals are connected here and not in the constructor, because the handlers need a weak
// pointer, which exists only once a shared_ptr owns the prompt.
std::shared_ptr<ModePrompt> ModePrompt::make(std::string name, std::uint32_t mode,
                                             std::optional<std::string> note) {
  std::shared_ptr<ModePrompt> prompt(new ModePrompt(std::move(name), mode, std::move(note)));
  std::weak_ptr<ModePrompt> weak = prompt;
  auto* edit = prompt->octal_.data();
  QObject::connect(edit, &QLineEdit::returnPressed, edit, [weak] {
    if (auto self = weak.lock()) self->apply();
  });
  // Only what the user types: a value set by a tick is no edit and keeps the high bits.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [weak] {
    if (auto self = weak.lock()) self->typed();
  });
  return prompt;
}

ModePrompt::ModePrompt(std::string name, std::uint32_t mode, std::optional<std::string> note)
    : name_(std::move(name)),
      mode_(mode & 07777),
      note_(std::move(note)),
      octal_(input(octal_text(mode), "755")) {
  octal_->setObjectName(QStringLiteral("mode-octal"));
}

ModePrompt::~ModePrompt() {
  // Once placed in a widget tree the field belongs to its parent; only one that was never placed
  // is deleted here.
  if (octal_ && !octal_->parentWidget()) delete octal_.data();
}

void ModePrompt::send(ModeEvent e) {
  // Keeps the prompt alive if a listener releases it while handling the event.
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

// setText() does not emit textEdited, so typed() is not run and the high bits survive. Ticking
// group write on 04755 makes mode_ 04775 while the field shows "775".
void ModePrompt::toggle(std::uint32_t bit) {
  mode_ ^= bit;
  if (octal_) octal_->setText(QString::fromStdString(octal_text(mode_)));
  refresh();
}

// A text that parses replaces the whole mode, high bits included: "644" typed over 04755 leaves
// 0644. One that does not parse, such as an empty field in the middle of an edit, leaves mode_ at
// its last value, and that value is what apply() sends.
void ModePrompt::typed() {
  if (!octal_) return;
  if (auto v = parse_octal_mode(octal_->text().toStdString())) mode_ = *v;
  refresh();
}

void ModePrompt::apply() { send(mode_event::Apply{mode_}); }

void ModePrompt::focus() {
  if (octal_) dialogs::focus(octal_.data());
}

void ModePrompt::escape() { send(mode_event::Cancel{}); }

void ModePrompt::refresh() {
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    // Undoes the order in which render() fills boxes_, three to a row. Index 5 is row 1, column 2:
    // group and execute, bit 010.
    const auto row = i / 3, col = i % 3;
    const std::uint32_t bit = 1u << (kWho[row].shift + kWhat[col].shift);
    if (boxes_[i]) boxes_[i]->set_checked(mode_ & bit);
  }
  if (letters_) letters_->set_text(content::files::list::mode_string(mode_));
}

QWidget* ModePrompt::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<ModePrompt> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->send(mode_event::Cancel{});
  };
  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  auto* grid = new QVBoxLayout();
  grid->setSpacing(8);
  // A second render() must start from an empty list. Old entries would shift the indexes, and
  // refresh() would then read past the end of kWho.
  boxes_.clear();
  for (int r = 0; r < 3; ++r) {
    auto* row = new QHBoxLayout();
    row->setSpacing(16);
    auto* who = ui::controls::label(text(kWho[r].label), p.text_secondary);
    // At least 64 px, so the check boxes line up; as wide as the longest name of the three.
    int widest = 64;
    for (const auto& w : kWho)
      widest = std::max(widest,
                        ui::controls::wrapped_size(ui::TextKind::Label, text(w.label), 0).width());
    who->setFixedWidth(widest);
    row->addWidget(who);
    for (int c = 0; c < 3; ++c) {
      // Must be computed as in refresh(), or a click would change one bit and the redraw show
      // another.
      const std::uint32_t bit = 1u << (kWho[r].shift + kWhat[c].shift);
      auto* box = ui::controls::checkbox("mode" + std::to_string(c + 3 * r), mode_ & bit,
                                         text(kWhat[c].label), p);
      QObject::connect(box, &ui::controls::Checkbox::clicked, box, [weak, bit] {
        if (auto self = weak.lock()) self->toggle(bit);
      });
      boxes_.push_back(box);
      row->addWidget(box);
    }
    row->addStretch(1);
    grid->addLayout(row);
  }
  column->addLayout(grid);
  auto* line = new QHBoxLayout();
  line->setSpacing(12);
  auto* field = ui::controls::field(text(Key::files_mode_octal),
                                    ui::controls::input_box(octal_.data(), true), p);
  field->setFixedWidth(120);
  line->addWidget(field);
  auto* letters = ui::controls::mono(content::files::list::mode_string(mode_), p.text_muted);
  letters->setObjectName(QStringLiteral("mode-string"));
  // Kept so that refresh() can rewrite the letters after each change.
  letters_ = letters;
  line->addWidget(letters, 0, Qt::AlignBottom);
  line->addStretch(1);
  column->addLayout(line);

  dialog::DialogParts parts;
  parts.title = i18n::tf(Key::files_mode_title, {{"name", content::files::list::shown(name_)}});
  parts.subtitle = note_;
  parts.body = body;
  parts.width = kWidth;
  auto* quiet = ui::controls::button("cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(quiet, &ui::controls::Button::clicked, quiet, cancel);
  auto* ok = ui::controls::button("apply", ui::Btn::Primary, text(Key::files_apply), p);
  QObject::connect(ok, &ui::controls::Button::clicked, ok, [weak] {
    if (auto self = weak.lock()) self->apply();
  });
  parts.right = {quiet, ok};
  // The frame gets the same handler as the Cancel button, so dismissing the card sends Cancel and
  // never a mode.
  return dialog::dialog(std::move(parts), p, cancel);
}

}  // namespace tarnwick::dialogs::files
