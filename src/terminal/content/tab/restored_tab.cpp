/*
 * Shows a placeholder for a tab and reports a restore request when the user starts it. create()
 * builds the element and calls rebuild(), which fills it from plan_; set_startup() changes the
 * plan and rebuilds. Enter and both buttons end in start(), which stores the skip choice and
 * reports. The tab holds the element by QPointer and the element holds the tab weakly, so either
 * may go first. When plan_.missing is set, rebuild() shows the missing name without buttons and
 * start() does nothing.
 */
#include "terminal/content/tab/restored_tab.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "session/restored.hpp"
#include "session/utf8.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::content::tab {

using i18n::Key;

class RestoredElement final : public QWidget {
 public:
  // The strong focus policy lets the element take focus by Tab or click; without focus
  // keyPressEvent() would get no Enter.
  explicit RestoredElement(std::weak_ptr<RestoredTab> tab) : tab_(std::move(tab)) {
    setObjectName("restored");
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
  }
  // The background colour comes from here at paint time; the dark palette stands in until
  // rebuild() points it elsewhere.
  const theme::UiPalette* palette_used = &theme::DARK;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ui::qcolor(palette_used->panel));
  }
  void mousePressEvent(QMouseEvent* e) override {
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    auto mods = e->modifiers();
    bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Ctrl, Alt and Meta combinations go on to the parent so that shortcuts built on Enter keep
    // working. Shift is left out of the mask because it carries the skip choice: Enter gives
    // start(false), Shift+Enter start(true). The keypad modifier is left out too, so keypad Enter
    // counts.
    if (!enter || (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
      QWidget::keyPressEvent(e);
      return;
    }
    e->accept();
    if (auto t = tab_.lock()) t->start(mods & Qt::ShiftModifier);
  }

 private:
  std::weak_ptr<RestoredTab> tab_;
};

std::shared_ptr<RestoredTab> RestoredTab::create(content::RestoredPlan plan) {
  // The shared pointer must exist before the element is made: weak_from_this() is empty during
  // construction, and the element would then hold a tab it can't lock. rebuild() comes last
  // because it returns at once while element_ is null.
  std::shared_ptr<RestoredTab> tab(new RestoredTab(std::move(plan)));
  tab->element_ = new RestoredElement(tab->weak_from_this());
  tab->rebuild();
  return tab;
}

// A parent widget may have deleted the element already; the QPointer is then null and the delete
// does nothing.
RestoredTab::~RestoredTab() { delete element_.data(); }

QWidget* RestoredTab::element() { return element_.data(); }

void RestoredTab::focus() {
  if (element_) element_->setFocus(Qt::OtherFocusReason);
}

void RestoredTab::set_startup(config::TabStartup choice, std::optional<std::string> summary) {
  // Both parts change before the rebuild, which reads the new summary through command_line().
  plan_.startup = std::move(choice);
  plan_.summary = std::move(summary);
  rebuild();
}

void RestoredTab::start(bool skip) {
  if (gone()) return;
  // Set before the report, so that whoever handles the event can already read the choice from
  // skip_startup(). A later start overwrites it.
  skip_ = skip;
  report(ContentEvent::Restore{});
}

std::optional<std::string> RestoredTab::command_line() const {
  // Trimming serves the test alone: "  " gives no command, while " ls " comes back with its
  // blanks.
  if (!plan_.summary || session::utf8::trim(*plan_.summary).empty()) return std::nullopt;
  return plan_.summary;
}

void RestoredTab::rebuild() {
  if (!element_) return;
  auto* el = element_.data();
  const auto& look = ui::look::current();
  // Terminals take their colours from the terminal scheme; other kinds do so when the look lets
  // panels follow it, and use the interface palette otherwise.
  bool terminal = plan_.kind == model::TabKind::Terminal;
  const auto& palette = terminal || look.panels_follow_scheme
                            ? ui::look::scheme_palette(look.scheme(), look.opacity)
                            : *look.palette;
  el->palette_used = &palette;

  // The layout is made again from the plan: the start-up line follows an edit at once.
  for (auto* child : el->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
  // Qt refuses a second layout on a widget that still has one, so the old one must go before the
  // new column is made.
  delete el->layout();
  auto* column = new QVBoxLayout(el);
  column->setContentsMargins(24, 0, 24, 0);
  column->setSpacing(10);
  column->setAlignment(Qt::AlignCenter);

  // The cast goes by number, so the two enums must keep their values in step; a kind added to one
  // alone would show the wrong icon and texts.
  auto kind = static_cast<session::restored::Kind>(plan_.kind);
  auto* icon = ui::controls::svg_icon(ui::controls::icon_path(session::restored::icon(kind)),
                                      palette.text_muted, 28, el);
  column->addWidget(icon, 0, Qt::AlignHCenter);

  // Empty text adds no line, so a plan without a label leaves no gap in the column.
  auto add_text = [&](const std::string& text, bool title) {
    if (text.empty()) return;
    auto* line = title ? ui::controls::label(text, palette.text, el)
                       : ui::controls::small(text, palette.text_secondary, el);
    if (title) {
      auto f = line->font();
      f.setPixelSize(15);
      line->setFont(f);
      line->setMinimumHeight(22);
    }
    line->setObjectName(title ? "restored-title" : "restored-subtitle");
    column->addWidget(line, 0, Qt::AlignHCenter);
  };

  // Ends here for a deleted connection: no button is made, matching start(), which refuses such a
  // tab. The test also makes it valid to read plan_.missing below.
  if (gone()) {
    add_text(std::string(i18n::t(Key::restored_gone)), true);
    add_text(i18n::tf(Key::restored_gone_sub, {{"name", *plan_.missing}}), false);
    return;
  }
  auto texts = session::restored::texts(plan_.machine, kind);
  if (texts.title) add_text(std::string(i18n::t(*texts.title)), true);
  add_text(plan_.label, false);

  auto weak = weak_from_this();
  // The key that does the same beside its button, or under it where the pane has no room for
  // both, wrapped to the pane: never cut at its edge.
  auto with_key = [&](QWidget* button, Key hint) {
    auto* key = ui::controls::small(std::string(i18n::t(hint)), palette.text_muted, el);
    key->set_wrap_to_width(true);
    key->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* row = ui::fit::sides(button, key, ui::fit::SidesStyle{10, 6, Qt::AlignVCenter}, el);
    return row;
  };
  std::string label(i18n::t(texts.start));
  auto* start = ui::controls::button("restored-start", ui::Btn::Primary, label, palette, el);
  // The painted label is not a widget's text; screen readers read this.
  start->setAccessibleName(QString::fromStdString(label));
  // The handler holds the tab weakly, so a button doesn't keep its own tab alive; with el as
  // context the connection also ends with the element.
  QObject::connect(start, &ui::motion::Fade::clicked, el, [weak] {
    if (auto t = weak.lock()) t->start(false);
  });
  column->addSpacing(4);
  column->addWidget(with_key(start, Key::restored_enter), 0, Qt::AlignHCenter);

  // The command line and the skip button come as a pair, and just for a summary that isn't blank.
  // Shift+Enter is still taken without them.
  if (auto command = command_line()) {
    bool local =
        plan_.machine && std::holds_alternative<config::SavedMachine::Local>(plan_.machine->kind);
    auto text =
        i18n::tf(local ? Key::startup_runs_local : Key::startup_runs, {{"command", *command}});
    auto* runs = ui::controls::mono(text, palette.text_secondary, el);
    runs->setObjectName("restored-runs");
    runs->set_wrap_to_width(true);
    column->addSpacing(8);
    column->addWidget(runs, 0, Qt::AlignHCenter);
    auto* skip = ui::controls::button("restored-skip", ui::Btn::Ghost,
                                      std::string(i18n::t(Key::startup_skip)), palette, el);
    QObject::connect(skip, &ui::motion::Fade::clicked, el, [weak] {
      if (auto t = weak.lock()) t->start(true);
    });
    column->addWidget(with_key(skip, Key::startup_skip_enter), 0, Qt::AlignHCenter);
  }
  el->update();
}

}  // namespace tarnwick::content::tab
