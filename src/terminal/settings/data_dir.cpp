/*
 * Judges a folder typed as the next place for the data and draws the card around it. A change of
 * the text reaches update_data_form, which runs data_dir::check against data_location() and keeps
 * the verdict in data_check_; the Use and Move buttons act on that stored verdict and send its
 * target to the shell as a DataDirRequest. The input box survives page rebuilds, while
 * data_dir_card makes the message and buttons anew and fills them through the same update. Closing
 * the form drops box and verdict together and leaves the redraw to the caller.
 */
#include "terminal/settings/data_dir.hpp"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>

#include "terminal/dialogs/frame.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::settings {

namespace fs = std::filesystem;
namespace location = config::location;
using K = i18n::Key;

namespace data_dir {

namespace {

std::string_view trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The folder named, without trailing separators, so the target reads as the folder itself.
fs::path folder_of(std::string_view text) {
  while (text.size() > 1 && text.back() == '/') text.remove_suffix(1);
  // Trailing separators are gone by now, so "~/" arrives as "~" and gives the home folder, while
  // "~/docs/" becomes the home folder plus "docs". A name such as "~bob" matches neither form and
  // stays literal, as does "~" itself when no home folder is known.
  if (text == "~" || text.starts_with("~/")) {
    if (auto home = location::home_dir())
      return text.size() > 2 ? *home / std::string(text.substr(2)) : *home;
  }
  return fs::path(std::string(text));
}

}  // namespace

Check check(std::string_view typed, const fs::path& data_dir, bool portable) {
  Check c;
  const auto text = trimmed(typed);
  if (text.empty()) return c;
  const fs::path folder = folder_of(text);
  // A folder that already holds data is taken as the data directory itself; otherwise the target
  // is what target_in makes of it. That derived target may hold data too, so has_data is asked
  // again for the target and not for the typed folder.
  const fs::path target = location::has_data(folder) ? folder : location::target_in(folder);
  c.target = target;
  c.has_data = location::has_data(target);
  c.same = location::same_path(target, data_dir);
  c.inside = !c.same && location::within(target, data_dir);
  // The first match wins. The current directory is tested before has_data because it may hold data
  // itself, and the user should read that the folder is the same one, not that data was found.
  if (c.same) {
    c.message = std::string(i18n::t(K::data_same));
  } else if (c.has_data) {
    c.message = std::string(i18n::t(K::data_has));
  } else if (c.inside) {
    c.message = std::string(i18n::t(K::data_inside));
  } else {
    c.message = i18n::tf(K::data_target, {{"dir", target.string()}});
  }
  // Using a folder tolerates data found there, moving does not. In a run that is not portable,
  // another folder with data gets can_use true and can_move false; in a portable run, a folder
  // without data outside the current one gets the reverse.
  c.can_use = !c.same && !portable;
  c.can_move = !c.same && !c.has_data && !c.inside;
  return c;
}

i18n::Key source_text(location::Source source) {
  switch (source) {
    case location::Source::Env: return K::data_source_env;
    case location::Source::Portable: return K::data_source_portable;
    case location::Source::Custom: return K::data_source_custom;
    case location::Source::Default: break;
  }
  return K::data_source_default;
}

}  // namespace data_dir

using namespace blocks;

namespace {

// A button that cannot act stays in place, dimmed; its click is checked against the state.
void set_dimmed(QWidget* w, bool dimmed) {
  if (!w) return;
  // The effect is made once per widget and reused, so later calls just change its opacity.
  // setGraphicsEffect hands it to the widget, which deletes it.
  auto* e = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
  if (!e) {
    e = new QGraphicsOpacityEffect(w);
    w->setGraphicsEffect(e);
  }
  e->setOpacity(dimmed ? 0.45 : 1.0);
}

}  // namespace

location::Located SettingsDialog::data_location() const {
  if (env_.data_location) return env_.data_location();
  if (const auto* l = config::current_location()) return *l;
  return {config::config_dir(), location::Source::Default};
}

void SettingsDialog::open_data_form() {
  if (data_location().source == location::Source::Env) return;
  close_data_form();
  auto* input = dialogs::input("", std::string(i18n::t(K::first_path_hint)));
  input->setObjectName(QStringLiteral("data-input"));
  QPalette qp = input->palette();
  qp.setColor(QPalette::Text, ui::qcolor(pal().text));
  qp.setColor(QPalette::PlaceholderText, ui::qcolor(pal().text_muted));
  input->setPalette(qp);
  input->setParent(parking_.get());
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  // In place on every key: a rebuilt page would take the keyboard from the box.
  QObject::connect(input, &QLineEdit::textChanged, parking_.get(), [weak] {
    if (auto d = weak.lock(); d && !d->refreshing_) d->update_data_form();
  });
  data_form_ = DataForm{input, ++data_forms_};
  QPointer<QLineEdit> held = input;
  // The box is not in the window until the redraw has placed it, so the focus waits; the guarded
  // pointer covers a form closed before then.
  after_placing([held] {
    if (held) held->setFocus(Qt::OtherFocusReason);
  });
  changed();
}

// Does not redraw: the cancel button calls changed() itself, and open_data_form does so after
// making the new box.
void SettingsDialog::close_data_form() {
  if (!data_form_) return;
  if (auto* input = data_form_->input.data()) {
    input->hide();
    input->deleteLater();
  }
  data_form_.reset();
  data_check_ = {};
}

void SettingsDialog::browse_data() {
  if (!data_form_ || !env_.pick_folder) return;
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  // Say form 1 is closed and form 2 opened while the picker is up: the answer carries 1, the open
  // form has 2, and the folder is dropped.
  const std::uint64_t serial = data_form_->serial;
  env_.pick_folder([weak, serial](std::optional<fs::path> chosen) {
    auto d = weak.lock();
    // Cancelled, or the dialog or its form went while the picker was up: nothing happens.
    if (!d || !chosen || !d->data_form_ || d->data_form_->serial != serial) return;
    // Setting a different text fires textChanged, so the picked folder is judged the same way as a
    // typed one.
    if (auto* input = d->data_form_->input.data())
      input->setText(QString::fromStdString(chosen->string()));
  });
}

void SettingsDialog::update_data_form() {
  if (!data_form_ || !data_form_->input) return;
  const auto where = data_location();
  data_check_ = data_dir::check(data_form_->input->text().toStdString(), where.dir,
                                where.source == location::Source::Portable);
  if (auto* m = data_message_.data()) {
    m->set_text(data_check_.message.value_or(""));
    m->setVisible(data_check_.message.has_value());
  }
  // These conditions mirror the tests in the two click handlers of data_dir_card; change both
  // together, or a bright button would do nothing or a dimmed one would act.
  set_dimmed(data_use_, !data_check_.target || !data_check_.can_use);
  set_dimmed(data_move_, !data_check_.target || !data_check_.can_move);
}

QWidget* SettingsDialog::data_dir_card() {
  const auto where = data_location();
  const bool changeable = where.source != location::Source::Env;
  const bool portable = where.source == location::Source::Portable;

  auto* icon = new ui::controls::SvgIcon(ui::controls::icon_path("folder"), pal().text_muted, 16);
  auto* dir = ui::controls::mono(dialogs::dialog::tilde(where.dir.string()), pal().text);
  dir->setObjectName(QStringLiteral("data-dir"));
  dir->set_elide(true);
  auto* source = ui::controls::small(str(data_dir::source_text(where.source)), pal().text_muted);
  source->setObjectName(QStringLiteral("data-source"));
  source->set_wrap_to_width(true);
  auto* texts = column({dir, source}, 2);
  const fs::path shown = where.dir;
  auto* open = button("data-open", ui::Btn::Ghost, str(K::settings_open_folder), [this, shown] {
    if (env_.open_path) env_.open_path(shown);
  });
  QWidget* change = nullptr;
  if (!data_form_ && changeable)
    change = button("data-change", ui::Btn::Secondary, str(K::data_change),
                    [this] { open_data_form(); });
  auto* header = line({icon, texts, open, change});
  static_cast<QBoxLayout*>(header->layout())->setStretch(1, 1);
  std::vector<QWidget*> rows{header};

  data_message_ = nullptr;
  data_use_ = nullptr;
  data_move_ = nullptr;
  if (data_form_ && data_form_->input) {
    QLineEdit* input = data_form_->input;
    // Registers the box with park(), which moves it out of the old page; left there, it would be
    // deleted along with that page.
    keep(input);
    auto* box = ui::controls::input_box(input, false);
    box->setFixedHeight(28);
    input->show();
    auto* browse =
        button("data-browse", ui::Btn::Secondary, str(K::first_browse), [this] { browse_data(); });
    auto* input_row = line({box, browse});
    static_cast<QBoxLayout*>(input_row->layout())->setStretch(0, 1);
    std::vector<QWidget*> form{input_row};
    auto* message = ui::controls::small("", pal().text_secondary);
    message->setObjectName(QStringLiteral("data-message"));
    message->set_wrap_to_width(true);
    data_message_ = message;
    form.push_back(message);
    if (portable) {
      auto* only = note(str(K::data_portable_move_only), pal().text_muted);
      only->setObjectName(QStringLiteral("data-portable"));
      form.push_back(only);
    }
    auto* cancel = button("data-cancel", ui::Btn::Ghost, str(K::form_cancel), [this] {
      close_data_form();
      changed();
    });
    // The request carries the target judged at the last change of the text.
    auto* use = button("data-use", ui::Btn::Secondary, str(K::data_use), [this] {
      if (data_check_.target && data_check_.can_use)
        report(event::DataDirRequest{{DataDirAction::Kind::Use, *data_check_.target}});
    });
    auto* move = button("data-move", ui::Btn::Primary, str(K::data_move), [this] {
      if (data_check_.target && data_check_.can_move)
        report(event::DataDirRequest{{DataDirAction::Kind::Move, *data_check_.target}});
    });
    data_use_ = use;
    data_move_ = move;
    auto* actions = line({cancel, use, move});
    static_cast<QBoxLayout*>(actions->layout())->addStretch(1);
    form.push_back(actions);
    rows.push_back(column(form, 8));
    // Runs after the three pointers are set: the new message and buttons know nothing yet and take
    // their state from the text already in the box.
    update_data_form();
  }

  auto* caption = column({ui::controls::small(str(K::data_title), pal().text_muted)});
  caption->layout()->setContentsMargins(4, 0, 0, 0);
  auto* next_text = ui::controls::small(str(K::data_next_start), pal().text_muted);
  next_text->setObjectName(QStringLiteral("data-next-start"));
  auto* next = column({next_text});
  next->layout()->setContentsMargins(4, 0, 0, 0);
  auto* section = column({caption, card(rows), next}, 6);
  section->setObjectName(QStringLiteral("data-card"));
  return section;
}

}  // namespace tarnwick::settings
