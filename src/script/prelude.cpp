#include "script/prelude.hpp"

namespace tarnwick::script {
namespace {

// Helpers live inside the arrow functions, so that only makeTarnwick, tarnwick, console and the
// two host functions are visible to the script.
constexpr std::string_view PRELUDE = R"js("use strict";
const makeTarnwick = (call) => {
  const t = {
    version: 1,
    info: () => call("info", {}),
    connections: { list: () => call("connections.list", {}) },
    ssh: {
      connected: (connection) => call("ssh.connected", { connection }),
      connect: (connection) => call("ssh.connect", { connection }),
      exec: (connection, command, options = {}) =>
        call("ssh.exec", { connection, command, timeout: options == null ? undefined : options.timeout }),
    },
    terminal: {
      list: () => call("terminal.list", {}),
      open: (connection) => call("terminal.open", { connection }),
      send: (text, run = false, options = {}) =>
        call("terminal.send", { text, run, to: options == null ? undefined : options.to }),
    },
    storage: {
      get: (key) => call("storage.get", { key }),
      set: (key, value) => call("storage.set", { key, value }),
    },
    ui: {
      notify: (text) => call("ui.notify", { text: String(text) }),
      openUrl: (url) => call("ui.openUrl", { url: String(url) }),
      prompt: (text, options = {}) => call("ui.prompt", { text: String(text), options }),
      confirm: (text, options = {}) => call("ui.confirm", { text: String(text), options }),
      select: (text, items, options = {}) =>
        call("ui.select", { text: String(text), items, options }),
    },
  };
  for (const part of ["connections", "ssh", "terminal", "storage", "ui"]) Object.freeze(t[part]);
  return Object.freeze(t);
};
globalThis.tarnwick = makeTarnwick(async (method, params) => {
  const sent = JSON.stringify(params == null ? {} : params);
  const answer = await __tarnwick_call(method, sent);
  if (answer.ok === false) throw new Error(answer.error);
  return answer.value;
});
globalThis.console = ((log) => {
  const text = (v) => {
    if (typeof v === "string") return v;
    if (v instanceof Error) return v.name + ": " + v.message;
    try {
      const json = JSON.stringify(v);
      return json === undefined ? "" : json;
    } catch (e) {
      return String(v);
    }
  };
  const at = (level) => (...args) => log(level, args.map(text).join(" "));
  return Object.freeze({
    log: at("info"), info: at("info"), warn: at("warn"), error: at("error"), debug: at("info"),
  });
})(__tarnwick_log);
)js";

}  // namespace

std::string_view prelude() { return PRELUDE; }

}  // namespace tarnwick::script
