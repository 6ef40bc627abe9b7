#pragma once

// The settings dialog: a working copy of the whole settings value that every page edits, the
// baseline it was last written as, and the pages, navigation and footer drawn from them. It
// writes nothing: Save and Apply hand a copy to the shell, which writes, applies and answers.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QPointer>

#include "base/result.hpp"
#include "config/extensions.hpp"
#include "config/proxy.hpp"
#include "config/settings.hpp"
#include "i18n/locale.hpp"
#include "session/local_profiles.hpp"
#include "ssh/known_hosts.hpp"
#include "terminal/backdrop/decode.hpp"
#include "terminal/dialogs/modal.hpp"
#include "terminal/model/emitter.hpp"
#include "terminal/model/vault_info.hpp"
#include "terminal/schemes/scheme_action.hpp"
#include "terminal/schemes/scheme_list.hpp"
#include "terminal/settings/config_file.hpp"
#include "terminal/settings/data_dir.hpp"
#include "terminal/settings/keys.hpp"
#include "terminal/settings/knob.hpp"
#include "terminal/settings/local_terminal.hpp"
#include "terminal/settings/nav.hpp"
#include "terminal/settings/rail.hpp"

class QLineEdit;
class QScrollArea;
class QSlider;
class QVBoxLayout;
class QHBoxLayout;

namespace tarnwick::store {
class Store;
}

namespace tarnwick::ui::controls {
class Text;
class InputBox;
}  // namespace tarnwick::ui::controls

namespace tarnwick::theme {
struct UiPalette;
}

namespace tarnwick::icons {
struct Pack;
struct FilePack;
}  // namespace tarnwick::icons

namespace tarnwick::ui {
struct Backdrop;
}

namespace tarnwick::fonts {
struct FontInfo;
class Catalog;
}  // namespace tarnwick::fonts

namespace tarnwick::terminal_view {
class TermPreview;
}

namespace tarnwick::extensions {
class Registry;
namespace scripts {
class Runs;
}
}  // namespace tarnwick::extensions

namespace tarnwick::settings {

// What the Proxies page asks of the shell: it acts at once, not at Save.
struct ProxyAction {
  enum class Kind : std::uint8_t { New, Edit, Delete } kind = Kind::New;
  std::optional<std::uint64_t> id;  // Edit and Delete
  bool operator==(const ProxyAction&) const = default;
};

namespace event {
struct Save {
  config::Settings settings;
};
struct Apply {
  config::Settings settings;
};
struct Close {};
struct ProxyRequest {
  ProxyAction action;
};
struct DataDirRequest {
  DataDirAction action;
};
// What the Vault page asks of the shell; the page learns the outcome from the next summary.
struct VaultRequest {
  model::VaultAction action;
};
// What the Color schemes page asks of the shell: it acts at once, not at Save.
struct SchemeRequest {
  schemes::SchemeAction action;
};
// A picture the user chose for the application icon: the shell opens the crop dialog over it and
// answers through `set_icon_error` or a stored `app-icon.png`.
struct CropIcon {
  std::filesystem::path path;
};
// An extension card asks for consent (`again`: its grant no longer matches), or to run it.
struct ConsentRequest {
  config::extensions::Manifest manifest;
  bool again = false;
};
struct RunScript {
  std::string id;
};
}  // namespace event
using SettingsEvent = std::variant<event::Save, event::Apply, event::Close, event::ProxyRequest,
                                   event::DataDirRequest, event::VaultRequest, event::SchemeRequest,
                                   event::CropIcon, event::ConsentRequest, event::RunScript>;

// The three pictures of the App icon page: the built-in mark and the classic icon (96 px each),
// and the user's `app-icon.png` when it can be read.
struct IconTiles {
  QImage mark, classic;
  std::optional<QImage> custom;
};

// Which font menu is open.
enum class FontMenu : std::uint8_t { Family, Chinese, None };

// What the dialog needs of the program around it, so tests can stand in for the desktop.
struct Env {
  nav::Extra words;
  // Opens a path with the desktop's default application (a folder in the file manager).
  std::function<void(const std::filesystem::path&)> open_path;
  // Shows a file in the file manager.
  std::function<void(const std::filesystem::path&)> reveal;
  // Asks for one folder; answers once on the UI thread, with nothing when cancelled.
  std::function<void(std::function<void(std::optional<std::filesystem::path>)>)> pick_folder;
  // Asks for one existing file (a picture, an import); answers once on the UI thread, with
  // nothing when cancelled.
  std::function<void(std::function<void(std::optional<std::filesystem::path>)>)> pick_file;
  // Asks for a path to save to, starting in `folder` with `suggested` as the file name; answers
  // once on the UI thread, with nothing when cancelled.
  std::function<void(const std::filesystem::path& folder, const std::string& suggested,
                     std::function<void(std::optional<std::filesystem::path>)>)>
      save_to;
  std::function<std::chrono::steady_clock::time_point()> clock;
  // The shells the program detected, and a fresh detection that replaces them for every view.
  std::function<session::local::Shells()> shells;
  std::function<void()> look_again;
  // The data directory of this run and where it came from; unset reads the configuration
  // store's record of the run.
  std::function<config::location::Located()> data_location;
  // The App icon page's pictures, taken when the page is first drawn and after a stored crop:
  // the built-in marks at once, the user's `app-icon.png` (decoded off the UI thread, in the
  // picture helper) when it is answered on the UI thread, none when it cannot be read.
  std::function<IconTiles()> icon_tiles;
  std::function<void(std::function<void(std::optional<QImage>)>)> read_custom_icon;
  // Prepares a background picture off the UI thread and answers on it; unset runs
  // `backdrop::load` on the pool.
  using Loaded = base::Result<std::shared_ptr<const ui::Backdrop>, backdrop::Failure>;
  std::function<void(const std::filesystem::path&, std::uint32_t blur, std::function<void(Loaded)>)>
      load_picture;
  // Lists and classifies the installed font families off the UI thread and answers on it;
  // unset runs `fonts::scan` on the pool.
  std::function<void(std::function<void(std::vector<fonts::FontInfo>)>)> scan_fonts;
  // Where the last scan is kept; unset is the process-wide one.
  fonts::Catalog* font_catalog = nullptr;
  // The two known-hosts files the program checks servers against; unset is the data folder's
  // own file and ~/.ssh/known_hosts.
  std::optional<ssh::KnownHosts> known_hosts;
  // A record was deleted: the servers it named are no longer trusted by the logins open to
  // them, so those are not lent to new connections.
  std::function<void(const ssh::HostRecord&)> host_record_deleted;
  // The program's extension registry and the record of its script runs; unset, the dialog keeps
  // empty ones of its own.
  extensions::Registry* extensions = nullptr;
  extensions::scripts::Runs* runs = nullptr;
  // Scans an extensions folder off the UI thread and answers on it; unset runs the scan on the
  // pool. One extension at the caps hashes 64 MiB, which the UI thread must not wait for.
  std::function<void(const std::filesystem::path&, std::function<void(config::extensions::Scan)>)>
      scan_extensions;
  // The registry took a new scan: the program's toolbars follow what is installed now.
  std::function<void()> extensions_scanned;
  // The program's version text: the About page's subtitle and the head of exported notices.
  std::string version;
  // Whether windows can be see-through here: only while a compositor runs. Without one the
  // Background page says why Transparent and Acrylic change nothing.
  bool see_through = true;
  // The interface language the command line chose for this run, which the setting does not
  // change until a start without it.
  std::optional<i18n::Locale> language_in_force;
};

// The licence browser of the About page while it is open.
struct LicenseBrowser {
  std::optional<std::size_t> selected;  // into the notices' component list
  // The outcome of the last export: its message and whether it failed.
  std::optional<std::pair<std::string, bool>> status;
  QPointer<QLineEdit> search;
};

class FrameColor;
class IconColorEdit;

class SettingsDialog final : public dialogs::Dialog,
                             public std::enable_shared_from_this<SettingsDialog> {
 public:
  using Event = SettingsEvent;
  using Clock = std::chrono::steady_clock;
  static constexpr auto kReopenAfter = std::chrono::milliseconds(300);

  static std::shared_ptr<SettingsDialog> make(config::Settings settings, FileView file, Page page,
                                              store::Store& store, Env env);
  ~SettingsDialog() override;

  content::Emitter<SettingsEvent>& events() { return events_; }

  // ---- state ----
  const config::Settings& working() const { return working_; }
  config::Settings& working() { return working_; }
  const config::Settings& baseline() const { return baseline_; }
  const FileView& file_view() const { return file_view_; }
  Page page() const { return page_; }
  const std::optional<std::string>& status() const { return status_; }
  bool scrollback_bad() const { return scrollback_bad_; }
  bool bg_color_bad() const { return bg_color_bad_; }
  bool term_open() const { return term_open_; }
  bool startup_open() const { return startup_open_; }
  bool dirty() const { return !(working_ == baseline_) || pending_icon_; }
  store::Store& store() { return *store_; }
  const Env& env() const { return env_; }
  FrameColor& frame_color() { return *frame_color_; }
  IconColorEdit& icon_color_edit() { return *icon_colors_; }
  bool style_menu_open() const { return style_menu_open_; }
  QLineEdit* search_input() const;
  QLineEdit* scrollback_input() const;
  QLineEdit* bg_color_input() const;
  QSlider* slider(Knob k) const;

  // ---- operations ----
  void go(Page page);
  // A consent given in the consent dialog: the extension's grant in the working copy, with
  // every declared permission, the current fingerprint and every trigger on (extensions.cpp).
  void grant_extension(const config::extensions::Manifest& manifest);

  // ---- Known hosts ----
  QWidget* page_known_hosts();
  QWidget* record_row(std::size_t index, const ssh::HostRecord& record, bool own);
  QWidget* confirm_system_delete();
  void delete_record(const ssh::HostRecord& record);
  const ssh::KnownHosts& known_hosts() const { return known_hosts_; }
  // The records as last read; none until the page is drawn, and again after a deletion attempt
  // or a page switch.
  const std::shared_ptr<const std::vector<ssh::HostRecord>>& known_cache() const {
    return known_cache_;
  }
  const std::optional<ssh::HostRecord>& pending_system_delete() const {
    return pending_system_delete_;
  }
  const std::optional<std::string>& known_message() const { return known_message_; }
  QLineEdit* known_search() const { return known_filter_; }
  // The navigation's search box around the search input.
  QWidget* search_box() const;

  // ---- Extensions ----
  QWidget* page_extensions();
  QWidget* extension_card(const config::extensions::Manifest& manifest);
  QWidget* trigger_section(const config::extensions::Manifest& manifest,
                           const config::settings::ExtensionGrant* grant, bool switches);
  QWidget* script_section(const config::extensions::Manifest& manifest,
                          const config::settings::ExtensionGrant* grant);
  // Scans the extensions folder again off the UI thread; the page shows the last scan meanwhile
  // and is drawn anew when the registry has taken the new one.
  void rescan_extensions();
  // Writes the example extensions that are not there yet, then rescans.
  void add_examples();
  // The trigger switch of position `at`, as it was drawn (`was_off`).
  void flip_trigger(const std::string& id, std::uint64_t at, bool was_off);
  extensions::Registry& extensions() { return *registry_; }
  extensions::scripts::Runs& runs() { return *runs_; }
  // Scans asked for and not yet taken.
  int scans_pending() const { return scans_pending_; }

  // ---- About ----
  QWidget* page_about();
  QWidget* license_row(std::size_t index, bool selected);
  void open_licenses();
  void close_licenses();
  void export_licenses();
  const std::optional<LicenseBrowser>& license_browser() const { return licenses_; }
  // Validates the typed fields and emits Save (close) or Apply; a bad field shows its page.
  void save(bool close);
  // The shell wrote the Apply: the baseline catches up with what the file now holds.
  void applied(FileView view, const config::Settings& written);
  // The shell could not write (or wrote only part): the dialog stays open with the status; the
  // baseline moves to what the file now holds when something was written.
  void failed(FileView view, std::string status, std::optional<config::Settings> written);
  // settings.toml changed on disk: the page shows the new file; working copy and baseline stay.
  void set_file_view(FileView view);
  void read_scrollback();
  void read_color();
  // A redraw of everything drawn from state.
  void changed();

  // ---- drop-down rules ----
  // A press outside an open list closed it; the guarded lists record when.
  void closed_outside(bool guarded);
  bool may_reopen() const;
  void toggle_term();
  void toggle_startup();

  // ---- modal contract ----
  void focus() override;
  bool has_fields() const override { return true; }
  bool centered() const override { return true; }
  bool closes_on_outside_click() const override { return false; }
  void escape() override;
  void enter() override {}
  void refresh() override;
  // Only the footer: what typing in a kept text box changes besides its own row, which it
  // updates in place (rebuilding the page would take the keyboard from the box).
  void refresh_footer();
  // Gives the keyboard to the page's first text box, else to the page area.
  void focus_page_start(QWidget* page);

  // ---- pages (each builds its column from the working copy) ----
  QWidget* page_general();
  QWidget* page_workspace();
  QWidget* page_mini();
  QWidget* page_terminal();
  QWidget* page_mouse();
  QWidget* page_programs();
  QWidget* page_ssh();
  QWidget* page_proxies();
  QWidget* page_diagnostics();
  QWidget* page_config();
  QWidget* page_heading_only();
  QWidget* page_keys();
  QWidget* page_local();
  QWidget* page_rail();
  QWidget* page_security();
  QWidget* page_schemes();
  QWidget* page_icon_pack();

  // ---- Interface icons ----
  QWidget* pack_row(const icons::Pack* pack, bool chosen, const std::string& style);
  QWidget* file_icon_row(const icons::FilePack* files, bool chosen);
  QWidget* icon_style_select(const icons::Pack& pack, const std::string& style);
  QWidget* icon_color_section();
  QWidget* tool_color_list();
  QWidget* icon_color_editor(std::string label);
  QWidget* icon_color_files();
  void export_icon_colors();
  void import_icon_colors();
  // What a typed or picked colour changes besides the working copy, shown in place: a rebuilt
  // page would take the keyboard from the box, or the picker's pop-up from under the pointer.
  void icon_color_in_place();

  // ---- Shortcuts ----
  keys::KeysState& keys_state() { return keys_; }
  // A key-down while a row records; true when it was taken and must go no further.
  bool record(const commands::Keystroke& stroke);

  // ---- Local terminals ----
  std::vector<session::local::Profile> local_profiles() const;
  void move_profile(std::size_t from, std::size_t to);
  void open_local_form(std::optional<std::string> editing,
                       std::optional<session::local::Profile> source);
  void save_local_form();
  const std::optional<local_terminal::LocalForm>& local_form() const { return local_form_; }

  // A compositor started or stopped while the dialog is open: the Background page says why
  // Transparent and Acrylic change nothing only while none runs.
  void set_see_through(bool see_through);

  // ---- Vault ----
  // The shell's summary of the vault, replacing the last; a pending clear confirmation goes.
  void set_vault_info(model::VaultInfo info);
  const model::VaultInfo& vault_info() const { return vault_info_; }
  bool confirm_clear() const { return confirm_clear_; }
  // The feed of summaries, held for as long as the dialog lives.
  void follow_vault(content::Subscription feed) { vault_feed_ = std::move(feed); }

  // ---- Color schemes ----
  using SchemeSlot = schemes::SchemeSlot;
  struct OpenMenu {
    std::string name;
    QPoint at;  // window coordinates of the click that opened it
  };
  // A chosen scheme goes into the working copy (and into the remembered name of its half).
  void pick_scheme(SchemeSlot slot, std::string name);
  // The shell renamed a user scheme, or deleted it (no new name): the choices naming it follow.
  void scheme_renamed(std::string_view old_name, const std::optional<std::string>& new_name);
  // The schemes folder changed: the page shows the registry anew, filtered to the user's own.
  void schemes_changed();
  void set_scheme_filter(schemes::SchemeFilter filter);
  void flip_follow();
  void toggle_select(SchemeSlot slot);
  // The click on a card's menu button, at a window point.
  void toggle_card_menu(const std::string& name, QPoint at);
  // A menu entry: the menu closes, then the action goes to the shell.
  void scheme_request(schemes::SchemeAction action);
  const std::string& last_dark() const { return last_dark_; }
  const std::string& last_light() const { return last_light_; }
  std::optional<SchemeSlot> open_select() const { return open_select_; }
  const std::optional<OpenMenu>& open_menu() const { return open_menu_; }
  schemes::SchemeFilter scheme_filter() const { return scheme_filter_; }
  // The list or menu standing in the window, while one is open.
  QWidget* scheme_popup() const { return scheme_popup_; }

  // ---- Background & transparency ----
  QWidget* page_background();
  // The 260 × 170 window preview of the background page.
  QWidget* preview();
  QWidget* align_grid(config::settings::Align current, bool disabled);
  QWidget* image_row();
  // Asks for a picture; a chosen one becomes the working background image.
  void pick_image();
  // Brings the preview picture in line with the working image and blur; the answer redraws.
  void load_preview();
  const std::shared_ptr<const ui::Backdrop>& bg_preview() const { return bg_preview_; }
  const std::optional<backdrop::Failure>& bg_error() const { return bg_error_; }
  // The page's line for the last failed load.
  std::string bg_error_text() const;

  // ---- Font & cursor ----
  QWidget* page_font();
  void reset_font();
  void toggle_font_menu(FontMenu kind);
  void load_fonts();
  FontMenu font_menu() const { return font_menu_; }
  const std::shared_ptr<const std::vector<fonts::FontInfo>>& installed_fonts() const {
    return installed_fonts_;
  }
  bool font_loading() const { return font_task_ != 0; }
  QLineEdit* font_search() const;

  // ---- App icon ----
  QWidget* page_app_icon();
  // Asks for a picture and hands it to the shell, which crops and stores it.
  void pick_icon();
  // The shell's answer about a picture: the line under the tiles.
  void set_icon_error(std::string text);
  // A crop, encoded as `app-icon.png` will hold it: it waits beside the working copy, the custom
  // tile shows it and "custom" is chosen. It takes the file's place only on Apply or Save.
  void icon_stored(QImage picture, QByteArray png);
  const std::optional<QByteArray>& pending_icon() const { return pending_icon_; }
  // The shell wrote the waiting crop as `app-icon.png`.
  void icon_written();
  const std::optional<std::string>& icon_error() const { return icon_error_; }

  // ---- Toolbars & title bar ----
  void open_rail_form(std::optional<config::settings::RailButton> button);
  void save_rail_form();
  const std::optional<rail_page::RailForm>& rail_form() const { return rail_form_; }

  // ---- blocks the pages share ----
  QWidget* heading(std::string title, std::string subtitle);
  QWidget* slider_row(Knob k, std::string title, std::optional<std::string> hint, std::string unit,
                      bool disabled);
  QWidget* startup_select();
  QWidget* term_select();
  QWidget* session_log_card();
  QWidget* frame_color_row();

  // ---- the data-directory card of Config & data ----
  QWidget* data_dir_card();
  config::location::Located data_location() const;
  void open_data_form();
  void close_data_form();
  // Asks for a folder; a folder picked while the same form is still open replaces the text.
  void browse_data();
  const std::optional<DataForm>& data_form() const { return data_form_; }
  const data_dir::Check& data_check() const { return data_check_; }
  // Places a widget the dialog keeps for its whole life; it is taken back before every rebuild.
  QWidget* keep(QWidget* w);
  // Runs once the rebuilt page stands in the window (a list opens below its box then).
  void after_placing(std::function<void()> fn) { placed_.push_back(std::move(fn)); }

  // The whole settings value the pages are built against: redrawn after every edit.
  void edit(const std::function<void(config::Settings&)>& fn);
  void report(SettingsEvent e);

 protected:
  QWidget* render() override;

 private:
  SettingsDialog(config::Settings settings, FileView file, Page page, store::Store& store, Env env);
  void build_controls();
  void on_slider(Knob k, int tick);
  QWidget* build_page();
  QWidget* build_nav();
  QWidget* build_footer();
  // The title and its close button, made anew in the current look.
  void build_bar();
  // The kept parts of the card in the current look (after a theme was applied).
  void restyle_frame();
  void style_inputs();
  void park();
  Clock::time_point now() const;

  config::Settings working_;
  config::Settings baseline_;
  FileView file_view_;
  Page page_;
  std::optional<std::string> status_;
  // The problems count shown once on opening.
  bool problems_shown_at_open_ = false;
  store::Store* store_;
  Env env_;

  // Controls kept for the dialog's life; parked here while no page shows them.
  std::unique_ptr<QWidget> parking_;
  QPointer<QLineEdit> search_, scrollback_input_, bg_color_input_, font_filter_, known_filter_,
      keys_filter_;
  std::array<QPointer<QSlider>, kKnobs> sliders_{};
  std::array<QPointer<ui::controls::Text>, kKnobs> slider_values_{};
  std::array<std::string, kKnobs> slider_units_{};
  std::unique_ptr<FrameColor> frame_color_;
  std::unique_ptr<IconColorEdit> icon_colors_;
  bool style_menu_open_ = false;
  // The error lines beside the kept text boxes, shown and hidden in place while typing.
  QPointer<QWidget> scrollback_bad_line_, frame_color_bad_line_;
  std::vector<QPointer<QWidget>> kept_;

  bool scrollback_bad_ = false;
  bool bg_color_bad_ = false;
  std::optional<Clock::time_point> popup_closed_at_;
  bool term_open_ = false;
  bool startup_open_ = false;
  // The saved-connection chooser offers the first connection as read at the last draw.
  std::optional<std::uint64_t> first_connection_;

  // The card's parts that a refresh replaces.
  QPointer<QScrollArea> nav_area_, page_area_;
  QPointer<QWidget> footer_;
  QPointer<QWidget> bar_;
  QPointer<ui::controls::InputBox> search_box_;
  // The palette the kept parts were styled in.
  const theme::UiPalette* framed_ = nullptr;
  bool refreshing_ = false;
  std::vector<std::function<void()>> placed_;
  bool reset_scroll_ = false;

  keys::KeysState keys_;
  // Takes key-downs before Qt's focus chain while a row records (Tab, Enter, Escape included).
  std::unique_ptr<QObject> key_recorder_;
  std::optional<local_terminal::LocalForm> local_form_;
  QWidget* local_form_view();
  std::optional<DataForm> data_form_;
  std::uint64_t data_forms_ = 0;
  data_dir::Check data_check_;
  QPointer<ui::controls::Text> data_message_;
  QPointer<QWidget> data_use_, data_move_;
  // The message and the two requests follow the typed folder in place.
  void update_data_form();
  model::VaultInfo vault_info_;
  bool confirm_clear_ = false;
  content::Subscription vault_feed_;
  QWidget* key_list();
  void ask_vault(model::VaultAction action);
  std::shared_ptr<const ui::Backdrop> bg_preview_;
  std::optional<backdrop::Failure> bg_error_;
  std::filesystem::path bg_error_file_;
  // The background before a pick whose picture has not loaded yet: a pick that fails goes back
  // to it (the unusable file is never kept), and Apply or Save meanwhile write it.
  struct BgBefore {
    std::optional<config::settings::PathValue> image;
    config::settings::BackgroundKind kind{};
    std::shared_ptr<const ui::Backdrop> preview;
  };
  std::optional<BgBefore> bg_before_pick_;
  std::unique_ptr<terminal_view::TermPreview> font_preview_;
  std::shared_ptr<const std::vector<fonts::FontInfo>> installed_fonts_;
  // The running scan's number; 0 while none runs.
  std::uint64_t font_task_ = 0;
  FontMenu font_menu_ = FontMenu::None;
  QPointer<QWidget> font_panel_;
  QWidget* font_select(FontMenu kind, const std::string& label);
  void open_font_panel(QWidget* field, FontMenu kind);
  void drop_font_panel();
  fonts::Catalog& catalog() const;
  std::optional<IconTiles> icon_tiles_;
  // Counts the reads of the user's icon: an answer to an older one, or one that comes after a
  // crop was stored, is dropped.
  std::uint64_t custom_icon_read_ = 0;
  void take_icon_tiles();
  std::optional<QByteArray> pending_icon_;
  std::optional<std::string> icon_error_;
  std::optional<rail_page::RailForm> rail_form_;
  QWidget* rail_list(config::settings::Side side);
  QWidget* rail_form_view();
  QWidget* titlebar_list(rail_page::TitleList list);

  std::string last_dark_, last_light_;
  std::optional<SchemeSlot> open_select_;
  std::optional<OpenMenu> open_menu_;
  schemes::SchemeFilter scheme_filter_ = schemes::SchemeFilter::All;
  QPointer<QWidget> scheme_popup_;
  // The select field whose list opens, found when the page was built.
  std::array<QPointer<QWidget>, 3> scheme_fields_{};
  QWidget* scheme_card(std::size_t index, const theme::TerminalScheme& scheme, bool in_use);
  QWidget* select_box(SchemeSlot slot, const std::string& name, int width);
  QWidget* scheme_menu_panel();
  // Opens what the page state says is open, in the window; closes what it says is closed.
  void sync_scheme_popup();
  void close_scheme_popup();

  ssh::KnownHosts known_hosts_;
  std::shared_ptr<const std::vector<ssh::HostRecord>> known_cache_;
  std::optional<ssh::HostRecord> pending_system_delete_;
  std::optional<std::string> known_message_;

  std::unique_ptr<extensions::scripts::Runs> own_runs_;
  std::unique_ptr<extensions::Registry> own_registry_;
  extensions::Registry* registry_ = nullptr;
  extensions::scripts::Runs* runs_ = nullptr;
  std::uint64_t runs_observer_ = 0;
  // A run notifies once per log line: they fold into one redraw at the end of the event.
  bool runs_redraw_queued_ = false;
  int scans_pending_ = 0;
  std::uint64_t last_scan_ = 0;
  void runs_changed();

  std::optional<LicenseBrowser> licenses_;
  QWidget* license_detail(std::size_t index);
  QWidget* license_browser_view();

  std::vector<content::Subscription> subscriptions_;
  content::Emitter<SettingsEvent> events_;
};

// The TERM names the SSH page offers: the presets, and the current value when it is none of them.
std::vector<std::string> term_choices(const std::string& current);
// "SOCKS5 · 10.0.0.5:1080 · alice · used by 2 connections".
std::string proxy_line(const config::network::Proxy& proxy, std::size_t users);

// A stored key's line on the Vault page: "ED25519 · SHA256:… · used by 2 connections".
std::string vault_key_line(const model::VaultKey& key);

// The three remembered answers of a clipboard write, with their labels, in the order shown.
std::vector<std::pair<config::settings::LocalCopy, std::string>> copy_grants();

}  // namespace tarnwick::settings

namespace tarnwick {
using settings::SettingsDialog;
using settings::SettingsEvent;
}  // namespace tarnwick
