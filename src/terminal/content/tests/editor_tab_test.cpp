// The editor tab over a real sshd whose SFTP runs as nobody: opening, editing and saving,
// the conflict and in-place questions, encodings, the size limit, files that are not plain
// files, and a save across a lost connection.

#include <QApplication>
#include <QLineEdit>

#include "editor_fixture.hpp"
#include "testing/english.hpp"
#include "transfer/edit_save.hpp"

namespace tarnwick::content::editor {
namespace {

TEST_F(Editor, OpensEditsAndSavesKeepingTheLineEndings) {
  auto f = put("notes.txt", "one\r\ntwo\r\n");
  open(f);
  ASSERT_TRUE(settled());
  ASSERT_EQ(tab->state(), State::Ready);
  EXPECT_EQ(tab->text(), "one\ntwo\n");
  ASSERT_TRUE(tab->loaded());
  EXPECT_TRUE(tab->loaded()->crlf);
  EXPECT_EQ(tab->view()->ending_label()->text(), "CRLF");
  EXPECT_EQ(tab->view()->encoding_text()->text(), "UTF-8");
  EXPECT_FALSE(tab->modified()) << "filling the text is no edit";
  EXPECT_FALSE(tab->can_save());

  const int titles = count<ContentEvent::TitleChanged>();
  type("three");
  type("!");
  EXPECT_TRUE(tab->modified());
  EXPECT_TRUE(tab->unsaved());
  EXPECT_EQ(count<ContentEvent::TitleChanged>(), titles + 1) << "the first edit only";
  EXPECT_TRUE(tab->view()->unsaved_label()->isVisible());

  // Ctrl+S saves and never types the letter; with Shift it is the text area's.
  QTest::keyClick(tab->text_area(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(settled());
  EXPECT_EQ(t::read_file(f), "one\r\ntwo\r\nthree!");
  EXPECT_FALSE(tab->modified());
  EXPECT_EQ(tab->text(), "one\ntwo\nthree!");
  EXPECT_FALSE(tab->notice()) << *tab->notice();
  ASSERT_EQ(count<ContentEvent::RemoteChanged>(), 1);
  for (const auto& e : events) {
    if (auto* r = e.get<ContentEvent::RemoteChanged>()) {
      EXPECT_EQ(r->folder, dir.string());
    }
  }
  EXPECT_EQ(names(), std::vector<std::string>{"notes.txt"}) << "no part file stays";
  struct stat st;
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);

  // A second save compares against what the first one wrote.
  type("\n");
  tab->save_by(false, false);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(t::read_file(f), "one\r\ntwo\r\nthree!\r\n");
}

TEST_F(Editor, AChangeOnTheServerAsksAndEachAnswerDoesItsPart) {
  auto f = put("conf", "server 1\n");
  open(f);
  ASSERT_TRUE(settled());
  struct Case {
    const char* answer;
    bool types;
    std::string server_after;
    std::string text_after;
  } cases[] = {
      {"", true, "server 0\n", "server 1\nmine"},
      {"reload", false, "server 1\n", "server 1\n"},
      {"overwrite", true, "server 1\nmine", "server 1\nmine"},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // The same size each time and an older time: only the time tells.
    t::write_file(f, "server " + std::to_string(round++ % 2) + "\n");
    ASSERT_EQ(
        ::system(("touch -d '2001-01-0" + std::to_string(round) + " 00:00' " + f.string()).c_str()),
        0);
    if (c.types) type("mine");
    asked.clear();
    tab->save_and_close();
    ASSERT_TRUE(settled());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].q.title, text(Key::editor_conflict_title));
    ASSERT_TRUE(asked[0].q.action);
    EXPECT_EQ(asked[0].q.action->id, "reload");
    asked[0].answer(c.answer);
    ASSERT_TRUE(settled());
    EXPECT_EQ(t::read_file(f), c.server_after);
    EXPECT_EQ(tab->text(), c.text_after);
    EXPECT_FALSE(tab->close_after_save());
  }
  EXPECT_FALSE(tab->modified());
  EXPECT_EQ(count<ContentEvent::Close>(), 1) << "the overwrite went through, so the tab closes";
}

TEST_F(Editor, ASaveAskedForByClosingClosesTheTabOnceSaved) {
  auto f = put("a.sh", "echo hi\n");
  open(f);
  ASSERT_TRUE(settled());
  type("echo bye\n");
  tab->save_and_close();
  ASSERT_TRUE(settled());
  EXPECT_EQ(t::read_file(f), "echo hi\necho bye\n");
  EXPECT_EQ(count<ContentEvent::Close>(), 1);
}

TEST_F(Editor, WithoutASafeSaveTheUserMayWriteInPlace) {
  // The folder is root's, so nobody can make no part file; the file itself is open to all.
  ::chown(dir.c_str(), 0, 0);
  ::chmod(dir.c_str(), 0755);
  auto f = dir / "shared.txt";
  t::write_file(f, "old\n");
  ::chmod(f.c_str(), 0666);
  open(f);
  ASSERT_TRUE(settled());
  for (const char* answer : {"", "in_place"}) {
    SCOPED_TRACE(answer);
    type("x");
    asked.clear();
    tab->save_by(false, false);
    ASSERT_TRUE(settled());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].q.title, text(Key::editor_in_place_title));
    EXPECT_NE(asked[0].q.body.find(text(Key::editor_save_copy_denied)), std::string::npos);
    asked[0].answer(answer);
    ASSERT_TRUE(settled());
    if (std::string(answer).empty()) {
      EXPECT_EQ(t::read_file(f), "old\n");
      ASSERT_TRUE(tab->notice());
      EXPECT_NE(tab->notice()->find(text(Key::editor_save_copy_denied)), std::string::npos);
      EXPECT_EQ(banner(), *tab->notice());
      EXPECT_TRUE(tab->modified());
    } else {
      EXPECT_EQ(t::read_file(f), "old\nxx");
      EXPECT_FALSE(tab->modified());
      struct stat st;
      ASSERT_EQ(::stat(f.c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, 0u) << "the owner stays";
    }
  }
  EXPECT_EQ(asked.size(), 1u) << "a write in place that went through asks nothing more";

  // A file nobody may write fails without a question.
  ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
  auto locked = put("locked.txt", "ro\n", 0444);
  tab.reset();
  asked.clear();
  open(locked);
  ASSERT_TRUE(settled());
  type("!");
  tab->save_by(false, false);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(asked.empty());
  ASSERT_TRUE(tab->notice());
  EXPECT_EQ(*tab->notice(),
            i18n::tf(Key::editor_save_failed, {{"error", text(Key::editor_save_read_only)}}));
  EXPECT_EQ(t::read_file(locked), "ro\n");
}

TEST_F(Editor, EncodingsAreGuessedChosenForReopeningAndForSaving) {
  // A GBK text is not UTF-8, so the detector decides.
  const std::string zh = "这是一段用于测试编码的中文文本，服务器上的文件使用国标编码保存。\n";
  auto gbk = textfile::encode(zh, *textfile::encoding("GBK"), false, false);
  ASSERT_TRUE(gbk);
  auto f = put("zh.txt", *gbk);
  open(f);
  ASSERT_TRUE(settled());
  ASSERT_TRUE(tab->loaded());
  const std::string guessed(tab->loaded()->encoding->name);
  EXPECT_EQ(tab->text(), zh) << guessed;

  // Reopening reads no byte again: the file may change meanwhile.
  t::write_file(f, "gone");
  tab->reopen_with(*textfile::encoding("UTF-8"));
  ASSERT_TRUE(await([&] { return !tab->filling() && tab->loaded()->encoding->name == "UTF-8"; }));
  EXPECT_EQ(tab->loaded()->read_only, textfile::ReadOnly::Undecodable);
  EXPECT_TRUE(tab->text_area()->isReadOnly());
  EXPECT_EQ(banner(), i18n::tf(Key::editor_ro_undecodable, {{"enc", "UTF-8"}}));
  EXPECT_FALSE(tab->can_save());
  tab->save_with(*textfile::encoding("GBK"));
  EXPECT_EQ(tab->loaded()->encoding->name, "UTF-8") << "a read-only file takes no encoding";
  tab->reopen_with(*textfile::encoding("GBK"));
  ASSERT_TRUE(await([&] { return !tab->filling() && tab->loaded()->encoding->name == "GBK"; }));
  EXPECT_EQ(tab->text(), zh);
  EXPECT_FALSE(tab->loaded()->read_only);

  // With edits, reopening asks first; declining keeps text and encoding.
  type("☃");
  tab->ask_reopen(*textfile::encoding("Big5"));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].q.title, text(Key::editor_reopen_title));
  asked[0].answer("");
  EXPECT_EQ(tab->loaded()->encoding->name, "GBK");
  EXPECT_EQ(tab->text(), zh + "☃");

  // A snowman has no GBK bytes: nothing reaches the server, the notice names both.
  tab->save_by(false, false);
  EXPECT_FALSE(tab->saving());
  ASSERT_TRUE(tab->notice());
  EXPECT_EQ(*tab->notice(), i18n::tf(Key::editor_unmappable, {{"ch", "☃"}, {"enc", "GBK"}}));
  EXPECT_EQ(t::read_file(f), "gone");
  // Saving as UTF-8 works; the conflict with the outside change is answered by overwriting.
  tab->save_with(*textfile::encoding("UTF-8"));
  EXPECT_EQ(tab->view()->encoding_text()->text(), "UTF-8");
  tab->save_by(false, true);
  ASSERT_TRUE(settled());
  EXPECT_EQ(t::read_file(f), zh + "☃");
}

TEST_F(Editor, MarksFollowTheSaveEncoding) {
  struct Case {
    const char* bytes;
    const char* save_as;
    const char* label_after;
    std::string written;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "a",
       "GBK", "GBK", "a"},
      {"\xEF\xBB\xBF"
       "a",
       "UTF-16LE", "UTF-16LE BOM",
       std::string("\xFF\xFE"
                   "a\0",
                   4)},
      {"a", "UTF-16BE", "UTF-16BE", std::string("\0a", 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.save_as);
    auto f = put("m.txt", c.bytes);
    tab.reset();
    open(f);
    ASSERT_TRUE(settled());
    tab->save_with(*textfile::encoding(c.save_as));
    EXPECT_TRUE(tab->modified()) << "choosing an encoding is a change to save";
    EXPECT_EQ(tab->view()->encoding_text()->text(), c.label_after);
    tab->save_by(false, false);
    ASSERT_TRUE(settled());
    EXPECT_EQ(t::read_file(f), c.written);
  }
}

TEST_F(Editor, TheSizeLimitAndFilesThatAreNotPlainFiles) {
  // Ordinary lines: one line of 50 MiB is a case of its own (the text area lays a whole line
  // out at each change).
  std::string limit;
  limit.reserve(kLargest + 1);
  while (limit.size() < kLargest) {
    limit.append(63, 'x');
    limit.push_back('\n');
  }
  limit.resize(kLargest);
  put("exact.txt", limit);
  put("over.txt", limit + "y");
  put("nul.bin", std::string("a\0b", 3));
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  struct Case {
    const char* name;
    std::optional<Key> why;  // none: it opens
  } cases[] = {
      {"exact.txt", std::nullopt},         {"over.txt", Key::files_err_too_large},
      {"fifo", Key::files_err_not_a_file}, {"zero", Key::files_err_not_a_file},
      {"nul.bin", std::nullopt},           {"missing", Key::files_err_not_found},
  };
  // The reasons are the run's own sentences, in any language.
  for (auto locale : {i18n::Locale::english(), i18n::Locale(i18n::Locale::ja)}) {
    i18n::set_locale(locale);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      tab.reset();
      open(dir / c.name);
      ASSERT_TRUE(settled());
      EXPECT_EQ(tab->state(), c.why ? State::Failed : State::Ready);
      if (c.why) {
        EXPECT_EQ(tab->failure().value_or(""), text(*c.why));
        EXPECT_EQ(banner(), text(*c.why));
        if (locale != i18n::Locale::english()) EXPECT_FALSE(t::has_english(banner()));
        EXPECT_FALSE(tab->view()->status_bar()->isVisibleTo(tab->view()));
        EXPECT_TRUE(tab->menu_items().empty());
      }
      // Nothing waits on the session: a listing right after answers.
      auto listed = ssh::sftp::wait(sftp.list(dir.string()));
      ASSERT_TRUE(listed) << listed.error().message;
    }
  }
  i18n::set_locale(i18n::Locale::english());
  // The last plain one had a zero byte: read-only, and Ctrl+S does nothing.
  tab.reset();
  open(dir / "nul.bin");
  ASSERT_TRUE(settled());
  EXPECT_EQ(tab->loaded()->read_only, textfile::ReadOnly::Binary);
  EXPECT_EQ(banner(), text(Key::editor_ro_binary));
  QTest::keyClick(tab->text_area(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(tab->saving());
  EXPECT_EQ(t::read_file(dir / "nul.bin"), std::string("a\0b", 3));
}

TEST_F(Editor, SavingThroughALinkKeepsTheLink) {
  auto real = put("real.conf", "v=1\n", 0640);
  fs::create_symlink("real.conf", dir / "link.conf");
  open(dir / "link.conf");
  ASSERT_TRUE(settled());
  type("w=2\n");
  tab->save_by(false, false);
  ASSERT_TRUE(settled());
  EXPECT_FALSE(tab->notice()) << *tab->notice();
  EXPECT_TRUE(fs::is_symlink(dir / "link.conf"));
  EXPECT_EQ(t::read_file(real), "v=1\nw=2\n");
}

// A co-tenant points a link on the way at the user's home right after the tab took its pin:
// the text read is the pinned file's, never the home's file of the same name, which a save
// would otherwise carry into the shared file. A folder swapped on the pinned path itself is
// caught after the read, and nothing is shown.
TEST_F(Editor, TheTextShownIsThePinnedFilesEvenWhenAFolderIsSwappedMeanwhile) {
  const auto web = dir / "web", home = dir / "home", via = dir / "via";
  struct Reset {
    ~Reset() { transfer::edit::seam::after_pin = nullptr; }
  } reset;
  struct Case {
    const char* name;
    bool through_link;  // opened as via/.bashrc, via a link to web; else as web/.bashrc
  } cases[] = {{"a link on the way pointed elsewhere", true},
               {"the folder on the pinned path swapped", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& p : {web, home, via, dir / "web.was"}) fs::remove_all(p);
    for (const auto& d : {web, home}) {
      fs::create_directory(d);
      ASSERT_EQ(::chown(d.c_str(), kNobody, kNobody), 0);
    }
    put("web/.bashrc", "shared\n");
    put("home/.bashrc", "secret\n");
    fs::create_symlink(web, via);
    transfer::edit::seam::after_pin = [&](const std::string&) {
      if (c.through_link) {
        fs::remove(via);
        fs::create_symlink(home, via);
      } else {
        fs::rename(web, dir / "web.was");
        fs::create_symlink(home, web);
      }
    };
    // The reason is the run's own sentence, naming both paths.
    if (!c.through_link) i18n::set_locale(i18n::Locale::ja);
    open((c.through_link ? via : web) / ".bashrc");
    ASSERT_TRUE(settled());
    transfer::edit::seam::after_pin = nullptr;
    if (c.through_link) {
      ASSERT_EQ(tab->state(), State::Ready);
      EXPECT_EQ(tab->text(), "shared\n");
    } else {
      EXPECT_EQ(tab->state(), State::Failed);
      EXPECT_NE(tab->text(), "secret\n");
      const auto why = i18n::tf(Key::editor_link_moved,
                                {{"link", (fs::canonical(dir) / "web/.bashrc").string()},
                                 {"target", (fs::canonical(home) / ".bashrc").string()}});
      EXPECT_EQ(tab->failure(), why);
      EXPECT_EQ(banner(), why);
    }
    i18n::set_locale(i18n::Locale::english());
  }
}

TEST_F(Editor, ASaveAfterTheServerWentDownKeepsTheTextAndSavesOnceItIsBack) {
  auto f = put("long.txt", "start\n");
  open(f);
  ASSERT_TRUE(settled());
  std::string big;
  while (big.size() < (16u << 20)) big += "a line that is long enough to take some time\n";
  type(QString::fromStdString(big));
  tab->save_by(false, false);
  // The server goes down while the part file is being written, so the save is truly under way.
  auto writing = [&] {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) {
      const auto n = fs::file_size(e.path(), ec);
      if (!ec && e.path().extension() == ".part" && n > 0 && n < big.size()) return true;
    }
    return false;
  };
  ASSERT_TRUE(await(writing, 30000));
  server->sshd.stop_all();
  ASSERT_TRUE(settled());
  EXPECT_EQ(t::read_file(f), "start\n") << "the file on the server is whole";
  EXPECT_TRUE(tab->modified());
  EXPECT_EQ(tab->text(), "start\n" + big);
  EXPECT_EQ(tab->notice().value_or(""),
            i18n::tf(Key::editor_save_failed, {{"error", text(Key::files_failed_unavailable)}}));

  // Save, as the user presses it again once the server is back.
  server->sshd.start();
  type("end\n");
  const int asked_before = count<ContentEvent::Reconnect>();
  tab->save_by(false, false);
  ASSERT_TRUE(await([&] { return !tab->saving(); }, 30000));
  EXPECT_EQ(count<ContentEvent::Reconnect>(), asked_before + 1) << "a new connection first";
  EXPECT_FALSE(tab->notice()) << *tab->notice();
  EXPECT_TRUE(asked.empty()) << "the server's file is the one read: no conflict";
  EXPECT_EQ(t::read_file(f), "start\n" + big + "end\n");
  EXPECT_FALSE(tab->modified());
}

// The status bar tells the state of what a save would use. Once the tab's own connection is
// gone and another tab has logged in to the machine again, a save leases that connection without
// a new login: the tab says connected, not disconnected, and the save goes through on it.
TEST_F(Editor, ATabWhoseMachineWasReconnectedElsewhereSaysConnectedAndSavesOnIt) {
  auto f = put("r.txt", "start\n");
  open(f);
  ASSERT_TRUE(settled());
  auto state_is = [&](bool connected) {
    const auto s = tab->session_state();
    return s && std::holds_alternative<state::Connected>(*s) == connected &&
           (connected || content::ended(*s) != nullptr);
  };
  server->sshd.stop_all();
  ASSERT_TRUE(await([&] { return state_is(false) && count<ContentEvent::Changed>() >= 1; }, 15000))
      << "the connection went";
  const auto told = count<ContentEvent::Changed>();

  // A terminal of the machine reconnects: a new connection in the pool, under the machine's id.
  server->sshd.start();
  lease.reset();
  connect();
  ASSERT_FALSE(lease->conn.is_closed());
  EXPECT_TRUE(state_is(true)) << "the tab says its connection is down while a save would work";
  // The window hears it and redraws its status bar.
  ASSERT_TRUE(await([&] { return count<ContentEvent::Changed>() > told; }, 15000));

  type("edit\n");
  tab->save_by(false, false);
  ASSERT_TRUE(await([&] { return !tab->saving(); }, 30000));
  EXPECT_FALSE(tab->notice()) << *tab->notice();
  EXPECT_EQ(t::read_file(f), "start\nedit\n");
  EXPECT_TRUE(state_is(true));

  // That connection goes too: nothing a save could use is left, and the tab says so.
  server->sshd.stop_all();
  ASSERT_TRUE(await([&] { return state_is(false); }, 15000));
}

// A file that finishes loading beside the field the user types in leaves the keys there; one
// whose tab was given the keys while it loaded hands them on to its text.
TEST_F(Editor, AFileThatEndsLoadingTakesTheKeysOnlyFromItsOwnTab) {
  std::string body;
  for (int i = 0; i < 20000; ++i) body += "line " + std::to_string(i) + "\n";
  const auto f = put("long.txt", body);
  for (bool given : {false, true}) {
    SCOPED_TRACE(given ? "the tab was given the keys" : "the keys are in the other pane");
    QWidget window;
    auto* other = new QLineEdit(&window);
    other->setGeometry(0, 0, 200, 24);
    window.resize(820, 560);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    // Nothing runs between the opening and the focus: the load is still ahead.
    open(f, &window);
    tab->element()->move(0, 40);
    if (given) tab->focus();
    ASSERT_TRUE(settled());
    QCoreApplication::processEvents();
    QWidget* held = QApplication::focusWidget();
    ASSERT_TRUE(held) << "the keys go nowhere";
    QTest::keyClicks(held, "pwd");
    EXPECT_EQ(other->text(), given ? "" : "pwd");
    EXPECT_EQ(tab->text_area()->hasFocus(), given);
    // The tab goes before the window that holds its view.
    tab->element()->setParent(nullptr);
    sub.reset();
    tab.reset();
  }
}

}  // namespace
}  // namespace tarnwick::content::editor

namespace tarnwick::content::editor {
namespace {

// The items of the encoding menu under one of its two titles, by label.
std::vector<const ui::MenuItem*> section(const ui::menu::MenuPanel& panel, std::size_t nth) {
  std::vector<const ui::MenuItem*> out;
  std::size_t titles = 0;
  for (const auto& e : panel.entries()) {
    if (std::holds_alternative<ui::MenuTitle>(e.kind)) {
      ++titles;
      continue;
    }
    if (titles != nth + 1) continue;
    if (const auto* item = std::get_if<ui::MenuItem>(&e.kind)) out.push_back(item);
  }
  return out;
}

TEST_F(Editor, TheViewFollowsTheTab) {
  auto f = put("bom.txt",
               "\xEF\xBB\xBF"
               "x\r\n");
  open(f);
  ASSERT_TRUE(settled());
  auto* view = tab->view();
  EXPECT_EQ(view->encoding_text()->text(), "UTF-8 BOM");
  EXPECT_FALSE(view->banner()->isVisibleTo(view));
  EXPECT_EQ(view->body_page(), 1);

  // Each opening is a menu of its own, at its own point; the reopen items mark the encoding.
  view->open_encoding_menu(QPoint(40, 40));
  auto* first = view->encoding_menu();
  ASSERT_TRUE(first);
  view->open_encoding_menu(QPoint(60, 50));
  auto* second = view->encoding_menu();
  ASSERT_TRUE(second);
  EXPECT_NE(first->objectName(), second->objectName());
  auto reopen = section(*second->panel(), 0);
  auto save_with = section(*second->panel(), 1);
  ASSERT_EQ(reopen.size(), textfile::menu_labels().size());
  ASSERT_EQ(save_with.size(), textfile::menu_labels().size());
  for (std::size_t i = 0; i < reopen.size(); ++i) {
    SCOPED_TRACE(reopen[i]->label);
    EXPECT_EQ(reopen[i]->label, textfile::menu_labels()[i]);
    EXPECT_EQ(reopen[i]->icon == std::optional<std::string>("check"), reopen[i]->label == "UTF-8");
    EXPECT_TRUE(reopen[i]->action);
    EXPECT_TRUE(save_with[i]->action);
  }
  // Save with GBK: the mark goes, the label says so, and the tab is unsaved.
  (*save_with[1]->action)();
  EXPECT_EQ(view->encoding_text()->text(), "GBK");
  EXPECT_TRUE(tab->modified());
  EXPECT_TRUE(view->unsaved_label()->isVisibleTo(view));

  // Ctrl+Shift+S is the text area's; a right press on the toolbar opens the tab menu.
  QTest::keyClick(tab->text_area(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(tab->saving());
  const int menus = count<ContentEvent::OpenMenu>();
  QTest::mousePress(view->wrap_toggle()->parentWidget(), Qt::RightButton, {}, QPoint(3, 3));
  EXPECT_EQ(count<ContentEvent::OpenMenu>(), menus + 1);
  QTest::mouseRelease(view->wrap_toggle()->parentWidget(), Qt::RightButton, {}, QPoint(3, 3));
  ASSERT_EQ(tab->menu_items().size(), 5u);

  // The wrap toggle flips the text area's wrapping.
  EXPECT_EQ(tab->text_area()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  tab->toggle_wrap();
  EXPECT_EQ(tab->text_area()->lineWrapMode(), QPlainTextEdit::NoWrap);

  // While saving, the reopen items are shown disabled and the button reads "Saving…".
  tab->save_by(false, false);
  ASSERT_TRUE(tab->saving());
  view->open_encoding_menu(QPoint(40, 40));
  for (const auto* item : section(*view->encoding_menu()->panel(), 0)) EXPECT_FALSE(item->action);
  for (const auto* item : section(*view->encoding_menu()->panel(), 1)) EXPECT_TRUE(item->action);
  EXPECT_EQ(static_cast<ui::controls::Button*>(view->save_button())->label(),
            text(Key::editor_saving));
  ASSERT_TRUE(settled());
  EXPECT_EQ(t::read_file(f), "x\r\n") << "GBK, without the mark";
}

}  // namespace
}  // namespace tarnwick::content::editor
