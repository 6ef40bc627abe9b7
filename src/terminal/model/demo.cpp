// The workspace shown by "--demo": two servers, six tabs on two pages. Texts are in the source
// language of the catalogues; addresses come from the documentation range 192.0.2.0/24.

#include "base/log.hpp"
#include "terminal/model/pane_mins.hpp"
#include "terminal/model/workspace.hpp"

namespace tarnwick::model {
namespace {

// Text without a palette index, for the parts of a line that carry no colour of their own.
Segment plain(std::string t) { return {std::nullopt, std::move(t)}; }
Segment col(std::uint8_t c, std::string t) { return {c, std::move(t)}; }

// The "$ " is joined to the command, so an empty command still draws a prompt that waits for
// input.
Line prompt(const std::string& who, const std::string& dir, const std::string& cmd) {
  return {col(2, who), plain(":"), col(4, dir), plain("$ " + cmd)};
}

// Leaves the id unset. Machine::same_place therefore matches no two of these records, and
// panel_capable() is false for them although they are SSH.
Machine server(std::string name, std::string short_name, std::string user, std::string host,
               MachineColor color) {
  Machine m;
  m.name = std::move(name);
  m.short_name = std::move(short_name);
  m.user = std::move(user);
  m.host = std::move(host);
  m.port = 22;
  m.proto = Proto::Ssh;
  m.color = color;
  return m;
}

Demo shell_one() {
  const std::string who = "deploy@app-01", dir = "~/shop";
  Demo::Terminal t;
  // The doubled backslash puts a backslash and a "t" on the screen, as a user would type them, not
  // a tab character. The closing prompt has an empty command, so the session looks idle.
  t.lines = {
      prompt(who, dir, "git pull"),
      {plain("已经是最新的。")},
      prompt(who, dir, "docker ps --format 'table {{.Names}}\\t{{.Status}}'"),
      {col(8, "NAMES          STATUS")},
      {plain("shop-web       Up 3 days")},
      {plain("shop-worker    Up 3 days")},
      {plain("shop-redis     Up 12 days")},
      prompt(who, dir, "tail -n 5 logs/app.log"),
      {col(8, "2026-12-15 09:41:02 "), col(4, "INFO "), plain("订单服务已启动")},
      {col(8, "2026-12-15 09:41:07 "), col(4, "INFO "), plain("连接数据库成功")},
      {col(8, "2026-12-15 09:52:30 "), col(3, "WARN "), plain("支付回调响应较慢 (1840 ms)")},
      {col(8, "2026-12-15 09:53:11 "), col(1, "ERROR "), plain("库存同步失败：连接超时")},
      {col(8, "2026-12-15 09:53:12 "), col(4, "INFO "), plain("库存同步将在 30 秒后重试")},
      prompt(who, dir, ""),
  };
  return Demo{std::move(t)};
}

Demo shell_two() {
  Demo::Terminal t;
  t.lines = {
      prompt("ci@build-02", "~", "pwd"), {plain("/home/ci")}, prompt("ci@build-02", "~", "")};
  return Demo{std::move(t)};
}

// The last step has no "ok", so the tab shows a run that is still busy with step 4 of 4. Tabs 4
// and 6 both use this text.
Demo release() {
  Demo::Terminal t;
  t.lines = {
      prompt("ci@build-02", "~/release", "./release.sh v2.8.1"),
      {col(8, "[1/4] "), plain("拉取代码 … "), col(2, "ok")},
      {col(8, "[2/4] "), plain("运行测试 … "), col(2, "ok")},
      {col(8, "[3/4] "), plain("构建镜像 "), col(4, "shop/web:2.8.1"), plain(" … "), col(2, "ok")},
      {col(8, "[4/4] "), col(3, "推送中…")},
  };
  return Demo{std::move(t)};
}

Demo files(std::string path, std::vector<FileEntry> entries) {
  return Demo{Demo::Files{std::move(path), std::move(entries)}};
}

}  // namespace

// Machines come first because tabs refer to them by index, then tabs, then the pages that place
// the tab ids. Tabs 1 to 5 go on the first page and tab 6 on the second.
Workspace Workspace::demo(const layout::Rect& bounds) {
  Workspace w;
  w.title = "排查发布问题";
  w.machines.push_back(server("应用服务器", "应用", "deploy", "192.0.2.10", MachineColor::Amber));
  w.machines.push_back(server("构建服务器", "构建", "ci", "192.0.2.20", MachineColor::Blue));

  const std::string shop = "/home/deploy/shop", rel = "/home/ci/release";
  // The leading number of a Tab is an index into w.machines: 0 is the application server, 1 the
  // build server. Changing the order of the two push_back calls would move tabs to the wrong
  // machine.
  w.tabs[TabId{1}] = Tab{0, "Shell 1", shell_one(), TabKind::Terminal};
  w.tabs[TabId{2}] = Tab{0, shop,
                         files(shop, {{"logs", "-", "12-15 09:53", true},
                                      {"static", "-", "12-14 18:20", true},
                                      {"config.yaml", "842 B", "12-10 11:02", false},
                                      {"docker-compose.yml", "2.4 KB", "12-10 11:02", false}}),
                         TabKind::Files};
  w.tabs[TabId{3}] = Tab{1, "Shell 2", shell_two(), TabKind::Terminal};
  w.tabs[TabId{4}] = Tab{1, "部署", release(), TabKind::Terminal};
  w.tabs[TabId{5}] = Tab{1, rel,
                         files(rel, {{"artifacts", "-", "12-15 09:40", true},
                                     {"scripts", "-", "12-01 16:12", true},
                                     {"release.sh", "3.1 KB", "12-01 16:12", false},
                                     {"CHANGELOG.md", "18.6 KB", "12-15 09:38", false},
                                     {"VERSION", "6 B", "12-15 09:38", false}}),
                         TabKind::Files};
  w.tabs[TabId{6}] = Tab{1, "发布", release(), TabKind::Terminal};
  // Equals the highest id entered above, and has to grow with it when a tab is added here.
  w.issued = 6;

  // Keeps a reference to w.tabs, so the minimums follow the kinds of the tabs entered above. The
  // tabs must be in place before the column is added and split.
  PaneMins mins(w.tabs);
  layout::Page first(TabId{1});
  const PaneId p0{0};
  // Tab 1 already holds index 0, so tabs 2 and 3 go in at 1 and 2. Index 0 is then selected so
  // that Shell 1 is in front. The chain stops at the first step that fails.
  bool ok = first.insert_tab(p0, 1, TabId{2}).ok() && first.insert_tab(p0, 2, TabId{3}).ok() &&
            first.select_tab(p0, 0).ok();
  auto column = first.append_column(TabId{4}, bounds, mins);
  if (ok && column.ok()) {
    // The new column holds tab 4, and tab 5 goes below it. The divider then moves by a tenth of
    // the width, 160 for bounds 1600 wide.
    ok = first.split(*column, layout::Edge::Down, TabId{5}, bounds, mins).ok() &&
         first.drag_divider({}, 0, bounds, mins, bounds.width / 10).ok();
  } else {
    ok = false;
  }
  if (!ok) {
    // A window too small for the sample layout still shows every tab.
    log::debug("demo: window too small for the sample layout");
    // Some of the steps above may have succeeded, so the page is built anew. These inserts take
    // neither bounds nor minimums: tab 2 goes to index 1 and so on up to tab 5 at index 4.
    first = layout::Page(TabId{1});
    for (std::uint64_t t = 2; t <= 5; ++t) (void)first.insert_tab(p0, t - 1, TabId{t});
  }
  w.add_page("日常维护", std::move(first));
  w.add_page("部署", layout::Page(TabId{6}));
  // Pane 0 holds tab 1 in both the sample layout and the fallback, so the focus is valid either
  // way.
  w.focus = p0;
  w.active = 0;
  return w;
}

}  // namespace tarnwick::model
