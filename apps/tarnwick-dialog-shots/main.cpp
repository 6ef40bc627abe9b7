// Pictures of the dialogs on a window in both palettes, for looking at sizes and spacing:
//   tarnwick-dialog-shots <folder>   writes confirm-dark.png, confirm-light.png, error-*.png,
//                                    local-picker-*.png, settings-general-*.png,
//                                    settings-ssh-*.png (keepalive 0), settings-config-*.png (a
//                                    value not applied), settings-small-*.png (520 × 320),
//                                    settings-keys-*.png, settings-rail-*.png,
//                                    settings-local-*.png, settings-frame-picker-*.png (the colour
//                                    pop-up open), settings-data-form-*.png (a new data folder
//                                    typed)

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "i18n/i18n.hpp"
#include "terminal/app/modals/error.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/dialogs/local_picker.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/frame_color.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/color_picker.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look.hpp"
#include "terminal/ui/look_qt.hpp"
#include "terminal/ui/motion.hpp"
#include "terminal/ui/paint.hpp"

namespace {

using namespace tarnwick;

// A stand-in for the window content under the dimmed layer.
class Backdrop : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    const auto& p = *ui::look::current().palette;
    QPainter g(this);
    g.fillRect(rect(), ui::qcolor(p.window));
    g.fillRect(QRect(0, 0, width(), 40), ui::qcolor(p.panel));
    g.setPen(ui::qcolor(p.text));
    g.setFont(ui::ui_font(13));
    for (int i = 0; i < 20; ++i)
      g.drawText(16, 70 + i * 20, QStringLiteral("user@host:~$ ls -la /var/log/%1").arg(i));
  }
};

void shoot(const std::string& folder, const std::string& name, bool light,
           const std::function<void(modals::Stack&)>& open, QSize size = {760, 520}) {
  ui::Look look;
  look.palette = light ? &theme::LIGHT : &theme::DARK;
  look.light = light;
  ui::look::install(look);
  ui::look::sync_component_theme(*qApp);
  Backdrop window;
  window.resize(size);
  window.show();
  modals::Stack stack(&window);
  open(stack);
  QApplication::processEvents();
  const std::string path = folder + "/" + name + (light ? "-light.png" : "-dark.png");
  if (!window.grab().save(QString::fromStdString(path)))
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
  stack.pop();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string folder = argc > 1 ? argv[1] : ".";
  i18n::set_locale(i18n::Locale::english());
  ui::motion::set_reduce_motion(true);
  std::vector<content::Subscription> keep;
  for (bool light : {false, true}) {
    shoot(folder, "confirm", light, [](modals::Stack& s) {
      auto c =
          dialogs::Confirm(i18n::tf(i18n::Key::confirm_close_ws_title, {{"name", "Main"}}), 460)
              .body([](const ui::UiPalette& p) -> QWidget* {
                // The caller's body: a wrapping paragraph in the label style.
                auto* text = new QLabel(QString::fromStdString(
                    i18n::tf(i18n::Key::confirm_close_ws_body, {{"n", "3"}})));
                text->setWordWrap(true);
                text->setFont(ui::ui_font(13));
                text->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                        .arg(ui::qcolor(p.text_secondary).name()));
                return text;
              })
              .checkbox(std::string(i18n::t(i18n::Key::confirm_dont_ask)))
              .accept("close", std::string(i18n::t(i18n::Key::confirm_close)), ui::Btn::Primary);
      s.push(dialogs::modal(std::make_shared<dialogs::Confirm>(std::move(c))));
    });
    shoot(folder, "error", light, [&](modals::Stack& s) {
      keep.push_back(modals::error(s, "Could not save the connection",
                                   "connections.toml: permission denied\nNothing was changed."));
    });
    shoot(folder, "local-picker", light, [](modals::Stack& s) {
      session::local::Profile a{.id = "shell:/bin/bash",
                                .name = "Bash",
                                .command = "/bin/bash --login",
                                .icon = "terminal"};
      session::local::Profile b{
          .id = "shell:/usr/bin/zsh", .name = "Zsh", .command = "/usr/bin/zsh", .icon = "terminal"};
      session::local::Profile c{
          .id = "own", .name = "Python", .command = "python3 -q", .icon = "terminal"};
      s.push(dialogs::modal(dialogs::LocalPicker::make({a, b, c}, "shell:/usr/bin/zsh")));
    });
    // The settings dialog over an empty catalogue, with one value of the file not applied.
    const auto data = std::filesystem::temp_directory_path() / "tarnwick-shots";
    std::filesystem::create_directories(data);
    auto store = store::Store::load(data);
    settings::FileView file;
    file.path = data / "settings.toml";
    file.text =
        "# Tarnwick Terminal settings\n[terminal]\nscrollback = \"lots\"   # lines kept\n"
        "copy = \"select\"\n\n[ssh]\nkeepalive = 0\nterm = \"vt220\"\n";
    file.diagnostics = {{"terminal.scrollback", {config::Problem::Kind::Range, {}, 0, 1000000}, 3}};
    config::Settings s;
    s.ssh.keepalive = 0;
    s.ssh.term = "vt220";
    auto settings_shot = [&](const char* name, settings::Page page, QSize size) {
      shoot(
          folder, name, light,
          [&](modals::Stack& st) {
            st.push(dialogs::modal(settings::SettingsDialog::make(s, file, page, *store, {})));
          },
          size);
    };
    settings_shot("settings-general", settings::Page::General, {1000, 700});
    settings_shot("settings-ssh", settings::Page::Ssh, {1000, 700});
    settings_shot("settings-config", settings::Page::ConfigData, {1000, 700});
    settings_shot("settings-small", settings::Page::TerminalBasics, {520, 320});
    // With a step taken on the open dialog: the frame colour's pop-up, the data-folder form.
    auto settings_then = [&](const char* name, settings::Page page, config::Settings with,
                             const std::function<void(settings::SettingsDialog&)>& then) {
      shoot(
          folder, name, light,
          [&](modals::Stack& st) {
            settings::Env env;
            env.data_location = [data] {
              return config::location::Located{data, config::location::Source::Custom};
            };
            auto d = settings::SettingsDialog::make(with, file, page, *store, std::move(env));
            st.push(dialogs::modal(d));
            QApplication::processEvents();
            then(*d);
            QApplication::processEvents();
          },
          QSize(1000, 700));
    };
    config::Settings framed = s;
    framed.focus_frame_color = "#E07AB0";
    settings_then("settings-frame-picker", settings::Page::WorkspaceBasics, framed,
                  [](settings::SettingsDialog& d) { d.frame_color().picker()->open_popup(); });
    settings_then(
        "settings-data-form", settings::Page::ConfigData, s, [&](settings::SettingsDialog& d) {
          d.open_data_form();
          QApplication::processEvents();
          if (d.data_form() && d.data_form()->input)
            d.data_form()->input->setText(QString::fromStdString(
                (std::filesystem::temp_directory_path() / "tarnwick-elsewhere").string()));
        });
    s.keys["tab.close"] = *config::KeyCombo::parse("ctrl+shift+w");
    s.keys["pane.split_right"] = *config::KeyCombo::parse("alt+shift+=");
    s.local_terminal.profiles = {{.id = "custom-1",
                                  .name = "Plain bash",
                                  .command = "bash --noprofile --norc",
                                  .icon = "server",
                                  .env = {{"FOO", "bar"}}}};
    s.rail.put_button({"b1", "chart", "Grafana", "127.0.0.1:3000"});
    settings_shot("settings-keys", settings::Page::Shortcuts, {1000, 700});
    settings_shot("settings-rail", settings::Page::ToolbarsTitleBar, {1000, 700});
    settings_shot("settings-local", settings::Page::LocalTerminals, {1000, 700});
  }
  return 0;
}
