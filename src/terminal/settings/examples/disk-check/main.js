// 磁盘检查：同时检查所有已连接机器的磁盘，使用率达到阈值的文件系统列出来提醒你。

const THRESHOLD = 85;
const COMMAND = "df -P -x tmpfs -x devtmpfs 2>/dev/null || df -P";
// 一次运行最多同时执行 8 条命令。
const AT_ONCE = 8;
// 通知里最多列出这么多个文件系统，其余的见日志。
const LISTED = 10;

function listed(lines) {
  if (lines.length <= LISTED) return lines.join("\n");
  return lines.slice(0, LISTED).join("\n") + "\n……另有 " + (lines.length - LISTED) + " 个，详见日志";
}

// df -P 的输出：第一行是表头；每行至少六列，第五列是使用率，第六列起是挂载点。
function fileSystems(stdout) {
  const found = [];
  for (const line of stdout.split("\n").slice(1)) {
    const cols = line.trim().split(/\s+/);
    if (cols.length < 6) continue;
    const use = parseInt(cols[4], 10);
    if (Number.isNaN(use)) continue;
    found.push({ mount: cols.slice(5).join(" "), use });
  }
  return found;
}

async function check(connection) {
  try {
    const r = await tarnwick.ssh.exec(connection.id, COMMAND, { timeout: 20 });
    if (r.code !== 0 && r.stdout.trim() === "") {
      return { connection, error: r.stderr.trim() || "退出码 " + r.code };
    }
    return { connection, systems: fileSystems(r.stdout) };
  } catch (e) {
    return { connection, error: e.message };
  }
}

export default async function main(ctx) {
  console.log("启动方式：" + ctx.trigger);
  const connected = [];
  for (const c of await tarnwick.connections.list()) {
    if (await tarnwick.ssh.connected(c.id)) connected.push(c);
  }
  if (connected.length === 0) {
    await tarnwick.ui.notify("没有已连接的机器。先连接一台服务器，再检查磁盘。");
    return;
  }

  const results = [];
  for (let i = 0; i < connected.length; i += AT_ONCE) {
    results.push(...(await Promise.all(connected.slice(i, i + AT_ONCE).map(check))));
  }

  const full = [];
  const all = [];
  let failed = 0;
  for (const r of results) {
    if (r.error !== undefined) {
      failed += 1;
      console.warn(r.connection.name + "：检查失败：" + r.error);
      continue;
    }
    for (const fs of r.systems) {
      const line = r.connection.name + " " + fs.mount + " " + fs.use + "%";
      console.log(line);
      all.push({ line, use: fs.use });
      if (fs.use >= THRESHOLD) full.push(line);
    }
  }

  const checked = results.length - failed;
  if (checked === 0) {
    await tarnwick.ui.notify(failed + " 台机器都检查失败，详见日志。");
    return;
  }
  let text;
  if (full.length > 0) {
    text = "磁盘使用率达到 " + THRESHOLD + "% 的文件系统：\n" + listed(full);
  } else {
    // 都没超过时，列出用得最多的几个，让你知道检查了什么。
    all.sort((a, b) => b.use - a.use);
    text =
      "已检查的 " + checked + " 台机器，磁盘使用率都低于 " + THRESHOLD + "%：\n" +
      listed(all.map((fs) => fs.line));
  }
  if (failed > 0) text += "\n另有 " + failed + " 台机器检查失败，详见日志。";
  await tarnwick.ui.notify(text);
}
