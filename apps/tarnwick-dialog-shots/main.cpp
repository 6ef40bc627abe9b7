// Pictures of the dialogs on a window in both palettes, for looking at sizes and spacing:
//   tarnwick-dialog-shots <folder>   writes confirm-dark.png, confirm-light.png, error-*.png,
//                                    local-picker-*.png, settings-general-*.png,
//                                    settings-ssh-*.png (keepalive 0), settings-config-*.png (a
//                                    value not applied), settings-small-*.png (520 × 320),
//                                    settings-keys-*.png, settings-rail-*.png,
//                                    settings-local-*.png, settings-frame-picker-*.png (the colour
//                                    pop-up open), settings-data-form-*.png (a new data folder
//                                    typed)
//   tarnwick-dialog-shots <folder> every <lang>
//                                    every settings page and every dialog that stands on its
//                                    own, dark, in the language <lang> (en, zh-CN, ja, …):
//                                    <lang>-page-NN.png, <lang>-<dialog>.png

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "i18n/i18n.hpp"
#include "terminal/app/modals/error.hpp"
#include "terminal/app/modals/stack.hpp"
#include "terminal/dialogs/answer_prompt.hpp"
#include "terminal/dialogs/change_password.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/dialogs/connection_form/connection_form.hpp"
#include "terminal/dialogs/credential_form.hpp"
#include "terminal/dialogs/files/conflict_prompt.hpp"
#include "terminal/dialogs/files/mode_prompt.hpp"
#include "terminal/dialogs/files/name_prompt.hpp"
#include "terminal/dialogs/forward_form.hpp"
#include "terminal/dialogs/group_prompt/group_prompt.hpp"
#include "terminal/dialogs/local_picker.hpp"
#include "terminal/dialogs/master_prompt.hpp"
#include "terminal/dialogs/master_setup.hpp"
#include "terminal/dialogs/paste_key.hpp"
#include "terminal/dialogs/picker.hpp"
#include "terminal/dialogs/proxy_form/proxy_form.hpp"
#include "terminal/dialogs/quick_connect.hpp"
#include "terminal/dialogs/recovery_view.hpp"
#include "terminal/dialogs/secret_prompt.hpp"
#include "terminal/dialogs/snippet_form/snippet_form.hpp"
#include "terminal/dialogs/startup_form/startup_form.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/settings/frame_color.hpp"
#include "terminal/settings/nav.hpp"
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
  // Paints with the palette of the look installed at that moment, so the look has to be set before
  // the window is drawn. The twenty text lines have baselines from 70 to 450; taller windows stay
  // plain below them.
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

// Takes one picture: installs the look, opens a window of the given size, lets open put a dialog
// on its stack, runs the waiting events and saves what the window shows. The palette decides the
// end of the file name: "confirm" with light set gives confirm-light.png in the folder.
void shoot(const std::string& folder, const std::string& name, bool light,
           const std::function<void(modals::Stack&)>& open, QSize size = {760, 520}) {
  ui::Look look;
  look.palette = light ? &theme::LIGHT : &theme::DARK;
  look.light = light;
  // Comes before the window and the dialog are made, as both take their colours from the installed
  // look. The look stays installed after the call; the next shoot replaces it.
  ui::look::install(look);
  ui::look::sync_component_theme(*qApp);
  Backdrop window;
  window.resize(size);
  window.show();
  // Declared after window, so it is destroyed before the window it was given a pointer to.
  modals::Stack stack(&window);
  open(stack);
  // Showing and laying out widgets partly happens through posted events; without this round the
  // picture could be taken before the dialog has its final place and size.
  QApplication::processEvents();
  const std::string path = folder + "/" + name + (light ? "-light.png" : "-dark.png");
  // grab() draws the window and its child widgets only, so something opened as a separate
  // top-level window would not be in the picture. A failed save is reported and the run goes on
  // with the next picture.
  if (!window.grab().save(QString::fromStdString(path)))
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
  stack.pop();
}

// A connection with just enough filled in to be listed; the other fields keep their defaults. Ids
// are given by the caller and should differ within one list.
config::Connection saved(std::uint64_t id, std::string name, std::string host) {
  config::Connection c;
  c.id = id;
  c.name = std::move(name);
  c.host = std::move(host);
  c.user = "deploy";
  return c;
}

// Every settings page and every dialog that can be made without the shell, on the dark
// palette, in one language: for reading each text whole, wrapped or cut with "…".
void every(const std::string& folder, const std::string& lang) {
  // A tag that names no known language ends here, before a folder is made or a picture taken.
  const auto locale = i18n::Locale::from_tag(lang);
  if (!locale) {
    std::fprintf(stderr, "no language %s\n", lang.c_str());
    return;
  }
  // Has to come before the first dialog is made, since the dialogs and the factories below look up
  // their texts when they run.
  i18n::set_locale(*locale);
  const auto data = std::filesystem::temp_directory_path() / "tarnwick-shots-every";
  // An existing folder is no error, so the same one serves run after run. It is a different one
  // from the folder main uses for its own settings pictures.
  std::filesystem::create_directories(data);
  auto store = store::Store::load(data);
  // The view of the settings file is filled by hand: path and text are set here, and no such file
  // is written by this function.
  settings::FileView file;
  file.path = data / "settings.toml";
  file.text = "# Tarnwick Terminal settings\n[terminal]\nscrollback = 5000\n";
  config::Settings s;
  // The cast below relies on the page values running from 0 to kPages - 1 without gaps.
  for (std::size_t i = 0; i < settings::nav::kPages; ++i) {
    char name[32];
    // Two digits keep the files in page order when sorted by name. For ja and page 3 the name is
    // ja-page-03, to which shoot adds -dark.png. A tag too long for the 32 bytes is cut by
    // snprintf, not written past the end.
    std::snprintf(name, sizeof name, "%s-page-%02zu", lang.c_str(), i);
    // The lambda captures by reference, which holds because shoot calls it before returning; i and
    // store are still alive then.
    shoot(folder, name, false,
          [&](modals::Stack& st) {
            st.push(dialogs::modal(settings::SettingsDialog::make(
                s, file, static_cast<settings::nav::Page>(i), *store, {})));
          },
          {1100, 1000});
  }
  using V = std::function<std::shared_ptr<dialogs::ModalView>()>;
  // Shared by the connection form and the credential form below. The long name shows how each of
  // them copes with a text that may not fit.
  const config::StoredKey key{"0123456789abcdef", "laptop key with a rather long name",
                              "ssh-ed25519",      "SHA256:Zm9vYmFyYmF6cXV4MTIzNDU2Nzg5MGFiY2RlZmdo",
                              "ssh-ed25519 AAAA", true,
                              1700000000};
  // Factories and not finished dialogs: each one is called inside shoot, after the look is
  // installed, and so is made with the right colours. They capture key and store by reference and
  // must not outlive this function. The first part of each pair becomes part of the file name, so
  // it has to be unique, or a later picture would replace an earlier one.
  const std::vector<std::pair<const char*, V>> views = {
      {"connection-form",
       [&] {
         dialogs::connection_form::Opener o;
         o.groups = {"Production", "Staging"};
         o.keys = {key};
         return dialogs::modal(dialogs::ConnectionForm::make(o, *store));
       }},
      {"quick-connect",
       [&] {
         return dialogs::modal(dialogs::QuickConnect::make(
             {saved(1, "web", "web.example.net"), saved(2, "db", "db.example.net")}, {}, true,
             true));
       }},
      {"picker",
       [&] {
         return dialogs::modal(dialogs::ConnectionPicker::make(
             {saved(1, "web", "web.example.net"), saved(2, "db", "db.example.net")}));
       }},
      {"master-setup", [] { return dialogs::modal(dialogs::MasterSetup::make()); }},
      {"change-password", [] { return dialogs::modal(dialogs::ChangePassword::make()); }},
      {"master-prompt",
       [] {
         return dialogs::modal(dialogs::MasterPrompt::make(
             std::string(i18n::t(i18n::Key::vault_unlock_title)), "deploy@web.example.net",
             std::string(i18n::t(i18n::Key::vault_unlock)), true));
       }},
      {"recovery",
       [] {
         return dialogs::modal(dialogs::RecoveryView::make("ABCD-EFGH-IJKL-MNOP-QRST-UVWX", false));
       }},
      {"secret-prompt",
       [] {
         return dialogs::modal(
             dialogs::SecretPrompt::make(false, "web", "deploy", true, std::nullopt));
       }},
      {"passphrase-prompt",
       [] {
         // The same class as the entry before it, with the first argument turned to true and an
         // error text in place of nullopt, so both forms get a picture.
         return dialogs::modal(dialogs::SecretPrompt::make(true, "laptop key", "deploy", false,
                                                           std::string("Wrong passphrase")));
       }},
      {"answer-prompt",
       [] {
         return dialogs::modal(dialogs::AnswerPrompt::make(
             "web.example.net", "deploy", "Answer the server's questions to log in.",
             {{"Password: ", false}, {"Verification code: ", true}}, false));
       }},
      {"credential-form",
       [&] {
         config::Credential c;
         c.name = "deploy on web";
         c.user = "deploy";
         return dialogs::modal(dialogs::CredentialForm::make(c, false, 3, true, false, {key}));
       }},
      {"paste-key", [] { return dialogs::modal(dialogs::PasteKey::make()); }},
      {"proxy-form",
       [] { return dialogs::modal(dialogs::ProxyForm::make(std::nullopt, 1, false)); }},
      {"forward-form", [] { return dialogs::modal(dialogs::ForwardForm::make(std::nullopt, 1)); }},
      {"startup-form",
       [] {
         return dialogs::modal(dialogs::StartupForm::make(
             config::TabStartup{}, "cd /srv/app && ls", std::string("/srv/app"),
             {{"Disk space", "df -h"}, {"Memory", "free -h"}}));
       }},
      {"group-prompt",
       [] {
         return dialogs::modal(dialogs::GroupPrompt::make({"Production", "Staging"}));
       }},
      {"snippet-form",
       [] {
         return dialogs::modal(dialogs::SnippetForm::make(
             config::Snippet{4, "Follow a log", "tail -n {{lines:100}} -f {{file}}\necho done", "",
                             true},
             true, 1, {{1, "Common"}, {2, "Operations of the database servers"}, {3, "Ops"}}));
       }},
      {"local-picker",
       [] {
         // Designated initializers have to follow the order in which Profile declares its fields.
         // The id is repeated as the second argument of make below, and the two must stay equal.
         session::local::Profile a{
             .id = "shell:/bin/bash", .name = "Bash", .command = "/bin/bash", .icon = "terminal"};
         return dialogs::modal(dialogs::LocalPicker::make({a}, "shell:/bin/bash"));
       }},
      {"name-prompt",
       [] {
         return dialogs::modal(dialogs::files::NamePrompt::make(
             std::string(i18n::t(i18n::Key::files_new_folder)),
             std::string(i18n::t(i18n::Key::files_create)), "reports-2026"));
       }},
      {"mode-prompt",
       [] { return dialogs::modal(dialogs::files::ModePrompt::make("deploy.sh", 0755)); }},
      {"conflict-prompt",
       [] {
         return dialogs::modal(dialogs::files::ConflictPrompt::make(
             "a-rather-long-file-name-2026.tar.gz", false, true, true));
       }},
      {"unguarded-prompt",
       [] {
         // The conflict prompt again, with a folder and two more flags that the entry before it
         // leaves at their defaults.
         return dialogs::modal(dialogs::files::ConflictPrompt::make(
             "notes.txt", false, true, true, "/srv/projects/shared", true, true));
       }},
      {"host-key-changed",
       [] {
         using i18n::Key;
         // Built step by step on a named object, then moved into a shared pointer because the
         // modal is handed over as one; c is not used after that.
         dialogs::Confirm c(std::string(i18n::t(Key::hostkey_changed_title)), 540);
         c.subtitle(i18n::tf(Key::hostkey_changed_body, {{"host", "web.example.net"}}));
         c.danger();
         c.action("copy-fp", std::string(i18n::t(Key::hostkey_copy_new)));
         c.checkbox(std::string(i18n::t(Key::hostkey_confirm_changed)));
         c.require_check();
         c.accept("replace", std::string(i18n::t(Key::hostkey_replace_reconnect)), ui::Btn::Danger);
         return dialogs::modal(std::make_shared<dialogs::Confirm>(std::move(c)));
       }},
  };
  for (const auto& [name, make] : views) {
    // make() runs in here, not while the list is built. The picture for ja and picker is saved as
    // ja-picker-dark.png.
    shoot(folder, lang + "-" + name, false, [&](modals::Stack& st) { st.push(make()); },
          {1000, 900});
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before argv is read: QApplication takes out the arguments it knows, such as -platform,
  // and lowers argc, so the positions used below count only what is left. Widgets and fonts also
  // need it to exist.
  QApplication app(argc, argv);
  const std::string folder = argc > 1 ? argv[1] : ".";
  // A fixed language, so the pictures do not change with the system's settings; every() sets its
  // own over it.
  i18n::set_locale(i18n::Locale::english());
  // shoot takes its picture after a short round of events and leaves no time for an animation to
  // run to its end.
  ui::motion::set_reduce_motion(true);
  // Needs the language as well: with "every" alone the condition fails and the usual pictures are
  // taken.
  if (argc > 3 && std::string(argv[2]) == "every") {
    every(folder, argv[3]);
    return 0;
  }
  // Holds what modals::error returns until main ends, longer than the stack and window of the
  // picture it came from, instead of dropping it when the lambda returns.
  std::vector<content::Subscription> keep;
  // The settings, file view and store further down are made anew in each pass, so changes made to
  // them for the dark pictures do not carry over to the light ones.
  for (bool light : {false, true}) {
    shoot(folder, "confirm", light, [](modals::Stack& s) {
      // Declared with plain auto, so c is an object of its own; the Confirm that starts the chain
      // is a temporary and is gone at the end of this statement.
      auto c =
          dialogs::Confirm(i18n::tf(i18n::Key::confirm_close_ws_title, {{"name", "Main"}}), 460)
              .body([](const ui::UiPalette& p) -> QWidget* {
                // The caller's body: a wrapping paragraph in the label style.
                auto* text = new QLabel(QString::fromStdString(
                    i18n::tf(i18n::Key::confirm_close_ws_body, {{"n", "3"}})));
                // A QLabel keeps plain text on one line unless told otherwise, and this paragraph
                // would then widen the dialog or be cut.
                text->setWordWrap(true);
                text->setFont(ui::ui_font(13));
                // The stylesheet wants the colour as text; name() gives it as #rrggbb, without any
                // alpha.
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
      // The second argument is the id of the middle profile, so neither the first nor the last
      // entry is the one singled out.
      s.push(dialogs::modal(dialogs::LocalPicker::make({a, b, c}, "shell:/usr/bin/zsh")));
    });
    // The settings dialog over an empty catalogue, with one value of the file not applied.
    const auto data = std::filesystem::temp_directory_path() / "tarnwick-shots";
    std::filesystem::create_directories(data);
    auto store = store::Store::load(data);
    settings::FileView file;
    file.path = data / "settings.toml";
    // Only text for the dialog to show; nothing here parses it. The diagnostics and the values of
    // s below are therefore set by hand and have to be changed along with it.
    file.text =
        "# Tarnwick Terminal settings\n[terminal]\nscrollback = \"lots\"   # lines kept\n"
        "copy = \"select\"\n\n[ssh]\nkeepalive = 0\nterm = \"vt220\"\n";
    file.diagnostics = {{"terminal.scrollback", {config::Problem::Kind::Range, {}, 0, 1000000}, 3}};
    config::Settings s;
    // Repeats keepalive = 0 and term = "vt220" from the text above, so that the dialog's fields
    // agree with the file it shows.
    s.ssh.keepalive = 0;
    s.ssh.term = "vt220";
    // Captures s by reference: each call shows the settings as they are at that moment. The first
    // four pictures are taken before s is changed further down, the last three after.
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
    // The window is deliberately smaller than the 1000 by 700 of the others, to see the dialog
    // when space is short.
    settings_shot("settings-small", settings::Page::TerminalBasics, {520, 320});
    // With a step taken on the open dialog: the frame colour's pop-up, the data-folder form.
    auto settings_then = [&](const char* name, settings::Page page, config::Settings with,
                             const std::function<void(settings::SettingsDialog&)>& then) {
      shoot(
          folder, name, light,
          [&](modals::Stack& st) {
            settings::Env env;
            // data is captured by copy here, unlike in the lambdas around it, because env is moved
            // into the dialog and the callback should not depend on a local variable.
            env.data_location = [data] {
              return config::location::Located{data, config::location::Source::Custom};
            };
            // d keeps a handle to the dialog after it has been pushed, since then needs the dialog
            // itself and not the modal made from it.
            auto d = settings::SettingsDialog::make(with, file, page, *store, std::move(env));
            st.push(dialogs::modal(d));
            // The first round lets the dialog be shown and laid out before the step acts on it;
            // the one after the step does the same for whatever it opened. shoot runs another
            // before taking the picture.
            QApplication::processEvents();
            then(*d);
            QApplication::processEvents();
          },
          QSize(1000, 700));
    };
    // A copy, so the frame colour appears in one picture only and s stays as it is for those that
    // follow.
    config::Settings framed = s;
    framed.focus_frame_color = "#E07AB0";
    settings_then("settings-frame-picker", settings::Page::WorkspaceBasics, framed,
                  [](settings::SettingsDialog& d) { d.frame_color().picker()->open_popup(); });
    settings_then(
        "settings-data-form", settings::Page::ConfigData, s, [&](settings::SettingsDialog& d) {
          // The form is looked up only after a round of events. If it or its input is missing,
          // nothing is typed and the picture is taken anyway. The path typed names a folder that
          // is not created here.
          d.open_data_form();
          QApplication::processEvents();
          if (d.data_form() && d.data_form()->input)
            d.data_form()->input->setText(QString::fromStdString(
                (std::filesystem::temp_directory_path() / "tarnwick-elsewhere").string()));
        });
    // From here on s itself is changed, and settings_shot sees it through its reference. Moved
    // further up, these lines would also alter the general, SSH, config and small pictures.
    s.keys["tab.close"] = *config::KeyCombo::parse("ctrl+shift+w");
    s.keys["pane.split_right"] = *config::KeyCombo::parse("alt+shift+=");
    // The assignment replaces the whole list, so the page shows this one profile as the only
    // custom entry in s.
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
  // A picture that could not be written has been named on stderr by shoot; it does not change the
  // exit status.
  return 0;
}
