// The Known hosts page: every host-key record of the program's own known_hosts and of the user's
// ~/.ssh/known_hosts, searchable, each deletable. The page reads both files once when it is
// entered and keeps what it read while the user searches; a deletion, or leaving the page, reads
// them again. A line of ~/.ssh/known_hosts, which the ssh command uses too, asks once more.

#include "terminal/settings/known_hosts.hpp"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPainter>

#include "base/log.hpp"
#include "base/peer_text.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/model/record_error_text.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/nav.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/paint.hpp"
#include "terminal/ui/virtual_list.hpp"

namespace tarnwick::settings {

namespace known {

namespace {

// Going through QString lower-cases letters beyond ASCII too. Bytes that are not valid UTF-8 turn
// into replacement characters, so the result serves for comparing and not for display.
std::string lower(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toLower().toStdString();
}

// Only `text` is lower-cased here. `query` must come in lower case already, as an upper-case
// letter in it would match nothing.
bool contains(std::string_view text, const std::string& query) {
  return lower(text).find(query) != std::string::npos;
}

}  // namespace

// The result holds positions, not copies, so it means something only together with the same
// vector. If just the second and third of three records match, it is {1, 2}.
std::vector<std::size_t> matching(const std::vector<ssh::HostRecord>& records,
                                  std::string_view search) {
  const std::string query = nav::query_of(search);
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& r = records[i];
    // An empty query keeps the record at once and skips both tests. Otherwise the first pattern
    // that matches ends the loop, and the fingerprint is tried only after every pattern has
    // failed.
    bool keep = query.empty();
    for (std::size_t p = 0; !keep && p < r.patterns.size(); ++p)
      keep = contains(r.patterns[p], query);
    if (!keep) keep = contains(r.key.fingerprint, query);
    if (keep) out.push_back(i);
  }
  return out;
}

// This is a plain comparison of the two values with no normalising here, so the record must carry
// the file exactly as `files.own` spells it.
bool own(const ssh::KnownHosts& files, const ssh::HostRecord& record) {
  return record.file == files.own;
}

std::string host_text(const ssh::HostRecord& record) {
  if (record.hashed) return std::string(i18n::t(i18n::Key::known_hashed));
  std::string out;
  // The file may come from anywhere: a host written with escapes or bidi controls is shown
  // with them visible.
  for (const auto& p : record.patterns) out += (out.empty() ? "" : ", ") + base::peer_name(p);
  return out;
}

std::string key_line(const ssh::HostRecord& record) {
  return dialogs::dialog::key_type_label(record.key.algorithm) + " \u00b7 " +
         record.key.fingerprint;
}

}  // namespace known

using namespace blocks;
using K = i18n::Key;

namespace {

// A box with a 1 px border and rounded corners around its content.
class Boxed : public QWidget {
 public:
  Boxed(ui::Color border, QWidget* content) : border_(border) {
    auto* l = new QVBoxLayout(this);
    // The one-pixel margin keeps the content off the border that paintEvent() draws; a child with
    // its own background would otherwise cover it.
    l->setContentsMargins(1, 1, 1, 1);
    l->addWidget(content);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paint_frame(p, rect(), {std::nullopt, border_, 8});
  }

 private:
  ui::Color border_;
};

// One record's row: every row after the first has a divider along its top.
class RecordRow : public QWidget {
 public:
  explicit RecordRow(bool divider) : divider_(divider) {}

 protected:
  // The divider lies inside the row's own height, so all rows stay equally tall with or without
  // it. Its colour is read at each paint.
  void paintEvent(QPaintEvent*) override {
    if (!divider_) return;
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), 1), ui::qcolor(pal().border));
  }

 private:
  bool divider_;
};

// `h` goes left and right, `v` above and below. The layout makes the box the parent of `w`, so
// deleting the box deletes `w` as well.
QWidget* padded(QWidget* w, int h, int v) {
  auto* box = new QWidget;
  auto* l = new QVBoxLayout(box);
  l->setContentsMargins(h, v, h, v);
  l->addWidget(w);
  return box;
}

}  // namespace

// Builds the page's widgets afresh from what the dialog holds: the cached records, the filter
// input, a deletion waiting for its answer and the last message. Handlers change that state and
// call changed() instead of touching the widgets.
QWidget* SettingsDialog::page_known_hosts() {
  if (!known_cache_)
    known_cache_ = std::make_shared<const std::vector<ssh::HostRecord>>(
        ssh::known_hosts::all_records(known_hosts_));
  // This copy of the shared pointer goes into the row builder below, so the records stay alive for
  // the list even after delete_record() has reset the cache.
  const auto records = known_cache_;
  const auto shown = known::matching(*records, known_filter_->text().toStdString());

  auto* head = heading(str(K::settings_nav_known_hosts), str(K::settings_known_hosts_sub));

  auto* help = ui::controls::help_tip(
      "known-help", {{str(K::known_help), false}, {str(K::known_help_sources), false}}, pal());
  // The count is the total in both files, not what the search keeps: with 40 records and 3 matches
  // it still says 40.
  auto* count = ui::controls::small(
      i18n::tf(K::known_count, {{"n", std::to_string(records->size())}}), pal().text_muted);
  count->setObjectName(QStringLiteral("known-count"));
  auto* search = new QWidget;
  search->setObjectName(QStringLiteral("known-search-box"));
  search->setFixedSize(240, 28);
  search->setAttribute(Qt::WA_StyledBackground);
  // The selector limits the border to this box. Without it the rule would also reach the icon and
  // the input inside.
  search->setStyleSheet(QStringLiteral("#known-search-box{border:1px solid %1;border-radius:6px;}")
                            .arg(ui::qcolor(pal().border).name()));
  auto* sl = new QHBoxLayout(search);
  sl->setContentsMargins(8, 0, 8, 0);
  sl->setSpacing(6);
  sl->addWidget(ui::controls::svg_icon(ui::controls::icon_path("search"), pal().text_muted, 14));
  keep(known_filter_);
  // The same input moves into each newly built box, so the typed text survives a rebuild. Qt hides
  // a widget when its parent changes, hence the show() further down.
  known_filter_->setParent(search);
  known_filter_->setFrame(false);
  // The text colour goes in the style sheet: a palette set on the box is not kept across the
  // style sheet's repolish, so a theme applied meanwhile would not reach it.
  known_filter_->setStyleSheet(QStringLiteral("background:transparent;border:none;color:%1;")
                                   .arg(ui::qcolor(pal().text).name()));
  sl->addWidget(known_filter_, 1);
  known_filter_->show();
  auto* tools = line({help, count});
  // The cast is unchecked and relies on line() using a box layout. The stretch pushes the search
  // box to the right edge.
  static_cast<QBoxLayout*>(tools->layout())->addStretch(1);
  static_cast<QBoxLayout*>(tools->layout())->addWidget(search);

  QWidget* list_content = nullptr;
  // An empty list has two causes with different texts: no records at all, or none that the search
  // keeps.
  if (shown.empty()) {
    auto* none = ui::controls::small(str(records->empty() ? K::known_empty : K::known_none_found),
                                     pal().text_muted);
    none->setObjectName(QStringLiteral("known-none"));
    none->set_wrap_to_width(true);
    list_content = padded(none, 12, 12);
  } else {
    auto* list = new ui::VirtualList(known::kRowHeight);
    list->setObjectName(QStringLiteral("known-list"));
    list->set_max_height(known::kListMaxHeight);
    std::weak_ptr<SettingsDialog> weak = weak_from_this();
    // `i` counts the rows on show and `shown` maps it to the record: with shown = {4, 9}, row 1 is
    // record 9. The builder holds the dialog weakly, so it does not keep it alive, and gives no
    // row once it is gone.
    list->set_rows(shown.size(), [weak, records, shown](std::size_t i, QWidget*) -> QWidget* {
      auto d = weak.lock();
      if (!d) return nullptr;
      const auto& r = (*records)[shown[i]];
      return d->record_row(i, r, known::own(d->known_hosts_, r));
    });
    list_content = list;
  }
  auto* box = new Boxed(pal().border, list_content);
  box->setObjectName(QStringLiteral("known-box"));

  QWidget* message = nullptr;
  if (known_message_) {
    auto* m = ui::controls::small(*known_message_, pal().danger);
    m->setObjectName(QStringLiteral("known-message"));
    m->set_wrap_to_width(true);
    message = m;
  }
  auto* hint = ui::controls::small(str(K::known_hint), pal().text_muted);
  hint->setObjectName(QStringLiteral("known-hint"));

  // Parts that do not apply are passed as null pointers, so column() must accept them. The
  // question and the message come right below the list.
  return column({head, tools, box, pending_system_delete_ ? confirm_system_delete() : nullptr,
                 message, hint});
}

// `index` is the row's place in the searched list; it sets the divider and the object names. `own`
// decides whether the button deletes at once or only asks.
QWidget* SettingsDialog::record_row(std::size_t index, const ssh::HostRecord& record, bool own) {
  auto* row = new RecordRow(index > 0);
  row->setObjectName(QString::fromStdString("known-row-" + std::to_string(index)));
  // This must equal the height given to the VirtualList.
  row->setFixedHeight(known::kRowHeight);
  auto* l = new QHBoxLayout(row);
  l->setContentsMargins(12, 0, 12, 0);
  l->setSpacing(12);

  auto* host =
      ui::controls::label(known::host_text(record), record.hashed ? pal().text_muted : pal().text);
  host->setObjectName(QStringLiteral("known-host"));
  host->set_elide(true);
  auto* top = new QWidget;
  auto* tl = new QHBoxLayout(top);
  tl->setContentsMargins(0, 0, 0, 0);
  tl->setSpacing(8);
  tl->addWidget(host, 1);
  if (record.marker) {
    auto* marker = ui::controls::small(*record.marker, pal().text_muted);
    marker->setObjectName(QStringLiteral("known-marker"));
    tl->addWidget(marker);
  }
  auto* key = ui::controls::mono(known::key_line(record), pal().text_muted);
  key->setObjectName(QStringLiteral("known-key"));
  key->set_elide(true);
  auto* text = column({top, key}, 2);
  l->addWidget(text, 1, Qt::AlignVCenter);

  auto* source = ui::controls::small(str(own ? K::known_ours : K::known_system), pal().text_muted);
  source->setObjectName(QStringLiteral("known-source"));
  l->addWidget(source);

  const std::string n = std::to_string(index);
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  QWidget* del = nullptr;
  if (own) {
    // The handler keeps its own copy of the record, because the reference points into the cached
    // vector, which a deletion drops.
    del = button("known-del-" + n, ui::Btn::Ghost, str(K::form_delete), [weak, record] {
      if (auto d = weak.lock()) d->delete_record(record);
    });
  } else {
    // Nothing is deleted here: the record is remembered and the redraw brings up the question.
    // Asking for another record replaces the first, and an older message is cleared so it does not
    // stand beside the new question.
    del = button("known-ask-" + n, ui::Btn::Ghost, str(K::form_delete), [weak, record] {
      auto d = weak.lock();
      if (!d) return;
      d->pending_system_delete_ = record;
      d->known_message_.reset();
      d->changed();
    });
  }
  l->addWidget(del);
  return row;
}

// Call this only while a deletion is pending, since the optional is read unchecked;
// page_known_hosts() tests it first.
QWidget* SettingsDialog::confirm_system_delete() {
  const ssh::HostRecord record = *pending_system_delete_;
  auto* ask = ui::controls::label(
      i18n::tf(K::known_delete_system, {{"host", known::host_text(record)}}), pal().text);
  ask->setObjectName(QStringLiteral("known-system-ask"));
  ask->set_wrap_to_width(true);
  auto* note_line = note(str(K::known_delete_system_note), pal().text_muted);
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  auto* cancel = button("known-system-cancel", ui::Btn::Ghost, str(K::form_cancel), [weak] {
    auto d = weak.lock();
    if (!d) return;
    d->pending_system_delete_.reset();
    d->changed();
  });
  auto* confirm = button("known-system-delete", ui::Btn::Danger, str(K::form_delete), [weak] {
    auto d = weak.lock();
    if (!d || !d->pending_system_delete_) return;
    // The record is copied out before the reset, as delete_record() still needs it. The reset
    // comes first so that the redraw in there no longer shows the question.
    const ssh::HostRecord r = *d->pending_system_delete_;
    d->pending_system_delete_.reset();
    d->delete_record(r);
  });
  auto* buttons = line({cancel, confirm});
  static_cast<QBoxLayout*>(buttons->layout())->insertStretch(0, 1);
  auto* panel = new Boxed(pal().danger, padded(column({ask, note_line, buttons}, 8), 12, 10));
  panel->setObjectName(QStringLiteral("known-confirm"));
  return panel;
}

// Both delete paths end here. Whatever the outcome, the cache is dropped before changed(), because
// the rebuild reads the files only when it finds no cache.
void SettingsDialog::delete_record(const ssh::HostRecord& record) {
  auto removed = ssh::known_hosts::remove(known_hosts_, record);
  if (removed) {
    std::string hosts;
    for (const auto& p : record.patterns) hosts += (hosts.empty() ? "" : ",") + p;
    log::info("known host deleted: {}", hosts);
    known_message_.reset();
    // The callback is optional and runs only after a successful removal.
    if (env_.host_record_deleted) env_.host_record_deleted(record);
  } else if (removed.error().kind == ssh::RecordError::Kind::Stale) {
    // A stale record gets its own text and no warning in the log; other failures are logged and
    // shown with their reason.
    known_message_ = str(K::known_changed);
  } else {
    log::warn("known host not deleted: {}", removed.error().text());
    known_message_ =
        i18n::tf(K::known_delete_failed, {{"error", model::record_error_text(removed.error())}});
  }
  // Both files are read again: a record moved or removed by someone else shows as it is now.
  known_cache_.reset();
  changed();
}

}  // namespace tarnwick::settings
