/*
 * Draws the import dialog's card and turns the user's ticks into the list of schemes to save.
 * Rows, ticks and final names share one index, the position in found_. The ticks and the replace
 * choice are the state that clicks change, and each change asks for a refresh. Drawing and
 * submitting both take their names from final_names, so the two follow the same rules. Click
 * handlers hold weak pointers, so the dialog must be owned by a shared_ptr before it is drawn, or
 * its clicks do nothing.
 */
#include "terminal/scheme_dialogs/scheme_import.hpp"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/schemes/names.hpp"
#include "terminal/schemes/scheme_files.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::schemes {

using i18n::Key;

namespace {

// Looked up at each call, so a sample paints its border from the palette current at that moment.
const ui::UiPalette& pal() { return *ui::look::current().palette; }
std::string str(Key k) { return std::string(i18n::t(k)); }

constexpr int kDot = 12;
constexpr float kDotRadius = 3;

// The colour sample of a row: the scheme's background behind dots of ANSI colours 1 to 6 and
// the foreground.
class Sample : public QWidget {
 public:
  // Copies the colours out, so the widget keeps no reference to the scheme.
  explicit Sample(const UserScheme& s) : background_(s.background) {
    for (std::size_t i = 1; i <= 6; ++i) dots_.push_back(s.ansi[i]);
    dots_.push_back(s.foreground);
    // Seven dots give 8 + 7 * 15 + 5 = 118 pixels of width. The last dot ends at 110, which leaves
    // 8 on the right as on the left.
    setFixedSize(8 + static_cast<int>(dots_.size()) * (kDot + 3) + 5, kDot + 12);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paint_frame(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                    ui::Frame{theme::Color::rgb(background_), pal().border, 6});
    qreal x = 8;
    for (std::uint32_t c : dots_) {
      ui::paint_rounded(p, QRectF(x, 6, kDot, kDot), kDotRadius, theme::Color::rgb(c));
      x += kDot + 3;
    }
  }

 private:
  std::uint32_t background_;
  std::vector<std::uint32_t> dots_;
};

// A scheme found in a file with a blank name is saved under the file's stem, else "scheme":
// a blank name would not read back, and the scheme would be lost at the next load.
std::string wanted_name(const FoundScheme& f) {
  if (!trim(f.scheme.name).empty()) return f.scheme.name;
  std::string stem = f.file_name;
  // Only the last extension goes: "dusk.v2.json" gives "dusk.v2". A leading dot is kept, as
  // cutting there would leave nothing.
  if (const auto dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
  if (!trim(stem).empty()) return stem;
  return "scheme";
}

}  // namespace

SchemeImport::SchemeImport(std::vector<FoundScheme> found, Failed failed,
                           std::set<std::size_t> ticked, ClashFn clash)
    : found_(std::move(found)),
      failed_(std::move(failed)),
      ticked_(std::move(ticked)),
      clash_(std::move(clash)) {}

// Names are settled from the top row down, each checked against those already given above it, so
// ticking one row can change the name of a later one. An unticked row claims no name and keeps an
// empty entry.
std::vector<std::optional<std::string>> SchemeImport::final_names() const {
  std::vector<std::optional<std::string>> out(found_.size());
  std::vector<std::string> chosen;
  for (std::size_t i = 0; i < found_.size(); ++i) {
    if (!ticked_.contains(i)) continue;
    std::string name = unique_name(wanted_name(found_[i]), chosen, [this](std::string_view c) {
      switch (clash(c)) {
        case NameClash::Free: return true;
        // With replace on, a user scheme's name may be used again; a built-in name is refused
        // either way.
        case NameClash::User: return replace_;
        case NameClash::BuiltIn: return false;
      }
      // Reached only if the value is none of the three enumerators.
      return false;
    });
    // Copied before the move below; the other way round would record a moved-from string.
    chosen.push_back(name);
    out[i] = std::move(name);
  }
  return out;
}

void SchemeImport::toggle(std::size_t row) {
  if (row >= found_.size()) return;
  // erase returns how many entries it removed, so 0 means the row was not ticked and now becomes
  // so.
  if (!ticked_.erase(row)) ticked_.insert(row);
  refresh();
}

void SchemeImport::set_replace(bool on) {
  replace_ = on;
  refresh();
}

void SchemeImport::submit() {
  const auto names = final_names();
  std::vector<UserScheme> out;
  for (std::size_t i = 0; i < found_.size(); ++i) {
    if (!names[i]) continue;
    // A copy, so found_ stays whole and the dialog can still be drawn or submitted again.
    UserScheme s = found_[i].scheme;
    s.name = *names[i];
    out.push_back(std::move(s));
  }
  // The Enter key and the dimmed button both reach this point with nothing ticked; no event goes
  // out then.
  if (out.empty()) return;
  events_.send(import_answer::Save{std::move(out)});
}

QWidget* SchemeImport::row(std::size_t index, const FoundScheme& found,
                           const std::optional<std::string>& final_name) {
  const auto& p = pal();
  auto* r = new ui::motion::Fade(std::nullopt, p.hover, 6);
  r->setObjectName(QStringLiteral("scheme-found%1").arg(index));
  r->set_clickable(true);
  auto* line = new QHBoxLayout(r);
  line->setContentsMargins(8, 6, 8, 6);
  line->setSpacing(10);
  auto* check = ui::controls::checkbox("scheme-found-check" + std::to_string(index),
                                       ticked_.contains(index), "", p);
  // The row's click ticks; the box only shows it.
  check->setAttribute(Qt::WA_TransparentForMouseEvents);
  line->addWidget(check, 0, Qt::AlignVCenter);
  line->addWidget(new Sample(found.scheme), 0, Qt::AlignVCenter);
  auto* text = new QWidget;
  // Covers the labels inside too, so a click on the text lands on the row.
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* col = new QVBoxLayout(text);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(2);
  auto* name = ui::controls::label(found.scheme.name, p.text);
  name->set_elide(true);
  col->addWidget(name);
  auto* where = ui::controls::small(found.label + " \u00B7 " + found.file_name, p.text_muted);
  where->set_elide(true);
  col->addWidget(where);
  line->addWidget(text, 1, Qt::AlignVCenter);
  if (final_name) {
    std::optional<std::string> note;
    // A changed name takes precedence over the replace note. A scheme "Dusk" to be saved under
    // another name shows that name; if it keeps "Dusk" and the user already has one, the note says
    // it replaces it.
    if (*final_name != found.scheme.name) {
      note = i18n::tf(Key::scheme_import_as, {{"name", *final_name}});
    } else if (clash(found.scheme.name) == NameClash::User) {
      note = str(Key::scheme_import_replaces);
    }
    if (note) {
      auto* n = ui::controls::small(*note, p.text_secondary);
      n->setObjectName(QStringLiteral("scheme-found-note%1").arg(index));
      n->setAttribute(Qt::WA_TransparentForMouseEvents);
      line->addWidget(n, 0, Qt::AlignVCenter);
    }
  }
  std::weak_ptr<SchemeImport> weak = weak_from_this();
  // The lock keeps the dialog alive while toggle runs, and a click after the dialog is gone does
  // nothing.
  QObject::connect(r, &ui::motion::Fade::clicked, r, [weak, index] {
    if (auto self = weak.lock()) self->toggle(index);
  });
  return r;
}

QWidget* SchemeImport::render() {
  const auto& p = pal();
  const auto names = final_names();
  std::size_t ticked = 0;
  // Counted from the names rather than ticked_, so an index beyond the found schemes is not
  // counted and the button shows the number submit would send.
  for (const auto& n : names) ticked += n ? 1 : 0;

  dialogs::dialog::DialogParts parts;
  parts.title = str(Key::scheme_import_title);
  parts.subtitle = found_.empty()
                       ? str(Key::scheme_import_none)
                       : i18n::tf(Key::scheme_import_found, {{"n", std::to_string(found_.size())}});
  parts.width = 600;

  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(2);
  bool clashes = false;
  for (std::size_t i = 0; i < found_.size(); ++i) {
    col->addWidget(row(i, found_[i], names[i]));
    // Looks at unticked rows too, so the overwrite box does not come and go with the ticks.
    clashes = clashes || clash(found_[i].scheme.name) == NameClash::User;
  }
  for (const auto& [file, error] : failed_) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("scheme-import-failed"));
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(10, 4, 10, 4);
    auto* text = ui::controls::small(
        i18n::tf(Key::scheme_import_failed, {{"file", file}, {"error", error}}), p.danger);
    text->set_wrap_width(540);
    l->addWidget(text);
    col->addWidget(box);
  }
  std::weak_ptr<SchemeImport> weak = weak_from_this();
  if (clashes) {
    auto* overwrite = ui::controls::checkbox("scheme-import-overwrite", replace_,
                                             str(Key::scheme_import_overwrite), p);
    QObject::connect(overwrite, &ui::controls::Checkbox::clicked, overwrite, [weak] {
      // Flips the dialog's own flag; the box is only drawn from it.
      if (auto self = weak.lock()) self->set_replace(!self->replace());
    });
    col->addSpacing(8);
    col->addWidget(overwrite);
  }
  parts.body = body;

  auto* cancel =
      ui::controls::button("scheme-import-cancel", ui::Btn::Ghost, str(Key::form_cancel), p);
  QObject::connect(cancel, &ui::motion::Fade::clicked, body, [weak] {
    if (auto self = weak.lock()) self->escape();
  });
  auto* go =
      ui::controls::button("scheme-import-go", ui::Btn::Primary,
                           i18n::tf(Key::scheme_import_go, {{"n", std::to_string(ticked)}}), p);
  QObject::connect(go, &ui::motion::Fade::clicked, body, [weak] {
    if (auto self = weak.lock()) self->submit();
  });
  // The dimming is for the eye only and leaves the button clickable. The button takes ownership of
  // the effect.
  if (ticked == 0) {
    auto* dim = new QGraphicsOpacityEffect(go);
    dim->setOpacity(0.5);
    go->setGraphicsEffect(dim);
  }
  parts.right = {cancel, go};
  return dialogs::dialog::dialog(std::move(parts), p, [weak] {
    if (auto self = weak.lock()) self->escape();
  });
}

}  // namespace tarnwick::schemes
