// The settings dialog on a real (offscreen) window, driven by clicks on its element ids: what
// Save checks and in which order, Apply's dimming, Escape, the drop-down guard, the pages' rows
// against the working copy, the frame colour's picker, the data-directory card and the Vault page.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include "i18n/i18n.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/frame_color.hpp"
#include "terminal/settings/icon_colors.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/color_picker.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/motion.hpp"
#include "terminal/ui/segmented.hpp"
#include "testing/process.hpp"

namespace tarnwick::settings {
namespace {

using config::Settings;
using Clock = std::chrono::steady_clock;

class Dialog : public ::testing::Test {
 protected:
  // The locale is pinned because many tests compare whole English sentences. The window has to be
  // active, not merely shown, since type_into sends its keys to the window and relies on the focus
  // inside it.
  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    ui::motion::set_reduce_motion(true);
    store_ = store::Store::load(tmp_.path());
    window_.resize(1000, 700);
    // A layout constructed with a parent widget installs itself there and is owned by it, so the
    // next line finds it through layout() and nothing here deletes it.
    new QVBoxLayout(&window_);
    window_.layout()->setContentsMargins(0, 0, 0, 0);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }
  // The dialog goes first, while the window and the store it was built on still exist. Reduced
  // motion is not a member of the fixture and would otherwise stay set for whatever test runs
  // next.
  void TearDown() override {
    dialog_.reset();
    ui::motion::set_reduce_motion(false);
  }

  // May be called more than once in a test: the new dialog replaces the old one, while events_,
  // opened_ and picks_ keep what they have gathered. A test that counts events per dialog clears
  // events_ itself.
  void open(Settings s = {}, Page page = Page::General, FileView file = {}) {
    Env env;
    // Reads the member on each call, so a test moves time for a dialog already open just by
    // changing now_.
    env.clock = [this] { return now_; };
    env.open_path = [this](const std::filesystem::path& p) { opened_.push_back(p); };
    // Keeps the callback instead of answering it. The test decides when the answer comes and what
    // it is: a path, nullopt for a cancel, or a path that arrives after the form or the dialog has
    // gone.
    env.pick_folder = [this](auto done) { picks_.push_back(std::move(done)); };
    // The location is copied when the dialog opens. Set where_ before open(); changing it later
    // takes another open() to have any effect.
    if (where_) env.data_location = [w = *where_] { return w; };
    dialog_ = SettingsDialog::make(std::move(s), std::move(file), page, *store_, std::move(env));
    sub_ = dialog_->events().subscribe([this](const SettingsEvent& e) { events_.push_back(e); });
    window_.layout()->addWidget(dialog_->element());
    dialog_->refresh();  // now that it stands in the window
    settle();
  }
  // Lets a click or a change take full effect before the test looks. Events posted by a handler
  // are picked up by the next pass, hence several. Deferred deletions are sent explicitly because
  // processEvents() leaves them out, and find() could otherwise meet widgets already on their way
  // out.
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Returns the first visible widget with this id and C++ type, or null. isVisible() is false when
  // an ancestor is hidden, so a null result means "not on screen" whether the widget is missing,
  // hidden or of another type.
  template <class T = QWidget>
  T* find(const QString& id) const {
    // Not every control has a meta-object: told apart by C++ type.
    for (QWidget* w : window_.findChildren<QWidget*>(id))
      if (auto* hit = dynamic_cast<T*>(w); hit && w->isVisible()) return hit;
    return nullptr;
  }
  // For elements that must be there. A miss is recorded as a non-fatal failure and null is still
  // returned, so a caller has to check the pointer before using it.
  template <class T = QWidget>
  T* need(const char* id) {
    T* w = find<T>(QString::fromLatin1(id));
    EXPECT_TRUE(w) << id;
    return w;
  }
  // Presses and releases at the widget's centre, then settles, so that the next line of a test
  // sees the redrawn page.
  void click(const char* id) {
    QWidget* w = need(id);
    if (!w) return;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
  }
  // The segment counts from 0. Its place comes from the control itself, so a change in label
  // widths does not move the click onto a neighbour.
  void pick(const char* id, std::size_t segment) {
    auto* s = need<ui::controls::SegmentedChoice>(id);
    if (!s) return;
    QTest::mouseClick(s, Qt::LeftButton, {}, s->segment_rect(segment).center());
    settle();
  }
  // The index of the first selected segment. Nullopt means none is selected or the control is
  // missing; the latter has also been recorded as a failure by need().
  std::optional<std::size_t> chosen(const char* id) {
    auto* s = need<ui::controls::SegmentedChoice>(id);
    if (!s) return std::nullopt;
    for (std::size_t i = 0; i < s->count(); ++i)
      if (s->selected(i)) return i;
    return std::nullopt;
  }
  // False for a missing toggle as well as for one that is off, but need() has failed the test in
  // the first case, so an EXPECT_FALSE on this cannot pass by a misspelt id.
  bool on(const char* id) {
    auto* t = need<ui::controls::Toggle>(id);
    return t && t->on();
  }
  // Whether some visible text of the card reads exactly so.
  bool shows(const std::string& wanted) const {
    // Compares the whole text, not a part of it: a sentence spread over two widgets, or one with
    // an extra word, does not match.
    for (auto* w : window_.findChildren<QWidget*>()) {
      auto* t = dynamic_cast<ui::controls::Text*>(w);
      if (t && t->isVisible() && t->text() == wanted) return true;
    }
    return false;
  }
  // A missing element yields an empty string on top of the failure recorded by need().
  std::string text(const char* id) {
    auto* t = need<ui::controls::Text>(id);
    return t ? t->text() : "";
  }
  // Keys as the window system delivers them, to whatever holds the focus after each one: a
  // redraw that took the keyboard from the box would lose the rest.
  void type_into(QLineEdit* e, const QString& value) {
    // With everything selected, the first key replaces the old content. An empty value therefore
    // sends no key and leaves the box as it was.
    e->setFocus();
    e->selectAll();
    for (QChar c : value) {
      // Each key is its own edit, so the dialog sees every prefix: "12a" arrives as "1", "12" and
      // "12a". Characters outside Latin-1 would turn into 0 here, so values have to stay within
      // it.
      QTest::keyClick(window_.windowHandle(), c.toLatin1());
      settle();
    }
  }
  // Dimming is read from the opacity effect on the widget, not from isEnabled(). No effect, or an
  // opacity of 1, counts as not dimmed.
  bool dimmed(const char* id) {
    auto* w = need(id);
    auto* e = w ? qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect()) : nullptr;
    return e && e->opacity() < 1;
  }
  // Counts the recorded events of one kind since the last clear, whichever dialog sent them.
  template <class E>
  std::size_t count() const {
    std::size_t n = 0;
    for (const auto& e : events_) n += std::holds_alternative<E>(e);
    return n;
  }

  // Members are destroyed in reverse order of declaration, so the directory outlives the store
  // that was loaded from it.
  tarnwick::testing::TempDir tmp_;
  std::unique_ptr<store::Store> store_;
  QWidget window_;
  std::shared_ptr<SettingsDialog> dialog_;
  content::Subscription sub_;
  std::vector<SettingsEvent> events_;
  std::vector<std::filesystem::path> opened_;
  // One entry per folder question, in order. Answering one does not remove it, so picks_[1] is the
  // second question even after the first was answered.
  std::vector<std::function<void(std::optional<std::filesystem::path>)>> picks_;
  // Starts an hour after the clock's zero, so a time point left at its default lies far more than
  // 300 ms in the past.
  Clock::time_point now_ = Clock::time_point(std::chrono::hours(1));
  // Unset, the dialog gets no data_location at all. The data-directory tests fill it before
  // open().
  std::optional<config::location::Located> where_;
};

// Two fields are bad at once and a third page is showing, so the page Save turns to tells which
// check came first. Making the colour irrelevant then uncovers the second check, and mending the
// scrollback lets the save through.
TEST_F(Dialog, SaveShowsTheFirstBadFieldAndEmitsNothing) {
  Settings s;
  s.background.kind = config::settings::BackgroundKind::Color;
  open(s, Page::TerminalBasics);
  // The prefix "12" is a valid number and reaches the working copy; the "a" makes the text invalid
  // and changes nothing more. That is where the 12 checked further down comes from.
  type_into(dialog_->scrollback_input(), "12a");
  EXPECT_TRUE(find("scrollback-bad")) << "shown at once";
  // This box belongs to another page than the one showing, so it cannot take the focus that typing
  // needs; setText() reaches it directly.
  dialog_->bg_color_input()->setText("#12");
  dialog_->go(Page::Diagnostics);
  click("settings-save");
  EXPECT_EQ(dialog_->page(), Page::BackgroundTransparency) << "the colour is checked first";
  EXPECT_TRUE(events_.empty());

  // The colour is only in effect for a colour background.
  dialog_->working().background.kind = config::settings::BackgroundKind::Image;
  // The bad colour text is still in its box. Only the background kind has changed, and that alone
  // moves the block on to the scrollback.
  click("settings-save");
  EXPECT_EQ(dialog_->page(), Page::TerminalBasics);
  EXPECT_EQ(dialog_->working().terminal.scrollback, 12u) << "the last good reading stays";
  EXPECT_TRUE(events_.empty());

  // Blanks around the number and a leading plus are accepted, and the result is 500.
  type_into(dialog_->scrollback_input(), " +500 ");
  EXPECT_FALSE(find("scrollback-bad"));
  dialog_->go(Page::General);
  click("settings-save");
  ASSERT_EQ(count<event::Save>(), 1u);
  const auto& sent = std::get<event::Save>(events_.back()).settings;
  EXPECT_EQ(sent.terminal.scrollback, 500u);
  EXPECT_EQ(sent.background.color, "#111214") << "the bad colour never reached the copy";
}

// A bad text in the frame colour's box blocks Save only while the frame is on and uses a custom
// colour. The test switches the frame off with the bad text in place, saves, then switches it on
// again and mends the text.
TEST_F(Dialog, TheFrameColourBlocksOnlyWhileInEffect) {
  open({}, Page::WorkspaceBasics);
  pick("frame-color", 1);
  EXPECT_EQ(dialog_->working().focus_frame_color, "#3DAA78") << "Custom starts at the theme's";
  // Neither "1" nor "12" is a colour, so the working copy keeps the last good one throughout the
  // typing.
  type_into(dialog_->frame_color().input(), "12");
  EXPECT_TRUE(dialog_->frame_color().invalid());
  EXPECT_EQ(dialog_->working().focus_frame_color, "#3DAA78");
  // Leaves the page first, so that finding it again after Save shows that Save turned to it.
  dialog_->go(Page::Ssh);
  click("settings-save");
  EXPECT_EQ(dialog_->page(), Page::WorkspaceBasics);
  EXPECT_TRUE(events_.empty());

  // The frame off: the row goes, the colour stays, and the bad text no longer blocks.
  click("focus-frame");
  EXPECT_FALSE(find("frame-color"));
  EXPECT_EQ(dialog_->working().focus_frame_color, "#3DAA78");
  click("settings-save");
  EXPECT_EQ(count<event::Save>(), 1u);

  click("focus-frame");
  // Typed without the # and in lower case; the working copy gets the one normal form, "#FF0000".
  type_into(dialog_->frame_color().input(), "ff0000");
  EXPECT_EQ(dialog_->working().focus_frame_color, "#FF0000");
  auto* swatch = need("frame-color-swatch");
  ASSERT_TRUE(swatch);
  EXPECT_EQ(swatch->palette().color(QPalette::Window), QColor(0xFF, 0, 0)) << "followed at once";
  pick("frame-color", 0);
  EXPECT_EQ(dialog_->working().focus_frame_color, "");
  EXPECT_FALSE(find("frame-color-input")) << "the theme's colour has no text box";
}

// Apply follows a comparison of the working copy with the baseline, not a flag set by the first
// edit. A failed write leaves the change pending, and a successful one makes what was written the
// new baseline.
TEST_F(Dialog, ApplyIsDimmedUntilAChangeAndAfterASuccess) {
  open();
  EXPECT_TRUE(dimmed("settings-apply"));
  click("settings-apply");
  EXPECT_TRUE(events_.empty()) << "a dimmed Apply does nothing";

  pick("lang", 2);  // English
  EXPECT_FALSE(dimmed("settings-apply"));
  pick("lang", 0);  // and back: equal to the baseline again
  EXPECT_TRUE(dimmed("settings-apply"));
  pick("lang", 2);
  click("settings-apply");
  ASSERT_EQ(count<event::Apply>(), 1u);

  dialog_->failed({}, "Saving failed: disk full", std::nullopt);
  EXPECT_FALSE(dimmed("settings-apply")) << "nothing was written";
  EXPECT_EQ(text("settings-status"), "Saving failed: disk full");

  // Stands for the settings as they are in the file after the write: the user's change together
  // with a value that came from elsewhere. applied() has to take over both.
  Settings written = dialog_->working();
  written.ssh.keepalive = 60;  // an outside edit the file now holds
  dialog_->applied({}, written);
  EXPECT_TRUE(dimmed("settings-apply"));
  EXPECT_FALSE(find("settings-status"));
  EXPECT_EQ(dialog_->working().ssh.keepalive, 60u) << "the working copy follows the file";
  // The slider counts ticks, not seconds: the keepalive of 60 sits at tick 12. The control has to
  // follow the new copy too, or it would show a value that is no longer held.
  EXPECT_EQ(dialog_->slider(Knob::Keepalive)->value(), 12);
}

TEST_F(Dialog, EscapeClosesTheListFirstThenTheDialog) {
  open({}, Page::Ssh);
  click("term-select");
  EXPECT_TRUE(dialog_->term_open());
  EXPECT_TRUE(find("term-select-menu"));
  dialog_->escape();
  settle();
  EXPECT_FALSE(dialog_->term_open());
  EXPECT_FALSE(find("term-select-menu"));
  EXPECT_TRUE(events_.empty());
  // The dialog only reports Close and the fixture does not act on it, so the same dialog stays up.
  // That is why the two buttons below can still be clicked and bring the count to 3.
  dialog_->escape();
  EXPECT_EQ(count<event::Close>(), 1u);
  click("settings-cancel");
  click("settings-close");
  EXPECT_EQ(count<event::Close>(), 3u);
}

// The press that closes an open list is followed by a click that may land on the list's own box.
// For 300 ms after such a close a click on the box is ignored, or the list would open again at
// once. Time stands still unless the test moves now_.
TEST_F(Dialog, AListClosedByAPressOutsideStaysClosedFor300ms) {
  open({}, Page::Ssh);
  click("term-select");
  ASSERT_TRUE(dialog_->term_open());
  click("term-select");  // its own box: the press closes it and the click does not reopen it
  EXPECT_FALSE(dialog_->term_open());
  // Steps well past the guard, so the next click opens the list as usual.
  now_ += std::chrono::seconds(1);

  click("term-select");
  ASSERT_TRUE(dialog_->term_open());
  click("page-title");  // a press outside, clear of the list
  EXPECT_FALSE(dialog_->term_open());
  now_ += std::chrono::milliseconds(299);
  click("term-select");
  EXPECT_FALSE(dialog_->term_open());
  // 299 + 1 = 300 ms: the guard is over at exactly 300. The click ignored at 299 ms did not start
  // it afresh, since otherwise this one would be ignored too.
  now_ += std::chrono::milliseconds(1);
  click("term-select");
  EXPECT_TRUE(dialog_->term_open());
}

// The list has seven entries of its own. A stored value that is not among them is added at the
// end, so opening the list never hides what the settings hold.
TEST_F(Dialog, TerminalTypeListKeepsAValueOfItsOwn) {
  EXPECT_EQ(term_choices("xterm-256color").size(), 7u);
  Settings s;
  s.ssh.term = "xterm-kitty";
  open(s, Page::Ssh);
  click("term-select");
  auto* menu = need("term-select-menu");
  ASSERT_TRUE(menu);
  EXPECT_EQ(term_choices("xterm-kitty").back(), "xterm-kitty");
  // Seven entries plus one: a name that differs only in case counts as a value of its own.
  EXPECT_EQ(term_choices("XTERM").size(), 8u) << "the comparison is exact";
  // Menu ids count from 0, so this is the sixth entry.
  auto* vt100 = find(QStringLiteral("menu-item-5"));
  ASSERT_TRUE(vt100);
  QTest::mouseClick(vt100, Qt::LeftButton, {}, vt100->rect().center());
  settle();
  EXPECT_EQ(dialog_->working().ssh.term, "vt100");
  EXPECT_FALSE(dialog_->term_open());
}

TEST_F(Dialog, KeepaliveRoundsAndTheNoteFollows) {
  open({}, Page::Ssh);
  EXPECT_EQ(text("keepalive-note"),
            "About 45 seconds without an answer counts as a lost connection; reconnecting by "
            "itself relies on this.");
  QSlider* keepalive = dialog_->slider(Knob::Keepalive);
  // The slider is not down, so this takes the path of a finished change: the value is stored and
  // the page redrawn at once. The drag test below covers the other path.
  keepalive->setValue(0);  // a key step, not a drag
  settle();
  EXPECT_EQ(dialog_->working().ssh.keepalive, 0u);
  EXPECT_EQ(text("slider-value-8"), "Off");
  // With keepalives off the limit has no use, so its slider is disabled, yet the stored number is
  // left alone and is there again when they are switched back on.
  EXPECT_FALSE(dialog_->slider(Knob::KeepaliveMax)->isEnabled());
  EXPECT_EQ(dialog_->working().ssh.keepalive_max, 3u) << "kept while dimmed";
  EXPECT_EQ(text("keepalive-note"),
            "No keepalives: a lost network may go unnoticed for a long time, and reconnecting by "
            "itself waits for it.");

  click("legacy-algorithms");
  EXPECT_TRUE(find("legacy-warn"));
  click("legacy-algorithms");
  EXPECT_FALSE(find("legacy-warn"));
}

// Rebuilding the page in mid-drag would destroy the slider under the pointer. While it is down,
// only the working copy and the value's text change; the rebuild waits for the release.
TEST_F(Dialog, ADragChangesOnlyTheValueText) {
  open({}, Page::Ssh);
  QSlider* timeout = dialog_->slider(Knob::ConnectTimeout);
  // Kept to tell a rebuilt page from the same one by address. After the release this widget may be
  // gone, so the pointer is only compared from then on, not followed.
  QWidget* page = find(QStringLiteral("settings-page-13"));
  ASSERT_TRUE(page);
  timeout->setSliderDown(true);
  timeout->setValue(25);  // tick 25: 30 s
  // Gives a wrongly posted rebuild the chance to run, so that the comparison below means
  // something.
  settle();
  EXPECT_EQ(dialog_->working().ssh.connect_timeout, 30u);
  EXPECT_EQ(text("slider-value-7"), "30 s");
  EXPECT_EQ(find(QStringLiteral("settings-page-13")), page) << "the page was not rebuilt";
  timeout->setSliderDown(false);
  settle();
  EXPECT_NE(find(QStringLiteral("settings-page-13")), page) << "the release redraws";
}

// Raw and timestamped logs cannot both be on: switching one on switches the other off. The folder
// is optional in the settings; without one the page shows session-logs under the store's
// directory.
TEST_F(Dialog, SessionLogSwitchesExcludeEachOtherAndTheFolderIsChosen) {
  open({}, Page::TerminalBasics);
  EXPECT_EQ(text("log-dir"), (tmp_.path() / "session-logs").string());
  EXPECT_FALSE(find("log-dir-default"));
  click("log-raw");
  click("log-timestamps");
  EXPECT_TRUE(dialog_->working().session_log_timestamps);
  EXPECT_FALSE(dialog_->working().session_log_raw);
  // Raw was switched off by the timestamps and does not come back when they go.
  click("log-timestamps");  // off leaves the other as it was
  EXPECT_FALSE(dialog_->working().session_log_raw);

  click("log-dir-pick");
  ASSERT_EQ(picks_.size(), 1u);
  // A cancel has to leave the setting unset rather than store an empty path.
  picks_[0](std::nullopt);  // cancelled
  EXPECT_FALSE(dialog_->working().session_log_dir);
  click("log-dir-pick");
  picks_[1](std::filesystem::path("/logs/here"));
  settle();
  EXPECT_EQ(text("log-dir"), "/logs/here");
  click("log-dir-default");
  EXPECT_FALSE(dialog_->working().session_log_dir);

  // "Open" makes the default folder first.
  click("log-dir-open");
  EXPECT_TRUE(std::filesystem::is_directory(tmp_.path() / "session-logs"));
  EXPECT_EQ(opened_.back(), tmp_.path() / "session-logs");

  // An answer after the dialog went changes nothing and does not crash.
  click("log-dir-pick");
  auto late = picks_.back();
  // settle() after the reset runs the deferred deletions, so the widgets are gone too before the
  // answer arrives. There is nothing left to compare afterwards: the check is that the call
  // returns.
  dialog_.reset();
  settle();
  late(std::filesystem::path("/late"));
}

// The startup connection is stored by id. The test goes through an empty catalogue, an id the
// catalogue does not have, and a choice from the list.
TEST_F(Dialog, MiniModeChooserFromTheCatalogue) {
  open({}, Page::MiniMode);
  pick("mini-startup", 2);
  EXPECT_EQ(dialog_->working().mini_startup.kind, config::settings::MiniStartup::Kind::Local)
      << "an empty catalogue offers no connection";
  EXPECT_FALSE(find("mini-startup-conn"));
  dialog_.reset();

  (void)store_->change([](config::Connections& c) {
    // Ids 3 and 9 leave a gap, so the 7 stored below matches no connection, as after a deletion.
    for (std::uint64_t id : {3u, 9u}) {
      config::Connection conn;
      conn.id = id;
      conn.name = "host" + std::to_string(id);
      conn.host = "h" + std::to_string(id);
      conn.user = "ann";
      c.upsert(conn);
    }
  });
  Settings s;
  s.mini_startup = {config::settings::MiniStartup::Kind::Connection, 7};
  open(s, Page::MiniMode);
  auto* box = need("mini-startup-conn");
  ASSERT_TRUE(box);
  // The segment is already the selected one. Pressing it again must not swap the stored 7 for a
  // connection that exists.
  pick("mini-startup", 2);
  EXPECT_EQ(dialog_->working().mini_startup.id, 7u) << "a deleted one stays until changed";
  // Leaving the segment drops the unknown id; coming back starts from the first connection, 3.
  pick("mini-startup", 1);
  pick("mini-startup", 2);
  EXPECT_EQ(dialog_->working().mini_startup.id, 3u) << "the first of the catalogue";
  click("mini-startup-conn");
  auto* second = find(QStringLiteral("menu-item-1"));
  ASSERT_TRUE(second);
  QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
  settle();
  EXPECT_EQ(dialog_->working().mini_startup.id, 9u);
  EXPECT_FALSE(dialog_->startup_open());
}

TEST_F(Dialog, LanguageByTagAndProgramPermissions) {
  Settings s;
  // An odd mix of cases still finds its segment; picking that segment writes the tag in its usual
  // form, "zh-TW".
  s.language = "ZH-tw";
  open(s);
  EXPECT_EQ(chosen("lang"), 3u);
  pick("lang", 3);
  EXPECT_EQ(dialog_->working().language, "zh-TW");
  // A language the page does not offer selects the first segment. The write goes past the
  // controls, so changed() is needed to make them follow.
  dialog_->working().language = "fr";
  dialog_->changed();
  EXPECT_EQ(chosen("lang"), 0u);

  dialog_->go(Page::ProgramPermissions);
  EXPECT_FALSE(find("remote-copy-local"));
  pick("remote-copy", 1);
  EXPECT_EQ(chosen("remote-copy-local"), 0u);
  // The row for the local copy shows only while the second segment of remote-copy is chosen. The
  // Deny set here has to survive the row's going, so the check at the end reads the working copy.
  pick("remote-copy-local", 2);
  pick("remote-copy", 2);
  EXPECT_FALSE(find("remote-copy-local"));
  EXPECT_EQ(dialog_->working().terminal.remote_copy_local, config::settings::LocalCopy::Deny);

  dialog_->go(Page::MouseClipboard);
  EXPECT_TRUE(shows("Select text, then press Ctrl+Shift+C."));
  pick("copy-mode", 1);
  EXPECT_TRUE(shows("Text selected with the mouse is copied. Ctrl+Shift+C works too."));
  click("paste-right");
  EXPECT_TRUE(dialog_->working().terminal.paste_right);
  EXPECT_TRUE(on("right-menu")) << "independent of the paste box";
}

// The proxies come from the store, not from the working copy: a change there while the page is
// open must show up without reopening. The buttons change nothing themselves and only send
// requests.
TEST_F(Dialog, ProxiesFromTheStoreAndTheirRequests) {
  open({}, Page::Proxies);
  EXPECT_TRUE(find("proxy-add"));
  EXPECT_FALSE(find("proxy-edit-0"));
  (void)store_->change([](config::Connections& c) {
    config::network::Proxy p;
    p.id = 4;
    p.name = "lab";
    p.kind = config::network::ProxyKind::Socks5;
    p.host = "10.0.0.5";
    p.port = 1080;
    p.user = "alice";
    c.upsert_proxy(p);
    // Both connections go through proxy 4, which gives the "used by 2 connections" in the line
    // below.
    for (std::uint64_t id : {1u, 2u}) {
      config::Connection conn;
      conn.id = id;
      conn.name = "c";
      conn.host = "h";
      conn.proxy = 4;
      c.upsert(conn);
    }
  });
  settle();
  EXPECT_EQ(text("proxy-line-0"),
            "SOCKS5 \u00b7 10.0.0.5:1080 \u00b7 alice \u00b7 used by 2 connections")
      << "the page follows the store";
  click("proxy-add");
  click("proxy-edit-0");
  click("proxy-del-0");
  ASSERT_EQ(count<event::ProxyRequest>(), 3u);
  // The request names the proxy by its stored id, 4, not by its row, 0: rows may shift before the
  // request is carried out.
  EXPECT_EQ(std::get<event::ProxyRequest>(events_[2]).action,
            (ProxyAction{ProxyAction::Kind::Delete, 4}));
}

// Search filters the navigation only. The page in view stays until the user clicks an entry, even
// when nothing matches.
TEST_F(Dialog, SearchNeverChangesThePage) {
  open({}, Page::Ssh);
  type_into(dialog_->search_input(), "zzzz");
  EXPECT_TRUE(find("settings-no-match"));
  EXPECT_EQ(dialog_->page(), Page::Ssh);
  EXPECT_TRUE(find("term-select")) << "the page stays usable";
  EXPECT_EQ(QApplication::focusWidget(), dialog_->search_input()) << "typing keeps the focus";
  // Replaces "zzzz". The group's click then goes to the first page the search still lists in it,
  // not simply to its first page.
  type_into(dialog_->search_input(), "jump");
  click("nav-group-4");
  EXPECT_EQ(dialog_->page(), Page::Proxies) << "the group's first listed page";
}

TEST_F(Dialog, FileProblemsOnTheNavigationAndTheFooter) {
  FileView file;
  file.path = tmp_.path() / "settings.toml";
  file.text = "[ssh]\nkeepalive = \"x\"\n";
  file.diagnostics = {{"ssh.keepalive", {config::Problem::Kind::Range, {}, 0, 300}, 2}};
  open({}, Page::Ssh, file);
  EXPECT_EQ(text("settings-problems"), "Values in settings.toml that were not applied: 1.");
  click("settings-problems-show");
  EXPECT_EQ(dialog_->page(), Page::ConfigData);
  EXPECT_EQ(text("nav-problems"), "1");
  EXPECT_TRUE(find("config-problem-0"));
  EXPECT_TRUE(find("toml-view"));
  click("open-editor");
  EXPECT_EQ(opened_.back(), file.path);
}

// Over a see-through window nothing the window holds beneath the card shows through it: a
// terminal's text would be read through the labels wherever the compositor does not blur.
TEST_F(Dialog, NothingBeneathShowsThroughTheCard) {
  Settings s;
  s.material = config::settings::Material::Transparent;
  for (const bool blurred : {false, true}) {
    SCOPED_TRACE(blurred ? "blurred" : "plain see-through");
    // The look is installed apart from the dialog and before it is opened, so that the card is
    // built with it. It also outlasts the fixture, which is why the test puts the default look
    // back at the end.
    ui::look::install(ui::prefs::look(s, true, true, blurred));
    open(s, Page::General);
    QWidget* card = need("settings");
    ASSERT_TRUE(card);
    // Paints the card onto a plain colour. With DrawChildren alone Qt does not fill in the window
    // background, so wherever the card is not opaque the colour beneath stays in the pixel.
    auto over = [&](QColor beneath) {
      QImage img(card->size(), QImage::Format_ARGB32_Premultiplied);
      img.fill(beneath);
      card->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
      return img;
    };
    const QImage on_red = over(Qt::red), on_blue = over(Qt::blue);
    // The same pixel over red and over blue can only be equal if nothing beneath came through. The
    // points lie in the middle, near the left edge and near the lower right corner.
    for (const QPoint at : {QPoint(card->width() / 2, card->height() / 2), QPoint(6, 200),
                            QPoint(card->width() - 6, card->height() - 30)})
      EXPECT_EQ(on_red.pixel(at), on_blue.pixel(at)) << at.x() << "," << at.y();
  }
  ui::look::install(ui::prefs::look(Settings{}, true, false));
}

TEST_F(Dialog, DiagnosticsCountsCrashReports) {
  FileView file;
  file.path = tmp_.path() / "settings.toml";
  std::filesystem::create_directories(tmp_.path() / "logs" / "crashes");
  // Two of the three end in .txt and only those count as reports, hence the 2 expected below.
  for (const char* n : {"a.txt", "b.txt", "c.log"})
    tarnwick::testing::write_file(tmp_.path() / "logs" / "crashes" / n, "x");
  open({}, Page::Diagnostics, file);
  EXPECT_TRUE(shows("2 in the log folder's crashes; never uploaded."));
  click("debug-log");
  EXPECT_TRUE(dialog_->working().debug_log);
  // With the folder gone, "open" has to make it again before handing it on.
  std::filesystem::remove_all(tmp_.path() / "logs");
  click("open-logs");
  EXPECT_TRUE(std::filesystem::is_directory(tmp_.path() / "logs"));
}

// The umask most desktops run with, for the length of a test.
struct Umask {
  // umask() sets the new mask and returns the former one, which the destructor puts back even when
  // an ASSERT leaves the test early. The mask belongs to the whole process, so it must not leak
  // into other tests.
  mode_t old;
  explicit Umask(mode_t m) : old(::umask(m)) {}
  ~Umask() { ::umask(old); }
};

// The mask drops the file type bits that st_mode also carries, so a private directory compares
// equal to plain 0700.
mode_t mode_of(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

TEST_F(Dialog, TheFoldersItMakesAreTheUsersAlone) {
  // Session logs hold everything typed and shown; logs and crash reports name hosts and paths.
  Umask everyone_reads(022);
  FileView file;
  file.path = tmp_.path() / "settings.toml";
  open({}, Page::TerminalBasics, file);
  click("log-dir-open");
  open({}, Page::Diagnostics, file);
  // The crashes folder goes first, so logs is made as its parent on the way. The parent has to be
  // private too, not just the folder asked for.
  click("open-crashes");
  click("open-logs");
  for (const char* made : {"session-logs", "logs", "logs/crashes"}) {
    SCOPED_TRACE(made);
    EXPECT_EQ(mode_of(tmp_.path() / made), 0700u);
  }
}

// Two editors for one value: the text box and the pop-up picker. Each valid change in one shows in
// the other, but the picker does not take over an unfinished text and a typed short form is not
// rewritten.
TEST_F(Dialog, TheFramePickerAndItsTextFollowEachOther) {
  open({}, Page::WorkspaceBasics);
  pick("frame-color", 1);
  QLineEdit* input = dialog_->frame_color().input();
  type_into(input, "12");
  EXPECT_TRUE(find("frame-color-bad"));
  // The pointer is used to the end of the test, across changes from both sides. That holds only
  // because none of them rebuilds the page.
  auto* picker = need<ui::ColorPicker>("frame-color-swatch");
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->rgb(), 0x3DAA78u) << "the colour in effect";

  click("frame-color-swatch");
  ASSERT_TRUE(picker->popup_open());
  auto* square = need("frame-color-swatch-square");
  ASSERT_TRUE(square);
  QTest::mouseClick(square, Qt::LeftButton, {}, QPoint(1, 0));  // the top: white
  settle();
  EXPECT_EQ(dialog_->working().focus_frame_color, "#FFFFFF");
  EXPECT_EQ(input->text(), "#FFFFFF") << "the text follows the picker";
  EXPECT_FALSE(dialog_->frame_color().invalid());
  EXPECT_FALSE(find("frame-color-bad"));
  EXPECT_TRUE(picker->popup_open()) << "the page was not rebuilt under the pointer";
  EXPECT_FALSE(dimmed("settings-apply"));

  // Escape takes one layer at a time: here the pop-up goes and no Close is sent.
  dialog_->escape();
  settle();
  EXPECT_FALSE(picker->popup_open()) << "the pop-up goes first";
  EXPECT_TRUE(events_.empty());

  // The short form doubles each digit: #00f is #0000FF. The working copy and the picker get the
  // long form while the box keeps the short one.
  type_into(input, "#00f");
  EXPECT_EQ(picker->rgb(), 0x0000FFu) << "the picker follows the text";
  EXPECT_EQ(input->text(), "#00f") << "what the user typed stays";
  EXPECT_EQ(dialog_->working().focus_frame_color, "#0000FF");
  click("settings-save");
  ASSERT_EQ(count<event::Save>(), 1u);
  EXPECT_EQ(std::get<event::Save>(events_.back()).settings.focus_frame_color, "#0000FF");
}

TEST_F(Dialog, SaveChecksTheIconColoursLast) {
  using config::settings::IconColor;
  // What the box holds decides, in the modes that use it. A text in the settings file that is no
  // colour is shown as the theme's colour and written back as it stands: it blocks nothing, so a
  // hand-edited file never keeps every other change from being saved.
  struct Case {
    // Names the case in failure messages, as all cases share one loop.
    const char* name;
    IconColor mode;
    std::vector<const char*> typed;  // into the icon colour box, in turn
    // Put a bad text into that box as well, so that two fields are wrong and the order of the
    // checks shows.
    bool frame_bad, scrollback_bad;
    std::optional<Page> shown;  // none: saved
  };
  // The icon colour alone blocks in the first two cases. "mended" shows that only the box's last
  // text counts, "not in effect" that a mode without the box ignores it. The two "first" cases add
  // an earlier field, whose page then wins. In the "stored" cases nothing is typed, so Save goes
  // through.
  const Case cases[] = {
      {"custom", IconColor::Custom, {"#12"}, false, false, Page::InterfaceIcons},
      {"by tool", IconColor::Tool, {"#12345"}, false, false, Page::InterfaceIcons},
      {"mended", IconColor::Custom, {"#12", "#123456"}, false, false, std::nullopt},
      {"not in effect", IconColor::Gray, {"#12"}, false, false, std::nullopt},
      {"frame first", IconColor::Custom, {"#12"}, true, false, Page::WorkspaceBasics},
      {"scrollback first", IconColor::Tool, {"#12345"}, false, true, Page::TerminalBasics},
      {"stored custom", IconColor::Custom, {}, false, false, std::nullopt},
      {"stored by tool", IconColor::Tool, {}, false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    Settings s;
    s.icons.color = c.mode;
    // This and the last tool colour below are no valid colours, and they are there in every case.
    // Only what is typed on top of them may block.
    s.icons.custom = "#12";
    s.icons.tools = {{"files", "#D9A441"}, {"terminal", "#6E9"}, {"custom:grafana", "#12345"}};
    s.focus_frame_color = "#3DAA78";
    // events_ outlives open(), so without this the Save of an earlier case would be counted again.
    events_.clear();
    open(s, Page::General);
    // The page showing is General, so the boxes are filled by setText(), which needs no focus.
    for (const char* text : c.typed) dialog_->icon_color_edit().input()->setText(text);
    settle();
    if (c.frame_bad) dialog_->frame_color().input()->setText("12");
    if (c.scrollback_bad) dialog_->scrollback_input()->setText("x");
    click("settings-save");
    if (c.shown) {
      EXPECT_EQ(dialog_->page(), *c.shown) << c.name;
      EXPECT_TRUE(events_.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(count<event::Save>(), 1u) << c.name;
    const auto& saved = std::get<event::Save>(events_.back()).settings.icons;
    // With nothing typed, the stored texts have to come out exactly as they went in, the invalid
    // ones included; neither dropped nor replaced by the theme's colour.
    if (c.typed.empty()) {
      EXPECT_EQ(saved.custom, "#12") << c.name;
      EXPECT_EQ(saved.tools, s.icons.tools) << c.name;
    } else if (c.mode == IconColor::Custom) {
      EXPECT_EQ(saved.custom, "#123456") << c.name;
    }
  }
}

// The card judges the typed path at once and enables Use and Move only for a usable target. It
// moves nothing itself: both buttons just send a request, and the form stays open.
TEST_F(Dialog, TheDataCardJudgesTheFolderAndAsksTheShell) {
  namespace fs = std::filesystem;
  const fs::path data = tmp_ / "data";
  fs::create_directories(data);
  tarnwick::testing::write_file(data / "settings.toml", "");
  // Never created: a folder that does not exist yet is an acceptable target.
  const fs::path fresh = tmp_ / "fresh";
  where_ = config::location::Located{data, config::location::Source::Custom};
  open({}, Page::ConfigData);
  EXPECT_EQ(text("data-dir"), dialogs::dialog::tilde(data.string()));
  EXPECT_EQ(text("data-source"), "A chosen place (recorded in location.toml in the usual place)");
  EXPECT_EQ(text("data-next-start"), "Changes take effect when Tarnwick Terminal starts again.");
  click("data-open");
  EXPECT_EQ(opened_, std::vector<fs::path>{data});

  EXPECT_FALSE(find("data-input"));
  click("data-change");
  auto* input = need<QLineEdit>("data-input");
  ASSERT_TRUE(input);
  EXPECT_TRUE(input->hasFocus());
  EXPECT_FALSE(find("data-change")) << "while the form is open";
  EXPECT_FALSE(find("data-message")) << "nothing typed, nothing said";
  EXPECT_TRUE(dimmed("data-use"));
  EXPECT_TRUE(dimmed("data-move"));
  click("data-move");
  EXPECT_TRUE(events_.empty()) << "a dimmed button does nothing";

  // Each key is judged as it comes, and the message checked is the one for the full path. The
  // current directory is refused as a target, for there would be nothing to do.
  type_into(input, QString::fromStdString(data.string()));
  EXPECT_EQ(text("data-message"), "This is the data directory now.");
  EXPECT_TRUE(dimmed("data-use"));
  type_into(input, QString::fromStdString(fresh.string()));
  EXPECT_EQ(input->text().toStdString(), fresh.string()) << "every key reached the box";
  EXPECT_EQ(text("data-message"), "Target: " + fresh.string());
  EXPECT_FALSE(dimmed("data-use"));
  EXPECT_FALSE(dimmed("data-move"));
  click("data-move");
  click("data-use");
  ASSERT_EQ(events_.size(), 2u);
  EXPECT_EQ(std::get<event::DataDirRequest>(events_[0]).action,
            (DataDirAction{DataDirAction::Kind::Move, fresh}));
  EXPECT_EQ(std::get<event::DataDirRequest>(events_[1]).action,
            (DataDirAction{DataDirAction::Kind::Use, fresh}));
  EXPECT_TRUE(find("data-input")) << "the form stays open after a request";

  // A folder picked fills the box; one picked after Cancel is dropped.
  click("data-browse");
  ASSERT_EQ(picks_.size(), 1u);
  picks_.back()(tmp_ / "picked");
  settle();
  EXPECT_EQ(input->text().toStdString(), (tmp_ / "picked").string());
  EXPECT_EQ(text("data-message"), "Target: " + (tmp_ / "picked").string());
  click("data-browse");
  click("data-cancel");
  EXPECT_FALSE(find("data-input"));
  // A new form is opened before the old answer arrives. An answer checked only against "is a form
  // open" would land in it, so it has to be tied to the form that asked.
  click("data-change");
  ASSERT_EQ(picks_.size(), 2u);
  picks_.back()(tmp_ / "late");
  settle();
  // Looked up again, since the earlier box went with the cancelled form.
  auto* again = need<QLineEdit>("data-input");
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->text().isEmpty()) << "a new form, not the one the picker was for";
}

TEST_F(Dialog, TheDataCardByWhereTheDataCameFrom) {
  namespace fs = std::filesystem;
  fs::create_directories(tmp_ / "empty");
  // The environment variable fixes the directory, so the card offers no change, yet the folder can
  // still be opened.
  where_ = config::location::Located{tmp_ / "data", config::location::Source::Env};
  open({}, Page::ConfigData);
  EXPECT_FALSE(find("data-change")) << "the environment decides";
  // rfind with position 0 asks whether the text begins so; the rest of the sentence is left free.
  EXPECT_EQ(text("data-source").rfind("Set by the TARNWICK_CONFIG_DIR", 0), 0u);
  click("data-open");
  EXPECT_EQ(opened_.size(), 1u);

  where_ = config::location::Located{tmp_ / "data", config::location::Source::Portable};
  open({}, Page::ConfigData);
  click("data-change");
  EXPECT_TRUE(find("data-portable"));
  auto* input = need<QLineEdit>("data-input");
  ASSERT_TRUE(input);
  type_into(input, QString::fromStdString((tmp_ / "empty").string()));
  EXPECT_TRUE(dimmed("data-use")) << "portable data is always used where it is";
  EXPECT_FALSE(dimmed("data-move"));
}

namespace va = model::vault_action;

// What the Vault page asked of the shell, in order, by the action's name and its id.
std::vector<std::string> vault_asks(const std::vector<SettingsEvent>& events) {
  // Indexed by the action's position in its variant, so the names must stand in the order of the
  // alternatives. Adding or moving an alternative means doing the same here.
  static constexpr const char* names[] = {"SetUp",     "Unlock",    "Lock",     "Change",
                                          "DeviceOn",  "DeviceOff", "Recovery", "Forget",
                                          "RemoveKey", "Clear"};
  std::vector<std::string> out;
  for (const auto& e : events) {
    const auto* v = std::get_if<event::VaultRequest>(&e);
    if (!v) continue;
    std::string s = names[v->action.index()];
    // Only these two actions concern a single entry, and their id goes after the name: "Forget
    // cred:7:passphrase".
    if (const auto* f = std::get_if<va::Forget>(&v->action)) s += " " + f->secret_id;
    if (const auto* r = std::get_if<va::RemoveKey>(&v->action)) s += " " + r->key_id;
    out.push_back(s);
  }
  return out;
}

// The page shows the last summary it was given and sends requests; it does not touch the vault. So
// a click alone alters neither the lists nor the switch, and each new state in this test comes
// through set_vault_info().
TEST_F(Dialog, TheVaultPageAsksTheShellAndShowsOnlyItsSummary) {
  using Asks = std::vector<std::string>;
  open({}, Page::VaultPage);
  EXPECT_TRUE(find("vault-none"));
  for (const char* absent : {"vault-state", "vault-saved", "vault-keys", "vault-clear"})
    EXPECT_FALSE(find(absent)) << absent;
  click("vault-setup");
  EXPECT_EQ(vault_asks(events_), Asks{"SetUp"});

  model::VaultInfo info;
  info.exists = info.unlocked = true;
  info.saved = {{"conn:5:password", "web", "Password · ann@web.example"},
                {"cred:7:passphrase", "Credential: ops", "Key passphrase · root · 0 connections"}};
  config::StoredKey used{.id = "00000000000000aa",
                         .name = "laptop",
                         .algorithm = "ssh-ed25519",
                         .fingerprint = "SHA256:abc",
                         .public_key = "ssh-ed25519 AAAAC3Nz laptop"};
  // No public key, algorithm or fingerprint: the row has to make do with what is known and offers
  // no copy button.
  config::StoredKey spare{.id = "00000000000000bb", .name = "old", .encrypted = true};
  // The number with each key is how many connections use it. One in use cannot be removed, so the
  // first key's button is dimmed and the second's is not.
  info.keys = {{used, 1}, {spare, 0}};
  dialog_->set_vault_info(info);
  settle();
  EXPECT_EQ(text("vault-state"), "Unlocked");
  EXPECT_EQ(text("key-0-detail"), "ED25519 · SHA256:abc · used by 1 connection");
  EXPECT_EQ(text("key-1-detail"), "Encrypted PEM key · used by 0 connections");
  EXPECT_TRUE(shows("Saved passwords (2)") && shows("Private keys in the vault (2)"));
  EXPECT_FALSE(find("key-pub-1")) << "no public text, nothing to copy";
  EXPECT_FALSE(find("vault-recovery")) << "only with the device key on";
  EXPECT_TRUE(dimmed("key-del-0"));

  events_.clear();
  click("key-pub-0");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "ssh-ed25519 AAAAC3Nz laptop");
  click("key-del-0");  // still used: nothing goes
  click("key-del-1");
  click("vault-del-1");
  click("vault-lock");
  click("vault-device");
  click("vault-change");
  // The used key left no request, though its button was clicked. The ids are those of the entries
  // in the summary, not the row numbers in the element ids.
  EXPECT_EQ(vault_asks(events_), (Asks{"RemoveKey 00000000000000bb", "Forget cred:7:passphrase",
                                       "Lock", "DeviceOn", "Change"}));
  EXPECT_FALSE(on("vault-device")) << "the switch turns only when the summary says so";

  // The lists and the state change only with the next summary.
  info.unlocked = false;
  // Now the summary says the device key is on, so the same switch that sent DeviceOn before sends
  // DeviceOff below.
  info.device_key = true;
  info.saved.clear();
  info.keys.clear();
  dialog_->set_vault_info(info);
  settle();
  EXPECT_EQ(text("vault-state"), "Locked");
  EXPECT_TRUE(on("vault-device"));
  EXPECT_TRUE(shows("No saved passwords yet."));
  events_.clear();
  click("vault-unlock");
  click("vault-recovery");
  click("vault-device");
  EXPECT_EQ(vault_asks(events_), (Asks{"Unlock", "Recovery", "DeviceOff"}));
}

// A vault file that could not be opened is no invitation to make a new vault: the page says what
// happened to it, and offers the set-up only where a new file can go.
TEST_F(Dialog, TheVaultPageTellsWhyTheVaultFileCouldNotBeOpened) {
  open({}, Page::VaultPage);
  model::VaultInfo info;
  info.problem = "vault.json could not be read: kept as /d/vault.json.unreadable-1";
  dialog_->set_vault_info(info);
  settle();
  EXPECT_EQ(text("vault-problem"), *info.problem);
  EXPECT_FALSE(find("vault-none"));
  EXPECT_TRUE(find("vault-setup")) << "the damaged file was moved aside";
  // The problem is still told, but with no room for a new file the set-up button has to go.
  info.may_set_up = false;
  dialog_->set_vault_info(info);
  settle();
  EXPECT_TRUE(find("vault-problem"));
  EXPECT_FALSE(find("vault-setup")) << "the file is still where a new vault would go";
}

TEST_F(Dialog, TheVaultPageConfirmsAClearAndKeepsTheIdleLockInTheWorkingCopy) {
  using Asks = std::vector<std::string>;
  open({}, Page::VaultPage);
  model::VaultInfo info;
  info.exists = true;
  dialog_->set_vault_info(info);
  settle();

  click("vault-clear");
  EXPECT_TRUE(find("vault-clear-yes"));
  EXPECT_TRUE(events_.empty()) << "the first press only asks";
  click("vault-clear-no");
  EXPECT_FALSE(find("vault-clear-yes"));
  click("vault-clear");
  // The open question belongs to the dialog, not to the page's widgets, so it is still there when
  // the page is built again.
  dialog_->go(Page::General);
  dialog_->go(Page::VaultPage);
  settle();
  EXPECT_TRUE(find("vault-clear-yes")) << "a page change keeps the confirmation";
  click("vault-clear-yes");
  EXPECT_EQ(vault_asks(events_), Asks{"Clear"});
  // A summary without a vault ends the question: there is nothing left to clear. Otherwise it
  // would still be open when the next vault appears.
  dialog_->set_vault_info({});
  settle();
  EXPECT_FALSE(dialog_->confirm_clear());
  EXPECT_TRUE(find("vault-setup"));

  dialog_->set_vault_info(info);
  settle();
  EXPECT_EQ(chosen("lock-after"), 2u) << "30 min by default";
  pick("lock-after", 0);
  EXPECT_EQ(dialog_->working().lock_after, config::settings::LockAfter::EveryUse);
  // The idle lock is an ordinary setting: the choice stays in the working copy, and the baseline
  // keeps the old value until it is saved.
  EXPECT_EQ(dialog_->baseline().lock_after, config::settings::LockAfter::ThirtyMinutes);
  EXPECT_EQ(vault_asks(events_), Asks{"Clear"}) << "nothing goes to the shell before Save";
}

}  // namespace
}  // namespace tarnwick::settings
