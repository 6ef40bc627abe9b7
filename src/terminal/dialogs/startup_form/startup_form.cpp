/*
 * Builds the dialog card for a tab's start-up command and turns its state into a Save or Cancel
 * event. The state is the pick, the editor's text, and flags for the open snippet list and the
 * "empty" message; pick, fill, toggle_snippets and save change it and call refresh, which has
 * render build a new card from it. The editor widget alone is carried from card to card, so
 * refresh parks it before the old card goes. Button handlers reach the form through a weak
 * pointer, so the form must be owned by a shared_ptr, which make provides.
 */
#include "terminal/dialogs/startup_form/startup_form.hpp"

#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "session/startup.hpp"
#include "terminal/dialogs/connection_form/text_area.hpp"
#include "terminal/dialogs/connection_form/widgets.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/segmented.hpp"

namespace tarnwick::dialogs::startup_form {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

constexpr float kWidth = 560;
constexpr int kGap = 12, kOwnGap = 8, kSnippetsMax = 180;

// An empty string counts as blank, since all_of holds for an empty range. Taking unsigned char
// matters: isspace on a negative char, such as a UTF-8 byte, is undefined.
bool blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

// Default and Off store no text, so whatever the editor holds is dropped when one of them is
// saved. Only Own can yield nullopt.
std::optional<config::TabStartup> saved(Pick pick, const std::string& editor) {
  using K = config::TabStartup::Kind;
  switch (pick) {
    case Pick::Default: return config::TabStartup{K::Default, {}};
    case Pick::Off: return config::TabStartup{K::Off, {}};
    case Pick::Own: break;
  }
  std::string tidy = session::startup::clean(editor);
  // Tested after tidying, so text that clean reduces to whitespace is refused and not stored as an
  // own command.
  if (blank(tidy)) return std::nullopt;
  return config::TabStartup{K::Own, std::move(tidy)};
}

// With prepend, "cd /srv" over "ls" gives "cd /srv\nls"; over "  " it gives just "cd /srv", and
// the blanks go.
std::string filled(const std::string& current, const std::string& text, bool prepend) {
  if (prepend && !blank(current)) return text + "\n" + current;
  return text;
}

std::shared_ptr<StartupForm> StartupForm::make(const config::TabStartup& startup,
                                               std::string default_text,
                                               std::optional<std::string> cwd,
                                               std::vector<Snippet> snippets) {
  // The constructor is private, which rules out std::make_shared. The shared_ptr is also what
  // makes weak_from_this work in send and render.
  return std::shared_ptr<StartupForm>(
      new StartupForm(startup, std::move(default_text), std::move(cwd), std::move(snippets)));
}

StartupForm::StartupForm(const config::TabStartup& startup, std::string default_text,
                         std::optional<std::string> cwd, std::vector<Snippet> snippets)
    : default_(std::move(default_text)), cwd_(std::move(cwd)), snippets_(std::move(snippets)) {
  using K = config::TabStartup::Kind;
  pick_ = startup.kind == K::Own ? Pick::Own : startup.kind == K::Off ? Pick::Off : Pick::Default;
  // Created once and without a parent. It starts empty unless the tab already has a command of its
  // own.
  editor_ = connection_form::text_area(startup.kind == K::Own ? startup.own : std::string(),
                                       text(Key::startup_conn_hint), 3, 8);
  editor_->setObjectName(QStringLiteral("startup-editor"));
}

// While parentless, the editor belongs to the form and is deleted here. Inside a card its parent
// widget deletes it, and the QPointer reads null if that has already happened.
StartupForm::~StartupForm() {
  if (editor_ && !editor_->parentWidget()) delete editor_.data();
}

void StartupForm::send(StartupFormEvent e) {
  // A listener may drop the last outside reference to the form while handling the event; this one
  // keeps the form and its emitter alive until send returns.
  auto keep = weak_from_this().lock();
  events_.send(std::move(e));
}

// The "empty" message goes because it spoke of the previous pick. The editor's text and the open
// snippet list stay, so both are back when Own is picked again.
void StartupForm::pick(Pick p) {
  pick_ = p;
  show_empty_ = false;
  refresh();
}

void StartupForm::fill(const std::string& t, bool prepend) {
  // setPlainText replaces the whole document and clears its undo history, so a fill cannot be
  // undone in the editor.
  editor_->setPlainText(
      QString::fromStdString(filled(connection_form::text_of(editor_), t, prepend)));
  snippets_open_ = false;
  show_empty_ = false;
  refresh();
}

void StartupForm::toggle_snippets() {
  snippets_open_ = !snippets_open_;
  refresh();
}

void StartupForm::save() {
  auto s = saved(pick_, connection_form::text_of(editor_));
  // Only a blank own command gets here: the dialog stays up with the message and no event is sent.
  if (!s) {
    show_empty_ = true;
    refresh();
    return;
  }
  send(event::Save{std::move(*s)});
}

void StartupForm::focus() {
  // Under the other picks the editor is in no card, so there is nothing to focus.
  if (pick_ == Pick::Own && editor_) editor_->setFocus(Qt::OtherFocusReason);
}

void StartupForm::escape() { send(event::Cancel{}); }

void StartupForm::refresh() {
  // Without a built card only the members have changed; render reads them when it runs.
  if (!built()) return;
  // The editor outlives every card: it keeps its text, caret and undo history.
  const bool had_focus = editor_ && editor_->hasFocus();
  // Must come before Dialog::refresh, or the editor would go down with the old card as its child.
  // Focus was read first because moving a widget out of its window loses it.
  widgets::park(editor_.data());
  Dialog::refresh();
  // Under any other pick the new card does not contain the editor.
  if (had_focus && pick_ == Pick::Own) editor_->setFocus(Qt::OtherFocusReason);
}

QWidget* StartupForm::render() {
  const ui::UiPalette& p = *ui::look::current().palette;
  std::weak_ptr<StartupForm> weak = weak_from_this();
  // Wraps a handler so that it does nothing once the form is gone, and holds the form alive while
  // it runs.
  auto with = [weak](auto fn) {
    return [weak, fn] {
      if (auto self = weak.lock()) fn(*self);
    };
  };
  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kGap);

  auto* choice = new ui::controls::SegmentedChoice();
  choice->setObjectName(QStringLiteral("startup-pick"));
  const std::vector<std::pair<Pick, std::string>> picks{{Pick::Default, text(Key::startup_default)},
                                                        {Pick::Own, text(Key::startup_own)},
                                                        {Pick::Off, text(Key::startup_off)}};
  ui::controls::segmented<Pick>(*choice, picks, pick_, p, [weak](const Pick& v) {
    if (auto self = weak.lock()) self->pick(v);
  });
  column->addWidget(choice, 0, Qt::AlignLeft);

  if (pick_ == Pick::Default) {
    const std::string summary = session::startup::summary(default_);
    auto* line = ui::controls::small(
        summary.empty() ? text(Key::startup_default_none)
                        : i18n::tf(Key::startup_default_is, {{"command", summary}}),
        p.text_secondary);
    line->setObjectName(QStringLiteral("startup-default-line"));
    column->addWidget(line);
  } else if (pick_ == Pick::Own) {
    auto* own = new QWidget();
    auto* v = new QVBoxLayout(own);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(kOwnGap);
    // Adding it to the layout makes the editor a child of this card until the next refresh parks
    // it.
    v->addWidget(editor_.data());
    auto* from = ui::controls::button("startup-from-snippet", ui::Btn::Secondary,
                                      text(Key::startup_from_snippet), p);
    QObject::connect(from, &ui::controls::Button::clicked, from,
                     with([](StartupForm& f) { f.toggle_snippets(); }));
    QWidget* folder = nullptr;
    // The button exists only when a folder is known, which is why its handler may dereference cwd_
    // unchecked; nothing changes cwd_ after construction.
    if (cwd_) {
      auto* b = ui::controls::button("startup-cwd", ui::Btn::Secondary, text(Key::startup_cwd), p);
      QObject::connect(b, &ui::controls::Button::clicked, b, with([](StartupForm& f) {
                         // Goes in front of what is typed, so "htop" stays as the line below; a
                         // second click adds a second line.
                         f.fill(session::startup::cd_line(*f.cwd_), true);
                       }));
      folder = b;
    } else {
      auto* note = ui::controls::small(text(Key::startup_cwd_none), p.text_muted);
      note->setObjectName(QStringLiteral("startup-cwd-none"));
      folder = note;
    }
    v->addWidget(widgets::hbox(8, {from, folder}, true));
    if (snippets_open_) {
      auto* area = new QScrollArea();
      area->setObjectName(QStringLiteral("startup-snippets"));
      area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      area->setWidgetResizable(true);
      auto* list = new QWidget();
      auto* rows = new QVBoxLayout(list);
      rows->setContentsMargins(4, 4, 4, 4);
      rows->setSpacing(0);
      if (snippets_.empty()) {
        rows->addWidget(ui::controls::small(text(Key::startup_no_snippets), p.text_muted));
      }
      // Each handler keeps only its index, which stays valid because snippets_ is not changed
      // after construction.
      for (std::size_t i = 0; i < snippets_.size(); ++i) {
        auto* row = widgets::row_button("startup-snippet" + std::to_string(i), 0, p,
                                        with([i](StartupForm& f) {
                                          const std::string command = f.snippets_[i].second;
                                          // Unlike the folder button, a snippet replaces
                                          // everything in the editor.
                                          f.fill(command, false);
                                        }));
        auto* lines = widgets::vbox(
            2, {ui::controls::label(snippets_[i].first, p.text),
                ui::controls::mono(session::startup::summary(snippets_[i].second), p.text_muted)});
        static_cast<QHBoxLayout*>(row->layout())->setContentsMargins(8, 6, 8, 6);
        row->layout()->addWidget(lines);
        rows->addWidget(row);
      }
      // Takes up the spare height when few rows are shown, so they stay at the top.
      rows->addStretch(1);
      area->setWidget(list);
      area->setMaximumHeight(kSnippetsMax);
      v->addWidget(area);
      snippet_box_ = area;
    }
    auto* warn = ui::controls::small(text(Key::startup_no_secrets), p.text_muted);
    v->addWidget(warn);
    column->addWidget(own);
  }

  dialog::DialogParts parts;
  parts.title = text(Key::startup_title);
  parts.subtitle = text(Key::startup_subtitle);
  parts.body = body;
  parts.width = kWidth;
  // Raised by a refused save; it lasts through redraws until pick or fill clears it.
  if (show_empty_) parts.error = text(Key::startup_empty);
  auto* cancel = ui::controls::button("cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
  QObject::connect(cancel, &ui::controls::Button::clicked, cancel,
                   with([](StartupForm& f) { f.send(event::Cancel{}); }));
  auto* save = ui::controls::button("save", ui::Btn::Primary, text(Key::form_save), p);
  QObject::connect(save, &ui::controls::Button::clicked, save,
                   with([](StartupForm& f) { f.save(); }));
  parts.right = {cancel, save};
  // The frame's callback, the Cancel button and escape all send the same Cancel event.
  return dialog::dialog(std::move(parts), p, with([](StartupForm& f) { f.send(event::Cancel{}); }));
}

QPlainTextEdit* StartupForm::editor() const { return editor_.data(); }

}  // namespace tarnwick::dialogs::startup_form
