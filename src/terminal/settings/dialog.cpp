/*
 * Keeps the state behind the settings pages and the controls that live longer than a page. Edits
 * go into working_, through edit(), the slider handler or the readers of the text boxes and
 * pickers, and are followed by a redraw or a change in place. save() checks the typed fields and
 * sends a copy out as an event; the shell answers through applied() or failed(), which can move
 * baseline_. Text box and slider handlers hold a weak pointer and do nothing while refreshing_ is
 * set, so a redraw does not set off another.
 */
#include "terminal/settings/dialog.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

#include "base/log.hpp"
#include "terminal/content/terminal/preview.hpp"
#include "terminal/extensions/registry.hpp"
#include "terminal/extensions/scripts.hpp"
#include "terminal/fonts/catalog.hpp"
#include "terminal/settings/frame_color.hpp"
#include "terminal/settings/icon_colors.hpp"
#include "terminal/settings/typed.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/color_picker.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::settings {

namespace {

// Drops the lowest byte and keeps the three above it: 0x11223344 gives 0x112233.
std::uint32_t rgb_of(theme::Color c) { return (c.value >> 8) & 0xFFFFFFu; }
const ui::UiPalette& pal_of() { return *ui::look::current().palette; }

}  // namespace

std::shared_ptr<SettingsDialog> SettingsDialog::make(config::Settings settings, FileView file,
                                                     Page page, store::Store& store, Env env) {
  // The handlers made by build_controls need weak_from_this(), which is empty until a shared_ptr
  // owns the object, so construction takes two steps. The constructor is private, which rules out
  // make_shared.
  auto d = std::shared_ptr<SettingsDialog>(
      new SettingsDialog(std::move(settings), std::move(file), page, store, std::move(env)));
  d->build_controls();
  // The Extensions page shows the folders as they are now, not as the program last saw them.
  d->rescan_extensions();
  d->load_preview();
  return d;
}

// Members are initialised in the order the class declares them: baseline_ copies working_ after
// the settings were moved into it, and problems_shown_at_open_ reads file_view_ after its move.
// Reordering the declarations would break both.
SettingsDialog::SettingsDialog(config::Settings settings, FileView file, Page page,
                               store::Store& store, Env env)
    : working_(std::move(settings)),
      baseline_(working_),
      file_view_(std::move(file)),
      page_(page),
      problems_shown_at_open_(file_view_.problems() > 0),
      store_(&store),
      env_(std::move(env)),
      parking_(std::make_unique<QWidget>()) {
  if (!env_.clock) env_.clock = [] { return Clock::now(); };
  known_hosts_ = env_.known_hosts ? *env_.known_hosts : ssh::KnownHosts::default_for(store.dir());
  runs_ = env_.runs;
  if (!runs_) {
    own_runs_ = std::make_unique<extensions::scripts::Runs>();
    runs_ = own_runs_.get();
  }
  registry_ = env_.extensions;
  if (!registry_) {
    // The registry is built on the runs chosen just above, whether lent or own. own_runs_ is
    // declared before own_registry_, so it is destroyed after it.
    own_registry_ = std::make_unique<extensions::Registry>(*runs_);
    registry_ = own_registry_.get();
  }
  using Choice = config::settings::SchemeChoice;
  if (const auto* pair = std::get_if<Choice::Follow>(&working_.terminal_scheme.choice)) {
    last_dark_ = pair->dark;
    last_light_ = pair->light;
  } else {
    last_dark_ = last_light_ = std::get<Choice::One>(working_.terminal_scheme.choice).name;
  }
}

SettingsDialog::~SettingsDialog() {
  // The scheme list or card menu stands in the window, which outlives the dialog.
  close_scheme_popup();
  drop_font_panel();
  key_recorder_.reset();
  // The runs record may belong to the shell and outlive the dialog, so the observer is taken off
  // by hand; 0 means none was registered.
  if (runs_observer_ != 0) runs_->forget(runs_observer_);
  subscriptions_.clear();
  // Kept controls that stand in the card go with it; the parked ones go with the parking.
  frame_color_.reset();
  icon_colors_.reset();
}

SettingsDialog::Clock::time_point SettingsDialog::now() const { return env_.clock(); }

QLineEdit* SettingsDialog::search_input() const { return search_; }
QLineEdit* SettingsDialog::scrollback_input() const { return scrollback_input_; }
QLineEdit* SettingsDialog::bg_color_input() const { return bg_color_input_; }
QSlider* SettingsDialog::slider(Knob k) const { return sliders_[static_cast<std::size_t>(k)]; }

void SettingsDialog::build_controls() {
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  // refreshing_ is tested so that a signal raised during a redraw does not start another one.
  auto redraw = [weak] {
    if (auto d = weak.lock(); d && !d->refreshing_) d->changed();
  };
  search_ = dialogs::input("", std::string(i18n::t(i18n::Key::settings_search)));
  search_->setObjectName(QStringLiteral("settings-search"));
  // parking_ is the context of this and the Qt connections made below, so they end when the dialog
  // frees it.
  QObject::connect(search_, &QLineEdit::textChanged, parking_.get(), redraw);

  scrollback_input_ = dialogs::input(std::to_string(working_.terminal.scrollback), "");
  scrollback_input_->setObjectName(QStringLiteral("scrollback"));
  dialogs::on_input(
      scrollback_input_, parking_.get(), [] {},
      [weak] {
        auto d = weak.lock();
        if (!d || d->refreshing_) return;
        // Focus comes and goes as the page is rebuilt: only a reading that changes something
        // redraws, or the two would feed each other.
        const auto before = std::make_pair(d->working_.terminal.scrollback, d->scrollback_bad_);
        d->read_scrollback();
        // For example, text that does not parse leaves the number as it was but turns
        // scrollback_bad_ on: the pairs differ, the error line appears and the footer is redrawn.
        // Losing focus afterwards reads the same text, finds equal pairs and stops here.
        if (before == std::make_pair(d->working_.terminal.scrollback, d->scrollback_bad_)) return;
        if (d->scrollback_bad_line_) d->scrollback_bad_line_->setVisible(d->scrollback_bad_);
        d->refresh_footer();
      });
  bg_color_input_ = dialogs::input(working_.background.color, "");
  bg_color_input_->setObjectName(QStringLiteral("bg-color"));
  dialogs::on_input(
      bg_color_input_, parking_.get(), [] {},
      [weak] {
        auto d = weak.lock();
        if (!d || d->refreshing_) return;
        const auto before = std::make_pair(d->working_.background.color, d->bg_color_bad_);
        d->read_color();
        if (before != std::make_pair(d->working_.background.color, d->bg_color_bad_)) d->changed();
      });
  font_filter_ = dialogs::input("", std::string(i18n::t(i18n::Key::settings_font_search)));
  known_filter_ = dialogs::input("", std::string(i18n::t(i18n::Key::known_search)));
  known_filter_->setObjectName(QStringLiteral("known-search"));
  keys_filter_ = dialogs::input("", std::string(i18n::t(i18n::Key::keys_search)));
  for (QLineEdit* e : {font_filter_.data(), known_filter_.data(), keys_filter_.data()})
    QObject::connect(e, &QLineEdit::textChanged, parking_.get(), redraw);

  for (Knob k : knob::all) {
    auto* s = new QSlider(Qt::Horizontal);
    s->setObjectName(QStringLiteral("slider-%1").arg(static_cast<int>(k)));
    // Sliders count in ticks, from 0 to knob::ticks(k) inclusive; tick_of and at_tick translate
    // between a tick and the setting's value.
    s->setRange(0, knob::ticks(k));
    s->setSingleStep(1);
    s->setPageStep(1);
    // Set before valueChanged is connected, so building the dialog does not store values back
    // through on_slider.
    s->setValue(knob::tick_of(k, knob::value(k, working_)));
    s->setFixedWidth(180);
    QObject::connect(s, &QSlider::valueChanged, parking_.get(), [weak, k](int tick) {
      if (auto d = weak.lock(); d && !d->refreshing_) d->on_slider(k, tick);
    });
    // Only the end of a drag redraws the page: the slider under the pointer stays where it is.
    // The blurred preview follows the blur once, when it is let go.
    QObject::connect(s, &QSlider::sliderReleased, parking_.get(), [weak, k] {
      auto d = weak.lock();
      if (!d || d->refreshing_) return;
      if (k == Knob::ImageBlur) d->load_preview();
      d->changed();
    });
    sliders_[static_cast<std::size_t>(k)] = s;
  }

  frame_color_ =
      std::make_unique<FrameColor>(working_, rgb_of(ui::look::current().palette->success));
  frame_color_->input()->setObjectName(QStringLiteral("frame-color-input"));
  dialogs::on_input(
      frame_color_->input(), parking_.get(), [] {},
      [weak] {
        auto d = weak.lock();
        if (!d || d->refreshing_) return;
        const auto before =
            std::make_pair(d->working_.focus_frame_color, d->frame_color_->invalid());
        if (!d->frame_color_->read(d->working_) ||
            before == std::make_pair(d->working_.focus_frame_color, d->frame_color_->invalid()))
          return;
        if (d->frame_color_bad_line_)
          d->frame_color_bad_line_->setVisible(d->frame_color_->invalid());
        d->refresh_footer();
      });
  ui::ColorPicker* picker = frame_color_->picker();
  // The pickers ask the dialog's own clock, so a clock supplied in env_ governs them too; once the
  // dialog is gone they fall back to real time.
  picker->set_clock([weak] {
    auto d = weak.lock();
    return d ? d->now() : Clock::now();
  });
  picker->set_on_change([weak](std::optional<theme::Hsla> c) {
    auto d = weak.lock();
    // A change to no colour means nothing here: the row offers none.
    if (!d || d->refreshing_ || !c) return;
    if (!d->frame_color_->picked(ui::picker::rgb_of(*c), d->working_)) return;
    // In place: a rebuilt page would take the picker, and its pop-up, from under the pointer.
    if (d->frame_color_bad_line_) d->frame_color_bad_line_->setVisible(false);
    d->refresh_footer();
  });

  icon_colors_ = std::make_unique<IconColorEdit>();
  // Every edit and the loss of focus read the text; the page changes in place.
  dialogs::on_input(
      icon_colors_->input(), parking_.get(), [] {},
      [weak] {
        auto d = weak.lock();
        if (!d || d->refreshing_) return;
        auto& edit = *d->icon_colors_;
        const auto before = std::make_pair(d->working_.icons, edit.invalid());
        edit.typed(d->working_, pal_of());
        if (before != std::make_pair(d->working_.icons, edit.invalid())) d->icon_color_in_place();
      });
  ui::ColorPicker* icon_picker = icon_colors_->picker();
  icon_picker->set_clock([weak] {
    auto d = weak.lock();
    return d ? d->now() : Clock::now();
  });
  icon_picker->set_on_change([weak](std::optional<theme::Hsla> c) {
    auto d = weak.lock();
    if (!d || d->refreshing_ || !c) return;
    d->icon_colors_->set(ui::picker::rgb_of(*c), true, d->working_, pal_of());
    d->icon_color_in_place();
  });
  icon_colors_->edit(
      icon_colors_->target_for(working_.icons.color, tools_of(ui::look::current().rails)), working_,
      pal_of());

  style_inputs();
  // These were made without a parent. Parking owns them from here on, so one that no page shows is
  // still freed with the dialog.
  for (QWidget* w : std::initializer_list<QWidget*>{scrollback_input_, bg_color_input_,
                                                    font_filter_, known_filter_, keys_filter_,
                                                    frame_color_->input(), frame_color_->picker(),
                                                    icon_colors_->input(), icon_colors_->picker()})
    w->setParent(parking_.get());
  for (auto& s : sliders_) s->setParent(parking_.get());

  subscriptions_.push_back(store_->observe(redraw));
  runs_observer_ = runs_->observe([weak](std::string_view) {
    if (auto d = weak.lock()) d->runs_changed();
  });
}

void SettingsDialog::style_inputs() {
  // The boxes draw on the card, not on the application's colours.
  const auto& palette = *ui::look::current().palette;
  for (QLineEdit* e :
       {search_.data(), scrollback_input_.data(), bg_color_input_.data(), font_filter_.data(),
        known_filter_.data(), keys_filter_.data(), frame_color_->input(), icon_colors_->input()}) {
    if (!e) continue;
    QPalette qp = e->palette();
    qp.setColor(QPalette::Text, ui::qcolor(palette.text));
    qp.setColor(QPalette::PlaceholderText, ui::qcolor(palette.text_muted));
    e->setPalette(qp);
  }
}

void SettingsDialog::runs_changed() {
  // Only the Extensions page draws runs; a script logging fast would otherwise rebuild the page
  // once per line.
  if (page_ != Page::Extensions || runs_redraw_queued_) return;
  runs_redraw_queued_ = true;
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  // A zero timer fires when control is back in the event loop, so ten log lines in one event give
  // one redraw.
  QTimer::singleShot(0, parking_.get(), [weak] {
    auto d = weak.lock();
    if (!d) return;
    // Cleared before the page is tested: returning to Extensions later would otherwise find the
    // flag still set and queue no redraw again.
    d->runs_redraw_queued_ = false;
    if (d->page_ == Page::Extensions) d->changed();
  });
}

void SettingsDialog::on_slider(Knob k, int tick) {
  knob::store(k, working_, knob::at_tick(k, tick));
  const auto i = static_cast<std::size_t>(k);
  // While the slider is held, the value is already stored and just its label follows; the
  // sliderReleased handler redraws at the end. The label is absent when the current page does not
  // draw this knob.
  if (sliders_[i] && sliders_[i]->isSliderDown()) {
    if (slider_values_[i])
      slider_values_[i]->set_text(knob::show(k, slider_units_[i], knob::value(k, working_)));
    return;
  }
  // A key step ends its own move.
  if (k == Knob::ImageBlur) load_preview();
  changed();
}

QLineEdit* SettingsDialog::font_search() const { return font_filter_; }

void SettingsDialog::go(Page page) {
  // Choosing the current page again leaves its open lists, scroll position and cached records
  // alone.
  if (page == page_) return;
  page_ = page;
  keys::left_page(keys_);
  font_menu_ = FontMenu::None;
  term_open_ = false;
  startup_open_ = false;
  open_select_.reset();
  open_menu_.reset();
  style_menu_open_ = false;
  // Coming back to Known hosts reads both files afresh and forgets what was pending there.
  known_cache_.reset();
  known_message_.reset();
  pending_system_delete_.reset();
  reset_scroll_ = true;
  changed();
}

void SettingsDialog::read_scrollback() {
  if (!scrollback_input_) return;
  if (auto n = typed::scrollback(scrollback_input_->text().toStdString())) {
    working_.terminal.scrollback = *n;
    scrollback_bad_ = false;
  } else {
    // working_ keeps the last number that parsed: after 5000, a text that fails leaves 5000 in
    // place and raises the flag, which save() tests.
    scrollback_bad_ = true;
  }
}

void SettingsDialog::read_color() {
  if (!bg_color_input_) return;
  const std::string text = bg_color_input_->text().toStdString();
  if (auto c = typed::color(text)) {
    working_.background.color = std::string(*c);
    bg_color_bad_ = false;
  } else {
    bg_color_bad_ = true;
  }
}

void SettingsDialog::save(bool close) {
  read_scrollback();
  read_color();
  std::optional<Page> show;
  // Apart from the scrollback, a bad field blocks saving just when its setting is in use: a bad
  // colour under a picture background passes, and the last good colour is written. The first match
  // decides the page, so a bad background colour in use is shown before a bad scrollback.
  if (bg_color_bad_ && working_.background.kind == config::settings::BackgroundKind::Color) {
    show = Page::BackgroundTransparency;
  } else if (scrollback_bad_) {
    show = Page::TerminalBasics;
  } else if (working_.focus_frame && !working_.focus_frame_color.empty() &&
             frame_color_->invalid()) {
    show = Page::WorkspaceBasics;
  } else if (icon_colors_->invalid() &&
             (working_.icons.color == config::settings::IconColor::Tool ||
              working_.icons.color == config::settings::IconColor::Custom)) {
    show = Page::InterfaceIcons;
  }
  if (show) {
    // Set directly: the lists that `go` closes stay as they are.
    if (*show != page_) reset_scroll_ = true;
    page_ = *show;
    changed();
    return;
  }
  // A picked picture that has not loaded yet is not written: it may turn out unusable.
  config::Settings written = working_;
  if (bg_before_pick_) {
    written.background.image = bg_before_pick_->image;
    written.background.kind = bg_before_pick_->kind;
  }
  // Neither event touches baseline_ here: dirty() stays as it is until the shell answers through
  // applied() or failed().
  if (close) {
    report(event::Save{std::move(written)});
  } else {
    report(event::Apply{std::move(written)});
  }
}

namespace {

void set_quietly(QLineEdit* e, const std::string& text) {
  // Equal text is left alone, since setText would move the cursor to the end.
  if (!e || e->text().toStdString() == text) return;
  const bool was = e->blockSignals(true);
  e->setText(QString::fromStdString(text));
  e->blockSignals(was);
}

}  // namespace

void SettingsDialog::applied(FileView view, const config::Settings& written) {
  file_view_ = std::move(view);
  status_.reset();
  baseline_ = written;
  // What the file now holds includes outside edits made while the dialog was open: the pages
  // show them, and the next Apply starts from them.
  working_ = written;
  set_quietly(scrollback_input_, std::to_string(working_.terminal.scrollback));
  // The quiet write above skips the box's handler, so the flag is cleared by hand.
  scrollback_bad_ = false;
  for (Knob k : knob::all) {
    auto* s = sliders_[static_cast<std::size_t>(k)].data();
    if (!s) continue;
    // Unblocked, setValue would run on_slider, which stores the tick's value into working_ and
    // redraws once for each slider moved.
    const bool was = s->blockSignals(true);
    s->setValue(knob::tick_of(k, knob::value(k, working_)));
    s->blockSignals(was);
  }
  icon_colors_->edit(
      icon_colors_->target_for(working_.icons.color, tools_of(ui::look::current().rails)), working_,
      pal_of());
  changed();
}

void SettingsDialog::failed(FileView view, std::string status,
                            std::optional<config::Settings> written) {
  file_view_ = std::move(view);
  status_ = std::move(status);
  // working_ is not touched, so the user's edits stay on the page. After a partial write baseline_
  // follows the file, and dirty() then compares the edits against that.
  if (written) baseline_ = *written;
  changed();
}

void SettingsDialog::set_file_view(FileView view) {
  file_view_ = std::move(view);
  changed();
}

void SettingsDialog::closed_outside(bool guarded) {
  if (guarded) popup_closed_at_ = now();
}

bool SettingsDialog::may_reopen() const {
  // The press that closes a list can also be the click on its own box, which would open it again
  // at once. With a close at 0 ms, a click at 120 ms is refused and one at 300 ms is let through;
  // with no close recorded, opening is free.
  return !popup_closed_at_ || now() - *popup_closed_at_ >= kReopenAfter;
}

void SettingsDialog::toggle_term() {
  if (term_open_) {
    term_open_ = false;
  } else if (may_reopen()) {
    term_open_ = true;
  }
  changed();
}

void SettingsDialog::toggle_startup() {
  startup_open_ = !startup_open_;
  changed();
}

void SettingsDialog::escape() {
  // An Escape that reaches here while a row records ends the recording: closing would drop every
  // edit of the dialog.
  if (keys_.recording) {
    keys::cancel(keys_);
    changed();
    return;
  }
  auto* picker = frame_color_ ? frame_color_->picker() : nullptr;
  auto* icon_picker = icon_colors_ ? icon_colors_->picker() : nullptr;
  // Taken before the resets below, which would make it false. One Escape closes the open lists and
  // pop-ups and leaves the dialog up; the next one, with nothing open, reports Close.
  const bool open = term_open_ || startup_open_ || open_select_ || open_menu_ || style_menu_open_ ||
                    font_menu_ != FontMenu::None || (picker && picker->popup_open()) ||
                    (icon_picker && icon_picker->popup_open());
  font_menu_ = FontMenu::None;
  term_open_ = false;
  startup_open_ = false;
  open_select_.reset();
  open_menu_.reset();
  style_menu_open_ = false;
  if (picker) picker->close_popup();
  if (icon_picker) icon_picker->close_popup();
  if (open) {
    changed();
    return;
  }
  report(event::Close{});
}

void SettingsDialog::focus() {
  if (search_) dialogs::focus(search_);
}

void SettingsDialog::edit(const std::function<void(config::Settings&)>& fn) {
  fn(working_);
  changed();
}

void SettingsDialog::report(SettingsEvent e) { events_.send(std::move(e)); }

void SettingsDialog::changed() { refresh(); }

QWidget* SettingsDialog::keep(QWidget* w) {
  // The list is what park() goes through; a kept control placed without this would be deleted
  // along with the old page.
  kept_.emplace_back(w);
  return w;
}

void SettingsDialog::park() {
  for (auto& w : kept_) {
    // Qt deletes children with their parent, so the controls must leave the page before it is
    // destroyed. A null pointer here is a control that is already gone.
    if (w && w->parent() != parking_.get()) w->setParent(parking_.get());
  }
  kept_.clear();
  // The labels belong to the page being replaced; without this a drag could write to one about to
  // be deleted.
  slider_values_ = {};
}

std::vector<std::pair<config::settings::LocalCopy, std::string>> copy_grants() {
  using config::settings::LocalCopy;
  // Built on each call, so the labels follow the language in force at that moment.
  return {{LocalCopy::Ask, std::string(i18n::t(i18n::Key::copy_grant_ask))},
          {LocalCopy::Allow, std::string(i18n::t(i18n::Key::copy_grant_allow))},
          {LocalCopy::Deny, std::string(i18n::t(i18n::Key::copy_grant_deny))}};
}

}  // namespace tarnwick::settings
