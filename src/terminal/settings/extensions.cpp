// The Extensions page: one card per extension the last scan found, with its permissions, its
// automatic triggers and its script's last run. The page only edits the working copy's grants;
// turning an extension on goes through the shell's consent dialog, and a run through the shell.

#include "terminal/settings/extensions.hpp"

#include <algorithm>
#include <array>
#include <ctime>
#include <system_error>

#include <QBoxLayout>
#include <QClipboard>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>

#include "base/log.hpp"
#include "config/location.hpp"
#include "terminal/extensions/problem_text.hpp"
#include "terminal/extensions/registry.hpp"
#include "terminal/extensions/scripts.hpp"
#include "terminal/extensions/triggers.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/examples.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/form.hpp"
#include "terminal/ui/icon.hpp"

namespace tarnwick::settings {

namespace ext = config::extensions;
namespace scripts = extensions::scripts;
using K = i18n::Key;

namespace ext_card {

namespace {

// The size must match the number of names. A larger one would leave empty views at the end, and a
// manifest without an icon would then match one of those instead of falling back to the globe.
constexpr std::array<std::string_view, 35> kIcons{
    "globe",    "home",     "server", "monitor", "cpu",      "gauge",    "chart",
    "activity", "database", "box",    "cloud",   "terminal", "code",     "branch",
    "bug",      "book",     "file",   "folder",  "list",     "calendar", "clock",
    "mail",     "chat",     "bell",   "users",   "link",     "pin",      "shield",
    "key",      "lock",     "star",   "bolt",    "sparkle",  "search",   "image"};

}  // namespace

// The result points into the static table or a literal, never into the argument, so it stays valid
// after the manifest is gone. The match is exact, case included.
std::string_view icon(std::string_view name) {
  for (auto known : kIcons)
    if (known == name) return known;
  return "globe";
}

std::string meta(const ext::Manifest& m) {
  std::string out = m.version;
  // Version "1.2" and author "Ana" give "1.2 · Ana". With no version the author stands alone
  // without the dot, and with neither the text is empty.
  if (!m.author.empty()) out += (out.empty() ? "" : " \u00b7 ") + m.author;
  return out;
}

// The list holds positions of switched-off triggers, and was_off is the state before the click.
// From {0, 2}, position 1 with was_off false gives {0, 1, 2}, and position 2 with was_off true
// gives {0}. Erasing removes every copy of the position, while adding does not look for one
// already there.
std::vector<std::uint64_t> flipped(std::vector<std::uint64_t> off, std::uint64_t at, bool was_off) {
  if (was_off) {
    std::erase(off, at);
  } else {
    off.push_back(at);
    std::sort(off.begin(), off.end());
  }
  return off;
}

std::string first_line(std::string_view text) {
  const auto nl = text.find('\n');
  std::string_view line = text.substr(0, nl);
  // The carriage return goes only where a newline followed it: "a\r\nb" gives "a", while a lone
  // "a\r" stays as it is. Without a newline the whole text is the first line.
  if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line);
}

std::string last_run(const scripts::Record& r, const ext::Manifest& m) {
  const std::time_t at = std::chrono::system_clock::to_time_t(r.started_at);
  std::tm local{};
  localtime_r(&at, &local);
  // The format needs eight characters and the closing zero, so sixteen bytes are enough.
  char time[16];
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  std::string out = i18n::tf(K::ext_run_last, {{"time", time},
                                               {"took", scripts::duration_text(r.took)},
                                               {"outcome", first_line(scripts::outcome(r, m))}});
  // Only these two starters get a suffix; a run with another value in this field shows the time,
  // duration and outcome alone.
  if (r.by == "connect") out += " \u00b7 " + std::string(i18n::t(K::ext_run_by_connect));
  if (r.by == "interval") out += " \u00b7 " + std::string(i18n::t(K::ext_run_by_interval));
  return out;
}

// False for a run that is still going or ended well, since the outcome then holds no Failure, and
// also for a stopped run. The card uses this to choose the danger colour.
bool failed(const scripts::Record& r) {
  const auto* f = std::get_if<script::Failure>(&r.outcome);
  return f && f->kind != script::Failure::Kind::Stopped;
}

}  // namespace ext_card

using namespace blocks;

namespace {

// The card's blocks under the header line up with the name: the icon's 18 px and the gap's 10.
QWidget* indented(QWidget* w) {
  // The box starts without a parent. Adding the widget to its layout makes the box the owner, so
  // the caller only has to place the box.
  auto* box = new QWidget;
  auto* l = new QVBoxLayout(box);
  l->setContentsMargins(28, 0, 0, 0);
  l->addWidget(w);
  return box;
}

// The cast is unchecked: the widget must already have a box layout. The position counts that
// layout's items from zero.
QWidget* stretched(QWidget* w, int at) {
  static_cast<QBoxLayout*>(w->layout())->setStretch(at, 1);
  return w;
}

ui::controls::Text* wrapped(std::string text, ui::Color color) {
  auto* t = ui::controls::small(std::move(text), color);
  t->set_wrap_to_width(true);
  return t;
}

// There is no default case, so a compiler can warn when a new permission has no text here. The
// last return covers values outside the enumerators.
K permission_text(ext::Permission p) {
  switch (p) {
    case ext::Permission::Connections: return K::ext_perm_connections;
    case ext::Permission::Exec: return K::ext_perm_exec;
    case ext::Permission::Terminal: return K::ext_perm_terminal;
    case ext::Permission::Terminals: return K::ext_perm_terminals;
  }
  return K::ext_perm_connections;
}

// The pointer leads into the settings' own vector and is valid only until that list is changed.
// Use it while building widgets; the click handlers capture plain values instead. Null means there
// is no grant for this id.
const config::settings::ExtensionGrant* grant_of(const config::Settings& s, const std::string& id) {
  for (const auto& g : s.extensions_enabled)
    if (g.id == id) return &g;
  return nullptr;
}

}  // namespace

// Builds the whole page from the registry's last scan and the working copy. It also works before
// any scan has been applied: the count is then zero, the folder text is empty and the list shows
// its placeholder.
QWidget* SettingsDialog::page_extensions() {
  const auto& installed = registry_->installed();
  // Static so that the reference below has something lasting to bind to when there is no scan
  // result, and the manifests need not be copied.
  static const std::vector<ext::Manifest> none;
  const auto& manifests = installed ? installed->manifests : none;

  auto* head = heading(str(K::settings_nav_extensions), str(K::ext_sub));

  auto* count = ui::controls::small(
      i18n::tf(K::ext_installed, {{"n", std::to_string(manifests.size())}}), pal().text_muted);
  count->setObjectName(QStringLiteral("ext-count"));
  const std::string dir = installed ? installed->dir.string() : std::string();
  auto* help = ui::controls::help_tip(
      "ext-help",
      {{str(K::ext_howto), false}, {i18n::tf(K::ext_folder_help, {{"dir", dir}}), false}}, pal());
  std::vector<std::string> ids;
  for (const auto& m : manifests) ids.push_back(m.id);
  // The handlers hold the dialog weakly: a button neither keeps it alive nor reaches into it once
  // it is gone. The other sections of the page do the same.
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  QWidget* example = nullptr;
  if (!examples::all_installed(ids)) {
    example = button("ext-example", ui::Btn::Ghost, str(K::ext_add_example), [weak] {
      if (auto d = weak.lock()) d->add_examples();
    });
  }
  auto* rescan = button("ext-rescan", ui::Btn::Ghost, str(K::ext_rescan), [weak] {
    if (auto d = weak.lock()) d->rescan_extensions();
  });
  auto* open = button("ext-open-dir", ui::Btn::Secondary, str(K::ext_open_dir), [weak] {
    auto d = weak.lock();
    if (!d) return;
    // The registry is asked at the click, not when the page was built, so a scan applied in
    // between counts. Before the first one the folder is derived from the store's directory.
    const auto& now = d->registry_->installed();
    const auto folder = now ? now->dir : ext::dir(d->store_->dir());
    (void)config::location::make_private_dirs(folder);  // the platform is asked to open it anyway
    if (d->env_.open_path) d->env_.open_path(folder);
  });
  auto* about = line({count, help});
  static_cast<QBoxLayout*>(about->layout())->addStretch(1);
  auto* tools = toolbar(about, line({example, rescan, open}));

  std::vector<QWidget*> cards;
  for (const auto& m : manifests) cards.push_back(extension_card(m));
  if (cards.empty()) {
    auto* empty = ui::controls::small(str(K::ext_none), pal().text_muted);
    empty->setObjectName(QStringLiteral("ext-none"));
    cards.push_back(empty);
  }
  auto* list = ui::form::card_with(pal(), std::move(cards), 12);
  list->setObjectName(QStringLiteral("ext-list"));

  std::vector<QWidget*> parts{head, tools, list};
  if (installed) {
    // Problems follow the list as separate lines, named by their position in the scan result,
    // since a folder that could not be read as an extension may have no usable id.
    for (std::size_t i = 0; i < installed->problems.size(); ++i) {
      const auto& [folder, why] = installed->problems[i];
      auto* p = wrapped(
          i18n::tf(K::ext_problem,
                   {{"folder", folder.string()}, {"why", tarnwick::extensions::problem_text(why)}}),
          pal().danger);
      p->setObjectName(QString::fromStdString("ext-problem-" + std::to_string(i)));
      parts.push_back(p);
    }
  }
  return column(parts);
}

// The status of the working copy's grant decides the card's shape. On gives each trigger a switch;
// any other state lists triggers as plain bullets. Changed also replaces the script section with a
// notice and a button that asks for consent again.
QWidget* SettingsDialog::extension_card(const ext::Manifest& m) {
  const auto* grant = grant_of(working_, m.id);
  const auto state = extensions::status(m, grant).kind;
  using State = extensions::GrantState::Kind;
  std::weak_ptr<SettingsDialog> weak = weak_from_this();

  auto* icon = ui::controls::svg_icon(ui::controls::icon_path(ext_card::icon(m.icon)),
                                      pal().text_secondary, 18);
  icon->setObjectName(QString::fromStdString("ext-icon-" + m.id));
  auto* name = ui::controls::label(m.name, pal().text);
  name->setObjectName(QString::fromStdString("ext-name-" + m.id));
  auto* meta = ui::controls::small(ext_card::meta(m), pal().text_muted);
  meta->setObjectName(QString::fromStdString("ext-meta-" + m.id));
  auto* title = new QWidget;
  auto* title_row = new QHBoxLayout(title);
  title_row->setContentsMargins(0, 0, 0, 0);
  title_row->setSpacing(8);
  title_row->addWidget(name, 0, Qt::AlignBaseline);
  title_row->addWidget(meta, 0, Qt::AlignBaseline);
  title_row->addStretch(1);
  std::vector<QWidget*> about{title};
  if (!m.description.empty()) about.push_back(wrapped(m.description, pal().text_secondary));
  about.push_back(ui::controls::small(i18n::tf(K::ext_folder, {{"id", m.id}}), pal().text_muted));
  // The switch shows whether a grant exists, not whether its status is On. An extension whose
  // grant needs a new check therefore still appears switched on and can be switched off.
  const bool is_on = grant != nullptr;
  // The manifest is copied into the handler because a later scan may replace the registry's list
  // before the click.
  auto* on = toggle("ext-on-" + m.id, is_on, [weak, manifest = m, is_on] {
    auto d = weak.lock();
    if (!d) return;
    if (is_on) {
      std::erase_if(d->working_.extensions_enabled,
                    [&](const auto& g) { return g.id == manifest.id; });
    } else {
      // Nothing is granted here: this only reports the request, and grant_extension is what puts
      // the entry into the working copy. The flag is false for a first consent and true from the
      // recheck button.
      d->report(event::ConsentRequest{manifest, false});
    }
    d->changed();
  });
  // Position 1 is the text column. It takes the spare width and pushes the switch to the right
  // edge, while the icon stays level with the name when a description makes the column taller.
  auto* header = stretched(line({icon, column(about, 2), on}, 10), 1);
  static_cast<QBoxLayout*>(header->layout())->setAlignment(icon, Qt::AlignTop);

  std::vector<QWidget*> blocks{header};
  if (!m.permissions.empty()) {
    std::vector<QWidget*> rows{ui::controls::small(str(K::ext_asks), pal().text_muted)};
    for (auto p : m.permissions)
      rows.push_back(wrapped("\u2022 " + str(permission_text(p)), pal().text_secondary));
    blocks.push_back(indented(column(rows, 2)));
  }
  if (!m.triggers.empty()) blocks.push_back(trigger_section(m, grant, state == State::On));
  if (state != State::Changed && m.script) blocks.push_back(script_section(m, grant));
  if (state == State::Changed) {
    auto* why = wrapped(str(K::ext_recheck), pal().danger);
    why->setObjectName(QString::fromStdString("ext-recheck-" + m.id));
    auto* again = button("ext-again-" + m.id, ui::Btn::Secondary, str(K::ext_recheck_button),
                         [weak, manifest = m] {
                           if (auto d = weak.lock())
                             d->report(event::ConsentRequest{manifest, true});
                         });
    blocks.push_back(indented(stretched(line({why, again}), 0)));
  }
  auto* card = column(blocks, 8);
  card->setObjectName(QString::fromStdString("ext-card-" + m.id));
  return card;
}

// The grant may be null, in which case the caller passes switches as false. Switches are
// identified by the trigger's position in the manifest, the same number the grant's off list
// stores. grant_extension starts that list empty, so a renewed consent turns every trigger back
// on.
QWidget* SettingsDialog::trigger_section(const ext::Manifest& m,
                                         const config::settings::ExtensionGrant* grant,
                                         bool switches) {
  std::vector<QWidget*> rows{ui::controls::small(str(K::ext_runs_by_itself), pal().text_muted)};
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  for (std::size_t i = 0; i < m.triggers.size(); ++i) {
    const std::string sentence = extensions::triggers::describe(m.triggers[i]);
    if (!switches) {
      rows.push_back(wrapped("\u2022 " + sentence, pal().text_secondary));
      continue;
    }
    // With three triggers and an off list of {1}, the switches read on, off, on. The value is
    // captured below so that the click reverses the state the user saw.
    const bool is_off =
        grant && std::find(grant->off.begin(), grant->off.end(), i) != grant->off.end();
    auto* t = toggle("ext-trigger-" + m.id + "-" + std::to_string(i), !is_off,
                     [weak, id = m.id, i, is_off] {
                       if (auto d = weak.lock()) d->flip_trigger(id, i, is_off);
                     });
    rows.push_back(stretched(line({t, wrapped(sentence, pal().text_secondary)}), 1));
  }
  if (switches) rows.push_back(wrapped(str(K::ext_trigger_off_hint), pal().text_muted));
  auto* block = column(rows, 4);
  block->setObjectName(QString::fromStdString("ext-triggers-" + m.id));
  return indented(block);
}

// Edits the working copy only. If the grant was removed in the meantime no entry matches and no
// list is altered, though changed() still runs.
void SettingsDialog::flip_trigger(const std::string& id, std::uint64_t at, bool was_off) {
  for (auto& g : working_.extensions_enabled) {
    if (g.id != id) continue;
    g.off = ext_card::flipped(std::move(g.off), at, was_off);
    break;
  }
  changed();
}

QWidget* SettingsDialog::script_section(const ext::Manifest& m,
                                        const config::settings::ExtensionGrant* grant) {
  const auto* saved = grant_of(baseline_, m.id);
  // Running depends on the saved settings, not only on the working copy: a grant must still be
  // present in the edits and the one in the baseline must have status On. An extension switched on
  // but not yet saved thus gets no run button, and one switched off loses it at once.
  const bool saved_on =
      grant && extensions::status(m, saved).kind == extensions::GrantState::Kind::On;
  const scripts::Record* record = runs_->find(m.id);
  // Checked before the Run button is considered, so a script in progress offers Stop and cannot be
  // started a second time from this card. Stop needs no grant, so a run can still be ended after
  // the extension was switched off.
  const bool running = record && std::holds_alternative<scripts::Running>(record->outcome);
  std::weak_ptr<SettingsDialog> weak = weak_from_this();

  std::vector<QWidget*> rows{
      ui::controls::small(i18n::tf(K::ext_script_info, {{"file", *m.script},
                                                        {"seconds", std::to_string(m.seconds)},
                                                        {"mb", std::to_string(m.memory_mb)}}),
                          pal().text_muted)};

  ui::controls::Text* state = nullptr;
  if (!record) {
    state = ui::controls::small(str(K::ext_run_never), pal().text_muted);
  } else if (running) {
    state = ui::controls::small(str(K::ext_run_running), pal().text_secondary);
  } else {
    state = ui::controls::small(ext_card::last_run(*record, m),
                                ext_card::failed(*record) ? pal().danger : pal().text_secondary);
  }
  state->setObjectName(QString::fromStdString("ext-state-" + m.id));
  // How the last run ended is a sentence ("Used more than its memory limit…"): it wraps.
  state->set_wrap_to_width(true);
  std::vector<QWidget*> row{state};
  if (running) {
    row.push_back(
        button("ext-stop-" + m.id, ui::Btn::Secondary, str(K::ext_run_stop), [weak, id = m.id] {
          if (auto d = weak.lock()) d->runs_->stop(id);
        }));
  } else if (saved_on) {
    row.push_back(button("ext-run-" + m.id, ui::Btn::Secondary, str(K::ext_run), [weak, id = m.id] {
      if (auto d = weak.lock()) d->report(event::RunScript{id});
    }));
  }
  if (record) {
    row.push_back(
        button("ext-log-" + m.id, ui::Btn::Ghost, str(K::ext_run_copy), [text = record->text(m)] {
          QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        }));
  }
  rows.push_back(stretched(line(row), 0));

  if (record) {
    // Shows the last four entries: ten give positions 6 to 9, three give all of them. The size is
    // compared first because the unsigned subtraction would wrap around for a shorter log.
    const std::size_t from = record->log.size() > 4 ? record->log.size() - 4 : 0;
    for (std::size_t i = from; i < record->log.size(); ++i) {
      const auto& l = record->log[i];
      auto* t =
          ui::controls::mono(ext_card::first_line(l.text),
                             l.level == script::Level::Info ? pal().text_muted : pal().danger);
      t->setObjectName(QString::fromStdString("ext-log-line-" + m.id));
      t->set_elide(true);
      rows.push_back(t);
    }
  }
  // Explains the absent Run button, but only when the working copy has a grant; without one the
  // switch in the header already tells why.
  if (grant && !saved_on) {
    auto* first = ui::controls::small(str(K::ext_run_save_first), pal().text_muted);
    first->setObjectName(QString::fromStdString("ext-save-first-" + m.id));
    rows.push_back(first);
  }
  auto* block = column(rows, 6);
  block->setObjectName(QString::fromStdString("ext-script-" + m.id));
  return indented(block);
}

void SettingsDialog::rescan_extensions() {
  // Shared by all dialogs, so each scan gets its own rising number, starting at 1. The last
  // applied number is kept per dialog.
  static std::uint64_t scans = 0;
  const std::uint64_t scan = ++scans;
  const auto dir = ext::dir(store_->dir());
  ++scans_pending_;
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  auto done = [weak, dir, scan](ext::Scan found) {
    auto d = weak.lock();
    if (!d) return;
    // Lowered before the order check, so a scan whose result is dropped still counts as ended.
    --d->scans_pending_;
    // Scans may end out of order: one asked for earlier never replaces a later one.
    if (scan < d->last_scan_) return;
    // If scans 4 and 5 are under way and 5 ends first, 5 is applied and stored here; 4 is then
    // smaller and is dropped. The registry must be updated before the callback and changed() run,
    // so that both meet the new list.
    d->last_scan_ = scan;
    d->registry_->apply(dir, std::move(found));
    if (d->env_.extensions_scanned) d->env_.extensions_scanned();
    d->changed();
  };
  // When set, this hook takes over the whole scan and receives the handler. The pending count
  // stays raised until that handler is called.
  if (env_.scan_extensions) return env_.scan_extensions(dir, std::move(done));
  auto* watcher = new QFutureWatcher<ext::Scan>();
  // Connected before the future is set, so the end of a quick scan is not missed. The application
  // is the context object: the handler runs in its thread, and the watcher is cleaned up even if
  // the dialog has closed. It is deleted later because it is still emitting the signal at that
  // point.
  QObject::connect(watcher, &QFutureWatcherBase::finished, QCoreApplication::instance(),
                   [watcher, done = std::move(done)] {
                     done(watcher->result());
                     watcher->deleteLater();
                   });
  // The worker gets its own copy of the path and touches nothing of the dialog, which may be gone
  // before the scan ends.
  watcher->setFuture(QtConcurrent::run([dir] { return ext::scan(dir); }));
}

// Writes into the same folder the rescan reads. The rescan follows even after a failure, because
// examples written before it remain on disk and should appear on the page.
void SettingsDialog::add_examples() {
  if (auto failed = examples::write(ext::dir(store_->dir())))
    log::warn("extension example: {}", *failed);
  rescan_extensions();
}

}  // namespace tarnwick::settings
