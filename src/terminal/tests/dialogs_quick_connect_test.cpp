// The quick-connect palette: its rows and targets as plain values over a temporary HOME's
// ~/.ssh/config, and the widget on a real window's stack driven by keys and the pointer.

#include "terminal/dialogs/quick_connect.hpp"

#include <QLineEdit>
#include <QRegularExpression>

#include "terminal/app/assets.hpp"
#include "terminal/tests/modals_fixture.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "testing/process.hpp"
#include "testing/scoped_env.hpp"

namespace tarnwick::dialogs::quick {
namespace {

using Kind = Row::Kind;

// Leaving last out makes an entry that was never connected. Two such entries have no time to sort
// by, so their order in the palette falls to the name.
config::Connection saved(std::uint64_t id, std::string name, std::string host,
                         std::string user = "root", std::optional<std::uint64_t> last = {}) {
  config::Connection c;
  c.id = id;
  c.name = std::move(name);
  c.host = std::move(host);
  c.user = std::move(user);
  c.last_connected = last;
  return c;
}

// Every entry gets the same second value, so the rows these tests expect follow from the order of
// the texts alone.
config::Recent recents(std::initializer_list<const char*> texts) {
  config::Recent r;
  for (const char* t : texts) r.recent.push_back({t, 1});
  return r;
}

// A HOME of its own with this ~/.ssh/config, for the life of the object.
class Home {
 public:
  // The old HOME is copied into a string before setenv runs, because the pointer getenv returns
  // need not stay valid after the environment changes. An unset HOME leaves old_ empty. USER is
  // fixed as well, since an address typed without a user takes its name: "web" becomes
  // "ann@web:22".
  explicit Home(const std::string& ssh_config) {
    const char* was = std::getenv("HOME");
    if (was) old_ = was;
    std::filesystem::create_directories(dir_ / ".ssh");
    tarnwick::testing::write_file(dir_ / ".ssh/config", ssh_config);
    ::setenv("HOME", dir_.path().c_str(), 1);
    user_.emplace("USER", "ann");
  }
  // An unset HOME is unset again rather than set to an empty string. The body runs before the
  // members are destroyed, so HOME no longer points at the temporary directory when dir_ goes.
  ~Home() {
    if (old_)
      ::setenv("HOME", old_->c_str(), 1);
    else
      ::unsetenv("HOME");
  }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  tarnwick::testing::TempDir dir_{"tarnwick-home"};
  std::optional<std::string> old_;
  std::optional<tarnwick::testing::ScopedEnv> user_;
};

const char* kConfig =
    "Host prod prod-db prod-web\n  User deploy\n"
    "Host prod-db\n  HostName 10.0.0.5\n  Port 2200\n"
    "Host inner\n  ProxyJump bastion\n"
    "Host piped\n  ProxyCommand nc %h %p\n"
    "Host *.lan\n  User lan\n";

TEST(QuickRows, TargetsAndTheirNotes) {
  // Home has to exist before load_default, which reads the configuration found under HOME.
  Home home(kConfig);
  const auto ssh = config::SshConfig::load_default();
  struct Case {
    const char* text;
    Target target;
    std::optional<Note> note;
  };
  using TK = Target::Kind;
  using NK = Note::Kind;
  // What is typed wins over the configuration, part by part: "root@prod-db:22" replaces both
  // deploy and 2200 but still gets the HostName 10.0.0.5. Telnet addresses get port 23 when none
  // is given, a lower-case scheme and no trailing slash. A host behind a ProxyJump or ProxyCommand
  // yields that setting's raw text, with %h and %p not filled in.
  const Case cases[] = {
      {"telnet://box", {TK::Address, "telnet://box:23"}, Note{NK::Target, "→ telnet://box:23"}},
      {"TELNET://bob@box:2323/",
       {TK::Address, "telnet://bob@box:2323"},
       Note{NK::Target, "→ telnet://bob@box:2323"}},
      {"prod-db",
       {TK::Address, "deploy@10.0.0.5:2200"},
       Note{NK::Target, "→ deploy@10.0.0.5:2200"}},
      {"root@prod-db:22",
       {TK::Address, "root@10.0.0.5:22"},
       Note{NK::Target, "→ root@10.0.0.5:22"}},
      {"ann@web:22", {TK::Address, "ann@web:22"}, std::nullopt},  // already what it reaches
      {"web", {TK::Address, "ann@web:22"}, Note{NK::Target, "→ ann@web:22"}},
      {"inner", {TK::NeedsJump, "bastion"}, Note{NK::NeedsJump, ""}},
      {"piped", {TK::NeedsJump, "nc %h %p"}, Note{NK::NeedsJump, ""}},
      {"not an address", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    const Target got = target_of(ssh, c.text);
    EXPECT_EQ(got, c.target) << c.text;
    EXPECT_EQ(target_note(c.text, got), c.note) << c.text;
  }
  // The label repeats the text as typed, with no port or resolved host; only a text without the
  // telnet scheme gets "ssh " in front.
  EXPECT_EQ(direct_label("root@web"), "ssh root@web");
  EXPECT_EQ(direct_label("telnet://box"), "telnet://box");
}

TEST(QuickRows, RowsComeSavedThenRecentThenDirect) {
  Home home(kConfig);
  // The names and hosts are chosen to match by different fields: "prod" finds entry 2 through its
  // host, not its name. Entries 1 and 3 share the time 10, so only their names can order them.
  std::vector<config::Connection> cat = {saved(1, "web old", "web1", "root", 10),
                                         saved(2, "db", "prod-db.example", "root", 50),
                                         saved(3, "alpha web", "h3", "root", 10)};
  struct Case {
    const char* typed;
    std::vector<Row> rows;
  };
  // In the blank case entry 2 leads with time 50, then "alpha web" comes before "web old" at time
  // 10. "root@WEB1:22" finds entry 1 whatever the letter case and keeps the typed spelling in its
  // direct row. "no such thing" is not an address, so it gets no direct row. The last field of a
  // direct row is true for an alias from the configuration.
  const Case cases[] = {
      // Blank: every saved one, latest first then by name, then every recent; nothing direct.
      {"  ",
       {{Kind::Saved, 2},
        {Kind::Saved, 3},
        {Kind::Saved, 1},
        {Kind::Recent, 0, "root@web1"},
        {Kind::Recent, 0, "prod"}}},
      // An exact recent text hides the typed row; aliases that begin with it follow.
      {"prod",
       {{Kind::Saved, 2},
        {Kind::Recent, 0, "prod"},
        {Kind::Direct, 0, "prod-db", true},
        {Kind::Direct, 0, "prod-web", true}}},
      {"root@WEB1:22", {{Kind::Saved, 1}, {Kind::Direct, 0, "root@WEB1:22", false}}},
      {"zzz", {{Kind::Direct, 0, "zzz", false}}},
      {"no such thing", {}},
  };
  // One State serves all cases, so each typed call must rebuild the rows from the full lists and
  // put the highlight back on row 0.
  State s(cat, recents({"root@web1", "prod"}), config::SshConfig::load_default(), false, true);
  for (const auto& c : cases) {
    s.typed(c.typed);
    EXPECT_EQ(s.rows(), c.rows) << "'" << c.typed << "'";
    EXPECT_EQ(s.selected(), 0u);
  }
}

TEST(QuickRows, HighlightWrapsOpensAndStaysInRangeWhenRecentsGo) {
  // An empty configuration keeps aliases out, so the four rows are the one saved connection and
  // three recents.
  Home home("");
  State s({saved(1, "web", "web1")}, recents({"a@x", "b@x", "c@x"}),
          config::SshConfig::load_default(), false, false);
  ASSERT_EQ(s.rows().size(), 4u);
  s.step(-1);
  EXPECT_EQ(s.selected(), 3u);
  s.step(1);
  EXPECT_EQ(s.selected(), 0u);
  // The argument of open is passed on in the event. Row 0 is the saved connection and is reported
  // by id; a recent row, as below, is reported by its text as OpenDirect.
  EXPECT_EQ(s.open(false), QuickEvent(OpenSaved{1, false}));
  s.step(1);
  EXPECT_EQ(s.open(true), QuickEvent(OpenDirect{"a@x", true}));

  s.select(3);
  // The highlight was on row 3 of four. With one recent left there are two rows, so it is pulled
  // back to row 1.
  s.set_recent(recents({"a@x"}));
  EXPECT_EQ(s.selected(), 1u);  // the last row left
  s.set_recent({});
  EXPECT_EQ(s.selected(), 0u);
  s.typed("nothing matches this");
  // Without rows open gives no event, and a step has nothing to wrap around and leaves the
  // highlight at 0.
  EXPECT_FALSE(s.open(false));
  s.step(1);
  EXPECT_EQ(s.selected(), 0u);
}

// The palette only reports what the user asks for and the fixture only records it. Nothing here
// acts on the events, so the card stays open after Enter or Escape and its lists keep their rows
// after a removal is reported.
class QuickPalette : public modals::testing::Window {
 protected:
  // Assigning sub replaces the subscription to an earlier palette, while events keeps growing
  // until a test clears it.
  std::shared_ptr<QuickConnect> show(std::vector<config::Connection> cat, config::Recent recent,
                                     bool has_workspace = true) {
    auto d = QuickConnect::make(std::move(cat), std::move(recent), false, has_workspace);
    sub = d->events().subscribe([this](const QuickEvent& e) { events.push_back(e); });
    stack.push(modal(d));
    return d;
  }
  QWidget* card() const { return stack.card_box(); }
  // The result is a snapshot, so it has to be taken again after each change to the card.
  // Visibility is judged relative to w, which leaves out texts hidden somewhere inside it.
  std::vector<std::string> texts(QWidget* w) const {
    std::vector<std::string> out;
    // By C++ type: the text widget has no meta-object of its own for Qt's lookups.
    for (auto* child : w->findChildren<QWidget*>()) {
      auto* t = dynamic_cast<ui::controls::Text*>(child);
      if (t && t->isVisibleTo(w)) out.push_back(t->text());
    }
    return out;
  }

  Home home_{kConfig};
  modals::Stack stack{&window};
  std::vector<QuickEvent> events;
  // Declared last and so destroyed first, before the events vector that its callback writes to.
  content::Subscription sub;
};

TEST_F(QuickPalette, ArrowsWrapInsideTheCardAndEnterOpensTheHighlight) {
  // The rows are "db", "web" and "a@x". Up wraps from 0 to 2, the first Down wraps back to 0 and
  // the second reaches 1, which is "web" with id 1. Control turns the flag of the event to true.
  auto d = show({saved(1, "web", "web1"), saved(2, "db", "db1")}, recents({"a@x"}));
  EXPECT_EQ(focused(), d->input());
  key(Qt::Key_Up);
  EXPECT_EQ(d->state().selected(), 2u);
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  EXPECT_EQ(d->state().selected(), 1u);
  key(Qt::Key_Return, Qt::ControlModifier);
  key(Qt::Key_Escape);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], QuickEvent(OpenSaved{1, true}));  // "db" sorts before "web"
  EXPECT_EQ(events[1], QuickEvent(Close{}));
  // The highlighted row carries the Enter hint and, for a recent row, its remove button.
  d->select(2);
  QWidget* recent = d->row_widget(2);
  ASSERT_TRUE(recent);
  EXPECT_TRUE(find(recent, QStringLiteral("quick-forget-2")));
  EXPECT_TRUE(find(recent, QStringLiteral("quick-enter")));
  EXPECT_FALSE(find(d->row_widget(0), QStringLiteral("quick-enter")));
}

TEST_F(QuickPalette, GroupsNotesAndTheRemoveButton) {
  auto d = show({saved(1, "web", "web1")}, recents({"inner", "a@x"}));
  type(QStringLiteral("prod"));
  // Neither the saved entry nor the recents contain "prod", so only the direct group is left. The
  // alias sets a user but no HostName or port, hence deploy@prod:22.
  auto all = texts(card());
  // The lambda holds all by reference, so assigning a new snapshot to all is enough for later
  // checks.
  auto has = [&](const std::string& s) {
    return std::find(all.begin(), all.end(), s) != all.end();
  };
  EXPECT_TRUE(has("Connect directly"));
  EXPECT_TRUE(has("ssh prod"));
  EXPECT_TRUE(has("~/.ssh/config alias"));
  EXPECT_TRUE(has("→ deploy@prod:22"));
  EXPECT_FALSE(has("Saved connections"));

  d->input()->clear();
  all = texts(card());
  EXPECT_TRUE(has("Saved connections"));
  EXPECT_TRUE(has("Clear"));
  EXPECT_FALSE(has("Connect directly"));
  // The note comes from the recent "inner", which the configuration puts behind a ProxyJump.
  EXPECT_TRUE(has(std::string(i18n::t(i18n::Key::quick_needs_jump))));

  // The remove button stops its click: only the removal is reported.
  d->select(1);
  QWidget* forget = find(card(), QStringLiteral("quick-forget-1"));
  ASSERT_TRUE(forget);
  click(forget);
  click(find(card(), QStringLiteral("quick-clear")));
  // Exactly two events also shows that the row under the remove button did not take the click and
  // open "inner".
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], QuickEvent(ForgetRecent{"inner"}));
  EXPECT_EQ(events[1], QuickEvent(ClearRecent{}));
}

TEST_F(QuickPalette, APortOutOfRangeIsNamedNotLeftAsNoMatch) {
  auto d = show({saved(1, "web", "web1")}, {});
  // 70000 is above 65535, so the text gives no row to open, and the card shows the reason in place
  // of the usual empty message.
  type(QStringLiteral("host:70000"));
  auto all = texts(card());
  auto has = [&](const std::string& s) {
    return std::find(all.begin(), all.end(), s) != all.end();
  };
  EXPECT_TRUE(has("Port must be 1–65535."));
  EXPECT_FALSE(has(std::string(i18n::t(i18n::Key::quick_empty))));
  key(Qt::Key_Return);
  EXPECT_TRUE(events.empty()) << "nothing to open";
  d->input()->setText(QStringLiteral("zzz-nothing"));
  all = texts(card());
  EXPECT_FALSE(has("Port must be 1–65535."));
}

TEST_F(QuickPalette, AThousandsLongListBuildsOnlyTheRowsInView) {
  std::vector<config::Connection> cat;
  for (std::uint64_t i = 1; i <= 5000; ++i)
    cat.push_back(saved(i, "host " + std::to_string(i), "h"));
  auto d = show(std::move(cat), {});
  EXPECT_EQ(d->state().rows().size(), 5000u);
  EXPECT_TRUE(d->row_widget(0));
  EXPECT_FALSE(d->row_widget(4999));
  // 40 is a loose upper bound on the rows built, not the number that fits the card.
  EXPECT_LT(card()->findChildren<QWidget*>(QRegularExpression("^quick-row-")).size(), 40);
  // No row under the pointer, which would take the highlight when the list scrolls under it.
  QCursor::setPos(window.mapToGlobal(QPoint(2, 2)));
  // setPos moves the cursor itself; this call also delivers the move to the window, so that no row
  // still counts as being under the pointer.
  QTest::mouseMove(window.windowHandle(), QPoint(2, 2));
  key(Qt::Key_Up);  // wraps to the last row, which comes into view
  EXPECT_EQ(d->state().selected(), 4999u);
  EXPECT_TRUE(d->row_widget(4999));
}

TEST_F(QuickPalette, ClickingARowOpensItAndTheCheckBoxFlips) {
  auto d = show({saved(1, "web", "web1"), saved(2, "db", "db1")}, {}, false);
  // "db" sorts first, so row 1 is "web" with id 1. The click is sent to the window, which is why
  // the row's centre is mapped to window coordinates; Control acts as it does with Enter.
  QWidget* row = d->row_widget(1);
  ASSERT_TRUE(row);
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::ControlModifier,
                    in_window(row, row->rect().center()));
  // The same widget is clicked twice, so it must survive the first click. The box starts unticked,
  // which makes the reports true and then false.
  auto* save = find(card(), QStringLiteral("quick-save"));
  ASSERT_TRUE(save);
  click(save);
  click(save);
  auto all = texts(card());
  EXPECT_NE(std::find(all.begin(), all.end(), "Enter: new workspace"), all.end());
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], QuickEvent(OpenSaved{1, true}));
  EXPECT_EQ(events[1], QuickEvent(SaveDirect{true}));
  EXPECT_EQ(events[2], QuickEvent(SaveDirect{false}));
}

// The palette with three groups and a jump-host note, in both looks; with TARNWICK_SHOT_DIR set
// the pictures are written there.
TEST_F(QuickPalette, DrawnInBothLooks) {
  ui::controls::set_asset_source(&app::assets::Assets::load);  // the program's icons
  // The look is shared by the whole program, so it is kept here and installed again at the end.
  // The loop checks with EXPECT, which does not leave the test early, so a failed check does not
  // skip that step.
  const ui::Look before = ui::look::current();
  for (const auto* p : {&theme::DARK, &theme::LIGHT}) {
    ui::Look look = before;
    look.palette = p;
    look.light = p == &theme::LIGHT;
    ui::look::install(look);
    auto web = saved(1, "web front", "prod-web.example", "deploy", 30);
    web.color = config::Color::Blue;
    web.short_name = "web";
    auto d = show({web, saved(2, "prod db", "10.0.0.5", "root", 10)},
                  recents({"pro@inner", "prod@box"}));
    // "pro" matches both saved hosts or names, both recents, and the aliases that begin with it,
    // so all three groups are drawn at once; "pro@inner" brings the jump-host note.
    type(QStringLiteral("pro"));
    QApplication::processEvents();
    auto all = texts(card());
    for (const char* heading : {"Saved connections", "Recent", "Connect directly"}) {
      EXPECT_NE(std::find(all.begin(), all.end(), heading), all.end()) << heading;
    }
    EXPECT_EQ(card()->width(), 640);
    const QImage shot = window.grab().toImage();
    // The point lies at the middle of the card, 60 pixels down, and must stay clear of text and
    // icons. It is mapped to the window because the picture is of the window, and it holds for a
    // display scale of 1, as pixelColor counts image pixels.
    EXPECT_EQ(shot.pixelColor(card()->mapTo(&window, QPoint(card()->width() / 2, 60))),
              ui::qcolor(p->surface))
        << "the card is drawn in the look's surface colour";
    if (auto dir = qgetenv("TARNWICK_SHOT_DIR"); !dir.isEmpty()) {
      shot.save(QString::fromLocal8Bit(dir) +
                (look.light ? "/quick-connect-light.png" : "/quick-connect-dark.png"));
    }
    // The next round builds a new palette under its own look, so this one must leave the stack
    // first.
    stack.pop();
    events.clear();
  }
  ui::look::install(before);
}

}  // namespace
}  // namespace tarnwick::dialogs::quick
