// The Interface icons page: the interface pack and its style, the toolbar icon colours, and the
// icons of file lists. Its previews name the pack and style in their paths, so they show the
// working choice before Apply.

#include "terminal/settings/icon_pack.hpp"

#include <array>
#include <memory>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "icons/files.hpp"
#include "icons/kinds.hpp"
#include "icons/pack.hpp"
#include "icons/paths.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/form.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/select_box.hpp"

namespace tarnwick::settings {

namespace {

using namespace blocks;
using K = i18n::Key;

// Every interface pack and the program's own set are asked for these same names, so the rows can
// be compared column by column.
constexpr std::array<std::string_view, 12> PACK_SAMPLES = {
    "terminal", "folder", "bolt", "tunnel", "activity", "globe",
    "sparkle",  "search", "nut",  "lock",   "server",   "copy"};

// The name alone cannot tell a folder from a file, "src" for example, so the kind is stated.
struct FileSample {
  std::string_view name;
  bool folder;
};
constexpr std::array<FileSample, 12> FILE_SAMPLES = {{{"src", true},
                                                      {".git", true},
                                                      {"main.rs", false},
                                                      {"app.py", false},
                                                      {"config.json", false},
                                                      {"README.md", false},
                                                      {"logo.png", false},
                                                      {"backup.tar.gz", false},
                                                      {"id_ed25519.pub", false},
                                                      {"deploy.sh", false},
                                                      {"report.csv", false},
                                                      {"app.db", false}}};

// Samples side by side, as many as the row has room for: a narrow window shows the first few
// rather than push the page wider than its frame. It places them itself, so hiding those past
// its edge never changes the width it asks for.
class SampleStrip : public QWidget {
 public:
  // setParent hands the samples to the strip, which destroys them with itself. There is no layout,
  // so each sample's place and visibility are set in resizeEvent.
  explicit SampleStrip(std::vector<QWidget*> samples) : samples_(std::move(samples)) {
    setObjectName(QStringLiteral("preview"));
    for (QWidget* w : samples_) w->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  // Asks for room for all samples: twelve need 12 * 16 + 11 * 10 = 302 px.
  QSize sizeHint() const override { return {reach(samples_.size()), kIcon}; }
  // The narrowest strip still holds four samples, 4 * 16 + 3 * 10 = 94 px, or all of them when
  // there are fewer.
  QSize minimumSizeHint() const override {
    return {reach(std::min(samples_.size(), kLeast)), kIcon};
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    int x = 0;
    const int y = (height() - kIcon) / 2;
    for (QWidget* w : samples_) {
      w->setGeometry(x, y, kIcon, kIcon);
      // A sample is shown only if it fits whole. At a width of 100 the fourth ends at 78 + 16 = 94
      // and shows, while the fifth would end at 120 and is hidden.
      w->setVisible(x + kIcon <= width());
      x += kIcon + kGap;
    }
  }

 private:
  static constexpr int kIcon = 16;
  static constexpr int kGap = 10;
  static constexpr std::size_t kLeast = 4;
  // Gaps lie between samples, so there is one fewer than there are icons. Zero is handled apart,
  // as the formula would give -10.
  static int reach(std::size_t n) { return n ? int(n) * kIcon + (int(n) - 1) * kGap : 0; }

  std::vector<QWidget*> samples_;
};

// One row of a list: a check for the chosen one, the name with its licence, a strip of samples.
class ChoiceRow : public ui::motion::Fade {
 public:
  // Lays out one row of either list, for interface packs and file icons alike. The caller connects
  // the click, and the samples pass to the strip, which becomes their parent.
  ChoiceRow(std::string id, bool chosen, std::string name, std::string license,
            std::vector<QWidget*> samples)
      : Fade(chosen ? std::optional<ui::Color>(pal().active) : std::nullopt,
             chosen ? pal().active : pal().hover, 6) {
    setObjectName(QString::fromStdString(id));
    set_clickable(true);
    setFixedHeight(36);
    const ui::Color ink = chosen ? pal().text : pal().text_secondary;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    // The 16 px holder is added even when empty, so the names line up whether or not a row is
    // chosen.
    auto* check = new QWidget;
    check->setFixedSize(16, 16);
    if (chosen) {
      auto* mark = ui::controls::own_icon("check", pal().text, 16, check);
      mark->setObjectName(QStringLiteral("chosen"));
    }
    row->addWidget(check, 0, Qt::AlignVCenter);
    auto* name_block = new QWidget;
    // A fixed width makes the sample strips of all rows begin at the same place, whatever the
    // length of name and licence.
    name_block->setFixedWidth(190);
    auto* names = new QHBoxLayout(name_block);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(6);
    auto* title = ui::controls::label(std::move(name), ink);
    title->set_elide(true);
    names->addWidget(title, 0, Qt::AlignVCenter);
    if (!license.empty())
      names->addWidget(ui::controls::small(std::move(license), pal().text_muted), 0,
                       Qt::AlignVCenter);
    names->addStretch(1);
    row->addWidget(name_block, 0, Qt::AlignVCenter);
    row->addWidget(new SampleStrip(std::move(samples)), 1, Qt::AlignVCenter);
  }
};

// The group of a caption over a card whose rows stand 2 px apart.
QWidget* group(std::string caption, std::vector<QWidget*> rows, QWidget* hint = nullptr) {
  auto* head = column({ui::controls::small(std::move(caption), pal().text_muted)});
  head->layout()->setContentsMargins(4, 0, 0, 0);
  return column({head, ui::form::card_with(pal(), std::move(rows), 2), hint}, 6);
}

}  // namespace

namespace icon_pack {

// Maps a style id to its label. Any id not listed, "regular" included, gets the regular label, so
// a new style needs a line here to be told apart.
i18n::Key style_label(std::string_view style) {
  if (style == "thin") return K::icon_style_thin;
  if (style == "light") return K::icon_style_light;
  if (style == "bold") return K::icon_style_bold;
  if (style == "fill") return K::icon_style_fill;
  if (style == "duotone") return K::icon_style_duotone;
  if (style == "rounded") return K::icon_style_rounded;
  if (style == "sharp") return K::icon_style_sharp;
  if (style == "rounded-fill") return K::icon_style_rounded_fill;
  if (style == "sharp-fill") return K::icon_style_sharp_fill;
  return K::icon_style_regular;
}

// Turns the stored names into what the page can show. A null pack stands for the program's own
// set, and a file set that is not found counts as "plain", so a row can be marked as chosen even
// when the stored name is unknown.
Shown shown(const config::settings::Icons& icons) {
  Shown s;
  s.pack = icons::pack(icons.pack);
  // The pack itself answers with the style to use for the stored one. Without a pack there is
  // nobody to ask, so the style is "regular".
  s.style = s.pack ? std::string(s.pack->style(icons.style)) : std::string("regular");
  const icons::FilePack* f = icons::files::file_pack(icons.files);
  s.files = f ? std::string(f->id) : std::string("plain");
  return s;
}

// Stores a choice of interface pack, null being the program's own set. In that case the stored
// style is left alone, so it is still there when a pack is picked later.
void pick_pack(config::settings::Icons& icons, const icons::Pack* pack) {
  if (!pack) {
    icons.pack = "tarnwick";
    return;
  }
  icons.pack = std::string(pack->id);
  // The new pack is asked to settle the style left over from the previous one, so that the stored
  // style is what this pack answers with.
  icons.style = std::string(pack->style(icons.style));
}

}  // namespace icon_pack

// Builds the row of one interface pack, or of the program's own set when pack is null.
QWidget* SettingsDialog::pack_row(const icons::Pack* pack, bool chosen, const std::string& style) {
  const ui::Color ink = chosen ? pal().text : pal().text_secondary;
  std::vector<QWidget*> samples;
  for (std::string_view name : PACK_SAMPLES) {
    // The chosen row previews the working style, while the others show the first style their pack
    // lists. A pack must therefore list at least one, as front() on an empty list is undefined.
    std::string path =
        pack ? icons::pack_icon_path(pack->id,
                                     chosen ? std::string_view(style) : pack->styles.front(), name)
             : ui::controls::own_icon_path(name);
    samples.push_back(ui::controls::svg_icon(std::move(path), ink, 16));
  }
  const std::string id = "icon-pack-" + std::string(pack ? pack->id : "tarnwick");
  auto* row =
      new ChoiceRow(id, chosen, pack ? std::string(pack->name) : str(K::settings_icon_pack_own),
                    pack ? std::string(pack->license) : std::string(), std::move(samples));
  // The pointer is captured, not the pack, so it must refer to an entry of icons::PACKS and not to
  // a local copy. Null travels through to pick_pack as the own set.
  QObject::connect(row, &ui::motion::Fade::clicked, row, [this, pack] {
    icon_pack::pick_pack(working_.icons, pack);
    changed();
  });
  return row;
}

// Builds the row of one file icon set, or of the plain choice when files is null. Plain has no
// drawings of its own: each sample name is turned into a kind, and that kind is drawn from the
// interface pack.
QWidget* SettingsDialog::file_icon_row(const icons::FilePack* files, bool chosen) {
  const ui::Color ink = chosen ? pal().text : pal().text_secondary;
  const auto shown = icon_pack::shown(working_.icons);
  // File packs are asked for the drawing that suits a light or dark theme, taken from the look in
  // effect.
  const bool light = ui::look::current().palette->light;
  std::vector<QWidget*> samples;
  for (const auto& s : FILE_SAMPLES) {
    if (files) {
      // The set's own colours: the kit never tints a file pack's drawing.
      samples.push_back(ui::controls::svg_icon(
          icons::pack_file_icon_path(files->id, s.name, s.folder, light), ink, 16));
    } else {
      // Plain follows the interface pack chosen above, before Apply too.
      samples.push_back(ui::controls::svg_icon(
          icons::pack_icon_path(shown.pack ? shown.pack->id : "tarnwick", shown.style,
                                icons::kinds::kind(s.name, s.folder)),
          ink, 16));
    }
  }
  const std::string id = "file-icons-" + std::string(files ? files->id : "plain");
  auto* row = new ChoiceRow(
      id, chosen, files ? std::string(files->name) : str(K::settings_file_icons_plain),
      files ? std::string(files->license) : std::string(), std::move(samples));
  // The stored value is the set's id or "plain", the same words that page_icon_pack compares with
  // to mark the chosen row.
  QObject::connect(row, &ui::motion::Fade::clicked, row, [this, files] {
    working_.icons.files = files ? std::string(files->id) : std::string("plain");
    changed();
  });
  return row;
}

// Builds the style menu's box anew on each call. Whether the menu is open is kept in the dialog's
// style_menu_open_, so it carries over when the box is replaced.
QWidget* SettingsDialog::icon_style_select(const icons::Pack& pack, const std::string& style) {
  auto* box = new ui::form::SelectBox("icon-style", 180, pal());
  // An open menu closes without conditions, but opening needs may_reopen to agree. If it refuses,
  // the flag stays false.
  box->set_on_toggle([this] {
    if (style_menu_open_) {
      style_menu_open_ = false;
    } else if (may_reopen()) {
      style_menu_open_ = true;
    }
    changed();
  });
  box->set_on_close([this] {
    style_menu_open_ = false;
    closed_outside(true);
    changed();
  });
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  // This copies the views, not the characters they point to, so the pack's style names must
  // outlive the menu.
  const std::vector<std::string_view> styles(pack.styles.begin(), pack.styles.end());
  // The entries are made on demand, possibly after this function has returned, so everything they
  // need is captured by value. The dialog is held weakly for the same reason.
  auto entries = [weak, styles, style] {
    std::vector<ui::MenuEntry> out;
    for (std::string_view s : styles) {
      auto pick = std::make_shared<const std::function<void()>>([weak, s] {
        auto d = weak.lock();
        if (!d) return;
        d->working_.icons.style = std::string(s);
        // Cleared before changed(), so that a box built in response does not open its menu again.
        d->style_menu_open_ = false;
        d->changed();
      });
      out.push_back(ui::form::select_item(str(icon_pack::style_label(s)), s == style, pick));
    }
    return out;
  };
  const std::string current = str(icon_pack::style_label(style));
  // The box starts closed even when the menu should be open; the open state follows below, once
  // the box has been placed.
  box->show_state(current, false, true, entries);
  // The box may be deleted before the postponed call runs. QPointer turns null then, and the call
  // does nothing.
  QPointer<ui::form::SelectBox> held = box;
  if (style_menu_open_)
    after_placing([held, current, entries] {
      if (held) held->show_state(current, true, true, entries);
    });
  return box;
}

// Resolves the working choice once and marks all rows from that result, so the style menu, the
// pack list and the file list agree with each other.
QWidget* SettingsDialog::page_icon_pack() {
  const auto shown = icon_pack::shown(working_.icons);
  std::vector<QWidget*> first;
  // A choice between styles makes sense only with more than one, so the own set and packs with a
  // single style get no menu.
  if (shown.pack && shown.pack->styles.size() > 1)
    first.push_back(row(str(K::settings_icon_pack_style), std::nullopt,
                        icon_style_select(*shown.pack, shown.style)));
  first.push_back(icon_color_section());

  std::vector<QWidget*> packs{pack_row(nullptr, !shown.pack, shown.style)};
  // Rows are matched by address, which is why the loop takes references: a copy of a pack would
  // not compare equal to shown.pack.
  for (const icons::Pack& p : icons::PACKS)
    packs.push_back(pack_row(&p, shown.pack == &p, shown.style));

  std::vector<QWidget*> files;
  for (const icons::FilePack& f : icons::FILE_PACKS)
    files.push_back(file_icon_row(&f, shown.files == f.id));
  // The plain choice comes last, after the file packs. It is also the one marked when the stored
  // set was not found, because shown() turns that into "plain".
  files.push_back(file_icon_row(nullptr, shown.files == "plain"));

  return column({
      heading(str(K::settings_nav_icon_pack), str(K::settings_icon_pack_sub)),
      ui::form::card_with(pal(), first, 10),
      group(str(K::settings_icon_pack_list), std::move(packs)),
      group(str(K::settings_file_icons), std::move(files),
            note(str(K::settings_file_icons_hint), pal().text_muted)),
      note(str(K::settings_icon_pack_note), pal().text_muted),
  });
}

}  // namespace tarnwick::settings
