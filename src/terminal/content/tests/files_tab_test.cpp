// The files tab over a real sshd on 127.0.0.1: opening and listing, selection, the operations
// checked on disk, the menus, the size questions, transfers with their conflict answers, drops,
// the loss of the connection and its schedule, following the terminal, and hostile names.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <set>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "i18n/i18n.hpp"
#include "session/tests/remote_peers.hpp"
#include "terminal/content/close_reason.hpp"
#include "terminal/content/files/files_tab.hpp"
#include "terminal/content/files/view.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/tests/fit_check.hpp"
#include "terminal/ui/tip.hpp"
#include "testing/cotenant.hpp"
#include "view_fixture.hpp"

namespace tarnwick::content::files {
namespace {

namespace fs = std::filesystem;
namespace t = tarnwick::testing;
using terminal_view::testing::await;

using i18n::Key;

constexpr std::uint64_t kId = 21;

// The dialogs of the shell, answered by the test.
struct Dialogs {
  struct Asked {
    Question q;
    std::function<void(std::string)> answer;
  };
  struct Named {
    std::string title, action, initial;
    std::function<void(std::optional<std::string>)> answer;
    std::vector<std::string> errors;
  };
  struct Moded {
    std::string name;
    std::uint32_t mode;
    std::optional<std::string> note;
    std::function<void(std::optional<std::uint32_t>)> answer;
  };
  struct Clash {
    ConflictQuestion q;
    std::function<void(transfer::Answer)> answer;
  };
  std::vector<Asked> asked;
  std::vector<std::shared_ptr<Named>> named;
  std::vector<Moded> moded;
  std::vector<Clash> clashes;
  Picked next_pick;
  std::vector<PickOptions> picks;
  std::vector<fs::path> revealed;
  std::uint64_t next_id = 100;

  Form form() {
    Form f;
    f.view = std::make_shared<int>(0);
    f.id = ++next_id;
    return f;
  }
  Hooks hooks() {
    Hooks h;
    h.ask = [this](Question q, std::function<void(std::string)> a) {
      asked.push_back({std::move(q), std::move(a)});
      return form();
    };
    h.name_prompt = [this](std::string title, std::string action, std::string initial,
                           std::function<void(std::optional<std::string>)> a) {
      auto n = std::make_shared<Named>(Named{title, action, initial, std::move(a), {}});
      named.push_back(n);
      // Weak, as the real prompt's: the tab's answer holds this setter, and `n` holds the answer.
      NameForm out{form(), [w = std::weak_ptr<Named>(n)](std::string e) {
                     if (auto n = w.lock()) n->errors.push_back(std::move(e));
                   }};
      return out;
    };
    h.mode_prompt = [this](std::string name, std::uint32_t mode, std::optional<std::string> note,
                           std::function<void(std::optional<std::uint32_t>)> a) {
      moded.push_back({name, mode, std::move(note), std::move(a)});
      return form();
    };
    h.conflict_prompt = [this](ConflictQuestion q, std::function<void(transfer::Answer)> a) {
      clashes.push_back({std::move(q), std::move(a)});
      return form();
    };
    h.pick = [this](PickOptions o, std::function<void(Picked)> done) {
      picks.push_back(o);
      done(next_pick);
    };
    h.reveal = [this](const fs::path& p) { revealed.push_back(p); };
    return h;
  }
};

struct Files : ::testing::Test {
  std::unique_ptr<session::test::Server> server;
  t::TempDir dir{"tarnwick-files"};
  t::TempDir local{"tarnwick-files-local"};
  session::pool::Pool pool;
  Dialogs dialogs;
  std::shared_ptr<FilesTab> tab;
  Subscription sub;
  std::vector<ContentEvent> events;
  bool reconnect_on_request = true;

  void SetUp() override {
    i18n::set_locale(i18n::Locale::english());
    FilesTab::timing() = Timing{std::chrono::milliseconds(50), std::chrono::milliseconds(50),
                                std::chrono::milliseconds(5)};
    ::chmod(dir.path().c_str(), 0755);
  }
  void TearDown() override {
    tab.reset();
    FilesTab::timing() = Timing{};
  }
  void serve(t::SshdOptions options = {}) {
    server = std::make_unique<session::test::Server>(std::move(options));
  }
  // The server's SFTP as nobody, so that the file system refuses what it refuses users. It
  // starts in the test's folder, which is nobody's own: a folder open to every account would be
  // one another account can change.
  void serve_unprivileged() {
    ASSERT_EQ(::chown(dir.path().c_str(), 65534, 65534), 0);
    t::SshdOptions o;
    o.sftp =
        "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups "
        "/usr/lib/openssh/sftp-server -d " +
        dir.path().string();
    serve(std::move(o));
  }
  FilesStart start(std::optional<std::string> at = std::nullopt,
                   std::optional<std::uint64_t> id = kId) {
    FilesStart s;
    s.machine.id = id;
    s.machine.host = "127.0.0.1";
    s.machine.name = "box";
    s.login = server->auth();
    s.target = server->target();
    s.known_hosts = server->kh;
    s.pool = pool;
    s.attempt = 9;
    s.at = std::move(at);
    s.download_dir = local.path();
    s.hooks = dialogs.hooks();
    return s;
  }
  void open(std::optional<std::string> at = std::nullopt) {
    tab = FilesTab::make(start(std::move(at)));
    sub = tab->subscribe([this](const ContentEvent& e) {
      events.push_back(e);
      if (const auto* r = e.get<ContentEvent::Reconnect>(); r && reconnect_on_request)
        tab->reconnect(start());
    });
    tab->element()->resize(900, 600);
  }
  bool listed() {
    return await([&] { return tab->ready() && !tab->loading(); }, 15000);
  }
  void open_listed(std::optional<std::string> at) {
    open(std::move(at));
    ASSERT_TRUE(listed());
  }
  void wait_listing() {
    ASSERT_TRUE(await([&] { return !tab->loading(); }, 15000));
  }
  std::string p(const std::string& name) const { return (dir / name).string(); }
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (auto i : tab->visible()) out.push_back(tab->entries()[i].name);
    return out;
  }
  std::size_t position(const std::string& name) {
    const auto& order = tab->visible();
    for (std::size_t i = 0; i < order.size(); ++i)
      if (tab->entries()[order[i]].name == name) return i;
    ADD_FAILURE() << name << " is not shown";
    return 0;
  }
  std::set<std::string> selected_names() {
    std::set<std::string> out;
    for (const auto& e : tab->selected_entries()) out.insert(e.name);
    return out;
  }
  template <class E>
  std::vector<E> of() const {
    std::vector<E> out;
    for (const auto& e : events)
      if (const auto* x = e.get<E>()) out.push_back(*x);
    return out;
  }
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const auto& m : tab->menu_items()) {
      if (const auto* item = std::get_if<ui::MenuItem>(&m.kind)) {
        out.push_back(item->label + (item->action ? "" : " (off)"));
      } else {
        out.push_back("--");
      }
    }
    return out;
  }
};

void touch(const fs::path& at, std::string bytes = "x") { t::write_file(at, bytes); }

TEST_F(Files, OpeningListsTheHomeFolderByItsCanonicalNameAndTypedPathsByTheirs) {
  serve();
  open_listed(std::nullopt);
  EXPECT_EQ(tab->path(), fs::canonical(std::getenv("HOME") ? std::getenv("HOME") : "/root"));
  EXPECT_TRUE(tab->path().starts_with("/"));
  EXPECT_EQ(of<ContentEvent::Connected>().size(), 1u);
  EXPECT_EQ(of<ContentEvent::Connected>()[0].attempt, 9u);
  EXPECT_TRUE(connected(tab->state()));

  tab->navigate("/tmp/../etc");
  wait_listing();
  EXPECT_EQ(tab->path(), "/etc");
  for (const auto& e : tab->entries()) EXPECT_EQ(e.path, "/etc/" + e.name);

  tab->navigate("/no/such/folder");
  wait_listing();
  EXPECT_EQ(tab->path(), "/etc") << "a folder that cannot be listed keeps the one shown";
  EXPECT_EQ(tab->error(), "Cannot open /no/such/folder: No such file or folder");
  tab->refresh();
  wait_listing();
  EXPECT_FALSE(tab->error());
  EXPECT_EQ(tab->reopen(), "/etc");
}

TEST_F(Files, AMissingStartFolderLeavesTheTabConnectedWithTheErrorLine) {
  serve();
  open_listed(p("missing"));
  EXPECT_TRUE(tab->ready());
  EXPECT_EQ(tab->path(), "");
  EXPECT_EQ(tab->error(), "Cannot open " + p("missing") + ": No such file or folder");
  EXPECT_FALSE(tab->status_detail());
  EXPECT_FALSE(tab->reopen());
  EXPECT_TRUE(tab->menu_items().size() == 5) << "the folder menu, with nothing selected";
}

TEST_F(Files, AMachineWithoutASavedConnectionOpensClosedWithoutACountdown) {
  serve();
  tab = FilesTab::make(start(std::nullopt, std::nullopt));
  EXPECT_FALSE(tab->ready());
  EXPECT_TRUE(ended(tab->state()));
  EXPECT_EQ(tab->error(), "Only saved connections can open the file panel");
  EXPECT_FALSE(tab->retry_note());
  EXPECT_FALSE(tab->retry_pending());
  EXPECT_TRUE(tab->menu_items().empty());
  // In a pane narrower than the text the title stays inside it, cut, its whole text its tip.
  auto* view = tab->element();
  view->resize(220, 400);
  view->show();
  QCoreApplication::processEvents();
  auto* status = view->findChild<QWidget*>(QStringLiteral("files-status"));
  ASSERT_TRUE(status && status->isVisible());
  EXPECT_TRUE(view->rect().contains(QRect(status->mapTo(view, QPoint()), status->size())));
  // It wraps there, read whole.
  auto* text = static_cast<ui::controls::Text*>(status);
  EXPECT_FALSE(text->elided());
  EXPECT_EQ(ui::fit::check::hidden_part(*text, view), "");
  for (const auto& fault : ui::fit::check::faults(*view)) ADD_FAILURE() << fault;
  // The reconnect it waited behind (a terminal's, on the same connection) ended: the panel says
  // why that one ended, the connection's state now, not what ended its own session.
  const ssh::CloseReason refused = ssh::close::ClosedEarly{};
  tab->retry_failed(&refused);
  QCoreApplication::processEvents();
  EXPECT_EQ(tab->error(), content::closed::close_reason_text(refused));
  text = view->findChild<ui::controls::Text*>(QStringLiteral("files-status"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), *tab->error());
}

TEST_F(Files, ClicksRightPressesAndKeysSelectByPath) {
  serve();
  for (auto* n : {"a", "b", "c", "d", ".hid"}) touch(dir / n);
  fs::create_directory(dir / "sub");
  open_listed(dir.path().string());
  ASSERT_EQ(shown(), (std::vector<std::string>{"sub", "a", "b", "c", "d"}));
  using M = FilesTab::Modifiers;
  struct Step {
    const char* what;
    std::function<void()> act;
    std::set<std::string> selected;
    std::optional<std::string> anchor;
  };
  const M none, shift{true, false}, ctrl{false, true}, both{true, true};
  std::vector<Step> steps = {
      {"shift with no anchor selects the row alone",
       [&] { tab->click_row(position("b"), 1, shift); },
       {"b"},
       "b"},
      {"click", [&] { tab->click_row(position("a"), 1, none); }, {"a"}, "a"},
      {"shift range down", [&] { tab->click_row(position("c"), 1, shift); }, {"a", "b", "c"}, "a"},
      {"control adds",
       [&] { tab->click_row(position("sub"), 1, ctrl); },
       {"a", "b", "c", "sub"},
       "sub"},
      {"control removes, the anchor moves",
       [&] { tab->click_row(position("b"), 1, ctrl); },
       {"a", "c", "sub"},
       "b"},
      {"shift from the anchor",
       [&] { tab->click_row(position("d"), 1, shift); },
       {"b", "c", "d"},
       "b"},
      {"right press on a selected row keeps all",
       [&] { tab->right_press_row(position("c"), 5, 5); },
       {"b", "c", "d"},
       "b"},
      {"right press elsewhere selects it alone",
       [&] { tab->right_press_row(position("a"), 5, 5); },
       {"a"},
       "a"},
      {"control on the only row empties it",
       [&] { tab->click_row(position("a"), 1, ctrl); },
       {},
       "a"},
      {"ctrl+a selects the shown rows",
       [&] { EXPECT_TRUE(tab->on_key(Qt::Key_A, ctrl)); },
       {"sub", "a", "b", "c", "d"},
       "a"},
      {"a right press on empty space empties it", [&] { tab->right_press_empty(1, 1); }, {}, "a"},
  };
  for (auto& s : steps) {
    s.act();
    EXPECT_EQ(selected_names(), s.selected) << s.what;
    if (s.anchor) {
      EXPECT_EQ(tab->anchor(), p(*s.anchor)) << s.what;
    }
  }
  EXPECT_EQ(of<ContentEvent::OpenMenu>().size(), 3u);

  // Hidden rows: a hidden anchor makes a Shift click plain; Ctrl+A leaves hidden rows out.
  tab->toggle_hidden();
  tab->click_row(position(".hid"), 1, none);
  tab->toggle_hidden();
  tab->click_row(position("c"), 1, shift);
  EXPECT_EQ(selected_names(), (std::set<std::string>{"c"}));
  EXPECT_EQ(tab->anchor(), p("c")) << "the plain click moved the anchor";
  tab->click_row(position("d"), 1, both);
  EXPECT_EQ(selected_names(), (std::set<std::string>{"c", "d"})) << "shift wins over control";

  // Keys: enter on a file does nothing but is taken; on one folder it opens it.
  tab->click_row(position("a"), 1, none);
  EXPECT_TRUE(tab->on_key(Qt::Key_Return, none));
  EXPECT_EQ(tab->path(), dir.path().string());
  EXPECT_FALSE(tab->on_key(Qt::Key_A, none));
  EXPECT_FALSE(tab->on_key(Qt::Key_Left, none));
  tab->click_row(position("sub"), 1, none);
  EXPECT_TRUE(tab->on_key(Qt::Key_Return, none));
  wait_listing();
  EXPECT_EQ(tab->path(), p("sub"));
  EXPECT_TRUE(tab->selection().empty()) << "another folder empties the selection";
  EXPECT_FALSE(tab->anchor());
  EXPECT_TRUE(tab->on_key(Qt::Key_Backspace, none));
  wait_listing();
  EXPECT_EQ(tab->path(), dir.path().string());
  // A double click on a folder opens it.
  tab->click_row(position("sub"), 2, none);
  wait_listing();
  EXPECT_EQ(tab->path(), p("sub"));
}

TEST_F(Files, RenameNewDeleteAndPermissionsChangeTheDisk) {
  serve();
  touch(dir / "one");
  touch(dir / "taken");
  fs::create_directories(dir / "tree/inner");
  touch(dir / "tree/inner/leaf");
  fs::create_directory(dir / "target");
  fs::create_directory_symlink(dir / "target", dir / "link");
  open_listed(dir.path().string());

  // Rename: the same name closes without a request; a taken name stays in the prompt.
  tab->click_row(position("one"), 1, {});
  tab->ask_rename();
  // The box opens once the tab knows how it acts in the folder.
  ASSERT_TRUE(await([&] { return dialogs.named.size() == 1u; }));
  EXPECT_EQ(dialogs.named[0]->initial, "one");
  EXPECT_EQ(dialogs.named[0]->title, "Rename");
  dialogs.named[0]->answer("one");
  EXPECT_EQ(of<ContentEvent::CloseModal>().size(), 1u);
  dialogs.named[0]->answer("taken");
  ASSERT_TRUE(await([&] { return !dialogs.named[0]->errors.empty(); }));
  EXPECT_EQ(dialogs.named[0]->errors[0], "An item with this name already exists");
  EXPECT_EQ(t::read_file(dir / "taken"), "x");
  dialogs.named[0]->answer("two");
  // OpenSSH's server renames a file by a link and an unlink: both names exist for a moment.
  ASSERT_TRUE(await([&] { return fs::exists(dir / "two") && !fs::exists(dir / "one"); }));
  ASSERT_TRUE(await([&] { return of<ContentEvent::CloseModal>().size() == 2u; }));
  wait_listing();

  // New file and folder; an existing name is never created over.
  tab->ask_new(false);
  ASSERT_TRUE(await([&] { return dialogs.named.size() == 2u; }));
  dialogs.named.back()->answer("taken");
  ASSERT_TRUE(await([&] { return !dialogs.named.back()->errors.empty(); }));
  EXPECT_EQ(t::read_file(dir / "taken"), "x") << "not emptied";
  dialogs.named.back()->answer("fresh.txt");
  ASSERT_TRUE(await([&] { return fs::exists(dir / "fresh.txt"); }));
  EXPECT_EQ(fs::file_size(dir / "fresh.txt"), 0u);
  tab->ask_new(true);
  ASSERT_TRUE(await([&] { return dialogs.named.size() == 3u; }));
  EXPECT_EQ(dialogs.named.back()->title, "New folder");
  dialogs.named.back()->answer("made");
  ASSERT_TRUE(await([&] { return fs::is_directory(dir / "made"); }));
  wait_listing();

  // Permissions: the listing's bits start the prompt; only the low 12 bits are sent.
  fs::permissions(dir / "two", fs::perms(0640));
  tab->refresh();
  wait_listing();
  tab->click_row(position("two"), 1, {});
  tab->ask_mode();
  ASSERT_TRUE(await([&] { return dialogs.moded.size() == 1u; }));
  EXPECT_EQ(dialogs.moded[0].mode, 0640u);
  EXPECT_FALSE(dialogs.moded[0].note);
  dialogs.moded[0].answer(0170751);
  ASSERT_TRUE(await([&] {
    return (fs::status(dir / "two").permissions() & fs::perms::mask) == fs::perms(0751);
  }));

  // Delete: a link to a folder asks with the folder body and removes only the link.
  FilesTab::Modifiers ctrl{false, true};
  tab->click_row(position("link"), 1, {});
  tab->click_row(position("tree"), 1, ctrl);
  tab->click_row(position("taken"), 1, ctrl);
  tab->ask_delete();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].q.title, "Delete 3 items?");
  EXPECT_EQ(dialogs.asked[0].q.body,
            "The folders and everything in them will be deleted. This cannot be undone.");
  EXPECT_TRUE(dialogs.asked[0].q.danger);
  dialogs.asked[0].answer("delete");
  ASSERT_TRUE(await([&] { return !fs::exists(dir / "taken"); }));
  EXPECT_FALSE(fs::exists(dir / "tree"));
  EXPECT_FALSE(fs::symlink_status(dir / "link").type() != fs::file_type::not_found);
  EXPECT_TRUE(fs::is_directory(dir / "target")) << "the link's target stays";
  ASSERT_TRUE(await([&] { return tab->selection().empty(); }));
  wait_listing();
}

// A change of a link's permissions changes what it leads to: the prompt starts from those bits
// (not the link's own 0777) and says whose they are.
TEST_F(Files, PermissionsOfALinkStartFromWhatItLeadsTo) {
  serve();
  touch(dir / "id_key");
  fs::permissions(dir / "id_key", fs::perms(0600));
  fs::create_symlink(dir / "id_key", dir / "key-link");
  fs::create_symlink(dir / "nowhere", dir / "broken");
  open_listed(dir.path().string());
  tab->click_row(position("key-link"), 1, {});
  tab->ask_mode();
  ASSERT_TRUE(await([&] { return dialogs.moded.size() == 1u; }));
  EXPECT_EQ(dialogs.moded[0].name, "key-link");
  EXPECT_EQ(dialogs.moded[0].mode, 0600u);
  EXPECT_EQ(dialogs.moded[0].note,
            "This is a link: the permissions shown and changed are those of " +
                fs::canonical(dir / "id_key").string());
  dialogs.moded[0].answer(0600);  // Enter on the prompt as it opened changes nothing
  ASSERT_TRUE(await([&] { return of<ContentEvent::CloseModal>().size() == 1u; }));
  wait_listing();
  EXPECT_EQ(fs::status(dir / "id_key").permissions() & fs::perms::mask, fs::perms(0600));

  // A link that leads nowhere has nothing to change: the error line says so, no prompt.
  tab->click_row(position("broken"), 1, {});
  tab->ask_mode();
  ASSERT_TRUE(await([&] { return tab->error().has_value(); }));
  EXPECT_EQ(tab->error(), "No such file or folder");
  EXPECT_EQ(dialogs.moded.size(), 1u);
}

// The prompt named the file the link led to; a co-tenant points the link at the user's key
// before the answer. The answer was not for that key: nothing changes, and the error line
// says where the link leads now.
TEST_F(Files, PermissionsOfALinkPointedElsewhereMeanwhileChangeNothing) {
  serve();
  touch(dir / "shared.txt");
  touch(dir / "id_ed25519");
  fs::permissions(dir / "shared.txt", fs::perms(0600));
  fs::permissions(dir / "id_ed25519", fs::perms(0600));
  fs::create_symlink(dir / "shared.txt", dir / "link");
  open_listed(dir.path().string());
  tab->click_row(position("link"), 1, {});
  const auto link = tab->single_selected()->path;
  tab->ask_mode();
  ASSERT_TRUE(await([&] { return dialogs.moded.size() == 1u; }));
  fs::remove(dir / "link");
  fs::create_symlink(dir / "id_ed25519", dir / "link");
  dialogs.moded[0].answer(0644);
  ASSERT_TRUE(await([&] { return tab->error().has_value(); }));
  EXPECT_EQ(tab->error(),
            i18n::tf(Key::files_mode_moved, {{"link", link},
                                             {"target", fs::canonical(dir / "id_ed25519").string()},
                                             {"was", fs::canonical(dir / "shared.txt").string()}}));
  EXPECT_EQ(fs::status(dir / "id_ed25519").permissions() & fs::perms::mask, fs::perms(0600));
  EXPECT_EQ(fs::status(dir / "shared.txt").permissions() & fs::perms::mask, fs::perms(0600));

  // Still pointing where the prompt said: the answer goes to that file.
  wait_listing();
  tab->click_row(position("link"), 1, {});
  tab->ask_mode();
  ASSERT_TRUE(await([&] { return dialogs.moded.size() == 2u; }));
  dialogs.moded[1].answer(0640);
  ASSERT_TRUE(await([&] {
    return (fs::status(dir / "id_ed25519").permissions() & fs::perms::mask) == fs::perms(0640);
  }));
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
}

// OpenSSH's sftp-server behind a filter of its greeting that takes lsetstat@openssh.com out: a
// server that does not offer it (as before OpenSSH 8.0). `refused`: the server refuses the
// request (-P lsetstat) and the filter offers it all the same, as a server does whose system
// cannot change a mode without following a link.
std::string lsetstat_filtered(const fs::path& dir, bool refused) {
  const auto filter = dir / "filter-lsetstat.pl";
  const auto run = dir / (refused ? "sftp-lsetstat-refused" : "sftp-without-lsetstat");
  t::write_file(filter, R"(binmode STDIN; binmode STDOUT;
sub take { my $n = shift; my $b = '';
  while (length($b) < $n) { my $r = sysread(STDIN, $b, $n - length($b), length($b)); exit 0 unless $r; }
  return $b; }
sub put { my $b = shift; while (length $b) { my $w = syswrite(STDOUT, $b); exit 0 unless $w; substr($b, 0, $w) = ''; } }
my $body = take(unpack('N', take(4)));
my $out = substr($body, 0, 5); my $rest = substr($body, 5);
while (length $rest) {
  my ($name, $data) = unpack('N/a* N/a*', $rest);
  $rest = substr($rest, 8 + length($name) + length($data));
  $out .= pack('N/a* N/a*', $name, $data) unless $name eq 'lsetstat@openssh.com';
}
$out .= pack('N/a* N/a*', 'lsetstat@openssh.com', '1') if $ARGV[0];
put(pack('N', length $out) . $out);
while (1) { my $b; my $r = sysread(STDIN, $b, 65536); last unless $r; put($b); }
)");
  t::write_file(run, fmt::format("#!/bin/sh\n/usr/lib/openssh/sftp-server{} | exec perl {} {}\n",
                                 refused ? " -P lsetstat" : "", filter.string(), refused ? 1 : 0));
  fs::permissions(run, fs::perms(0755));
  fs::permissions(dir, fs::perms(0755));
  return run.string();
}

std::string without_lsetstat(const fs::path& dir) { return lsetstat_filtered(dir, false); }

// "Permissions…" on a file listed as plain, which a co-tenant swaps for a link to the user's
// key while the prompt is open. Through lsetstat, which never follows a link, or, without it,
// with the entry compared with the listing just before the change: the key keeps its mode and
// the error line says the file changed. A file left alone takes the answer either way.
TEST_F(Files, PermissionsOfAFileSwappedForALinkMeanwhileChangeNothing) {
  t::TempDir tools{"tarnwick-files-tools"};
  for (const bool lsetstat : {true, false}) {
    SCOPED_TRACE(lsetstat ? "through lsetstat" : "without lsetstat");
    tab.reset();
    t::SshdOptions o;
    if (!lsetstat) o.sftp = without_lsetstat(tools.path());
    serve(std::move(o));
    for (const char* n : {"shared.txt", "id_ed25519", "plain.txt"}) fs::remove(dir / n);
    touch(dir / "shared.txt");
    touch(dir / "id_ed25519");
    touch(dir / "plain.txt");
    fs::permissions(dir / "shared.txt", fs::perms(0664));
    fs::permissions(dir / "id_ed25519", fs::perms(0600));
    fs::permissions(dir / "plain.txt", fs::perms(0600));
    dialogs.moded.clear();
    open_listed(dir.path().string());
    tab->click_row(position("shared.txt"), 1, {});
    tab->ask_mode();
    ASSERT_TRUE(await([&] { return dialogs.moded.size() == 1u; }));
    EXPECT_EQ(dialogs.moded[0].mode, 0664u);
    fs::remove(dir / "shared.txt");
    fs::create_symlink(dir / "id_ed25519", dir / "shared.txt");
    dialogs.moded[0].answer(0644);
    ASSERT_TRUE(await([&] { return tab->error().has_value(); }));
    EXPECT_EQ(tab->error(), i18n::tf(Key::files_mode_changed, {{"name", p("shared.txt")}}));
    EXPECT_EQ(fs::status(dir / "id_ed25519").permissions() & fs::perms::mask, fs::perms(0600));

    wait_listing();
    tab->click_row(position("plain.txt"), 1, {});
    tab->ask_mode();
    ASSERT_TRUE(await([&] { return dialogs.moded.size() == 2u; }));
    dialogs.moded[1].answer(0640);
    ASSERT_TRUE(await([&] {
      return (fs::status(dir / "plain.txt").permissions() & fs::perms::mask) == fs::perms(0640);
    }));
  }
}

// How a server changes permissions: through lsetstat, without it (hidden from the version
// packet), or with lsetstat offered but refused (OpenSSH's -P). Each on an SFTP-only account.
struct ModeRoad {
  const char* name;
  std::string (*sftp)(const fs::path& tools);
};
const ModeRoad kModeRoads[] = {
    {"through lsetstat", [](const fs::path&) { return std::string("internal-sftp"); }},
    {"without lsetstat", [](const fs::path& tools) { return without_lsetstat(tools); }},
    {"lsetstat refused", [](const fs::path& tools) { return lsetstat_filtered(tools, true); }},
};

t::SshdOptions sftp_only(const std::string& sftp) {
  t::SshdOptions o;
  o.config = {"ForceCommand " + sftp};
  o.sftp = sftp;
  return o;
}

// On an SFTP-only account, Permissions in a folder another account can change first tell the
// user that the change cannot be guarded there; the user goes on.
void go_on_when_told(Dialogs& dialogs, std::size_t asked, const std::string& folder) {
  ASSERT_TRUE(await([&] { return dialogs.asked.size() == asked + 1; }));
  EXPECT_EQ(dialogs.asked.back().q.title, i18n::tf(Key::files_shared_title, {{"folder", folder}}));
  dialogs.asked.back().answer("go_on");
}

// "Permissions…" on proj/id_ed25519, in a folder anyone may write; the co-tenant swaps "proj"
// for a link to the user's ~/.ssh, whose key looks just like the file listed (bytes, time,
// owner, bits). On an SFTP-only account the user is told first and goes on; the change is then
// made only while the folder listed still leads to itself, however the server changes modes.
// With a shell it is made from inside the folder, by a descriptor of the file opened without
// following a link and found as listed, so that even a swap in the last moment only makes it
// refuse. The key keeps 0600 and the error line names the folder; with the folder left alone
// the change is made.
TEST_F(Files, PermissionsInASharedFolderSwappedForALinkNeverReachTheKey) {
  t::TempDir tools{"tarnwick-files-tools"};
  fs::permissions(tools.path(), fs::perms(0755));
  struct Reset {
    ~Reset() { seam::before_mode_change = nullptr; }
  } reset;
  struct Case {
    std::string name;
    t::SshdOptions options;
    bool told = false, last_moment = false;
  };
  std::vector<Case> cases;
  for (const auto& road : kModeRoads)
    cases.push_back(
        {std::string("SFTP-only, ") + road.name, sftp_only(road.sftp(tools.path())), true, false});
  cases.push_back({"a shell, swapped while the prompt is open", {}, false, false});
  cases.push_back({"a shell, swapped in the last moment", {}, false, true});
  const auto key = dir / "home/.ssh/id_ed25519", listed = dir / "proj/id_ed25519";
  const auto swap = [&] {
    fs::rename(dir / "proj", dir / "proj.was");
    fs::create_symlink(dir / "home/.ssh", dir / "proj");
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tab.reset();
    serve(c.options);
    for (const char* d : {"proj", "proj.was", "home"}) fs::remove_all(dir / d);
    fs::create_directories(dir / "proj");
    fs::create_directories(dir / "home/.ssh");
    fs::permissions(dir / "proj", fs::perms::all);
    for (const auto& f : {key, listed, dir / "proj/other"}) {
      touch(f, "a key");
      fs::permissions(f, fs::perms(0600));
      fs::last_write_time(f, fs::last_write_time(key));
    }
    dialogs.moded.clear();
    open_listed(p("proj"));
    tab->click_row(position("id_ed25519"), 1, {});
    tab->ask_mode();
    if (c.told) go_on_when_told(dialogs, dialogs.asked.size(), p("proj"));
    ASSERT_TRUE(await([&] { return dialogs.moded.size() == 1u; }));
    if (c.last_moment)
      seam::before_mode_change = [&](const std::string&) { swap(); };
    else
      swap();
    dialogs.moded[0].answer(0644);
    ASSERT_TRUE(await([&] { return tab->error().has_value(); }));
    seam::before_mode_change = nullptr;
    EXPECT_EQ(tab->error(), i18n::tf(Key::files_mode_folder_moved,
                                     {{"folder", p("proj")},
                                      {"target", fs::canonical(dir / "home/.ssh").string()}}));
    EXPECT_EQ(fs::status(key).permissions() & fs::perms::mask, fs::perms(0600));
    EXPECT_EQ(fs::status(dir / "proj.was/id_ed25519").permissions() & fs::perms::mask,
              fs::perms(0600));

    wait_listing();
    fs::remove(dir / "proj");
    fs::rename(dir / "proj.was", dir / "proj");
    open_listed(p("proj"));
    tab->click_row(position("other"), 1, {});
    tab->ask_mode();
    if (c.told) go_on_when_told(dialogs, dialogs.asked.size(), p("proj"));
    ASSERT_TRUE(await([&] { return dialogs.moded.size() == 2u; }));
    dialogs.moded[1].answer(0640);
    ASSERT_TRUE(await([&] {
      return (fs::status(dir / "proj/other").permissions() & fs::perms::mask) == fs::perms(0640);
    })) << tab->error().value_or("no error shown");
  }
}

// A change of permissions made from inside a folder others can change, which the server's
// system refuses or which ends without an answer, is told in the run's language: the server's
// own words only follow the sentence, quoted. The server's perl is a stand-in that answers as
// the real one does when chmod fails.
TEST_F(Files, PermissionsRefusedFromInsideAFolderAreToldInTheRunsLanguage) {
  t::TempDir tools{"tarnwick-files-tools"};
  fs::permissions(tools.path(), fs::perms(0755));
  struct Case {
    const char* name;
    const char* answer;  // what the stand-in prints
    std::function<std::string()> want;
  } cases[] = {
      {"refused", "error 30 Read-only file system",
       [] {
         return i18n::tf(Key::files_err_shell_said, {{"error", "Read-only file system"}});
       }},
      {"no answer", "", [] { return std::string(i18n::t(Key::files_err_shell)); }},
      {"denied", "error 13 Permission denied",
       [] { return std::string(i18n::t(Key::files_err_denied)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tab.reset();
    t::write_file(tools.path() / "perl",
                  fmt::format("#!/bin/sh\ncat >/dev/null\nprintf '%s\\n' '{}'\n", c.answer),
                  fs::perms(0755));
    serve(t::SshdOptions{.config = {"SetEnv PATH=" + tools.path().string() + ":/usr/bin:/bin"}});
    fs::remove_all(dir / "proj");
    fs::create_directories(dir / "proj");
    fs::permissions(dir / "proj", fs::perms::all);
    touch(dir / "proj/f");
    fs::permissions(dir / "proj/f", fs::perms(0600));
    dialogs.moded.clear();
    open_listed(p("proj"));
    tab->click_row(position("f"), 1, {});
    tab->ask_mode();
    ASSERT_TRUE(await([&] { return dialogs.moded.size() == 1u; }));
    i18n::set_locale(i18n::Locale::ja);
    dialogs.moded[0].answer(0644);
    ASSERT_TRUE(await([&] { return tab->error().has_value(); }));
    EXPECT_EQ(tab->error(), c.want());
    i18n::set_locale(i18n::Locale::english());
    EXPECT_EQ(fs::status(dir / "proj/f").permissions() & fs::perms::mask, fs::perms(0600));
  }
}

// The same swap in the last moment, after the folder was found as listed and before the
// change: SFTP-only, nothing can stop a change through lsetstat then (the folders on the way are
// followed), but the entry is looked at once changed, and the user hears that it may have
// reached another file. Without lsetstat, or with it refused, the look before the change finds
// another file and nothing is changed.
TEST_F(Files, PermissionsChangedThroughAFolderSwappedInTheLastMomentAreTold) {
  t::TempDir tools{"tarnwick-files-tools"};
  fs::permissions(tools.path(), fs::perms(0755));
  struct Reset {
    ~Reset() { seam::before_mode_change = nullptr; }
  } reset;
  for (const auto& road : kModeRoads) {
    SCOPED_TRACE(road.name);
    const bool through = std::string(road.name) == "through lsetstat";
    tab.reset();
    serve(sftp_only(road.sftp(tools.path())));
    for (const char* d : {"proj", "proj.was", "home"}) fs::remove_all(dir / d);
    fs::create_directories(dir / "proj");
    fs::create_directories(dir / "home/.ssh");
    fs::permissions(dir / "proj", fs::perms::all);
    const auto key = dir / "home/.ssh/id_ed25519";
    touch(key, "the user's own key");
    touch(dir / "proj/id_ed25519", "a key");
    for (const auto& f : {key, dir / "proj/id_ed25519"}) fs::permissions(f, fs::perms(0600));
    dialogs.moded.clear();
    open_listed(p("proj"));
    tab->click_row(position("id_ed25519"), 1, {});
    tab->ask_mode();
    go_on_when_told(dialogs, dialogs.asked.size(), p("proj"));
    ASSERT_TRUE(await([&] { return dialogs.moded.size() == 1u; }));
    seam::before_mode_change = [&](const std::string&) {
      fs::rename(dir / "proj", dir / "proj.was");
      fs::create_symlink(dir / "home/.ssh", dir / "proj");
    };
    dialogs.moded[0].answer(0644);
    ASSERT_TRUE(await([&] { return tab->error().has_value(); }));
    seam::before_mode_change = nullptr;
    EXPECT_EQ(tab->error(),
              i18n::tf(through ? Key::files_mode_changed_after : Key::files_mode_changed,
                       {{"name", p("proj/id_ed25519")}}));
    EXPECT_EQ(fs::status(key).permissions() & fs::perms::mask, fs::perms(through ? 0644 : 0600));
    EXPECT_EQ(fs::status(dir / "proj.was/id_ed25519").permissions() & fs::perms::mask,
              fs::perms(0600));
  }
}

// The user browsed to a shared folder; before the upload a co-tenant swaps it for a link to
// the user's ~/.ssh. The upload keeps to the folder the tab listed: the question names where
// it leads now, offers no overwrite, and a Skip leaves the keys alone.
TEST_F(Files, AnUploadIntoAFolderSwappedAfterItWasListedAsksFirst) {
  serve();
  fs::create_directories(dir / "proj");
  fs::create_directories(dir / "home/.ssh");
  touch(dir / "proj/authorized_keys", "shared keys");
  touch(dir / "home/.ssh/authorized_keys", "my keys");
  t::write_file(local / "authorized_keys", "the upload");
  open_listed(p("proj"));
  fs::rename(dir / "proj", dir / "proj.was");
  fs::create_symlink(dir / "home/.ssh", dir / "proj");
  tab->on_drop({local / "authorized_keys"}, std::nullopt);
  ASSERT_TRUE(await([&] { return dialogs.clashes.size() == 1u; }, 15000));
  EXPECT_TRUE(dialogs.clashes[0].q.folder_moved);
  EXPECT_EQ(dialogs.clashes[0].q.moved, fs::canonical(dir / "home/.ssh").string());
  dialogs.clashes[0].answer({false, transfer::Choice::Skip});
  ASSERT_TRUE(await([&] { return tab->rows().size() == 1 && !tab->rows()[0].active(); }));
  EXPECT_EQ(dialogs.clashes.size(), 1u);
  EXPECT_EQ(t::read_file(dir / "home/.ssh/authorized_keys"), "my keys");
  EXPECT_EQ(t::read_file(dir / "proj.was/authorized_keys"), "shared keys");
}

// A co-tenant swaps the folder the tab lists for a link to the user's ~/.ssh. What the user
// then does in it (a new folder or file, a rename, a delete) is refused, naming where the folder
// leads now, and nothing in ~/.ssh changes.
TEST_F(Files, OperationsInAFolderSwappedAfterItWasListedDoNothingThere) {
  serve();
  struct Case {
    const char* name;
    std::function<void(Files&)> act;
  } cases[] = {
      {"new folder", [](Files& f) { f.tab->ask_new(true); }},
      {"new file", [](Files& f) { f.tab->ask_new(false); }},
      {"rename", [](Files& f) { f.tab->ask_rename(); }},
      {"delete", [](Files& f) { f.tab->ask_delete(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* d : {"proj", "proj.was", "home"}) fs::remove_all(dir / d);
    fs::create_directories(dir / "proj");
    fs::create_directories(dir / "home/.ssh");
    touch(dir / "proj/authorized_keys", "shared keys");
    touch(dir / "home/.ssh/authorized_keys", "my keys");
    open_listed(p("proj"));
    tab->click_row(position("authorized_keys"), 1, {});
    fs::rename(dir / "proj", dir / "proj.was");
    fs::create_symlink(dir / "home/.ssh", dir / "proj");
    const auto named = dialogs.named.size();
    c.act(*this);
    const auto refused = i18n::tf(Key::files_conflict_folder_moved,
                                  {{"target", fs::canonical(dir / "home/.ssh").string()}});
    if (std::string(c.name) != "delete") {
      ASSERT_TRUE(await([&] { return dialogs.named.size() > named; }));
      dialogs.named.back()->answer("made");
      EXPECT_TRUE(await([&] { return !dialogs.named.back()->errors.empty(); }));
      EXPECT_EQ(dialogs.named.back()->errors, std::vector<std::string>{refused});
    } else {
      dialogs.asked.back().answer("delete");
      EXPECT_TRUE(await([&] { return tab->error().has_value(); }));
      EXPECT_EQ(tab->error(), refused);
    }
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(dir / "home/.ssh"))
      left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"authorized_keys"});
    EXPECT_EQ(t::read_file(dir / "home/.ssh/authorized_keys"), "my keys");
  }
}

// A folder another account can change, exchanged with a link to the user's ~/.ssh over and
// over while the tab deletes, renames and makes entries in it: on an account with a shell the
// key and its folder stay as they were, whichever way each act went.
TEST_F(Files, ActsInASharedFolderSwappedInALoopStayInsideIt) {
  serve();
  const auto root = fs::canonical(dir.path());
  const auto shared = root / "shared", proj = shared / "proj", link = shared / ".l";
  const auto keys = root / "home/.ssh";
  fs::create_directories(keys);
  touch(keys / "authorized_keys", "my keys");
  fs::create_directories(proj);
  ::chmod(shared.c_str(), 0777);
  ::chmod(proj.c_str(), 0777);
  fs::create_directory_symlink(keys, link);
  auto untouched = [&] {
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(keys)) left.push_back(e.path().filename().string());
    return left == std::vector<std::string>{"authorized_keys"} &&
           t::read_file(keys / "authorized_keys") == "my keys";
  };
  enum Act { Delete, Rename, NewFile, NewFolder };
  struct Count {
    int rounds = 0, touched = 0;
  } counts[4];
  std::uint64_t swaps = 0;
  constexpr int kRounds = 100;  // 40 deletes, 40 renames, 10 of each new
  for (int i = 0; i < kRounds; ++i) {
    const Act act = i < 80 ? Act(i % 2) : Act(2 + i % 2);
    SCOPED_TRACE(fmt::format("round {}", i));
    for (auto& e : fs::directory_iterator(proj)) fs::remove_all(e.path());
    touch(proj / "authorized_keys", "shared keys");
    if (!tab) {
      open_listed(proj.string());
    } else {
      tab->navigate(proj.string());
      wait_listing();
    }
    ASSERT_EQ(tab->path(), proj.string());
    tab->click_row(position("authorized_keys"), 1, {});
    const auto named = dialogs.named.size();
    const auto closed = of<ContentEvent::CloseModal>().size();
    {
      t::SwapLoop cotenant(proj, link);
      if (act == Delete) {
        tab->ask_delete();
        dialogs.asked.back().answer("delete");
        // Done when the tab let go of the selection, or said why not.
        ASSERT_TRUE(await([&] { return tab->error() || selected_names().empty(); }, 15000));
      } else {
        if (act == Rename) tab->ask_rename();
        if (act == NewFile || act == NewFolder) tab->ask_new(act == NewFolder);
        // The box opens once the tab knows how it acts in the folder, or the tab says why not.
        ASSERT_TRUE(
            await([&] { return dialogs.named.size() == named + 1 || tab->error(); }, 15000));
        if (dialogs.named.size() == named + 1) {
          dialogs.named.back()->answer(fmt::format("made{}", i));
          ASSERT_TRUE(await(
              [&] {
                return !dialogs.named.back()->errors.empty() ||
                       of<ContentEvent::CloseModal>().size() > closed;
              },
              15000));
        }
      }
      swaps += cotenant.swaps();
    }
    wait_listing();
    ++counts[act].rounds;
    if (!untouched()) {
      ++counts[act].touched;
      ADD_FAILURE() << "~/.ssh changed";
      for (auto& e : fs::directory_iterator(keys)) fs::remove_all(e.path());
      touch(keys / "authorized_keys", "my keys");
    }
  }
  EXPECT_GT(swaps, 0u);
  EXPECT_EQ(fs::read_symlink(link), keys);
  const char* names[] = {"delete", "rename", "new file", "new folder"};
  for (int a = 0; a < 4; ++a) {
    EXPECT_EQ(counts[a].touched, 0) << names[a] << " of " << counts[a].rounds;
    std::cout << names[a] << ": rounds " << counts[a].rounds << ", touched outside "
              << counts[a].touched << "\n";
  }
}

// Without a shell (a forced SFTP login) nothing can act from inside a folder another account
// can change: the user is told so before the act, and only a "go on" does it. The user's own
// folders ask nothing more than before.
TEST_F(Files, WithoutAShellASharedFolderIsNamedBeforeAnyAct) {
  serve(t::SshdOptions{.config = {"ForceCommand internal-sftp"}});
  const auto root = fs::canonical(dir.path());
  const auto shared = root / "shared";
  fs::create_directories(shared);
  ::chmod(shared.c_str(), 0777);
  touch(shared / "doomed");
  touch(shared / "old");
  open_listed(shared.string());
  const auto title = i18n::tf(Key::files_shared_title, {{"folder", shared.string()}});
  // The question comes before the name box, which opens only on a go on: asked from the open
  // box, it waited unseen behind it (a tab's question never goes over another dialog).
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* typed;
  } cases[] = {
      {"new folder", [&] { tab->ask_new(true); }, "made"},
      {"new file", [&] { tab->ask_new(false); }, "fresh.txt"},
      {"rename",
       [&] {
         wait_listing();
         tab->click_row(position("old"), 1, {});
         ASSERT_EQ(selected_names(), std::set<std::string>{"old"});
         tab->ask_rename();
       },
       "renamed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* answer : {"", "go_on"}) {
      const auto asked = dialogs.asked.size(), named = dialogs.named.size();
      c.act();
      ASSERT_TRUE(await([&] { return dialogs.asked.size() > asked; }));
      EXPECT_EQ(dialogs.asked.back().q.title, title);
      EXPECT_EQ(dialogs.asked.back().q.body, i18n::t(Key::files_shared_body));
      EXPECT_EQ(dialogs.named.size(), named) << "no name box before the answer";
      dialogs.asked.back().answer(answer);
      if (std::string(answer).empty()) {
        EXPECT_EQ(dialogs.named.size(), named) << "declined: no name box";
        continue;
      }
      ASSERT_TRUE(await([&] { return dialogs.named.size() > named; }));
      if (std::string(c.name) == "rename") EXPECT_EQ(dialogs.named.back()->initial, "old");
      dialogs.named.back()->answer(c.typed);
      // Done once the tab lists the folder with it: the next act picks its row from that list.
      ASSERT_TRUE(await([&] {
        const auto names = shown();
        return fs::exists(shared / c.typed) && !tab->loading() &&
               std::find(names.begin(), names.end(), c.typed) != names.end();
      }));
    }
  }
  EXPECT_FALSE(fs::exists(shared / "old"));

  wait_listing();
  tab->click_row(position("doomed"), 1, {});
  tab->ask_delete();
  dialogs.asked.back().answer("delete");
  ASSERT_TRUE(await([&] { return dialogs.asked.back().q.title == title; }));
  dialogs.asked.back().answer("go_on");
  // Done once the tab let go of the selection and listed the folder again.
  ASSERT_TRUE(await([&] { return !fs::exists(shared / "doomed") && selected_names().empty(); }));

  // The user's own folder: the act goes at once.
  wait_listing();
  tab->navigate(root.string());
  wait_listing();
  const auto asked = dialogs.asked.size(), named = dialogs.named.size();
  tab->ask_new(false);
  ASSERT_TRUE(await([&] { return dialogs.named.size() > named; }));
  dialogs.named.back()->answer("plain");
  ASSERT_TRUE(await([&] { return fs::exists(root / "plain"); }));
  EXPECT_EQ(dialogs.asked.size(), asked);
}

// What the listing showed may be gone when it is opened: the tab says so and opens nothing.
TEST_F(Files, AFileGoneSinceTheListingOrABrokenLinkOpensNothing) {
  serve();
  touch(dir / "gone.txt");
  fs::create_symlink(dir / "nowhere.txt", dir / "broken.txt");
  open_listed(dir.path().string());
  auto gone = *tab->visible_at(position("gone.txt"));
  fs::remove(dir / "gone.txt");
  struct Case {
    ssh::RemoteEntry entry;
    std::string error;
  } cases[] = {
      {gone, "Cannot open " + p("gone.txt") + ": No such file or folder"},
      {*tab->visible_at(position("broken.txt")),
       "Cannot open " + p("broken.txt") + ": No such file or folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.name);
    tab->open_file(c.entry, false);
    ASSERT_TRUE(await([&] { return tab->error() == std::optional<std::string>(c.error); }));
    wait_listing();
    EXPECT_EQ(tab->error(), std::optional<std::string>(c.error)) << "kept past the new listing";
  }
  EXPECT_TRUE(of<ContentEvent::OpenFile>().empty());
  EXPECT_EQ(shown(), std::vector<std::string>{"broken.txt"}) << "listed as it is now";
}

TEST_F(Files, DenialsAreShownWhereTheOperationWasAsked) {
  serve_unprivileged();
  fs::create_directory(dir / "locked");
  touch(dir / "locked/kept");
  fs::permissions(dir / "locked", fs::perms(0755));  // root's: nobody may not write in it
  touch(dir / "mine");
  open_listed(p("locked"));
  tab->ask_new(true);
  ASSERT_TRUE(await([&] { return !dialogs.named.empty(); }));
  dialogs.named.back()->answer("nope");
  ASSERT_TRUE(await([&] { return !dialogs.named.back()->errors.empty(); }));
  EXPECT_EQ(dialogs.named.back()->errors[0], "Permission denied");
  tab->click_row(position("kept"), 1, {});
  tab->ask_delete();
  EXPECT_EQ(dialogs.asked.back().q.title, "Delete \u201ckept\u201d?");
  dialogs.asked.back().answer("delete");
  ASSERT_TRUE(
      await([&] { return tab->error() == std::optional<std::string>("Permission denied"); }));
  EXPECT_TRUE(fs::exists(dir / "locked/kept"));
  // The listing the failed delete asked for arrives within milliseconds: were it to clear the
  // line, nobody would ever read it.
  wait_listing();
  EXPECT_EQ(tab->error(), std::optional<std::string>("Permission denied"));
  tab->refresh();
  wait_listing();
  EXPECT_FALSE(tab->error()) << "a later listing clears the line";
}

// What the pointer rests on stays put: a list filtered or ordered anew keeps the file under the
// pointer (or the first in view) where it was, and a refusal shown over the list moves no row.
// Names cut to a narrow column still read differently, each whole in its tooltip.
TEST_F(Files, RowsStayUnderThePointerAndReadDifferently) {
  serve();
  // More rows than the pane shows, so that the list can scroll to keep a row in place.
  for (const char* name : {".bashrc", ".cache", ".profile"}) touch(dir / name);
  for (char c = 'a'; c <= 'z'; ++c) touch(dir / fmt::format("{}.txt", c));
  for (int i = 1; i <= 3; ++i)
    touch(dir / fmt::format("quarterly-financial-report-draft-v{}.txt", i));
  open_listed(dir.path().string());
  auto* view = tab->view();
  view->resize(300, 420);
  view->show();
  QCoreApplication::processEvents();
  auto* rows = view->rows();
  auto* port = rows->viewport();
  auto at_point = [&](QPoint pt) {
    const auto row = rows->row_at(pt);
    const auto* e = row ? tab->visible_at(*row) : nullptr;
    return e ? e->name : std::string("(none)");
  };
  auto rest_on = [&](QPoint pt) {
    QMouseEvent move(QEvent::MouseMove, pt, port->mapToGlobal(pt), Qt::NoButton, {}, {});
    QCoreApplication::sendEvent(port, &move);
  };

  // Names that begin alike.
  std::set<QString> read;
  for (int i = 1; i <= 3; ++i) {
    const std::string name = fmt::format("quarterly-financial-report-draft-v{}.txt", i);
    const auto shown = rows->name_shown(position(name));
    EXPECT_TRUE(shown.cut) << shown.shown.toStdString();
    EXPECT_TRUE(read.insert(shown.shown).second) << "two rows read " << shown.shown.toStdString();
    const QRect r = rows->row_rect(position(name));
    QHelpEvent help(QEvent::ToolTip, r.center(), port->mapToGlobal(r.center()));
    QCoreApplication::sendEvent(port, &help);
    auto* tip = ui::motion::shown_tip(port);
    ASSERT_TRUE(tip);
    ASSERT_FALSE(tip->shown_lines().empty());
    EXPECT_EQ(tip->shown_lines().front().text, name);
  }

  // Hidden files shown, then the order turned and turned back, with the pointer on "n.txt" in
  // the middle of the list; then without the pointer.
  rows->verticalScrollBar()->setValue(rows->row_rect(position("j.txt")).top());
  const QPoint pt = rows->row_rect(position("n.txt")).center();
  ASSERT_TRUE(port->rect().contains(pt));
  rest_on(pt);
  tab->toggle_hidden();
  QCoreApplication::processEvents();
  EXPECT_EQ(at_point(pt), "n.txt") << "after the hidden files came";
  tab->sort_by(list::Column::Name);
  QCoreApplication::processEvents();
  EXPECT_EQ(at_point(pt), "n.txt") << "after the order turned";
  tab->sort_by(list::Column::Name);
  QCoreApplication::processEvents();
  EXPECT_EQ(at_point(pt), "n.txt") << "after the order turned back";
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(port, &leave);
  const std::string top = at_point(QPoint(10, 2));
  tab->toggle_hidden();
  QCoreApplication::processEvents();
  EXPECT_EQ(at_point(QPoint(10, 2)), top) << "the first file in view stays first";

  // A refusal: the line lies over the foot of the list, which scrolls far enough for its last
  // row to clear it; no row moves.
  const QPoint c_at = rows->row_rect(position("n.txt")).topLeft();
  const QPoint rows_at = port->mapTo(view, QPoint(0, 0));
  tab->navigate(p("gone"));
  wait_listing();
  QCoreApplication::processEvents();
  ASSERT_TRUE(tab->error());
  auto* line = view->findChild<ui::controls::Text*>(QStringLiteral("files-error"));
  ASSERT_TRUE(line && line->isVisible());
  EXPECT_EQ(ui::fit::check::hidden_part(*line, view), "");
  EXPECT_EQ(port->mapTo(view, QPoint(0, 0)), rows_at);
  EXPECT_EQ(rows->row_rect(position("n.txt")).topLeft(), c_at);
  auto* bar = rows->verticalScrollBar();
  bar->setValue(bar->maximum());
  const QRect last = rows->row_rect(tab->visible().size() - 1);
  EXPECT_LE(port->mapTo(view, last.bottomLeft()).y(),
            line->parentWidget()->mapTo(view, QPoint(0, 0)).y())
      << "the last row clears the line";

  // The line grows shorter or goes while the list shows its end: the rows stay where they were
  // until the user scrolls, and then the list ends at its last row again.
  const std::size_t end = tab->visible().size() - 1;
  for (const char* change : {"a shorter line", "the line gone"}) {
    SCOPED_TRACE(change);
    const QPoint end_at = rows->row_rect(end).topLeft();
    const int was = line->height();
    const bool shorter = std::string(change) == "a shorter line";
    if (shorter)
      tab->navigate("/n");
    else
      tab->refresh();
    wait_listing();
    QCoreApplication::processEvents();
    ASSERT_EQ(tab->error().has_value(), shorter);
    if (shorter) ASSERT_LT(line->height(), was) << "the refusal of a shorter path";
    EXPECT_EQ(rows->row_rect(end).topLeft(), end_at);
  }
  ASSERT_FALSE(tab->error());
  bar->setValue(0);
  bar->setValue(bar->maximum());
  EXPECT_EQ(rows->row_rect(end).bottom(), port->height() - 1) << "no room left under the end";
}

// The hint of an empty folder wraps to a pane narrower than it, read whole in each language.
TEST_F(Files, AnEmptyFolderSaysSoWholeInANarrowPane) {
  serve();
  fs::create_directory(dir / "empty");
  open_listed(p("empty"));
  auto* view = tab->view();
  view->resize(180, 300);
  view->show();
  for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
    const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
    SCOPED_TRACE(locale.tag());
    i18n::set_locale(locale);
    auto* hint = view->findChild<ui::controls::Text*>(QStringLiteral("files-empty"));
    ASSERT_TRUE(hint);
    hint->set_text(std::string(i18n::t(i18n::Key::files_empty)));
    tab->refresh();
    wait_listing();
    QCoreApplication::processEvents();
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(ui::fit::check::hidden_part(*hint, view), "");
    for (const std::string& f : ui::fit::check::faults(*view))
      EXPECT_EQ(f.find("files-empty"), std::string::npos) << f;
  }
  i18n::set_locale(i18n::Locale::english());
}

TEST_F(Files, TheMenuFollowsTheSelection) {
  serve();
  touch(dir / "notes.txt");
  touch(dir / "photo.png");
  fs::create_directory(dir / "sub");
  open_listed(dir.path().string());
  using V = std::vector<std::string>;
  const V folder_part = {"Upload files\u2026", "Upload folder\u2026", "New folder", "New file",
                         "Refresh"};
  auto with = [&](V head) {
    head.insert(head.end(), folder_part.begin(), folder_part.end());
    return head;
  };
  const V rows = {"Download",
                  "Download to\u2026",
                  "--",
                  "Rename",
                  "Permissions\u2026",
                  "Copy path",
                  "--",
                  "Delete",
                  "--"};
  auto rows_with = [&](V head) {
    head.insert(head.end(), rows.begin(), rows.end());
    return with(head);
  };
  tab->right_press_row(position("notes.txt"), 1, 1);
  EXPECT_EQ(labels(), rows_with({"Open", "--"}));
  tab->right_press_row(position("photo.png"), 1, 1);
  EXPECT_EQ(labels(), rows_with({"Open", "Open in editor", "--"}));
  tab->right_press_row(position("sub"), 1, 1);
  EXPECT_EQ(labels(), rows_with({}));
  tab->select_all();
  tab->right_press_row(position("sub"), 1, 1);
  auto many = rows_with({});
  many[3] = "Rename (off)";
  many[4] = "Permissions\u2026 (off)";
  EXPECT_EQ(labels(), many);
  tab->right_press_empty(1, 1);
  EXPECT_EQ(labels(), folder_part);
  EXPECT_TRUE(tab->selection().empty());

  // Copy path: listing order, one per line, no line feed at the end.
  tab->select_all();
  tab->copy_paths();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            p("sub") + "\n" + p("notes.txt") + "\n" + p("photo.png"));
}

TEST_F(Files, LargeFilesAreAskedAboutAndVeryLargeOnesOfferTheDownload) {
  serve();
  auto sized = [&](const char* name, std::uint64_t size) {
    touch(dir / name, "");
    fs::resize_file(dir / name, size);
  };
  sized("small.png", kOpenAtOnce);
  sized("big.txt", kOpenAtOnce + 1);
  sized("edge.log", kOpenAtAll);
  sized("huge.bin", kOpenAtAll + 1);
  open_listed(dir.path().string());
  auto entry = [&](const std::string& n) { return *tab->visible_at(position(n)); };

  // Each opening asks the server first, so the answer comes a moment later.
  auto opens = [&](std::size_t n) {
    return await([&] { return of<ContentEvent::OpenFile>().size() == n; });
  };
  auto asks = [&](std::size_t n) { return await([&] { return dialogs.asked.size() == n; }); };
  tab->open_file(entry("small.png"), false);
  ASSERT_TRUE(opens(1));
  auto opened = of<ContentEvent::OpenFile>();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].file.image);
  EXPECT_EQ(opened[0].file.path, p("small.png"));
  EXPECT_EQ(opened[0].file.size, kOpenAtOnce);
  EXPECT_TRUE(opened[0].file.lease);
  tab->open_file(entry("small.png"), true);
  ASSERT_TRUE(opens(2));
  EXPECT_FALSE(of<ContentEvent::OpenFile>()[1].file.image) << "Open in editor";
  EXPECT_TRUE(dialogs.asked.empty());

  tab->open_file(entry("big.txt"), false);
  ASSERT_TRUE(asks(1));
  EXPECT_EQ(dialogs.asked[0].q.title,
            "\u201c"
            "big.txt\u201d is 5.0 MB");
  ASSERT_TRUE(dialogs.asked[0].q.accept);
  EXPECT_EQ(dialogs.asked[0].q.accept->label, "Open anyway");
  dialogs.asked[0].answer("open");
  EXPECT_EQ(of<ContentEvent::OpenFile>().size(), 3u);

  tab->open_file(entry("edge.log"), false);
  ASSERT_TRUE(asks(2));
  EXPECT_TRUE(dialogs.asked.back().q.accept);
  tab->open_file(entry("huge.bin"), false);
  ASSERT_TRUE(asks(3));
  EXPECT_EQ(dialogs.asked.back().q.title, "\u201chuge.bin\u201d is 50.0 MB, too large");
  EXPECT_FALSE(dialogs.asked.back().q.accept);
  EXPECT_EQ(dialogs.asked.back().q.width, 460);
  dialogs.asked.back().answer("");
  EXPECT_EQ(of<ContentEvent::OpenFile>().size(), 3u) << "declined: nothing opens";
  tab->open_file(entry("huge.bin"), false);
  ASSERT_TRUE(asks(4));
  dialogs.asked.back().answer("download");
  EXPECT_EQ(selected_names(), (std::set<std::string>{"huge.bin"}));
  EXPECT_TRUE(tab->transfers_open());
  ASSERT_TRUE(await(
      [&] {
        return fs::exists(local / "huge.bin") && !tab->rows().empty() &&
               !tab->rows().front().active();
      },
      30000));
  EXPECT_EQ(fs::file_size(local / "huge.bin"), kOpenAtAll + 1);
}

TEST_F(Files, ConflictAnswersReachTheJobAndDropsGoWhereTheyLanded) {
  serve();
  touch(dir / "report.txt", "from the server");
  fs::create_directory(dir / "logs");
  t::write_file(local / "report.txt", "local copy");
  open_listed(dir.path().string());

  tab->click_row(position("report.txt"), 1, {});
  tab->download();
  ASSERT_TRUE(await([&] { return dialogs.clashes.size() == 1u; }, 15000));
  EXPECT_EQ(dialogs.clashes[0].q.name, "report.txt");
  EXPECT_FALSE(dialogs.clashes[0].q.on_server);
  EXPECT_TRUE(dialogs.clashes[0].q.can_replace);
  dialogs.clashes[0].answer({false, transfer::Choice::Overwrite});
  ASSERT_TRUE(await([&] { return t::read_file(local / "report.txt") == "from the server"; }));

  tab->download();
  ASSERT_TRUE(await([&] { return dialogs.clashes.size() == 2u; }, 15000));
  dialogs.clashes[1].answer({false, transfer::Choice::KeepBoth});
  ASSERT_TRUE(await([&] { return tab->rows().size() == 2 && !tab->rows()[1].active(); }));
  EXPECT_EQ(transfers::state_text(tab->rows()[1]), "Done");
  EXPECT_NE(tab->rows()[1].name, "report.txt") << "the numbered name it was saved under";
  EXPECT_TRUE(fs::exists(local / tab->rows()[1].name));
  tab->reveal_transfer(tab->rows()[1].id);
  ASSERT_EQ(dialogs.revealed.size(), 1u);
  EXPECT_EQ(dialogs.revealed[0], local / tab->rows()[1].name);

  // Two files dropped on the row of a folder go into it, none into the folder shown.
  t::write_file(local / "up1", "1");
  t::write_file(local / "up2", "2");
  tab->set_drop_target(p("logs"));
  EXPECT_EQ(tab->drop_target(), p("logs"));
  tab->on_drop({local / "up1", local / "up2"}, p("logs"));
  EXPECT_FALSE(tab->drop_target());
  ASSERT_TRUE(await([&] { return fs::exists(dir / "logs/up1") && fs::exists(dir / "logs/up2"); }));
  EXPECT_FALSE(fs::exists(dir / "up1"));
  // The upload's end lists the folder again.
  ASSERT_TRUE(await([&] {
    return std::all_of(tab->rows().begin(), tab->rows().end(),
                       [](const auto& r) { return !r.active(); });
  }));
  EXPECT_EQ(tab->summary(), "All done");
  tab->clear_finished();
  EXPECT_TRUE(tab->rows().empty());

  // An upload picker of folders answers with several; the folder shown when it opened counts.
  fs::create_directories(local / "pack/a");
  t::write_file(local / "pack/a/f", "f");
  dialogs.next_pick = std::vector<fs::path>{local / "pack"};
  tab->pick_upload(true);
  ASSERT_EQ(dialogs.picks.size(), 1u);
  EXPECT_TRUE(dialogs.picks[0].folders && dialogs.picks[0].several && !dialogs.picks[0].files);
  ASSERT_TRUE(await([&] { return fs::exists(dir / "pack/a/f"); }, 15000));
}

TEST_F(Files, ALostConnectionCountsDownAndComesBackToTheSameFolderAndSelection) {
  serve();
  touch(dir / "keep");
  touch(dir / "other");
  open_listed(dir.path().string());
  tab->click_row(position("keep"), 1, {});
  reconnect_on_request = false;
  server->sshd.stop_all();
  ASSERT_TRUE(await([&] { return !tab->ready(); }, 10000));
  EXPECT_EQ(tab->error(),
            "The server closed the connection: its SSH service stopped or restarted, or it ended "
            "this session.");
  EXPECT_EQ(tab->retry_note(), "Reconnecting in 2 s (try 1 of 9)");
  EXPECT_TRUE(tab->retry_pending());
  EXPECT_TRUE(tab->menu_items().empty());
  // Cancel ends the series; nothing is asked later.
  EXPECT_TRUE(tab->cancel_retry());
  EXPECT_EQ(tab->retry_note(), "Reconnecting cancelled.");
  EXPECT_FALSE(tab->retry_pending());

  // The user's Reconnect: back to the same folder, the selection kept.
  server->sshd.start();
  tab->reconnect(start());
  ASSERT_TRUE(listed());
  EXPECT_EQ(tab->path(), dir.path().string());
  EXPECT_EQ(selected_names(), (std::set<std::string>{"keep"}));
  EXPECT_EQ(tab->generation(), 2u);

  // Automatic: the loss is retried and the shell's new start brings the tab back.
  reconnect_on_request = true;
  server->sshd.stop_all();
  ASSERT_TRUE(await([&] { return !tab->ready(); }, 10000));
  server->sshd.start();
  ASSERT_TRUE(await([&] { return tab->ready() && tab->generation() == 3u; }, 20000));
  EXPECT_FALSE(of<ContentEvent::Reconnect>().empty());
  EXPECT_TRUE(of<ContentEvent::Reconnect>().back().automatic);
}

TEST_F(Files, WithAutomaticReconnectsOffALossShowsNoCountdown) {
  serve();
  auto look = ui::look::current();
  look.auto_reconnect = false;
  ui::look::install(look);
  open_listed(dir.path().string());
  server->sshd.stop_all();
  ASSERT_TRUE(await([&] { return !tab->ready(); }, 10000));
  EXPECT_EQ(tab->error(),
            "The server closed the connection: its SSH service stopped or restarted, or it ended "
            "this session.");
  EXPECT_FALSE(tab->retry_note());
  EXPECT_FALSE(tab->retry_pending());
  look.auto_reconnect = true;
  ui::look::install(look);
}

TEST_F(Files, FollowingMovesTheTabAndTheHintCopiesTheLine) {
  serve();
  fs::create_directory(dir / "there");
  open_listed(dir.path().string());
  tab->terminal_dir_changed(p("there"));
  EXPECT_EQ(tab->path(), dir.path().string()) << "following is off";
  tab->set_follow(true);
  ASSERT_EQ(of<ContentEvent::FollowTerminal>().size(), 1u);
  EXPECT_TRUE(of<ContentEvent::FollowTerminal>()[0].on);
  tab->refresh_follow();
  EXPECT_TRUE(tab->awaiting_folder());
  auto* copy = tab->element()->findChild<QWidget*>(QStringLiteral("follow-hint-copy"));
  ASSERT_TRUE(copy);
  QTest::mouseClick(copy, Qt::LeftButton, {}, copy->rect().center());
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), std::string(kFollowLine));
  EXPECT_EQ(kFollowLine.size(), 104u);
  tab->terminal_dir_changed(p("there"));
  EXPECT_FALSE(tab->awaiting_folder());
  wait_listing();
  EXPECT_EQ(tab->path(), p("there"));
  tab->set_follow(false);
  EXPECT_FALSE(tab->awaiting_folder());
}

// The workspace draws the folder in its status bar when it hears of a change: each listing of
// another folder tells it, with the new folder already in place.
TEST_F(Files, TheWorkspaceHearsOfEachNewFolderAsItsListingLands) {
  serve();
  fs::create_directory(dir / "there");
  open_listed(dir.path().string());
  std::vector<std::optional<std::string>> told;
  auto watch = tab->subscribe([&](const ContentEvent& e) {
    if (e.get<ContentEvent::Changed>()) told.push_back(tab->status_detail());
  });
  for (const auto& folder : {p("there"), dir.path().string()}) {
    told.clear();
    tab->navigate(folder);
    wait_listing();
    ASSERT_FALSE(told.empty()) << folder;
    EXPECT_EQ(told.back(), folder);
  }
}

// Header cells and path crumbs never run into each other, and nothing is cut at the edge: in a
// pane narrower than all columns the name keeps its minimum and the last columns are left out,
// in the header as in the rows; the crumbs keep their widths, and a path longer than its bar
// shows its end, the whole path in the bar's tooltip; with a scroll bar the header's last column
// still ends where the rows' does.
// The panel in the smallest window and in a large one, in every language, with its error line
// shown: every text fits its box, and why a folder could not be opened is read whole.
TEST_F(Files, ThePanelFitsItsRoomInEveryLanguageWithTheReasonWhole) {
  serve();
  for (int i = 0; i < 12; ++i)
    touch(dir / fmt::format("report of the nightly build {:02}.tar.gz", i));
  open_listed(dir.path().string());
  auto* view = tab->view();
  ASSERT_TRUE(view);
  view->show();
  const std::string missing =
      p("the nightly builds of the release branch, kept for thirty days after each tag") +
      "/and a folder under it that is gone";
  for (const QSize size : {QSize(900, 560), QSize(1600, 1000)}) {
    view->resize(size);
    for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
      const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
      SCOPED_TRACE(std::string(locale.tag()) + " at " + std::to_string(size.width()));
      i18n::set_locale(locale);
      tab->navigate(missing);
      wait_listing();
      ASSERT_TRUE(tab->error());
      for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
      for (const auto& fault : ui::fit::check::faults(*view)) ADD_FAILURE() << fault;
      auto* line = view->findChild<ui::controls::Text*>(QStringLiteral("files-error"));
      ASSERT_TRUE(line && line->isVisible());
      EXPECT_EQ(line->text(), *tab->error());
      EXPECT_FALSE(line->elided()) << line->text();
      EXPECT_EQ(ui::fit::check::hidden_part(*line, view), "") << line->text();
    }
  }
  i18n::set_locale(i18n::Locale::english());
}

TEST_F(Files, TheHeaderKeepsItsCellsApartAndInLineWithTheRows) {
  serve();
  for (int i = 0; i < 60; ++i) touch(dir / fmt::format("f{:02}", i));
  open_listed(dir.path().string());
  auto* view = tab->view();
  ASSERT_TRUE(view);
  view->show();
  const std::vector<int> fixed{kSizeWidth, kDateWidth, kModeWidth};
  for (int width : {260, 420, 560, 900}) {
    SCOPED_TRACE(width);
    view->resize(width, 500);
    QCoreApplication::processEvents();
    const int rows_width = view->rows_area()->viewport()->width();
    EXPECT_LT(rows_width, view->width()) << "sixty rows need a scroll bar";
    std::vector<QRect> cells;
    bool gone = false;
    for (const char* id : {"h-name", "h-size", "h-date", "h-mode"}) {
      auto* cell = view->findChild<QWidget*>(QString::fromLatin1(id));
      ASSERT_TRUE(cell) << id;
      if (!cell->isVisible()) {
        gone = true;
        continue;
      }
      EXPECT_FALSE(gone) << id << " shown after a column left out";
      cells.push_back(cell->geometry());
    }
    ASSERT_FALSE(cells.empty()) << "the name always shows";
    EXPECT_EQ(cells[0].left(), kRowPad);
    EXPECT_GE(cells[0].width(), kNameMin);
    for (std::size_t i = 1; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i].width(), fixed[i - 1]) << "cell " << i;
      EXPECT_EQ(cells[i].left(), cells[i - 1].right() + 1 + kCellGap) << "cell " << i;
    }
    EXPECT_LE(cells.back().right() + 1, rows_width - kRowPad) << "no cell past the rows";
    if (gone) {
      int wanted = kNameMin;
      for (std::size_t i = 0; i < cells.size(); ++i) wanted += fixed[i] + kCellGap;
      EXPECT_GT(wanted, rows_width - 2 * kRowPad)
          << "a column is left out only when it does not fit";
    }
    if (rows_width - 2 * kRowPad >=
        kNameMin + kSizeWidth + kDateWidth + kModeWidth + 3 * kCellGap) {
      EXPECT_EQ(cells.size(), 4u);
      EXPECT_EQ(cells[3].right() + 1, rows_width - kRowPad);
    }
    // The crumbs of the path bar keep their widths and their order, whatever the bar has.
    std::vector<QWidget*> crumbs;
    while (auto* crumb = view->findChild<QWidget*>(QStringLiteral("crumb-%1").arg(crumbs.size())))
      crumbs.push_back(crumb);
    ASSERT_GE(crumbs.size(), 3u);
    for (std::size_t i = 0; i < crumbs.size(); ++i) {
      EXPECT_EQ(crumbs[i]->width(), crumbs[i]->sizeHint().width()) << "crumb " << i;
      if (i > 0) {
        EXPECT_GT(crumbs[i]->mapTo(view, QPoint()).x(),
                  crumbs[i - 1]->mapTo(view, QPoint(crumbs[i - 1]->width(), 0)).x() - 1)
            << "crumb " << i;
      }
    }
    auto* bar = view->findChild<QWidget*>(QStringLiteral("path"));
    ASSERT_TRUE(bar);
    auto* strip = bar->findChild<QWidget*>(QStringLiteral("crumbs"));
    ASSERT_TRUE(strip);
    const int last_right = crumbs.back()->mapTo(bar, QPoint(crumbs.back()->width(), 0)).x();
    EXPECT_LE(last_right, bar->width()) << "the folder shown is the part of the path in view";
    if (strip->width() > bar->width())
      EXPECT_EQ(bar->toolTip().toStdString(), list::shown(tab->path()));
    else
      EXPECT_TRUE(bar->toolTip().isEmpty());
  }
}

// The transfers card stays whole and inside the tab through every change of its rows, open
// or closed, in a wide pane and in one narrower than the card.
TEST_F(Files, TheTransfersCardKeepsItsSizeAsItsRowsChange) {
  namespace ev = transfer::event;
  serve();
  open_listed(dir.path().string());
  auto* view = tab->view();
  ASSERT_TRUE(view);
  view->show();
  struct Step {
    const char* what;
    std::function<void()> act;
  } steps[] = {
      {"queued",
       [&] {
         tab->on_transfer(ev::Queued{7, transfer::job::Download{"/srv/www", "/tmp"}});
       }},
      {"started",
       [&] {
         tab->on_transfer(ev::Started{7, 2048});
       }},
      {"finished",
       [&] {
         tab->on_transfer(ev::Finished{7, transfer::outcome::Done{"/tmp/www"}});
       }},
      {"opened", [&] { tab->toggle_transfers(); }},
      {"another",
       [&] {
         tab->on_transfer(ev::Queued{8, transfer::job::Upload{"/a/b", "/srv"}});
       }},
      {"closed", [&] { tab->toggle_transfers(); }},
  };
  for (int width : {900, 300}) {
    view->resize(width, 500);
    QCoreApplication::processEvents();
    for (auto& step : steps) {
      SCOPED_TRACE(std::string(step.what) + " at " + std::to_string(width));
      step.act();
      QCoreApplication::processEvents();
      auto* card = view->card();
      ASSERT_TRUE(card && card->isVisible());
      const QRect r = card->geometry();
      auto* head = card->findChild<QWidget*>(QStringLiteral("transfers-head"));
      ASSERT_TRUE(head && head->isVisible());
      EXPECT_GE(r.height(), head->height() + 2) << "the head shows whole";
      EXPECT_GE(r.height(), card->sizeHint().height());
      EXPECT_TRUE(view->rect().contains(r)) << "inside the tab";
      EXPECT_EQ(r.right() + 1 + kCardMargin, view->width());
      EXPECT_EQ(r.bottom() + 1 + kCardMargin, view->height());
      EXPECT_EQ(r.width(), std::min(kCardWidth, width - 2 * kCardMargin));
    }
    tab->clear_finished();
    tab->cancel_transfer(8);
    tab->on_transfer(ev::Finished{8, transfer::outcome::Cancelled{}});
    tab->clear_finished();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->card()->isVisible()) << "no rows, no card";
  }
}

// Names a shell or a terminal would trip over are listed, renamed, deleted and downloaded by
// their own bytes; a pipe and a device are refused without stalling the session.
TEST_F(Files, HostileNamesAndFilesAreHandledByTheirBytes) {
  t::SshdOptions o;
  o.sftp = "/usr/lib/openssh/sftp-server";
  serve(std::move(o));
  const std::string newline = "two\nlines", dots = "..x", dash = "-rf", bytes = "caf\xe9";
  for (const auto& n : {newline, dots, dash, bytes}) touch(dir / n, "payload of " + n);
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  open_listed(dir.path().string());
  tab->toggle_hidden();
  for (const auto& n : {newline, dots, dash, bytes, std::string("pipe"), std::string("zero"),
                        std::string("dangling")})
    EXPECT_EQ(tab->visible_at(position(n))->name, n);

  // Downloaded by their bytes.
  FilesTab::Modifiers ctrl{false, true};
  tab->click_row(position(newline), 1, {});
  tab->click_row(position(dash), 1, ctrl);
  tab->click_row(position(bytes), 1, ctrl);
  tab->download();
  ASSERT_TRUE(await(
      [&] {
        return tab->rows().size() == 3 && std::none_of(tab->rows().begin(), tab->rows().end(),
                                                       [](const auto& r) { return r.active(); });
      },
      15000));
  // A line feed cannot stand in a local name made from a remote one: it arrives as "_".
  EXPECT_EQ(t::read_file(local / "two_lines"), "payload of " + newline);
  EXPECT_FALSE(fs::exists(local / newline));
  EXPECT_EQ(t::read_file(local / dash), "payload of " + dash);

  // A pipe and /dev/zero are refused before they are opened; the next listing answers.
  tab->clear_finished();
  tab->click_row(position("pipe"), 1, {});
  tab->click_row(position("zero"), 1, ctrl);
  tab->download();
  ASSERT_TRUE(await(
      [&] {
        return tab->rows().size() == 2 && std::none_of(tab->rows().begin(), tab->rows().end(),
                                                       [](const auto& r) { return r.active(); });
      },
      15000));
  for (const auto& r : tab->rows())
    EXPECT_TRUE(std::holds_alternative<transfer::outcome::Failed>(*r.outcome)) << r.name;
  EXPECT_FALSE(fs::exists(local / "pipe"));
  EXPECT_FALSE(fs::exists(local / "zero"));
  tab->refresh();
  wait_listing();
  EXPECT_FALSE(tab->error());

  // A local pipe dropped on the list is refused the same way, before it is opened.
  tab->clear_finished();
  ASSERT_EQ(::mkfifo((local / "lpipe").c_str(), 0644), 0);
  tab->on_drop({local / "lpipe"}, std::nullopt);
  ASSERT_TRUE(await([&] { return tab->rows().size() == 1 && !tab->rows()[0].active(); }, 15000));
  EXPECT_TRUE(std::holds_alternative<transfer::outcome::Failed>(*tab->rows()[0].outcome));
  EXPECT_FALSE(fs::exists(dir / "lpipe"));

  // Renamed and deleted by their bytes.
  tab->click_row(position(bytes), 1, {});
  const auto named = dialogs.named.size();
  tab->ask_rename();
  ASSERT_TRUE(await([&] { return dialogs.named.size() > named; }));
  dialogs.named.back()->answer("renamed\xff");
  // The tab lists the folder again once the rename is done: the rows are picked from that list.
  const auto listed = [&](const std::string& name) {
    const auto names = shown();
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  ASSERT_TRUE(await([&] {
    return fs::exists(dir / "renamed\xff") && !fs::exists(dir / bytes) && listed("renamed\xff") &&
           !listed(bytes) && !tab->loading();
  }));
  tab->click_row(position(newline), 1, {});
  tab->click_row(position(dots), 1, ctrl);
  tab->ask_delete();
  dialogs.asked.back().answer("delete");
  // Done once the tab has listed the folder again: that listing would take the place of one
  // asked for before it came.
  ASSERT_TRUE(await([&] {
    return !fs::exists(dir / newline) && !fs::exists(dir / dots) && !listed(newline) &&
           !listed(dots) && !tab->loading();
  }));
  EXPECT_TRUE(fs::exists(dir / dash));

  // A folder that cannot be listed is named in the error line as the list names entries.
  tab->navigate(p("gone\u202Etxt"));
  ASSERT_TRUE(await([&] { return tab->error().has_value(); }));
  EXPECT_EQ(*tab->error(), i18n::tf(Key::files_cannot_open, {{"path", p("gone\uFFFDtxt")},
                                                             {"error", "No such file or folder"}}));
}

}  // namespace
}  // namespace tarnwick::content::files

namespace tarnwick::content::files {
namespace {

// A connection cut in the middle of a download leaves nothing behind in the download folder.
TEST_F(Files, ACutMidTransferLeavesNoPartialFile) {
  serve();
  touch(dir / "big", "");
  fs::resize_file(dir / "big", 1ull << 30);
  open_listed(dir.path().string());
  tab->click_row(position("big"), 1, {});
  tab->download();
  ASSERT_TRUE(await([&] { return !tab->rows().empty() && tab->rows()[0].done > 0; }, 20000));
  server->sshd.stop_all();
  ASSERT_TRUE(await([&] { return !tab->rows()[0].active(); }, 20000));
  EXPECT_TRUE(std::holds_alternative<transfer::outcome::Failed>(*tab->rows()[0].outcome));
  EXPECT_EQ(transfers::state_text(tab->rows()[0]).rfind("Failed: ", 0), 0u);
  EXPECT_TRUE(fs::is_empty(local.path())) << "no partial file, no part file";
}

}  // namespace
}  // namespace tarnwick::content::files
