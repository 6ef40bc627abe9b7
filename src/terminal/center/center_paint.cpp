// Drawing the centre from its frame. Catalogue texts (names, notes, groups, users) are drawn as
// plain text and cut with an ellipsis; nothing here lays anything out.

#include <cmath>

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QScrollBar>

#include "i18n/i18n.hpp"
#include "terminal/center/connection_center.hpp"
#include "terminal/center/geometry.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::center {

using Key = i18n::Key;
using ui::qcolor;

namespace {

// Read at every call rather than kept, so the next paint after a change of look uses the new
// palette.
const ui::UiPalette& ui_palette() { return *ui::look::current().palette; }
// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
QString tq(Key k) { return qs(i18n::t(k)); }

// Eliding and measuring shape the whole text, and a repaint draws the same texts again (under a
// dialog on every frame of its entry), so what each came to is kept while font and room stay.
struct TextKey {
  QString text;
  QFont font;
  // Room in pixels for eliding. advance() puts -1 here because its result does not depend on any
  // room.
  int width = 0;
  bool operator==(const TextKey& o) const {
    return width == o.width && text == o.text && font == o.font;
  }
};

// QHash finds this by the key's namespace. It must cover the same three fields as operator==: two
// equal keys with different hashes would miss each other and store the same text twice.
size_t qHash(const TextKey& k, size_t seed = 0) {
  return qHashMulti(seed, k.text, k.font, k.width);
}

// Returns what is stored for the key and runs make() only on a miss. The result goes out by value,
// so a later insert or clear cannot pull it away from the caller. The size is tested before the
// insert, so a table grows to 2049 entries at most; the next miss then empties it and starts again
// with one.
template <class V, class Make>
V kept(QHash<TextKey, V>& all, TextKey key, Make make) {
  if (auto it = all.constFind(key); it != all.cend()) return *it;
  if (all.size() > 2048) all.clear();  // texts of catalogues long scrolled past
  V value = make();
  all.insert(std::move(key), value);
  return value;
}

// The table is a plain static without a lock, as is the one in advance(): both belong to the GUI
// thread, where widgets are painted and laid out. Each function needs its own table because the
// values differ in type.
QString elided(const QFont& f, const QString& s, int width) {
  static QHash<TextKey, QString> all;
  return kept(all, TextKey{s, f, width},
              [&] { return QFontMetrics(f).elidedText(s, Qt::ElideRight, width); });
}

int advance(const QFont& f, const QString& s) {
  static QHash<TextKey, int> all;
  return kept(all, TextKey{s, f, -1}, [&] { return QFontMetrics(f).horizontalAdvance(s); });
}

// Cuts the text to the rectangle's width before drawing it on one line. A negative width, as a
// narrow window can give, counts as 0 for the cut. It leaves its font and pen set on the painter,
// so code that draws directly afterwards sets its own.
void text_in(QPainter& p, const QRect& r, const QString& s, ui::TextKind kind, ui::Color color,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, int weight = 400) {
  const QFont f = ui::text_font(kind, weight);
  p.setFont(f);
  p.setPen(qcolor(color));
  p.drawText(r, static_cast<int>(align) | Qt::TextSingleLine, elided(f, s, std::max(0, r.width())));
}

int text_w(ui::TextKind kind, const QString& s, int weight = 400) {
  return advance(ui::text_font(kind, weight), s);
}

// x is the left edge but cy the vertical middle: a 14 px icon at cy = 50 covers 43 to 57.
void icon_at(QPainter& p, int x, int cy, std::string_view name, ui::Color color, int size) {
  ui::controls::paint_icon(p, QRectF(x, cy - size / 2.0, size, size), ui::controls::icon_path(name),
                           color, static_cast<float>(size));
}

}  // namespace

// Under a dialog only the card's part of the centre is repainted, on every frame of its entry;
// parts outside what needs painting are passed over rather than laid out and clipped away.
bool ConnectionCenter::dirty(const QRect& r) const {
  // The 2 px margin takes in neighbours of the repainted area as well, so that soft antialiased
  // edges are redrawn with it. A part ending at x = 99 still counts for an area that starts at x =
  // 101.
  return dirty_.intersects(r.adjusted(-2, -2, 2, 2));
}

void ConnectionCenter::paintEvent(QPaintEvent* e) {
  // Has to be set before anything else here, since dirty() answers from it for the whole of this
  // paint.
  dirty_ = e->rect();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& pal = ui_palette();
  // The surface stops short of the footer's border line. With the footer at y = 600 it fills 0 to
  // 598, the line takes 599, and paint_footer() fills its own background from 600.
  p.fillRect(QRect(0, 0, width(), footer_.top() - 1), qcolor(pal.surface));
  p.fillRect(QRect(kSidebarWidth, 0, 1, footer_.top() - 1), qcolor(pal.border));
  p.fillRect(QRect(0, footer_.top() - 1, width(), 1), qcolor(pal.border));
  if (dirty(side_)) paint_sidebar(p);
  // Called without a test because it tests the title, the header and each row by itself.
  paint_content(p);
  if (dirty(footer_)) paint_footer(p);
}

void ConnectionCenter::paint_sidebar(QPainter& p) {
  const auto& pal = ui_palette();
  text_in(p, QRect(side_.left() + 12 + 10, side_.top() + 16, side_.width() - 34, 24),
          tq(Key::center_groups), ui::TextKind::Small, pal.text_muted);
  // Draws one entry at the place sidebar_rect() gives for the index. The numbering is shared with
  // click_sidebar(): the groups first, then "new group" at n, then the credentials at n + 1. A
  // changed order must be changed in both places.
  auto entry = [&](std::size_t index, std::string_view icon, const QString& label,
                   std::optional<std::size_t> count, bool active, bool muted) {
    const QRect r = sidebar_rect(index);
    if (!dirty(r)) return;
    const bool hover = hover_side_ == static_cast<int>(index);
    // The active entry keeps its own background under the pointer; the hover colour is for the
    // others.
    if (active) {
      ui::paint_rounded(p, QRectF(r), 6, pal.active);
    } else if (hover) {
      ui::paint_rounded(p, QRectF(r), 6, pal.hover);
    }
    // QRect::center() lands half a pixel high for an even height: top 0 and height 28 give 13. The
    // added 1 makes it 14, the true middle.
    const int cy = r.center().y() + 1;
    icon_at(p, r.left() + 10, cy, icon, active ? pal.text : pal.text_muted, 14);
    // The entry is filled from both ends: the count takes its width at the right, and the label is
    // cut to what then remains. The count's rectangle is 1 px wider than its text so that it is
    // not elided itself.
    int right = r.right() - 10;
    if (count) {
      const QString n = QString::number(static_cast<qulonglong>(*count));
      const int w = text_w(ui::TextKind::Small, n);
      text_in(p, QRect(right - w, r.top(), w + 1, r.height()), n, ui::TextKind::Small,
              pal.text_muted);
      right -= w + 8;
    }
    // Muted wins over active.
    const ui::Color color = muted ? pal.text_muted : active ? pal.text : pal.text_secondary;
    const int left = r.left() + 10 + 14 + 8;
    text_in(p, QRect(left, r.top(), right - left, r.height()), label, ui::TextKind::Label, color);
  };
  for (std::size_t i = 0; i < frame_.groups.size(); ++i) {
    const auto& g = frame_.groups[i];
    entry(i, "folder", qs(g.label), g.count, g.active, false);
  }
  const std::size_t n = frame_.groups.size();
  entry(n, "plus", tq(Key::center_new_group), std::nullopt, false, true);
  const QRect creds = sidebar_rect(n + 1);
  // The dividing line sits 13 px above the credentials entry, taken from that entry's rectangle so
  // that it moves down as groups are added.
  p.fillRect(QRect(side_.left() + 22, creds.top() - 2 - 10 - 1, side_.width() - 44, 1),
             qcolor(pal.border));
  entry(n + 1, "key", tq(Key::cred_title), frame_.credentials, frame_.credentials_active, false);
}

void ConnectionCenter::paint_content(QPainter& p) {
  const auto& pal = ui_palette();
  // Title and count.
  if (dirty(QRect(body_.left(), title_y_, body_.width(), 30))) paint_title(p);
  // The states without a table end here: their title is painted already, and they have neither
  // header nor rows.
  switch (frame_.body) {
    case Body::Welcome:
    case Body::NoMatch:
    case Body::CredentialsEmpty: return paint_empty(p);
    case Body::Connections:
    case Body::CredentialsTable: break;
  }
  if (dirty(QRect(body_.left(), header_y_, body_.width(), 28 + 16 + 1))) {
    paint_header(p, header_y_);
    p.fillRect(QRect(body_.left(), header_y_ + 28 + 16, body_.width(), 1), qcolor(pal.border));
  }

  p.save();
  // Rows scrolled partly out of view reach past the list; the clip keeps them off the header and
  // the footer.
  p.setClipRect(list_);
  const auto& catalogue = store_.connections();
  const int scrolled = scroll_->value();
  // Only the rows the scroll position can show are visited, so the cost does not grow with the
  // catalogue. The last one is inclusive, to catch a row cut by the lower edge, and the loop also
  // stops at the end of the rows.
  const auto first = static_cast<std::size_t>(scrolled / kRowPitch);
  const auto last = static_cast<std::size_t>((scrolled + list_.height()) / kRowPitch);
  // Taken once, so that all rows count their "last connected" from the same instant.
  const std::uint64_t now = now_seconds();
  for (std::size_t i = first; i <= last && i < frame_.rows.size(); ++i) {
    const QRect r = row_rect(i);
    if (!dirty(r)) continue;
    if (frame_.body == Body::Connections) {
      // A row is an index into the catalogue's vector, not an id. The frame therefore has to be
      // rebuilt after every catalogue change before it is painted, which the store's observer does
      // through refresh().
      paint_connection(p, catalogue.connections[frame_.rows[i]], r, now);
    } else {
      paint_credential(p, catalogue.credentials[frame_.rows[i]], i, r);
    }
  }
  p.restore();
}

int ConnectionCenter::heading_width() const {
  const QString count = QString::number(static_cast<qulonglong>(frame_.count));
  // The title is cut where it needs more than the room in fractions of a pixel: its width is
  // taken whole, rounded up, not as the rounded advance.
  const double title = QFontMetricsF(ui::ui_font(20, 500)).horizontalAdvance(qs(frame_.title));
  // A title of 83.2 px with a count of 15 px gives 84 + 1 + 10 + 15 = 110. relayout() keeps this
  // much free beside the search box, and paint_title() subtracts the same gap and count again, so
  // the two sums must stay in step.
  return static_cast<int>(std::ceil(title)) + 1 + 10 + text_w(ui::TextKind::Label, count);
}

void ConnectionCenter::paint_title(QPainter& p) {
  const auto& pal = ui_palette();
  const QString title = qs(frame_.title);
  const QFont tf = ui::ui_font(20, 500);
  p.setFont(tf);
  p.setPen(qcolor(pal.text));
  const QString count = QString::number(static_cast<qulonglong>(frame_.count));
  // The gap and the count come off the room first, so a long title is what gets cut.
  const int limit = std::max(0, title_room_ - 10 - text_w(ui::TextKind::Label, count));
  const QString shown = elided(tf, title, limit);
  // Measured on the text after the cut, so that the count follows directly behind the ellipsis.
  const int tw = advance(tf, shown);
  p.drawText(QRect(body_.left(), title_y_, tw + 1, 30), Qt::AlignLeft | Qt::AlignVCenter, shown);
  text_in(p, QRect(body_.left() + tw + 10, title_y_, 80, 30), count, ui::TextKind::Label,
          pal.text_muted);
}

void ConnectionCenter::paint_header(QPainter& p, int y) {
  const auto& pal = ui_palette();
  const QRect row(body_.left(), y, body_.width(), 28);
  std::vector<QString> titles;
  std::vector<QRect> cells;
  if (frame_.body == Body::Connections) {
    // The titles must be pushed in the order of the cells, with the same column flags. The loop
    // below runs over the titles, so there must be at least as many cells; a cell beyond the last
    // title stays without a heading.
    cells = cell_spans(row, connection_widths(frame_.columns));
    titles = {tq(Key::center_col_name), tq(Key::center_col_address)};
    if (frame_.columns.user) titles.push_back(tq(Key::center_col_user));
    if (frame_.columns.group) titles.push_back(tq(Key::center_col_group));
    if (frame_.columns.last) titles.push_back(tq(Key::center_col_last));
  } else {
    // The same widths stand in paint_credential() and credential_button(). They have to change
    // together, or headings, texts and buttons no longer line up.
    cells = cell_spans(row, {180, 200, 110, 64});
    titles = {tq(Key::cred_col_name), tq(Key::center_col_user), tq(Key::cred_col_kind),
              tq(Key::cred_col_used)};
  }
  for (std::size_t i = 0; i < titles.size(); ++i) {
    text_in(p, cells[i], titles[i], ui::TextKind::Small, pal.text_muted);
  }
}

void ConnectionCenter::paint_connection(QPainter& p, const config::Connection& c, QRect r,
                                        std::uint64_t now) {
  const auto& pal = ui_palette();
  // Connections are hovered by id and credentials by row, so this test differs from the one in
  // paint_credential().
  if (hovered_ == c.id) ui::paint_rounded(p, QRectF(r), 6, pal.hover);
  const auto cells = cell_spans(r, connection_widths(frame_.columns));
  const int cy = r.center().y() + 1;

  // Name: icon, name (40 to 260 px), chip, badge, note, clipped at the cell.
  const QRect name = cells[0];
  p.save();
  // setClipRect() replaces the clip set by paint_content() instead of narrowing it, hence the
  // intersection with the list. Without it a half scrolled row would draw its name over the
  // header.
  p.setClipRect(name.intersected(list_));
  int x = name.left();
  icon_at(p, x, cy, "server", pal.text_secondary, 16);
  x += 16 + 8;
  const QString label = qs(c.name);
  // A 10 px name still gets 40 px and one of 400 px gets 260; the chip then starts 10 px after
  // that, the slack and the gap together.
  const int want = std::clamp(text_w(ui::TextKind::Label, label), 40, 260);
  const int room = std::max(0, name.right() + 1 - x);
  // A pixel of slack: eliding to the exact advance cuts the last letter of some names.
  const int lw = std::min(want + 2, room);
  text_in(p, QRect(x, r.top(), lw, r.height()), label, ui::TextKind::Label, pal.text);
  x += lw + 8;
  const auto chip = ui::machine_chip_style(static_cast<theme::MachineColor>(c.color), true, pal);
  // A connection without a short name shows its full name in the chip.
  const QString chip_text = qs(c.short_name.empty() ? c.name : c.short_name);
  const int chip_w = static_cast<int>(chip.pad_x * 2 + chip.dot_size + chip.gap) +
                     text_w(ui::TextKind::Small, chip_text);
  const QRectF chip_r(x, cy - chip.height / 2, chip_w, chip.height);
  if (chip.fill) ui::paint_rounded(p, chip_r, chip.radius, *chip.fill);
  // Without a pen the dot has no outline. The pen and brush last until text_in() or the restore
  // below.
  p.setPen(Qt::NoPen);
  p.setBrush(qcolor(chip.dot));
  p.drawEllipse(QRectF(x + chip.pad_x, cy - chip.dot_size / 2, chip.dot_size, chip.dot_size));
  // chip_w already contains the text's width, so the text is not elided here; the clip at the name
  // cell is what bounds it.
  text_in(p,
          QRect(x + static_cast<int>(chip.pad_x + chip.dot_size + chip.gap), r.top(), chip_w,
                r.height()),
          chip_text, ui::TextKind::Small, chip.text);
  x += chip_w + 8;
  if (auto badge = protocol_badge(c)) {
    const QString b = qs(*badge);
    const int bw = text_w(ui::TextKind::Small, b) + 10;
    ui::paint_frame(p, QRectF(x, cy - 9, bw, 18), ui::Frame{std::nullopt, pal.border, 4});
    text_in(p, QRect(x, r.top(), bw, r.height()), b, ui::TextKind::Small, pal.text_muted,
            Qt::AlignCenter);
    x += bw + 8;
  }
  // The note comes last because it takes whatever is left of the cell, down to nothing.
  if (!c.note.empty()) {
    text_in(p, QRect(x, r.top(), std::max(0, name.right() + 1 - x), r.height()), qs(c.note),
            ui::TextKind::Small, pal.text_muted);
  }
  p.restore();

  // Counts through the cells with the same flags as the header. With the user column off and the
  // group column on, the address is in cell 1 and the group in cell 2.
  std::size_t cell = 1;
  text_in(p, cells[cell++], qs(address_text(c)), ui::TextKind::Mono, pal.text_secondary);
  if (frame_.columns.user) {
    text_in(p, cells[cell++], qs(c.user), ui::TextKind::Label, pal.text_secondary);
  }
  if (frame_.columns.group) {
    // The cell is used up even for a connection without a group; otherwise its last column would
    // slide into the group's place.
    const QRect g = cells[cell++];
    if (!c.group.empty()) {
      const QString gt = qs(c.group);
      const int gw = std::min(g.width(), text_w(ui::TextKind::Small, gt) + 12);
      ui::paint_rounded(p, QRectF(g.left(), cy - 10, gw, 20), 4, pal.active);
      text_in(p, QRect(g.left() + 6, r.top(), gw - 12, r.height()), gt, ui::TextKind::Small,
              pal.text_secondary);
    }
  }
  if (frame_.columns.last) {
    text_in(p, cells[cell++], qs(relative_time(c.last_connected, now)), ui::TextKind::Small,
            pal.text_muted);
  }
}

// shown is the row's position in the list, not its index in the catalogue: hovering and the
// buttons go by position.
void ConnectionCenter::paint_credential(QPainter& p, const config::Credential& c, std::size_t shown,
                                        QRect r) {
  const auto& pal = ui_palette();
  if (hover_cred_ == static_cast<int>(shown)) ui::paint_rounded(p, QRectF(r), 6, pal.hover);
  const auto cells = cell_spans(r, {180, 200, 110, 64});
  const int cy = r.center().y() + 1;
  icon_at(p, cells[0].left(), cy, "key", pal.text_muted, 14);
  text_in(p, cells[0].adjusted(14 + 8, 0, 0, 0), qs(c.name), ui::TextKind::Label, pal.text);
  text_in(p, cells[1], qs(c.user), ui::TextKind::Mono, pal.text_secondary);
  const auto& catalogue = store_.connections();
  // The summary callback is optional; without it the cell stays empty.
  const std::string summary = options_.summary ? options_.summary(c, catalogue) : std::string();
  text_in(p, cells[2], qs(summary), ui::TextKind::Small, pal.text_secondary);
  const auto users = catalogue.credential_users(c.id).size();
  text_in(p, cells[3], qs(i18n::tf(Key::cred_used_n, {{"n", std::to_string(users)}})),
          ui::TextKind::Small, users == 0 ? pal.text_muted : pal.text_secondary);
  // These buttons are only painted, not widgets. The clicks in mousePressEvent() are tested
  // against the same credential_button() rectangles, so picture and target agree.
  for (bool remove : {false, true}) {
    const QRect b = credential_button(shown, remove);
    if (b.contains(pointer_)) ui::paint_rounded(p, QRectF(b), 6, pal.active);
    icon_at(p, b.left() + 7, b.center().y() + 1, remove ? "x" : "pencil", pal.text_secondary, 14);
  }
}

void ConnectionCenter::paint_empty(QPainter& p) {
  const auto& pal = ui_palette();
  // relayout() puts the buttons at the actions_y of this same layout, so the heights added to y
  // below have to agree with empty_layout().
  const EmptyLayout e = empty_layout(frame_.body, body_, header_y_ - body_.top());
  int y = e.top;
  const int cx = body_.center().x();
  const bool with_body = frame_.body != Body::NoMatch;
  if (with_body) {
    if (dirty(QRect(cx - 24, y, 48, 48))) {
      ui::paint_rounded(p, QRectF(cx - 24, y, 48, 48), 12, pal.hover);
      icon_at(p, cx - 10, y + 24, frame_.body == Body::Welcome ? "server" : "key",
              pal.text_secondary, 20);
    }
    // y moves on even when the tile was passed over as not dirty, or the texts below would jump up
    // in a partial repaint. The same goes for the steps after the title and in line().
    y += 48 + 12;
  }
  const Key title = frame_.body == Body::Welcome            ? Key::center_empty_title
                    : frame_.body == Body::CredentialsEmpty ? Key::cred_empty_title
                                                            : Key::center_no_match;
  if (dirty(QRect(body_.left(), y, body_.width(), 22))) {
    p.setFont(ui::ui_font(15, 500));
    p.setPen(qcolor(pal.text));
    p.drawText(QRect(body_.left(), y, body_.width(), 22), Qt::AlignCenter | Qt::TextSingleLine,
               tq(title));
  }
  y += 22 + 12;
  // One line each: the explanations are the catalogue's and long; they are cut only when the
  // view is narrower than that.
  const int wide = std::min(body_.width(), 760);
  // Draws one line at y and steps to the next, so the order of the calls is the order on screen.
  // NoMatch calls it for no line and ends with its title.
  auto line = [&](Key k) {
    if (dirty(QRect(cx - wide / 2, y, wide, 20)))
      text_in(p, QRect(cx - wide / 2, y, wide, 20), tq(k), ui::TextKind::Label, pal.text_secondary,
              Qt::AlignCenter);
    y += 20;
  };
  if (frame_.body == Body::Welcome) {
    line(Key::center_empty_body);
  } else if (frame_.body == Body::CredentialsEmpty) {
    line(Key::cred_empty_body);
    line(Key::cred_empty_hint);
  }
}

void ConnectionCenter::paint_footer(QPainter& p) {
  const auto& pal = ui_palette();
  p.fillRect(footer_, qcolor(pal.window));
  int x = footer_.left() + 12;
  const QString count =
      qs(i18n::tf(Key::center_count, {{"n", std::to_string(frame_.connections)}}));
  const int cw = text_w(ui::TextKind::Small, count);
  text_in(p, QRect(x, footer_.top(), cw + 1, footer_.height()), count, ui::TextKind::Small,
          pal.text_muted);
  x += cw + 10;
  const QString file = QStringLiteral("connections.toml");
  const int fw = text_w(ui::TextKind::Mono, file);
  // The file name is placed from the right edge and the count from the left, so the error between
  // them is cut to the space left and cannot run into either.
  const int file_x = footer_.right() - 12 - fw;
  if (const auto& error = store_.file_error()) {
    text_in(p, QRect(x, footer_.top(), std::max(0, file_x - 10 - x), footer_.height()), qs(*error),
            ui::TextKind::Small, pal.danger);
  }
  text_in(p, QRect(file_x, footer_.top(), fw + 1, footer_.height()), file, ui::TextKind::Mono,
          pal.text_muted);
}

}  // namespace tarnwick::center
