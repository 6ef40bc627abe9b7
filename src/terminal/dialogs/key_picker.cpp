/*
 * Keeps the key row of a login form in step with its state: chosen_, error_ and menu_open_ say
 * what should be shown, and refresh() makes the widgets agree. A click on a menu row goes through
 * run_choice(), which closes the menu and acts one turn of the event loop later. Requests leave as
 * events through send(), and the host answers through use_pasted_key() or set_error(). The file
 * dialog answers later, and pick_file() carries its answer back to the UI thread.
 */
#include "terminal/dialogs/key_picker.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "session/remote/plan.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/popup.hpp"

namespace tarnwick::dialogs::key_picker {

namespace {

using i18n::Key;

std::string text(Key k) { return std::string(i18n::t(k)); }

const ui::UiPalette& ui_palette() { return *ui::look::current().palette; }

constexpr int kColumnGap = 4;
constexpr int kRowGap = 8;
constexpr int kFieldHeight = 32;
constexpr int kMenuWidth = 380;
// The 32 px field plus a gap of 4 px, so a new kFieldHeight needs a matching change here.
constexpr int kMenuTop = 36;  // below the picker's top edge
constexpr int kMenuPad = 4;
constexpr int kMenuRowMin = 30;
// A press outside closes the menu; the click on "Browse…" that press belongs to must not open
// it again straight away.
constexpr std::chrono::milliseconds kReopenAfter{300};

std::string trimmed(const QString& s) { return s.trimmed().toStdString(); }

// The file picker of the platform: one existing file, no folders, no filter. Keys live in
// ~/.ssh, a hidden folder: the picker starts there (else in the home folder) and shows hidden
// files, or the user could not find them.
base::Answer<std::vector<fs::path>> system_pick_file(QWidget* parent) {
  auto [reply, answer] = base::oneshot<std::vector<fs::path>>();
  auto* d = new QFileDialog(parent);
  // Nobody keeps the dialog pointer: it deletes itself on closing, and its handlers go with it.
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setObjectName(QStringLiteral("key-file-dialog"));
  d->setFileMode(QFileDialog::ExistingFile);
  d->setFilter(d->filter() | QDir::Hidden);
  const QDir ssh(QDir::home().filePath(QStringLiteral(".ssh")));
  d->setDirectory(ssh.exists() ? ssh.path() : QDir::homePath());
  // Both handlers below need the one reply, so it moves into storage they share.
  auto r = std::make_shared<base::Reply<std::vector<fs::path>>>(std::move(reply));
  QObject::connect(d, &QFileDialog::filesSelected, d, [r](const QStringList& files) {
    std::vector<fs::path> paths;
    for (const auto& f : files) paths.emplace_back(f.toStdString());
    r->send(std::move(paths));
  });
  // finished comes on dismissal too, where filesSelected does not, so this ends the request when
  // no file was chosen.
  QObject::connect(d, &QDialog::finished, d, [r] { r->cancel(); });
  d->open();
  return std::move(answer);
}

PickFile& pick_file_hook() {
  static PickFile pick = system_pick_file;
  return pick;
}

// The vault key as the field shows it: styled like an input box.
class KeyBox : public QWidget {
 public:
  explicit KeyBox(QWidget* parent) : QWidget(parent) { setFixedHeight(kFieldHeight); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ui::UiPalette& p = ui_palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ui::paint_frame(painter, rect(), ui::Frame{p.panel, p.border_strong, 6});
  }
};

// One row of the key menu: icon, title and an optional small line, lit under the pointer.
class MenuRow : public ui::motion::Fade {
 public:
  // The height is a minimum, not fixed: a vault key's second line may need more than 30 px, while
  // a row without detail stays one centred line. Both texts are elided to fit the fixed width of
  // the menu.
  MenuRow(const std::string& id, std::string_view icon, const std::string& title,
          const std::optional<std::string>& detail, const ui::UiPalette& p, QWidget* parent)
      : Fade(std::nullopt, p.hover, 6, parent) {
    setObjectName(QString::fromStdString(id));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(kMenuRowMin);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    row->addWidget(ui::controls::icon(icon, p.text_muted, 14, this), 0, Qt::AlignVCenter);
    auto* name = ui::controls::label(title, p.text, this);
    name->set_elide(true);
    if (!detail) {
      row->addWidget(name, 1, Qt::AlignVCenter);
      return;
    }
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    texts->addWidget(name);
    auto* small = ui::controls::small(*detail, p.text_muted, this);
    small->set_elide(true);
    texts->addWidget(small);
    row->addLayout(texts, 1);
  }
};

class MenuFrame : public QWidget {
 public:
  explicit MenuFrame(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    const ui::UiPalette& p = ui_palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ui::paint_frame(painter, rect(), ui::Frame{p.surface, p.border_strong, 8});
  }
};

// Keeps the open menu under the picker when something between the picker and the window moves
// it (a scrolled dialog body, a card placed anew): those moves are not the picker's own. Owned
// by the menu, so it goes with it.
class FollowPicker : public QObject {
 public:
  FollowPicker(QWidget* menu, QWidget* picker, std::function<void()> place)
      : QObject(menu), place_(std::move(place)) {
    // Starts above the picker, whose own moves KeyPicker::event handles, and stops short of the
    // window: the menu is the window's child and travels with it anyway.
    for (QWidget* w = picker->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
      w->installEventFilter(this);
      watched_.push_back(w);
    }
  }
  ~FollowPicker() override {
    for (const auto& w : watched_)
      if (w) w->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize) place_();
    return false;
  }

 private:
  std::function<void()> place_;
  std::vector<QPointer<QWidget>> watched_;
};

// The 19 first characters (code points) of a UTF-8 text.
std::string first_chars(std::string_view s, std::size_t n) {
  // Steps over whole sequences so that no character is split: the lead byte gives the length, and
  // a stray continuation byte counts as one character. For "aéb" and n = 2, i goes 0, 1, 3 and the
  // result is "aé", three bytes. The min stops a sequence that breaks off at the end of the text
  // from running past it.
  std::size_t i = 0;
  for (std::size_t count = 0; i < s.size() && count < n; ++count) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    i = std::min(s.size(), i + len);
  }
  return std::string(s.substr(0, i));
}

}  // namespace

// An empty function puts the platform's picker back.
void set_pick_file(PickFile pick) { pick_file_hook() = pick ? std::move(pick) : system_pick_file; }

std::string algorithm_text(std::string_view algorithm) {
  while (algorithm.starts_with("ssh-")) algorithm.remove_prefix(4);
  return QString::fromUtf8(algorithm.data(), static_cast<qsizetype>(algorithm.size()))
      .toUpper()
      .toStdString();
}

std::string fingerprint_text(std::string_view fingerprint) {
  // With the prefix "SHA256:", these are its 7 characters and the first 12 of the digest.
  return first_chars(fingerprint, 19) + "\u2026";
}

std::string key_label(const config::StoredKey& key) {
  if (key.algorithm.empty()) return text(Key::form_key_encrypted_pem);
  return algorithm_text(key.algorithm) + " \u00b7 " + fingerprint_text(key.fingerprint);
}

KeyPicker::KeyPicker(std::optional<fs::path> path, std::optional<std::string> key_id,
                     std::vector<config::StoredKey> keys, QWidget* parent)
    : QWidget(parent), keys_(std::move(keys)) {
  setObjectName(QStringLiteral("key-picker"));
  if (key_id) {
    for (const auto& k : keys_)
      if (k.id == *key_id) chosen_ = key_id;
  }
  const ui::UiPalette& p = ui_palette();

  auto* column = new QVBoxLayout(this);
  // Without margins the field's top is the picker's top, from which kMenuTop is measured.
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kColumnGap);
  auto* row = new QHBoxLayout();
  row->setSpacing(kRowGap);
  column->addLayout(row);

  path_input_ = dialogs::input(path ? path->string() : std::string(), "~/.ssh/id_ed25519");
  path_input_->setObjectName(QStringLiteral("key-path"));
  path_box_ = ui::controls::input_box(path_input_, true, this);
  row->addWidget(path_box_, 1);
  QPointer<KeyPicker> self(this);
  // The first callback answers Enter, the second a change of the text. Both check self, so a call
  // after the picker is gone does nothing.
  dialogs::on_input(
      path_input_, this,
      [self] {
        if (self) self->send(event::Submit{});
      },
      [self] {
        // An open menu offers to import the typed path only while there is one.
        if (self && self->menu_) self->rebuild_menu();
      });

  key_box_ = new KeyBox(this);
  key_box_->setObjectName(QStringLiteral("key-vault"));
  auto* inside = new QHBoxLayout(key_box_);
  inside->setContentsMargins(10, 0, 10, 0);
  inside->setSpacing(8);
  inside->addWidget(ui::controls::icon("key", p.text_muted, 14, key_box_), 0, Qt::AlignVCenter);
  key_name_ = ui::controls::label("", p.text, key_box_);
  key_name_->setObjectName(QStringLiteral("key-name"));
  // A long key name is cut, never widening the form past its frame.
  key_name_->set_elide(true);
  inside->addWidget(key_name_, 0, Qt::AlignVCenter);
  key_detail_ = ui::controls::small("", p.text_muted, key_box_);
  key_detail_->setObjectName(QStringLiteral("key-label"));
  key_detail_->set_elide(true);
  inside->addWidget(key_detail_, 1, Qt::AlignVCenter);
  row->addWidget(key_box_, 1);

  auto* choose =
      ui::controls::button("key-choose", ui::Btn::Secondary, text(Key::form_browse), p, this);
  choose->setFixedHeight(kFieldHeight);
  QObject::connect(choose, &ui::controls::Button::clicked, this, [self] {
    if (self) self->toggle_menu();
  });
  row->addWidget(choose);

  error_line_ = dialog::error_line("", p);
  error_line_->setObjectName(QStringLiteral("key-error"));
  column->addWidget(error_line_);
  refresh();
}

// The menu is a child of the window and would outlive the picker if it were not closed here.
KeyPicker::~KeyPicker() { close_menu(); }

std::chrono::steady_clock::time_point KeyPicker::now() const {
  return clock_ ? clock_() : std::chrono::steady_clock::now();
}

// The pointer leads into keys_, which may move its elements when use_pasted_key appends one: use
// it at once and do not keep it.
const config::StoredKey* KeyPicker::chosen_key() const {
  if (!chosen_) return nullptr;
  for (const auto& k : keys_)
    if (k.id == *chosen_) return &k;
  return nullptr;
}

bool KeyPicker::vault_mode_shown() const { return chosen_key() != nullptr; }

Value KeyPicker::value() const {
  // A chosen key that left the list meanwhile still is the value: the form must not silently
  // switch the login to whatever path text lies hidden under it.
  if (chosen_) return Value{chosen_, std::nullopt};
  // A field holding only spaces gives a Value with neither part set. A leading ~ stays as typed
  // here, unlike in the Import event of the menu.
  const std::string path = trimmed(path_input_->text());
  if (path.empty()) return {};
  return Value{std::nullopt, fs::path(path)};
}

void KeyPicker::use_pasted_key(const config::StoredKey& key,
                               std::optional<base::SecretBytes> passphrase) {
  bool listed = false;
  // A key whose id is already listed keeps its old entry, so bringing it in twice adds no second
  // row.
  for (const auto& k : keys_) listed = listed || k.id == key.id;
  if (!listed) keys_.push_back(key);
  chosen_ = key.id;
  error_.reset();
  refresh();
  // Sent last, so a listener that asks for value() while handling it already gets the new key.
  if (passphrase) send(event::Passphrase{std::move(*passphrase)});
}

void KeyPicker::set_error(std::string message) {
  error_ = std::move(message);
  refresh();
}

void KeyPicker::send(KeyPickerEvent e) { events_.send(std::move(e)); }

// menu_open_ is the wanted state and menu_ the widget that exists: callers set the flag, and a
// mismatch between the two opens or closes the menu here. A menu that is already open is not
// rebuilt, so its rows still show the state in which they were made.
void KeyPicker::refresh() {
  const config::StoredKey* key = chosen_key();
  path_box_->setVisible(key == nullptr);
  key_box_->setVisible(key != nullptr);
  if (key) {
    key_name_->set_text(key->name);
    key_detail_->set_text(key_label(*key));
  }
  error_line_->setVisible(error_.has_value());
  error_line_->set_text(error_.value_or(""));
  if (menu_open_ && !menu_) open_menu();
  if (!menu_open_ && menu_) close_menu();
  update();
}

// Closing is never held back; opening waits until 300 ms after an outside press or a choice closed
// the menu. With menu_closed_at_ at 1000 ms, a click at 1200 ms is ignored and one at 1300 ms
// opens it.
void KeyPicker::toggle_menu() {
  if (menu_open_) {
    menu_open_ = false;
  } else if (!menu_closed_at_ || now() - *menu_closed_at_ >= kReopenAfter) {
    menu_open_ = true;
  }
  refresh();
}

bool KeyPicker::put_away_menu() {
  if (!menu_open_) return false;
  menu_open_ = false;
  refresh();
  return true;
}

void KeyPicker::run_choice(std::function<void(KeyPicker&)> fn) {
  menu_open_ = false;
  menu_closed_at_ = now();
  refresh();
  // The row that was clicked is on its way out with the menu: act once its click is over.
  QPointer<KeyPicker> self(this);
  // fn travels with the timer because the row holding the original is deleted with the menu. With
  // the picker as context, the call is dropped if the picker dies first.
  QTimer::singleShot(0, this, [self, fn = std::move(fn)] {
    if (self) fn(*self);
  });
}

void KeyPicker::choose_key(std::size_t index) {
  // Keys are only ever appended, so the index a menu row holds still names the same key when the
  // choice runs.
  if (index >= keys_.size()) return;
  chosen_ = keys_[index].id;
  error_.reset();
  refresh();
}

void KeyPicker::open_menu() {
  QWidget* window = this->window();
  const ui::UiPalette& p = ui_palette();
  // As a child of the window, the menu can reach beyond the picker and a scrolled body without
  // being clipped by them.
  auto* frame = new MenuFrame(window);
  frame->setObjectName(QStringLiteral("key-menu"));
  frame->setFixedWidth(kMenuWidth);
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(kMenuPad, kMenuPad, kMenuPad, kMenuPad);
  column->setSpacing(0);

  QPointer<KeyPicker> self(this);
  // The action gets the picker as an argument instead of capturing it, so run_choice can first
  // check that the picker still lives.
  auto add_row = [&](const std::string& id, std::string_view icon, const std::string& title,
                     std::optional<std::string> detail, std::function<void(KeyPicker&)> fn) {
    auto* row = new MenuRow(id, icon, title, detail, p, frame);
    QObject::connect(row, &ui::motion::Fade::clicked, row, [self, fn = std::move(fn)] {
      if (self) self->run_choice(fn);
    });
    column->addWidget(row);
  };

  if (!keys_.empty()) {
    auto* heading = new QWidget(frame);
    heading->setObjectName(QStringLiteral("key-menu-heading"));
    auto* hl = new QVBoxLayout(heading);
    hl->setContentsMargins(8, 4, 8, 4);
    hl->addWidget(ui::controls::small(text(Key::form_key_in_vault), p.text_muted, heading));
    column->addWidget(heading);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      add_row("key-item-" + std::to_string(i), "key", keys_[i].name, key_label(keys_[i]),
              [i](KeyPicker& k) { k.choose_key(i); });
    }
    auto* gap = new QWidget(frame);
    auto* gl = new QVBoxLayout(gap);
    gl->setContentsMargins(0, 4, 0, 4);
    auto* rule = new QWidget(gap);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette pal = rule->palette();
    pal.setColor(QPalette::Window, ui::qcolor(p.border));
    rule->setPalette(pal);
    gl->addWidget(rule);
    column->addWidget(gap);
  }
  add_row("key-disk", "file", text(Key::form_key_from_disk), std::nullopt,
          [](KeyPicker& k) { k.pick_file(false); });
  // Offered only in path mode with something typed; the field's change callback rebuilds an open
  // menu, so the row comes and goes with the text.
  if (!chosen_ && !trimmed(path_input_->text()).empty()) {
    add_row("key-import-current", "lock", text(Key::form_key_import_current), std::nullopt,
            [](KeyPicker& k) {
              const std::string typed = trimmed(k.path_input_->text());
              if (typed.empty()) return;
              k.send(event::Import{session::plan::expand_home(fs::path(typed))});
            });
  }
  add_row("key-import", "lock", text(Key::form_key_import), std::nullopt,
          [](KeyPicker& k) { k.pick_file(true); });
  add_row("key-paste", "paste", text(Key::form_key_paste), std::nullopt,
          [](KeyPicker& k) { k.send(event::Paste{}); });

  ui::popup::cast_shadow(frame, p.light);
  // The frame is in no layout and must take its size itself. menu_ has to be set before
  // place_menu(), which does nothing without it, and the menu is shown only once it is in place.
  frame->adjustSize();
  menu_ = frame;
  place_menu();
  frame->show();
  frame->raise();
  new FollowPicker(frame, this, [self] {
    if (self) self->place_menu();
  });
  // Records the time as well as clearing the flag: toggle_menu() needs it when this press turns
  // into a click on the button.
  new ui::popup::OutsidePress(frame, [self](QMouseEvent*, QWidget*) {
    if (self && self->menu_open_) {
      self->menu_open_ = false;
      self->menu_closed_at_ = self->now();
      self->refresh();
    }
    return false;
  });
}

void KeyPicker::rebuild_menu() {
  close_menu();
  open_menu();
}

void KeyPicker::close_menu() {
  if (menu_) {
    // Possibly called from inside the menu's own press watch: it goes once that returned.
    menu_->hide();
    menu_->deleteLater();
  }
  // Cleared at once, though the old frame lives until the event loop deletes it, so that refresh()
  // and place_menu() no longer count it as the menu.
  menu_ = nullptr;
}

void KeyPicker::place_menu() {
  if (!menu_) return;
  ui::popup::place(menu_, mapTo(window(), QPoint(0, kMenuTop)));
}

// Handles the picker's own moves, as FollowPicker does those of its ancestors. On hiding, the flag
// is cleared too, or the next refresh() would bring the menu back.
bool KeyPicker::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize: place_menu(); break;
    case QEvent::Hide:
      // A form that goes away (or is covered) takes its menu with it.
      if (menu_open_) {
        menu_open_ = false;
        close_menu();
      }
      break;
    default: break;
  }
  return QWidget::event(e);
}

void KeyPicker::pick_file(bool import) {
  QPointer<KeyPicker> self(this);
  base::Answer<std::vector<fs::path>> answer = pick_file_hook()(window());
  answer.on_ready([self, import](std::optional<std::vector<fs::path>> paths) {
    // A cancelled or empty answer leaves the picker as it was.
    if (!paths || paths->empty()) return;
    fs::path chosen = paths->front();
    // The answer may come from any thread; the picker is reached on the UI thread only, and
    // only while it lives (its form may have closed meanwhile).
    QMetaObject::invokeMethod(
        qApp,
        [self, import, chosen] {
          if (!self) return;
          if (import) {
            self->send(event::Import{chosen});
            return;
          }
          self->path_input_->setText(QString::fromStdString(chosen.string()));
          // With no vault key chosen, value() reports the path just set and refresh() shows its
          // field again.
          self->chosen_.reset();
          self->refresh();
        },
        Qt::QueuedConnection);
  });
}

}  // namespace tarnwick::dialogs::key_picker
