// The status bar under the panes: the active tab's machine, address, state, route and session
// log, the terminal snippets go to, and the tab's own detail (a terminal's grid size).

#include <QHelpEvent>
#include <QPainter>
#include <cmath>

#include "base/peer_text.hpp"
#include "i18n/i18n.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/tip.hpp"
#include "terminal/workspace/widgets.hpp"

namespace tarnwick::workspace::widgets {

namespace {

// Builds the bar's content from the active tab and the snippet target as an ordered list of
// pieces, then gives each piece an x and a width. Painting and tooltip lookup both rebuild the
// list and its placement from the view when they run, so they agree without a cached layout.
// sync() does no placing: it records the texts and asks for a repaint. One spacer in the list
// parts the left group from the right group.
enum class Piece { Chip, Mono, Muted, Dim, Logging, Spacer };

struct Item {
  Piece piece;
  std::string text;
  model::MachineColor color{};
  // The session log's file, shown as the tooltip of the logging mark.
  std::string tip;
};

// The order of the pushes is the order on screen. With no active tab the list still holds the
// spacer, and may hold the snippet target.
std::vector<Item> items_of(const WorkspaceView& v) {
  std::vector<Item> out;
  const auto& m = v.model();
  auto a = v.active_tab();
  if (a) {
    if (auto* machine = m.machine_of(a->second)) {
      out.push_back({Piece::Chip, machine->short_name, machine->color});
      auto* c = v.content(a->first);
      // The tab's own address wins over its machine's. Content can be null here, and then the
      // machine's address is used unless the machine is local.
      auto own = c ? c->address() : std::nullopt;
      // This computer has no address of its own; its tabs name their program instead.
      if (own || !machine->local) out.push_back({Piece::Mono, own ? *own : machine->address()});
      out.push_back({Piece::Muted, v.tab_state(a->first, WorkspaceView::machine_kind(machine))});
      if (machine->via) out.push_back({Piece::Dim, *machine->via});
    }
    if (a->second.kind == model::TabKind::Terminal) {
      if (auto term = v.content_of<TerminalTabApi>(a->first); term && term->log_path()) {
        out.push_back({Piece::Logging,
                       std::string(i18n::t(i18n::Key::status_logging)),
                       {},
                       term->log_path()->string()});
      }
    }
  }
  out.push_back({Piece::Spacer, {}});
  // Named only when it is on the page in view: a tab of another page is nothing this bar shows.
  if (auto target = v.snippet_target(); target && m.visible().pane_of(*target)) {
    auto it = m.tabs.find(*target);
    if (it != m.tabs.end()) {
      if (auto* machine = m.machine_of(it->second)) {
        out.push_back({Piece::Muted,
                       i18n::tf(i18n::Key::status_snippet_target,
                                {{"tab", it->second.title}, {"machine", machine->short_name}})});
      }
    }
  }
  // Pushed last, so the detail ends at the bar's right padding and the snippet target sits to its
  // left.
  if (a) {
    if (auto* c = v.content(a->first)) {
      if (auto detail = c->status_detail()) out.push_back({Piece::Mono, *detail});
    }
  }
  // A tab's detail is a remote path, a snippet target's title may be a terminal's, an address
  // a server's: a bidi override or a line break in one would make the bar read otherwise.
  for (auto& i : out) {
    i.text = base::peer_name(i.text);
    i.tip = base::peer_name(i.tip);
  }
  return out;
}

}  // namespace

SizeHintCard::SizeHintCard(QWidget* parent) : QWidget(parent) {
  // The card lets clicks and wheel events through to whatever lies beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SizeHintCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QFont mono = ui::ui_font(13, 400, true);
  mono.setFamilies({"JetBrains Mono", mono.family()});
  QFontMetricsF fm(mono);
  QString t = QString::fromStdString(text);
  // Leaves 14 pixels at either side of the text and 6 above and below it.
  QSizeF size(fm.horizontalAdvance(t) + 28, fm.height() + 12);
  QRectF card(width() / 2.0 - size.width() / 2, height() / 2.0 - size.height() / 2, size.width(),
              size.height());
  p.setPen(QPen(qcolor(LINE_STRONG), 1));
  p.setBrush(qcolor(PANEL_RAISED));
  // Half a pixel of inset keeps the one-pixel outline inside the card's rectangle.
  p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  p.setFont(mono);
  p.setPen(qcolor(TEXT));
  p.drawText(card, Qt::AlignCenter, t);
}

StatusBar::StatusBar(WorkspaceWidget& ws, QWidget* parent) : QWidget(parent), ws_(ws) {}

// Must follow a change in the model for texts_ to match it; painting does not read texts_.
void StatusBar::sync() {
  texts_.clear();
  for (const auto& i : items_of(ws_.view())) {
    if (i.piece != Piece::Spacer) texts_.push_back(i.text);
  }
  update();
}

namespace {

// Holds its own copy of the item, so it stays valid after the list passed to place() is gone.
struct Placed {
  Item item;
  float x = 0, width = 0;
};

QFont mono_font() {
  QFont mono = ui::ui_font(12, 400, true);
  mono.setFamilies({"JetBrains Mono", mono.family()});
  return mono;
}

// Where each piece goes: the ones before the spacer from the left, the rest against the right.
std::vector<Placed> place(std::vector<Item> items, float bar_width) {
  QFont mono = mono_font();
  QFont plain = ui::ui_font(12);
  auto width_of = [&](const Item& i) -> float {
    QFontMetricsF fm(i.piece == Piece::Mono ? mono : plain);
    float w = static_cast<float>(fm.horizontalAdvance(QString::fromStdString(i.text)));
    // Padding 6, dot 6, gap 5, the label, padding 6. paintEvent draws at the same offsets, so the
    // two must change together.
    if (i.piece == Piece::Chip) return 6 + 6 + 5 + w + 6;
    // The dot takes 6 and the gap 4, which is why the text is painted from x + 10.
    if (i.piece == Piece::Logging) return 6 + 4 + w;
    return w;
  };
  const float gap = 10, pad = 12;
  float right_width = 0;
  bool after = false;
  for (const auto& i : items) {
    if (i.piece == Piece::Spacer) {
      after = true;
      continue;
    }
    // Every right-hand piece adds a gap, the last one too; the spacer step below gives that one
    // back.
    if (after) right_width += width_of(i) + gap;
  }
  std::vector<Placed> out;
  float x = pad;
  for (auto& i : items) {
    if (i.piece == Piece::Spacer) {
      // With a bar of 800 and right-hand pieces of 100 and 50, right_width is 170 and x becomes
      // 800 - 12 - 170 + 10 = 628. The pieces then cover 628 to 728 and 738 to 788, which is the
      // right padding. In a narrow bar max() keeps the right group from sliding over the left one;
      // it runs past the edge instead.
      x = std::max(x, bar_width - pad - right_width + gap);
      continue;
    }
    // Measured before the item is moved into the result, since the move may empty its text.
    float w = width_of(i);
    out.push_back({std::move(i), x, w});
    x += w + gap;
  }
  return out;
}

}  // namespace

std::string StatusBar::tip_at(int x) const { return tip_part(x).second; }

// Finds the piece under x that carries a tip, and its full-height rectangle. The height of the
// pointer plays no part. An empty string means there is none.
std::pair<QRect, std::string> StatusBar::tip_part(int x) const {
  for (const auto& p : place(items_of(ws_.view()), static_cast<float>(width()))) {
    if (!p.item.tip.empty() && x >= p.x && x <= p.x + p.width) {
      const QRect part(static_cast<int>(p.x), 0, static_cast<int>(std::ceil(p.width)), height());
      return {part, p.item.tip};
    }
  }
  return {};
}

bool StatusBar::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  auto* help = static_cast<QHelpEvent*>(e);
  auto [part, tip] = tip_part(help->pos().x());
  // Tested before the tip is moved into the call below, which is made for an empty tip as well.
  if (tip.empty()) e->ignore();
  ui::motion::tip_at(this, part, std::move(tip));
  return true;
}

void StatusBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), qcolor(BASE));
  QFont mono = mono_font();
  QFont plain = ui::ui_font(12);
  const float h = static_cast<float>(height());
  const auto& pal = *ui::look::current().palette;
  for (const auto& placed : place(items_of(ws_.view()), static_cast<float>(width()))) {
    const auto& i = placed.item;
    const float x = placed.x, w = placed.width;
    QString text = QString::fromStdString(i.text);
    switch (i.piece) {
      case Piece::Chip: {
        QRectF chip(x, (h - 18) / 2, w, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(HOVER));
        p.drawRoundedRect(chip, 4, 4);
        // The machine's colour is an offset from palette slot 20; the tab strip uses the same sum,
        // so both show one machine in one colour.
        p.setBrush(ui::qcolor(pal.slot(20 + static_cast<std::size_t>(i.color))));
        p.drawEllipse(QRectF(chip.x() + 6, chip.center().y() - 3, 6, 6));
        p.setFont(plain);
        p.setPen(qcolor(TEXT_MUTED));
        // 17 is the padding, dot and gap before the label; the remaining w - 17 still includes the
        // right padding.
        p.drawText(QRectF(chip.x() + 17, chip.y(), w - 17, 18), Qt::AlignVCenter, text);
        break;
      }
      case Piece::Logging:
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(RED));
        p.drawEllipse(QRectF(x, h / 2 - 3, 6, 6));
        p.setFont(plain);
        p.setPen(qcolor(TEXT_MUTED));
        p.drawText(QRectF(x + 10, 0, w - 10, h), Qt::AlignVCenter, text);
        break;
      default:
        p.setFont(i.piece == Piece::Mono ? mono : plain);
        p.setPen(qcolor(i.piece == Piece::Muted ? TEXT_MUTED : TEXT_DIM));
        // The extra pixel gives the text slack against rounding of its measured width. Spacers do
        // not get here, because place() drops them.
        p.drawText(QRectF(x, 0, w + 1, h), Qt::AlignVCenter, text);
    }
  }
}

}  // namespace tarnwick::workspace::widgets
