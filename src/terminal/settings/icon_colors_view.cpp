// The icon-colour section of the Interface icons page: the mode, the tool chips, the editor row,
// and the export and import of the colours with their result line.

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>

#include "config/settings.hpp"
#include "icons/paths.hpp"
#include "terminal/dialogs/frame.hpp"
#include "terminal/settings/blocks.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/icon_colors.hpp"
#include "terminal/ui/color_picker.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/fade.hpp"
#include "terminal/ui/fit.hpp"
#include "terminal/ui/flow_layout.hpp"
#include "terminal/ui/icon.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/paint.hpp"

namespace tarnwick::settings {

namespace {

using namespace blocks;
using config::settings::IconColor;
using K = i18n::Key;

// Adds full opacity in the low byte: 0x336699 becomes 0x336699FF, the reverse of what rgb_of takes
// off.
ui::Color color_of_rgb(std::uint32_t rgb) { return ui::Color{(rgb << 8) | 0xFFu}; }

// The rails come from the look in effect, not from the dialog's working copy.
std::vector<Tool> shown_tools() { return tools_of(ui::look::current().rails); }

// Where a save dialog starts: the downloads folder as the desktop names it, else home, else here.
std::filesystem::path start_folder() {
  // Qt can name a folder that does not exist, so each candidate is also checked on disk before it
  // is used.
  for (auto where : {QStandardPaths::DownloadLocation, QStandardPaths::HomeLocation}) {
    const QString dir = QStandardPaths::writableLocation(where);
    if (!dir.isEmpty() && QDir(dir).exists()) return dir.toStdString();
  }
  // With an error code, current_path does not throw; on failure it returns an empty path.
  std::error_code ec;
  return std::filesystem::current_path(ec);
}

// One tool: its icon in its working colour, its name, and a dot once it has its own entry.
class ToolChip : public ui::motion::Fade {
 public:
  // A selected chip passes the active colour for both rest and hover, so pointing at it changes
  // nothing. The child widgets belong to the chip through its layout, which keeps icon_ and dot_
  // valid as long as the chip lives.
  ToolChip(const Tool& tool, bool selected, ui::Color color, bool dotted)
      : Fade(selected ? std::optional<ui::Color>(pal().active) : std::nullopt,
             selected ? pal().active : pal().hover, 6) {
    setObjectName(QString::fromStdString("tool-color-" + tool.id));
    set_clickable(true);
    setFixedSize(170, 32);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(8);
    icon_ = ui::controls::svg_icon(icons::icon_path(tool.icon), color, 16);
    icon_->setObjectName(QStringLiteral("tool-icon"));
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    auto* name = ui::controls::label(tool.label, pal().text);
    name->set_elide(true);
    row->addWidget(name, 1, Qt::AlignVCenter);
    dot_ = new Dot;
    dot_->setObjectName(QStringLiteral("tool-dot"));
    dot_->setVisible(dotted);
    row->addWidget(dot_, 0, Qt::AlignVCenter);
  }
  // Recolours the chip where it stands, so a colour edit needs no rebuilt list. The icon's path is
  // read back and passed again, since only the colour changes.
  void show_state(ui::Color color, bool dotted) {
    icon_->set(icon_->path(), color);
    dot_->setVisible(dotted);
  }

 private:
  class Dot : public QWidget {
   public:
    Dot() { setFixedSize(6, 6); }

   protected:
    void paintEvent(QPaintEvent*) override {
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(ui::qcolor(pal().text_muted));
      p.drawEllipse(rect());
    }
  };
  ui::controls::SvgIcon* icon_;
  Dot* dot_;
};

}  // namespace

// Builds the section from the working mode: tool mode gets the chips and an editor row, custom
// mode an editor row alone, and the other modes neither. The export and import row closes it in
// each mode.
QWidget* SettingsDialog::icon_color_section() {
  auto& edit = *icon_colors_;
  const IconColor mode = working_.icons.color;
  // The segment index is the numeric value of IconColor in both directions, so these labels must
  // stay in the order of the enum.
  auto* modes = segmented("icon-color",
                          {str(K::settings_icon_color_gray), str(K::settings_icon_color_bright),
                           str(K::settings_icon_color_tool), str(K::settings_icon_color_custom)},
                          static_cast<std::size_t>(mode), [this](std::size_t i) {
                            icon_colors_->choose_mode(static_cast<IconColor>(i), shown_tools(),
                                                      working_, pal());
                            changed();
                          });
  std::vector<QWidget*> parts{
      row(str(K::settings_icon_color), str(K::settings_icon_color_hint), modes)};
  if (mode == IconColor::Tool) {
    parts.push_back(tool_color_list());
    const auto tools = shown_tools();
    // The loop finds the label of the edited tool. If the target is none or is no longer on the
    // rails, no editor row is added.
    for (const Tool& t : tools) {
      if (edit.target() && t.id == *edit.target())
        parts.push_back(
            icon_color_editor(i18n::tf(K::settings_icon_color_editing, {{"name", t.label}})));
    }
  } else if (mode == IconColor::Custom) {
    parts.push_back(icon_color_editor(str(K::settings_icon_color_unified)));
  }
  parts.push_back(icon_color_files());
  return column(parts, 10);
}

QWidget* SettingsDialog::tool_color_list() {
  QWidget* hint = ui::controls::small(str(K::settings_icon_color_tools_hint), pal().text_secondary);
  auto* chips = new QWidget;
  chips->setObjectName(QStringLiteral("tool-colors"));
  auto* flow = new ui::FlowLayout(chips, 4);
  flow->setContentsMargins(0, 0, 0, 0);
  const auto& target = icon_colors_->target();
  for (const Tool& t : shown_tools()) {
    // Uses the same lookup as the editor and the export, so a chip shows the theme's colour until
    // the tool has a readable entry.
    const auto c = IconColorEdit::color_of(working_, t.id, pal());
    // The dot depends on an entry being present, not on its colour: an entry equal to the theme's
    // colour still gets one.
    auto* chip = new ToolChip(t, target && *target == t.id, color_of_rgb(c),
                              working_.icons.tools.count(t.id) > 0);
    // The id is captured by value because the tool list is a temporary that ends with this loop.
    // The chip is the connection's context, so the handler goes when the chip does.
    QObject::connect(chip, &ui::motion::Fade::clicked, chip, [this, id = t.id] {
      icon_colors_->edit(id, working_, pal());
      changed();
    });
    flow->addWidget(chip);
  }
  return column({hint, chips}, 6);
}

// Builds a new row around the editor's lasting text box and picker. The error label is created
// even when hidden, so that icon_color_in_place can find it by name and switch it on later.
QWidget* SettingsDialog::icon_color_editor(std::string label) {
  auto& edit = *icon_colors_;
  QWidget* bad = ui::controls::small(str(K::settings_bg_color_bad), pal().danger);
  bad->setObjectName(QStringLiteral("icon-color-bad"));
  bad->setVisible(edit.invalid());
  QLineEdit* input = edit.input();
  keep(input);
  auto* box = ui::controls::input_box(input, false);
  box->setFixedSize(110, 28);
  // Qt hides a widget when its parent changes, and the box moves into a new row each time the
  // section is built, so it is shown explicitly. The same holds for the picker below.
  input->show();
  keep(edit.picker());
  edit.picker()->show();
  auto* reset =
      button("icon-color-reset", ui::Btn::Ghost, str(K::settings_icon_color_reset), [this] {
        icon_colors_->reset(working_, pal());
        changed();
      });
  return row(std::move(label), std::nullopt,
             line({bad, box, static_cast<QWidget*>(edit.picker()), reset}, 8));
}

// Brings the error label, the edited tool's chip and the footer up to date without rebuilding the
// page, which leaves the text box and its cursor undisturbed.
void SettingsDialog::icon_color_in_place() {
  auto& edit = *icon_colors_;
  // Without a page there is nothing to recolour, but the footer is still refreshed.
  QWidget* page = page_area_ ? page_area_->widget() : nullptr;
  if (page) {
    if (auto* bad = page->findChild<QWidget*>(QStringLiteral("icon-color-bad")))
      bad->setVisible(edit.invalid());
    // The custom colour has no chip, so this step is for tool targets.
    if (edit.target()) {
      const QString id = QString::fromStdString("tool-color-" + *edit.target());
      // ToolChip has no Q_OBJECT of its own, so findChild searches for its Fade base by name and
      // dynamic_cast then narrows the result. A tool with no chip on the page gives null and is
      // skipped.
      if (auto* chip = dynamic_cast<ToolChip*>(page->findChild<ui::motion::Fade*>(id)))
        chip->show_state(color_of_rgb(IconColorEdit::color_of(working_, edit.target(), pal())),
                         working_.icons.tools.count(*edit.target()) > 0);
    }
  }
  refresh_footer();
}

QWidget* SettingsDialog::icon_color_files() {
  auto* w = new QWidget;
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(button("icon-color-export", ui::Btn::Secondary, str(K::settings_icon_color_export),
                        [this] { export_icon_colors(); }),
                 0, Qt::AlignVCenter);
  row->addWidget(button("icon-color-import", ui::Btn::Secondary, str(K::settings_icon_color_import),
                        [this] { import_icon_colors(); }),
                 0, Qt::AlignVCenter);
  // The status lives in the editor rather than in this row, so the result of the last export or
  // import survives a rebuild of the page.
  if (const auto& status = icon_colors_->status()) {
    auto* text =
        ui::controls::small(status->text, status->is_error ? pal().danger : pal().text_secondary);
    text->setObjectName(QStringLiteral("icon-color-status"));
    if (status->is_error) {
      // Why an import failed is read whole, wrapped beside the buttons.
      text->set_wrap_to_width(true);
    } else {
      // A long path is cut rather than widening the page.
      text->set_elide(true);
      // The Ignored policy makes the layout disregard the text's own width, and a zero minimum
      // lets it shrink freely. The tip holds the full text that the cut hides.
      text->setMinimumWidth(0);
      text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      ui::fit::set_tip(*text, QString::fromStdString(status->text));
    }
    row->addWidget(text, 1, Qt::AlignVCenter);
  } else {
    // Takes the spare width that the status text would have used, keeping the buttons at the left.
    row->addStretch(1);
  }
  return w;
}

void SettingsDialog::export_icon_colors() {
  // The text is fixed before the save dialog opens, so edits made while it is open do not reach
  // the file.
  const std::string text = IconColorEdit::export_text(working_, pal(), shown_tools());
  if (!env_.save_to) return;
  // The answer may come after the settings dialog has closed. A weak pointer neither keeps it
  // alive nor leaves the callback with a dangling this.
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  env_.save_to(
      start_folder(), "Tarnwick-icon-colors.toml",
      [weak, text](std::optional<std::filesystem::path> path) {
        // The file is written even when the dialog went meanwhile; only the result line needs it.
        if (!path) return;
        auto written = icon_colors::write_file(*path, text);
        auto d = weak.lock();
        if (!d) return;
        if (written) {
          d->icon_colors_->set_status(i18n::tf(K::settings_icon_color_exported,
                                               {{"file", dialogs::dialog::tilde(path->string())}}),
                                      false);
        } else {
          d->icon_colors_->set_status(
              i18n::tf(K::settings_icon_color_export_failed, {{"error", written.error()}}), true);
        }
        d->changed();
      });
}

void SettingsDialog::import_icon_colors() {
  if (!env_.pick_file) return;
  std::weak_ptr<SettingsDialog> weak = weak_from_this();
  env_.pick_file([weak](std::optional<std::filesystem::path> path) {
    if (!path) return;
    // Unlike an export, an import has nowhere to go once the dialog is gone, so it stops before
    // reading the file.
    auto d = weak.lock();
    if (!d) return;
    auto read = icon_colors::read_pack(*path);
    auto& edit = *d->icon_colors_;
    // A failed read changes the status alone; the working colours and the current target stay as
    // they were.
    if (!read) {
      edit.set_status(i18n::tf(K::settings_icon_color_import_failed, {{"error", read.error()}}),
                      true);
    } else {
      // The rails are asked for again here, since they may have changed while the file was being
      // picked.
      edit.take(*read, shown_tools(), d->working_, pal());
      edit.set_status(i18n::tf(K::settings_icon_color_imported,
                               {{"file", dialogs::dialog::tilde(path->string())}}),
                      false);
    }
    d->changed();
  });
}

}  // namespace tarnwick::settings
