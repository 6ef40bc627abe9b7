/*
 * Produces the text of the first settings file from a table of lines, aligning the trailing
 * comments on the way. The text is built on the first call of default_file() and shared from then
 * on. SettingsFile::load writes it to disk when there is no file, and SettingsFile::reload parses
 * the same text when the file is missing, so it has to be valid TOML and state the same defaults
 * as the Settings members.
 */
#include <string>
#include <vector>

#include "config/settings_read.hpp"

namespace tarnwick::config::settings {
namespace {

// One line of the default file: its text and, when it has one, a trailing comment whose "#"
// stands in column 33 so that the comments of a section line up.
struct Line {
  // Points at a string literal, which lives as long as the program, so the table copies no text.
  // An empty string gives a blank line between sections.
  const char* text;
  // Null means that nothing is appended. An empty string would be different: the line would still
  // be padded and end in "# ".
  const char* comment = nullptr;
};

// Joins the table into one string. It has no inputs, so one call is enough and default_file()
// keeps the result.
std::string build() {
  // The order carries meaning, because a TOML key belongs to the nearest header above it: "opacity
  // = 35" is the image's opacity under [appearance.background], and "opacity = 80" is the window's
  // under [appearance.window]. An entry moved past a header changes its table. Adjacent literals
  // without a comma between them join into one line of the file, whereas a comma would turn the
  // second into the trailing comment. A value changed here must be changed in settings.hpp as
  // well, such as scrollback with its 10000.
  const std::vector<Line> lines{
      {"# Tarnwick Terminal 设置。图形界面中的修改会写回本文件，并保留注释。"},
      {"# Tarnwick Terminal settings. Changes made in the settings dialog are written back here; "
       "comments are kept."},
      {""},
      {"[general]"},
      {"language = \"auto\"", "界面语言：auto 跟随系统，或 zh-CN、en、zh-TW、ja、ko（重启后生效）"},
      {"confirm_close_workspace = true", "关闭工作区（及其全部连接）前先确认"},
      {"app_icon = \"tarnwick\"",
       "程序图标：tarnwick | classic | custom（数据目录中的 app-icon.png）"},
      {"mode = \"workbench\"", "界面模式：workbench | mini"},
      {"restore = \"ask\"", "启动时恢复上次的窗口与标签：ask | always | never"},
      {"focus_frame = true", "用彩色边框标出接收键盘输入的区域"},
      {"focus_frame_color = \"\"", "边框颜色 #RRGGBB，留空跟随主题"},
      {""},
      {"[appearance]"},
      {"theme = \"dark\"", "界面主题：dark | light | system"},
      {"# 终端配色：写一个名称表示始终用该配色；写 dark 与 light 则分别用于深色与浅色界面"},
      {"terminal_scheme = { dark = \"Tarnwick Dark\", light = \"Tarnwick Light\" }"},
      {"panels_follow_scheme = true", "文件、端口转发与片段面板使用终端配色的背景与文字"},
      {"text_boost = 0", "文字增强 0 到 100，透明或背景图上更易读"},
      {""},
      {"[appearance.background]"},
      {"kind = \"none\"", "窗口背景：none | color | image"},
      {"color = \"#111214\""},
      {"image = \"\""},
      {"fit = \"cover\"", "图片填充：cover | contain | stretch | original"},
      {"align = \"center\"",
       "对齐：top-left | top | top-right | left | center | right | "
       "bottom-left | bottom | bottom-right"},
      {"opacity = 35", "图片不透明度 0 到 100（%）"},
      {"blur = 8", "图片模糊 0 到 40（像素）"},
      {"scrim = 55", "可读性遮罩 0 到 100（%）"},
      {""},
      {"[appearance.window]"},
      {"material = \"opaque\"", "窗口材质：opaque | acrylic | transparent"},
      {"opacity = 80", "窗口不透明度 0 到 100（%）"},
      {"opaque_when_inactive = false"},
      {"translucent_popups = true", "对话框与菜单也半透明（比窗口略不透明）"},
      {""},
      {"[appearance.icons]", "界面图标包与图标颜色"},
      {"pack = \"tarnwick\"", "图标包：tarnwick 为内置，其他图标包写其 id"},
      {"style = \"regular\"", "风格：regular | thin | light | bold | fill | duotone | ..."},
      {"color = \"gray\"", "工具栏与标题栏图标颜色：gray | bright | tool | custom"},
      {"custom = \"\"", "color = custom 时使用的颜色 #RRGGBB"},
      {"tools = {}", "color = tool 时各工具的颜色，如 terminal = \"#4EC9B0\""},
      {"files = \"material\"", "文件管理器图标：material | seti | plain"},
      {""},
      {"[appearance.rail]", "左右两侧工具栏（所有窗口共用）"},
      {"left = [\"terminal\", \"files\", \"snippets\"]"},
      {"right = [\"tunnels\", \"info\", \"separator\", \"web\", \"ai\"]"},
      {"show_left = true", "显示左侧工具栏：true | false"},
      {"show_right = true", "显示右侧工具栏：true | false"},
      {"hidden = []", "不显示的按钮，如 [\"ai\"]"},
      {"# 自定义按钮：{ id = \"…\", icon = \"globe\", label = \"…\", action = \"web\", url = "
       "\"https://…\" }，在 left 或 right 中写 \"custom:<id>\" 放置"},
      {"buttons = []"},
      {""},
      {"[appearance.titlebar]", "标题栏右侧的按钮，按顺序"},
      {"# 可用项：portable | search | rail-left | rail-right | mode | settings | lock"},
      {"workbench = [\"portable\", \"search\", \"rail-left\", \"rail-right\", \"mode\", "
       "\"settings\", \"lock\"]"},
      {"mini = [\"mode\", \"settings\"]"},
      {""},
      {"[mini]", "迷你模式"},
      {"startup = \"local\"", "新窗口打开：local | center | connection:<id>"},
      {""},
      {"[terminal]"},
      {"# Ctrl+Shift+C 与 Ctrl+Shift+V 始终可复制粘贴，Shift+右键始终打开菜单"},
      {"copy = \"ctrl-shift\"", "复制方式：ctrl-shift | select | ctrl-c"},
      {"paste_ctrl_v = false", "Ctrl+V 也粘贴：true | false"},
      {"paste_right = false", "右键粘贴：true | false"},
      {"paste_middle = false", "中键粘贴：true | false"},
      {"right_click_menu = true", "右键打开菜单：true | false"},
      {"wheel_zoom = true", "Ctrl+滚轮调整字号：true | false"},
      {"scrollback = 10000", "回滚行数 0 到 1000000（行）"},
      {"cursor_style = \"bar\"", "光标形状：bar | block | underline"},
      {"cursor_blink = true", "光标闪烁：true | false"},
      {"smooth_cursor = false", "光标在 90 毫秒内滑动到新位置"},
      {"confirm_close_tab = true", "关闭已连接的标签前确认"},
      {"auto_reconnect = true", "意外断开后自动重连"},
      {"program_colors = true", "使用程序设置的文字、背景与光标颜色"},
      {"option_as_meta = false", "仅 macOS：Option 作为 Meta 键"},
      {"remote_copy = \"off\"", "程序写入剪贴板（OSC 52）：off | ask | allow"},
      {"remote_copy_local = \"ask\"", "本地终端的记住的回答：ask | allow | deny"},
      {""},
      {"[terminal.font]", "终端字体"},
      {"family = \"JetBrains Mono\""},
      {"cjk = \"\"", "中文及缺字回退字体，留空由系统选择"},
      {"size = 13", "字号 8 到 32（像素）"},
      {"line_height = 1.4", "行高 1.0 到 2.0（字号的倍数）"},
      {"letter_spacing = 0", "字间距 -2 到 8（像素）"},
      {"ligatures = false", "连字（-> != 等画成一个符号）"},
      {""},
      {"[ssh]"},
      {"connect_timeout = 20", "连接超时 5 到 120（秒）"},
      {"keepalive = 15", "保活间隔 0 到 300（秒），0 不发送"},
      {"keepalive_max = 3", "无应答保活 1 到 10 次后视为断开"},
      {"term = \"xterm-256color\"", "告知服务器的终端类型（TERM）"},
      {"legacy_algorithms = false", "同时提供已不安全的旧算法"},
      {""},
      {"[security]"},
      {"lock_after = \"30m\"", "闲置后锁定密码库：every-use | 5m | 30m | 2h | 8h | on-exit"},
      {""},
      {"[files]"},
      {"download_dir = \"\"", "下载文件夹，留空为系统下载文件夹"},
      {""},
      {"[session_log]"},
      {"dir = \"\"", "会话日志文件夹，留空为数据目录中的 session-logs"},
      {"timestamps = false", "文本日志每行以时间开头"},
      {"raw = false", "保存收到的原始字节（含控制序列）"},
      {""},
      {"[quick_connect]"},
      {"save_direct = false", "快速连接输入的主机存入连接列表"},
      {""},
      {"[sysinfo]"},
      {"interval = 2", "系统信息采样间隔 1 到 60（秒）"},
      {""},
      {"[local_terminal]", "本地终端配置"},
      {"default = \"\"", "默认配置的 id，留空为列表第一项"},
      {"order = []", "配置的显示顺序（id 列表）"},
      {"hidden = []", "不显示的已检测配置（id 列表）"},
      {"profiles = []", "自定义配置：{ id, name, command, dir, icon, env, startup }"},
      {""},
      {"[extensions]", "已启用扩展及其授权"},
      {"enabled = []"},
      {""},
      {"[keys]"},
      {"# 快捷键：命令 = 按键，例如 \"tab.close\" = \"ctrl+shift+w\"。默认没有。"},
      {"# Shortcut keys: command = key, e.g. \"tab.close\" = \"ctrl+shift+w\". None by default."},
      {""},
      {"[diagnostics]"},
      {"debug_log = false", "更详细的调试日志（从不记录密码、口令或终端文字）"},
      {"frame_stats = false", "在窗口角落显示帧时间"},
      {"compat_render = false", "仅 Windows：兼容渲染，重启后生效"},
  };
  std::string out;
  for (const auto& l : lines) {
    // A copy, since the padding and the comment are appended to it while the table stays constant.
    std::string line = l.text;
    // Entries that are themselves comments, starting with "#", have no second text and pass
    // through unpadded.
    if (l.comment) {
      // Pads to 32 characters: "language = \"auto\"" has 17 and gets 15 spaces,
      // "confirm_close_workspace = true" has 30 and gets 2. The test also guards the subtraction,
      // which is unsigned and would wrap to a huge count for a longer line; such a line gets a
      // single space and its comment starts further right. The size is in bytes, which equals
      // columns because the entries with a trailing comment have ASCII text on the left. The
      // Chinese text comes after the padding and does not disturb it.
      if (line.size() < 32)
        line.append(32 - line.size(), ' ');
      else
        line += ' ';
      line += "# ";
      line += l.comment;
    }
    out += line;
    // The last line gets its newline too, so the file ends with a complete line.
    out += '\n';
  }
  return out;
}

}  // namespace

// The reference stays valid until the program ends. A caller that wants to edit the text takes a
// copy, as reload does.
const std::string& default_file() {
  // A local static is built on first use, so it is ready even for a caller that runs during the
  // start-up of another source file, and C++ guarantees that concurrent first calls build it once.
  static const std::string text = build();
  return text;
}

}  // namespace tarnwick::config::settings
