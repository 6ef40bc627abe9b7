/*
 * Builds and drives one engine terminal. create makes the engine objects and registers the
 * callbacks with a pointer to the heap-held Effects; while output is written, those callbacks
 * leave bells, directory changes and clipboard writes there for the owner to collect, and send
 * replies straight out through `reply`. resize and set_colors store the size and scheme that the
 * query callbacks answer from, so until they have run those queries are declined. Setters that can
 * fail stop at the first failing engine call and return its label and code.
 */
#include "vt/terminal.hpp"

#include <algorithm>
#include <ostream>

#include "vt/callbacks.hpp"
#include "vt/engine/engine.hpp"
#include "vt/utf8.hpp"

namespace tarnwick::vt {
namespace {

using engine::Status;

constexpr uint64_t kDefaultClipboardMax = 1048576;

// Fails the surrounding operation with `label` when an engine call does not succeed.
#define VT_TRY(call, label)                                                                 \
  do {                                                                                      \
    const Status vt_status_ = (call);                                                       \
    if (vt_status_ != Status::ok) return base::err(Error{label, engine::code(vt_status_)}); \
  } while (0)

// The cast relies on create having registered an Effects as the userdata, and on that object
// outliving the engine terminal.
Effects& effects_of(void* userdata) { return *static_cast<Effects*>(userdata); }

void on_write_pty(engine::Terminal&, void* userdata, const char* bytes, size_t len) {
  Effects& fx = effects_of(userdata);
  // Until the owner installs `reply`, what the engine wants to send is dropped; calling an empty
  // std::function would throw.
  if (!fx.reply) return;
  fx.reply(len == 0 || bytes == nullptr ? std::string_view{} : std::string_view(bytes, len));
}

void on_bell(engine::Terminal&, void* userdata) { ++effects_of(userdata).bells; }

void on_pwd_changed(engine::Terminal&, void* userdata) { effects_of(userdata).pwd_changed = true; }

bool on_color_scheme(engine::Terminal&, void* userdata, engine::ColorScheme* out) {
  const Effects& fx = effects_of(userdata);
  // Returning false before the first set_colors leaves the query without an answer instead of
  // guessing a scheme.
  if (fx.scheme == SchemeKind::Unset || out == nullptr) return false;
  *out = fx.scheme == SchemeKind::Dark ? engine::ColorScheme::dark : engine::ColorScheme::light;
  return true;
}

bool on_size(engine::Terminal&, void* userdata, engine::SizeReport* out) {
  const Effects& fx = effects_of(userdata);
  if (!fx.size || out == nullptr) return false;
  out->rows = fx.size->rows;
  out->cols = fx.size->columns;
  out->cell_width = fx.size->cell_width;
  out->cell_height = fx.size->cell_height;
  return true;
}

engine::CursorStyle engine_style(CursorShape shape) {
  switch (shape) {
    case CursorShape::Block: return engine::CursorStyle::block;
    case CursorShape::Bar: return engine::CursorStyle::bar;
    case CursorShape::Underline: return engine::CursorStyle::underline;
    case CursorShape::Hollow: return engine::CursorStyle::block_hollow;
  }
  // Reached only by a value outside the enumerators, which a cast can produce.
  return engine::CursorStyle::block;
}

// A mime of "text/plain;charset=utf-8" qualifies too.
bool plain_text_mime(std::string_view mime) {
  return mime.empty() || mime.starts_with("text/plain");
}

}  // namespace

namespace detail {

// Takes the first plain-text entry, ignores the others, and queues it as Text or TooLarge before
// answering. With a limit of 4, "four" is queued as text and "fives" as TooLarge{5}. When no entry
// qualifies nothing is queued, and the reply keeps its initial `unsupported`.
void on_clipboard_write(engine::Terminal&, void* userdata,
                        const engine::ClipboardWriteRequest& request) {
  Effects& fx = effects_of(userdata);
  engine::ClipboardReply reply{engine::ClipboardResult::unsupported, false};
  const engine::ClipboardContent* entry = nullptr;
  for (const auto& c : request.contents) {
    if (plain_text_mime(c.mime)) {
      entry = &c;
      break;
    }
  }
  if (entry != nullptr) {
    // An absent pointer is an empty text, except for an oversize payload, whose data the engine
    // never keeps but whose size it still reports.
    const uint64_t size = entry->oversize || entry->data != nullptr ? entry->size : 0;
    ClipboardWrite pending;
    bool too_large = false;
    // The engine never keeps an oversize payload, so its flag also means "do not read".
    if (entry->oversize || size > fx.clipboard_max) {
      pending.value = ClipboardWrite::TooLarge{size};
      too_large = true;
    } else {
      pending.value = ClipboardWrite::Text{
          utf8::lossy(size == 0 ? std::string_view{} : std::string_view(entry->data, size)),
          request.location == engine::ClipboardLocation::primary};
    }
    // A full queue loses its oldest entry: with 8 waiting, the ninth write pushes out the first.
    // This bounds what a program can pile up between two calls of take_clipboard_writes.
    if (fx.clipboard_writes.size() >= Effects::kMaxClipboardWrites)
      fx.clipboard_writes.erase(fx.clipboard_writes.begin());
    fx.clipboard_writes.push_back(std::move(pending));
    // Queued either way: the owner decides (it may ask the user); the program only learns
    // whether the write was granted up front.
    if (too_large) {
      reply.result = engine::ClipboardResult::invalid_data;
    } else {
      reply.result =
          fx.clipboard_allowed ? engine::ClipboardResult::success : engine::ClipboardResult::denied;
    }
  }
  // The single reply for all paths, so the request is answered exactly once whatever happened
  // above.
  request.reply(reply);
}

}  // namespace detail

// A failure of step "resize" with code 3 reads Error("resize", 3).
std::string Error::debug() const {
  return "Error(\"" + std::string(step) + "\", " + std::to_string(code) + ")";
}

bool operator==(const Error& a, const Error& b) {
  // Steps are compared as text, not by address, so equal labels from different places match.
  return a.code == b.code && std::string_view(a.step) == std::string_view(b.step);
}

std::ostream& operator<<(std::ostream& os, const Error& e) { return os << e.debug(); }

Anchor::Anchor(std::unique_ptr<engine::TrackedGridRef> ref) : ref_(std::move(ref)) {}
// Defaulted here and not in the header, which only forward-declares TrackedGridRef: unique_ptr
// needs the complete type to delete it.
Anchor::~Anchor() = default;
Anchor::Anchor(Anchor&&) noexcept = default;
Anchor& Anchor::operator=(Anchor&&) noexcept = default;

Terminal::Terminal() = default;
Terminal::Terminal(Terminal&&) noexcept = default;

Terminal& Terminal::operator=(Terminal&& other) noexcept {
  if (this != &other) {
    // Release ours in the engine's order before taking the other's.
    Terminal dying(std::move(*this));
    // Our pointers are null by now, so these assignments destroy no engine object. The old ones
    // are freed by the destructor of `dying` when this block ends.
    frame_ = std::move(other.frame_);
    last_colors_ = std::move(other.last_colors_);
    effects_ = std::move(other.effects_);
    terminal_ = std::move(other.terminal_);
    render_state_ = std::move(other.render_state_);
    row_iterator_ = std::move(other.row_iterator_);
    row_cells_ = std::move(other.row_cells_);
    search_ = std::move(other.search_);
    may_have_selection_ = std::exchange(other.may_have_selection_, false);
  }
  return *this;
}

Terminal::~Terminal() {
  // The search reads the engine terminal, the render objects point into each other, and the
  // engine calls back into `effects_` until it is gone: release in exactly this order.
  search_.reset();
  row_cells_.reset();
  row_iterator_.reset();
  render_state_.reset();
  terminal_.reset();
  effects_.reset();
}

base::Result<Terminal, Error> Terminal::create(uint16_t cols, uint16_t rows,
                                               size_t scrollback_lines) {
  Terminal t;
  // On any failure `t` is dropped, which releases what was made so far in reverse order.
  VT_TRY(engine::Terminal::create(std::max<uint16_t>(cols, 1), std::max<uint16_t>(rows, 1),
                                  t.terminal_),
         "terminal_new");
  // Must exist before set_userdata below, and before the two setters at the end, which write to it
  // or to the engine.
  t.effects_ = std::make_unique<Effects>();
  VT_TRY(engine::RenderState::create(t.render_state_), "render_state_new");
  VT_TRY(engine::RowIterator::create(t.row_iterator_), "row_iterator_new");
  VT_TRY(engine::RowCells::create(t.row_cells_), "row_cells_new");
  engine::Terminal& e = *t.terminal_;
  // The engine keeps this raw pointer. It stays good when `t` is moved out to the caller, because
  // the move hands over the unique_ptr and not the object.
  VT_TRY(e.set_userdata(t.effects_.get()), "set userdata");
  VT_TRY(e.set_write_pty(on_write_pty), "set write_pty");
  VT_TRY(e.set_bell(on_bell), "set bell");
  VT_TRY(e.set_pwd_changed(on_pwd_changed), "set pwd_changed");
  VT_TRY(e.set_clipboard_write(detail::on_clipboard_write), "set clipboard_write");
  VT_TRY(e.set_color_scheme_query(on_color_scheme), "set color_scheme");
  VT_TRY(e.set_size_query(on_size), "set size");
  // Goes through the setter so that the limit checked in the callback and the engine's own limit
  // start out equal.
  if (auto r = t.set_clipboard_writes(false, kDefaultClipboardMax); !r) return base::err(r.error());
  if (auto r = t.set_scrollback_lines(scrollback_lines); !r) return base::err(r.error());
  return t;
}

void Terminal::write(std::string_view bytes) {
  if (bytes.empty()) return;
  terminal_->write(bytes.data(), bytes.size());
}

base::Result<void, Error> Terminal::resize(uint16_t cols, uint16_t rows, uint32_t cell_width,
                                           uint32_t cell_height) {
  cols = std::max<uint16_t>(cols, 1);
  rows = std::max<uint16_t>(rows, 1);
  VT_TRY(terminal_->resize(cols, rows, cell_width, cell_height), "resize");
  // Recorded only after the engine took the size, so a failed resize leaves size queries answering
  // with the previous one. The values are the clamped ones.
  effects_->size = SizeReport{rows, cols, cell_width, cell_height};
  return base::Ok{};
}

void Terminal::scroll(ptrdiff_t delta) {
  terminal_->scroll_viewport({engine::ScrollTag::delta, static_cast<int64_t>(delta)});
}

void Terminal::scroll_to_bottom() { terminal_->scroll_viewport({engine::ScrollTag::bottom, 0}); }

bool Terminal::scrolled_back() const {
  engine::Scrollbar bar;
  if (terminal_->get_scrollbar(bar) != Status::ok) return false;
  // The viewport is at the bottom when its end meets the total: with 24 visible of 130 rows,
  // offset 106 gives 130 and false, while offset 100 gives 124 and true.
  return bar.offset + bar.len < bar.total;
}

bool Terminal::mode(uint16_t dec_mode) const {
  bool value = false;
  return terminal_->get_mode(dec_mode, value) == Status::ok && value;
}

// Programs can enter the alternate screen through three different modes, so each has to be asked.
bool Terminal::alt_screen() const { return mode(47) || mode(1047) || mode(1049); }
bool Terminal::alt_scroll() const { return mode(1007); }
// Four separate modes turn mouse reports on, from presses only (9) to all motion (1003); one of
// them is enough.
bool Terminal::mouse_tracking() const { return mode(9) || mode(1000) || mode(1002) || mode(1003); }

base::Result<void, Error> Terminal::set_colors(const Colors& colors) {
  const Rgb bg = colors.background;
  // Weighted luma from 0 to 255, since green looks brighter than blue. A background of 17, 18, 20
  // gives about 17.9, well under the 128 limit, and counts as dark.
  const float brightness = 0.299f * bg.r + 0.587f * bg.g + 0.114f * bg.b;
  const bool dark = brightness < 128.0f;
  const SchemeKind kind = dark ? SchemeKind::Dark : SchemeKind::Light;
  // The first call is not a change, because until then no scheme was known. Neither is a new set
  // of colours with the same kind of background.
  const bool changed = effects_->scheme != SchemeKind::Unset && effects_->scheme != kind;
  effects_->scheme = kind;
  last_colors_ = std::make_unique<Colors>(colors);

  VT_TRY(terminal_->set_color_foreground(&colors.foreground), "fg");
  VT_TRY(terminal_->set_color_background(&colors.background), "bg");
  VT_TRY(terminal_->set_color_cursor(&colors.cursor), "cursor");
  VT_TRY(terminal_->set_color_palette(&colors.palette), "palette");

  // Only a program that turned on mode 2031 wants to hear of a change unasked. The report comes
  // after the colours are set, so the engine already has the new ones when it goes out.
  if (changed && mode(2031)) {
    char buf[16];
    size_t written = 0;
    // The length is capped at the buffer, so the view cannot reach past its 16 bytes.
    if (engine::color_scheme_report_encode(dark, buf, written) == Status::ok && effects_->reply)
      effects_->reply(std::string_view(buf, std::min(written, sizeof buf)));
  }
  return base::Ok{};
}

void Terminal::reset_colors() {
  // A direct call rather than OSC resets in the program's stream: a chunk that ended inside a
  // sequence would otherwise swallow them.
  terminal_->reset_color_overrides();
}

base::Result<void, Error> Terminal::set_default_cursor(CursorShape shape, bool blink) {
  VT_TRY(terminal_->set_default_cursor_style(engine_style(shape)), "default cursor");
  VT_TRY(terminal_->set_default_cursor_blink(blink), "default cursor blink");
  // The program's own choice (DECSCUSR) gives way so the new default shows at once.
  terminal_->reset_cursor_style();
  return base::Ok{};
}

base::Result<void, Error> Terminal::set_scrollback_lines(size_t lines) {
  VT_TRY(terminal_->set_scrollback_max_lines(lines), "scrollback");
  VT_TRY(terminal_->set_scrollback_max_bytes(nullptr), "scrollback bytes");
  return base::Ok{};
}

base::Result<void, Error> Terminal::set_clipboard_writes(bool allowed, uint64_t max_bytes) {
  effects_->clipboard_allowed = allowed;
  // The callback compares against this copy, while the engine gets the same number below to decide
  // which payloads it keeps.
  effects_->clipboard_max = max_bytes;
  VT_TRY(terminal_->set_clipboard_write_max_bytes(max_bytes), "clipboard max");
  return base::Ok{};
}

std::optional<std::string> Terminal::take_pwd() {
  if (!effects_->pwd_changed) return std::nullopt;
  // Cleared before the read, so one announcement is reported once even if get_pwd fails. Such a
  // failure gives an empty string, which differs from the nullopt that means nothing was
  // announced.
  effects_->pwd_changed = false;
  std::string_view pwd;
  if (terminal_->get_pwd(pwd) != Status::ok || pwd.data() == nullptr || pwd.empty())
    return std::string{};
  return utf8::lossy(pwd);
}

std::vector<ClipboardWrite> Terminal::take_clipboard_writes() {
  // Leaves an empty queue behind, so each write is handed over once.
  return std::exchange(effects_->clipboard_writes, {});
}

}  // namespace tarnwick::vt
