#!/usr/bin/env bash
# CPU a terminal spends while a program redraws its screen: `top -d 0.1`, and
# tarnwick-redraw-load (10 of the lines rewritten 20 times a second), each for 20 s in a 169x41
# terminal with the cursor not blinking; the measure is the terminal process's utime+stime from
# /proc, in clock ticks, and beside it the X server's over the same time (st, urxvt and xterm have
# the server blend their glyphs; the program blends its own and sends pixels). The program, st,
# urxvt (rxvt-unicode) and xterm under the same Xvfb in the same run; then the program with four panes, each running `top -d 0.1`. Best (fewest
# ticks) of three per cell with the machine's load, and the program's ticks over st's and
# urxvt's. Builds nothing: build tarnwick-terminal and tarnwick-redraw-load first.
#
#   bench/redraw/redraw_bench.sh
#   TARNWICK_REDRAW_SECONDS=5 TARNWICK_REDRAW_RUNS=1 bench/redraw/redraw_bench.sh   a quick run
#   TARNWICK_REDRAW_TERMINALS="program st" ...                                    fewer peers
#   TARNWICK_REDRAW_PROGRAM=/tmp/old/tarnwick-terminal ...                      another build
#   TARNWICK_REDRAW_BEFORE=/tmp/old/tarnwick-terminal ...   that build too, as "before", in the
#                                                           same run, with program / before
#   TARNWICK_REDRAW_DURING=./perf-during.sh ...  a command given the program's pid, while measured
set -euo pipefail
source "$(dirname "$0")/../output/common.sh"
redraw_load=$build/bench/redraw/tarnwick-redraw-load
# Another build of the program (a copy kept from before a change) measured in its place.
program=${TARNWICK_REDRAW_PROGRAM:-$program}
# A build from before a change, measured beside the program in the same run.
before=${TARNWICK_REDRAW_BEFORE:-}
need "$program" "$redraw_load" Xvfb xdotool python3 top
seconds=${TARNWICK_REDRAW_SECONDS:-20}
runs=${TARNWICK_REDRAW_RUNS:-3}
terminals=(${TARNWICK_REDRAW_TERMINALS:-program st urxvt xterm})
if [[ -n $before ]]; then
  need "$before"
  others=()
  for t in "${terminals[@]}"; do [[ $t == program ]] || others+=("$t"); done
  terminals=(program before "${others[@]}")
fi
cols=169 rows=41
hz=$(getconf CLK_TCK)

# What runs inside every terminal (and every pane): waits, in the program, until the window
# has been sized; marks that it runs; then the load, until the terminal is stopped.
mkdir -p "$work/home"
cat >"$work/run.sh" <<SH
#!/bin/sh
export HOME="$work/home"
cd "$work" || exit 1
if [ -n "\${BENCH_WAIT_GO:-}" ]; then
  while [ ! -e go ]; do stty size >size.tmp.\$\$ && mv size.tmp.\$\$ size.now; sleep 0.1; done
fi
stty size >>"size.\$BENCH_TAG"
touch "running.\$BENCH_TAG.\$\$"
case "\$BENCH_KIND" in
  top) exec top -d 0.1 ;;
  fixed) exec "$redraw_load" 100000 10 50 20 ;;
esac
SH
chmod +x "$work/run.sh"

# utime + stime of a process, in clock ticks; the name in field 2 may hold spaces.
ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

wait_running() {  # tag, how many
  for _ in $(seq 400); do
    (($(find "$work" -maxdepth 1 -name "running.$1.*" | wc -l) >= $2)) && return 0
    sleep 0.05
  done
  echo "$1: the load did not start" >&2
  return 1
}

start_terminal() {  # terminal, kind, panes; sets `pid` and waits until the load runs
  local t=$1 kind=$2 panes=$3 data
  rm -f "$work"/running.* "$work"/size.* "$work/go"
  export BENCH_KIND=$kind BENCH_TAG=$t
  local bin=$program
  [[ $t == before ]] && bin=$before
  case $t in
    program | before)
      data=$work/data-$RANDOM
      mkdir -p "$data"
      printf '%s\n' '[terminal]' 'cursor_blink = false' '' '[keys]' \
        '"terminal.new_local" = "ctrl+shift+t"' '"pane.split_right" = "alt+shift+="' \
        '"pane.split_down" = "alt+shift+-"' '"pane.focus_left" = "ctrl+alt+left"' \
        >"$data/settings.toml"
      SHELL=$work/run.sh BENCH_WAIT_GO=1 TARNWICK_CONFIG_DIR=$data "$bin" \
        >"$work/program.log" 2>&1 &
      ;;
    st) stterm -g ${cols}x$rows -f "JetBrains Mono:pixelsize=13" -e "$work/run.sh" & ;;
    urxvt) urxvt -geometry ${cols}x$rows -fn "xft:JetBrains Mono:pixelsize=13" -e "$work/run.sh" & ;;
    xterm) xterm -geometry ${cols}x$rows -fa "JetBrains Mono" -fs 10 -e "$work/run.sh" & ;;
  esac
  pid=$!
  started+=("$pid")
  win=$(window_of "$pid") || {
    echo "$t: no window" >&2
    [[ $t == program || $t == before ]] && tail -5 "$work/program.log" >&2
    return 1
  }
  if [[ $t == program || $t == before ]]; then
    shell_or_new_tab "$win" "$work/size.now"
    size_window "$cols" "$rows" || return 1
    touch "$work/go"
    wait_running "$t" 1 || return 1
    if ((panes == 4)); then
      xdotool windowfocus "$win" 2>/dev/null || true
      xdotool key --clearmodifiers alt+shift+equal
      wait_running "$t" 2 || return 1
      xdotool key --clearmodifiers alt+shift+minus
      wait_running "$t" 3 || return 1
      xdotool key --clearmodifiers ctrl+alt+Left
      sleep 0.3
      xdotool key --clearmodifiers alt+shift+minus
      wait_running "$t" 4 || return 1
    fi
  else
    wait_running "$t" 1 || return 1
  fi
}

measure() {  # terminal, kind, panes; prints "ticks xticks load1 load5 load15 size", best of the runs
  local t=$1 kind=$2 panes=$3 best="" line n0 n1 x0 x1
  for _ in $(seq "$runs"); do
    start_terminal "$t" "$kind" "$panes" || { stop_started; return 1; }
    sleep 2  # the first screens and the start's own work
    n0=$(ticks "$pid")
    x0=$(ticks "$xvfb_pid")
    local during=
    if [[ -n ${TARNWICK_REDRAW_DURING:-} && $t == program ]]; then
      $TARNWICK_REDRAW_DURING "$pid" &
      during=$!
    fi
    sleep "$seconds"
    n1=$(ticks "$pid")
    x1=$(ticks "$xvfb_pid")
    [[ -z $during ]] || wait "$during"
    line="$((n1 - n0)) $((x1 - x0)) $(load) $(sort -u "$work/size.$t" | tr ' ' x | paste -sd,)"
    stop_started
    if [[ -z $best ]] || ((${line%% *} < ${best%% *})); then best=$line; fi
  done
  echo "$best"
}

start_xvfb
echo "CPU of the terminal process (utime+stime, $hz ticks a second) over ${seconds} s, ${cols}x$rows;"
echo "best of $runs; $(nproc) cores"
echo
echo "| load | terminal | ticks | X server ticks | load (1, 5, 15 min) at the best run | rows x cols seen |"
echo "|---|---|---|---|---|---|"
declare -A best both
for kind in top fixed; do
  for t in "${terminals[@]}"; do
    [[ $t == program || $t == before ]] || command -v "$(case $t in st) echo stterm ;; *) echo "$t" ;; esac)" \
      >/dev/null || { echo "| $kind | $t | missing | | | |"; continue; }
    if read -r n x l1 l5 l15 size < <(measure "$t" "$kind" 1); then
      best[$kind.$t]=$n
      both[$kind.$t]=$((n + x))
      echo "| $kind | $t | $n | $x | $l1 $l5 $l15 | $size |"
    else
      echo "| $kind | $t | not measured | | | |"
    fi
  done
done
for t in program before; do
  [[ " ${terminals[*]} " == *" $t "* ]] || continue
  if read -r n x l1 l5 l15 size < <(measure $t top 4); then
    best[panes.$t]=$n
    echo "| top in 4 panes | $t | $n | $x | $l1 $l5 $l15 | $size |"
  fi
done
echo
for kind in top fixed; do
  p=${best[$kind.program]:-}
  [[ -n $p ]] || continue
  for ref in st urxvt xterm; do
    r=${best[$kind.$ref]:-}
    [[ -n $r ]] || continue
    python3 -c "print('%-5s program / %-5s = %.2fx   with the X server: %.2fx' % ('$kind', '$ref', $p / max($r, 1), ${both[$kind.program]} / max(${both[$kind.$ref]}, 1)))"
  done
done
for kind in top fixed panes; do
  p=${best[$kind.program]:-} b=${best[$kind.before]:-}
  [[ -n $p && -n $b ]] || continue
  python3 -c "print('%-5s program / before = %.2fx' % ('$kind', $p / max($b, 1)))"
done
echo "(target: at most 1 against st)"
