// 批量发送：选几个已连接的终端，输入一条命令，一次发给它们。

const DONE = "__done__";

export default async function main() {
  const terminals = (await tarnwick.terminal.list()).filter((t) => t.state === "connected");
  if (terminals.length === 0) {
    await tarnwick.ui.notify("没有已连接的终端。先连接服务器，再批量发送。");
    return;
  }

  // 点一个终端选中它，再点一次取消；点第一项结束选择。一个都不选就是发给全部。
  const chosen = new Set();
  for (;;) {
    const first =
      chosen.size === 0
        ? { label: "全部（" + terminals.length + " 个）", value: DONE }
        : { label: "开始输入命令", value: DONE };
    const items = [first].concat(
      terminals.map((t) => ({
        label: (chosen.has(t.id) ? "✓ " : "") + t.title,
        detail: t.connection ? t.connection.name : t.protocol,
        value: t.id,
      })),
    );
    const picked = await tarnwick.ui.select("选择要发送到的终端", items, { title: "批量发送" });
    if (picked === null || picked === undefined) return;
    if (picked === DONE) break;
    if (chosen.has(picked)) chosen.delete(picked);
    else chosen.add(picked);
  }

  const command = await tarnwick.ui.prompt("要发送的命令", { title: "批量发送" });
  if (!command) return;
  const to = chosen.size === 0 ? terminals.map((t) => t.id) : Array.from(chosen);
  const ok = await tarnwick.ui.confirm("发送到 " + to.length + " 个终端：\n" + command, {
    title: "批量发送",
    ok: "发送",
  });
  if (!ok) return;
  await tarnwick.terminal.send(command, true, { to });
  console.log("已发送到 " + to.length + " 个终端");
}
