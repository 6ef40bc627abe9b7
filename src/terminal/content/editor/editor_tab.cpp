#include "terminal/content/editor/editor_tab.hpp"

#include <fmt/format.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>
#include <QTimer>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "i18n/i18n.hpp"
#include "terminal/content/call.hpp"
#include "terminal/content/editor/view.hpp"
#include "terminal/ui/ui_receiver.hpp"

namespace tarnwick::content::editor {

namespace {

using i18n::Key;
using transfer::FailureKind;

std::string words(Key k) { return std::string(i18n::t(k)); }

// What a read brings back from the runtime.
struct Read {
  ssh::RemoteEntry entry;
  std::string bytes;
};
using ReadResult = base::Result<Read, ssh::SftpError>;

bool regular(const ssh::RemoteEntry& e) {
  return std::holds_alternative<ssh::sftp::kind::File>(e.kind);
}

// Stat first, then read: a named pipe would block the server's SFTP process (and every request
// behind it on that session) in its OPEN, and a device may never end.
void read_file(const ssh::Sftp& sftp, const std::string& path, base::Reply<ReadResult> reply) {
  auto stat = sftp.stat(path);
  content::then(std::move(stat), [sftp, path, reply = std::move(reply)](
                                     ssh::sftp::Outcome<ssh::RemoteEntry> got) mutable {
    if (!got) return (void)reply.send(base::err(got.error()));
    auto entry = std::move(*got);
    if (!regular(entry)) {
      return (void)reply.send(base::err(
          ssh::SftpError{ssh::SftpErrorKind::Other, fmt::format("{} is not a plain file", path)}));
    }
    if (entry.size > kLargest) {
      return (void)reply.send(base::err(ssh::SftpError{
          ssh::SftpErrorKind::TooLarge, fmt::format("{}: {} bytes", path, entry.size)}));
    }
    auto reading = sftp.read_all(path, kLargest);
    content::then(std::move(reading), [entry = std::move(entry), reply = std::move(reply)](
                                          ssh::sftp::Outcome<std::string> bytes) mutable {
      if (!bytes) return (void)reply.send(base::err(bytes.error()));
      reply.send(Read{std::move(entry), std::move(*bytes)});
    });
  });
}

// Work for the pool; `done` runs on the UI thread.
template <class R>
void on_pool(std::function<R()> work, std::function<void(R)> done) {
  QThreadPool::globalInstance()->start([work = std::move(work), done = std::move(done)] {
    auto result = std::make_shared<R>(work());
    ui::post_to_ui([done, result] { done(std::move(*result)); });
  });
}

// The end of the longest prefix of `s` from `at` of about `n` bytes that ends between two
// UTF-8 characters.
std::size_t slice_end(const std::string& s, std::size_t at, std::size_t n) {
  std::size_t end = std::min(s.size(), at + n);
  while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
  return end;
}

bool utf16_name(const textfile::Encoding& e) { return e.name.starts_with("UTF-16"); }

const Timing& link_timing() {
  static Timing t;
  return t;
}

}  // namespace

std::string encoding_label(const Loaded& loaded) {
  std::string out(loaded.encoding ? loaded.encoding->name : "");
  if (loaded.bom) out += " BOM";
  return out;
}

EditorTab::EditorTab(OpenFile file, Hooks hooks)
    : file_(std::move(file)), hooks_(std::move(hooks)) {}

std::shared_ptr<EditorTab> EditorTab::make(OpenFile file, Hooks hooks) {
  std::shared_ptr<EditorTab> tab(new EditorTab(std::move(file), std::move(hooks)));
  tab->view_ = new EditorView(tab);
  auto* area = tab->view_->text_area();
  std::weak_ptr<EditorTab> weak = tab;
  QObject::connect(area->document(), &QTextDocument::contentsChange, area,
                   [weak](int, int removed, int added) {
                     if (removed == 0 && added == 0) return;
                     if (auto t = weak.lock()) t->on_edit();
                   });
  tab->load(nullptr);
  return tab;
}

EditorTab::~EditorTab() { delete view_.data(); }

QWidget* EditorTab::element() { return view_.data(); }
EditorView* EditorTab::view() const { return view_.data(); }
QPlainTextEdit* EditorTab::text_area() const { return view_ ? view_->text_area() : nullptr; }

void EditorTab::focus() {
  if (!view_) return;
  if (state_ == State::Ready) {
    view_->text_area()->setFocus(Qt::OtherFocusReason);
  } else {
    view_->setFocus(Qt::OtherFocusReason);
  }
}

void EditorTab::look_changed() { changed(); }

void EditorTab::changed() {
  if (view_) view_->refresh();
}

bool EditorTab::can_save() const {
  return modified_ && !saving_ && loaded_ && !loaded_->read_only && state_ == State::Ready &&
         !filling_;
}

std::string EditorTab::text() const {
  auto* area = text_area();
  if (!area) return {};
  // The raw text keeps no-break spaces and line separators that the plain text would turn into
  // spaces and line feeds; only the block breaks are made line feeds.
  QString raw = area->document()->toRawText();
  raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return raw.toStdString();
}

// ---- reading --------------------------------------------------------------------------------

void EditorTab::load(const textfile::Encoding* chosen) {
  state_ = State::Loading;
  notice_.reset();
  changed();
  start_read(chosen);
}

void EditorTab::start_read(const textfile::Encoding* chosen) {
  const auto generation = ++generation_;
  if (!file_.sftp.session) {
    state_ = State::Failed;
    failure_ = words(Key::files_failed_unavailable);
    return changed();
  }
  auto sftp = file_.sftp;
  auto path = file_.path;
  call<EditorTab, ReadResult>(
      weak_from_this(),
      [sftp, path](base::Reply<ReadResult> reply) { read_file(sftp, path, std::move(reply)); },
      [generation, chosen](EditorTab& tab, ReadResult r) {
        if (generation != tab.generation_) return;
        if (!r) {
          tab.state_ = State::Failed;
          tab.failure_ = transfer::error_text(r.error());
          log::info("editor: {}: not read: {}", tab.file_.path, r.error().message);
          return tab.changed();
        }
        auto bytes = std::make_shared<const std::string>(std::move(r->bytes));
        const auto size = r->entry.size;
        const auto mtime = r->entry.modified;
        std::weak_ptr<EditorTab> weak = tab.weak_from_this();
        // Decoding 50 MiB takes longer than a frame: the pool does it.
        on_pool<textfile::Decoded>([bytes, chosen] { return textfile::decode(*bytes, chosen); },
                                   [weak, generation, bytes, size, mtime](textfile::Decoded d) {
                                     auto t = weak.lock();
                                     if (!t || generation != t->generation_) return;
                                     t->show(std::move(d), size, mtime, bytes);
                                   });
      });
}

void EditorTab::show(textfile::Decoded decoded, std::uint64_t size,
                     std::optional<std::uint64_t> mtime, std::shared_ptr<const std::string> bytes) {
  const auto generation = ++generation_;
  Loaded l;
  l.size = size;
  l.mtime = mtime;
  l.encoding = decoded.encoding;
  l.bytes = std::move(bytes);
  l.bom = decoded.bom;
  l.crlf = decoded.crlf;
  l.read_only = decoded.read_only;
  loaded_ = std::move(l);
  failure_.reset();
  state_ = State::Ready;
  modified_ = false;
  auto* area = text_area();
  showing_ = true;
  filling_ = true;
  // One setPlainText of many megabytes holds the window for seconds: the text goes in by
  // slices, one per turn of the event loop, without undo steps and read-only until it is in.
  area->setUndoRedoEnabled(false);
  area->setReadOnly(true);
  area->clear();
  showing_ = false;
  report(ContentEvent::TitleChanged{});
  changed();
  fill(std::make_shared<const std::string>(std::move(decoded.text)), 0, generation);
}

void EditorTab::fill(std::shared_ptr<const std::string> all, std::size_t at,
                     std::uint64_t generation) {
  if (generation != generation_) return;
  auto* area = text_area();
  if (!area) return;
  const auto end = slice_end(*all, at, kSlice);
  showing_ = true;
  QTextCursor cursor(area->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QString::fromUtf8(all->data() + at, static_cast<qsizetype>(end - at)));
  showing_ = false;
  if (end >= all->size()) return filled();
  std::weak_ptr<EditorTab> weak = weak_from_this();
  QTimer::singleShot(0, area, [weak, all, end, generation] {
    if (auto t = weak.lock()) t->fill(all, end, generation);
  });
}

void EditorTab::filled() {
  filling_ = false;
  auto* area = text_area();
  area->setUndoRedoEnabled(true);
  area->setReadOnly(loaded_ && loaded_->read_only.has_value());
  area->moveCursor(QTextCursor::Start);
  if (view_ && view_->isVisible()) area->setFocus(Qt::OtherFocusReason);
  changed();
}

void EditorTab::on_edit() {
  if (showing_) return;
  ++version_;
  if (modified_) return;
  modified_ = true;
  report(ContentEvent::TitleChanged{});
  changed();
}

void EditorTab::reopen_with(const textfile::Encoding& encoding) {
  if (saving_ || !loaded_) return;
  auto bytes = loaded_->bytes;
  const auto size = loaded_->size;
  const auto mtime = loaded_->mtime;
  const auto generation = ++generation_;
  const auto* chosen = &encoding;
  std::weak_ptr<EditorTab> weak = weak_from_this();
  on_pool<textfile::Decoded>([bytes, chosen] { return textfile::decode(*bytes, chosen); },
                             [weak, generation, bytes, size, mtime](textfile::Decoded d) {
                               auto t = weak.lock();
                               if (!t || generation != t->generation_) return;
                               t->show(std::move(d), size, mtime, bytes);
                             });
}

void EditorTab::ask_reopen(const textfile::Encoding& encoding) {
  if (saving_) return;
  if (!modified_) return reopen_with(encoding);
  Question q;
  q.title = words(Key::editor_reopen_title);
  q.body = words(Key::editor_reopen_body);
  q.accept = Question::Button{"reopen", words(Key::editor_reopen)};
  const auto* e = &encoding;
  ask(std::move(q), [e](EditorTab& tab, const std::string& answer) {
    if (answer == "reopen") tab.reopen_with(*e);
  });
}

void EditorTab::save_with(const textfile::Encoding& encoding) {
  if (!loaded_ || loaded_->read_only) return;
  loaded_->bom = loaded_->bom && (&encoding == &textfile::utf8() || utf16_name(encoding));
  loaded_->encoding = &encoding;
  ++version_;
  modified_ = true;
  report(ContentEvent::TitleChanged{});
  changed();
}

void EditorTab::toggle_wrap() {
  wrap_ = !wrap_;
  if (auto* area = text_area()) {
    area->setLineWrapMode(wrap_ ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    if (wrap_) area->horizontalScrollBar()->setValue(0);
  }
  changed();
}

// ---- questions ------------------------------------------------------------------------------

void EditorTab::ask(Question q, std::function<void(EditorTab&, const std::string&)> then) {
  if (!hooks_.ask) return then(*this, std::string());
  auto id = std::make_shared<std::uint64_t>(0);
  std::weak_ptr<EditorTab> weak = weak_from_this();
  auto form = hooks_.ask(std::move(q), [weak, id, then = std::move(then)](std::string answer) {
    auto t = weak.lock();
    if (!t) return;
    t->report(ContentEvent::CloseModal{*id});
    then(*t, answer);
  });
  if (!form) return then(*this, std::string());
  *id = form.id;
  report(ContentEvent::ShowModal{std::move(form.view)});
  if (form.keep) keep_.push_back(std::move(form.keep));
}

void EditorTab::open_menu(float x, float y) { report(ContentEvent::OpenMenu{x, y}); }

std::vector<ui::MenuEntry> EditorTab::menu_items() {
  std::vector<ui::MenuEntry> out;
  auto* area = text_area();
  if (state_ != State::Ready || !area) return out;
  const bool selected = area->textCursor().hasSelection();
  const bool editable = !area->isReadOnly() && area->isEnabled();
  QPointer<QPlainTextEdit> a = area;
  auto act = [a](void (QPlainTextEdit::*fn)()) {
    return ui::action([a, fn] {
      if (a) (a->*fn)();
    });
  };
  out.push_back(ui::MenuEntry::item(words(Key::menu_cut), std::nullopt,
                                    selected && editable ? act(&QPlainTextEdit::cut) : nullptr));
  out.push_back(ui::MenuEntry::item(words(Key::menu_copy), std::nullopt,
                                    selected ? act(&QPlainTextEdit::copy) : nullptr));
  out.push_back(ui::MenuEntry::item(words(Key::menu_paste), std::nullopt,
                                    editable ? act(&QPlainTextEdit::paste) : nullptr));
  out.push_back(ui::MenuEntry{ui::MenuSeparator{}});
  out.push_back(ui::MenuEntry::item(words(Key::menu_select_all), std::nullopt,
                                    act(&QPlainTextEdit::selectAll)));
  return out;
}

// ---- saving ---------------------------------------------------------------------------------

void EditorTab::save_and_close() {
  close_after_save_ = true;
  save_by(false, false);
}

void EditorTab::save_by(bool in_place, bool overwrite) {
  if (!loaded_ || loaded_->read_only || state_ != State::Ready || saving_ || filling_) return;
  const auto* enc = loaded_->encoding;
  auto encoded = textfile::encode(text(), *enc, loaded_->bom, loaded_->crlf);
  if (!encoded) {
    std::string ch;
    base::append_utf8(ch, encoded.error().ch);
    notice_ = i18n::tf(Key::editor_unmappable, {{"ch", ch}, {"enc", std::string(enc->name)}});
    close_after_save_ = false;
    return changed();
  }
  saving_ = true;
  notice_.reset();
  changed();
  if (connection_lost()) {
    // The tab's SFTP session died with its connection and every request on it would fail:
    // the shell routes the machine again and hands the tab a new lease.
    log::info("editor: {}: the connection is gone; leasing a new one", file_.path);
    waiting_link_ = Waiting{in_place, overwrite};
    report(ContentEvent::Reconnect{false});
    return;
  }
  send_save(std::move(*encoded), in_place, overwrite);
}

bool EditorTab::connection_lost() const {
  return session_dead_ || !file_.lease || file_.lease->conn.is_closed();
}

void EditorTab::send_save(std::string bytes, bool in_place, bool overwrite) {
  auto written = std::make_shared<const std::string>(std::move(bytes));
  transfer::edit::SaveRequest r;
  r.sftp = file_.sftp;
  r.path = file_.path;
  r.bytes = *written;
  r.expected = {loaded_->size, loaded_->mtime};
  r.overwrite = overwrite;
  r.in_place = in_place;
  const auto version_at_start = version_;
  call<EditorTab, transfer::edit::SaveOutcome>(
      weak_from_this(),
      [r = std::move(r)](base::Reply<transfer::edit::SaveOutcome> reply) mutable {
        pass_on(transfer::edit::save(std::move(r)), std::move(reply));
      },
      [in_place, overwrite, version_at_start, written](EditorTab& tab,
                                                       transfer::edit::SaveOutcome o) {
        tab.saved(std::move(o), in_place, overwrite, version_at_start, written);
      });
}

void EditorTab::saved(transfer::edit::SaveOutcome outcome, bool in_place, bool overwrite,
                      std::uint64_t version_at_start, std::shared_ptr<const std::string> written) {
  saving_ = false;
  if (auto* f = std::get_if<transfer::Failure>(&outcome)) {
    // A request cut off by a dropped connection fails in the channel's own words ("I/O: …");
    // what the user must hear is that the connection went and that retrying may work.
    if (f->kind == FailureKind::Other && file_.lease && file_.lease->conn.is_closed())
      f->kind = FailureKind::Unavailable;
    // The session's channel is gone (the connection dropped, or the server stopped it): every
    // request on it would fail the same way, so the next save takes a new one.
    if (f->kind == FailureKind::Unavailable) session_dead_ = true;
    const bool may_write_in_place = !in_place && (f->kind == FailureKind::SaveCopyDenied ||
                                                  f->kind == FailureKind::SaveOwnerChanged);
    if (!may_write_in_place) {
      log::info("editor: {}: not saved: {}", file_.path, transfer::debug(*f));
      return save_failed(*f);
    }
    log::info("editor: {}: no safe save: {}", file_.path, transfer::debug(*f));
    const auto reason = transfer::failure_text(*f);
    Question q;
    q.title = words(Key::editor_in_place_title);
    q.body = i18n::tf(Key::editor_in_place_body, {{"reason", reason}});
    q.accept = Question::Button{"in_place", words(Key::editor_in_place)};
    ask(std::move(q), [overwrite, reason](EditorTab& tab, const std::string& answer) {
      if (answer == "in_place") return tab.save_by(true, overwrite);
      tab.close_after_save_ = false;
      tab.notice_ = i18n::tf(Key::editor_save_failed, {{"error", reason}});
      tab.changed();
    });
    return changed();
  }
  if (std::holds_alternative<transfer::edit::Changed>(outcome)) {
    Question q;
    q.title = words(Key::editor_conflict_title);
    q.body = i18n::tf(Key::editor_conflict_body, {{"name", file_.name}});
    q.action = Question::Button{"reload", words(Key::editor_reload)};
    q.accept = Question::Button{"overwrite", words(Key::editor_overwrite)};
    ask(std::move(q), [](EditorTab& tab, const std::string& answer) {
      if (answer == "overwrite") return tab.save_by(false, true);
      tab.close_after_save_ = false;
      if (answer == "reload" && tab.loaded_) tab.load(tab.loaded_->encoding);
      tab.changed();
    });
    return changed();
  }
  auto& s = std::get<transfer::edit::Saved>(outcome);
  // The server's size and time are what the next save compares; a reopen decodes the bytes
  // written.
  loaded_->size = s.entry.size;
  loaded_->mtime = s.entry.modified;
  loaded_->bytes = std::move(written);
  modified_ = version_ != version_at_start;
  log::info("saved {}", file_.path);
  report(ContentEvent::TitleChanged{});
  report(ContentEvent::RemoteChanged{file_.machine, ssh::sftp::parent(file_.path)});
  if (close_after_save_) {
    close_after_save_ = false;
    if (!modified_) report(ContentEvent::Close{});
  }
  changed();
}

void EditorTab::save_failed(const transfer::Failure& failure) {
  close_after_save_ = false;
  notice_ = i18n::tf(Key::editor_save_failed, {{"error", transfer::failure_text(failure)}});
  changed();
}

// ---- a new connection for a save ------------------------------------------------------------

void EditorTab::relink(LeaseStart start) {
  if (!waiting_link_) return;
  std::weak_ptr<EditorTab> weak = weak_from_this();
  LeaseFollower::Handlers h;
  h.report = [weak](ContentEvent e) {
    if (auto t = weak.lock()) t->report(std::move(e));
  };
  h.ready = [weak](std::shared_ptr<session::pool::Shared> lease) {
    if (auto t = weak.lock()) t->link_ready(std::move(lease));
  };
  h.failed = [weak](std::string text, const ssh::CloseReason&) {
    if (auto t = weak.lock()) t->link_failed(std::move(text));
  };
  h.changed = [] {};
  link_ = std::make_unique<LeaseFollower>("editor", link_timing(), std::move(h));
  if (!link_->open(std::move(start))) link_failed(words(Key::files_failed_unavailable));
}

void EditorTab::link_ready(std::shared_ptr<session::pool::Shared> lease) {
  auto conn = lease->conn;
  call<EditorTab, ssh::sftp::Outcome<ssh::Sftp>>(
      weak_from_this(),
      [conn](base::Reply<ssh::sftp::Outcome<ssh::Sftp>> reply) {
        pass_on(ssh::sftp::open(conn), std::move(reply));
      },
      [lease](EditorTab& tab, ssh::sftp::Outcome<ssh::Sftp> sftp) {
        if (!sftp) return tab.link_failed(transfer::error_text(sftp.error()));
        tab.file_.lease = lease;
        tab.file_.sftp = *sftp;
        tab.session_dead_ = false;
        if (tab.link_) {
          tab.link_->connected(lease->conn);
          tab.link_->stop_watch();
        }
        auto waiting = tab.waiting_link_;
        tab.waiting_link_.reset();
        if (!waiting) return;
        // Encoded again: the user may have typed while the connection came back.
        tab.saving_ = false;
        tab.save_by(waiting->in_place, waiting->overwrite);
      });
}

void EditorTab::link_failed(std::string why) {
  if (link_) link_->cancel_waiting();
  if (!waiting_link_) return;
  waiting_link_.reset();
  saving_ = false;
  close_after_save_ = false;
  notice_ = i18n::tf(Key::editor_save_failed, {{"error", why}});
  changed();
}

}  // namespace tarnwick::content::editor
