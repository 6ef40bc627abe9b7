// Every settings page and every dialog laid out in a window of the smallest size the program
// allows, in each of the five languages: no text is drawn wider than its box, a cut text tells
// its whole in its tooltip, nothing sticks out of the frame around it, and the descriptions a
// case names are shown whole. It measures what is drawn, so it holds whatever the texts say.
// With TARNWICK_FIT_SHOTS naming a folder it also saves a picture of each, in both palettes
// (run it on a real X server to see them as the desktop draws them).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include "config/extensions.hpp"
#include "i18n/i18n.hpp"
#include "script/engine.hpp"
#include "terminal/content/extension/extension_tab.hpp"
#include "terminal/dialogs/answer_prompt.hpp"
#include "terminal/dialogs/change_password.hpp"
#include "terminal/dialogs/confirm.hpp"
#include "terminal/dialogs/connection_form/connection_form.hpp"
#include "terminal/dialogs/credential_form.hpp"
#include "terminal/dialogs/extension_consent.hpp"
#include "terminal/dialogs/files/conflict_prompt.hpp"
#include "terminal/dialogs/files/mode_prompt.hpp"
#include "terminal/dialogs/files/name_prompt.hpp"
#include "terminal/dialogs/forward_form.hpp"
#include "terminal/dialogs/group_prompt/group_prompt.hpp"
#include "terminal/dialogs/master_prompt.hpp"
#include "terminal/dialogs/master_setup.hpp"
#include "terminal/dialogs/paste_key.hpp"
#include "terminal/dialogs/picker.hpp"
#include "terminal/dialogs/proxy_form/proxy_form.hpp"
#include "terminal/dialogs/quick_connect.hpp"
#include "terminal/dialogs/recovery_view.hpp"
#include "terminal/dialogs/secret_prompt.hpp"
#include "terminal/dialogs/snippet_form/snippet_form.hpp"
#include "terminal/dialogs/ssh_import.hpp"
#include "terminal/dialogs/startup_form/startup_form.hpp"
#include "terminal/extensions/registry.hpp"
#include "terminal/extensions/scripts.hpp"
#include "terminal/fonts/catalog.hpp"
#include "terminal/scheme_dialogs/scheme_editor.hpp"
#include "terminal/schemes/user_schemes.hpp"
#include "terminal/settings/dialog.hpp"
#include "terminal/store/store.hpp"
#include "terminal/ui/controls.hpp"
#include "terminal/ui/look_qt.hpp"
#include "terminal/ui/motion.hpp"
#include "terminal/ui/tests/fit_check.hpp"
#include "testing/process.hpp"
#include "theme/palette.hpp"
#include "theme/scheme.hpp"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using settings::Page;

// The least size of a window in workbench mode (the shell's windows::min_size).
constexpr QSize kSmallest{900, 560};

// The card where a window's modal layer puts it: as wide as it asks within 16 px of each side,
// as high as it asks under its top pad (110 px, or 24 px for a centred card) and 24 px above the
// bottom edge.
QWidget* place_card(QWidget& window, QWidget* card, bool centered) {
  auto* box = new QWidget(&window);
  box->setObjectName(QStringLiteral("modal-card"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(card);
  card->show();
  const int top = centered ? 24 : 110;
  const int room_w = std::max(0, window.width() - 2 * 16);
  const int room_h = std::max(0, window.height() - top - 24);
  const QSize hint = box->sizeHint();
  const int w = std::min(hint.width(), room_w);
  const int h = std::min(box->hasHeightForWidth() ? box->heightForWidth(w) : hint.height(), room_h);
  box->setGeometry(16 + (room_w - w) / 2, centered ? top + (room_h - h) / 2 : top, w, h);
  box->show();
  return box;
}

// The cases of the table reach into the fixture: everything of it is public.
class Fits : public ::testing::Test {
 public:
  void SetUp() override {
    ui::motion::set_reduce_motion(true);
    store_ = store::Store::load(tmp_.path());
    window_.resize(kSmallest);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  void TearDown() override {
    i18n::set_locale(i18n::Locale::english());
    ui::motion::set_reduce_motion(false);
  }
  static void settle() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  settings::Env settings_env() {
    settings::Env env;
    env.runs = &runs_;
    env.extensions = &registry_;
    env.scan_extensions = [](const fs::path& dir, auto done) {
      done(config::extensions::scan(dir));
    };
    env.scan_fonts = [](auto done) { done({}); };
    env.load_picture = [](const fs::path& p, std::uint32_t blur, auto done) {
      auto out = std::make_shared<ui::Backdrop>();
      out->path = p;
      out->blur = blur;
      out->image = QImage(640, 400, QImage::Format_ARGB32);
      out->image.fill(Qt::white);
      out->size = out->image.size();
      out->width = 3000;
      out->height = 2000;
      out->bytes = 2621440;
      out->average = theme::Color{0xF0F0F0FFu};
      done(std::shared_ptr<const ui::Backdrop>(out));
    };
    env.version = "1.0.0";
    return env;
  }
  std::shared_ptr<dialogs::ModalView> settings_page(Page page, config::Settings s = {}) {
    auto d = settings::SettingsDialog::make(std::move(s), {}, page, *store_, settings_env());
    keep_ = d;
    return dialogs::modal(d);
  }

  // An extension whose last run went past its memory limit.
  void install_extension() {
    const fs::path dir = config::extensions::dir(tmp_.path()) / "probe";
    fs::create_directories(dir);
    tarnwick::testing::write_file(dir / "extension.toml",
                                  "name = \"Disk check of the build machines\"\n"
                                  "script = \"main.js\"\npermissions = [\"exec\"]\n"
                                  "[limits]\nseconds = 30\nmemory_mb = 16\n");
    tarnwick::testing::write_file(dir / "main.js", "export default async function () {}\n");
    registry_.apply(config::extensions::dir(tmp_.path()),
                    config::extensions::scan(config::extensions::dir(tmp_.path())));
    auto started =
        script::start(script::Options{"m.js", "", "", nullptr, std::chrono::seconds(60), 8u << 20});
    ASSERT_TRUE(started.ok());
    while (started->events.pop()) {
    }
    runs_.begin_by("probe", started->stopper, "button");
    runs_.end("probe", base::err(script::Failure{script::Failure::Kind::Memory, {}}));
  }

  static void use_palette(bool light) {
    ui::Look look;
    look.palette = light ? &theme::LIGHT : &theme::DARK;
    look.light = light;
    ui::look::install(look);
    ui::look::sync_component_theme(*qApp);
  }

  // The faults of the view's card placed on the window, and of the descriptions named in
  // `whole` when they are shown cut.
  std::vector<std::string> faults_of(const std::shared_ptr<dialogs::ModalView>& view,
                                     const std::vector<std::string>& whole,
                                     const std::string& shot) {
    QWidget* card = place_card(window_, view->element(), view->centered());
    view->focus();
    settle();
    if (const char* folder = std::getenv("TARNWICK_FIT_SHOTS"); folder && *folder)
      window_.grab().save(QString::fromStdString(std::string(folder) + "/" + shot + ".png"));
    auto out = ui::fit::check::faults(*card);
    for (const std::string& id : whole) {
      bool found = false;
      for (auto* t : card->findChildren<ui::controls::Text*>(QString::fromStdString(id))) {
        if (!t->isVisible()) continue;
        found = true;
        if (t->elided()) out.push_back(id + ": a description cut to one line: " + t->text());
      }
      if (!found) out.push_back(id + ": not shown");
    }
    // The card stays its dialog's, as when the layer lets it go.
    QWidget* element = view->element();
    element->hide();
    element->setParent(nullptr);
    delete card;
    keep_.reset();
    settle();
    return out;
  }

  // How wide the settings page's content is laid out with these settings, and how wide once
  // the widget named `without` is hidden.
  std::pair<int, int> page_width(Page page, config::Settings s, const char* without) {
    auto view = settings_page(page, std::move(s));
    QWidget* card = place_card(window_, view->element(), view->centered());
    settle();
    auto* area = card->findChild<QScrollArea*>(QStringLiteral("settings-page"));
    auto width = [area] { return area && area->widget() ? area->widget()->width() : -1; };
    const int with = width();
    int less = -1;
    if (auto* hidden = card->findChild<QWidget*>(QString::fromLatin1(without))) {
      hidden->hide();
      settle();
      less = width();
    }
    QWidget* element = view->element();
    element->hide();
    element->setParent(nullptr);
    delete card;
    keep_.reset();
    settle();
    return {with, less};
  }

  tarnwick::testing::TempDir tmp_;
  std::unique_ptr<store::Store> store_;
  extensions::scripts::Runs runs_;
  extensions::Registry registry_{runs_};
  QWidget window_;
  std::shared_ptr<void> keep_;
};

struct Case {
  std::string name;
  std::function<std::shared_ptr<dialogs::ModalView>(Fits&)> open;
  std::vector<std::string> whole = {};
};

TEST_F(Fits, EveryPageAndDialogFitsTheSmallestWindowInEveryLanguage) {
  install_extension();
  std::vector<Case> cases;
  for (std::size_t i = 0; i < settings::nav::kPages; ++i) {
    const auto page = static_cast<Page>(i);
    cases.push_back({"settings page " + std::to_string(i),
                     [page](Fits& f) { return f.settings_page(page); },
                     page == Page::Extensions ? std::vector<std::string>{"ext-state-probe"}
                                              : std::vector<std::string>{}});
  }
  cases.push_back({"background with a picture", [](Fits& f) {
                     config::Settings s;
                     s.background.kind = config::settings::BackgroundKind::Image;
                     s.background.image = config::settings::PathValue(fs::path("/pictures/a.png"));
                     return f.settings_page(Page::BackgroundTransparency, s);
                   }});

  // The connection form with a key from the vault chosen, its name longer than the field.
  cases.push_back({"connection form, vault key", [](Fits& f) {
                     dialogs::connection_form::Opener o;
                     config::Connection c;
                     c.id = 7;
                     c.name = "build machine";
                     c.host = "build-07.lab.example.org";
                     c.user = "ann";
                     config::SshOptions ssh;
                     ssh.auth = config::AuthKind::Key;
                     ssh.key_id = "00112233445566aa";
                     c.protocol = ssh;
                     o.editing = c;
                     o.keys = {{"00112233445566aa", "the deploy key of the nightly build machines",
                                "ssh-ed25519", "SHA256:q1w2e3r4t5y6u7i8o9p0", "ssh-ed25519 AAAA",
                                false, 1700000000}};
                     auto d = dialogs::connection_form::ConnectionForm::make(o, *f.store_);
                     f.keep_ = d;
                     return dialogs::modal(d);
                   }});
  cases.push_back({"scheme editor", [](Fits& f) {
                     auto d = std::make_shared<schemes::SchemeEditor>(
                         user_schemes::to_user(theme::TARNWICK_DARK), std::nullopt,
                         [](std::string_view) { return false; });
                     f.keep_ = d;
                     return dialogs::modal(d);
                   }});
  auto plain = [](auto make) {
    return [make](Fits& f) {
      auto d = make();
      f.keep_ = d;
      return dialogs::modal(d);
    };
  };
  cases.push_back({"change password", plain([] { return dialogs::ChangePassword::make(); })});
  cases.push_back({"master setup", plain([] { return dialogs::MasterSetup::make(); })});
  cases.push_back({"master prompt", plain([] {
                     return dialogs::MasterPrompt::make(
                         "Unlock the vault", "Enter the master password", "Unlock", true);
                   })});
  cases.push_back({"recovery code", plain([] {
                     return dialogs::RecoveryView::make("ABCD-EFGH-IJKL-MNOP-QRST-UVWX", false);
                   })});
  cases.push_back({"key passphrase", plain([] {
                     return dialogs::SecretPrompt::make(true, "build machine", "ann", false,
                                                        std::nullopt);
                   })});
  cases.push_back({"paste key", plain([] { return dialogs::PasteKey::make(); })});
  cases.push_back({"proxy form", plain([] {
                     return dialogs::proxy_form::ProxyForm::make(std::nullopt, 1, false);
                   })});
  cases.push_back(
      {"forward form", plain([] { return dialogs::ForwardForm::make(std::nullopt, 1); })});

  cases.push_back({"credential form", plain([] {
                     return dialogs::CredentialForm::make({}, false, 0, false, false, {});
                   })});
  cases.push_back({"snippet form", plain([] {
                     return dialogs::SnippetForm::make({}, false, 1, {{1, "Everyday"}});
                   })});
  cases.push_back(
      {"startup form", plain([] { return dialogs::StartupForm::make({}, "", std::nullopt, {}); })});
  cases.push_back({"group prompt", plain([] { return dialogs::GroupPrompt::make({"web"}); })});
  cases.push_back({"extension consent", [](Fits& f) {
                     auto d = dialogs::ExtensionConsent::make(
                         f.registry_.installed()->manifests.front(), true);
                     f.keep_ = d;
                     return dialogs::modal(d);
                   }});
  cases.push_back({"answer prompt", plain([] {
                     return dialogs::AnswerPrompt::make(
                         "Verification", "build machine", "Answer the questions of the server.",
                         {{"Password:", false}, {"Verification code:", true}}, true);
                   })});
  cases.push_back({"new folder", plain([] {
                     return dialogs::files::NamePrompt::make("New folder", "Create", "");
                   })});
  cases.push_back({"file conflict", plain([] {
                     return dialogs::files::ConflictPrompt::make(
                         "a-rather-long-file-name-from-the-nightly-build.tar.gz", false, true,
                         true);
                   })});
  cases.push_back({"file conflict, asked again", plain([] {
                     return dialogs::files::ConflictPrompt::make(
                         "authorized_keys", false, true, true, "/home/ann/.ssh/authorized_keys");
                   })});
  cases.push_back(
      {"permissions", plain([] { return dialogs::files::ModePrompt::make("deploy.sh", 0755); })});
  cases.push_back({"question", plain([] {
                     dialogs::Confirm c("Delete the connection?");
                     c.subtitle(
                         "The record of build machine and its saved password go; the file "
                         "/home/ann/.config/tarnwick/connections.toml is replaced whole.");
                     c.accept("delete", "Delete", ui::Btn::Danger);
                     return std::make_shared<dialogs::Confirm>(std::move(c));
                   })});

  const bool shots = std::getenv("TARNWICK_FIT_SHOTS") != nullptr;
  std::vector<std::string> failures;
  for (const bool light : shots ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
    use_palette(light);
    for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
      const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
      i18n::set_locale(locale);
      for (const Case& c : cases) {
        std::string shot = c.name + "-" + std::string(locale.tag()) + (light ? "-light" : "-dark");
        for (char& ch : shot)
          if (ch == ' ' || ch == ',') ch = '-';
        for (const std::string& f : faults_of(c.open(*this), c.whole, shot))
          failures.push_back(c.name + " [" + std::string(locale.tag()) + "] " + f);
      }
    }
  }
  use_palette(false);
  // With a picture chosen the contrast line under the scrim wraps in its column: the page is no
  // wider for it.
  for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
    const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
    i18n::set_locale(locale);
    config::Settings with;
    with.background.kind = config::settings::BackgroundKind::Image;
    with.background.image = config::settings::PathValue(fs::path("/pictures/a.png"));
    const auto [page, without_line] = page_width(Page::BackgroundTransparency, with, "bg-contrast");
    if (without_line < 0)
      failures.push_back("background page [" + std::string(locale.tag()) + "] no contrast line");
    else if (page > without_line)
      failures.push_back("background page [" + std::string(locale.tag()) + "] is " +
                         std::to_string(page) + " px wide, " + std::to_string(without_line) +
                         " without its contrast line");
  }
  // A tab's panel in a narrow pane: a rail panel is 340 px wide.
  for (std::size_t l = 0; l < i18n::Locale::count; ++l) {
    const i18n::Locale locale(static_cast<i18n::Locale::Id>(l));
    i18n::set_locale(locale);
    auto tab =
        content::extension::ExtensionTab::create(registry_.installed()->manifests.front(), nullptr);
    QWidget pane;
    pane.resize(340, 560);
    auto* column = new QVBoxLayout(&pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tab->element());
    pane.show();
    settle();
    for (const std::string& f : ui::fit::check::faults(pane))
      failures.push_back("extension panel [" + std::string(locale.tag()) + "] " + f);
    column->removeWidget(tab->element());
    tab->element()->setParent(nullptr);
  }
  std::string all;
  for (const auto& f : failures) all += f + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " faults:\n" << all;
}

}  // namespace
}  // namespace tarnwick
