#include "terminal/content/editor/editor_tab.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>
#include <QTimer>

#include "base/log.hpp"
#include "base/peer_text.hpp"
#include "base/utf8.hpp"
#include "i18n/i18n.hpp"
#include "terminal/content/call.hpp"
#include "terminal/content/editor/text_area.hpp"
#include "terminal/content/editor/view.hpp"
#include "terminal/content/files/shared_notice.hpp"
#include "terminal/ui/ui_receiver.hpp"

namespace tarnwick::content::editor {

namespace {

using i18n::Key;
using transfer::FailureKind;

std::string words(Key k) { return std::string(i18n::t(k)); }

// A remote name or path as a question or a notice shows it: the server chose it, and a bidi
// override or a line break in it would make the words around it read otherwise.
std::string shown(std::string_view name) { return base::peer_name(name); }

// What a read brings back from the runtime.
struct Read {
  ssh::RemoteEntry entry;
  transfer::edit::Pin pin;
  std::string bytes;
};
using ReadResult = base::Result<Read, ssh::SftpError>;

bool regular(const ssh::RemoteEntry& e) {
  return std::holds_alternative<ssh::sftp::kind::File>(e.kind);
}

// The bytes read, kept only while the pinned path still leads to itself: a folder on it
// swapped for a link while it was read would have given another file's text.
void keep_if_pinned(const ssh::Sftp& sftp, Read read, base::Reply<ReadResult> reply) {
  const std::string pinned = read.pin.target;
  auto again = sftp.canonicalize(pinned);
  content::then(std::move(again), [pinned, read = std::move(read), reply = std::move(reply)](
                                      ssh::sftp::Outcome<std::string> now) mutable {
    if (!now) return (void)reply.send(base::err(now.error()));
    if (*now != pinned) {
      log::info("editor: {}: leads to {} now; not shown", pinned, *now);
      ssh::SftpError moved{ssh::SftpErrorKind::Moved, pinned};
      moved.target = *now;
      return (void)reply.send(base::err(std::move(moved)));
    }
    reply.send(std::move(read));
  });
}

// The pin first, then everything of the file it names, by the pinned path: a link on the way
// pointed elsewhere between two requests by name would put another file's text into the
// editor, and the next save would carry it into this one. Stat before the read: a named pipe
// would block the server's SFTP process (and every request behind it on that session) in its
// OPEN, and a device may never end.
void read_file(const ssh::Sftp& sftp, const std::string& path, base::Reply<ReadResult> reply) {
  auto pinning = transfer::edit::read_pin(sftp, path);
  content::then(std::move(pinning), [sftp, path, reply = std::move(reply)](
                                        ssh::sftp::Outcome<transfer::edit::Pin> pin) mutable {
    if (!pin) return (void)reply.send(base::err(pin.error()));
    const std::string pinned = pin->target;
    auto stat = sftp.stat(pinned);
    content::then(
        std::move(stat), [sftp, path, pinned, pin = std::move(*pin), reply = std::move(reply)](
                             ssh::sftp::Outcome<ssh::RemoteEntry> got) mutable {
          if (!got) return (void)reply.send(base::err(got.error()));
          auto entry = std::move(*got);
          if (!regular(entry)) {
            return (void)reply.send(base::err(ssh::SftpError{
                ssh::SftpErrorKind::NotAFile, fmt::format("{} is not a plain file", path)}));
          }
          if (entry.size > kLargest) {
            return (void)reply.send(base::err(ssh::SftpError{
                ssh::SftpErrorKind::TooLarge, fmt::format("{}: {} bytes", path, entry.size)}));
          }
          auto reading = sftp.read_all(pinned, kLargest);
          content::then(std::move(reading), [sftp, entry = std::move(entry), pin = std::move(pin),
                                             reply = std::move(reply)](
                                                ssh::sftp::Outcome<std::string> bytes) mutable {
            if (!bytes) return (void)reply.send(base::err(bytes.error()));
            keep_if_pinned(sftp, Read{std::move(entry), std::move(pin), std::move(*bytes)},
                           std::move(reply));
          });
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

// The end of the slice of `s` from `at`: whole lines of about `n` bytes, or the one line there
// when it is longer. Text added to a line the text area holds already makes it lay that line out
// again at once, which for long lines cut in slices costs time in the square of their length;
// a slice that ends with its line break only marks the new lines for laying out when seen.
std::size_t slice_end(const std::string& s, std::size_t at, std::size_t n) {
  if (s.size() - at <= n) return s.size();
  const auto last = s.rfind('\n', at + n - 1);
  if (last != std::string::npos && last >= at) return last + 1;
  const auto next = s.find('\n', at + n);
  return next == std::string::npos ? s.size() : next + 1;
}

bool utf16_name(const textfile::Encoding& e) { return e.name.starts_with("UTF-16"); }

// The lines of `text` (one LF each) cut every kPiece characters: a text with a line too long
// to lay out is shown so, read-only.
std::string in_pieces(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / kPiece + 1);
  std::size_t line = 0;
  for (char c : text) {
    const bool starts_char = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (c == '\n') {
      line = 0;
    } else if (starts_char && line == kPiece) {
      out += '\n';
      line = 1;
    } else if (starts_char) {
      ++line;
    }
    out += c;
  }
  return out;
}

const Timing& link_timing() {
  static Timing t;
  return t;
}

}  // namespace

Prepared prepare(const std::string& bytes, const textfile::Encoding* chosen,
                 std::span<const textfile::Encoding* const> prefer) {
  Prepared p;
  p.decoded = textfile::decode(bytes, chosen, prefer);
  auto& d = p.decoded;
  p.shown = textfile::one_lf_each(d.text);
  d.text.clear();
  d.text.shrink_to_fit();
  if (d.lines.longest > kLongestLine) {
    if (!d.read_only) d.read_only = textfile::ReadOnly::LongLine;
    p.shown = in_pieces(p.shown);
  }
  p.line_count = static_cast<std::size_t>(std::count(p.shown.begin(), p.shown.end(), '\n')) + 1;
  if (!d.read_only) {
    auto lines = std::make_shared<Lines>();
    lines->hashes = textfile::line_hashes(p.shown);
    lines->breaks = std::move(d.lines.breaks);
    p.lines = std::move(lines);
  }
  return p;
}

ToWrite to_write(QString raw, const Lines* before, const textfile::Encoding& encoding, bool bom,
                 textfile::Break fresh) {
  raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  const auto now = raw.toStdString();
  raw = QString();
  auto lines = std::make_shared<Lines>();
  lines->hashes = textfile::line_hashes(now);
  if (before)
    lines->breaks = textfile::carry_breaks(before->hashes, before->breaks, lines->hashes, fresh);
  auto bytes =
      textfile::encode(textfile::with_breaks(now, lines->breaks, fresh), encoding, bom, false);
  ToWrite w;
  if (!bytes) {
    w.unmappable = bytes.error().ch;
    return w;
  }
  // The server gets one copy and the tab keeps the other, made here rather than on the UI
  // thread.
  w.sent = *bytes;
  w.bytes = std::make_shared<const std::string>(std::move(*bytes));
  w.lines = std::move(lines);
  return w;
}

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
                   [weak](int position, int removed, int added) {
                     if (removed == 0 && added == 0) return;
                     if (auto t = weak.lock()) t->on_edit(position);
                   });
  QObject::connect(area->document(), &QTextDocument::modificationChanged, area, [weak](bool) {
    if (auto t = weak.lock()) t->update_modified();
  });
  // A zero timer rather than a queued call: Qt runs it once the events already waiting (input,
  // painting, other timers) are done, so the window answers between two turns of filling.
  tab->turns_ = new QTimer(area);
  tab->turns_->setSingleShot(true);
  QObject::connect(tab->turns_, &QTimer::timeout, area, [weak] {
    auto t = weak.lock();
    if (!t) return;
    if (t->fill_.text) return t->fill_turn();
    if (t->reading_) t->read_turn();
  });
  watch_link(
      area,
      [weak] {
        auto t = weak.lock();
        return t && t->shows_lost();
      },
      [weak] {
        if (auto t = weak.lock()) t->connection_turned();
      },
      kWatchEvery);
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
        tab.pin_ = std::move(r->pin);
        tab.seen_ = transfer::replace::seen_of(r->entry);
        auto bytes = std::make_shared<const std::string>(std::move(r->bytes));
        tab.decode_and_show(std::move(bytes), chosen, r->entry.size, r->entry.modified);
      });
}

void EditorTab::decode_and_show(std::shared_ptr<const std::string> bytes,
                                const textfile::Encoding* chosen, std::uint64_t size,
                                std::optional<std::uint64_t> mtime) {
  const auto generation = generation_;
  std::weak_ptr<EditorTab> weak = weak_from_this();
  // A short text in the interface's own East Asian encoding is taken for it.
  const auto prefer = textfile::preferred_for(i18n::locale().tag());
  // Decoding 50 MiB takes longer than a frame: the pool does it.
  on_pool<Prepared>([bytes, chosen, prefer] { return prepare(*bytes, chosen, prefer); },
                    [weak, generation, bytes, size, mtime](Prepared p) {
                      auto t = weak.lock();
                      if (!t || generation != t->generation_) return;
                      t->show(std::move(p), size, mtime, bytes);
                    });
}

void EditorTab::show(Prepared prepared, std::uint64_t size, std::optional<std::uint64_t> mtime,
                     std::shared_ptr<const std::string> bytes) {
  const auto generation = ++generation_;
  const auto& decoded = prepared.decoded;
  Loaded l;
  l.size = size;
  l.mtime = mtime;
  l.encoding = decoded.encoding;
  l.bytes = std::move(bytes);
  l.bom = decoded.bom;
  l.crlf = decoded.crlf;
  l.read_only = decoded.read_only;
  l.longest = decoded.lines.longest;
  l.lines = std::move(prepared.lines);
  loaded_ = std::move(l);
  failure_.reset();
  state_ = State::Ready;
  modified_ = false;
  encoding_chosen_ = false;
  auto* area = text_area();
  showing_ = true;
  filling_ = true;
  // One setPlainText of many megabytes holds the window for seconds: the text goes in by
  // slices, one per turn of the event loop, without undo steps and read-only until it is in.
  area->setUndoRedoEnabled(false);
  area->setReadOnly(true);
  area->clear();
  // The gutter is as wide as the whole text needs from the start: each widening would have the
  // text area visit every line it holds again (so it is sized once the old text is gone).
  expect_lines(area, static_cast<int>(std::min<std::size_t>(prepared.line_count, INT_MAX)));
  // While the text grows, each slice would have the text area lay out the last screen of it to
  // place its scroll bar; centred scrolling counts lines instead.
  area->setCenterOnScroll(true);
  showing_ = false;
  report(ContentEvent::TitleChanged{});
  changed();
  fill_ = Filling{std::make_shared<const std::string>(std::move(prepared.shown)), 0, generation};
  fill_turn();
}

void EditorTab::fill_turn() {
  if (fill_.generation != generation_ || !fill_.text) return;
  auto* area = text_area();
  if (!area) return;
  const auto& all = *fill_.text;
  if (fill_.at >= all.size()) {
    fill_.text.reset();
    return filled();
  }
  QElapsedTimer turn;
  turn.start();
  showing_ = true;
  QTextCursor cursor(area->document());
  cursor.movePosition(QTextCursor::End);
  do {
    const bool first = fill_.at == 0;
    const auto end = slice_end(all, fill_.at, kSlice);
    cursor.insertText(
        QString::fromUtf8(all.data() + fill_.at, static_cast<qsizetype>(end - fill_.at)));
    fill_.at = end;
    if (first) {
      // The text area's own cursor went along with the first slice; back at the start it stays
      // there while the rest goes in after it. Carried along, it would be drawn anew at the end
      // of the text after every slice.
      QTextCursor start(area->document());
      start.setKeepPositionOnInsert(true);
      area->setTextCursor(start);
    }
  } while (fill_.at < all.size() && turn.elapsed() < kFillTurn.count());
  showing_ = false;
  // Once it is all in, what the end of filling lays out has a turn of its own.
  turns_->start(0);
}

void EditorTab::filled() {
  filling_ = false;
  auto* area = text_area();
  area->setCenterOnScroll(false);
  area->setUndoRedoEnabled(true);
  area->document()->setModified(false);
  area->setReadOnly(loaded_ && loaded_->read_only.has_value());
  area->setTextCursor(QTextCursor(area->document()));
  // The keys the tab was given while it loaded go on to its text; a load that ends beside
  // what the user types in takes nothing from it. Asked of the window, which keeps its focus
  // while another one is active.
  QWidget* held = view_ ? view_->window()->focusWidget() : nullptr;
  if (held && (held == view_.data() || view_->isAncestorOf(held)))
    area->setFocus(Qt::OtherFocusReason);
  changed();
}

void EditorTab::on_edit(int position) {
  if (reading_ && position < reading_->at) reading_->stale = true;
  if (showing_) return;
  ++version_;
  update_modified();
}

void EditorTab::update_modified() {
  if (showing_ || filling_) return;
  auto* area = text_area();
  const bool now = encoding_chosen_ || (area && area->document()->isModified());
  if (now == modified_) return;
  modified_ = now;
  report(ContentEvent::TitleChanged{});
  changed();
}

void EditorTab::reopen_with(const textfile::Encoding& encoding) {
  if (saving_ || !loaded_) return;
  ++generation_;
  decode_and_show(loaded_->bytes, &encoding, loaded_->size, loaded_->mtime);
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
  encoding_chosen_ = true;
  update_modified();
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
  saving_ = true;
  reading_ = Reading{};
  reading_->in_place = in_place;
  reading_->overwrite = overwrite;
  changed();
  read_turn();
}

void EditorTab::read_turn() {
  auto* area = text_area();
  if (!reading_ || !area) return;
  auto* doc = area->document();
  auto& r = *reading_;
  if (r.stale) {
    r.stale = false;
    r.text.clear();
    r.at = 0;
    // Edited behind the reading a second time: now it is read at once.
    if (++r.restarts > 1) {
      r.text = doc->toRawText();
      r.at = static_cast<int>(r.text.size());
    }
  }
  // The raw text, as toRawText has it (block breaks as U+2029), a piece at a time: all of
  // 50 MiB at once holds the window for longer than a frame. A turn's share is bounded by count
  // as well as by time, so that how a save is read does not depend on the machine's speed.
  const int total = std::max(0, doc->characterCount() - 1);
  QElapsedTimer turn;
  turn.start();
  for (int n = 0; r.at < total && n < kReadPieces && turn.elapsed() < kFillTurn.count(); ++n) {
    const int end = std::min(total, r.at + kReadPiece);
    QTextCursor piece(doc);
    piece.setPosition(r.at);
    piece.setPosition(end, QTextCursor::KeepAnchor);
    r.text += piece.selectedText();
    r.at = end;
  }
  if (r.at < total) return turns_->start(0);

  // Read whole: this is the text the save writes, as of this version.
  Reading done = std::move(r);
  reading_.reset();
  const auto length = done.text.size();
  const auto version = version_;
  const auto* enc = loaded_->encoding;
  const bool bom = loaded_->bom;
  // The text area gives every line back with LF; each line that was read takes back the break
  // it had in the file, and only new lines get the file's usual one.
  const auto fresh = loaded_->crlf ? textfile::Break::CrLf : textfile::Break::Lf;
  auto before = loaded_->lines;
  std::weak_ptr<EditorTab> weak = weak_from_this();
  auto then = [weak, version, in_place = done.in_place, overwrite = done.overwrite](ToWrite w) {
    if (auto t = weak.lock()) t->encoded(std::move(w), version, in_place, overwrite);
  };
  auto work = [raw = std::move(done.text), before, enc, bom, fresh]() mutable {
    return to_write(std::move(raw), before.get(), *enc, bom, fresh);
  };
  // A short text is encoded at once; a long one on the pool, as it was decoded.
  if (length <= kReadPiece) return then(work());
  on_pool<ToWrite>(std::move(work), std::move(then));
}

void EditorTab::encoded(ToWrite w, std::uint64_t version, bool in_place, bool overwrite) {
  if (w.unmappable) {
    saving_ = false;
    leave_ = {};
    std::string ch;
    base::append_utf8(ch, *w.unmappable);
    notice_ = i18n::tf(Key::editor_unmappable,
                       {{"ch", ch}, {"enc", std::string(loaded_->encoding->name)}});
    close_after_save_ = false;
    return changed();
  }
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
  send_save(std::move(w), version, in_place, overwrite);
}

std::optional<SessionState> EditorTab::session_state() const {
  if (relinking_) return state::Connecting{};
  if (shows_lost()) return state::Ended{ssh::close::ConnectionLost{}};
  return state::Connected{};
}

bool EditorTab::shows_lost() const {
  // The state of what a save would write over: its own session, else the connection a relink
  // would lease. A tab whose machine was reconnected elsewhere saves without a new login.
  return connection_lost() && !relink_live(file_);
}

void EditorTab::connection_turned() {
  changed();
  report(ContentEvent::Changed{});
}

bool EditorTab::connection_lost() const { return session_dead_ || link_lost(file_); }

void EditorTab::send_save(ToWrite w, std::uint64_t version, bool in_place, bool overwrite) {
  Sent sent;
  sent.bytes = std::move(w.bytes);
  sent.lines = std::move(w.lines);
  sent.version = version;
  sent.in_place = in_place;
  sent.overwrite = overwrite;
  transfer::edit::SaveRequest r;
  r.sftp = file_.sftp;
  r.path = file_.path;
  r.bytes = std::move(w.sent);
  r.expected = {loaded_->size, loaded_->mtime};
  r.overwrite = overwrite;
  r.in_place = in_place;
  r.pin = pin_;
  r.seen = seen_;
  r.guard = guard_;
  sent.leave = std::exchange(leave_, {});
  r.unguarded = sent.leave.folder;
  r.overwritten = sent.leave.overwritten;
  r.cut = cut_;
  call<EditorTab, transfer::edit::SaveOutcome>(
      weak_from_this(),
      [r = std::move(r)](base::Reply<transfer::edit::SaveOutcome> reply) mutable {
        pass_on(transfer::edit::save(std::move(r)), std::move(reply));
      },
      [sent = std::move(sent)](EditorTab& tab, transfer::edit::SaveOutcome o) {
        tab.saved(std::move(o), sent);
      });
}

void EditorTab::save_again(bool in_place, bool overwrite, Leave leave) {
  leave_ = std::move(leave);
  save_by(in_place, overwrite);
  if (!saving_) leave_ = {};
}

void EditorTab::ask_unguarded(const transfer::edit::Guard& guard, bool in_place, bool overwrite,
                              Leave leave) {
  auto notice = files::shared_notice(guard.folder);
  Question q;
  q.title = std::move(notice.title);
  q.body = std::move(notice.body);
  q.accept = Question::Button{"go_on", std::move(notice.go_on)};
  q.danger = true;
  ask(std::move(q), [folder = guard.folder, in_place, overwrite, leave](
                        EditorTab& tab, const std::string& answer) mutable {
    if (answer == "go_on") {
      log::info("editor: {}: saving in {}, which cannot be guarded, as the user chose",
                tab.file_.path, folder);
      leave.folder = folder;
      return tab.save_again(in_place, overwrite, std::move(leave));
    }
    tab.close_after_save_ = false;
    tab.notice_ = i18n::tf(
        Key::editor_save_failed,
        {{"error", i18n::tf(Key::editor_save_shared_skipped, {{"folder", shown(folder)}})}});
    tab.changed();
  });
  changed();
}

void EditorTab::ask_link(const transfer::Failure& f, bool in_place, bool overwrite, Leave leave) {
  Question q;
  q.title = words(Key::editor_link_title);
  q.body =
      i18n::tf(Key::editor_link_body, {{"link", shown(f.detail)}, {"target", shown(f.target)}});
  q.accept = Question::Button{"through", words(Key::editor_link_through)};
  const transfer::edit::Pin through{true, f.target};
  const auto reason = transfer::failure_text(f);
  ask(std::move(q),
      [through, in_place, overwrite, reason, leave](EditorTab& tab, const std::string& answer) {
        if (answer == "through") {
          // What the user agreed to, and nothing else: a link swapped again asks again.
          log::info("editor: {}: saving through the link to {}, as the user chose", tab.file_.path,
                    through.target);
          tab.pin_ = through;
          // Another file now: what the check for changes found of the old one says nothing.
          return tab.save_again(in_place, overwrite, Leave{leave.folder, std::nullopt});
        }
        tab.close_after_save_ = false;
        tab.notice_ = i18n::tf(Key::editor_save_failed, {{"error", reason}});
        tab.changed();
      });
  changed();
}

void EditorTab::saved(transfer::edit::SaveOutcome outcome, const Sent& sent) {
  const bool in_place = sent.in_place, overwrite = sent.overwrite;
  saving_ = false;
  if (auto* u = std::get_if<transfer::edit::Unguarded>(&outcome)) {
    guard_ = u->guard;
    return ask_unguarded(u->guard, in_place, overwrite, sent.leave);
  }
  if (auto* f = std::get_if<transfer::Failure>(&outcome)) {
    if (f->kind == FailureKind::LinkMoved) {
      log::info("editor: {}: not saved: {}", file_.path, transfer::debug(*f));
      return ask_link(*f, in_place, overwrite, sent.leave);
    }
    if (f->kind == FailureKind::SaveCut) {
      // The connection went between the two renames: the next save puts the original back
      // first, from where the failure says it is.
      cut_ = transfer::edit::Cut{f->target, f->old, f->part};
      session_dead_ = true;
    }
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
    ask(std::move(q),
        [overwrite, reason, leave = sent.leave](EditorTab& tab, const std::string& answer) {
          if (answer == "in_place") return tab.save_again(true, overwrite, leave);
          tab.close_after_save_ = false;
          tab.notice_ = i18n::tf(Key::editor_save_failed, {{"error", reason}});
          tab.changed();
        });
    return changed();
  }
  if (auto* c = std::get_if<transfer::edit::Changed>(&outcome)) {
    Question q;
    q.title = words(Key::editor_conflict_title);
    q.body = i18n::tf(Key::editor_conflict_body, {{"name", shown(file_.name)}});
    q.action = Question::Button{"reload", words(Key::editor_reload)};
    q.accept = Question::Button{"overwrite", words(Key::editor_overwrite)};
    ask(std::move(q),
        [leave = Leave{sent.leave.folder, c->now}](EditorTab& tab, const std::string& answer) {
          if (answer == "overwrite") return tab.save_again(false, true, leave);
          tab.close_after_save_ = false;
          if (answer == "reload" && tab.loaded_) tab.load(tab.loaded_->encoding);
          tab.changed();
        });
    return changed();
  }
  auto& s = std::get<transfer::edit::Saved>(outcome);
  // The server's size and time are what the next save compares; a reopen decodes the bytes
  // written, and the next save carries the breaks from the lines written.
  loaded_->size = s.entry.size;
  loaded_->mtime = s.entry.modified;
  seen_ = transfer::replace::seen_of(s.entry);
  guard_ = s.guard;
  loaded_->bytes = sent.bytes;
  loaded_->lines = sent.lines;
  cut_.reset();
  const bool typed = version_ != sent.version;
  if (!typed) encoding_chosen_ = false;
  if (auto* area = text_area()) {
    auto* doc = area->document();
    showing_ = true;
    doc->setModified(false);
    // Typed during the save: the text saved lies somewhere back in the undo steps, where
    // undoing cannot be told apart from other texts, so no undo clears the mark now.
    if (typed) doc->setModified(true);
    showing_ = false;
  }
  modified_ = encoding_chosen_ || typed;
  log::info("saved {}", file_.path);
  if (s.moved) {
    // The text went where the user agreed it should; what the name leads to now is news.
    log::info("editor: {}: saved into {}, but it leads to {} now", file_.path, pin_.target,
              *s.moved);
    notice_ = i18n::tf(
        Key::editor_saved_moved,
        {{"file", shown(pin_.target)}, {"link", shown(file_.path)}, {"target", shown(*s.moved)}});
    close_after_save_ = false;
  }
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

void EditorTab::reconnect_failed(const std::string& why) {
  // Once the shell has handed over a lease, its follower reports the end in its own words.
  if (relinking_) return;
  link_failed(why);
}

void EditorTab::relink(LeaseStart start) {
  if (!waiting_link_) return;
  relinking_ = true;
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
  relinking_ = false;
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
  relinking_ = false;
  if (link_) link_->cancel_waiting();
  if (!waiting_link_) return;
  waiting_link_.reset();
  leave_ = {};
  saving_ = false;
  close_after_save_ = false;
  notice_ = i18n::tf(Key::editor_save_failed, {{"error", why}});
  changed();
}

}  // namespace tarnwick::content::editor
