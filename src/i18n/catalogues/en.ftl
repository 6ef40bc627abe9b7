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

## About and licenses

about-licenses = Third-party licenses
about-licenses_hint = Tarnwick Terminal includes { $n } open source components and resources (libraries, a font, terminal schemes, icons), each used under its license.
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
confirm-close_page_body = { $n ->
        [one] The session on this page will end (an SSH connection closes, a local program ends). Running programs may be interrupted.
       *[other] The { $n } sessions on this page will end (SSH connections close, local programs end). Running programs may be interrupted.
    }
confirm-close_page_title = Close layout page “{ $name }”?
confirm-close_tab_body = The connection to { $machine } ({ $address }) will be closed. Running programs may be interrupted.
confirm-close_tab_title = Close { $tab }?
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
