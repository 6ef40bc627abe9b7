// Every settings page and every dialog laid out in a window of the smallest size the program
// allows and in a large one, in each of the five languages, also once its error and notice lines
// are shown: no text is drawn wider or taller than its box, a cut text tells its whole in its
// tooltip, nothing sticks out of the frame around it, a card grows to what it holds while the
// window has room, and the messages a case names are shown whole and in view. It measures what
// is drawn, so it holds whatever the texts say.
// With TARNWICK_FIT_SHOTS naming a folder it also saves a picture of each, in both palettes
// (run it on a real X server to see them as the desktop draws them).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "config/extensions.hpp"
#include "config/ssh_config.hpp"
#include "i18n/i18n.hpp"
#include "layout/geometry.hpp"
#include "layout/page.hpp"
#include "script/engine.hpp"
#include "terminal/backdrop/decode.hpp"
#include "terminal/center/connection_center.hpp"
#include "terminal/content/extension/extension_tab.hpp"
#include "terminal/content/files/files_tab.hpp"
#include "terminal/content/sysinfo/sysinfo_tab.hpp"
#include "terminal/content/tunnels/tunnels_tab.hpp"
#include "terminal/content/web/web_tab.hpp"
#include "terminal/dialogs/answer_prompt.hpp"
#include "terminal/dialogs/center_dialog.hpp"
#include "terminal/dialogs/change_password.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/dialogs/connection_form/connection_form.hpp"
#include "terminal/dialogs/credential_form.hpp"
#include "terminal/dialogs/ext_ask.hpp"
#include "terminal/dialogs/extension_consent.hpp"
#include "terminal/dialogs/files/conflict_prompt.hpp"
#include "terminal/dialogs/files/mode_prompt.hpp"
#include "terminal/dialogs/files/name_prompt.hpp"
#include "terminal/dialogs/forward_form.hpp"
#include "terminal/dialogs/group_prompt/group_prompt.hpp"
#include "terminal/dialogs/icon_crop.hpp"
#include "terminal/dialogs/local_picker.hpp"
#include "terminal/dialogs/master_prompt.hpp"
#include "terminal/dialogs/master_setup.hpp"
#include "terminal/dialogs/paste_key.hpp"
#include "terminal/dialogs/picker.hpp"
#include "terminal/dialogs/proxy_form/proxy_form.hpp"
#include "terminal/dialogs/quick_connect.hpp"
#include "terminal/dialogs/recovery_view.hpp"
#include "terminal/dialogs/secret_prompt.hpp"
#include "terminal/dialogs/snippet_form/snippet_form.hpp"
#include "terminal/dialogs/ssh_import.hpp"
#include "terminal/dialogs/startup_form/startup_form.hpp"
#include "terminal/extensions/registry.hpp"
#include "terminal/extensions/scripts.hpp"
#include "terminal/fonts/catalog.hpp"
#include "terminal/model/pane_mins.hpp"
#include "terminal/scheme_dialogs/scheme_editor.hpp"
#include "terminal/scheme_dialogs/scheme_import.hpp"
#include "terminal/schemes/user_schemes.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look_qt.hpp"
#include "terminal/ui/motion.hpp"
#include "terminal/ui/tests/fit_check.hpp"
#include "terminal/workspace/workspace_view.hpp"
#include "testing/process.hpp"
#include "theme/palette.hpp"
#include "theme/scheme.hpp"

namespace tarnwick {
namespace {

// What the monitor's script says of a machine, twice (the second sample gives the rates): a
// long system name, eight cores, disks and processes.
std::vector<std::string> machine_figures() {
  // The facts block comes once, ahead of both samples. Its long system and processor names are
  // what a narrow monitor panel has to cope with, so shortening them would make the case weaker.
  const std::string facts =
      "@@info\nos=Linux\nkernel=6.1.0-18-amd64\narch=x86_64\nhost=build-03.staging\n"
      "name=\"Debian GNU/Linux 12 (bookworm)\"\ncpu=AMD EPYC 7763 64-Core Processor\n"
      "tick=100\npage=4096\nroute=eth0\n@@end\n";
  // Builds one sample for an uptime and a busy share per core. The first "cpu" line is the sum of
  // the eight lines below it: with busy at 10 it says 80 user and 720 idle ticks, 800 in all, and
  // the lines of the cores say 10 and 90. Keep the two in step when changing the number of cores.
  auto sample = [](const std::string& up, int busy) {
    std::string cpu =
        "cpu " + std::to_string(busy * 8) + " 0 0 " + std::to_string(800 - busy * 8) + " 0 0 0 0\n";
    for (int i = 0; i < 8; ++i)
      cpu += "cpu" + std::to_string(i) + " " + std::to_string(busy) + " 0 0 " +
             std::to_string(100 - busy) + " 0 0 0 0\n";
    return "@@sample\n" + up + " 10\n@@cpu\n" + cpu +
           "@@mem\nMemTotal: 16314860 kB\nMemAvailable: 6314860 kB\nBuffers: 50 kB\n"
           "Cached: 100 kB\nSwapTotal: 2097148 kB\nSwapFree: 1097148 kB\n"
           "@@load\n15.27 12.50 10.10 3/1200 77\n@@net\neth0 123456789 987654321\n"
           "@@df\n/dev/vda1 102687672 48211320 49217468 50% /\n"
           "/dev/mapper/data-srv 1031992064 801234567 178234567 82% /srv/builds/nightly\n"
           "@@io\nvda 1000 2000\n@@ps\n4242 50 300000 root a-process-with-a-long-name\n"
           "@@end\n";
  };
  // The order matters to the caller, which hands the three texts one after another to the same
  // monitor tab: the facts first, then two samples whose uptimes lie one second apart.
  return {facts, sample("1296000.5", 10), sample("1296001.5", 35)};
}

namespace fs = std::filesystem;
using settings::Page;

// The least size of a window in workbench mode (the shell's windows::min_size), and a large one.
constexpr QSize kSmallest{900, 560};
// The card sizes follow from these. The smallest window leaves a card 868 px of width (900 less 16
// on both sides) and, under its top pad, 426 px of height (560 - 110 - 24), or 512 when it is
// centred. The large one leaves 1568 px of width and 866 or 952 px of height.
constexpr QSize kLarge{1600, 1000};
// The size a first start opens its window at.
constexpr QSize kFirstStart{1000, 680};

// The pages of a window of that size in workbench mode: its rails and chrome taken off.
layout::Rect pages_of(QSize size) {
  // The rails stand on both sides, so their width is taken off twice, while the chrome comes off
  // the height once. The rectangle starts at 0, 0 because the callers need the room and not its
  // place in the window.
  return {0, 0, static_cast<float>(size.width()) - 2 * workspace::RAIL_PX,
          static_cast<float>(size.height()) - workspace::CHROME_PX};
}

// The width the program shows a panel's column at when it was opened beside a terminal in a
// window of size `opened_in`, the window then made `now`.
int column_shown(QSize opened_in, QSize now) {
  // The page layout knows its tabs by id alone. This map tells the minimums which kind each id is,
  // so the ids 1 and 2 must be the ones used for the page and its new column below.
  const std::map<layout::TabId, model::Tab> tabs{
      {layout::TabId{1}, model::Tab{0, "", {}, model::TabKind::Terminal}},
      {layout::TabId{2}, model::Tab{0, "", {}, model::TabKind::Info}}};
  const model::PaneMins mins(tabs);
  layout::Page page(layout::TabId{1});
  const auto at = pages_of(opened_in);
  // The column gets its width from the window it was opened in, not from the one it is shown in.
  // The program's own column_width is asked, so the test follows a change of that rule. Its result
  // is read without a check, which requires that it has an answer for the Info kind.
  const auto column = page.append_column_width(layout::TabId{2}, at, mins,
                                               *workspace::column_width(model::TabKind::Info, at));
  if (!column) return 0;
  // Laying the same page out again in the other window shows what is left of the width chosen at
  // opening. The pane is found by the id that append_column_width gave back. A result of 0 means
  // that no column was made or that the layout does not hold it.
  for (const auto& [id, r] : page.layout(pages_of(now), mins).panes)
    if (id == *column) return static_cast<int>(r.width);
  return 0;
}

// The card where a window's modal layer puts it: as wide as it asks within 16 px of each side,
// as high as it asks under its top pad (110 px, or 24 px for a centred card) and 24 px above the
// bottom edge; placed again, as the layer does, whenever what it holds asks for another size.
class CardBox : public QWidget {
 public:
  // The box becomes a child of the window and takes the card in through a layout without margins,
  // so its own size hint is that of the card. It is placed once here and then on layout requests.
  // It does not follow a resize of the window, so the window must have its size before a box is
  // made.
  CardBox(QWidget& window, QWidget* card, bool centered) : QWidget(&window), centered_(centered) {
    setObjectName(QStringLiteral("modal-card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(card);
    card->show();
    place();
    show();
  }
  // The height the window leaves the card.
  int room_height() const { return std::max(0, parentWidget()->height() - top() - 24); }

 protected:
  // The base class handles the event first, so the layout has taken in the new size hints before
  // place() asks for them. Without this a card would keep its first size when an error line
  // appears, and the line would look cut although the window has room.
  bool event(QEvent* e) override {
    const bool done = QWidget::event(e);
    if (e->type() == QEvent::LayoutRequest) place();
    return done;
  }

 private:
  // The 24 px or 110 px above the card. room_height() and place() both start from it, so the
  // height a card may take and the place it gets cannot drift apart.
  int top() const { return centered_ ? 24 : 110; }
  // The width is settled first and the height is then asked for that width, because wrapped text
  // grows taller when the card is narrower than its hint. A centred card asking 500 x 300 in the
  // 900 x 560 window lands at x = 16 + (868 - 500) / 2 = 200 and y = 24 + (512 - 300) / 2 = 130.
  // One that is not centred stays at y = 110.
  void place() {
    const QWidget& window = *parentWidget();
    const int room_w = std::max(0, window.width() - 2 * 16);
    const int room_h = room_height();
    const QSize hint = sizeHint();
    const int w = std::min(hint.width(), room_w);
    const int h = std::min(hasHeightForWidth() ? heightForWidth(w) : hint.height(), room_h);
    const QRect r(16 + (room_w - w) / 2, centered_ ? top() + (room_h - h) / 2 : top(), w, h);
    // A rectangle that is already set is left alone, so a layout request that changes nothing does
    // not lead to another round of geometry work.
    if (geometry() != r) setGeometry(r);
  }
  bool centered_;
};

// The cases of the table reach into the fixture: everything of it is public.
class Fits : public ::testing::Test {
 public:
  // Reduced motion is switched on before anything is shown, so that what is measured is not a
  // widget on its way to its final place. The switch and the locale are global to the process,
  // which is why TearDown sets both back. The window must be exposed before the test measures in
  // it.
  void SetUp() override {
    ui::motion::set_reduce_motion(true);
    store_ = store::Store::load(tmp_.path());
    window_.resize(kSmallest);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  void TearDown() override {
    i18n::set_locale(i18n::Locale::english());
    ui::motion::set_reduce_motion(false);
  }
  // One round of events is not enough: a layout request handled in one round can post the next,
  // from a label up to its card. Eight rounds let such a chain run out. Objects given to
  // deleteLater() need the extra call, since processEvents() leaves their deletion waiting when no
  // event loop runs around it.
  static void settle() {
    for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The dialog's outside world, answered on the spot: a callback has run by the time the call
  // returns, so settle() has no thread or file chooser to wait for. The environment holds pointers
  // to the fixture's runs and registry and a lambda with its `this`, so a dialog made with it must
  // not outlive the fixture.
  settings::Env settings_env() {
    settings::Env env;
    env.runs = &runs_;
    env.extensions = &registry_;
    env.scan_extensions = [](const fs::path& dir, auto done) {
      done(config::extensions::scan(dir));
    };
    env.scan_fonts = [](auto done) { done({}); };
    // Reads pick_ at the moment of the question. A case therefore sets pick_ just before it
    // triggers the chooser; an empty pick_ is passed on as no path.
    env.pick_file = [this](auto answer) { answer(pick_); };
    // Pictures are never read from disk, so the paths in the cases need not exist. The file name
    // decides: one that starts with "corrupt" fails as unknown content, another gives a white 640
    // x 400 image. That image claims to come from a 3000 x 2000 file of 2621440 bytes (2.5 MiB),
    // which gives the page real figures to write out.
    env.load_picture = [](const fs::path& p, std::uint32_t blur, auto done) {
      if (p.filename().string().starts_with("corrupt")) {
        done(base::err(backdrop::Failure(backdrop::Failure::Reason::UnknownContent)));
        return;
      }
      auto out = std::make_shared<ui::Backdrop>();
      out->path = p;
      out->blur = blur;
      out->image = QImage(640, 400, QImage::Format_ARGB32);
      out->image.fill(Qt::white);
      out->size = out->image.size();
      out->width = 3000;
      out->height = 2000;
      out->bytes = 2621440;
      out->average = theme::Color{0xF0F0F0FFu};
      done(std::shared_ptr<const ui::Backdrop>(out));
    };
    env.version = "1.0.0";
    return env;
  }
  // Keeps the dialog itself in keep_ besides the view it returns, because the view does not offer
  // the calls a case needs later, such as pick_image(). The store must be loaded by then, as SetUp
  // does.
  std::shared_ptr<dialogs::ModalView> settings_page(Page page, config::Settings s = {}) {
    auto d = settings::SettingsDialog::make(std::move(s), {}, page, *store_, settings_env());
    keep_ = d;
    return dialogs::modal(d);
  }
  // Gets back the dialog that the last opened case stored. The pointer was stored as void and the
  // cast is unchecked, so D must be exactly the type that was put in; a base class or another
  // dialog is undefined behaviour. It is to be used between the opening of a view and the reset of
  // keep_ in faults_of().
  template <class D>
  std::shared_ptr<D> kept() const {
    return std::static_pointer_cast<D>(keep_);
  }
  settings::SettingsDialog& settings() const { return *kept<settings::SettingsDialog>(); }

  // An extension whose last run went past its memory limit.
  void install_extension() {
    // The extension goes into the fixture's temporary folder and through the same scan and apply
    // as an installed one. Later cases take it as manifests.front(), which needs this to have run
    // and the registry to hold at least one manifest.
    const fs::path dir = config::extensions::dir(tmp_.path()) / "probe";
    fs::create_directories(dir);
    tarnwick::testing::write_file(dir / "extension.toml",
                                  "name = \"Disk check of the build machines\"\n"
                                  "script = \"main.js\"\npermissions = [\"exec\"]\n"
                                  "[limits]\nseconds = 30\nmemory_mb = 16\n");
    tarnwick::testing::write_file(dir / "main.js", "export default async function () {}\n");
    registry_.apply(config::extensions::dir(tmp_.path()),
                    config::extensions::scan(config::extensions::dir(tmp_.path())));
    // A real run is started because begin_by() needs the stopper that comes with one. The loop
    // below takes its events until none is left, so the run is over before its end is recorded.
    auto started =
        script::start(script::Options{"m.js", "", "", nullptr, std::chrono::seconds(60), 8u << 20});
    ASSERT_TRUE(started.ok());
    while (started->events.pop()) {
    }
    runs_.begin_by("probe", started->stopper, "button");
    // The failure is written in by hand: the empty script never came near its 8 MiB (8 << 20
    // bytes). What counts is that the registry's runs now hold a memory failure for "probe", which
    // the extensions page has to put into words.
    runs_.end("probe", base::err(script::Failure{script::Failure::Kind::Memory, {}}));
  }

  // The pointer to the palette and the light flag say the same thing twice and have to agree. The
  // new look is installed first and the Qt side is then brought in line with it.
  static void use_palette(bool light) {
    ui::Look look;
    look.palette = light ? &theme::LIGHT : &theme::DARK;
    look.light = light;
    ui::look::install(look);
    ui::look::sync_component_theme(*qApp);
  }

  // The faults of the view's card placed on the window, after `then` did what the user does to
  // bring up its messages, and of the messages named in `whole` when they are not shown whole:
  // cut to one line, or out of view (on a settings page, once its page is scrolled to them).
  std::vector<std::string> faults_of(const std::shared_ptr<dialogs::ModalView>& view,
                                     const std::vector<std::string>& whole,
                                     const std::function<void(Fits&)>& then,
                                     const std::string& shot) {
    // The box is owned by the window but deleted by hand below, so a card from one case is gone
    // before the next is measured. Focus comes before the first settle(), so whatever a dialog
    // does on getting it is part of what is measured.
    auto* card = new CardBox(window_, view->element(), view->centered());
    view->focus();
    settle();
    // The events are run again after the user's step, since an error line that has just been set
    // has no place in the layout yet.
    if (then) {
      then(*this);
      settle();
    }
    // The picture is taken before the scrolling further down, so it shows the card as the user
    // first meets it. An unset or empty variable saves nothing.
    if (const char* folder = std::getenv("TARNWICK_FIT_SHOTS"); folder && *folder)
      window_.grab().save(QString::fromStdString(std::string(folder) + "/" + shot + ".png"));
    auto out = ui::fit::check::faults(*card);
    // A dialog's body scrolls only where the window has no more room for the card.
    if (auto* body = card->findChild<QScrollArea*>(QStringLiteral("dialog-body"));
        body && body->isVisible() && body->verticalScrollBar()->maximum() > 0 &&
        card->height() < card->room_height())
      out.push_back("dialog-body: scrolls " + std::to_string(body->verticalScrollBar()->maximum()) +
                    " px with " + std::to_string(card->room_height() - card->height()) +
                    " px of room left under the card");
    auto* page = card->findChild<QScrollArea*>(QStringLiteral("settings-page"));
    // Several texts can carry the same object name, for instance on different pages of one dialog.
    // Hidden ones are passed over and each visible one is checked. If none is visible, that is a
    // fault too, so a case cannot pass because its message never came up.
    for (const std::string& id : whole) {
      bool found = false;
      for (auto* t : card->findChildren<ui::controls::Text*>(QString::fromStdString(id))) {
        if (!t->isVisible()) continue;
        found = true;
        if (t->elided()) out.push_back(id + ": a message cut to one line: " + t->text());
        // Scrolling to the text is allowed on a settings page only. In a dialog the message has to
        // be in view as the card stands, so a dialog whose error lies below the edge of its
        // scrolling body is reported.
        if (page && page->isAncestorOf(t)) {
          page->ensureWidgetVisible(t, 0, 0);
          settle();
        }
        if (const auto hidden = ui::fit::check::hidden_part(*t, card); !hidden.empty())
          out.push_back(id + ": \"" + t->text() + "\" " + hidden);
      }
      if (!found) out.push_back(id + ": not shown");
    }
    // The card stays its dialog's, as when the layer lets it go.
    QWidget* element = view->element();
    element->hide();
    element->setParent(nullptr);
    delete card;
    keep_.reset();
    settle();
    return out;
  }

  // How the settings page's content is laid out with these settings, and once the widget named
  // `without` is hidden: how wide, and whether the two sides of the background page (its rows
  // and its preview) lie side by side.
  struct PageLayout {
    int width = -1, width_without = -1;
    bool beside = false, beside_without = false;
  };
  // Both measurements are made on the same card, with one widget hidden in between, so a
  // difference can come from that widget alone. A width of -1 means that there was no page to
  // measure. width_without also stays -1 when no widget has the given name, and the caller reads
  // that as its contrast line being absent.
  PageLayout page_layout(Page page, config::Settings s, const char* without) {
    auto view = settings_page(page, std::move(s));
    QWidget* card = new CardBox(window_, view->element(), view->centered());
    settle();
    auto* area = card->findChild<QScrollArea*>(QStringLiteral("settings-page"));
    auto width = [area] { return area && area->widget() ? area->widget()->width() : -1; };
    // Answers false as well when the page has no such pair of sides, so the two flags then agree
    // and say nothing.
    auto beside = [card] {
      auto* sides = card->findChild<QWidget*>(QStringLiteral("bg-sides"));
      return sides && ui::fit::side_by_side(*sides);
    };
    PageLayout out;
    out.width = width();
    out.beside = beside();
    if (auto* hidden = card->findChild<QWidget*>(QString::fromLatin1(without))) {
      hidden->hide();
      settle();
      out.width_without = width();
      out.beside_without = beside();
    }
    // The element is taken out of the card before the card goes, for the same reason as in
    // faults_of().
    QWidget* element = view->element();
    element->hide();
    element->setParent(nullptr);
    delete card;
    keep_.reset();
    settle();
    return out;
  }

  // The order of these members matters. The registry is built from runs_, so runs_ stands before
  // it. Members are destroyed from the last to the first: a dialog still in keep_ goes before the
  // window, the registry and the store it may refer to, and the folder goes after the store that
  // was loaded from it.
  tarnwick::testing::TempDir tmp_;
  std::unique_ptr<store::Store> store_;
  extensions::scripts::Runs runs_;
  extensions::Registry registry_{runs_};
  QWidget window_;
  std::shared_ptr<void> keep_;
  std::optional<fs::path> pick_;  // what the file picker answers
};

// One row of the table. `open` is called again for each size, palette and language, so it has to
// build a new view each time. It must also put the dialog in keep_ when `then` reaches for it
// through kept(). The names in `whole` are object names of text controls, not texts.
struct Case {
  std::string name;
  std::function<std::shared_ptr<dialogs::ModalView>(Fits&)> open;
  std::vector<std::string> whole = {};
  // What the user does once the view is shown, to bring up the lines named in `whole`.
  std::function<void(Fits&)> then = {};
};

// Puts `text` in the field, as a paste does, and presses Enter.
void type_and_enter(QLineEdit* field, const QString& text) {
  // Enter goes in as a key press to the field, so the dialog's own way of taking a name is used
  // and with it the check that should refuse it. Calling a submit method directly would pass that
  // by.
  field->setFocus();
  field->setText(text);
  QTest::keyClick(field, Qt::Key_Return);
}

// The table is built once and then run through for both sizes and all languages. The lambdas do
// their work when a row is opened, not here, so what they read from the fixture and from the
// locale is that of the current pass.
TEST_F(Fits, EveryPageAndDialogFitsTheSmallestAndALargeWindowInEveryLanguage) {
  // Has to come first: the extensions page expects the state line of "probe", and the consent
  // dialog and the extension panels take the first manifest of the registry.
  install_extension();
  std::vector<Case> cases;
  // The pages are taken by number, so a page added to the navigation is tested without a new row
  // here. This relies on the Page values running from 0 to kPages - 1 without a gap.
  for (std::size_t i = 0; i < settings::nav::kPages; ++i) {
    const auto page = static_cast<Page>(i);
    cases.push_back({"settings page " + std::to_string(i),
                     [page](Fits& f) { return f.settings_page(page); },
                     page == Page::Extensions ? std::vector<std::string>{"ext-state-probe"}
                                              : std::vector<std::string>{}});
  }
  // No such picture exists; the load_picture of settings_env() makes one up for this path. With it
  // the page also lays out the rows and the preview that belong to a picture.
  cases.push_back({"background with a picture", [](Fits& f) {
                     config::Settings s;
                     s.background.kind = config::settings::BackgroundKind::Image;
                     s.background.image = config::settings::PathValue(fs::path("/pictures/a.png"));
                     return f.settings_page(Page::BackgroundTransparency, s);
                   }});

  // The connection form with a key from the vault chosen, its name longer than the field.
  cases.push_back({"connection form, vault key", [](Fits& f) {
                     dialogs::connection_form::Opener o;
                     config::Connection c;
                     c.id = 7;
                     c.name = "build machine";
                     c.host = "build-07.lab.example.org";
                     c.user = "ann";
                     config::SshOptions ssh;
                     ssh.auth = config::AuthKind::Key;
                     ssh.key_id = "00112233445566aa";
                     c.protocol = ssh;
                     o.editing = c;
                     o.keys = {{"00112233445566aa", "the deploy key of the nightly build machines",
                                "ssh-ed25519", "SHA256:q1w2e3r4t5y6u7i8o9p0", "ssh-ed25519 AAAA",
                                false, 1700000000}};
                     auto d = dialogs::connection_form::ConnectionForm::make(o, *f.store_);
                     f.keep_ = d;
                     return dialogs::modal(d);
                   }});
  // A scheme file that cannot be read: the page names it and says what is wrong, whole. The
  // folder stays loaded to the end of the test, so the page shows the line each time it is made.
  cases.push_back({"colour schemes with a broken file",
                   [](Fits& f) {
                     const fs::path folder = f.tmp_.path() / "schemes";
                     fs::create_directories(folder);
                     tarnwick::testing::write_file(
                         folder / "nightly-deploy-console.toml",
                         "name = \"Nightly deploy console\"\nname = \"Again\"\n");
                     user_schemes::load(folder);
                     return f.settings_page(Page::ColorSchemes);
                   },
                   {"scheme-problem"}});
  cases.push_back({"scheme editor", [](Fits& f) {
                     auto d = std::make_shared<schemes::SchemeEditor>(
                         user_schemes::to_user(theme::TARNWICK_DARK), std::nullopt,
                         [](std::string_view) { return false; });
                     f.keep_ = d;
                     return dialogs::modal(d);
                   }});
  // Turns a maker that needs nothing from the fixture into the `open` of a case. The maker runs at
  // each opening. The pointer goes into keep_ with the type the maker returns, and that is the
  // type a matching `then` has to name in kept().
  auto plain = [](auto make) {
    return [make](Fits& f) {
      auto d = make();
      f.keep_ = d;
      return dialogs::modal(d);
    };
  };
  cases.push_back({"change password", plain([] { return dialogs::ChangePassword::make(); })});
  cases.push_back({"master setup", plain([] { return dialogs::MasterSetup::make(); })});
  cases.push_back({"master prompt", plain([] {
                     return dialogs::MasterPrompt::make(
                         "Unlock the vault", "Enter the master password", "Unlock", true);
                   })});
  cases.push_back({"recovery code", plain([] {
                     return dialogs::RecoveryView::make("ABCD-EFGH-IJKL-MNOP-QRST-UVWX", false);
                   })});
  cases.push_back({"key passphrase", plain([] {
                     return dialogs::SecretPrompt::make(true, "build machine", "ann", false,
                                                        std::nullopt);
                   })});
  cases.push_back({"paste key", plain([] { return dialogs::PasteKey::make(); })});
  // Hands over one scheme that was found and one file that failed with a long reason, so both
  // kinds of entry have to share the card. The name check answers Free for whatever name it is
  // asked about.
  cases.push_back({"scheme import with a file that gave none", plain([] {
                     auto mine = user_schemes::to_user(theme::TARNWICK_DARK);
                     mine.name = "Nightly deploy console";
                     std::vector<schemes::FoundScheme> found{
                         {mine, "nightly-deploy-console.json", "Windows Terminal"}};
                     schemes::SchemeImport::Failed failed{
                         {"solarized-for-the-night-shift.itermcolors",
                          "The file is not a colour scheme: an XML element is not closed at line "
                          "12, column 3."}};
                     return std::make_shared<schemes::SchemeImport>(
                         std::move(found), std::move(failed), std::set<std::size_t>{0},
                         [](std::string_view) { return schemes::NameClash::Free; });
                   })});
  // Of the two choices one has a long name with a second line and the other an empty one, so rows
  // with and without that line are laid out together.
  cases.push_back({"extension question, a choice", plain([] {
                     extensions::ask::Select pick;
                     pick.items = {
                         {"Production cluster in Frankfurt", "eu-central-1, 14 machines", 1},
                         {"Staging", "", 2}};
                     return dialogs::ext_ask::ExtAsk::make(
                         {"Which deployment should the nightly rollout go to?",
                          std::string("Nightly rollout"), pick},
                         "Deploy helper", "rocket");
                   })});
  // At 900 px the picture is wider than the 868 px that a card may have in the smallest window, so
  // showing it at its own size would not fit.
  cases.push_back({"icon crop", plain([] {
                     QImage source(900, 600, QImage::Format_ARGB32);
                     source.fill(QColor(40, 90, 160));
                     return std::make_shared<dialogs::icon_crop::IconCrop>(
                         source, dialogs::icon_crop::display_copy(source));
                   })});
  cases.push_back({"quick connect", plain([] {
                     return dialogs::quick::QuickConnect::make({}, config::Recent{}, false, true);
                   })});
  // The text has a host that jumps through another one defined after it, and one with a proxy
  // command of its own, so rows of different kinds are offered for import.
  cases.push_back({"ssh import", plain([] {
                     const auto parsed = config::SshConfig::parse(
                         "Host build-07\n  HostName build-07.lab.example.org\n  User ann\n"
                         "  ProxyJump bastion\nHost bastion\n  HostName 10.1.1.1\n"
                         "Host piped\n  ProxyCommand nc %h %p\n",
                         "/nowhere");
                     return dialogs::ssh_import::SshImport::make(dialogs::ssh_import::Choice(
                         config::import::candidates(parsed, {}), {}, {}));
                   })});
  cases.push_back({"proxy form", plain([] {
                     return dialogs::proxy_form::ProxyForm::make(std::nullopt, 1, false);
                   })});
  cases.push_back(
      {"forward form", plain([] { return dialogs::ForwardForm::make(std::nullopt, 1); })});

  cases.push_back({"credential form", plain([] {
                     return dialogs::CredentialForm::make({}, false, 0, false, false, {});
                   })});
  cases.push_back({"snippet form", plain([] {
                     return dialogs::SnippetForm::make({}, false, 1, {{1, "Everyday"}});
                   })});
  cases.push_back(
      {"startup form", plain([] { return dialogs::StartupForm::make({}, "", std::nullopt, {}); })});
  cases.push_back({"group prompt", plain([] { return dialogs::GroupPrompt::make({"web"}); })});
  cases.push_back({"extension consent", [](Fits& f) {
                     auto d = dialogs::ExtensionConsent::make(
                         f.registry_.installed()->manifests.front(), true);
                     f.keep_ = d;
                     return dialogs::modal(d);
                   }});
  cases.push_back({"answer prompt", plain([] {
                     return dialogs::AnswerPrompt::make(
                         "Verification", "build machine", "Answer the questions of the server.",
                         {{"Password:", false}, {"Verification code:", true}}, true);
                   })});
  cases.push_back({"new folder", plain([] {
                     return dialogs::files::NamePrompt::make("New folder", "Create", "");
                   })});
  cases.push_back({"file conflict", plain([] {
                     return dialogs::files::ConflictPrompt::make(
                         "a-rather-long-file-name-from-the-nightly-build.tar.gz", false, true,
                         true);
                   })});
  cases.push_back({"file conflict, asked again", plain([] {
                     return dialogs::files::ConflictPrompt::make(
                         "authorized_keys", false, true, true, "/home/ann/.ssh/authorized_keys");
                   })});
  cases.push_back({"upload into a folder that leads elsewhere", plain([] {
                     return dialogs::files::ConflictPrompt::make("authorized_keys", false, true,
                                                                 true, "/home/ann/.ssh", true);
                   })});
  cases.push_back(
      {"permissions", plain([] { return dialogs::files::ModePrompt::make("deploy.sh", 0755); })});
  // This dialog is set up on the stack with its subtitle and button and then moved into the shared
  // pointer that keep_ needs. The path in the subtitle is a long run without a space, which is
  // hard to wrap.
  cases.push_back({"question", plain([] {
                     dialogs::Confirm c("Delete the connection?");
                     c.subtitle(
                         "The record of build machine and its saved password go; the file "
                         "/home/ann/.config/tarnwick/connections.toml is replaced whole.");
                     c.accept("delete", "Delete", ui::Btn::Danger);
                     return std::make_shared<dialogs::Confirm>(std::move(c));
                   })});

  // The choosers of what to connect to, with names longer than their rows.
  cases.push_back({"connection picker", plain([] {
                     std::vector<config::Connection> list;
                     for (int i = 1; i <= 12; ++i) {
                       config::Connection c;
                       c.id = static_cast<std::uint64_t>(i);
                       c.name =
                           "The build machine of the nightly release pipeline " + std::to_string(i);
                       c.host = "build-" + std::to_string(i) + ".lab.example.org";
                       c.user = "deploy";
                       c.group = i % 2 ? "Release engineering in Frankfurt" : "";
                       list.push_back(std::move(c));
                     }
                     return dialogs::ConnectionPicker::make(std::move(list));
                   })});
  cases.push_back({"local profile picker", plain([] {
                     std::vector<session::local::Profile> profiles;
                     for (const char* name : {"zsh", "bash",
                                              "Nightly build shell with the "
                                              "release tool chain loaded"}) {
                       session::local::Profile pr;
                       pr.id = name;
                       pr.name = name;
                       pr.command = std::string("/usr/bin/") + name + " --login";
                       profiles.push_back(std::move(pr));
                     }
                     return dialogs::LocalPicker::make(std::move(profiles), std::string("zsh"));
                   })});
  // The centre is made without a parent, and the function passed beside it is what the dialog gets
  // for disposing of it. It works on the fixture's store, which therefore has to outlive the
  // dialog.
  cases.push_back({"connection centre", [](Fits& f) {
                     center::ConnectionCenter::Options o;
                     o.summary = [](const config::Credential& c, const config::Connections&) {
                       return c.name;
                     };
                     o.profiles = [] { return std::vector<workspace::Profile>{}; };
                     o.default_profile = [] { return std::optional<std::string>(); };
                     auto* centre = new center::ConnectionCenter(*f.store_, std::move(o));
                     auto d = dialogs::CenterDialog::make(centre, [](QWidget* c) { delete c; });
                     f.keep_ = d;
                     return dialogs::modal(d);
                   }});

  // The same views once the user has brought up what they say when something is wrong.
  using i18n::Key;
  // The key is translated when this is called, which is inside `then`, after the language of the
  // pass was set. A text taken while the table is built would stay in one language for all passes
  // and leave the others untested.
  auto say = [](Key k) { return std::string(i18n::t(k)); };
  // Refusals long enough to take several lines in every language: a line that stops wrapping
  // is cut here.
  cases.push_back({"connection form, refused",
                   [](Fits& f) {
                     auto d = dialogs::connection_form::ConnectionForm::make({}, *f.store_);
                     f.keep_ = d;
                     return dialogs::modal(d);
                   },
                   {"dialog-error"},
                   [say](Fits& f) {
                     f.kept<dialogs::connection_form::ConnectionForm>()->fail(
                         say(Key::session_closed_closed_early));
                   }});
  // The form is opened empty and asked to submit, so the refusal is the form's own and not one put
  // in from outside as in the case above.
  cases.push_back(
      {"connection form, its check refused",
       [](Fits& f) {
         auto d = dialogs::connection_form::ConnectionForm::make({}, *f.store_);
         f.keep_ = d;
         return dialogs::modal(d);
       },
       {"dialog-error"},
       [](Fits& f) { f.kept<dialogs::connection_form::ConnectionForm>()->submit(false); }});
  // The connection signs in by key but names none, which brings up the key picker that the error
  // line belongs to. The error is then set on that picker, so the line has to fit inside the form
  // around it.
  cases.push_back(
      {"connection form, the key refused",
       [](Fits& f) {
         dialogs::connection_form::Opener o;
         config::Connection c;
         c.id = 7;
         c.name = "build machine";
         c.host = "build-07.lab.example.org";
         config::SshOptions ssh;
         ssh.auth = config::AuthKind::Key;
         c.protocol = ssh;
         o.editing = c;
         auto d = dialogs::connection_form::ConnectionForm::make(o, *f.store_);
         f.keep_ = d;
         return dialogs::modal(d);
       },
       {"key-error"},
       [say](Fits& f) {
         f.kept<dialogs::connection_form::ConnectionForm>()->key_slot().picker()->set_error(
             say(Key::session_closed_vault_key_unreadable));
       }});
  // The kind has to be Key: `then` calls the form's key picker without checking that there is one.
  cases.push_back({"credential form, the key refused",
                   plain([] {
                     config::Credential c;
                     c.kind = config::CredentialKind::Key;
                     return dialogs::CredentialForm::make(c, false, 0, false, false, {});
                   }),
                   {"key-error"},
                   [say](Fits& f) {
                     f.kept<dialogs::CredentialForm>()->picker()->set_error(
                         say(Key::session_closed_vault_key_unreadable));
                   }});
  // The path put into the message is a long piece without spaces in the middle of a sentence. The
  // line must wrap around or inside it and must not push the card wider.
  cases.push_back(
      {"master setup, refused",
       plain([] { return dialogs::MasterSetup::make(); }),
       {"error"},
       [](Fits& f) {
         f.kept<dialogs::MasterSetup>()->set_error(i18n::tf(
             Key::vault_exists, {{"path", "/home/ann/.local/share/tarnwick/terminal/vault.bin"}}));
       }});
  cases.push_back(
      {"change password, refused",
       plain([] { return dialogs::ChangePassword::make(); }),
       {"error"},
       [](Fits& f) {
         f.kept<dialogs::ChangePassword>()->set_error(i18n::tf(
             Key::vault_exists, {{"path", "/home/ann/.local/share/tarnwick/terminal/vault.bin"}}));
       }});
  // The text is set, looked at and then submitted, in this order, so that the refusal is about
  // text the dialog has already examined. The three calls stand for a paste and a press of the
  // button.
  cases.push_back({"paste key, not a key",
                   plain([] { return dialogs::PasteKey::make(); }),
                   {"paste-error"},
                   [](Fits& f) {
                     auto d = f.kept<dialogs::PasteKey>();
                     d->text_input()->setPlainText(
                         QStringLiteral("this is the text of a mail, not a private key"));
                     d->recognize();
                     d->submit();
                   }});
  cases.push_back(
      {"new folder, refused at length",
       plain([] { return dialogs::files::NamePrompt::make("New folder", "Create", ""); }),
       {"name-error"},
       [say](Fits& f) {
         f.kept<dialogs::files::NamePrompt>()->set_error(say(Key::session_closed_closed_early));
       }});
  cases.push_back(
      {"master prompt, refused at length",
       plain([] {
         return dialogs::MasterPrompt::make("Unlock the vault", "Enter the master password",
                                            "Unlock", true);
       }),
       {"error"},
       [](Fits& f) {
         f.kept<dialogs::MasterPrompt>()->set_error(i18n::tf(
             Key::vault_exists, {{"path", "/home/ann/.local/share/tarnwick/terminal/vault.bin"}}));
       }});
  // The tab inside the name is the reason for the refusal; the name is otherwise an ordinary one.
  cases.push_back({"rename, refused",
                   plain([] { return dialogs::files::NamePrompt::make("Rename", "Rename", "a"); }),
                   {"name-error"},
                   [](Fits& f) {
                     auto d = f.kept<dialogs::files::NamePrompt>();
                     type_and_enter(d->name_input(), QStringLiteral("notes\tof today"));
                   }});
  cases.push_back(
      {"new folder, server refused",
       plain([] { return dialogs::files::NamePrompt::make("New folder", "Create", ""); }),
       {"name-error"},
       [say](Fits& f) {
         f.kept<dialogs::files::NamePrompt>()->set_error(say(Key::files_err_too_many));
       }});
  // The prompt is told that "web" exists already, and the same name is then entered.
  cases.push_back({"group prompt, taken",
                   plain([] { return dialogs::GroupPrompt::make({"web"}); }),
                   {"group-error"},
                   [](Fits& f) {
                     type_and_enter(f.kept<dialogs::GroupPrompt>()->name_input(),
                                    QStringLiteral("web"));
                   }});
  // The command holds two placeholders and a line break, and the snippet's name is left empty.
  // Error, hint and the note on several lines must then be up together, which is the fullest this
  // form gets here.
  cases.push_back({"snippet form, refused",
                   plain([] {
                     return dialogs::SnippetForm::make({}, false, 1, {{1, "Everyday"}});
                   }),
                   {"snippet-error", "snippet-hint", "snippet-multiline"},
                   [](Fits& f) {
                     auto d = f.kept<dialogs::SnippetForm>();
                     d->command_input()->setPlainText(
                         QStringLiteral("tail -n {{lines}} {{file}}\nls"));
                     d->submit();
                   }});
  // No message is named for this one, so just the general checks run on what the dialog looks like
  // after the copy.
  cases.push_back({"extension consent, copied",
                   [](Fits& f) {
                     auto d = dialogs::ExtensionConsent::make(
                         f.registry_.installed()->manifests.front(), true);
                     f.keep_ = d;
                     return dialogs::modal(d);
                   },
                   {},
                   [](Fits& f) { f.kept<dialogs::ExtensionConsent>()->copy(); }});
  cases.push_back({"master prompt, refused",
                   plain([] {
                     return dialogs::MasterPrompt::make(
                         "Unlock the vault", "Enter the master password", "Unlock", true);
                   }),
                   {"error"},
                   [say](Fits& f) {
                     f.kept<dialogs::MasterPrompt>()->set_error(say(Key::vault_wrong_password));
                   }});
  // An untouched form is submitted here and in the two cases that follow, so each of them has to
  // find what is missing by itself and say so in its error line.
  cases.push_back({"forward form, refused",
                   plain([] { return dialogs::ForwardForm::make(std::nullopt, 1); }),
                   {"dialog-error"},
                   [](Fits& f) { f.kept<dialogs::ForwardForm>()->submit(); }});
  cases.push_back(
      {"proxy form, refused",
       plain([] { return dialogs::proxy_form::ProxyForm::make(std::nullopt, 1, false); }),
       {"dialog-error"},
       [](Fits& f) { f.kept<dialogs::proxy_form::ProxyForm>()->submit(); }});
  cases.push_back(
      {"credential form, refused",
       plain([] { return dialogs::CredentialForm::make({}, false, 0, false, false, {}); }),
       {"dialog-error"},
       [](Fits& f) { f.kept<dialogs::CredentialForm>()->submit(); }});
  // The choice of an own entry comes before save(), since it decides which fields are looked at.
  // Nothing is filled in, so there is nothing to save.
  cases.push_back({"startup form, empty",
                   plain([] { return dialogs::StartupForm::make({}, "", std::nullopt, {}); }),
                   {"dialog-error"},
                   [](Fits& f) {
                     auto d = f.kept<dialogs::StartupForm>();
                     d->pick(dialogs::startup_form::Pick::Own);
                     d->save();
                   }});
  // The page first shows the picture of the settings and is then given one that fails by its name.
  // The facts line has to carry the refusal in a page that still has its picture. The case after
  // it does the same with no picture set, where the layout around the line is another one.
  cases.push_back({"background, a refused picture over one kept",
                   [](Fits& f) {
                     config::Settings s;
                     s.background.kind = config::settings::BackgroundKind::Image;
                     s.background.image = config::settings::PathValue(fs::path("/pictures/a.png"));
                     return f.settings_page(Page::BackgroundTransparency, s);
                   },
                   {"bg-facts"},
                   [](Fits& f) {
                     f.pick_ = fs::path("/pictures/corrupt.png");
                     f.settings().pick_image();
                   }});
  cases.push_back({"background, a refused picture",
                   [](Fits& f) {
                     config::Settings s;
                     s.background.kind = config::settings::BackgroundKind::Image;
                     return f.settings_page(Page::BackgroundTransparency, s);
                   },
                   {"bg-facts"},
                   [](Fits& f) {
                     f.pick_ = fs::path("/pictures/corrupt.png");
                     f.settings().pick_image();
                   }});
  // The last line, a lone bracket, is no TOML, so the file is refused as a whole. Its name is long
  // and has spaces, because the status line may have to show it.
  cases.push_back({"icon colours, an import refused",
                   [](Fits& f) { return f.settings_page(Page::InterfaceIcons); },
                   {"icon-color-status"},
                   [](Fits& f) {
                     const fs::path file = f.tmp_.path() / "icon colours of the night shift.toml";
                     tarnwick::testing::write_file(file, "[colors]\nterminal = \"#zzzzzz\"\n[\n");
                     f.pick_ = file;
                     f.settings().import_icon_colors();
                   }});
  cases.push_back({"app icon, refused",
                   [](Fits& f) { return f.settings_page(Page::AppIcon); },
                   {"icon-error"},
                   [say](Fits& f) { f.settings().set_icon_error(say(Key::app_icon_unreadable)); }});
  // The failure is reported to the dialog directly, with no attempt to save. The message combines
  // a translated sentence with a long path and the system's own words, and the status line has to
  // show all of it.
  cases.push_back({"settings, saving failed",
                   [](Fits& f) { return f.settings_page(Page::General); },
                   {"settings-status"},
                   [](Fits& f) {
                     f.settings().failed({},
                                         i18n::tf(Key::settings_save_failed,
                                                  {{"error",
                                                    "cannot write /home/ann/.config/tarnwick/"
                                                    "terminal/.settings.toml.tmp-4f2a: No space "
                                                    "left on device"}}),
                                         std::nullopt);
                   }});

  // Without pictures the dark palette alone is measured, which halves the run. A variable that is
  // set but empty still goes through both palettes, though faults_of() then saves nothing.
  const bool shots = std::getenv("TARNWICK_FIT_SHOTS") != nullptr;
  std::vector<std::string> failures;
  // The window gets its size first, then the palette and the language, and the view is made last,
  // because a card is placed when it is made and its texts are taken in the language set at that
  // time. Changing one of them under an open view would measure a mix.
  for (const QSize size : {kSmallest, kLarge}) {
    window_.resize(size);
    settle();
    const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
    for (const bool light : shots ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
      use_palette(light);
      for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
        const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
        i18n::set_locale(locale);
        for (const Case& c : cases) {
          std::string shot =
              c.name + "-" + std::string(locale.tag()) + "-" + at + (light ? "-light" : "-dark");
          // Blanks and commas become dashes to keep the file names easy to handle: "rename,
          // refused" starts its name as "rename--refused", with one dash for the comma and one for
          // the blank.
          for (char& ch : shot)
            if (ch == ' ' || ch == ',') ch = '-';
          // Faults are gathered and not asserted one by one, so a single run names all of them
          // along with the case, the language and the window size they came from.
          for (const std::string& f : faults_of(c.open(*this), c.whole, c.then, shot))
            failures.push_back(c.name + " [" + std::string(locale.tag()) + ", " + at + "] " + f);
        }
      }
    }
  }
  window_.resize(kSmallest);
  settle();
  use_palette(false);
  // With a picture chosen the contrast line under the scrim wraps in its column: the page is no
  // wider for it, and the preview stays where it is beside the rows or under them.
  for (const QSize size : {kSmallest, kLarge}) {
    window_.resize(size);
    settle();
    for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
      const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
      i18n::set_locale(locale);
      const std::string at = " [" + std::string(locale.tag()) + ", " +
                             std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                             "] ";
      config::Settings with;
      with.background.kind = config::settings::BackgroundKind::Image;
      with.background.image = config::settings::PathValue(fs::path("/pictures/a.png"));
      // The page is measured with its contrast line and again with the line hidden. The checks run
      // from the missing line to the width and then to the place of the preview, and the first
      // that fails is the one reported. A page 610 px wide with the line and 600 px without it is
      // a fault; equal widths are not.
      const auto page = page_layout(Page::BackgroundTransparency, with, "bg-contrast");
      if (page.width_without < 0)
        failures.push_back("background page" + at + "no contrast line");
      else if (page.width > page.width_without)
        failures.push_back("background page" + at + "is " + std::to_string(page.width) +
                           " px wide, " + std::to_string(page.width_without) +
                           " without its contrast line");
      else if (page.beside != page.beside_without)
        failures.push_back("background page" + at + "has its preview " +
                           (page.beside ? "beside" : "under") + " the rows, " +
                           (page.beside_without ? "beside" : "under") +
                           " them without its contrast line");
    }
  }
  window_.resize(kSmallest);
  settle();
  // A tab's panel in a narrow pane: a rail panel is 340 px wide.
  for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
    const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
    i18n::set_locale(locale);
    // The tab owns its element and is declared before the pane, so the pane is destroyed first.
    // That is why the element is taken out of the pane at the end of the loop body: left inside,
    // it would be deleted by the pane while the tab still holds it.
    auto tab =
        content::extension::ExtensionTab::create(registry_.installed()->manifests.front(), nullptr);
    QWidget pane;
    pane.resize(340, 560);
    auto* column = new QVBoxLayout(&pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tab->element());
    pane.show();
    settle();
    for (const std::string& f : ui::fit::check::faults(pane))
      failures.push_back("extension panel [" + std::string(locale.tag()) + "] " + f);
    // Its files changed since they were confirmed: the reload is refused with a notice.
    tarnwick::testing::write_file(
        config::extensions::dir(tmp_.path()) / "probe" / "main.js",
        "export default async function () { return " + std::to_string(l) + "; }\n");
    // The same pane is measured a second time, since the notice appears in a panel that is already
    // laid out and takes its room from what was there.
    tab->reload();
    settle();
    for (const std::string& f : ui::fit::check::faults(pane))
      failures.push_back("extension panel, reload refused [" + std::string(locale.tag()) + "] " +
                         f);
    column->removeWidget(tab->element());
    tab->element()->setParent(nullptr);
  }
  // The panels of a tab in the panes of a split: the column the program opens them in beside a
  // terminal in either window, that column once the window is made the smallest, and a pane at
  // the least width the splitter leaves it. What they say of the connection wraps to the pane,
  // read whole. A pane places its tab as the pane view does, at the pane's size whatever the tab
  // would ask. The monitor shows a machine's figures as well as its failure.
  for (const QSize size : {kSmallest, kLarge}) {
    const int split =
        static_cast<int>(*workspace::column_width(model::TabKind::Info, pages_of(size)));
    // The smallest window gives four widths and the large one two. With six panels in each of the
    // five languages that makes 6 * 6 * 5 = 180 panes. Two widths that happen to be equal merely
    // repeat the same checks.
    std::vector<int> widths{split, static_cast<int>(layout::DEFAULT_MIN_WIDTH)};
    if (size == kSmallest)
      for (const QSize opened_in : {kFirstStart, kLarge})
        widths.push_back(column_shown(opened_in, kSmallest));
    for (const int width : widths) {
      for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
        const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
        i18n::set_locale(locale);
        const std::string at = " [" + std::string(locale.tag()) + ", " + std::to_string(width) +
                               " px in " + std::to_string(size.width()) + "x" +
                               std::to_string(size.height()) + "] ";
        const std::string refusal(i18n::t(i18n::Key::session_closed_closed_early));
        // The tabs are made anew for each width and language, because their texts are taken in the
        // current language. They have no connection: fail() puts each in the state it shows after
        // a refusal, with a text long enough to need several lines.
        auto files = content::files::FilesTab::make(content::files::FilesStart{});
        files->fail(refusal, ssh::close::Error{""});
        auto monitor = content::sysinfo::SysinfoTab::make(content::sysinfo::SysinfoStart{});
        monitor->fail(refusal, ssh::close::Error{""});
        auto figures = content::sysinfo::SysinfoTab::make(content::sysinfo::SysinfoStart{});
        // The three texts go in as three separate pieces of output, as if the command had printed
        // them in turn. This tab gets no fail(), so its figures stay up and are measured beside
        // the failed monitor.
        for (const std::string& text : machine_figures()) {
          figures->on_command_event(ssh::exec_event::Stdout{{text.begin(), text.end()}});
        }
        auto tunnels = content::tunnels::TunnelsTab::make(content::tunnels::TunnelsStart{});
        tunnels->fail(refusal, ssh::close::Error{""});
        auto web = content::web::WebTab::create(std::nullopt);
        auto extension = content::extension::ExtensionTab::create(
            registry_.installed()->manifests.front(), nullptr);
        const std::pair<const char*, QWidget*> panels[] = {
            {"files panel", files->element()},
            {"monitor panel", monitor->element()},
            {"monitor panel with figures", figures->element()},
            {"tunnels panel", tunnels->element()},
            {"web panel", web->element()},
            {"extension panel", extension->element()}};
        for (const auto& [name, element] : panels) {
          // The pane has no layout, so the panel gets exactly the pane's rectangle even when its
          // size hint asks for more. A layout would let the panel's least size widen the pane and
          // hide the very fault that is looked for. The height is 440 px in the smallest window
          // and 880 px in the large one.
          QWidget pane;
          pane.resize(width, size.height() - 120);
          element->setParent(&pane);
          element->setGeometry(pane.rect());
          pane.show();
          settle();
          // The process table alone scrolls sideways, inside its own card.
          for (const std::string& f : ui::fit::check::faults(pane))
            if (f.find("sysinfo-table") == std::string::npos) failures.push_back(name + at + f);
          // One list serves all six panels, so a name that a panel does not have, or a text it
          // keeps hidden, is passed over and not reported. This differs from the `whole` of a
          // case, where a message that is missing is a fault.
          for (const char* id : {"files-status", "sysinfo-status", "sysinfo-retry",
                                 "tunnels-status", "tunnels-note", "web-title", "web-detail"}) {
            auto* t = pane.findChild<ui::controls::Text*>(QString::fromLatin1(id));
            if (!t || !t->isVisible()) continue;
            if (t->elided()) failures.push_back(name + at + id + ": cut to one line: " + t->text());
            if (const auto hidden = ui::fit::check::hidden_part(*t, &pane); !hidden.empty())
              failures.push_back(name + at + id + ": \"" + t->text() + "\" " + hidden);
          }
          // The panel goes back to its tab before the pane leaves the scope, otherwise the pane
          // would delete it as its child.
          element->hide();
          element->setParent(nullptr);
        }
      }
    }
  }
  // Back to English before the result is written, and the broken scheme folder is unloaded, so
  // neither reaches a test that runs later in the same process.
  i18n::set_locale(i18n::Locale::english());
  std::string all;
  user_schemes::clear();
  for (const auto& f : failures) all += f + "\n";
  // The one expectation of the whole run. Its message counts the faults and lists them one to a
  // line.
  EXPECT_TRUE(failures.empty()) << failures.size() << " faults:\n" << all;
}

}  // namespace
}  // namespace tarnwick
