// 服务器状态：每 5 秒在选中的服务器上运行一条命令，读出负载、内存、磁盘和运行时间。

(function () {
  const $ = (id) => document.getElementById(id);
  const status = $("status");
  const error = $("error");
  const grid = $("grid");
  const chooser = $("connection");

  if (typeof tarnwick === "undefined") {
    status.textContent = "请在 Tarnwick Terminal 里打开这个页面。";
    return;
  }

  const COMMAND = [
    "hostname",
    "nproc 2>/dev/null || echo 1",
    "cat /proc/loadavg",
    "free -m | awk 'NR==2{print $2, $3}'",
    "df -hP / | awk 'NR==2{print $2, $3, $5}'",
    "uptime -p 2>/dev/null || uptime",
  ].join("; echo; ");

  let busy = false;

  function showError(text) {
    error.textContent = text || "";
  }

  function meter(id, fraction) {
    const bar = $(id);
    const f = Math.max(0, Math.min(1, Number.isFinite(fraction) ? fraction : 0));
    bar.style.width = (f * 100).toFixed(0) + "%";
    bar.className = f > 0.9 ? "bad" : f > 0.7 ? "warn" : "";
  }

  function chosen() {
    return chooser.value === "" ? null : chooser.value;
  }

  function show(lines) {
    const [host, cpus, loadavg, memory, disk, uptime] = lines;
    const count = Math.max(1, parseInt(cpus, 10) || 1);
    const load = (loadavg || "").split(/\s+/).slice(0, 3).map(Number);
    const [memTotal, memUsed] = (memory || "").split(/\s+/).map(Number);
    const [diskSize, diskUsed, diskPct] = (disk || "").split(/\s+/);

    $("host").textContent = host || "–";
    $("uptime").textContent = uptime || "";
    $("load").textContent = load.map((n) => n.toFixed(2)).join(" / ");
    meter("load-meter", load[0] / count);
    $("memory").textContent =
      (memUsed / 1024).toFixed(1) + " GB / " + (memTotal / 1024).toFixed(1) + " GB";
    meter("memory-meter", memUsed / memTotal);
    $("disk").textContent = (diskUsed || "–") + " / " + (diskSize || "–");
    meter("disk-meter", parseInt(diskPct, 10) / 100);
    grid.hidden = false;
    status.textContent = "更新于 " + new Date().toLocaleTimeString();
  }

  async function refresh() {
    const connection = chosen();
    if (connection === null || busy) return;
    busy = true;
    try {
      if (!(await tarnwick.ssh.connected(connection))) {
        grid.hidden = true;
        status.textContent = "还没有连接这台服务器：点“连接”。";
        showError("");
        return;
      }
      const r = await tarnwick.ssh.exec(connection, COMMAND, { timeout: 20 });
      if (r.code !== 0 && r.stdout.trim() === "") {
        showError(r.stderr.trim() || "命令失败，退出码 " + r.code);
        return;
      }
      showError("");
      show(r.stdout.split("\n").map((l) => l.trim()).filter((l) => l !== ""));
    } catch (e) {
      showError(e.message);
    } finally {
      busy = false;
    }
  }

  async function start() {
    let list;
    try {
      list = await tarnwick.connections.list();
    } catch (e) {
      status.textContent = "";
      showError(e.message);
      return;
    }
    if (list.length === 0) {
      status.textContent = "还没有已保存的连接。";
      return;
    }
    for (const c of list) {
      const option = document.createElement("option");
      option.value = String(c.id);
      option.textContent = c.name + "（" + c.user + "@" + c.host + "）";
      chooser.appendChild(option);
    }
    const last = await tarnwick.storage.get("connection");
    if (last !== null && last !== undefined && list.some((c) => String(c.id) === String(last))) {
      chooser.value = String(last);
    }
    status.textContent = "";
    refresh();
    setInterval(refresh, 5000);
  }

  chooser.addEventListener("change", () => {
    tarnwick.storage.set("connection", chooser.value);
    refresh();
  });
  $("connect").addEventListener("click", async () => {
    const connection = chosen();
    if (connection === null) return;
    try {
      await tarnwick.ssh.connect(connection);
      refresh();
    } catch (e) {
      showError(e.message);
    }
  });
  $("top").addEventListener("click", async () => {
    try {
      await tarnwick.terminal.send("htop || top", true);
    } catch (e) {
      showError(e.message);
    }
  });

  start();
})();
