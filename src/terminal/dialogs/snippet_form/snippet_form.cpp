/*
 * Draws the form for one snippet and turns what was typed into a Save or Cancel event. The three
 * inputs are created once and hold the texts themselves, while the group, the auto-run choice and
 * the error are members that `render` draws from. Changing one of those goes through `refresh`,
 * which parks the inputs, has the card rebuilt and restores the focus. Typing a command takes the
 * lighter path of `command_changed`, which updates the hint lines in place. Handlers hold weak
 * pointers, so a widget signal that comes after the form is gone does nothing.
 */
#include "terminal/dialogs/snippet_form/snippet_form.hpp"

#include <algorithm>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "config/connection_text.hpp"
#include "config/snippet_template.hpp"
#include "i18n/i18n.hpp"
#include "terminal/dialogs/connection_form/text_area.hpp"
#include "terminal/dialogs/connection_form/widgets.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/flow_layout.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::dialogs::snippet_form {

namespace {

using i18n::Key;
namespace c = ui::controls;

std::string text(Key k) { return std::string(i18n::t(k)); }

// Between variable names in a list: the ideographic comma where the language writes one (Chinese
// and Japanese), a comma and a space elsewhere.
std::string name_separator() {
  // There is no default case: a locale that is not named here also reaches the comma and space
  // below.
  switch (i18n::locale().id()) {
    case i18n::Locale::zh_cn:
    case i18n::Locale::zh_tw:
    case i18n::Locale::ja: return "\u3001";
    case i18n::Locale::en:
    case i18n::Locale::ko: break;
  }
  return ", ";
}

constexpr float kWidth = 560;
constexpr int kGap = 12, kChoiceGap = 6, kChoiceHeight = 26, kFooterGap = 10;

// Looked up at each call, so a choice painted after a change of look takes the new colours.
const ui::UiPalette& look_palette() { return *ui::look::current().palette; }

// An input that no longer exists reads as empty, which `submit` then treats like a blank field.
std::string line_text(const QLineEdit* e) { return e ? e->text().toStdString() : std::string(); }

}  // namespace

// The width is the text's plus 22: `paintEvent` insets the text by 10 on each side, which leaves 2
// to spare. A name 50 wide gives a widget 72 wide and 52 for the text. Change the two numbers
// together, or names get cut.
GroupChoice::GroupChoice(std::uint64_t id, std::string name, bool chosen,
                         std::function<void()> on_click)
    : name_(std::move(name)), chosen_(chosen), on_click_(std::move(on_click)) {
  setObjectName(QStringLiteral("snippet-group-%1").arg(id));
  setCursor(Qt::PointingHandCursor);
  const QFontMetrics fm(ui::text_font(ui::TextKind::Small));
  setFixedSize(fm.horizontalAdvance(QString::fromStdString(name_)) + 22, kChoiceHeight);
}

void GroupChoice::paintEvent(QPaintEvent*) {
  const auto& p = look_palette();
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  ui::paint_frame(g, QRectF(rect()),
                  ui::Frame{chosen_ ? std::optional(p.active) : std::nullopt,
                            chosen_ ? p.text_secondary : p.border, 6});
  g.setFont(ui::text_font(ui::TextKind::Small));
  g.setPen(ui::qcolor(chosen_ ? p.text : p.text_secondary));
  g.drawText(rect().adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft,
             QString::fromStdString(name_));
}

// Accepted so that the press stays here and Qt sends the matching release to this widget; an
// ignored press would pass to the parent.
void GroupChoice::mousePressEvent(QMouseEvent* e) { e->accept(); }

// Releasing outside the widget calls the click off. The callback comes last because it can rebuild
// the card this choice sits in, so no member may be touched after it.
void GroupChoice::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && on_click_)
    on_click_();
}

std::optional<config::Snippet> read(std::uint64_t id, const std::string& name,
                                    const std::string& command, const std::string& note,
                                    bool auto_run) {
  const std::string_view trimmed_name = config::text::trim(name);
  // The command is a copy because it loses its line ends here: "ls \r\n" becomes "ls ", with the
  // space kept, since the loop stops at the first other character.
  std::string cmd = command;
  while (!cmd.empty() && (cmd.back() == '\n' || cmd.back() == '\r')) cmd.pop_back();
  // Trimming serves only the test for blankness here. The stored command keeps its indentation, so
  // "  ls" is saved with both spaces.
  if (trimmed_name.empty() || config::text::trim(cmd).empty()) return std::nullopt;
  return config::Snippet{id, std::string(trimmed_name), std::move(cmd),
                         std::string(config::text::trim(note)), auto_run};
}

// Moves `end` back over trailing white space, then looks for a line feed in what is left. "ls\n  "
// shrinks from 5 bytes to 2 and counts as one line; "a\nb\n" shrinks to "a\nb" and counts as two.
bool multi_line(const std::string& command) {
  const std::string_view s = command;
  // Only the end is trimmed: a command that starts with a line break has two lines.
  std::size_t end = s.size();
  while (end > 0) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the start of the last character, so a
    // three-byte space such as U+3000 is tested whole.
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    std::size_t len = 0;
    // The space has to reach exactly to `end`. With a space followed by a stray continuation byte,
    // `start + len` is one short of `end`, and the trimming stops there.
    if (!config::text::is_space_at(s, start, &len) || start + len != end) break;
    end = start;
  }
  return s.substr(0, end).find('\n') != std::string_view::npos;
}

// Connects the inputs here and not in the constructor, because a weak pointer to the form needs a
// shared pointer that already owns it. The handlers live in inputs that the form keeps, so a
// strong pointer in them would keep the form alive.
std::shared_ptr<SnippetForm> SnippetForm::make(config::Snippet snippet, bool editing,
                                               std::uint64_t group_id, GroupList groups) {
  std::shared_ptr<SnippetForm> form(
      new SnippetForm(std::move(snippet), editing, group_id, std::move(groups)));
  std::weak_ptr<SnippetForm> weak = form;
  // Just the two single-line inputs get a submit handler; the command takes several lines and
  // reports its changes below.
  for (QLineEdit* e : {form->name_.data(), form->note_.data()}) {
    on_input(
        e, e,
        [weak] {
          if (auto self = weak.lock()) self->submit();
        },
        [] {});
  }
  QObject::connect(form->command_.data(), &QPlainTextEdit::textChanged, form->command_.data(),
                   [weak] {
                     if (auto self = weak.lock()) self->command_changed();
                   });
  return form;
}

// The id is not shown, only carried along, so that the saved snippet comes back under the id it
// came with. The group is kept beside it because `config::Snippet` is saved without one.
SnippetForm::SnippetForm(config::Snippet snippet, bool editing, std::uint64_t group_id,
                         GroupList groups)
    : snippet_id_(snippet.id),
      editing_(editing),
      group_id_(group_id),
      groups_(std::move(groups)),
      auto_run_(snippet.auto_run) {
  name_ = input(snippet.name, text(Key::snippet_name_placeholder));
  name_->setObjectName(QStringLiteral("snippet-name"));
  note_ = input(snippet.note, "");
  note_->setObjectName(QStringLiteral("snippet-note"));
  command_ =
      connection_form::text_area(snippet.command, text(Key::snippet_command_placeholder), 3, 10);
  command_->setObjectName(QStringLiteral("snippet-command"));
}

// An input inside a card is deleted by its Qt parent. One without a parent has no other owner and
// is deleted here; one already gone reads as null.
SnippetForm::~SnippetForm() {
  for (QWidget* w : {static_cast<QWidget*>(name_.data()), static_cast<QWidget*>(note_.data()),
                     static_cast<QWidget*>(command_.data())}) {
    if (w && !w->parentWidget()) delete w;
  }
}

// A listener may drop the last shared pointer to the form while it handles the event. `keep` holds
// the form, and with it `events_`, until the send has returned.
void SnippetForm::send(SnippetFormEvent e) {
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

// With a blank name or command no event goes out: the error is stored, the card is drawn again
// with it, and the inputs keep their texts.
void SnippetForm::submit() {
  auto s = read(snippet_id_, line_text(name_), connection_form::text_of(command_), line_text(note_),
                auto_run_);
  if (!s) {
    error_ = text(Key::snippet_required);
    refresh();
    return;
  }
  send(event::Save{std::move(*s), group_id_});
}

void SnippetForm::set_group(std::uint64_t group_id) {
  group_id_ = group_id;
  refresh();
}

// Needs a redraw and not just a tick, as the note beside the box changes its text and colour too.
void SnippetForm::toggle_auto_run() {
  auto_run_ = !auto_run_;
  refresh();
}

void SnippetForm::focus() {
  // Qualified because a plain `focus` would find this method instead of the free function.
  if (name_) dialogs::focus(name_);
}

void SnippetForm::escape() { send(event::Cancel{}); }

std::string SnippetForm::title() const {
  return text(editing_ ? Key::snippet_edit_title : Key::snippet_add_title);
}

std::string SnippetForm::hint_text() const { return hint_ ? hint_->text() : std::string(); }
// Asks for the note's own hidden flag. `isVisible` would also be false while the card around it is
// not on screen.
bool SnippetForm::multi_line_shown() const { return multi_ && !multi_->isHidden(); }

// Runs on each edit and once from `render`. Before the first drawing there are no hint lines, so
// it returns at once.
void SnippetForm::command_changed() {
  if (!hint_ || !multi_) return;
  const std::string command = connection_form::text_of(command_);
  const auto vars = config::snippets::variables(command);
  if (vars.empty()) {
    hint_->set_text(text(Key::snippet_vars_hint));
  } else {
    std::string names;
    const std::string separator = name_separator();
    for (const auto& v : vars) {
      if (!names.empty()) names += separator;
      names += v.name;
    }
    hint_->set_text(i18n::tf(Key::snippet_vars_found, {{"vars", names}}));
  }
  const bool multi = multi_line(command);
  multi_->setVisible(multi);
  if (hints_) {
    const int needed =
        hint_->sizeHint().height() + (multi ? kGap + multi_->sizeHint().height() : 0);
    hints_room_ = std::max(hints_room_, needed);
    hints_->setMinimumHeight(hints_room_);
  }
}

// The order matters. The focus is read while the inputs still sit in the old card, since taking
// them out can lose it. They are parked before the rebuild, because a child left in the old card
// would be deleted with it.
void SnippetForm::refresh() {
  if (!built()) return;
  QWidget* had = nullptr;
  for (QWidget* w : {static_cast<QWidget*>(name_.data()), static_cast<QWidget*>(note_.data()),
                     static_cast<QWidget*>(command_.data())}) {
    if (w && w->hasFocus()) had = w;
  }
  for (QWidget* w : {static_cast<QWidget*>(name_.data()), static_cast<QWidget*>(note_.data()),
                     static_cast<QWidget*>(command_.data())}) {
    widgets::park(w);
  }
  Dialog::refresh();
  if (had) had->setFocus(Qt::OtherFocusReason);
}

QWidget* SnippetForm::render() {
  const ui::UiPalette& p = look_palette();
  std::weak_ptr<SnippetForm> weak = weak_from_this();
  auto cancel = [weak] {
    if (auto self = weak.lock()) self->send(event::Cancel{});
  };
  const int inner = static_cast<int>(kWidth) - 2 * dialog::kBodySide;

  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kGap);
  column->addWidget(c::field(text(Key::snippet_name), c::input_box(name_, false), p));
  column->addWidget(c::field(text(Key::snippet_command), command_, p));
  // Shown only once it sits in the card: a parentless input would open as a window of its own.
  command_->show();

  auto* hints = new QWidget();
  hints->setObjectName(QStringLiteral("snippet-hints"));
  auto* hint_column = new QVBoxLayout(hints);
  hint_column->setContentsMargins(0, 0, 0, 0);
  hint_column->setSpacing(kGap);
  // Starts empty; `command_changed` below fills it.
  hint_ = c::small("", p.text_muted);
  hint_->setObjectName(QStringLiteral("snippet-hint"));
  hint_->set_wrap_width(inner);
  hint_column->addWidget(hint_);
  multi_ = c::small(text(Key::snippet_multiline_note), p.text_muted);
  multi_->setObjectName(QStringLiteral("snippet-multiline"));
  multi_->set_wrap_width(inner);
  hint_column->addWidget(multi_);
  // Takes up reserved height that the lines do not need, so they stay at the top.
  hint_column->addStretch(1);
  hints_ = hints;
  column->addWidget(hints);
  // Comes after `hint_`, `multi_` and `hints_` are set: without the first two it would return
  // early, without the third the reserved height would not be applied to the new box.
  command_changed();

  column->addWidget(c::field(text(Key::snippet_note), c::input_box(note_, false), p));

  auto* choices = new QWidget();
  choices->setObjectName(QStringLiteral("snippet-groups"));
  auto* flow = new ui::FlowLayout(choices, kChoiceGap);
  for (const auto& [id, name] : groups_) {
    // A plain copy, because a lambda cannot capture a structured binding before C++20.
    const std::uint64_t gid = id;
    flow->addWidget(new GroupChoice(id, name, id == group_id_, [weak, gid] {
      if (auto self = weak.lock()) self->set_group(gid);
    }));
  }
  column->addWidget(c::field(text(Key::snippet_group), choices, p));

  auto* secrets = c::small(text(Key::snippet_no_secrets), p.text_muted);
  secrets->set_wrap_width(inner);
  column->addWidget(secrets);
  if (error_) {
    auto* error = dialog::error_line(*error_, p);
    error->setObjectName(QStringLiteral("snippet-error"));
    column->addWidget(error);
  }
  // Left until both inputs sit in the card, for the same reason as with the command.
  name_->show();
  note_->show();

  dialog::DialogParts parts;
  parts.title = title();
  parts.body = body;
  parts.width = kWidth;

  auto* check = c::checkbox("auto-run", auto_run_, text(Key::snippet_auto_run), p);
  // The click changes `auto_run_`, and the redraw then creates a new box from it.
  QObject::connect(check, &c::Checkbox::clicked, check, [weak] {
    if (auto self = weak.lock()) self->toggle_auto_run();
  });
  auto* note = auto_run_ ? c::small(text(Key::snippet_auto_run_warn), p.amber)
                         : c::small(text(Key::snippet_manual_note), p.text_muted);
  note->setObjectName(QStringLiteral("snippet-run-note"));
  // Beside the check box in the footer: it wraps in what the buttons leave it.
  note->set_wrap_to_width(true);
  auto* left = new QWidget();
  auto* left_row = new QHBoxLayout(left);
  left_row->setContentsMargins(0, 0, 0, 0);
  left_row->setSpacing(kFooterGap);
  left_row->addWidget(check, 0, Qt::AlignVCenter);
  left_row->addWidget(note, 1, Qt::AlignVCenter);
  parts.left = {left};

  auto* quiet = c::button("cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(quiet, &c::Button::clicked, quiet, cancel);
  auto* save = c::button("save", ui::Btn::Primary, text(Key::form_save), p);
  QObject::connect(save, &c::Button::clicked, save, [weak] {
    if (auto self = weak.lock()) self->submit();
  });
  parts.right = {quiet, save};
  return dialog::dialog(std::move(parts), p, cancel);
}

}  // namespace tarnwick::dialogs::snippet_form
