/*
 * Draws the tunnels panel from the state of a TunnelsTab and sends clicks back to it. refresh()
 * hands the tab to build_line() and build_rows(), which each sum up what they show in a string key
 * and rebuild their widgets only when that key differs from the stored one. While the key of the
 * rows stays the same, just their description and status texts are rewritten. The tab is held
 * weakly and locked anew in each handler, so a click after the tab is gone does nothing.
 */
#include "terminal/content/tunnels/view.hpp"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/content/tunnels/tunnels_tab.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::content::tunnels {

using i18n::Key;
using ui::qcolor;
namespace c = ui::controls;

namespace {

std::string text(Key k) { return std::string(i18n::t(k)); }
QString qs(const std::string& s) { return QString::fromStdString(s); }

// The paint handlers ask for this at each paint instead of storing a color, so a repaint is enough
// to show a changed look.
const ui::UiPalette& look_palette() { return ui::look::current().panel_palette(false); }

// Left and right margin of each band and row. rewrap() subtracts it twice from the width, so the
// two uses must stay in step.
constexpr int kSide = 16;
constexpr int kEmptyWidth = 420;

// A strip with a divider line on its top or bottom edge.
class Band : public QWidget {
 public:
  Band(bool top, bool bottom, QWidget* parent = nullptr)
      : QWidget(parent), top_(top), bottom_(bottom) {}
  void set_top(bool on) {
    top_ = on;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Without a pen the rectangle is fill only and stays exactly 1 px high; an outline would
    // thicken it.
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(look_palette().border));
    if (top_) p.drawRect(0, 0, width(), 1);
    if (bottom_) p.drawRect(0, height() - 1, width(), 1);
  }

 private:
  bool top_, bottom_;
};

// One rule: a right press opens the rule's menu and goes no further.
class RowWidget : public Band {
 public:
  // The first row draws no divider, since the band above it already ends in one. Three rows thus
  // show two dividers between them.
  RowWidget(std::weak_ptr<TunnelsTab> tab, std::uint64_t rule, bool first)
      : Band(!first, false), tab_(std::move(tab)), rule_(rule) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Accepted for every button, so no press on a row reaches TunnelsView::mousePressEvent, which
    // would open the menu without a rule.
    e->accept();
    if (e->button() != Qt::RightButton) return;
    if (auto t = tab_.lock()) {
      // The menu gets its place in coordinates of the top-level window. A press at (30, 10) in a
      // row whose corner is at (0, 200) there becomes (30, 210).
      const QPoint at = mapTo(window(), e->position().toPoint());
      t->open_menu(rule_, float(at.x()), float(at.y()));
    }
  }

 private:
  std::weak_ptr<TunnelsTab> tab_;
  std::uint64_t rule_;
};

// Sets only the object name and returns the same label, so that a label can be made, named and
// added in one expression. The color comes from the call that made the label.
c::Text* colored(c::Text* t, const char* id) {
  t->setObjectName(QString::fromLatin1(id));
  return t;
}

theme::Color tone_color(Tone tone, const ui::UiPalette& p) {
  switch (tone) {
    case Tone::Secondary: return p.text_secondary;
    case Tone::Success: return p.success;
    case Tone::Danger: return p.danger;
    case Tone::Muted: return p.text_muted;
  }
  // Reached only by a value outside the four cases. With no default in the switch, a compiler can
  // warn when a new tone is left out.
  return p.text_muted;
}

std::string kind_label(config::ForwardKind k) {
  switch (k) {
    case config::ForwardKind::Local: return text(Key::tunnel_local);
    case config::ForwardKind::Dynamic: return text(Key::tunnel_dynamic);
    case config::ForwardKind::Remote: return text(Key::tunnel_remote);
  }
  return {};
}

const char* kind_icon(config::ForwardKind k) {
  switch (k) {
    case config::ForwardKind::Local: return "tunnel";
    case config::ForwardKind::Dynamic: return "globe";
    case config::ForwardKind::Remote: return "server";
  }
  return "tunnel";
}

// A null run, or one in a state other than Running, gives no port.
std::optional<std::uint16_t> server_port_of(const Run* run) {
  if (const auto* r = run ? std::get_if<run::Running>(run) : nullptr) return r->server_port;
  return std::nullopt;
}

// Empties a layout but keeps the layout itself for reuse. takeAt() passes ownership of the item to
// the caller, hence the delete at the end of each round.
void clear(QLayout* layout) {
  while (auto* item = layout->takeAt(0)) {
    // A button of the line may be in its own click handler: out of sight and out of the tree
    // now, deleted by the event loop.
    if (auto* w = item->widget()) {
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    }
    // Deleting a nested layout does not delete the widgets it arranged, so they are taken out
    // first. The row of buttons in the connection line is such a case.
    if (auto* inner = item->layout()) clear(inner);
    delete item;
  }
}

}  // namespace

TunnelsView::TunnelsView(std::weak_ptr<TunnelsTab> tab, QWidget* parent)
    : QWidget(parent), tab_(std::move(tab)) {
  setObjectName(QStringLiteral("tunnels"));
  setFocusPolicy(Qt::StrongFocus);
  const auto& p = look_palette();
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  header_ = new Band(false, true);
  auto* head = new QHBoxLayout(header_);
  head->setContentsMargins(kSide, 10, kSide, 10);
  head->setSpacing(8);
  head->addWidget(new c::SvgIcon(c::icon_path("tunnel"), p.text_muted, 14));
  // A narrow pane cuts the panel's name (whole in its tooltip) rather than the Add button.
  auto* title = colored(c::label(text(Key::tunnel_title), p.text), "tunnel-title");
  title->set_elide(true);
  head->addWidget(title, 1);
  auto* add = c::button("tunnel-add", ui::Btn::Secondary, text(Key::tunnel_add), p);
  // nullopt means there is no existing rule to start from; the Edit button of a row passes its
  // rule instead.
  QObject::connect(add, &c::Button::clicked, this, [this] {
    if (auto t = tab_.lock()) t->edit_dialog(std::nullopt);
  });
  head->addWidget(add);
  root->addWidget(header_);

  line_ = new Band(false, true);
  auto* line = new QVBoxLayout(line_);
  line->setContentsMargins(kSide, 8, kSide, 8);
  line->setSpacing(6);
  root->addWidget(line_);

  scroll_ = new QScrollArea();
  scroll_->setObjectName(QStringLiteral("tunnel-rules"));
  scroll_->setFrameShape(QFrame::NoFrame);
  // The list follows the width of the viewport. With the horizontal bar off, long texts in a row
  // have to be cut to fit, which is why they are set to elide.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The panel's own surface shows through the list.
  scroll_->setStyleSheet(QStringLiteral(
      "#tunnel-rules, #tunnel-rules > QWidget, #tunnel-rules-list { background: transparent; }"));
  root->addWidget(scroll_, 1);

  footer_ = new Band(true, false);
  auto* foot = new QHBoxLayout(footer_);
  foot->setContentsMargins(kSide, 8, kSide, 8);
  auto* note = colored(c::small(text(Key::tunnel_footer), p.text_muted), "tunnel-footer");
  footer_text_ = note;
  foot->addWidget(note, 1);
  root->addWidget(footer_);
  // Must stay last: it uses line_->layout(), scroll_ and footer_text_, which are set above.
  refresh();
}

void TunnelsView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), qcolor(look_palette().panel));
}

// Gets the presses no child accepted. Rows accept their own, so the menu opened here has nullopt
// in place of a rule id.
void TunnelsView::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  e->accept();
  if (e->button() != Qt::RightButton) return;
  if (auto t = tab_.lock()) {
    const QPoint at = mapTo(window(), e->position().toPoint());
    t->open_menu(std::nullopt, float(at.x()), float(at.y()));
  }
}

// Once the tab is gone the panel keeps what it last showed. The local shared pointer keeps the tab
// alive while the builders work on a reference to it.
void TunnelsView::refresh() {
  auto tab = tab_.lock();
  if (!tab) return;
  build_line(*tab);
  build_rows(*tab);
  // Freshly built labels have no wrap width yet, and a refresh need not come with a resize event.
  rewrap();
}

void TunnelsView::build_line(TunnelsTab& tab) {
  const auto state = tab.session_state();
  const bool connected = state && content::connected(*state);
  // Set before the key is compared, so the band's visibility is brought up to date even when its
  // content stays.
  line_->setVisible(!connected);
  std::string key;
  if (state && std::holds_alternative<state::Connecting>(*state)) key = "c";
  if (state && std::holds_alternative<state::Authenticating>(*state)) key = "a";
  const bool lost = state && content::ended(*state);
  if (lost) {
    // Error, note and waiting retry all take part, so a change in one of them rebuilds the line.
    // The error "timed out" with no note and a retry pending gives "ltimed out\n\nr".
    key = "l" + tab.error().value_or("") + "\n" + tab.note().value_or("") +
          (tab.retry_pending() ? "\nr" : "");
  }
  if (connected) key = "up";
  // Whatever the widgets below depend on must be part of the key, or they would go on showing the
  // old value.
  if (key == line_key_) return;
  line_key_ = key;
  // The labels removed next are deleted later by the event loop, so their QPointers are not null
  // yet. Dropping them here keeps rewrap() off widgets that are on their way out.
  wrapped_.clear();
  clear(line_->layout());
  auto* column = static_cast<QVBoxLayout*>(line_->layout());
  const auto& p = look_palette();
  // The band is hidden, but its old content has been cleared and the key is now "up", so a later
  // loss of the connection differs from it and builds the line again.
  if (connected) return;
  if (!lost) {
    const bool auth = key == "a";
    column->addWidget(
        colored(c::small(text(auth ? Key::status_authenticating : Key::status_connecting),
                         p.text_secondary),
                "tunnels-status"));
    return;
  }
  // The reason and the note wrap: a panel is often a narrow column.
  auto* reason = c::small(tab.error().value_or(text(Key::status_disconnected)), p.danger);
  column->addWidget(colored(reason, "tunnels-status"));
  wrapped_.push_back(reason);
  if (tab.note()) {
    auto* note = c::small(*tab.note(), p.text_muted);
    column->addWidget(colored(note, "tunnels-note"));
    wrapped_.push_back(note);
  }
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(8);
  auto* again = c::button("tunnels-reconnect", ui::Btn::Secondary, text(Key::files_reconnect), p);
  QObject::connect(again, &c::Button::clicked, this, [this] {
    if (auto t = tab_.lock()) t->ask_reconnect();
  });
  buttons->addWidget(again);
  // Cancel is there only while a retry waits. The "\nr" in the key brings the rebuild that adds or
  // removes it.
  if (tab.retry_pending()) {
    auto* cancel = c::button("tunnels-retry-cancel", ui::Btn::Ghost, text(Key::form_cancel), p);
    QObject::connect(cancel, &c::Button::clicked, this, [this] {
      if (auto t = tab_.lock()) t->cancel_waiting();
    });
    buttons->addWidget(cancel);
  }
  buttons->addStretch(1);
  column->addLayout(buttons);
}

void TunnelsView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  rewrap();
}

void TunnelsView::rewrap() {
  // The width inside both margins, but at least 80 px: a panel of 300 px gives 300 - 32 = 268, one
  // of 100 px gives 80 instead of 68.
  const int full = std::max(80, width() - 2 * kSide);
  for (auto& t : wrapped_)
    if (t) t->set_wrap_width(full);
  if (footer_text_) footer_text_->set_wrap_width(full);
  // In a panel of 600 px the inner width is 568, so these texts stop at 420; at 300 px they take
  // the full 268.
  for (auto& t : empty_)
    if (t) t->set_wrap_width(std::min(kEmptyWidth, full));
}

void TunnelsView::build_rows(TunnelsTab& tab) {
  const auto rules = tab.rules();
  const bool connected = tab.connected();
  // What decides the rows' widgets; counters change in place.
  std::string key = connected ? "1" : "0";
  for (const auto& r : rules) {
    const auto look = toggle_of(tab.run_of(r.id), tab.wanted(r.id), connected);
    key += "\n" + std::to_string(r.id) + "/" + std::to_string(int(r.kind)) + "/" + r.note + "/" +
           r.bind + "/" + std::to_string(int(look.label)) + std::to_string(look.primary) +
           std::to_string(look.inert);
  }
  const auto& p = look_palette();
  // The key holds at least "0" or "1", so it differs from the empty start value and the first call
  // builds the list.
  if (key != rows_key_ || !scroll_->widget()) {
    rows_key_ = key;
    rows_.clear();
    auto* list = new QWidget();
    list->setObjectName(QStringLiteral("tunnel-rules-list"));
    empty_.clear();
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (rules.empty()) {
      // Equal stretches above and below center the two texts vertically.
      column->addStretch(1);
      auto* title = colored(c::label(text(Key::tunnel_empty), p.text_secondary), "tunnel-empty");
      column->addWidget(title, 0, Qt::AlignHCenter);
      auto* hint =
          colored(c::small(text(Key::tunnel_empty_hint), p.text_muted), "tunnel-empty-hint");
      // Kept for rewrap(); when there are rules this list stays empty.
      empty_ = {title, hint};
      column->addSpacing(6);
      column->addWidget(hint, 0, Qt::AlignHCenter);
      column->addStretch(1);
    }
    for (std::size_t i = 0; i < rules.size(); ++i) {
      const auto& r = rules[i];
      // The index serves only for object names. Actions use the rule's id, which still fits when
      // rules move.
      const auto idx = std::to_string(i);
      const auto* run = tab.run_of(r.id);
      auto* row = new RowWidget(tab_, r.id, i == 0);
      row->setObjectName(qs("tunnel-row-" + idx));
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(kSide, 10, kSide, 10);
      h->setSpacing(4);
      h->addWidget(new c::SvgIcon(c::icon_path(kind_icon(r.kind)), p.text_muted, 16), 0,
                   Qt::AlignTop);
      h->addSpacing(8);
      auto* texts = new QVBoxLayout();
      texts->setSpacing(3);
      auto* title = new QHBoxLayout();
      title->setSpacing(8);
      auto* kind = c::label(kind_label(r.kind), p.text);
      kind->set_elide(true);
      title->addWidget(kind);
      if (!r.note.empty()) {
        auto* note = c::small(r.note, p.text_muted);
        note->set_elide(true);
        note->setObjectName(qs("tunnel-note-" + idx));
        title->addWidget(note, 1);
      }
      // Where a forward listens depends on its kind: a remote one on the server, the others on
      // this machine. The badge wording follows that.
      if (open_to_others(r.bind)) {
        auto* badge =
            c::small(text(r.kind == config::ForwardKind::Remote ? Key::tunnel_server_shared_short
                                                                : Key::tunnel_shared_short),
                     p.amber);
        badge->setObjectName(qs("tunnel-badge-" + idx));
        title->addWidget(badge);
      }
      // With a note, the note takes the spare width. Without one, this stretch does, and keeps
      // kind and badge at the left.
      title->addStretch(r.note.empty() ? 1 : 0);
      texts->addLayout(title);
      auto* desc = c::mono(view::describe(r, server_port_of(run)), p.text_secondary);
      desc->set_elide(true);
      desc->setObjectName(qs("tunnel-desc-" + idx));
      texts->addWidget(desc);
      const auto status = status_of(run, tab.wanted(r.id));
      auto* line = c::small(status.text, tone_color(status.tone, p));
      line->set_elide(true);
      line->setObjectName(qs("tunnel-status-" + idx));
      texts->addWidget(line);
      h->addLayout(texts, 1);

      // Same inputs as for the key above, so a change in how the button looks always leads here
      // through a rebuild.
      const auto look = toggle_of(run, tab.wanted(r.id), connected);
      const Key label = look.label == ToggleLook::Label::Retry  ? Key::tunnel_retry
                        : look.label == ToggleLook::Label::Stop ? Key::tunnel_stop
                                                                : Key::tunnel_start;
      auto* toggle =
          c::button("tunnel-toggle-" + idx, look.primary ? ui::Btn::Primary : ui::Btn::Secondary,
                    text(label), p);
      // Only the look changes: the button stays enabled, and a click on it still calls toggle().
      if (look.inert) {
        auto* fade = new QGraphicsOpacityEffect(toggle);
        fade->setOpacity(0.5);
        toggle->setGraphicsEffect(fade);
      }
      // Copied for the handlers, because r refers into the local list of rules, which is gone when
      // they run.
      const auto id = r.id;
      QObject::connect(toggle, &c::Button::clicked, row, [this, id] {
        if (auto t = tab_.lock()) t->toggle(id);
      });
      auto* edit = c::button("tunnel-edit-" + idx, ui::Btn::Ghost, text(Key::tunnel_edit), p);
      // The rule as it reads now: an edit of its port or target keeps this row's widgets.
      QObject::connect(edit, &c::Button::clicked, row, [this, id] {
        auto t = tab_.lock();
        if (!t) return;
        // Empty when the tab no longer has a rule with this id; no dialog opens then.
        if (auto now = t->rule(id)) t->edit_dialog(std::move(now));
      });
      auto* del = c::button("tunnel-delete-" + idx, ui::Btn::Ghost, text(Key::form_delete), p);
      QObject::connect(del, &c::Button::clicked, row, [this, id] {
        if (auto t = tab_.lock()) t->delete_rule(id);
      });
      // Under the texts rather than beside them: a panel is often a narrow column, and the
      // description must stay readable there.
      auto* buttons = new QHBoxLayout();
      buttons->setSpacing(4);
      buttons->addWidget(toggle);
      buttons->addWidget(edit);
      buttons->addWidget(del);
      buttons->addStretch(1);
      texts->addSpacing(4);
      texts->addLayout(buttons);
      column->addWidget(row);
      // One entry per rule in the same order, which the update in place relies on.
      rows_.push_back({desc, line});
    }
    // Takes the spare height, so that a few rows stay at the top instead of spreading out.
    if (!rules.empty()) column->addStretch(1);
    // The old list goes with setWidget; its buttons may be mid-signal, so later.
    if (auto* old = scroll_->takeWidget()) old->deleteLater();
    scroll_->setWidget(list);
    // The new rows already carry the current texts, so the update below can be skipped.
    return;
  }
  // Reached only with an unchanged key, which lists the ids in order, so rows_[i] still belongs to
  // rules[i].
  for (std::size_t i = 0; i < rules.size() && i < rows_.size(); ++i) {
    const auto* run = tab.run_of(rules[i].id);
    if (rows_[i].description)
      rows_[i].description->set_text(view::describe(rules[i], server_port_of(run)));
    if (rows_[i].status) {
      // The status can change while the toggle stays as it is, so text and color are both set at
      // each refresh.
      const auto status = status_of(run, tab.wanted(rules[i].id));
      rows_[i].status->set_text(status.text);
      rows_[i].status->set_color(tone_color(status.tone, p));
    }
  }
}

}  // namespace tarnwick::content::tunnels
