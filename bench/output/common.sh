# Shared by the end-to-end benches: the built programs, a private Xvfb, and stopping by pid
# everything a run started, also when it fails or is interrupted. Sourced, not run.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build}
program=$build/bin/tarnwick-terminal
work=$(mktemp -d /tmp/tarnwick-bench.XXXXXX)
started=()

stop_started() {
  local pid
  for pid in "${started[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${started[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  started=()
}
finish() {
  stop_started
  [[ -n ${xvfb_pid:-} ]] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP

need() {
  local f
  for f in "$@"; do
    [[ -x $f ]] || command -v "$f" >/dev/null || { echo "missing: $f (build it, or scripts/setup)" >&2; exit 1; }
  done
}

load() { cut -d' ' -f1-3 /proc/loadavg; }

# A private X server on the first free display number (of TARNWICK_BENCH_DISPLAYS when set).
start_xvfb() {
  local n
  for n in ${TARNWICK_BENCH_DISPLAYS:-$(seq 90 140)}; do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1920x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
      [[ -e /tmp/.X11-unix/X$n ]] && { export DISPLAY=":$n"; return 0; }
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.05
    done
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  done
  echo "no X server could be started" >&2
  exit 1
}

# The benches' settings file in a new data folder, whose path it prints: no cursor blink, and
# the key `shell_or_new_tab` sends bound (the program binds no key by default).
bench_data() {
  local data=$work/data-$RANDOM
  mkdir -p "$data"
  printf '[terminal]\ncursor_blink = false\n\n[keys]\n"terminal.new_local" = "ctrl+shift+t"\n' \
    >"$data/settings.toml"
  echo "$data"
}

# Starts the program on its own data folder (`bench_data`); the caller sets what its shell is
# through SHELL. The pid lands in `started`.
start_program() {
  local data
  data=$(bench_data)
  TARNWICK_CONFIG_DIR=$data "$program" >"$work/program.log" 2>&1 &
  program_pid=$!
  started+=("$program_pid")
}

# Waits up to 5 s for `marker` (a file the shell inside makes); when the window shows no shell
# by then (a start page), asks it for a new local terminal with the key its settings bind.
shell_or_new_tab() {
  local win=$1 marker=$2
  for _ in $(seq 100); do
    [[ -e $marker ]] && return 0
    sleep 0.05
  done
  xdotool windowfocus "$win" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+shift+t
}

# The visible window of a process, waiting for it to appear.
window_of() {
  local pid=$1 id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

# The size the program's shell last wrote to $work/size.now (its run script keeps writing it
# until told to go), the size once two readings agree, and a field of the window $win.
size_now() {
  for _ in $(seq 400); do
    [[ -s $work/size.now ]] && { cat "$work/size.now"; return 0; }
    sleep 0.05
  done
  echo "the program's shell did not start" >&2
  return 1
}
settle() {  # waits until the shell reports the same size twice in a row
  local a b
  a=$(size_now) || return 1
  sleep 0.4
  b=$(size_now) || return 1
  while [[ $a != "$b" ]]; do a=$b; sleep 0.4; b=$(size_now) || return 1; done
  echo "$b"
}
geometry() { xdotool getwindowgeometry --shell "$win" | sed -n "s/^$1=//p"; }

# The program's window `win` is resized from outside until its terminal holds cols x rows.
size_window() {  # cols, rows
  local cols=$1 rows=$2 r1 c1 r2 c2 r c w h cw ch w1 h1
  read -r r1 c1 < <(settle) || return 1
  w1=$(geometry WIDTH); h1=$(geometry HEIGHT)
  xdotool windowsize "$win" $((w1 + 240)) $((h1 + 240))
  read -r r2 c2 < <(settle) || return 1
  cw=$(python3 -c "print(240 / max(1, $c2 - $c1))"); ch=$(python3 -c "print(240 / max(1, $r2 - $r1))")
  for _ in 1 2 3 4 5 6; do
    read -r r c < <(settle) || return 1
    [[ $r == "$rows" && $c == "$cols" ]] && return 0
    w=$(geometry WIDTH); h=$(geometry HEIGHT)
    w=$(python3 -c "print(int($w + ($cols - $c) * $cw + ($cw / 2 if $c != $cols else 0)))")
    h=$(python3 -c "print(int($h + ($rows - $r) * $ch + ($ch / 2 if $r != $rows else 0)))")
    xdotool windowsize "$win" "$w" "$h"
  done
  read -r r c < <(settle) || return 1
  [[ $r == "$rows" && $c == "$cols" ]] || { echo "program: the grid stays ${c}x$r" >&2; return 1; }
}
