/*
 * Sets, reads and clears the engine's selection, and tracks single cells through anchors.
 * Selections are given in viewport cells, anchors in active-area cells, so the two kinds of
 * coordinates must not be mixed. may_have_selection_ links select and clear_selection to the frame
 * reader, which skips the per-cell selection read while it is false.
 */
#include "vt/engine/engine.hpp"
#include "vt/terminal.hpp"
#include "vt/utf8.hpp"

namespace tarnwick::vt {

using engine::Status;

base::Result<void, Error> Terminal::select(uint16_t start_col, uint16_t start_row, uint16_t end_col,
                                           uint16_t end_row) {
  engine::Selection sel;
  Status s = terminal_->grid_ref({engine::PointTag::viewport, {start_col, start_row}}, sel.start);
  if (s == Status::ok)
    s = terminal_->grid_ref({engine::PointTag::viewport, {end_col, end_row}}, sel.end);
  if (s != Status::ok) return base::err(Error{"grid_ref", engine::code(s)});
  sel.rectangle = false;
  // Raised before the engine call, and left raised if that fails: a needless true only costs extra
  // reads, while a wrong false would hide a selection.
  may_have_selection_ = true;
  s = terminal_->set_selection(&sel);
  if (s != Status::ok) return base::err(Error{"select", engine::code(s)});
  return base::Ok{};
}

std::optional<std::string> Terminal::selection_text() const {
  engine::SelectionFormatOptions options;
  options.format = engine::SelectionFormat::plain;
  options.unwrap = true;
  options.trim = true;
  options.selection = nullptr;
  std::string out;
  if (terminal_->format_selection(options, out) != Status::ok) return std::nullopt;
  return utf8::lossy(out);
}

void Terminal::clear_selection() {
  // Rows that lose the mark come back dirty and are blanked before they are read, so skipping
  // the flag from now on still shows them unselected.
  if (terminal_->set_selection(nullptr) == Status::ok) may_have_selection_ = false;
}

std::optional<Anchor> Terminal::anchor(uint16_t col, uint16_t row) {
  std::unique_ptr<engine::TrackedGridRef> ref;
  if (terminal_->grid_ref_track({engine::PointTag::active, {col, row}}, ref) != Status::ok || !ref)
    return std::nullopt;  // a handle given with a failure is released with `ref`
  return Anchor(std::move(ref));
}

std::optional<std::pair<uint16_t, uint16_t>> Terminal::anchor_at(const Anchor& anchor) const {
  if (anchor.ref() == nullptr) return std::nullopt;
  engine::Coordinate at;
  // The engine's row is wider than the result, and without this check row 65536 would be narrowed
  // to 0.
  if (anchor.ref()->point(engine::PointTag::active, at) != Status::ok || at.row > 0xFFFF)
    return std::nullopt;
  return std::pair<uint16_t, uint16_t>{at.col, static_cast<uint16_t>(at.row)};
}

}  // namespace tarnwick::vt
