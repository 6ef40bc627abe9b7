// What a save of the editor tab keeps and what it refuses, over a real sshd: the file's own line
// breaks through the text area, the unsaved mark under undo and redo, links swapped in on the
// server after the file was opened, a folder another account can change on an account without a
// shell, a save cut off between its two renames, a reconnect that never comes, lines too long to
// edit, and the interface language's own encoding.

#include <map>

#include "editor_fixture.hpp"

namespace tarnwick::content::editor {
namespace {

// A suite of its own: the fixture of editor_tab_test.cpp is another class of the same name.
struct EditorSave : Editor {};

// Puts `s` at the end of the n-th line, as typing there would.
void type_at_line_end(QPlainTextEdit* area, int line, const QString& s) {
  QTextCursor c(area->document()->findBlockByNumber(line));
  c.movePosition(QTextCursor::EndOfBlock);
  area->setTextCursor(c);
  area->insertPlainText(s);
}

TEST_F(EditorSave, WhatIsNotEditedIsSavedByteForByte) {
  // Lone CRs, CR LFs in a file of LFs and LFs in a file of CR LFs, U+2028, U+2029, the
  // characters the text area keeps for its frames, and controls that look binary but hold no
  // zero byte.
  const std::string any = "one\rtwo\r\nthree\nfour\x01\x1b\x7f\t\f\v|\r\n\r\r\n\nend";
  const std::string unicode = any + "\r\n\xE2\x80\xA8 ls\xE2\x80\xA9ps\xEF\xB7\x90 fdd0\r\n";
  const std::map<std::string_view, std::string> script = {
      {"GBK", "\xE4\xB8\xAD\xE6\x96\x87"},    {"gb18030", "\xE4\xB8\xAD\xE6\x96\x87"},
      {"Big5", "\xE4\xB8\xAD\xE6\x96\x87"},   {"Shift_JIS", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"EUC-JP", "\xE6\x97\xA5\xE6\x9C\xAC"}, {"EUC-KR", "\xED\x95\x9C\xEA\xB5\xAD"},
      {"windows-1252", "caf\xC3\xA9"},
  };
  for (auto label : textfile::menu_labels()) {
    SCOPED_TRACE(std::string(label));
    const auto* enc = textfile::encoding(label);
    ASSERT_TRUE(enc);
    auto it = script.find(label);
    const std::string body = (enc->name.starts_with("UTF") ? unicode : any) +
                             (it != script.end() ? it->second : "\xE2\x98\x83");
    auto bytes = textfile::encode(body, *enc, false, false);
    ASSERT_TRUE(bytes);
    auto f = put("mixed.txt", *bytes);
    open(f);
    ASSERT_TRUE(settled());
    if (tab->loaded()->encoding != enc) {
      tab->reopen_with(*enc);
      ASSERT_TRUE(await([&] { return !tab->filling() && tab->loaded()->encoding == enc; }));
    }
    ASSERT_FALSE(tab->loaded()->read_only);
    // One character typed at the end of the first line, which ends in a lone CR.
    type_at_line_end(tab->text_area(), 0, "x");
    tab->save_by(false, false);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(tab->notice()) << *tab->notice();
    auto expected = textfile::encode("onex" + body.substr(3), *enc, false, false);
    ASSERT_TRUE(expected);
    EXPECT_TRUE(t::read_file(f) == *expected) << "the breaks the user did not touch stay";
    // A second save carries the breaks from what the first one wrote.
    type_at_line_end(tab->text_area(), 1, "y");
    tab->save_by(false, false);
    ASSERT_TRUE(settled());
    expected = textfile::encode("onex\rtwoy" + body.substr(7), *enc, false, false);
    EXPECT_TRUE(t::read_file(f) == *expected);
  }
}

TEST_F(EditorSave, TheUnsavedMarkFollowsUndoAndCtrlYRedoes) {
  auto f = put("u.txt", "alpha\n");
  open(f);
  ASSERT_TRUE(settled());
  auto* area = tab->text_area();
  type("b");
  EXPECT_TRUE(tab->modified());
  QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(tab->text(), "alpha\n");
  EXPECT_FALSE(tab->modified()) << "undone back to the text read";
  EXPECT_FALSE(tab->view()->unsaved_label()->isVisible());
  QTest::keyClick(area, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(tab->text(), "alpha\nb");
  EXPECT_TRUE(tab->modified());
  QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(tab->text(), "alpha\nb") << "the platform's redo as well";

  // After a save, undoing to the saved text clears the mark; undoing past it sets it again.
  tab->save_by(false, false);
  ASSERT_TRUE(settled());
  EXPECT_FALSE(tab->modified());
  type("c");
  EXPECT_TRUE(tab->modified());
  QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(tab->modified());
  QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(tab->text(), "alpha\n");
  EXPECT_TRUE(tab->modified()) << "the server holds the text with b";

  // Another encoding chosen for saving is a change no undo takes back.
  QTest::keyClick(area, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_FALSE(tab->modified());
  tab->save_with(*textfile::encoding("UTF-16LE"));
  EXPECT_TRUE(tab->modified());
  type("d");
  QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(tab->modified());
}

TEST_F(EditorSave, ALinkSwappedInOnTheServerIsNotWrittenThroughWithoutAnAnswer) {
  // The co-tenant's trick: the name becomes a link to the user's own file, given the size and
  // time of the file that was opened, so that no change shows.
  auto notes = put("notes.txt", "shared\n");
  auto victim = put("victim", "secret\n");
  open(notes);
  ASSERT_TRUE(settled());
  ASSERT_EQ(::system(("touch -r " + notes.string() + " " + victim.string()).c_str()), 0);
  fs::remove(notes);
  fs::create_symlink(victim, notes);
  ASSERT_EQ(::system(("touch -h -r " + victim.string() + " " + notes.string()).c_str()), 0);

  type("mine\n");
  tab->save_by(false, false);
  ASSERT_TRUE(settled());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].q.title, text(Key::editor_link_title));
  EXPECT_EQ(asked[0].q.body, i18n::tf(Key::editor_link_body,
                                      {{"link", notes.string()}, {"target", victim.string()}}));
  EXPECT_EQ(t::read_file(victim), "secret\n") << "nothing written before the answer";

  // Declined: nothing written, the edits kept, and the next save asks again.
  asked[0].answer("");
  EXPECT_EQ(t::read_file(victim), "secret\n");
  EXPECT_TRUE(tab->modified());
  EXPECT_EQ(tab->notice().value_or(""),
            i18n::tf(Key::editor_save_failed,
                     {{"error", i18n::tf(Key::editor_link_moved, {{"link", notes.string()},
                                                                  {"target", victim.string()}})}}));
  asked.clear();
  tab->save_by(false, false);
  ASSERT_TRUE(settled());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].q.title, text(Key::editor_link_title));

  // Accepted: written into the file named, the link stays; that link is now the pinned one.
  asked[0].answer("through");
  ASSERT_TRUE(settled());
  EXPECT_EQ(t::read_file(victim), "shared\nmine\n");
  EXPECT_TRUE(fs::is_symlink(notes));
  asked.clear();
  type("more\n");
  tab->save_by(false, false);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(t::read_file(victim), "shared\nmine\nmore\n");

  // A link pointed elsewhere asks again, in place as well.
  auto other = put("other", "other\n");
  fs::remove(notes);
  fs::create_symlink(other, notes);
  asked.clear();
  type("again\n");
  tab->save_by(true, true);
  ASSERT_TRUE(settled());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].q.body, i18n::tf(Key::editor_link_body,
                                      {{"link", notes.string()}, {"target", other.string()}}));
  EXPECT_EQ(t::read_file(other), "other\n");
  EXPECT_EQ(t::read_file(victim), "shared\nmine\nmore\n");
}

// The server chose the name: in the question a bidi override would make "exe.txt" read otherwise
// and an escape or a line break would break the sentence.
TEST_F(EditorSave, TheChangedQuestionShowsAHostileNameDefused) {
  auto f = put("notes\u202Etxt.exe\x1b[1m\nx", "one\n");
  open(f);
  ASSERT_TRUE(settled());
  t::write_file(f, "one\ntwo\n");
  type("mine");
  tab->save_by(false, false);
  ASSERT_TRUE(settled());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].q.title, text(Key::editor_conflict_title));
  EXPECT_EQ(asked[0].q.body,
            i18n::tf(Key::editor_conflict_body, {{"name", "notes\uFFFDtxt.exe\u241B[1m\u240Ax"}}));
}

// The same trick one level up: the shared folder "web" holding the opened ".bashrc" becomes a
// link to the user's home, whose own ".bashrc" is given the opened file's size and time. The
// name itself is no link, yet the save asks, names the user's file, and writes nothing.
TEST_F(EditorSave, AFolderSwappedForALinkIsNotWrittenThroughWithoutAnAnswer) {
  const auto web = dir / "web", home = dir / "home", was = dir / "web.was";
  for (const auto& d : {web, home}) {
    fs::create_directory(d);
    ASSERT_EQ(::chown(d.c_str(), kNobody, kNobody), 0);
  }
  auto opened = put("web/.bashrc", "shared\n");
  auto own = put("home/.bashrc", "secret\n");
  open(opened);
  ASSERT_TRUE(settled());
  ASSERT_EQ(::system(("touch -r " + opened.string() + " " + own.string()).c_str()), 0);
  fs::rename(web, was);
  fs::create_symlink(home, web);

  type("mine\n");
  tab->save_by(false, false);
  ASSERT_TRUE(settled());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].q.title, text(Key::editor_link_title));
  EXPECT_EQ(asked[0].q.body,
            i18n::tf(Key::editor_link_body,
                     {{"link", opened.string()}, {"target", fs::canonical(own).string()}}));
  EXPECT_EQ(t::read_file(own), "secret\n");
  EXPECT_EQ(t::read_file(was / ".bashrc"), "shared\n");
  asked[0].answer("");
  EXPECT_EQ(t::read_file(own), "secret\n") << "declined: still nothing written";
  EXPECT_TRUE(tab->modified());
}

// SFTP is the only way in (SFTP as nobody, the shell root's) and the file's folder is one anyone
// may write: every save there (Save, and the close question's Save) first asks as the files tab
// does before its acts there. Skip writes nothing and says so; Go on saves, into the file itself.
TEST_F(EditorSave, ASaveWhereNoShellGuardsTheFolderAsksFirst) {
  const auto shared = dir / "shared";
  fs::create_directory(shared);
  ::chmod(shared.c_str(), 0777);
  // Long enough to be encoded off the window's thread, so that a save's end comes later.
  std::string notes = "notes\n";
  while (notes.size() <= kReadPiece) {
    notes.append(63, 'a');
    notes += '\n';
  }
  auto f = put("shared/notes.txt", notes);
  const std::string folder = fs::canonical(shared).string();
  open(f);
  ASSERT_TRUE(settled());
  auto is_the_question = [&](const Asked& a) {
    EXPECT_EQ(a.q.title, i18n::tf(Key::files_shared_title, {{"folder", folder}}));
    EXPECT_EQ(a.q.body, text(Key::files_shared_body));
    ASSERT_TRUE(a.q.accept);
    EXPECT_EQ(a.q.accept->label, text(Key::files_shared_go_on));
    EXPECT_TRUE(a.q.danger);
  };
  auto only = [&] {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(shared)) out.push_back(e.path().filename().string());
    return out;
  };

  type("one\n");
  tab->save_by(false, false);
  ASSERT_TRUE(settled());
  ASSERT_EQ(asked.size(), 1u);
  is_the_question(asked[0]);
  EXPECT_EQ(t::read_file(f), notes) << "nothing is written before the answer";
  asked[0].answer("");
  ASSERT_TRUE(settled());
  EXPECT_EQ(t::read_file(f), notes);
  EXPECT_TRUE(tab->modified());
  ASSERT_TRUE(tab->notice());
  EXPECT_EQ(*tab->notice(),
            i18n::tf(Key::editor_save_failed,
                     {{"error", i18n::tf(Key::editor_save_shared_skipped, {{"folder", folder}})}}));

  tab->save_by(false, false);
  ASSERT_TRUE(settled());
  ASSERT_EQ(asked.size(), 2u) << "a skip holds for that save only";
  is_the_question(asked[1]);
  asked[1].answer("go_on");
  ASSERT_TRUE(settled());
  EXPECT_EQ(t::read_file(f), notes + "one\n");
  EXPECT_FALSE(tab->modified());
  EXPECT_FALSE(tab->notice()) << *tab->notice();

  // Going on holds for that save only, as for an act of the files tab; also when that save
  // then writes nothing (a character the encoding chosen cannot hold, typed meanwhile).
  const auto* latin = textfile::encoding("windows-1252");
  ASSERT_TRUE(latin);
  tab->save_with(*latin);
  tab->save_by(false, false);
  ASSERT_TRUE(settled());
  ASSERT_EQ(asked.size(), 3u);
  type("\u4E2D");
  asked[2].answer("go_on");
  ASSERT_TRUE(settled());
  ASSERT_TRUE(tab->notice());
  EXPECT_EQ(*tab->notice(),
            i18n::tf(Key::editor_unmappable, {{"ch", "\u4E2D"}, {"enc", "windows-1252"}}));
  tab->text_area()->textCursor().deletePreviousChar();
  type("two\n");
  tab->save_and_close();
  ASSERT_TRUE(settled());
  ASSERT_EQ(asked.size(), 4u) << "the leave went with the save that wrote nothing";
  is_the_question(asked[3]);
  EXPECT_EQ(t::read_file(f), notes + "one\n");
  asked[3].answer("go_on");
  ASSERT_TRUE(settled());
  EXPECT_EQ(t::read_file(f), notes + "one\ntwo\n");
  EXPECT_EQ(count<ContentEvent::Close>(), 1);
  struct stat st {};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(only(), std::vector<std::string>{"notes.txt"}) << "nothing of the save's is left";
}

// A file opened through a link to its folder, the link pointed at the user's home in the gap
// between the check and the write in place: the text goes to the file the check found, and the
// notice says where the name leads now.
TEST_F(EditorSave, ALinkFlippedDuringAWriteInPlaceIsReported) {
  const auto real = dir / "real", home = dir / "home", via = dir / "via";
  for (const auto& d : {real, home}) {
    fs::create_directory(d);
    ASSERT_EQ(::chown(d.c_str(), kNobody, kNobody), 0);
  }
  auto file = put("real/notes", "shared\n");
  auto own = put("home/notes", "secret\n");
  fs::create_symlink(real, via);
  open(via / "notes");
  ASSERT_TRUE(settled());
  struct Reset {
    ~Reset() { transfer::replace::seam::before_write = nullptr; }
  } reset;
  transfer::replace::seam::before_write = [&](const std::string&) {
    fs::remove(via);
    fs::create_symlink(home, via);
  };
  type("mine\n");
  tab->save_by(true, true);
  ASSERT_TRUE(settled());
  transfer::replace::seam::before_write = nullptr;
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(t::read_file(own), "secret\n");
  EXPECT_EQ(t::read_file(file), "shared\nmine\n");
  EXPECT_EQ(tab->notice().value_or(""),
            i18n::tf(Key::editor_saved_moved, {{"file", fs::canonical(file).string()},
                                               {"link", (via / "notes").string()},
                                               {"target", fs::canonical(own).string()}}));
}

// An SFTP server behind a relay that hangs up, once, when the client sends its second rename:
// the server has moved the original aside and the part file still waits to take its name.
std::string cutting_server(const fs::path& flag, const std::string& sftp) {
  const fs::path script = flag.parent_path() / "cut.py";
  t::write_file(script, R"(import os, struct, subprocess, sys, threading
flag = sys.argv[1]
child = subprocess.Popen(sys.argv[2:], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
def back():
    while True:
        b = child.stdout.read1(65536)
        if not b:
            os._exit(0)
        sys.stdout.buffer.write(b)
        sys.stdout.buffer.flush()
threading.Thread(target=back, daemon=True).start()
src = sys.stdin.buffer
renames = 0
while True:
    head = src.read(5)
    if len(head) < 5:
        os._exit(0)
    size, kind = struct.unpack(">IB", head)
    body = src.read(size - 1)
    if kind == 18:
        renames += 1
        if renames == 2 and not os.path.exists(flag):
            open(flag, "w").close()
            os._exit(0)
    child.stdin.write(head + body)
    child.stdin.flush()
)");
  return "/usr/bin/python3 " + script.string() + " " + flag.string() + " " + sftp;
}

TEST_F(EditorSave, ASaveCutAfterTheOriginalWasMovedAsideSaysWhereBothAreAndMendsItNextTime) {
  serve(cutting_server(root.path() / "cut-once", as_nobody()));
  auto f = put("plan.txt", "original\n");
  open(f);
  ASSERT_TRUE(settled());
  type("new\n");
  tab->save_by(false, false);
  ASSERT_TRUE(settled());
  // The name is gone from the folder; the original and the text lie under hidden names.
  std::string old, part;
  for (const auto& n : names()) {
    if (n.ends_with(".old")) old = n;
    if (n.ends_with(".part")) part = n;
  }
  ASSERT_FALSE(old.empty());
  ASSERT_FALSE(part.empty());
  EXPECT_FALSE(fs::exists(f));
  EXPECT_EQ(t::read_file(dir / old), "original\n");
  EXPECT_EQ(t::read_file(dir / part), "original\nnew\n");
  EXPECT_EQ(tab->notice().value_or(""),
            i18n::tf(Key::editor_save_failed,
                     {{"error", i18n::tf(Key::editor_save_cut, {{"name", "plan.txt"},
                                                                {"old", old},
                                                                {"part", part},
                                                                {"folder", dir.string()}})}}));
  EXPECT_TRUE(tab->modified());

  // The next save puts the original back first, then saves as usual: no conflict, no leftovers.
  tab->save_by(false, false);
  ASSERT_TRUE(await([&] { return !tab->saving(); }, 30000));
  EXPECT_FALSE(tab->notice()) << *tab->notice();
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(t::read_file(f), "original\nnew\n");
  EXPECT_EQ(names(), std::vector<std::string>{"plan.txt"});
}

TEST_F(EditorSave, ACutSaveWhoseNameWasTakenMeanwhileLeavesTheOriginalWhereItIs) {
  serve(cutting_server(root.path() / "cut-once", as_nobody()));
  auto f = put("plan.txt", "original\n");
  open(f);
  ASSERT_TRUE(settled());
  type("new\n");
  tab->save_by(false, false);
  ASSERT_TRUE(settled());
  ASSERT_FALSE(fs::exists(f));
  t::write_file(f, "someone else's\n");
  ::chown(f.c_str(), kNobody, kNobody);
  tab->save_by(false, false);
  ASSERT_TRUE(await([&] { return !tab->saving(); }, 30000));
  ASSERT_EQ(asked.size(), 1u) << "the file there is not the one read";
  EXPECT_EQ(asked[0].q.title, text(Key::editor_conflict_title));
  EXPECT_EQ(t::read_file(f), "someone else's\n");
  bool kept = false;
  for (const auto& n : names()) {
    EXPECT_FALSE(n.ends_with(".part")) << "the part of the cut save is gone";
    if (n.ends_with(".old")) kept = t::read_file(dir / n) == "original\n";
  }
  EXPECT_TRUE(kept) << "the original is not thrown away";
}

TEST_F(EditorSave, AReconnectThatNeverComesEndsTheSaveAndKeepsTheEdits) {
  auto f = put("r.txt", "start\n");
  open(f);
  ASSERT_TRUE(settled());
  relink_on_request = false;
  server->sshd.stop_all();
  ASSERT_TRUE(await([&] { return lease->conn.is_closed(); }, 15000));
  type("edit\n");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const int before = count<ContentEvent::Reconnect>();
    tab->save_and_close();
    ASSERT_EQ(count<ContentEvent::Reconnect>(), before + 1) << "every save asks anew";
    ASSERT_TRUE(tab->saving());
    tab->reconnect_failed("the login was cancelled");
    EXPECT_FALSE(tab->saving());
    EXPECT_FALSE(tab->close_after_save());
    EXPECT_EQ(tab->notice().value_or(""),
              i18n::tf(Key::editor_save_failed, {{"error", "the login was cancelled"}}));
    EXPECT_EQ(tab->text(), "start\nedit\n");
    EXPECT_TRUE(tab->modified());
    EXPECT_EQ(count<ContentEvent::Close>(), 0);
  }
}

TEST_F(EditorSave, TheTabSaysItsConnectionIsDownUntilASaveBringsItBack) {
  auto f = put("s.txt", "start\n");
  open(f);
  ASSERT_TRUE(settled());
  auto connected = [&] {
    const auto s = tab->session_state();
    return s && std::holds_alternative<state::Connected>(*s);
  };
  auto ended = [&] {
    const auto s = tab->session_state();
    return s && content::ended(*s) != nullptr;
  };
  EXPECT_TRUE(connected());
  server->sshd.stop_all();
  // The window hears of it, and its status bar reads the tab's state again.
  ASSERT_TRUE(await([&] { return ended() && count<ContentEvent::Changed>() >= 1; }, 15000));

  server->sshd.start();
  type("edit\n");
  tab->save_by(false, false);
  ASSERT_TRUE(await([&] { return connected() && !tab->saving(); }, 30000));
  EXPECT_EQ(t::read_file(f), "start\nedit\n");
}

TEST_F(EditorSave, ALineTooLongToLayOutOpensReadOnlyInPieces) {
  const std::string fits(kLongestLine, 'a');
  const std::string over = std::string(kLongestLine + 1, 'b') + "\nshort\n";
  put("fits.txt", fits);
  auto f = put("over.min.js", over);
  open(dir / "fits.txt");
  ASSERT_TRUE(settled());
  EXPECT_FALSE(tab->loaded()->read_only);
  EXPECT_EQ(tab->text_area()->document()->blockCount(), 1);

  open(f);
  ASSERT_TRUE(settled());
  ASSERT_EQ(tab->loaded()->read_only, textfile::ReadOnly::LongLine);
  EXPECT_EQ(tab->loaded()->longest, kLongestLine + 1);
  EXPECT_TRUE(tab->text_area()->isReadOnly());
  EXPECT_FALSE(tab->can_save());
  EXPECT_EQ(banner(), i18n::tf(Key::editor_ro_long_line, {{"n", std::to_string(kLongestLine + 1)},
                                                          {"most", std::to_string(kLongestLine)}}));
  // Cut every kPiece characters for the eye; nothing of it can be saved.
  const auto* doc = tab->text_area()->document();
  EXPECT_EQ(doc->blockCount(), int((kLongestLine + 1 + kPiece - 1) / kPiece) + 2);
  EXPECT_EQ(doc->firstBlock().length() - 1, int(kPiece));
  type("x");
  tab->save_by(false, false);
  EXPECT_FALSE(tab->saving());
  EXPECT_EQ(t::read_file(f), over);
}

TEST_F(EditorSave, AShortTextInTheInterfacesEastAsianEncodingIsReadInIt) {
  const std::string zh = "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C\n";  // 你好世界
  auto gbk = textfile::encode(zh, *textfile::encoding("GBK"), false, false);
  ASSERT_TRUE(gbk);
  auto f = put("short.txt", *gbk);
  i18n::set_locale(i18n::Locale(i18n::Locale::zh_cn));
  open(f);
  ASSERT_TRUE(settled());
  i18n::set_locale(i18n::Locale::english());
  EXPECT_EQ(tab->loaded()->encoding->name, "GBK");
  EXPECT_EQ(tab->text(), zh);
  EXPECT_FALSE(tab->loaded()->read_only);
}

}  // namespace
}  // namespace tarnwick::content::editor
