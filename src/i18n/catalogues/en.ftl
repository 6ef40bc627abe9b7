# English (core language): every message of zh-CN.ftl must be here.

## Application and windows

app-name = Tarnwick Terminal
app-quit_accept = Quit
app-quit_body = { $n ->
        [one] The session in all windows will end (an SSH connection closes, a local program ends). Running programs may be interrupted.
       *[other] All { $n } sessions in all windows will end (SSH connections close, local programs end). Running programs may be interrupted.
    }
app-quit_title = Quit Tarnwick Terminal?
app_icon-save_failed = Could not save the icon: { $error }
app_icon-too_small = The picture is too small: it needs at least 64 pixels on each side.
app_icon-unreadable = Cannot open this picture (PNG, JPG, SVG and ICO work).
app_icon-unreadable_reason = Cannot open this picture (PNG, JPG, SVG and ICO work): { $reason }
app_icon-not_encoded = the picture cannot be encoded
appmenu-exit_fullscreen = Exit full screen
appmenu-fullscreen = Full screen
appmenu-page_shown = Shown
appmenu-pages = Layout pages
appmenu-tip = Menu
appmenu-to_mini = Switch to Mini mode
appmenu-to_workbench = Switch to the workbench
bars-customize = Customize toolbars and title bar…
macmenu-about = About Tarnwick Terminal
macmenu-docs = Documentation
macmenu-download = Download the latest version
macmenu-edit = Edit
macmenu-fullscreen = Enter Full Screen
macmenu-help = Help
macmenu-hide = Hide Tarnwick Terminal
macmenu-hide_others = Hide Others
macmenu-minimize = Minimize
macmenu-quit = Quit Tarnwick Terminal
macmenu-redo = Redo
macmenu-services = Services
macmenu-settings = Settings…
macmenu-show_all = Show All
macmenu-undo = Undo
macmenu-window = Window
macmenu-zoom = Zoom
mini-empty = Nothing is open in this window yet.
mini-empty_local = Local terminal
mini-workbench_tip = Workbench mode
portable-tag = Portable
portable-tip = Portable: the data is in { $dir }
titlebar-close_window = Close
titlebar-connection_center = Connections
titlebar-item_lock = Vault lock
titlebar-item_mode = Mini / workbench mode
titlebar-item_portable = Portable tag
titlebar-item_rail_left = Left toolbar switch
titlebar-item_rail_right = Right toolbar switch
titlebar-item_search = Quick connect
titlebar-item_settings = Settings
titlebar-maximize = Maximize
titlebar-mini_tip = Mini mode: just the tabs and terminals
titlebar-minimize = Minimize
titlebar-new_workspace = New workspace
titlebar-quick_connect = Quick connect user@host, or search…
titlebar-restore = Restore
titlebar-settings = Settings
window-close_accept = Close and disconnect
window-close_body = { $n ->
        [one] The session in this window will end (an SSH connection closes, a local program ends). Running programs may be interrupted.
       *[other] All { $n } sessions in this window will end (SSH connections close, local programs end). Running programs may be interrupted.
    }
window-close_title = Close the window “{ $name }”?
window-close_title_many = Close the window with its { $n } workspaces?

## About and licenses

about-licenses = Third-party licenses
about-licenses_hint = Tarnwick Terminal includes { $n ->
        [one] { $n } open source component or resource
       *[other] { $n } open source components and resources
    } (libraries, a font, terminal schemes, icons), each used under its license.
about-licenses_view = View
about-main = Main components
licenses-back = Back
licenses-count = { $n ->
        [one] { $n } component
       *[other] { $n } components
    } · { $texts ->
        [one] { $texts } license text
       *[other] { $texts } license texts
    }
licenses-export = Export as text file…
licenses-export_failed = Could not save: { $error }
licenses-exported = Saved to { $file }
licenses-none = No matching components
licenses-pick = Pick a component to read its license.
licenses-search = Search components or licenses

## First run and data directory

data-change = Change…
data-failed = The data directory cannot be changed: { $error }
data-has = There is Tarnwick Terminal data there: you can use it (the data now stays where it is).
data-inside = The data cannot move into its own directory: choose another folder.
data-move = Move the data there
data-move_failed = Moving the data failed; it stays where it was: { $error }
data-moved = The data was moved to { $dir }.
data-moved_left = The data was moved to { $dir }. Some files at the old place could not be removed; you can delete them yourself: { $error }
data-next_start = Changes take effect when Tarnwick Terminal starts again.
data-portable_move_only = Portable data can only be moved, not switched: choose an empty folder.
data-refused_data_there = there is Tarnwick Terminal data at the new place already
data-refused_env = the data folder is set by TARNWICK_CONFIG_DIR
data-refused_inside = the new place is inside the data folder
data-refused_no_data = there is no Tarnwick Terminal data at the old place
data-refused_unsafe_source = the old place is not a folder that can be emptied safely
data-restart_move = On restart the data moves to { $dir }; then the old copy is deleted. Restarting disconnects every connection.
data-restart_now = Restart now
data-restart_title = Restart Tarnwick Terminal
data-restart_use = After restarting, { $dir } is used; the data now stays where it is. Restarting disconnects every connection.
data-same = This is the data directory now.
data-source_custom = A chosen place (recorded in location.toml in the usual place)
data-source_default = The usual place
data-source_env = Set by the TARNWICK_CONFIG_DIR environment variable (such as the test package's start-debug); it cannot be changed here
data-source_portable = Portable: the data folder next to the program
data-target = Target: { $dir }
data-title = Data directory
data-unguarded = The data directory { $dir } cannot be locked ({ $error }). Changes may not be saved in this run, and a second start on the same directory would not be stopped.
data-use = Use this directory
first-back = Back
first-browse = Browse…
first-existing = I have data from before
first-existing_pick = Choose the data directory from before (with settings.toml, connections.toml and so on).
first-existing_sub = You used Tarnwick Terminal before and its data directory is elsewhere (another computer or drive): choose that folder.
first-found = Found { $n ->
        [one] { $n } connection
       *[other] { $n } connections
    } · { $vault } · { $schemes ->
        [one] { $schemes } own color scheme
       *[other] { $schemes } own color schemes
    }
first-goes_to = It goes to: { $dir }
first-make_failed = That place cannot be used: { $error }
first-missing = The data directory is missing
first-missing_why = The recorded data directory is not there now: a drive not plugged in, or a changed drive letter? Plug it in and press Retry.
first-new = I'm new here
first-new_sub = Start fresh and choose where the data goes.
first-next = Next
first-no_data = There is no Tarnwick Terminal data in this folder.
first-path_hint = Folder path
first-pick_folder = Choose a folder first.
first-pick_other = Choose another directory
first-place_default = The usual place (recommended)
first-place_other = Somewhere else
first-place_other_sub = Choose a folder yourself, on another drive for example.
first-place_portable = Next to the program (portable)
first-place_portable_sub = { $dir }: kept with the program; copy the whole folder to take it along.
first-place_portable_taken = { $dir } already belongs to another program and cannot hold portable data.
first-place_sub = Where should the data go? You can change it later in Settings → Advanced → Config & data.
first-ready = All set
first-ready_sub = The data is kept in: { $dir }
first-retry = Retry
first-start = Start
first-start_new = Start as a new user
first-still_missing = The directory is still missing.
first-tip_connect = In the connection center, add a server with “New connection”, or type user@host at the top right to connect at once.
first-tip_rail = Once connected, the toolbars at the sides open files, port forwarding, snippets and more.
first-tip_settings = Appearance, keys and other settings are behind the gear at the top right.
first-use = Use this directory
first-vault_no = no vault
first-vault_yes = a vault
first-welcome = Welcome to Tarnwick Terminal
first-welcome_sub = First, where does the data go? Connections, the vault and settings live in the data directory.

## Crash reports

crash-body = A crash report was saved. It holds no passwords, keys or terminal text. You can copy it and send it to the developers.
crash-close = Close
crash-copy = Copy report
crash-more = { $n ->
        [one] { $n } more new crash report is in the same folder.
       *[other] { $n } more new crash reports are in the same folder.
    }
crash-open_folder = Open folder
crash-title = Tarnwick Terminal quit unexpectedly last time

## Confirmations and restore

confirm-cancel = Cancel
confirm-close = Close
confirm-close_dont_ask = Close, don't ask again
confirm-close_files_body = Its transfers stop.
confirm-close_info_body = Its monitoring stops.
confirm-close_page_body = { $n ->
        [one] The session on this page will end (an SSH connection closes, a local program ends). Running programs may be interrupted.
       *[other] The { $n } sessions on this page will end (SSH connections close, local programs end). Running programs may be interrupted.
    }
confirm-close_page_title = Close layout page “{ $name }”?
confirm-close_tab_body = The connection to { $machine } ({ $address }) will be closed. Running programs may be interrupted.
confirm-close_tab_title = Close { $tab }?
confirm-close_tunnels_body = Its tunnels stop.
confirm-close_ws_body = { $n ->
        [one] The session in this workspace will end (an SSH connection closes, a local program ends). Running programs may be interrupted.
       *[other] All { $n } sessions in this workspace will end (SSH connections close, local programs end). Running programs may be interrupted.
    }
confirm-close_ws_title = Close workspace “{ $name }”?
confirm-delete = Delete
confirm-delete_conn_body = Only the saved connection is removed. The server and known host records are not affected.
confirm-delete_conn_title = Delete connection “{ $name }”?
confirm-dont_ask = Don't ask again
confirm-error_title = Something went wrong
confirm-ok = OK
restore-ask_accept = Restore
restore-ask_body = Last time you had { $windows ->
        [one] { $windows } window
       *[other] { $windows } windows
    } with { $tabs ->
        [one] { $tabs } tab
       *[other] { $tabs } tabs
    } open. Restored terminals and connections do not connect by themselves: press Enter to connect.
restore-ask_decline = Don't restore
restore-ask_remember = Remember my choice
restore-ask_title = Restore your last workspaces?
restored-connect = Connect
restored-enter = or press Enter
restored-gone = This connection no longer exists
restored-gone_sub = “{ $name }” was deleted from the connection list. You can close this tab.
restored-not_connected = Not connected
restored-not_started = Not started
restored-open = Open
restored-start = Start

## Workspaces, pages, panes and tabs

cmd-app_fullscreen = Full screen on / off
cmd-app_lock_vault = Lock the vault now
cmd-app_new_window = New window
cmd-app_quick_connect = Quick connect
cmd-app_settings = Open settings
cmd-app_toggle_left_rail = Left toolbar on / off
cmd-app_toggle_mini = Mini mode on / off
cmd-app_toggle_right_rail = Right toolbar on / off
cmd-page_close = Close layout page
cmd-page_new = New layout page
cmd-page_next = Next layout page
cmd-page_previous = Previous layout page
cmd-page_rename = Rename layout page
cmd-pane_focus_down = Focus the pane below
cmd-pane_focus_left = Focus the pane on the left
cmd-pane_focus_right = Focus the pane on the right
cmd-pane_focus_up = Focus the pane above
cmd-pane_split_down = Split down
cmd-pane_split_right = Split right
cmd-panel_files = Open the file panel
cmd-panel_snippets = Open snippets
cmd-panel_tunnels = Open port forwarding
cmd-tab_close = Close tab
cmd-tab_move_to_window = Move tab to a new window
cmd-tab_new_terminal = New terminal (same machine)
cmd-tab_next = Next tab
cmd-tab_previous = Previous tab
cmd-terminal_copy = Copy
cmd-terminal_find = Find
cmd-terminal_new_local = New local terminal
cmd-terminal_paste = Paste
cmd-terminal_pick_local = New local terminal (choose profile)
cmd-terminal_zoom_in = Larger font
cmd-terminal_zoom_out = Smaller font
cmd-terminal_zoom_reset = Reset font size
cmd-workspace_center = Connection center
cmd-workspace_close = Close workspace
cmd-workspace_next = Next workspace
cmd-workspace_previous = Previous workspace
cmdgroup-app = App
cmdgroup-pages = Layout pages
cmdgroup-panels = Panels
cmdgroup-panes = Splits and panes
cmdgroup-tabs = Tabs
cmdgroup-terminal = Terminal
cmdgroup-workspaces = Workspaces
drag-hint = Drop on an edge to split, on a tab bar to join
drag-no_room = Cannot split here
layout-default_page = Layout 1
layout-new_page = New layout page
layout-page_n = Layout { $n }
menu-close = Close
menu-close_tab = Close tab
menu-copy = Copy
menu-cut = Cut
menu-find = Find…
menu-hex_view = Show in hex
menu-local = This computer
menu-log_folder = Open log folder
menu-log_start = Log session
menu-log_stop = Stop logging
menu-move_to = Move to “{ $name }”
menu-move_to_window = Move to new window
menu-new_files = Files
menu-new_terminal = New terminal
menu-no_dir = Folder not reported
menu-no_room = No room
menu-open_dir_in_files = Open current folder in Files
menu-other_connection = Other connection…
menu-paste = Paste
menu-rename = Rename
menu-reset_colors = Restore color scheme
menu-reset_zoom = Reset font size
menu-save_connection = Save as connection…
menu-select_all = Select all
menu-send_break = Send Break
menu-split_down = Split down
menu-split_right = Split right
pane-add = Add
pane-close_tab = Close tab
pane-empty_new_files = Open files
pane-empty_new_terminal = New terminal
pane-empty_title = This pane is empty
pane-question_waits = Waiting for your answer
rail-ai = AI
rail-empty = Drag tools here
rail-files = Files
rail-info = Info
rail-needs_ssh = { $label } needs an SSH connection
rail-separator = Separator
rail-snippets = Snippets
rail-terminal = Terminal
rail-tunnels = Port forwarding
rail-web = Web
status-authenticating = SSH · Authenticating
status-connected = SSH · Connected
status-connecting = SSH · Connecting
status-disconnected = SSH · Disconnected
status-grid = { $cols }×{ $rows }
status-local_ended = Ended
status-local_running = Running
status-logging = Logging
status-serial_closed = Serial · Closed
status-serial_open = Serial · Open
status-serial_opening = Serial · Opening
status-snippet_target = Snippets go to: { $tab } · { $machine }
status-telnet_connected = Telnet · Connected
status-telnet_connecting = Telnet · Connecting
status-telnet_disconnected = Telnet · Disconnected

## Connection center

center-all = All connections
center-col_address = Address
center-col_group = Group
center-col_last = Last connected
center-col_name = Name
center-col_user = User
center-connect = Connect
center-count = { $n ->
        [one] { $n } connection
       *[other] { $n } connections
    }
center-days_ago = { $n ->
        [one] { $n } day ago
       *[other] { $n } days ago
    }
center-edit = Edit
center-empty_body = Create a connection (SSH, Telnet or serial), or type user@host in the top right to connect directly.
center-empty_title = No connections yet
center-files = Files
center-groups = Groups
center-hours_ago = { $n } h ago
center-just_now = Just now
center-local = Local terminal
center-local_more = Choose a profile
center-minutes_ago = { $n } min ago
center-never = Never
center-new_connection = New connection
center-new_group = New group
center-no_match = No matching connections
center-search = Search name, address, user
center-serial = Serial
center-ungrouped = Ungrouped
center-unreadable = connections.toml could not be read: changes made now are not saved, and the file is left as it is. Fix it, then restart. ({ $error })
outside-clash = { $file } was also changed outside Tarnwick Terminal. Both sets of changes were kept, except where the same entry was changed in both: there the change made here was kept ({ $names }).
center-unreadable_save = connections.toml could not be read at start, so this run saves no changes to connections, login credentials or proxies, and leaves the passwords saved in the vault as they are, to keep them apart from the originals. Fix the file (or move it away), then restart.
center-unreadable_title = Cannot save now
center-yesterday = Yesterday
group_dialog-create = Create
group_dialog-exists = A group with this name already exists.
group_dialog-name = Group name
group_dialog-title = New group
import-all = Select all
import-button = Import
import-exists = Already saved ({ $name })
import-found = { $n ->
        [one] { $n } host found
       *[other] { $n } hosts found
    }, { $chosen } chosen
import-go = Import { $n }
import-group = Group
import-new_group = New group “{ $name }”
import-none = No hosts to import in ~/.ssh/config (only names on Host lines without wildcards are listed).
import-none_selected = Select none
import-note = Imported connections log in automatically: the keys from the config and the default keys first, then a password. Later changes to ~/.ssh/config do not affect them.
import-proxy_command = Uses ProxyCommand; not supported yet
import-ssh_config = From ~/.ssh/config
import-title = Import from ~/.ssh/config
import-via = Via { $name }
quick-alias = ~/.ssh/config alias
quick-clear_recent = Clear
quick-empty = No matching connections. Type user@host to connect directly.
quick-enter_tab = Enter: new tab
quick-enter_workspace = Enter: new workspace
quick-forget = Remove from recent
quick-group_direct = Connect directly
quick-group_recent = Recent
quick-group_saved = Saved connections
quick-hint_column = new column
quick-hint_select = select
quick-hint_tab = new tab here
quick-hint_workspace = new workspace
quick-jump_body = In ~/.ssh/config, { $host } connects through { $proxy }. Quick connect neither follows ProxyJump nor runs ProxyCommand, so it did not connect directly. Import the host from ~/.ssh/config to connect through its jump host.
quick-jump_title = Jump host needed
quick-needs_jump = Goes through a jump host: import it to connect
quick-placeholder = Name, address or user@host:port
quick-save_direct = Save this connection
quick-save_direct_tip = Hosts typed directly are added to the connection list (no group) once connected

## Connection form

copy_grant-allow = Allow
copy_grant-ask = Ask
copy_grant-deny = Deny
form-address = Address
form-address_hint = The server's host name or IP, and its SSH port.
form-address_hint_telnet = The device's host name or IP, and its Telnet port.
form-auth = Authentication
form-auth_auto = Automatic
form-auth_credential = Credential
form-auth_hint_auto = Like the ssh command: try keys first, then ask for a password.
form-auth_hint_credential = Use a saved login credential: the user name and the password or key come from it.
form-auth_hint_key = Log in with a private key, and its passphrase if it has one.
form-auth_hint_password = Log in with a user name and password.
form-auth_key = Private key
form-auth_password = Password
form-auto_ask = A password is asked when needed; you can choose to remember it.
form-auto_keys = Keys tried: { $keys }
form-auto_no_keys = No keys to try (none of the default keys in ~/.ssh); a password is asked.
form-auto_saved = A password is saved in the vault.
form-bad_host = The address is not a valid host name or IP address.
form-bad_port = Port must be 1–65535.
form-browse = Browse…
form-cancel = Cancel
form-clear_saved = Clear
form-color = Color
form-color_hint = This machine's color on tabs and in lists.
form-cred_drop_own = This connection's own saved password or passphrase is removed from the vault on save.
form-cred_edit = Edit credential
form-cred_need_user = Enter a user name first.
form-cred_new = New credential…
form-cred_note = The user name and password or key come from this credential; changing it affects every connection using it.
form-cred_pick = Choose a login credential
form-cred_required = Choose a login credential.
form-delete = Delete
form-edit_title = Edit SSH connection
form-edit_title_serial = Edit serial connection
form-edit_title_telnet = Edit Telnet connection
form-group = Group
form-group_none = No group
form-host = Host
form-key_encrypted_pem = Encrypted PEM key
form-key_from_disk = Use a key file on disk…
form-key_import = Import a key file into the vault…
form-key_import_current = Import this file into the vault
form-key_in_vault = Keys in the vault
form-key_paste = Paste private key…
form-key_path = Private key
form-key_required = Choose a private key file.
form-log = Log sessions
form-log_hint = Logging starts each time it connects; where logs go is in Settings → Terminal → Session logs.
form-log_hint_serial = Logging starts each time it opens. With local echo on, what you type is logged too.
form-name = Name
form-nav_basic = General
form-nav_jump = Jump host
form-nav_proxy = Proxy
form-new_title = New SSH connection
form-new_title_serial = New serial connection
form-new_title_telnet = New Telnet connection
form-note = Note (optional)
form-note_empty = Leave empty to be asked when connecting.
form-note_empty_saved = Leave empty to use the password saved in the vault.
form-note_forget = The saved password is deleted from the vault when you save.
form-note_once = Used for the next connection only; not saved.
form-note_remember = Saved to the encrypted vault on this computer after the first successful connection.
form-passphrase = Key passphrase (if any)
form-password = Server login password
form-port = Port
form-protocol = Protocol
form-protocol_hint_serial = A serial port on this computer: a switch's or a board's console cable.
form-protocol_hint_ssh = Encrypted remote login.
form-protocol_hint_telnet = Not encrypted: the user name, password and everything typed travel in plain text. Use it only on networks you trust.
form-protocol_serial = Serial
form-remote_copy = Remote copy
form-remote_copy_hint = The remembered choice when a program writes the clipboard (OSC 52); used when settings say to ask.
form-required = Name, address and username are required.
form-required_telnet = Fill in the name and address.
form-save = Save
form-save_as_cred = Save as credential
form-save_connect = Save and connect
form-saved = Saved in vault
form-saved_forget = Removed from vault on save
form-scripts = Extensions run on connecting
form-scripts_hint = These extensions run by themselves when this machine connects; those turned off do not, for this machine.
form-serial_bad_baud = The baud rate is a positive whole number.
form-serial_baud = Baud rate
form-serial_data_bits = Data bits
form-serial_device = Port
form-serial_device_hint = Pick it from the list, or type it.
form-serial_device_required = Pick or type the port.
form-serial_echo = Local echo
form-serial_echo_hint = For devices that do not echo: show what you type.
form-serial_enter = Enter sends
form-serial_enter_hint = What goes to the device when you press Enter.
form-serial_flow = Flow control
form-serial_flow_none = None
form-serial_no_ports = No serial ports found
form-serial_parity = Parity
form-serial_parity_even = Even
form-serial_parity_none = None
form-serial_parity_odd = Odd
form-serial_refresh = Look again
form-serial_required = Fill in the name.
form-serial_stop_bits = Stop bits
form-short = Short name
form-short_hint = Shown on tabs instead of the name. Optional.
form-telnet_hint_credential = Typed for you from a saved password credential.
form-telnet_hint_manual = Type the user name and password after connecting.
form-telnet_hint_password = Typed for you at a login: or password: prompt within 30 seconds of connecting.
form-telnet_is_jump = { $count ->
        [one] One connection goes through this machine
       *[other] { $count } connections go through this machine
    }; a Telnet connection cannot be a jump host. Change their jump host first.
form-telnet_login = Login
form-telnet_manual = Manual
form-telnet_password = User name and password
form-telnet_user_hint = Leave empty to answer only the password prompt.
form-undo = Undo
form-user = Username
form-user_follows = From the credential
net-hops = Jump host address
net-hops_bad = This jump host address is not valid: { $hop }
net-hops_empty = Enter the jump host address.
net-hops_hint = Separate several jump hosts with commas; they are used in order. Without a user name this connection's is used, without a port 22.
net-hops_placeholder = user@host:port
net-jump = Jump host
net-jump_hint = Connect to a jump host first, then through it to this server.
net-loop = The jump hosts lead in a circle. Choose another jump host.
net-manage_proxies = Manage proxies…
net-manual = Type addresses
net-missing = (deleted)
net-none = None
net-proxy = Proxy
net-proxy_from_jump = Set by the jump host
net-proxy_from_jump_hint = The jump host is a saved connection, so its own proxy setting applies.
net-proxy_hint = Reach the first server through an HTTP, HTTPS or SOCKS5 proxy. Proxies are managed in Settings → Connection → Proxies.
net-saved = Saved connections
net-via = Via { $name }
net-via_both = Via { $name }, proxy { $proxy }
net-via_proxy = Via proxy { $name }
startup-conn = Run after connecting
startup-conn_hint = e.g. cd /var/www && htop; may be several lines
startup-cwd = Insert the current folder
startup-cwd_none = The terminal has not reported its folder
startup-default = Use the default
startup-default_is = The default now: { $command }
startup-default_none = The default now: nothing
startup-empty = Write a command, or choose “Nothing”.
startup-from_snippet = From snippets
startup-local = Run after start
startup-local_hint = Typed and run each time it starts, e.g. cd D:\proj; may be several lines
startup-menu = Startup command…
startup-no_secrets = Don't put passwords here: like snippets, it is saved as plain text.
startup-no_snippets = No snippets yet
startup-off = Nothing
startup-own = A command of this tab's own
startup-runs = Runs after connecting: { $command }
startup-runs_local = Runs after starting: { $command }
startup-skip = Skip the startup command
startup-skip_enter = or press Shift+Enter
startup-subtitle = Typed and run in every new shell of this tab (opened, restored, reconnected or restarted).
startup-title = Startup command

## Login credentials

cred-col_kind = Authentication
cred-col_name = Name
cred-col_used = Used by
cred-delete_body = Its saved password or passphrase is removed from the vault too.
cred-delete_title = Delete credential “{ $name }”?
cred-delete_used = { $n ->
        [one] { $n } connection uses it; it keeps the user name and switches to automatic authentication.
       *[other] { $n } connections use it; they keep the user name and switch to automatic authentication.
    }
cred-edit_title = Edit login credential
cred-empty_body = Save a user name with the password or private key several servers share, and pick it when editing a connection.
cred-empty_hint = Change the credential once and every connection using it follows.
cred-empty_title = No login credentials yet
cred-from_sub = Made from the connection “{ $name }”.
cred-from_sub_move = Once saved, that connection uses it, and its saved password or passphrase moves here.
cred-name = Name
cred-new = New credential
cred-new_title = New login credential
cred-note_empty = Leave empty to be asked when connecting.
cred-note_empty_passphrase = Leave empty if the key has no passphrase; otherwise you are asked when connecting.
cred-note_forget = Removed from the vault on save.
cred-note_keep = Leave empty to keep what the vault has.
cred-note_move = Leave empty to move the connection's saved password or passphrase here.
cred-note_no_move = Not moved; the connection no longer keeps it once saved.
cred-note_save = Saved on save in this machine's vault, protected by the master password.
cred-required = Enter a name and a user name.
cred-search = Search names and users
cred-sub = A user name with a password or private key, shared by connections. Passwords and passphrases are kept only in the vault.
cred-title = Login credentials
cred-used_by = { $n ->
        [one] Used by { $n } connection; changes apply to it too.
       *[other] Used by { $n } connections; changes apply to all of them.
    }
cred-used_n = { $n ->
        [one] { $n } connection
       *[other] { $n } connections
    }

## Sign-in questions

algo-cipher = cipher
algo-compression = compression
algo-host_key = host key
algo-kex = key exchange
algo-mac = MAC
answer-continue = Continue
answer-from_server = Sent by the server:
answer-note = Used for this login only; never saved.
answer-retry = The last answer was not accepted. Please try again.
answer-title = The server asks for verification
auth-connect = Connect
auth-further_hint = The server asks this as a further step of the login, after the first one was accepted.
auth-further_title = Further login step
auth-key_error_title = Cannot read the private key
auth-once_note = Used for this connection only; not saved.
auth-once_note_box = Unticked, it is used for this connection only and not saved.
auth-passphrase = Key passphrase
auth-passphrase_hint = The passphrase of the key file, not the Tarnwick Terminal master password.
auth-passphrase_title = Enter key passphrase
auth-password = Server login password
auth-password_hint = The login password of { $user } on the server, not the Tarnwick Terminal master password.
auth-password_title = Enter server password
auth-remember = Remember password
auth-remember_cred_note = Saved in the credential “{ $name }” once the connection succeeds; every connection using it will use it.
auth-remember_note = Saved to the encrypted vault on this computer once the connection succeeds.
auth-remember_passphrase = Remember passphrase
auth-retry_passphrase = Wrong passphrase, try again.
auth-retry_password = Wrong password, try again.
hostkey-changed_body = The host key of { $host } does not match the recorded one. The server may have been reinstalled or rekeyed, or someone may be impersonating it.
hostkey-changed_hint = Once you have confirmed the server really changed its key, delete the old record from the file above and connect again.
hostkey-changed_hint_ours = Update only when you know the server's key really changed (it was reinstalled, or its administrator gave you the new fingerprint). If unsure, ask the administrator first.
hostkey-changed_hint_system = Update only when you are sure the server's key really changed. Updating deletes the old record from ~/.ssh/known_hosts (ssh will ask again too) and keeps the new key in Tarnwick Terminal's own records.
hostkey-changed_title = Server identity changed, connection blocked
hostkey-close = Close
hostkey-confirm_changed = I checked that the server's key changed
hostkey-copy_new = Copy new fingerprint
hostkey-file_line = { $file } line { $line }
hostkey-first_body = Tarnwick Terminal has no record of { $host }. Check that the fingerprint below matches the one your administrator gave you.
hostkey-first_note = Trusted keys are saved to Tarnwick Terminal's known hosts. ~/.ssh/known_hosts is not modified.
hostkey-first_title = First connection to this server
hostkey-old_kept = The new key is saved and the host connects, but the old record could not be removed and is still in the file: { $error }
hostkey-previous = Previous record
hostkey-received = Received now
hostkey-replace = Update record
hostkey-replace_failed = Could not update the known hosts record: { $error }
hostkey-replace_reconnect = Update and reconnect
hostkey-server_key = Server host key
hostkey-trust = Trust and connect
secret-clear = Clear
secret-hide = Hide password
secret-show = Show password

## Proxies and routes

proxy-add = Add proxy
proxy-cert_forget = Forget this certificate
proxy-cert_remembered = A certificate the system does not trust is remembered (SHA-256 { $sha }).
proxy-cert_system = Certificates the system trusts are used; you are asked before using one it does not.
proxy-delete_body = This cannot be undone.
proxy-delete_title = Delete proxy “{ $name }”?
proxy-delete_used = { $n ->
        [one] { $n } connection uses it; it will connect directly.
       *[other] { $n } connections use it; they will connect directly.
    }
proxy-edit = Edit
proxy-edit_title = Edit proxy
proxy-empty = No proxies yet. Once added, choose one under a connection's Proxy.
proxy-kind = Type
proxy-list = Proxies
proxy-list_hint = A proxy is only used for the first hop from this computer; through a saved jump host, that host's own settings apply.
proxy-new_title = Add proxy
proxy-password = Password
proxy-prompt = Proxy { $name } · { $address }
proxy-pw_forget = The saved password is removed on save; you will be asked when connecting.
proxy-pw_hint = The password of proxy user { $user }, not the Tarnwick Terminal master password.
proxy-pw_note = Saved in the vault; leave empty to be asked when connecting.
proxy-pw_remember_note = Saved in this computer's vault, protected by the master password.
proxy-pw_saved = A password is saved in the vault. Type a new one to replace it.
proxy-pw_title = Enter the proxy password
proxy-required = Enter a name and an address.
proxy-user = User name (optional)
proxy-user_none = Leave empty if no login is needed
proxy-users = { $n ->
        [one] used by { $n } connection
       *[other] used by { $n } connections
    }
proxycert-body = Proxy “{ $name }” shows a certificate the system does not trust. Continue only if this is your proxy; Tarnwick Terminal remembers this certificate and asks again if it changes.
proxycert-cert = Proxy certificate
proxycert-issuer = Issuer
proxycert-subject = Subject
proxycert-title = The proxy's certificate is not trusted
proxycert-trust = Trust and continue
proxycert-valid = Valid
route-bad_hop = The jump host address of “{ $name }” is not valid: { $hop }
route-cycle = The jump hosts lead in a circle (at “{ $name }”). Choose another jump host.
route-error_title = Cannot work out how to reach this host
route-missing = A connection on the way was deleted. Choose the jump host again under the connection's Jump host.
route-missing_proxy = The proxy of “{ $name }” was deleted. Choose another proxy in the connection.
route-not_ssh = “{ $name }” is a Telnet or serial connection and cannot be a jump host.

## Sessions

local-bad_command = The command line is empty or a quote is not closed.
local-cannot_run = Could not start { $program }: { $error }
local-no_folder = Could not start: the working folder { $folder } cannot be entered: { $error }
local-close_body = Programs running in { $name } will be ended.
local-cmd = Command Prompt
local-default = Default
local-exited = The process ended (exit code { $code }).
local-exited_unknown = The process ended.
local-machine = This computer
local-none = No local terminal profiles
local-not_found = Program { $program } not found. Change the command line in Settings → Terminal → Local terminals.
local-pick = New local terminal
local-restart_hint = Press Enter to start again.
local-restart_hint_startup = Press Enter to start again, Shift+Enter to start again without the startup command.
local-search = Search profiles
local-start_failed = Could not start: { $error }
log-cannot_start = A log file cannot be made in “{ $folder }”: { $error }
log-cannot_start_title = Cannot start the session log
log-failed = The session log cannot be written, so logging stopped: { $error }
log-no_answer = the log writer gave no answer
log-reconnected = reconnected
log-restarted = restarted
log-started = Logging the session to { $file }
log-stopped = Stopped logging the session.
session-authenticating = Authenticating…
session-closed_auth = Authentication failed: wrong username, password or key.
session-closed_by_peer = The server closed the connection: its SSH service stopped or restarted, or it ended this session.
session-closed_channel_refused = The server will not open another session on this connection. This happens with many tabs on one server (its MaxSessions limit, 10 by default).
session-closed_closed_early = The server hung up before the login began. It may limit where connections come from or how many it takes at once (fail2ban, MaxStartups); try again later or ask its administrator.
session-closed_error = Connection failed: { $error }
session-closed_error_library = the SSH session could not go on (the SSH library said: { $text })
session-closed_error_kex = the key exchange with the server failed
session-closed_error_host_key = the server's host key cannot be read
session-closed_error_bad_host = not a valid host name: { $host }
session-closed_error_unknown = an unexpected error
session-closed_exit = Remote session ended (exit code { $code }).
session-closed_exit_unknown = Remote session ended.
session-closed_hop = Jump host { $name }: { $reason }
session-closed_hostkey_changed = Server host key changed; connection blocked.
session-closed_hostkey_not_saved = The host key could not be written to { $file } ({ $error }); connection cancelled. Check that the file can be written.
session-closed_hostkey_not_recordable = the host's name or key cannot be written as a record
session-closed_hostkey_rejected = Host key not trusted; connection cancelled.
session-closed_hostkey_revoked = The server's host key is revoked (marked @revoked in { $file }, line { $line }); connection refused.
session-closed_jump = The jump host could not reach the next host: { $error }
session-closed_key_format = The private key { $path } is not in a format Tarnwick Terminal reads, or the file is damaged.
session-closed_key_missing = The private key file { $path } is not there.
session-closed_key_unreadable = Cannot read the private key { $path }: { $error }
session-closed_login_dropped = The server closed the connection before the login finished (servers wait only so long, often two minutes).
session-closed_login_stalled = The server did not finish its answer during the login within { $secs ->
        [one] { $secs } second
       *[other] { $secs } seconds
    }, so the login was ended. The wait can be changed in Settings → Connection → SSH.
session-closed_lost = The connection was lost (network down or the server stopped answering).
session-closed_no_answer = The server took the connection but did not answer within { $secs ->
        [one] { $secs } second
       *[other] { $secs } seconds
    }: its SSH service may be stuck or overloaded, or what listens on this port is not an SSH server. The wait can be changed in Settings → Connection → SSH.
session-closed_no_common_algorithm = No { $kind } algorithm in common with the server (it offers: { $list }).
session-closed_no_route = The server cannot be reached: the network is down or the address is wrong.
session-closed_no_such_host = The host name does not resolve. Check its spelling, and that the network and DNS work.
session-closed_not_ssh = What answers on this port is not an SSH server. Check the port.
session-closed_old_algorithms = The server offers only old { $kind } algorithms Tarnwick Terminal does not use by default ({ $list }). If it is an old device, turn on “Old servers” in Settings → Connection → SSH and connect again.
session-closed_passphrase = Wrong private key passphrase.
session-closed_proxy = Proxy failed: { $error }
session-closed_proxy_auth = The proxy refused the user name or password; change them in Settings → Connection → Proxies.
session-closed_proxy_cert = The proxy's certificate was not trusted; connection cancelled.
session-closed_refused = The server refused the connection. Check the port, and that the SSH service is running.
session-closed_timed_out = Could not reach the server within { $secs ->
        [one] { $secs } second
       *[other] { $secs } seconds
    } (unreachable, blocked by a firewall, or not answering). The wait can be changed in Settings → Connection → SSH.
session-closed_too_many_questions = The server asked more than { $limit } questions, so the login was ended.
session-closed_error_internal = an internal error of the program stopped it; the log has the details
session-closed_questions_at_once = The server asked { $asked } questions at once, more than the { $limit } that are answered, so the login was ended.
session-closed_questions_empty = The server sent more than { $limit } login rounds in a row without a question, so the login was ended.
session-proxy_said = the proxy did not connect to the server (it answered: “{ $text }”)
session-proxy_no_such_name = the proxy's host name does not resolve
session-proxy_lookup = the proxy's host name could not be looked up: the name service did not answer
session-proxy_not_socks5 = what answers on the proxy's port is not a SOCKS5 proxy
session-proxy_ended_early = the proxy closed the connection before it had answered
session-proxy_reply_too_long = the proxy's answer is too long to be a reply to a connect request
session-proxy_unfit_host = the server's host name cannot be passed to the proxy
session-proxy_credentials_too_long = the user name or the password is longer than the 255 bytes a SOCKS5 proxy accepts
session-proxy_method_not_offered = the proxy asked for a way of logging in that was not offered
session-proxy_socks_general = the proxy reported a general failure
session-proxy_socks_ruleset = the proxy's rules do not allow this connection
session-proxy_socks_network = the proxy cannot reach the server's network
session-proxy_socks_host = the proxy cannot reach the server
session-proxy_socks_refused = the server refused the proxy's connection
session-proxy_socks_ttl = the proxy's connection to the server expired on the way (TTL expired)
session-proxy_socks_command = the proxy does not support connecting on to a server
session-proxy_socks_address = the proxy does not support this kind of address
session-proxy_socks_other = the proxy refused the connection with reply code { $code }
session-proxy_tls = the secure connection to the proxy could not be made (the TLS library said: { $text })
session-proxy_tls_name = the proxy's host name cannot be used for a secure connection
session-closed_unreachable = Could not connect to the server: { $error }
session-closed_user = Disconnected.
session-closed_vault_key_unreadable = The private key saved in the vault is not in a format Tarnwick Terminal reads. Choose the key again in the connection.
session-connecting = Connecting to { $address }…
session-device_busy = Another program has the serial port, or you may not use it.
session-device_gone = The serial port went away (unplugged?).
session-device_not_found = There is no such serial port.
session-device_open_here = This serial port is open in another tab.
session-device_other = The serial port cannot be used: { $error }
session-device_write_failed = Sending to the serial port failed, so it was closed: { $error }
session-device_no_bytes = the line took no bytes
session-device_io = the port reported an input/output error
session-key_asked_elsewhere = The server's host key changed. Tab “{ $tab }” of workspace “{ $workspace }” asks about the new key; this tab reconnects by itself once that is answered.
session-reconnect_cancelled = the login was cancelled
session-reconnect_failed = no new connection could be made
session-reconnect_gone = its saved connection no longer exists
session-reconnect_hint = Press Enter to reconnect.
session-reconnect_hint_startup = Press Enter to reconnect, Shift+Enter to reconnect without the startup command.
session-retry_cancelled = Reconnecting cancelled.
session-retry_gave_up = Reconnecting did not succeed.
session-retry_in = Reconnecting in { $secs } s (try { $n } of { $total }); press Esc to cancel.
session-via = Connecting to jump host { $name }…
telnet-login_failed = Automatic login did not work; please type it
term-find_close = Close (Esc)
term-find_count = { $n } of { $total }
term-find_newer = Newer (Shift+Enter)
term-find_none = No results
term-find_older = Older (Enter)
term-find_placeholder = Find
term-find_searching = Searching…

## Remote copy

remote_copy-allow = Allow
remote_copy-ask_body = A program on { $machine } (vim, tmux, …) wants to copy the text below to this computer's clipboard.
remote_copy-ask_size = { $n ->
        [one] { $n } character
       *[other] { $n } characters
    }
remote_copy-ask_title = Let { $machine } write to the clipboard?
remote_copy-blocked_body = A program tried to write to this computer's clipboard (OSC 52). You can turn on “Remote copy” in Settings → Terminal → Program permissions.
remote_copy-blocked_title = Remote copy blocked
remote_copy-deny = Deny
remote_copy-remember = Remember this choice (change it when editing the connection)
remote_copy-remember_local = Remember this choice (change it in Settings → Terminal → Program permissions)
remote_copy-too_large_body = A program on { $machine } tried to copy more than the 1 MB limit; ignored.
remote_copy-too_large_title = Remote copy too large

## Vault and keys

paste_key-bad_passphrase = Wrong passphrase: it does not open this key.
paste_key-encrypted = passphrase
paste_key-formats = OpenSSH, PEM (PKCS#1 / PKCS#8) and PuTTY (.ppk) keys.
paste_key-invalid = Not a private key we can read.
paste_key-name = Name
paste_key-name_placeholder = Empty: the key's comment
paste_key-passphrase = Key passphrase (optional)
paste_key-passphrase_hint = Leave it empty to be asked when connecting; if given, it is checked and filled into the passphrase field.
paste_key-subtitle = The key goes into Tarnwick Terminal's vault, like an imported key file.
paste_key-text = Private key
paste_key-text_placeholder = -----BEGIN OPENSSH PRIVATE KEY-----
paste_key-title = Paste private key
vault-bad_recovery = That recovery code is not valid. Check it and try again.
vault-change = Change
vault-change_title = Change master password
vault-clear = Clear vault
vault-clear_confirm = All saved passwords will be deleted permanently.
vault-clear_sub = Delete every saved password and the master password. Use this if you forgot the master password.
vault-confirm = Confirm
vault-confirm_password = Enter again
vault-confirm_sub = Enter the master password to confirm.
vault-copied = Copied
vault-copy_public = Copy public key
vault-create = Create
vault-cred_name = Credential: { $name }
vault-current_password = Current master password
vault-device_disable_title = Turn off device key
vault-device_enable_title = Turn on device key
vault-device_key = Also require a device key
vault-device_key_help = The device key is a second key besides the master password. Tarnwick Terminal generates it at random and keeps it on this computer; it is used automatically, with nothing to type.
vault-device_key_help_file = On Linux it is for now a file in the config folder, so copying the whole folder takes it along.
vault-device_key_help_os = On Windows and macOS it is kept in the system's credential store.
vault-device_key_help_risk = The cost: on a new computer or after reinstalling, the vault opens only with the recovery code and the master password; without the recovery code then, every saved password is lost.
vault-device_key_hint = When on, a copied vault file cannot be opened with the master password alone.
vault-device_key_note = A recovery code is shown once; you need it on a new computer or after reinstalling.
vault-device_key_off_note = Only the master password opens the vault; no recovery code is made.
vault-device_key_short = Device key
vault-device_missing = This computer does not have the vault's device key. Enter the recovery code and the master password.
vault-done = Done
vault-error = Vault error: { $error }
vault-error_invalid = the vault file is damaged or not a vault
vault-error_too_new = the vault file is from a newer version (format { $version })
vault-error_locked = the vault is locked
vault-error_too_short = the master password is too short
vault-error_device_store = the device key could not be read or kept on this computer
vault-exists = A vault file is already there ({ $path }) but could not be read this time, so no new vault was made over it. Restart Tarnwick Terminal and try again; if you are sure it is of no use, move it away first.
vault-forget_failed = It could not be deleted from the vault now, nor noted down to delete at the next unlock, so it may work again after a restart. Check that the data folder can be written, then forget it again.
vault-forget_failed_title = The saved password was not forgotten
vault-forget_note = Tarnwick Terminal does not store the master password. If you forget it, saved passwords cannot be recovered; the vault can only be cleared.
vault-key_in_use = Connections still use this key; switch them to another key first.
vault-key_invalid = This is not a private key file Tarnwick Terminal can read.
vault-key_missing = The private key this connection uses is no longer in the vault. Edit the connection and choose a key.
vault-key_missing_title = Private key not found
vault-key_read_failed = Cannot read the key file: { $error }
vault-key_users = { $n ->
        [one] used by { $n } connection
       *[other] used by { $n } connections
    }
vault-keys = Private keys in the vault ({ $n })
vault-keys_empty = No private keys imported yet. Import one from the key “Choose…” menu in a connection.
vault-kind_orphan = Connection deleted
vault-kind_passphrase = Key passphrase
vault-kind_password = Password
vault-lock_2h = 2 hours
vault-lock_30m = 30 min
vault-lock_5m = 5 min
vault-lock_8h = 8 hours
vault-lock_after = Auto-lock
vault-lock_after_sub = Lock after this much idle time. Locking does not disconnect sessions.
vault-lock_every = Every use
vault-lock_exit = On exit
vault-lock_now = Lock now
vault-locked = Locked
vault-master_password = Tarnwick Terminal master password
vault-min_length = At least { $n ->
        [one] { $n } character
       *[other] { $n } characters
    }; any language and spaces are fine.
vault-mismatch = The passwords do not match.
vault-new_password = New master password
vault-none = There is no vault yet. Tick “Remember password” when connecting to set a master password.
vault-problem_title = The vault could not be opened
vault-damaged = vault.json could not be read: it is damaged. It was kept as { $path }; the passwords saved in it cannot be used. Setting a master password starts a new, empty vault.
vault-damaged_left = vault.json could not be read: it is damaged, and it could not be moved aside ({ $error }), so it was left as it is at { $path }. Saved passwords cannot be used until it is repaired or moved away.
vault-newer = vault.json was written by a newer version of Tarnwick Terminal (vault format { $version }) and was left as it is at { $path }. Saved passwords cannot be used in this version; update Tarnwick Terminal to use them.
vault-unreadable = vault.json could not be read ({ $error }) and was left as it is at { $path }. Saved passwords cannot be used until it can be read.
vault-page_sub = Saved passwords are kept in an encrypted vault on this computer, protected by the master password.
vault-recovery_code = Recovery code
vault-recovery_note = Write the code down or keep it in a password manager, not next to the vault file.
vault-recovery_saved = I have saved the recovery code
vault-recovery_sub = On a new computer or after reinstalling, the vault opens only with this code and the master password.
vault-recovery_title = Recovery code
vault-remember_failed = Connected to { $name }, but the password you asked to remember could not be saved in the vault.
vault-remember_failed_title = Password not saved
vault-saved = Saved passwords ({ $n })
vault-saved_empty = No saved passwords yet.
vault-saved_rejected = The server rejected the saved password. Enter it again.
vault-setup_sub = The master password protects every password saved on this computer.
vault-setup_title = Set master password
vault-show_recovery = Show recovery code
vault-status = Status
vault-strength_fair = Strength: fair
vault-strength_strong = Strength: strong
vault-strength_weak = Strength: weak — make it longer or mix characters
vault-tampered = The vault file was changed outside Tarnwick Terminal and was not opened.
vault-tip_locked = Vault locked · click to unlock
vault-tip_unlocked = Vault unlocked · click to lock
vault-too_short = The master password needs at least { $n ->
        [one] { $n } character
       *[other] { $n } characters
    }.
vault-type_manually = Type password instead
vault-unlock = Unlock
vault-unlock_for_connect = Connecting to { $name } uses a saved password.
vault-unlock_for_import = Unlock to import the private key into the vault.
vault-unlock_for_key = { $name } uses a private key stored in the vault.
vault-unlock_for_save = Unlock to save this password once the connection succeeds.
vault-unlock_for_store = Unlock to save this password in the vault.
vault-unlock_sub = Enter the master password to use saved passwords.
vault-unlock_title = Unlock vault
vault-unlocked = Unlocked
vault-working = Working…
vault-wrong_password = Wrong master password.

## Known hosts

known-changed = The file just changed and was read again; try once more.
known-count = { $n ->
        [one] { $n } record
       *[other] { $n } records
    }
known-delete_failed = Could not delete: { $error }
known-delete_system = Delete the record of { $host } from ~/.ssh/known_hosts?
known-delete_system_note = The ssh command uses this file too: afterwards, connecting to this server with Tarnwick Terminal or ssh confirms its key again.
known-empty = No records yet. A server's fingerprint is recorded here once you trust it on the first connection.
known-hashed = hashed host name
known-help = Known hosts are the server “fingerprints” (host keys) you trusted. Every connection checks them: the same key connects, a changed one is refused with a warning, so nobody can pose as your server. Keys you confirm on a first connection are recorded here.
known-help_sources = Sources: Tarnwick Terminal's own records and OpenSSH's ~/.ssh/known_hosts (the ssh command's); both can be deleted here. Deleting from ~/.ssh/known_hosts asks once more, as the ssh command uses it too.
known-hint = After deleting, the next connection to that server confirms its key as the first time.
known-none_found = No matching records
known-ours = Tarnwick Terminal
known-search = Search hosts or fingerprints
known-system = ~/.ssh/known_hosts
known-title = Known hosts
known-changed_meanwhile = the file changed meanwhile
known-not_changeable = this record cannot be changed here

## File browser and transfers

files-apply = Apply
files-bad_name = The name cannot be empty or contain /
files-name_control = A name cannot contain control characters: this one holds { $code }, shown as { $shown }
files-big_body = Large files can make the editor slow.
files-big_title = “{ $name }” is { $mb } MB
files-cancel = Cancel
files-cancelled = Cancelled
files-cannot_open = Cannot open { $path }: { $error }
files-clear_done = Clear finished
files-col_mode = Permissions
files-col_modified = Modified
files-col_name = Name
files-col_size = Size
files-conflict_for_rest = Do this for the remaining conflicts
files-conflict_folder_moved = The folder you chose now leads to “{ $target }”, not where it led when you chose it.
files-conflict_folder_title = Upload “{ $name }” into another folder?
files-conflict_moved = The name now leads to “{ $target }”, not where it led when you were first asked.
files-conflict_moved_dir = This folder leads to “{ $target }”: a merge writes there.
files-conflict_local_dir = The local folder already has a folder with this name.
files-conflict_local_file = The local folder already has a file with this name.
files-conflict_remote_dir = The server folder already has a folder with this name.
files-conflict_remote_file = The server folder already has a file with this name.
files-conflict_title = “{ $name }” already exists
files-conflict_upload_there = Upload there
files-copy_line = Copy
files-copy_path = Copy path
files-create = Create
files-delete = Delete
files-delete_body = This cannot be undone.
files-delete_body_dir = The folders and everything in them will be deleted. This cannot be undone.
files-delete_many = Delete { $n ->
        [one] { $n } item
       *[other] { $n } items
    }?
files-delete_one = Delete “{ $name }”?
files-done = Done
files-download = Download
files-download_to = Download to…
files-empty = Empty folder · drop files here to upload
files-err_changed = “{ $folder }” was changed by another account since it was listed; nothing was done there.
files-err_denied = Permission denied
files-err_exists = An item with this name already exists
files-err_no_sftp = SFTP is not enabled on the server
files-err_not_a_file = It is not a plain file
files-err_not_found = No such file or folder
files-err_not_saved = Only saved connections can open the file panel
files-err_other = Error: { $error }
files-err_abandoned = The operation was stopped before it ended
files-err_eof = The server could not read past the end of the file
files-err_failure = The server could not carry it out
files-err_bad_message = The server did not understand the request
files-err_io = The connection to the server broke
files-err_protocol = The server gave no answer that can be used
files-err_timeout = The server did not answer in time
files-err_unsupported = The server does not support this
files-err_no_shell = The server offers no shell beside SFTP for this
files-err_no_random = This computer gave no random numbers, which the command on the server needs
files-err_unusable = This path cannot be handed to a command on the server
files-err_shell = The command on the server stopped before it was done
files-err_shell_said = The command on the server failed (the server said: { $error })
files-err_status = The server answered with code { $code }
files-err_status_said = The server answered with code { $code } (the server said: { $error })
files-err_stopped = The delete stopped at “{ $folder }”, which another account changed meanwhile; it and what it still holds were left as they were.
files-err_too_large = The file is too large: files over 50 MB are not opened here; download it to look at it
files-err_too_many = The folder is too large to list: more than two million entries or 256 MB of names
files-failed = Failed: { $error }
files-failed_bad_name = this name cannot be a file name on this computer ({ $name }), so it was not downloaded; rename it on the server first
files-failed_in = { $item }: { $reason }
files-failed_no_space = the disk is full
files-failed_no_staging = the server has no folder of yours alone to put the upload together in, so it was not uploaded
files-failed_sparse = { $name } has holes (a sparse file), which a folder download does not unpack; it stopped there
files-failed_leads_outside = { $name } is a link that leads outside the download folder: nothing was written through it
files-failed_archive = what the server sent cannot be read as the folder’s archive
files-failed_not_a_file = not replaced: what has that name on the server is no longer a plain file
files-failed_not_found = the file or folder is not there
files-failed_not_private = not replaced: the server would not keep the original's permissions; the original is unchanged
files-failed_original_kept = not replaced; the original is kept as { $old }
files-failed_permission = permission denied
files-failed_not_owner = { $name } belongs to { $owner }: replacing it would make it yours, so it was not replaced
files-failed_read_only_for_you = { $name } belongs to { $owner } and is read-only for you: not replaced
files-failed_read_only = { $name } is read-only: not replaced
files-failed_overrun = the server sent more than the file's size of { $size } bytes, so the download was stopped
files-failed_server_full = No space left on the server
files-failed_tar = the server could not pack the folder
files-failed_tar_said = the server could not pack it: { $error }
files-failed_unavailable = the connection was lost; you can retry
files-follow_hint = The terminal hasn't reported its folder. Add this line to ~/.bashrc on the server, then log in again:
files-follow_tip = Follow the terminal's folder
files-hidden_tip = Show hidden files
files-huge_body = Files over 50 MB don't open in the editor. Download it, or use less / tail in a terminal.
files-huge_title = “{ $name }” is { $mb } MB, too large
files-keep_both = Rename
files-merge = Merge
files-mode = Permissions…
files-mode_changed = “{ $name }” changed on the server since it was listed (it may have been swapped for a link): the permissions were not changed
files-mode_changed_after = “{ $name }” changed on the server while its permissions were being set: the change may have reached another file. Check what the name leads to now.
files-mode_exec = Execute
files-mode_folder_changed = Another account changed “{ $folder }” since it was listed: the permissions were not changed
files-mode_folder_moved = The folder “{ $folder }” now leads to “{ $target }”, not where it led when it was listed: the permissions were not changed
files-mode_group = Group
files-mode_link = This is a link: the permissions shown and changed are those of { $target }
files-mode_moved = “{ $link }” now leads to “{ $target }”, not to { $was }: the permissions were not changed
files-mode_no_perl = The permissions were not changed: another account can change “{ $folder }”, and the server has no perl to change them there without following a link
files-mode_octal = Octal
files-mode_others = Others
files-mode_owner = Owner
files-mode_read = Read
files-mode_title = Permissions of “{ $name }”
files-mode_write = Write
files-modified = Modified
files-name = Name
files-new_file = New file
files-new_folder = New folder
files-open = Open
files-open_anyway = Open anyway
files-open_as_text = Open in editor
files-opening = Opening files…
files-overwrite = Overwrite
files-queued = Waiting
files-reconnect = Reconnect
files-refresh = Refresh
files-rename = Rename
files-retry = Retry
files-retry_in = Reconnecting in { $secs } s (try { $n } of { $total })
files-reveal = Show in folder
files-shared_body = This server gives the login no shell to act from inside the folder, so this cannot be guarded there: another account could redirect it to other files of yours. Go on anyway?
files-shared_go_on = Go on
files-shared_title = Another account can change “{ $folder }”
files-size = Size
files-skip = Skip
files-skipped = Skipped
files-tab = Files
files-transfers = Transfers
files-transfers_done = All done
files-transfers_failed = { $n } failed
files-up = Up one level
files-upload = Upload files…
files-upload_folder = Upload folder…
files-upload_tip = Upload files (drop folders here)

## Editor and image viewer

editor-close_body = Your changes are lost if you don't save.
editor-close_title = Save changes to “{ $name }”?
editor-conflict_body = “{ $name }” changed on the server since it was opened (someone else, or a terminal).
editor-conflict_title = The file changed on the server
editor-discard_close = Close without saving
editor-dont_save = Don't save
editor-encoding = Encoding: click to change
editor-in_place = Write into the original
editor-in_place_body = { $reason } Writing into it keeps the file's owner, but if it fails part way (a dropped connection, say), the original is damaged.
editor-in_place_title = Cannot save safely. Write into the original file?
editor-link_body = “{ $link }” no longer leads where it did when the file was opened (a link on its way was made or pointed elsewhere): it now leads to “{ $target }”. Saving writes your text into that file.
editor-link_moved = “{ $link }” now leads to “{ $target }”, not to the file it led to before
editor-link_through = Write into that file
editor-link_title = The file’s path now leads elsewhere
editor-loading = Reading…
editor-overwrite = Overwrite
editor-reload = Reload (drop my changes)
editor-reopen = Reopen
editor-reopen_body = Reopening with another encoding drops unsaved changes.
editor-reopen_title = Discard changes and reopen?
editor-reopen_with = Reopen with encoding
editor-ro_binary = The file contains NUL bytes and looks binary; it is read-only so saving can't damage it.
editor-ro_long_line = A line of this file is { $n } characters long, too long to edit here: the file is read-only, and lines over { $most } characters are shown cut into pieces.
editor-ro_undecodable = Some of it isn't valid { $enc }; it is read-only so saving can't damage it. Try another encoding (bottom right).
editor-save = Save
editor-save_copy_denied = Cannot safely save in this folder. The original is unchanged. Check the folder's write permission.
editor-save_cut = the connection was lost while “{ $name }” was being replaced. If “{ $name }” is missing from { $folder }, the original is “{ $old }” in that folder and your text is in “{ $part }”; the next save puts the original back first.
editor-save_failed = Not saved: { $error }
editor-save_no_perl = another account can change “{ $folder }”, and the server has no perl to write the file from inside it without following a link; nothing was written there.
editor-save_owner_changed = Cannot preserve the file's owner or group. The original is unchanged. Ask the file owner or administrator to adjust permissions, then retry.
editor-save_read_only = The file is read-only, so it was not saved; the original is unchanged. To change it, give the file write permission on the server first.
editor-save_shared_skipped = you chose not to save in “{ $folder }”, which another account can change; nothing was written there.
editor-save_swapped = “{ $name }” was swapped for another file (or a link) as it was being saved; nothing was written to it.
editor-save_with = Save with encoding
editor-saved_moved = Saved into “{ $file }”, but “{ $link }” has since been pointed to “{ $target }”.
editor-saving = Saving…
editor-unmappable = “{ $ch }” can't be saved as { $enc }; pick another encoding (bottom right) first.
editor-unsaved = Unsaved
editor-unsaved_body = Closing loses these changes. Cancel to go back and save.
editor-unsaved_first = “{ $name }”
editor-unsaved_more = , …
editor-unsaved_names = Not saved: { $names }.
editor-unsaved_next = , “{ $name }”
editor-unsaved_sessions = { $n ->
        [one] Closing loses these changes and ends { $n } session. Cancel to go back and save.
       *[other] Closing loses these changes and ends { $n } sessions. Cancel to go back and save.
    }
editor-unsaved_title = { $n ->
        [one] { $n } file is not saved
       *[other] { $n } files are not saved
    }
editor-window = Editor
editor-wrap = Wrap lines
image-cannot_show = Cannot show this picture: { $reason }
image-actual = Actual size
image-fit = Fit
image-unsupported = This image format can't be previewed yet
image-too_large = too large (at most { $pixels } pixels)
image-svg_inner = a picture inside the drawing is too large (at most { $pixels } pixels)
image-svg_crashed = the drawing cannot be drawn: the renderer stopped on it
image-svg_memory = the drawing needs more than { $megabytes } MB of memory to render
image-svg_slow = the drawing takes longer than { $seconds } s to render
image-svg_no_helper = the SVG renderer cannot be started ({ $error })
image-svg_unparsed = not an SVG document
image-svg_no_size = the drawing has no size
image-svg_too_much = the drawing takes too much work to render
image-svg_unchecked = the drawing is compressed or cannot be checked before it is drawn
image-svg_not_drawn = the drawing cannot be rendered
picture-no_file = the file does not exist
picture-denied = permission to read it is denied
picture-folder = it is a folder
picture-not_file = it is not a plain file
picture-read_error = the file cannot be read (error { $code })
picture-file_too_large = the file is too large
picture-empty = the file is empty
picture-no_extension = the file name has no picture extension
picture-unknown_type = pictures of the type { $type } cannot be read
picture-type_not_here = pictures of the type { $type } cannot be read on this system
picture-unknown_content = the content is not a PNG, JPEG, GIF, WebP, BMP or ICO picture
picture-undecodable = the picture's data cannot be read
picture-damaged = the picture is damaged or incomplete
picture-side = the picture is larger than { $side } pixels on a side
picture-memory = the picture needs more than { $megabytes } MB of memory to read
picture-slow = the picture takes longer than { $seconds } s to read
picture-crashed = the picture cannot be read: the picture reader stopped on it
picture-no_helper = the picture reader cannot be started ({ $error })
picture-cancelled = it was cancelled
picture-helper_no_answer = it gave no answer

## Port forwarding

tunnel-add = Add rule
tunnel-auto_start = Start when the panel opens
tunnel-close_body = { $n ->
        [one] { $n } port forwarding is running; it stops when the panel closes.
       *[other] { $n } port forwardings are running; they stop when the panel closes.
    }
tunnel-dynamic = Dynamic (SOCKS)
tunnel-dynamic_hint = The local port is a SOCKS5 proxy (no login); connections go out from the server.
tunnel-edit = Edit
tunnel-edit_title = Edit port forwarding
tunnel-empty = No port forwarding rules yet
tunnel-empty_hint = Local forwarding brings a port on the server's side (such as a database only the server can reach) to this computer. Dynamic forwarding opens a SOCKS proxy here, so a browser can go out through the server. Remote forwarding is the other way round: a port on the server leads to this computer (such as a proxy here for the server to use).
tunnel-err_address = This computer has no such address to listen on.
tunnel-err_blocked = Local port { $port } cannot be used: another program may hold it, or the system reserved it. Try another.
tunnel-err_closed = The connection is closed; it starts again once connected.
tunnel-err_denied = Not allowed to listen on port { $port } (ports below 1024 usually need administrator rights).
tunnel-err_in_use = Local port { $port } is in use; try another.
tunnel-err_other = Cannot listen: { $error }
tunnel-err_remote_refused = The server refused to listen on port { $port }: it may not allow forwarding (sshd's AllowTcpForwarding), or the port is taken or needs administrator rights.
tunnel-footer = Tunnels work while this panel is open and connected; closing it stops them.
tunnel-form_bad_port = The local port must be 1–65535.
tunnel-form_bad_server_port = The server port must be 1–65535, or empty to let the server pick.
tunnel-form_bad_target = Enter the target host and port (1–65535).
tunnel-here_hint = The target is resolved here: 127.0.0.1 is this computer.
tunnel-here_host = Target host (as this computer sees it)
tunnel-kind = Type
tunnel-listening = Listening · { $n ->
        [one] { $n } connection
       *[other] { $n } connections
    } · ↑ { $up } ↓ { $down }
tunnel-listening_remote = Server listens on port { $port } · { $n ->
        [one] { $n } connection
       *[other] { $n } connections
    } · ↑ { $up } ↓ { $down }
tunnel-local = Local forwarding
tunnel-local_hint = Connections to the local port are passed by the server to the target below.
tunnel-local_port = Local port
tunnel-new_title = Add port forwarding
tunnel-on_server = server
tunnel-port_auto = auto
tunnel-remote = Remote forwarding
tunnel-remote_hint = Connections to a port on the server come back over SSH to this computer and go on to the target below. For example, let the server use a proxy on this computer, or reach a development server running here.
tunnel-retry = Retry
tunnel-server_port = Server port
tunnel-server_port_any = Leave empty to let the server pick a free port; it shows in the status once started.
tunnel-server_shared = Allow other computers
tunnel-server_shared_short = Open on the server
tunnel-server_shared_warn = Other computers that reach this server can then reach the target on this computer through this port. Turn this on with care. The server also needs GatewayPorts, or it still listens only for itself.
tunnel-shared = Allow the local network
tunnel-shared_short = Shared on the network
tunnel-shared_warn = Other computers on the local network can then reach the server's side through this port. Only turn this on in a trusted network.
tunnel-start = Start
tunnel-starting = Starting…
tunnel-status = { $n ->
        [one] { $n } forwarding running
       *[other] { $n } forwardings running
    }
tunnel-stop = Stop
tunnel-stopped = Stopped
tunnel-tab = Port forwarding
tunnel-target_failed = { $target }: { $error }
tunnel-target_refused = { $target } refused the connection
tunnel-title = Port forwarding
tunnel-to_hint = The target is resolved by the server: 127.0.0.1 is the server itself.
tunnel-to_host = Target host (as the server sees it)
tunnel-to_port = Target port
tunnel-waiting = Starts once connected

## System monitor

sysinfo-col_cpu = CPU
sysinfo-col_memory = Memory
sysinfo-col_name = Name
sysinfo-col_pid = PID
sysinfo-col_user = User
sysinfo-container = Container
sysinfo-container_tip = This machine is a container: the CPU and memory shown are usually the host's.
sysinfo-cores = { $n ->
        [one] 1 core
       *[other] { $n } cores
    }
sysinfo-cpu = CPU
sysinfo-cpu_split = User { $user } · System { $system } · I/O wait { $iowait }
sysinfo-disks = Disks
sysinfo-disks_none = No disks found
sysinfo-every = Every { $n } s
sysinfo-io = Read { $read } · Write { $write }
sysinfo-load = Load { $a } · { $b } · { $c }
sysinfo-measuring = Measuring…
sysinfo-mem_more = Available { $available } · Cache { $cache }
sysinfo-mem_used = Used { $used } / { $total }
sysinfo-memory = Memory
sysinfo-more_disks = { $n } more
sysinfo-more_net = { $n ->
        [one] 1 more interface
       *[other] { $n } more interfaces
    }
sysinfo-net_none = No interface has carried traffic
sysinfo-net_total = Received { $rx } · Sent { $tx }
sysinfo-network = Network
sysinfo-no_answer = The server did not answer the sampling command within 15 seconds.
sysinfo-no_sh = Could not run sh on the server (it may be a Windows server). Only Linux servers are supported for now.
sysinfo-no_swap = No swap
sysinfo-processes = Processes
sysinfo-procs_wait = Shown after the next sample.
sysinfo-reading = Reading…
sysinfo-restart = Start again
sysinfo-secs = { $n } s
sysinfo-sort_cpu = CPU
sysinfo-sort_memory = Memory
sysinfo-steal = Stolen { $v }
sysinfo-stopped = Sampling stopped (exit code { $code }).
sysinfo-stopped_said = Sampling stopped (exit code { $code }): { $said }
sysinfo-swap = Swap { $used } / { $total }
sysinfo-tab = Info
sysinfo-tasks = { $all ->
        [one] { $all } process
       *[other] { $all } processes
    }, { $running } running
sysinfo-title = System info
sysinfo-unsupported = Only Linux servers are supported for now; this one runs { $os }.
sysinfo-up_days = Up { $d } d { $h } h
sysinfo-up_hours = Up { $h } h { $m } min
sysinfo-up_minutes = Up { $m } min

## Snippets

snippet-add_title = Add snippet
snippet-auto_run = Run automatically
snippet-auto_run_warn = Run risky commands by hand
snippet-command = Command
snippet-command_placeholder = e.g. tail -n {"{{"}lines:100{"}}"} -f {"{{"}file{"}}"}
snippet-copy_name = { $name } copy
snippet-edit_title = Edit snippet
snippet-group = Group
snippet-manual_note = Sent to the terminal; you press Enter
snippet-multiline_note = Multi-line commands are sent whole, as a paste; a few shells without bracketed paste run each line.
snippet-name = Name
snippet-name_placeholder = e.g. Follow log
snippet-no_secrets = Snippets are saved as plain text in snippets.toml. Use variables, not passwords.
snippet-note = Note (optional)
snippet-required = Fill in both the name and the command.
snippet-vars_found = Filled in when sending: { $vars }
snippet-vars_hint = Insert variables with {"{{"}name{"}}"}, defaults with {"{{"}port:22{"}}"}; you fill them in when sending.
snippets-delete = Delete
snippets-delete_group = Delete group
snippets-delete_group_body = { $n ->
        [one] Its { $n } snippet is deleted with it.
       *[other] Its { $n } snippets are deleted with it.
    }
snippets-delete_group_title = Delete the group “{ $name }”?
snippets-delete_title = Delete the snippet “{ $name }”?
snippets-duplicate = Duplicate
snippets-edit = Edit
snippets-empty = No snippets in this group yet
snippets-example_disk = Disk space
snippets-example_group = Common
snippets-example_log = Follow a log
snippets-example_memory = Memory
snippets-move_to = Move to
snippets-new = New snippet
snippets-new_group = New group
snippets-no_match = No matching snippets
snippets-no_target = Pick a terminal first
snippets-rename_group = Rename group
snippets-search = Search snippets
snippets-send = Send
snippets-send_to = Send to: { $target }
snippets-tab = Snippets
snippets-target_closed = { $target } (disconnected); pick a connected terminal
snippets-variables = Variables

## Settings

settings-about_sub = Version, data directory and the components Tarnwick Terminal is built from.
settings-align = Alignment
settings-app_icon = App icon
settings-app_icon_change = Change picture…
settings-app_icon_classic = Classic >_
settings-app_icon_custom = Custom
settings-app_icon_sub = The icon of windows, the taskbar and Alt+Tab. On Wayland, desktops show the icon of the installed desktop entry instead.
settings-app_icon_sub_mac = The icon of the Dock and the app switcher.
settings-app_icon_tarnwick = Tarnwick
settings-app_icon_upload = Upload a picture…
settings-apply = Apply
settings-auto_reconnect = Reconnect after a lost connection
settings-auto_reconnect_sub = After the network drops or the computer wakes up (terminals and file panels). You get a new shell; programs that were running do not survive.
settings-background_sub = The background image is drawn behind all panes. The readability scrim lays the terminal background color over it to keep text clear.
settings-bg = Background
settings-bg_change = Change…
settings-bg_color = Color
settings-bg_color_bad = Enter a color like #RRGGBB.
settings-bg_color_value = Color
settings-bg_image = Image
settings-bg_load_failed = Cannot read the image: { $error }
settings-bg_shown_failed = The background picture cannot be shown: { $reason }
settings-bg_not_picture = { $name } is not a picture: { $reason }
settings-bg_too_large = { $name } is too large (at most { $pixels } pixels)
settings-bg_no_image = No image chosen yet
settings-bg_none = None
settings-bg_pick = Choose image…
settings-bg_remove = Remove
settings-builtin = Built in
settings-cancel = Cancel
settings-compat_render = Compatible rendering
settings-compat_render_restart = Restart Tarnwick Terminal to switch the rendering.
settings-compat_render_sub = Draw without the graphics card's advanced features. Try it when windows stay blank or flicker.
settings-components = Third-party components
settings-config_sub = The settings dialog and this file share the same settings. Saving the file reloads it.
settings-confirm_close_tab = Confirm before closing a connected tab
settings-confirm_close_ws = Confirm before closing a workspace
settings-confirm_close_ws_sub = All its connections are closed
settings-connect_timeout = Connect timeout
settings-connect_timeout_hint = How long to try reaching a server
settings-contrast = Text contrast with the current scheme is { $ratio }:1, { $verdict }.
settings-contrast_good = clear
settings-contrast_low = low; consider a stronger scrim
settings-contrast_ok = readable
settings-copy_ctrl_c = Ctrl+C on a selection
settings-copy_ctrl_c_hint = Ctrl+C copies while text is selected and interrupts otherwise. Ctrl+Shift+C works too.
settings-copy_ctrl_shift = Ctrl+Shift+C
settings-copy_ctrl_shift_hint = Select text, then press Ctrl+Shift+C.
settings-copy_mode = Copy with
settings-copy_paste = Copy and paste
settings-copy_select = Selecting
settings-copy_select_hint = Text selected with the mouse is copied. Ctrl+Shift+C works too.
settings-crash_reports = Crash reports
settings-crash_reports_sub = { $n } in the log folder's crashes; never uploaded.
settings-cursor = Cursor style
settings-cursor_bar = Bar
settings-cursor_blink = Blinking cursor
settings-cursor_blink_hint = Programs can still ask for blinking (vim insert mode, say)
settings-cursor_block = Block
settings-cursor_section = Cursor
settings-cursor_underline = Underline
settings-debug_log = Debug logging
settings-debug_log_sub = Record more detail, plus frame-time statistics every 10 seconds
settings-diag_bool = Line { $line }: { $key } needs true or false. It was not applied; other settings still are.
settings-diag_buttons = Line { $line }: { $key } needs a list of buttons, each with id, icon, label, action (only web for now) and url. It was not applied; other settings still are.
settings-diag_color = Line { $line }: { $key } needs a color like #RRGGBB. It was not applied; other settings still are.
settings-diag_extensions = Line { $line }: { $key } needs a list of extensions, each with id and allow (the permissions granted). It was not applied; other settings still are.
settings-diag_key = Line { $line }: { $key } needs a key with Ctrl, Alt or Cmd (like ctrl+shift+t), or F1–F24 alone. It was not applied; other settings still are.
settings-diag_list = Line { $line }: { $key } needs a list of names, like ["a", "b"]. It was not applied; other settings still are.
settings-diag_one_of = Line { $line }: { $key } must be one of { $options }. It was not applied; other settings still are.
settings-diag_profiles = Line { $line }: { $key } needs a list of profiles, each with an id and a command (name, dir, icon and env are optional). Not applied; the other settings work as usual.
settings-diag_range = Line { $line }: { $key } needs a number from { $min } to { $max }. It was not applied; other settings still are.
settings-diag_text = Line { $line }: { $key } needs text. It was not applied; other settings still are.
settings-diagnostics_sub = For troubleshooting and performance tests. Logs never contain passwords, passphrases or terminal text.
settings-fallback = Fallback font
settings-fallback_system_off = The system picks fonts for characters the chosen fonts lack.
settings-file_icons = File manager icons
settings-file_icons_hint = The three color sets tell files apart by name and extension; plain tells them apart by kind (code, image, archive, key, …) in the interface icon pack chosen above.
settings-file_icons_plain = Plain (follows the interface icons)
settings-filter_all = All { $n }
settings-filter_dark = Dark
settings-filter_light = Light
settings-fit = Fit
settings-fit_contain = Fit inside
settings-fit_cover = Fill and crop
settings-fit_original = Original size
settings-fit_stretch = Stretch
settings-focus_frame = Highlight the active pane
settings-focus_frame_color = Frame color
settings-focus_frame_mine = Custom
settings-focus_frame_sub = A colored frame marks the pane that takes your typing; snippets go to its terminal. Turned off, the snippet panel still names the terminal it sends to at the top.
settings-focus_frame_theme = Theme
settings-font_bundled = bundled
settings-font_cjk = Chinese font
settings-font_cjk_hint = Chinese, and characters the font lacks
settings-font_cjk_missing = “{ $name }” is not installed; the system picks a font for Chinese.
settings-font_family = Font
settings-font_loading = Reading installed fonts…
settings-font_missing = “{ $name }” is not installed; terminals use { $fallback }.
settings-font_none_found = No matching fonts
settings-font_not_mono = not monospaced
settings-font_not_mono_warn = Not a monospaced font: characters still sit on the grid, but their widths vary and text may look sparse.
settings-font_reset = Reset font
settings-font_search = Search fonts
settings-font_size = Size
settings-font_size_hint = Ctrl+wheel in a terminal zooms it for now
settings-font_sub = The font of terminals and the remote file editor.
settings-font_system = System default
settings-for_dark = Dark
settings-for_light = Light
settings-frame_stats = Show frame times
settings-frame_stats_sub = Show per-frame draw times in the window corner
settings-general_sub = Settings for the whole program that belong to no single feature.
settings-icon_color = Toolbar and title bar icon color
settings-icon_color_bright = Brighter
settings-icon_color_custom = Custom
settings-icon_color_editing = { $name } color
settings-icon_color_export = Export colors…
settings-icon_color_export_failed = Export failed: { $error }
settings-icon_color_exported = Exported to { $file }
settings-icon_color_gray = Gray
settings-icon_color_hint = By tool: each tool has its own color, which you can change one by one; the title bar stays neutral. Custom: one color for the toolbars and the title bar.
settings-icon_color_import = Import colors…
settings-icon_color_import_failed = Import failed: { $error }
settings-icon_color_imported = Imported from { $file }. Click Apply or Save to use the colors.
settings-icon_color_reset = Reset
settings-icon_color_tool = By tool
settings-icon_color_tools_hint = Click a tool to change its color. A dot marks the changed ones; the others use the theme's color.
settings-icon_color_unified = Color
settings-icon_pack_list = Icon packs
settings-icon_pack_note = Window buttons (minimize, maximize, close) always use the built-in icons. Where each icon pack comes from and its license: About → Third-party licenses.
settings-icon_pack_own = Tarnwick (built in)
settings-icon_pack_style = Style
settings-icon_pack_sub = Use another icon set, or change the color of the toolbar and title bar icons.
settings-icons_sub = The icon shown in the title bar, the taskbar and when switching windows.
settings-icons_sub_mac = The icon shown in the Dock and when switching apps.
settings-img_blur = Image blur
settings-img_opacity = Image opacity
settings-in_use = In use
settings-keepalive = Keepalive interval
settings-keepalive_hint = Ask the server now and then whether it is still there
settings-keepalive_max = Missed keepalives
settings-keepalive_none_note = No keepalives: a lost network may go unnoticed for a long time, and reconnecting by itself waits for it.
settings-keepalive_note = About { $secs ->
        [one] { $secs } second
       *[other] { $secs } seconds
    } without an answer counts as a lost connection; reconnecting by itself relies on this.
settings-keepalive_off = Off
settings-known_hosts_sub = Server fingerprints you have trusted, checked on every connection.
settings-language = Interface language
settings-language_auto = System
settings-language_forced = This run uses { $language }, as the command line asks. The choice here applies when Tarnwick Terminal starts without it.
settings-language_note = Applies after restarting Tarnwick Terminal.
settings-legacy = Old servers
settings-legacy_hint = Also offer old algorithms no longer considered safe; only for old devices
settings-legacy_on_warn = SHA-1 key exchange, ECDH NIST curves, CBC ciphers and HMAC-SHA1 are allowed. They are only used when a server supports nothing newer.
settings-letter_spacing = Letter spacing
settings-ligatures = Ligatures
settings-ligatures_hint = Show -> != >= and the like as one symbol
settings-line_height = Line height
settings-line_height_hint = Times the size
settings-lines = lines
settings-local_add = New profile
settings-local_bad_env = Write each environment variable as NAME=value.
settings-local_command = Command line
settings-local_command_hint = e.g. pwsh.exe -NoLogo
settings-local_copy = Duplicate
settings-local_copy_name = { $name } copy
settings-local_delete = Delete
settings-local_dir = Starting folder
settings-local_dir_hint = Empty = your home folder
settings-local_edit = Edit
settings-local_env = Environment variables
settings-local_env_hint = One per line: NAME=value
settings-local_form_edit = Edit profile
settings-local_form_new = New profile
settings-local_found = Found
settings-local_help = Profiles found here cannot be deleted, only turned off; to change one, duplicate it and edit the copy.
settings-local_icon = Icon
settings-local_missing = Fill in both the name and the command line.
settings-local_name = Name
settings-local_rescan = Look again
settings-local_set_default = Make default
settings-local_sub = Terminals that run on this computer: the ones found here and your own. Drag to reorder.
settings-log_default = Default
settings-log_dir = Session logs
settings-log_dir_hint = Logged sessions go here, named “machine_date-time.log”.
settings-log_open = Open
settings-log_pick = Choose…
settings-log_raw = Keep raw bytes
settings-log_raw_hint = Keep what arrives as it is (with colors and other control sequences, for replaying with cat); off keeps the text without them.
settings-log_timestamps = Time each line
settings-log_timestamps_hint = Each line of a text log begins with its time.
settings-material = Window material
settings-material_acrylic = Acrylic
settings-material_no_compositor = No compositor is running, so windows stay opaque: Transparent and Acrylic need a compositing window manager.
settings-material_opaque = Opaque
settings-material_transparent = Transparent
settings-mini_mode = Interface
settings-mini_mode_sub = Every window switches together. Into Mini mode each window keeps its current workspace; the others open in windows of their own.
settings-mini_startup = A new window opens
settings-mini_startup_center = Connection center
settings-mini_startup_conn = Connection
settings-mini_startup_gone = (deleted connection)
settings-mini_startup_local = Default local terminal
settings-mini_startup_saved = A saved connection
settings-mini_startup_sub = In Mini mode, at start and for every new window.
settings-mini_sub = Just the tab strips and terminals, like Windows Terminal. Switch with the button at the top right of the title bar or from the menu behind the icon at the top left.
settings-mode_mini = Mini mode
settings-mode_workbench = Workbench
settings-mouse_programs = When a program uses the mouse (tmux, vim, htop, herdr…), clicks, drags and the wheel go to it; hold Shift for Tarnwick Terminal's selection and menu.
settings-mouse_sub = How to copy and paste in a terminal, and what right click and the wheel do.
settings-nav_about = About
settings-nav_advanced = Advanced
settings-nav_appearance = Appearance
settings-nav_background = Background & transparency
settings-nav_config = Config & data
settings-nav_connection = Connection
settings-nav_diagnostics = Diagnostics
settings-nav_extensions = Extensions
settings-nav_font = Font & cursor
settings-nav_general = General
settings-nav_icon_pack = Interface icons
settings-nav_icons = App icon
settings-nav_keys = Shortcuts
settings-nav_known_hosts = Known hosts
settings-nav_local = Local terminals
settings-nav_mini = Mini mode
settings-nav_mouse = Mouse & clipboard
settings-nav_programs = Program permissions
settings-nav_proxies = Proxies
settings-nav_rail = Toolbars & title bar
settings-nav_schemes = Color schemes
settings-nav_security = Security
settings-nav_ssh = SSH
settings-nav_terminal = Terminal
settings-nav_terminal_basic = Basics
settings-nav_vault = Vault
settings-nav_workspace = Workspace
settings-no_match = No matching settings
settings-opaque_inactive = Opaque when inactive
settings-open_editor = Open in editor
settings-open_folder = Open folder
settings-option_as_meta = Option as Meta
settings-option_as_meta_sub = The Option key sends Esc-prefixed keys in terminals, as Alt does elsewhere, instead of typing special characters.
settings-panels_follow = Panels follow the terminal scheme
settings-panels_follow_sub = File, port forwarding and snippet panels use the terminal scheme's background and text.
settings-parse_error = Syntax error on line { $line }: { $message }. The last valid settings stay in use and the dialog cannot save until it is fixed.
settings-parse_error_at = Syntax error on line { $line }, column { $column }: { $message }. The last valid settings stay in use and the dialog cannot save until it is fixed.
settings-read_error = settings.toml could not be read: { $why }. The last valid settings stay in use and the dialog cannot save until it is fixed.
settings-paste_ctrl_v = Ctrl+V
settings-paste_middle = Middle click
settings-paste_more = Also paste with
settings-paste_more_hint = Ctrl+Shift+V always works; Shift+right click always opens the menu.
settings-paste_right = Right click
settings-platform = Platform support
settings-platform_note = Acrylic: Windows uses Acrylic, macOS its blur material. On Linux it depends on the compositor. Unsupported effects step down automatically.
settings-popups_translucent = Translucent dialogs and menus
settings-popups_translucent_sub = Settings, dialogs and menus stay a little more opaque than the window, for reading.
settings-preview = Preview
settings-preview_note = The preview uses the current scheme. Acrylic blurs the desktop behind the window; image blur only affects the background image.
settings-problems = Values in settings.toml that were not applied: { $n }.
settings-problems_show = Show
settings-problems_syntax = settings.toml has a syntax error; the last valid settings stay in use.
settings-problems_toast = Some values in settings.toml were not applied.
settings-program_colors = Use colors set by programs
settings-program_colors_sub = Programs such as herdr set their own background, text and cursor colors; off: always the color scheme's.
settings-programs_sub = Whether programs running in a terminal may change colors and write this computer's clipboard.
settings-proxies_sub = Proxies connections can go through. Adding, editing and deleting take effect at once.
settings-rail_add = Add a button
settings-rail_add_line = Add a line
settings-rail_delete = Delete
settings-rail_edit = Edit
settings-rail_extension = Extension
settings-rail_form_edit = Edit button
settings-rail_form_new = New button: open a web page
settings-rail_icon = Icon
settings-rail_label = Name
settings-rail_label_hint = e.g. Grafana
settings-rail_left = Left toolbar
settings-rail_missing = Fill in the name and the address.
settings-rail_opens = Opens { $url }
settings-rail_reserved = Reserved, does nothing yet
settings-rail_reset = Restore defaults
settings-rail_right = Right toolbar
settings-rail_show = Show
settings-rail_sub = The buttons of the two toolbars and the title bar: drag to reorder, toolbar buttons also to the other toolbar; switched-off ones are hidden, and you can add your own.
settings-rail_url = Address
settings-rail_url_hint = e.g. 192.168.1.10:3000
settings-remote_copy = Remote copy (OSC 52)
settings-remote_copy_allow = Allow
settings-remote_copy_ask = Ask once per server
settings-remote_copy_local = Local terminals
settings-remote_copy_local_sub = The remembered choice for local terminals when asking (saved connections: edit the connection).
settings-remote_copy_off = Off
settings-remote_copy_sub = Programs on a server (vim, tmux, …) copying to this computer's clipboard. Programs can never read the clipboard.
settings-restore = Restore last workspaces at start
settings-restore_always = Always
settings-restore_ask = Ask
settings-restore_never = Never
settings-restore_sub = Brings back the windows, workspaces and tabs from last time. Terminals connect when you press Enter; their contents are not saved.
settings-right_menu = Right click opens the menu
settings-right_menu_sub = When off, a right click does nothing (or pastes, if that is on). Shift+right click always opens the menu.
settings-save = Save
settings-save_blocked = The settings file has a syntax error, so it cannot be saved. See the Config & data page.
settings-save_blocked_keys = Saved, except { $keys }: settings.toml holds something else where they go.
settings-save_failed = Saving failed: { $error }
settings-schemes_note = Your own schemes are TOML files in the schemes folder of the config directory, one per scheme; they can be edited by hand too.
settings-schemes_sub = Colors of the interface and the terminals.
settings-scrim = Readability scrim
settings-scrim_sub = Terminal background on top
settings-scrollback = Scrollback
settings-scrollback_bad = Enter a whole number from 0 to 1000000.
settings-search = Search settings
settings-section_background = Background
settings-section_text = Text
settings-section_window = Window
settings-smooth_cursor = Smooth cursor
settings-smooth_cursor_hint = The cursor glides to where you type or move in 90 ms; long jumps, history and IME composition stay instant
settings-ssh_sub = Timeouts, keepalive, terminal type, old servers and reconnecting. Changes apply to connections made afterwards.
settings-term = Terminal type
settings-term_follow = Follow light / dark
settings-term_hint = The TERM the server is told
settings-term_scheme = Terminal colors
settings-terminal_sub = How much scrollback a terminal keeps. The cursor is under Appearance → Font & cursor, copying and pasting under Mouse & clipboard.
settings-text_boost = Text boost
settings-text_boost_sub = Raise it when text is hard to read over transparency or an image.
settings-theme_dark = Dark
settings-theme_light = Light
settings-theme_system = System
settings-title = Settings
settings-titlebar_fixed = The program icon, the tabs and the window buttons always show.
settings-titlebar_mini = Mini mode title bar
settings-titlebar_workbench = Workbench title bar
settings-ui_theme = Interface theme
settings-unit_seconds = { " " }s
settings-unit_times = { " " }times
settings-version = Version { $version }
settings-wheel_zoom = Ctrl+wheel zoom
settings-wheel_zoom_sub = Makes the current terminal's text bigger or smaller for now.
settings-win_opacity = Window opacity
settings-workspace_sub = Whether to restore your last workspaces at start, and to ask before closing a workspace or a connected tab.

## Shortcuts

keys-change = Change
keys-clash = { $key } is already used for “{ $name }”.
keys-clear = Clear
keys-clear_all = Clear all
keys-fixed_copy_paste = Terminal copy and paste (always; Cmd+C / V on macOS)
keys-fixed_editor_find = Remote file editor: find
keys-fixed_editor_save = Remote file editor: save
keys-fixed_files = File panel: rename, refresh, delete
keys-fixed_files_nav = File panel: up a folder, select all
keys-fixed_reconnect = A disconnected terminal: reconnect, stop reconnecting by itself
keys-fixed_title = Fixed keys
keys-fixed_zoom = Terminal: larger or smaller font for now
keys-ime_note = Input methods see keys first: when a shortcut does nothing, an input method probably took it (Microsoft Pinyin and Sogou use Ctrl+Shift+F to switch simplified / traditional). Turn that off in the input method's settings, or choose another key.
keys-ime_takes = Chinese input methods use { $key } (Microsoft Pinyin and Sogou switch simplified / traditional or Chinese / English with it). With one on, the key never reaches a terminal; choose another key, or turn that off in the input method's settings.
keys-move = Use it here instead
keys-need_modifier = A shortcut needs Ctrl, Alt or Cmd, or is F1–F12 alone; plain letters, digits or Enter would get in the way of typing.
keys-none = Not set
keys-none_found = No matching commands
keys-preset_apply = Use them
keys-preset_done = { $n ->
        [one] { $n } shortcut set; it takes effect when you save or apply.
       *[other] { $n } shortcuts set; they take effect when you save or apply.
    }
keys-preset_replace = { $n ->
        [one] This replaces { $n } shortcut you have set.
       *[other] This replaces { $n } shortcuts you have set.
    }
keys-preset_wt = Use Windows Terminal's keys
keys-preset_wt_tip = Set the usual shortcuts in one go: Ctrl+Shift+T new tab, Ctrl+Tab next tab, Ctrl+Shift+W close tab and so on. Change or clear any of them afterwards.
keys-press = Press the shortcut… (Esc cancels)
keys-search = Search commands or keys
keys-set = Set
keys-sub = A shortcut for every command (none by default; they work in the main and detached windows, not while a dialog is open).
keys-terminal_uses = Programs in a terminal use { $key } too (bash, vim, emacs…). Once set, pressing it in a terminal runs this command instead of reaching the program.

## Color schemes

scheme-ansi_black = Black
scheme-ansi_blue = Blue
scheme-ansi_colors = ANSI 16 colors
scheme-ansi_cyan = Cyan
scheme-ansi_green = Green
scheme-ansi_magenta = Magenta
scheme-ansi_red = Red
scheme-ansi_white = White
scheme-ansi_yellow = Yellow
scheme-background = Background
scheme-base_colors = Base colors
scheme-based_on = Based on { $name }
scheme-bright = Bright
scheme-bright_color = Bright { $color }
scheme-contrast_low = Text contrast is only { $ratio }:1 and may be hard to read (4.5:1 or more is advised).
scheme-contrast_ok = Text contrast { $ratio }:1: easy to read.
scheme-copy = Copy
scheme-copy_edit = Copy and change
scheme-copy_name = { $name } (copy)
scheme-cursor = Cursor
scheme-delete = Delete
scheme-delete_body = Its file is deleted. Where it is in use, Tarnwick Dark / Light takes over.
scheme-delete_title = Delete the scheme “{ $name }”?
scheme-edit = Edit
scheme-edit_title = Edit scheme
scheme-err_format = Not a terminal scheme file Tarnwick Terminal reads (Windows Terminal, iTerm2, Ghostty, Kitty, Alacritty and Tarnwick Terminal scheme files are).
scheme-err_missing = The color “{ $color }” is missing.
scheme-err_invalid = The color “{ $color }” is not a color: write it as #rrggbb.
scheme-err_name_control = The name holds a control character (such as a line break).
scheme-err_no_name = The scheme has no name: add a line such as name = "My scheme".
scheme-err_syntax = The file is not valid { $notation }.
scheme-err_syntax_at = The file is not valid { $notation } at line { $line }, column { $column }.
scheme-err_too_deep = The file is nested too deeply to be a scheme.
scheme-err_syntax_why = The file is not valid { $notation }: { $why }.
scheme-err_syntax_at_why = The file is not valid { $notation } at line { $line }, column { $column }: { $why }.
scheme-why_json_end = the text ends before the JSON does
scheme-why_json_string = a string is not valid or not closed
scheme-why_json_value = a value is not valid (a text needs double quotes)
scheme-why_json_token = a value, comma, colon or bracket is missing or out of place
scheme-why_xml_tag = a tag is not closed with >
scheme-why_xml_element = <{ $name }> is not closed
scheme-export = Export as Windows Terminal JSON
scheme-exported = Exported to { $file }.
scheme-file_problem = Cannot read { $file }: { $error }
scheme-filter_mine = Mine { $n }
scheme-foreground = Foreground
scheme-hex_invalid = Not a color: type # and six hex digits, such as #1E90FF.
scheme-import = Import…
scheme-import_as = saved as “{ $name }”
scheme-import_failed = { $file }: { $error }
scheme-import_found = { $n ->
        [one] { $n } scheme found; tick it to import.
       *[other] { $n } schemes found; tick the ones to import.
    }
scheme-import_go = Import { $n }
scheme-import_none = The chosen files hold no scheme Tarnwick Terminal can import.
scheme-import_overwrite = Replace my schemes of the same name
scheme-import_replaces = replaces your scheme of that name
scheme-import_title = Import terminal schemes
scheme-mine = Mine
scheme-mine_empty = No schemes of your own yet: import one or make a new one.
scheme-name = Name
scheme-name_empty = Please enter a name.
scheme-name_taken = There is already a scheme called “{ $name }”.
scheme-new = New scheme
scheme-new_title = New scheme
scheme-normal = Normal
scheme-restore = Restore base colors
scheme-save = Save scheme
scheme-save_failed = Could not save the scheme: { $error }
scheme-selection = Selection
scheme-suits = Suits

## Icons

icon_colors-bad_syntax = This is not a TOML file.
icon_colors-bad_value = The value of { $key } is not valid.
icon_colors-empty = The file has no colors (no color, custom or tools).
icon_colors-too_big = The file is too large to be a color file.
icon_crop-preview = At small sizes
icon_crop-reset = Reset
icon_crop-subtitle = Drag the picture to choose, zoom with the wheel or the buttons; the square is the icon.
icon_crop-title = Crop the app icon
icon_crop-zoom_in = Zoom in
icon_crop-zoom_out = Zoom out
icon_style-bold = Bold
icon_style-duotone = Duotone
icon_style-fill = Fill
icon_style-light = Light
icon_style-regular = Regular
icon_style-rounded = Rounded
icon_style-rounded_fill = Rounded fill
icon_style-sharp = Sharp
icon_style-sharp_fill = Sharp fill
icon_style-thin = Thin

## Extensions

ext-add_example = Add the example extensions
ext-ask_answer = Answer
ext-ask_from = From the extension “{ $name }”
ext-ask_waiting = It has a question for you.
ext-asks = It uses:
ext-confirm = Turned on, it can:
ext-consent_accept = Turn on
ext-consent_changed = This extension's files changed since it was last confirmed (an update, for example); confirm it again.
ext-consent_copy = Copy
ext-consent_limits = Limits in place: only what you allow; no access to the passwords and keys saved in the vault; no logging in for you; each script run has a time and memory limit; changed files need confirming again.
ext-consent_no_perms = It needs no permissions.
ext-consent_phrase = I understand the security risks and want to continue
ext-consent_risk = unknown security risks may still remain
ext-consent_title = Turn on “{ $name }”
ext-consent_trust = Only turn on extensions from sources you trust.
ext-consent_type = Type the sentence below to confirm:
ext-consent_warning = We have put many safety limits in place, but { $risk }.
ext-error = The extension could not open: { $error }
ext-folder = Folder { $id }
ext-folder_help = Extensions folder: { $dir }
ext-howto = One folder per extension: extension.toml (name, icon, entry page or script, permissions) and its web or script files, which call Tarnwick Terminal through tarnwick.*. See the example extensions and docs/extensions.md.
ext-installed = { $n } installed
ext-no_page = This extension has no page to show.
ext-none = No extensions yet; add the examples to try them.
ext-open_changed = The extension's files changed after you confirmed them, so it was not opened. Confirm it again in Settings → Extensions.
ext-open_dir = Open the extensions folder
ext-perm_connections = See saved connections (names, addresses, user names; no passwords)
ext-perm_exec = Run commands on connected machines
ext-perm_terminal = Open terminals and send text to the target terminal
ext-perm_terminals = See the servers' terminals in every window and send text to the ones named
ext-problem = { $folder }: { $why }
ext-in_manifest = extension.toml: { $why }
ext-in_manifest_line = extension.toml, line { $line }: { $why }
ext-in_manifest_at = extension.toml, line { $line }, column { $column }: { $why }
ext-why_folder_name = the folder name “{ $name }” cannot be an extension id: use lowercase letters, digits and -
ext-why_unreadable = cannot be read ({ $error })
ext-why_too_large = larger than 64 MB
ext-why_not_utf8 = not UTF-8 text
ext-why_not_text = { $key } must be a string
ext-why_not_texts = { $key } must be an array of strings
ext-why_not_whole = { $key } must be a whole number from 0 to { $max }
ext-why_unknown_key = unknown key “{ $key }”
ext-why_not_table = { $key } must be a table
ext-why_trigger_array = trigger must be an array of tables, written [[trigger]]
ext-why_no_name = the key “name” is missing
ext-why_no_kind = a trigger has no “kind”
ext-why_permission = unknown permission “{ $value }” (one of: connections, exec, terminal, terminals)
ext-why_outside = { $field } “{ $value }” must be a file inside the folder
ext-why_not_found = { $field } “{ $value }” not found
ext-why_link = { $field } “{ $value }” must be a file inside the folder, not a link
ext-why_not_js = script “{ $value }” must be a .js file
ext-why_no_entry = entry “index.html” not found (or set script)
ext-why_needs_script = a trigger runs a script: set script
ext-why_many_triggers = more than { $max } triggers
ext-why_minutes_for_connect = trigger { $n }: minutes is for kind = "interval"
ext-why_protocols_empty = trigger { $n }: protocols is empty
ext-why_protocol = trigger { $n }: unknown protocol “{ $value }” (one of: ssh, telnet, serial)
ext-why_empty_entry = trigger { $n }: { $key } has an empty entry
ext-why_filters_for_interval = trigger { $n }: groups, names and protocols are for kind = "connect"
ext-why_minutes_range = trigger { $n }: minutes must be 1 to 1440
ext-why_trigger_kind = trigger { $n }: unknown kind “{ $value }” (one of: interval, connect)
ext-why_folder_unreadable = the folder cannot be read ({ $error })
ext-why_many_files = more than { $max } files
ext-why_folder_too_large = its files are larger than 64 MB together
ext-why_file_unreadable = { $file } cannot be read ({ $error })
ext-why_file_changed = { $file } changed while it was read
ext-recheck = Its files changed since it was confirmed; confirm again to use it.
ext-recheck_button = Confirm again
ext-reload = Reload
ext-reload_changed = The extension's files changed after you confirmed them, so it was not reloaded. Confirm it again in Settings → Extensions.
ext-rescan = Scan again
ext-run = Run
ext-run_busy = Still running. Wait for it to end, or stop it in Settings → Extensions.
ext-run_by_connect = on connecting
ext-run_by_interval = by its interval
ext-run_changed = The extension's files changed after it was confirmed, so it did not run. Confirm it again in Settings → Extensions.
ext-run_copy = Copy log
ext-run_done = Done
ext-run_failed = Script error: { $error }
ext-not_started = The script could not be started: { $error }
ext-run_item = Run “{ $name }”
ext-run_last = Last run { $time } · took { $took } · { $outcome }
ext-run_memory = Used more than its memory limit ({ $mb } MB) and was stopped
ext-run_never = Not run yet.
ext-run_returned = Done: { $value }
ext-run_running = Running…
ext-run_save_first = Save the settings to run it.
ext-run_stop = Stop
ext-run_stopped = Stopped
ext-run_timeout = Ran longer than { $seconds } s and was stopped
ext-runs_by_itself = It runs by itself:
ext-script_info = Script { $file } · limits { $seconds } s, { $mb } MB
ext-sub = Small programs, as web page panels or JavaScript scripts. Turned on, they show up on a toolbar and in “+”, and can only do what you allow.
ext-tab = Extension
ext-trigger_off_hint = Those turned off do not run by themselves; running it by hand is not affected.
ext-unsupported = Extension panels cannot be shown inside Tarnwick Terminal on this system yet.
trigger-connect = Runs on connecting over { $protocols } to a machine { $where }
trigger-connect_any = Runs on connecting over { $protocols }
trigger-in_groups = in the group { $groups }
trigger-interval = { $minutes ->
        [one] Runs every minute
       *[other] Runs every { $minutes } minutes
    }
trigger-join = { " " }
trigger-named = named { $names }
trigger-or = { " " }or{ " " }
trigger-serial = serial

## Web pages

web-address = Type an address and press Enter
web-back = Back
web-error = { $error }
web-error_title = The page could not open
web-external = Open in the system browser
web-forward = Forward
web-reload = Reload
web-start_sub = Type an address above to open a page here.
web-start_title = Open a web page
web-starting = Opening the page…
web-tab = Web
web-unsupported = Web pages cannot be shown inside Tarnwick Terminal on this system yet; addresses open in the system browser.

## Faults of TOML files, as the readers name them

toml-not_toml = this is not valid TOML
toml-too_deep = nested deeper than { $limit } levels
toml-redefined = a key or table is given twice
toml-string = a string is not valid or not closed
toml-header = a [table] header is not valid
toml-key = a key is not valid
toml-pair = a key = value line is not complete
toml-array = an array is not valid or not closed
toml-inline_table = an inline table is not valid or not closed
toml-comment = a comment holds a character that is not allowed
toml-value = a value is not valid
toml-at = line { $line }, column { $column }: { $why }
toml-at_line = line { $line }: { $why }
file-wrong_type = “{ $key }” holds a value of the wrong type
file-bad_value = “{ $key }” holds a value that is not allowed
file-missing = “{ $key }” is missing
file-unknown_name = “{ $key }” holds a name this version does not know
file-newer = the file is from a newer Tarnwick Terminal (format { $format })
file-not_utf8 = the file is not valid UTF-8 text
file-not_found = the file does not exist
file-denied = permission denied
file-folder = a folder, not a file
file-not_folder = a file is where a folder should be
file-unwritable = a value cannot be written to the file (a text or path that is not valid UTF-8, or a number out of range)
file-not_regular = not a regular file (a pipe, a device or a socket)
file-too_large = larger than the program reads for this file
file-no_space = no space left on the disk
file-read_only = the file system is read-only
file-device = the disk reported an input/output error
file-no_locks = the file system cannot lock files
file-system = the system refused (error { $code })
file-net_refused = the connection was refused
file-net_reset = the other side reset the connection
file-net_broken = the connection broke
file-net_timed_out = the network did not answer in time
file-net_unreachable = the network or the host cannot be reached
file-no_resources = the system has no resources left for it
