// The connection centre offscreen over a real Store in a temporary data folder: what each filter
// shows, the sidebar, the search and its placeholders, the columns by width, the hovered row's
// buttons, double and triple clicks, the toolbar menus and every action's event.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "i18n/i18n.hpp"
#include "terminal/center/connection_center.hpp"
#include "terminal/center/widgets.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/menu.hpp"
#include "terminal/ui/paint.hpp"
#include "testing/process.hpp"

namespace tarnwick::center {
namespace {

using tarnwick::testing::TempDir;

config::Connection ssh(std::uint64_t id, std::string name, std::string group = "") {
  config::Connection c;
  c.id = id;
  c.name = std::move(name);
  c.group = std::move(group);
  c.host = "h" + std::to_string(id);
  c.user = "root";
  return c;
}

config::Connection serial(std::uint64_t id, std::string name) {
  auto c = ssh(id, std::move(name));
  config::SerialOptions s;
  s.device = "/dev/ttyUSB0";
  s.baud = 115200;
  c.protocol = s;
  return c;
}

config::Credential credential(std::uint64_t id, std::string name, std::string user) {
  config::Credential c;
  c.id = id;
  c.name = std::move(name);
  c.user = std::move(user);
  return c;
}

// Sends the mouse events of a click sequence as Qt delivers them: the second press of a quick
// pair arrives as a double-click event, a third one as a plain press again.
void clicks(QWidget* w, QPoint at, int count) {
  for (int i = 0; i < count; ++i) {
    const auto type = i == 1 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
    QMouseEvent press(type, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(w, &release);
  }
}

void move_to(QWidget* w, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, {}, {});
  QCoreApplication::sendEvent(w, &move);
}

class CenterView : public ::testing::Test {
 protected:
  void SetUp() override { i18n::set_locale(i18n::Locale::english()); }

  void make(int width = 1440, int height = 900) {
    ConnectionCenter::Options o;
    o.summary = [](const config::Credential& c, const config::Connections&) {
      return "auth of " + c.name;
    };
    o.profiles = [this] { return profiles; };
    o.default_profile = [] { return std::optional<std::string>("zsh"); };
    o.clock = [this] { return now; };
    view = std::make_unique<ConnectionCenter>(*store, std::move(o));
    sub = view->events().subscribe([this](const CenterEvent& e) { events.push_back(e); });
    view->resize(width, height);
    view->show();
    QCoreApplication::processEvents();
  }

  void fill(std::vector<config::Connection> conns, std::vector<std::string> groups = {},
            std::vector<config::Credential> creds = {}) {
    (void)store->change([&](config::Connections& c) {
      c.connections = std::move(conns);
      c.groups = std::move(groups);
      c.credentials = std::move(creds);
    });
  }

  template <class T>
  T* child(const char* name) {
    return view->findChild<T*>(QString::fromUtf8(name));
  }
  bool shown(const char* name) {
    auto* w = child<QWidget>(name);
    return w && w->isVisible();
  }
  std::vector<std::string> sidebar() const {
    std::vector<std::string> out;
    for (const auto& g : view->frame().groups)
      out.push_back(g.label + ":" + std::to_string(g.count));
    return out;
  }
  QPoint row_point(std::size_t shown_row, int x = 300) const {
    const QRect r = view->row_rect(shown_row);
    return {r.left() + x, r.center().y()};
  }

  TempDir dir{"tarnwick-center"};
  std::unique_ptr<store::Store> store = store::Store::load(dir.path());
  std::vector<workspace::Profile> profiles{{"bash", "Bash", "terminal", "", ""},
                                           {"zsh", "Zsh", "terminal", "", ""}};
  std::chrono::steady_clock::time_point now{std::chrono::seconds(1000)};
  std::unique_ptr<ConnectionCenter> view;
  std::vector<CenterEvent> events;
  content::Subscription sub;
};

TEST_F(CenterView, AnEmptyCatalogueWelcomesWithItsOwnButtons) {
  make();
  const Frame& f = view->frame();
  EXPECT_EQ(f.body, Body::Welcome);
  EXPECT_EQ(f.count, 0u);
  EXPECT_FALSE(shown("center-search"));
  for (const char* id : {"local", "local-more", "import", "new-conn", "local-empty",
                         "local-empty-more", "import-empty", "new-conn-empty"}) {
    EXPECT_TRUE(shown(id)) << id;
  }
  EXPECT_FALSE(shown("new-cred"));
  EXPECT_EQ(sidebar(), std::vector<std::string>{"All connections:0"});

  QTest::mouseClick(child<QWidget>("new-conn-empty"), Qt::LeftButton);
  QTest::mouseClick(child<QWidget>("local-empty"), Qt::LeftButton);
  EXPECT_EQ(events, (std::vector<CenterEvent>{event::NewConnection{""}, event::OpenLocal{}}));

  // The credentials with nothing at all: no search box, "New credential" twice.
  view->select(Credentials{});
  EXPECT_EQ(view->frame().body, Body::CredentialsEmpty);
  EXPECT_FALSE(shown("center-search"));
  EXPECT_TRUE(shown("new-cred"));
  EXPECT_TRUE(shown("new-cred-empty"));
  EXPECT_FALSE(shown("local-empty"));
}

TEST_F(CenterView, SidebarGroupsUngroupedAndAStaleGroup) {
  fill({ssh(1, "a"), ssh(2, "b")});
  make();
  // Without groups, connections without one are not listed apart.
  EXPECT_EQ(sidebar(), std::vector<std::string>{"All connections:2"});

  fill({ssh(1, "a", "web"), ssh(2, "b"), ssh(3, "c", "db")}, {"web", "db"});
  EXPECT_EQ(sidebar(),
            (std::vector<std::string>{"All connections:3", "web:1", "db:1", "Ungrouped:1"}));
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, view->sidebar_rect(3).center());
  EXPECT_EQ(view->state().filter(), Filter(Group{""}));
  EXPECT_EQ(view->frame().title, "Ungrouped");
  ASSERT_EQ(view->frame().rows.size(), 1u);
  // "New connection" under Ungrouped carries no group; under a named group, that group.
  QTest::mouseClick(child<QWidget>("new-conn"), Qt::LeftButton);
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, view->sidebar_rect(1).center());
  EXPECT_TRUE(view->frame().groups[1].active);
  QTest::mouseClick(child<QWidget>("new-conn"), Qt::LeftButton);
  EXPECT_EQ(events,
            (std::vector<CenterEvent>{event::NewConnection{""}, event::NewConnection{"web"}}));

  // The last ungrouped connection gets a group: the entry goes, the filter and its title stay.
  view->select(Group{""});
  fill({ssh(1, "a", "web"), ssh(2, "b", "web"), ssh(3, "c", "db")}, {"web", "db"});
  EXPECT_EQ(sidebar().size(), 3u);
  EXPECT_EQ(view->frame().title, "Ungrouped");
  EXPECT_EQ(view->frame().body, Body::NoMatch);

  // A selected group that is gone falls back to All, marked as selected.
  view->select(Group{"db"});
  fill({ssh(1, "a", "web")}, {"web"});
  EXPECT_EQ(view->state().filter(), Filter(All{}));
  EXPECT_EQ(view->frame().title, "All connections");
  EXPECT_TRUE(view->frame().groups[0].active);

  // Selecting the filter that is current changes nothing.
  view->select(All{});
  EXPECT_EQ(view->frame().rows.size(), 1u);
}

TEST_F(CenterView, SearchCountsAndPlaceholders) {
  fill({ssh(1, "alpha"), ssh(2, "beta"), ssh(3, "alps")}, {},
       {credential(1, "Prod servers", "admin"), credential(2, "Lab", "lab")});
  make();
  auto* search = view->search();
  EXPECT_EQ(search->placeholderText(), "Search name, address, user");
  search->setText("alp");
  EXPECT_EQ(view->frame().count, 2u);
  EXPECT_EQ(view->frame().rows, (std::vector<std::size_t>{0, 2}));
  search->setText("zzz");
  EXPECT_EQ(view->frame().body, Body::NoMatch);
  EXPECT_EQ(view->frame().count, 0u);

  search->setText("ADM");
  view->select(Credentials{});
  EXPECT_EQ(search->text(), "ADM");
  EXPECT_EQ(search->placeholderText(), "Search names and users");
  EXPECT_EQ(view->frame().count, 2u);  // all credentials, whatever the search
  EXPECT_EQ(view->frame().rows, std::vector<std::size_t>{0});
  search->setText("nothing");
  EXPECT_EQ(view->frame().body, Body::NoMatch);
  EXPECT_EQ(view->frame().count, 2u);

  view->select(Group{""});
  EXPECT_EQ(search->placeholderText(), "Search name, address, user");
  search->setPlaceholderText("marker");
  view->select(All{});  // between two connection filters the placeholder is left alone
  EXPECT_EQ(search->placeholderText(), "marker");
}

TEST_F(CenterView, ColumnsFollowTheHostsWidthBeforeTheWindows) {
  fill({ssh(1, "a")});
  make(1440, 900);
  EXPECT_EQ(view->frame().columns, (Columns{true, true, true}));
  struct Case {
    float width;
    Columns columns;
  };
  for (const Case c : {Case{1009, {false, false, false}}, Case{1010, {true, false, false}},
                       Case{1239, {true, false, false}}, Case{1240, {true, true, true}}}) {
    view->set_view_width(c.width);
    EXPECT_EQ(view->frame().columns, c.columns) << c.width;
  }
  view->set_view_width(std::nullopt);
  view->resize(1009, 900);
  EXPECT_EQ(view->frame().columns, (Columns{false, false, false}));
}

TEST_F(CenterView, TheHoveredRowAloneHasItsButtons) {
  auto telnet = ssh(2, "switch");
  telnet.protocol = config::TelnetOptions{};
  fill({ssh(1, "web"), telnet, serial(3, "console")});
  make();
  EXPECT_FALSE(shown("connect"));
  move_to(view.get(), row_point(0));
  EXPECT_EQ(view->hovered(), 1u);
  ASSERT_TRUE(shown("connect"));
  EXPECT_TRUE(shown("files"));
  EXPECT_TRUE(shown("edit"));
  const QRect row = view->row_rect(0);
  auto* connect = child<QWidget>("connect");
  auto* files = child<QWidget>("files");
  auto* edit = child<QWidget>("edit");
  EXPECT_TRUE(row.contains(connect->geometry()));
  EXPECT_LT(connect->geometry().right(), files->geometry().left());
  EXPECT_LT(files->geometry().right(), edit->geometry().left());
  EXPECT_EQ(edit->geometry().right(), row.right() - 12);

  QTest::mouseClick(connect, Qt::LeftButton);
  QTest::mouseClick(files, Qt::LeftButton);
  QTest::mouseClick(edit, Qt::LeftButton);
  EXPECT_EQ(events, (std::vector<CenterEvent>{event::Connect{1}, event::OpenFiles{1},
                                              event::EditConnection{1}}));

  // From row to row: the new row is hovered. Telnet and serial rows have no "Files".
  move_to(view.get(), row_point(1));
  EXPECT_EQ(view->hovered(), 2u);
  EXPECT_TRUE(shown("connect"));
  EXPECT_FALSE(shown("files"));
  move_to(view.get(), row_point(2));
  EXPECT_EQ(view->hovered(), 3u);
  EXPECT_FALSE(shown("files"));
  EXPECT_TRUE(shown("edit"));
  move_to(view.get(), QPoint(600, 5));
  EXPECT_FALSE(view->hovered());
  EXPECT_FALSE(shown("connect"));
}

TEST_F(CenterView, DoubleAndTripleClicksConnectOnce) {
  fill({ssh(1, "web"), ssh(2, "db")});
  make();
  move_to(view.get(), row_point(1));
  clicks(view.get(), row_point(1), 1);
  EXPECT_TRUE(events.empty());
  clicks(view.get(), row_point(1), 2);
  EXPECT_EQ(events, std::vector<CenterEvent>{event::Connect{2}});
  events.clear();
  clicks(view.get(), row_point(0), 3);
  EXPECT_EQ(events, std::vector<CenterEvent>{event::Connect{1}});
  events.clear();
  // Each click of a double click on "Files" is its own, and the row never connects.
  move_to(view.get(), row_point(0));
  auto* files = child<QWidget>("files");
  clicks(files, files->rect().center(), 2);
  EXPECT_EQ(events, (std::vector<CenterEvent>{event::OpenFiles{1}, event::OpenFiles{1}}));
}

TEST_F(CenterView, CredentialRowsAndTheirButtons) {
  std::vector<config::Connection> conns;
  for (std::uint64_t i = 1; i <= 4; ++i) {
    auto c = ssh(i, "c" + std::to_string(i));
    c.protocol = config::SshOptions{config::AuthKind::Credential, i == 1 ? 7u : 8u};
    conns.push_back(c);
  }
  fill(conns, {},
       {credential(7, "one", "u1"), credential(8, "three", "u3"), credential(9, "none", "u0")});
  make();
  view->select(Credentials{});
  ASSERT_EQ(view->frame().body, Body::CredentialsTable);
  ASSERT_EQ(view->frame().rows.size(), 3u);

  clicks(view.get(), view->credential_button(0, false).center(), 1);
  clicks(view.get(), view->credential_button(1, true).center(), 2);
  EXPECT_EQ(events, (std::vector<CenterEvent>{event::EditCredential{7}, event::DeleteCredential{8},
                                              event::DeleteCredential{8}}));
  events.clear();
  clicks(view.get(), row_point(2), 1);
  EXPECT_TRUE(events.empty());
  clicks(view.get(), row_point(2), 3);
  EXPECT_EQ(events, std::vector<CenterEvent>{event::EditCredential{9}});
  events.clear();
  QTest::mouseClick(child<QWidget>("new-cred"), Qt::LeftButton);
  EXPECT_EQ(events, std::vector<CenterEvent>{event::NewCredential{}});
  // The sidebar's entries that are not filters.
  events.clear();
  const std::size_t n = view->frame().groups.size();
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, view->sidebar_rect(n).center());
  EXPECT_EQ(events, std::vector<CenterEvent>{event::NewGroup{}});
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, view->sidebar_rect(0).center());
  EXPECT_EQ(view->state().filter(), Filter(All{}));
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, view->sidebar_rect(n + 1).center());
  EXPECT_EQ(view->state().filter(), Filter(Credentials{}));
}

// A repaint of part of the centre (under a dialog, only the card's part is) draws there exactly
// what a whole repaint draws: nothing it passes over reaches into the part.
TEST_F(CenterView, APartRepaintedDrawsWhatTheWholeDraws) {
  std::vector<config::Connection> conns;
  for (std::uint64_t i = 1; i <= 12; ++i) {
    auto c = ssh(i, "server-" + std::to_string(i), i % 3 == 0 ? "lab" : "");
    c.note = "a note";
    c.protocol = config::SshOptions{config::AuthKind::Credential, 7u};
    conns.push_back(c);
  }
  conns.push_back(serial(20, "console"));
  struct Case {
    const char* name;
    bool filled;
    bool credentials;
  };
  for (const Case& k : {Case{"welcome", false, false}, Case{"connections", true, false},
                        Case{"credentials", true, true}}) {
    SCOPED_TRACE(k.name);
    if (k.filled) fill(conns, {"lab"}, {credential(7, "deploy key", "alice")});
    make(1100, 700);
    if (k.credentials) view->select(Credentials{});
    move_to(view.get(), row_point(1));  // a hovered row draws more than the others
    const QSize size = view->size();
    QImage whole(size, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::magenta);
    view->render(&whole);
    // Bands that cut across every part at sizes that line up with none of them.
    std::vector<QRect> parts;
    for (int y = 0; y < size.height(); y += 23) parts.emplace_back(0, y, size.width(), 23);
    for (int x = 0; x < size.width(); x += 97) parts.emplace_back(x, 0, 97, size.height());
    parts.emplace_back(300, 110, 480, 260);  // where a dialog's card sits
    for (const QRect& part : parts) {
      QImage piece(size, QImage::Format_ARGB32_Premultiplied);
      piece.fill(Qt::magenta);
      view->render(&piece, part.topLeft(), QRegion(part));  // the part lands where it is
      const QRect in = part.intersected(QRect(QPoint(), size));
      bool same = true;
      for (int y = in.top(); y <= in.bottom() && same; ++y)
        for (int x = in.left(); x <= in.right() && same; ++x)
          same = piece.pixel(x, y) == whole.pixel(x, y);
      EXPECT_TRUE(same) << part.x() << "," << part.y() << " " << part.width() << "x"
                        << part.height();
    }
    view.reset();
  }
}

TEST_F(CenterView, MenusShareOneStateAndGuardAgainstReopening) {
  make();
  auto* more = child<QWidget>("local-more");
  auto* more_empty = child<QWidget>("local-empty-more");
  QTest::mouseClick(more, Qt::LeftButton);
  ASSERT_TRUE(view->local_menu().open());
  ASSERT_TRUE(view->local_popup());
  auto* panel = view->local_popup()->panel();
  ASSERT_EQ(panel->entries().size(), 2u);
  const auto& bash = std::get<ui::MenuItem>(panel->entries()[0].kind);
  const auto& zsh = std::get<ui::MenuItem>(panel->entries()[1].kind);
  EXPECT_EQ(bash.label, "Bash");
  EXPECT_FALSE(bash.hint);
  EXPECT_EQ(zsh.hint, "Default");

  // A click on the arrow of the open menu: the press outside closes it, the click keeps it shut.
  QTest::mouseClick(more, Qt::LeftButton);
  EXPECT_FALSE(view->local_menu().open());
  QCoreApplication::processEvents();
  // The other copy reads the same state: within 300 ms it stays shut, later it opens.
  now += std::chrono::milliseconds(299);
  QTest::mouseClick(more_empty, Qt::LeftButton);
  EXPECT_FALSE(view->local_menu().open());
  now += std::chrono::milliseconds(301);
  QTest::mouseClick(more_empty, Qt::LeftButton);
  ASSERT_TRUE(view->local_menu().open());
  // Choosing the default profile names it, and leaves no guard behind.
  QTest::mouseClick(view->local_popup()->panel()->row(1), Qt::LeftButton);
  EXPECT_FALSE(view->local_menu().open());
  QTest::mouseClick(more, Qt::LeftButton);
  EXPECT_TRUE(view->local_menu().open());
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(700, 600));
  EXPECT_FALSE(view->local_menu().open());
  EXPECT_EQ(events, std::vector<CenterEvent>{event::OpenLocal{"zsh"}});
  events.clear();

  // Import: a press anywhere else closes; the entry closes and asks once.
  now += std::chrono::seconds(1);
  QTest::mouseClick(child<QWidget>("import"), Qt::LeftButton);
  ASSERT_TRUE(view->import_menu().open());
  EXPECT_EQ(view->import_popup()->objectName(), "import-menu");
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(700, 600));
  EXPECT_FALSE(view->import_menu().open());
  now += std::chrono::seconds(1);
  QTest::mouseClick(child<QWidget>("import-empty"), Qt::LeftButton);
  ASSERT_TRUE(view->import_menu().open());
  EXPECT_EQ(view->import_popup()->objectName(), "import-menu");
  QTest::mouseClick(view->import_popup()->panel()->row(0), Qt::LeftButton);
  EXPECT_FALSE(view->import_menu().open());
  EXPECT_EQ(events, std::vector<CenterEvent>{event::ImportSshConfig{}});
}

TEST_F(CenterView, AnUnreadableCatalogueShowsItsErrorAndTheWelcome) {
  tarnwick::testing::write_file(dir / "connections.toml", "[[connection]\nid = 1\n");
  store = store::Store::load(dir.path());
  make();
  EXPECT_EQ(view->frame().body, Body::Welcome);
  ASSERT_TRUE(store->file_error());
  EXPECT_NE(store->file_error()->find("could not be read"), std::string::npos);
}

// With connections the title row holds the search box beside the heading: the box narrows
// before the heading is cut (in Korean at 900 px it read "··· 2"), and where even its least width
// leaves too little (English and Japanese at 900 px read "Al… 2") it takes a row of its own under
// the heading, clear of the buttons and above the table, in each language.
TEST_F(CenterView, TheHeadingStaysWholeWhileTheSearchBoxCanMakeRoom) {
  fill({ssh(1, "a"), ssh(2, "b")});
  for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
    const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
    i18n::set_locale(locale);
    for (int width : {900, 1440}) {
      SCOPED_TRACE(std::string(locale.tag()) + " at " + std::to_string(width));
      make(width, 560);
      auto* search = view->findChild<QWidget*>(QStringLiteral("center-search"));
      auto* local = view->findChild<QWidget*>(QStringLiteral("local"));
      ASSERT_TRUE(search && search->isVisible() && local && local->isVisible());
      const QRect row = view->row_rect(0);
      const bool beside =
          search->geometry().intersects(QRect(0, local->y(), width, local->height()));
      // The room the title is drawn in: left of the row's first control, less the count and the
      // gaps.
      const QString count = QString::number(static_cast<qulonglong>(view->frame().count));
      const int room = (beside ? search->x() : local->x()) - 10 - row.left() - 10 -
                       QFontMetrics(ui::text_font(ui::TextKind::Label)).horizontalAdvance(count);
      const QString title = QString::fromStdString(view->frame().title);
      const QString drawn =
          QFontMetrics(ui::ui_font(20, 500)).elidedText(title, Qt::ElideRight, room);
      EXPECT_EQ(drawn.toStdString(), title.toStdString())
          << "box " << search->width() << (beside ? " beside" : " below");
      EXPECT_GE(search->width(), kSearchLeast);
      if (beside) {
        EXPECT_LE(search->geometry().right() + 10, local->x());
      } else {
        // Under the heading, whole, and above the table's column titles.
        EXPECT_EQ(search->width(), kSearchWidth);
        EXPECT_GE(search->x(), row.left());
        EXPECT_LT(search->geometry().bottom() + 16, row.top() - (28 + 16 + 1 + 16));
      }
      if (width == 1440) {
        EXPECT_TRUE(beside && search->width() == kSearchWidth);
      }
      view.reset();
    }
  }
  i18n::set_locale(i18n::Locale::english());
}

}  // namespace
}  // namespace tarnwick::center
