#pragma once

// The terminal engine: the whole public interface in one include. This interface is stable;
// callers code against it, so it only ever grows.
//
//  types.hpp          result codes (Status), colours, points, grid references, numbered enums
//  terminal.hpp       Terminal: parse program output, screens, scrollback, reflow, modes,
//                     options and callbacks, grid references (plain and tracked), selection text
//  render_state.hpp   RenderState / RowIterator / RowCells: viewport snapshots with dirty rows
//  search.hpp         Search: incremental, bounded-work search of scrollback and screen
//  key_encoder.hpp    KeyEncoder / KeyEvent: legacy, modifyOtherKeys and kitty keyboard encodings
//  mouse_encoder.hpp  MouseEncoder / MouseEvent: every tracking mode and report format
//  paste.hpp          paste_encode, color_scheme_report_encode
//  fault.hpp          fault injection, so callers can test their handling of failed calls
//
// Everything is single-threaded and runs on the caller's thread, callbacks included.

#include "vt/engine/fault.hpp"
#include "vt/engine/key_encoder.hpp"
#include "vt/engine/mouse_encoder.hpp"
#include "vt/engine/paste.hpp"
#include "vt/engine/render_state.hpp"
#include "vt/engine/search.hpp"
#include "vt/engine/terminal.hpp"
#include "vt/engine/types.hpp"
