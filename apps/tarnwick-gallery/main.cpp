// A developer's sheet of every UI kit control in the dark and the light palette, side by side
// (or one of them), so one screenshot shows whether they still look like one design.
//
//   tarnwick-gallery [dark|light|both] [out.png]
//
// With an output file it grabs itself to a PNG and quits, which also works with
// QT_QPA_PLATFORM=offscreen.

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <string>

#include "terminal/ui/chart.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/form.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/look_qt.hpp"
#include "terminal/ui/menu.hpp"
#include "terminal/ui/secret_field.hpp"
#include "terminal/ui/segmented.hpp"
#include "terminal/ui/select_box.hpp"
#include "terminal/ui/tip.hpp"

using namespace tarnwick;
using namespace tarnwick::ui;

namespace {

// Puts the items side by side at their own widths: zero stretch for each, and one stretch at the
// end that takes up the spare room. The layout makes the items children of the returned widget,
// which has no parent until the caller adds it somewhere.
QWidget* row(std::initializer_list<QWidget*> items, int gap = 8) {
  auto* w = new QWidget;
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(gap);
  // The gap also picks the alignment: a gap of exactly 24 lines the items up at their tops, any
  // other centres them. The navigation and menu row relies on this, as its two parts differ in
  // height; changing its gap to 20 would centre them as well.
  for (QWidget* item : items) h->addWidget(item, 0, gap == 24 ? Qt::AlignTop : Qt::AlignVCenter);
  h->addStretch(1);
  return w;
}

// Stacks a muted caption over the body and takes the body over as a child, so the constructor
// below only has to add the result to its column.
QWidget* section(const UiPalette& p, const char* title, QWidget* body) {
  auto* w = new QWidget;
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(8);
  v->addWidget(controls::small(title, p.text_muted));
  v->addWidget(body);
  return w;
}

// One column of the sheet, drawn with one palette on its window colour.
class Sheet : public QWidget {
 public:
  // Keeps a reference to the palette, not a copy, so the palette has to outlive the sheet:
  // open_select() reads it after construction.
  Sheet(const UiPalette& p, const char* name) : p_(p) {
    // Both sheets can share one window, so each fills its own background from the palette set on
    // the next line; otherwise the window's colour would show behind the controls.
    setAutoFillBackground(true);
    setPalette(look::qt_palette(p));
    setStyleSheet(look::style_sheet(p));
    // With no margins or spacing in the window's layout, two sheets come to 1120 pixels. Less the
    // 24 pixel margin on either side, the sections have 512 to fit into.
    setFixedWidth(560);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 20, 24, 24);
    v->setSpacing(18);
    v->addWidget(row({controls::label(std::string("Tarnwick UI kit · ") + name, p.text),
                      controls::small("controls at rest", p.text_muted)}));

    v->addWidget(section(p, "Text",
                         row({controls::label("Label 13/20", p.text),
                              controls::small("Small 12/16", p.text_secondary),
                              controls::mono("mono 12/16 ~/src", p.text_muted)},
                             16)));

    v->addWidget(section(p, "Buttons",
                         row({controls::button("ok", Btn::Primary, "Connect", p),
                              controls::button("imp", Btn::Secondary, "Import…", p),
                              controls::button("cancel", Btn::Ghost, "Cancel", p),
                              controls::button("del", Btn::Danger, "Delete", p)})));

    v->addWidget(section(p, "Switches, boxes, tips and keys",
                         row({controls::toggle("t1", true, p), controls::toggle("t0", false, p),
                              controls::checkbox("c1", true, "Remember", p),
                              controls::checkbox("c0", false, "Ask", p),
                              controls::help_tip("h", {{"Plain help", false}}, p),
                              controls::help_tip("hw", {{"Careful", true}}, p),
                              controls::kbd("Esc", p), controls::kbd("Ctrl+K", p)},
                             12)));

    auto* chips = new QWidget;
    auto* ch = new QHBoxLayout(chips);
    ch->setContentsMargins(0, 0, 0, 0);
    ch->setSpacing(6);
    const char* names[] = {"db-main", "web-01", "build", "pi", "router", "nas"};
    // The index picks both the colour and the name, so the bound has to follow the names: a
    // seventh name stays off the sheet until the 6 is raised, and a higher bound needs a name and
    // a colour for each new number.
    for (int i = 0; i < 6; ++i)
      ch->addWidget(controls::machine_chip(p, static_cast<theme::MachineColor>(i), names[i], true));
    ch->addStretch(1);
    v->addWidget(section(p, "Machine chips", chips));

    auto* edit = new QLineEdit("deploy@10.0.0.4");
    // The boxes and the secret field are made without a palette, unlike most controls here, so
    // each is given one before it goes into the column.
    auto* input = controls::input_box(edit, false);
    input->set_palette(p);
    auto* mono_edit = new QLineEdit("ssh -J bastion host");
    auto* mono_input = controls::input_box(mono_edit, true);
    mono_input->set_palette(p);
    auto* secret = new SecretField;
    secret->set_palette(p);
    secret->set(WipingString("correct horse"));
    auto* inputs = new QWidget;
    auto* iv = new QVBoxLayout(inputs);
    iv->setContentsMargins(0, 0, 0, 0);
    iv->setSpacing(10);
    iv->addWidget(controls::field("Host", input, p));
    iv->addWidget(controls::field("Command", mono_input, p));
    iv->addWidget(controls::field("Password", secret, p));
    v->addWidget(section(p, "Inputs", inputs));

    auto* theme_choice = new controls::SegmentedChoice;
    // The values are numbered like their positions, so the 0 here stands for Dark and the 2 in the
    // next choice for 30 min. The empty last argument means that nothing reacts to a change.
    controls::segmented<int>(*theme_choice, {{0, "Dark"}, {1, "Light"}, {2, "System"}}, 0, p, {});
    auto* lock_choice = new controls::SegmentedChoice;
    controls::segmented<int>(
        *lock_choice, {{0, "Every use"}, {1, "5 min"}, {2, "30 min"}, {3, "On exit"}}, 2, p, {});
    // open_select() finds this box by the same "icon-style" string, so the two have to change
    // together. It starts closed here and is opened only once the window is up.
    auto* select = new form::SelectBox("icon-style", 180, p);
    select->show_state("Regular", false, true, {});
    auto* select_off = new form::SelectBox("auth-select", 180, p);
    select_off->show_state("Password", false, false, {});
    auto* card = form::card_with(
        p,
        {form::form_row(p, "Theme", std::string("Follows the desktop when set to System"),
                        std::nullopt, theme_choice),
         form::form_row(p, "Lock the vault", std::nullopt,
                        std::vector<NoteLine>{{"How long the vault stays open", false}},
                        lock_choice),
         form::form_row(p, "Blink the cursor", std::nullopt, std::nullopt,
                        controls::toggle("b", true, p)),
         form::form_row(p, "Icon style", std::nullopt, std::nullopt, select),
         form::form_row(p, "Sign-in (locked)", std::nullopt, std::nullopt, select_off)},
        6);
    v->addWidget(section(p, "Card with form rows", card));

    auto* nav = new QWidget;
    auto* nv = new QVBoxLayout(nav);
    nv->setContentsMargins(0, 0, 0, 0);
    nv->setSpacing(2);
    nv->addWidget(form::nav_item("n1", std::string("settings"), "General", true, false, p));
    nv->addWidget(form::nav_item("n2", std::string("terminal"), "Terminal", false, false, p));
    nv->addWidget(form::nav_item("n3", std::nullopt, "Fonts", false, true, p));
    // 200 for this column, 24 for the gap and 240 for the menu panel make 464, which fits the 512
    // available.
    nav->setFixedWidth(200);

    std::vector<MenuEntry> entries;
    entries.push_back(MenuEntry{MenuTitle{"Session"}});
    entries.push_back(MenuEntry::hint(MenuEntry::item("Copy", std::string("copy"), action([] {})),
                                      "Ctrl+Shift+C"));
    entries.push_back(MenuEntry::item("Find", std::string("search"), action([] {})));
    // A null action in place of an empty callback: the sheet shows an entry that has nothing to
    // run beside ones that do.
    entries.push_back(MenuEntry::item("Paste (empty clipboard)", std::string(""), nullptr));
    entries.push_back(MenuEntry{MenuSeparator{}});
    entries.push_back(
        MenuEntry{MenuItem{"web-01", std::nullopt, std::nullopt, uint8_t{1}, action([] {})}});
    entries.push_back(MenuEntry{
        MenuInfo{"Connected 2 h", std::string("OpenSSH_9.2p1 via bastion.example"), uint8_t{4}}});
    auto* panel = menu::menu_panel(std::move(entries), p);
    // Passing null makes Qt delete any effect set on the panel, so it is drawn plainly within the
    // row.
    panel->setGraphicsEffect(nullptr);
    panel->setFixedWidth(240);
    v->addWidget(section(p, "Navigation and popup menu", row({nav, panel}, 24)));

    auto* tip_box = new motion::Tip(
        {{"Saved in the vault", false}, {"Never shown in logs\nor sent to servers", true}}, true, p,
        nullptr);
    // Fixes the tip at the size its text asks for, so the row's layout can neither stretch nor
    // squeeze it. The hint is read once, so the notes have to be complete by now.
    tip_box->setFixedSize(tip_box->sizeHint());
    auto* plain_tip = new motion::Tip({{"Show password", false}}, false, p, nullptr);
    plain_tip->setFixedSize(plain_tip->sizeHint());
    v->addWidget(section(p, "Tooltips", row({plain_tip, tip_box}, 16)));

    std::vector<chart::Series> series(2);
    series[0].color = p.blue;
    series[1].color = p.success;
    // The first curve swings between 0.15 and 0.75, the second between 0.1 and 0.3, both below the
    // 1.0 passed to the chart. Samples 25 to 29 of the second are empty, which puts a gap of five
    // in its line. The value is wrapped in an optional because nullopt and a bare float have no
    // common type.
    for (int i = 0; i < 60; ++i) {
      series[0].samples.push_back(0.45f + 0.3f * std::sin(i / 6.0f));
      series[1].samples.push_back(
          i > 24 && i < 30 ? std::nullopt : std::optional<float>(0.2f + 0.1f * std::cos(i / 4.0f)));
    }
    auto* charts = new QWidget;
    auto* cv = new QVBoxLayout(charts);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(10);
    cv->addWidget(chart::sparklines(series, 60, 1.0f, 44));
    // The parts add up to 0.70, leaving 0.30 of a whole uncovered.
    cv->addWidget(chart::bar({{0.42f, p.blue}, {0.18f, p.amber}, {0.1f, p.violet}}, p.hover, 8));
    v->addWidget(section(p, "Charts", charts));
    // Takes up spare height, so the sections stay at the top when the window is taller than the
    // sheet.
    v->addStretch(1);
  }

  // Opens the select box's list, so the sheet shows it too.
  void open_select() {
    // Looks the box up among the sheet's descendants by type and object name, then shows it again
    // as open with a function that builds its entries. The entry marked as chosen has to match the
    // "Regular" shown in the box.
    auto* s = findChild<form::SelectBox*>("icon-style");
    const UiPalette& p = p_;
    s->show_state("Regular", true, true, [&p] {
      return std::vector<MenuEntry>{form::select_item("Regular", true, action([] {})),
                                    form::select_item("Light", false, action([] {})),
                                    form::select_item("Bold", false, action([] {}))};
    });
    (void)p;
  }

 private:
  const UiPalette& p_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Read after QApplication is built, because Qt removes the options it knows from argv: with
  // "-platform offscreen dark", argv[1] is "dark" by now.
  const std::string which = argc > 1 ? argv[1] : "both";
  const char* out = argc > 2 ? argv[2] : nullptr;
  if (which != "dark" && which != "light" && which != "both") {
    std::fprintf(stderr, "usage: tarnwick-gallery [dark|light|both] [out.png]\n");
    return 2;
  }
  // The look installed for the whole program has one theme, so "both" falls to dark here; each
  // sheet still sets its own palette and style sheet. This comes before the sheets are built.
  config::Settings settings;
  settings.theme =
      which == "light" ? config::settings::Theme::Light : config::settings::Theme::Dark;
  look::install(prefs::look(settings, true, false));
  look::sync_component_theme(app);

  QWidget window;
  window.setWindowTitle("Tarnwick gallery");
  auto* h = new QHBoxLayout(&window);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  // Only borrows the sheets: the window's layout makes them its children, and the window deletes
  // them.
  std::vector<Sheet*> sheets;
  if (which != "light") sheets.push_back(new Sheet(theme::DARK, "dark"));
  if (which != "dark") sheets.push_back(new Sheet(theme::LIGHT, "light"));
  for (Sheet* s : sheets) h->addWidget(s);
  window.show();
  window.resize(window.sizeHint());
  // Lets the shown and resized window handle its pending events before the lists open; the second
  // call does the same for the opened lists before any grab.
  app.processEvents();
  for (Sheet* s : sheets) s->open_select();
  app.processEvents();

  if (out) {
    // Fires only once exec() below is running. Capturing by reference works because main's
    // variables last until exec() returns, and the status given to exit() becomes the program's
    // own: 0 when the picture was saved, 1 when not. Without an output path no timer is set and
    // the window stays until it is closed.
    QTimer::singleShot(50, &app, [&] {
      const bool ok = window.grab().save(QString::fromLocal8Bit(out));
      std::fprintf(ok ? stdout : stderr, ok ? "wrote %s\n" : "cannot write %s\n", out);
      app.exit(ok ? 0 : 1);
    });
  }
  return app.exec();
}
