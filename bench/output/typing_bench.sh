#!/usr/bin/env bash
# Typing latency: a key sent through XTEST to the first change of the window's pixels where
# the prompt is (tarnwick-typing-bench), a local sh echoing it, cursor blink off, in the
# program and in st, urxvt and xterm under the same Xvfb. Prints each one's median and 95th
# percentile, best of three runs of 100 keys (by median), with the machine's load. Builds
# nothing: run scripts/build first (TARNWICK_BUILD_DIR as there).
#
#   bench/output/typing_bench.sh
#   TARNWICK_TYPING_BENCH_KEYS=30 bench/output/typing_bench.sh     a quick run
#   TARNWICK_TYPING_BENCH_ONLY="program st" ...                   only these terminals
#   TARNWICK_TYPING_BENCH_SAMPLES=DIR ...                          keeps every run's samples there
set -euo pipefail
source "$(dirname "$0")/common.sh"
typing=$build/bench/output/tarnwick-typing-bench
need "$program" "$typing" Xvfb xdotool
keys=${TARNWICK_TYPING_BENCH_KEYS:-100}
only=${TARNWICK_TYPING_BENCH_ONLY:-program st urxvt xterm}
keep=${TARNWICK_TYPING_BENCH_SAMPLES:-}
[[ -n $keep ]] && mkdir -p "$keep"

# A plain sh with a short prompt at the top of an empty screen.
mkdir -p "$work/home"
printf 'PS1="$ "\nprintf "\\033[H\\033[2J"\ntouch "%s/shell-started"\n' "$work" >"$work/home/.profile"
cat >"$work/sh" <<SH
#!/bin/sh
export HOME="$work/home" ENV="$work/home/.profile"
exec /bin/sh -i
SH
chmod +x "$work/sh"

start_xvfb

measure() {  # name, then the command that opens the terminal; prints "median p95 load"
  local name=$1 best_line="" best_median="" line median
  shift
  for run in 1 2 3; do
    rm -f "$work/shell-started"
    "$@" &
    local pid=$!
    started+=("$pid")
    local win
    win=$(window_of "$pid") || { echo "$name: no window" >&2; stop_started; return 1; }
    [[ $name == program ]] && shell_or_new_tab "$win" "$work/shell-started"
    sleep 1  # the shell's prompt
    line=$("$typing" "$win" "$keys" 2>"$work/$name.$run.samples") || {
      echo "$name: $(tail -1 "$work/$name.$run.samples")" >&2
      stop_started
      return 1
    }
    stop_started
    [[ -n $keep ]] && cp "$work/$name.$run.samples" "$keep/"
    median=$(awk '{print $4}' <<<"$line")
    if [[ -z $best_median ]] || awk -v a="$median" -v b="$best_median" 'BEGIN { exit !(a < b) }'; then
      best_median=$median
      best_line="$(awk '{print $4, $6}' <<<"$line") $(load)"
    fi
  done
  echo "$best_line"
}

program_cmd() {
  local data
  data=$(bench_data)
  exec env SHELL="$work/sh" TARNWICK_CONFIG_DIR="$data" "$program"
}

echo "$keys keys per run, best of 3 by median; $(nproc) cores"
echo
echo "| terminal | median | 95th percentile | load (1, 5, 15 min) at the best run |"
echo "|---|---|---|---|"
declare -A median p95
for t in $only; do
  case $t in
    program) cmd=(program_cmd) ;;
    st) cmd=(stterm -f "JetBrains Mono:pixelsize=13" -e "$work/sh") ;;
    urxvt) cmd=(urxvt -fn "xft:JetBrains Mono:pixelsize=13" -e "$work/sh") ;;
    xterm) cmd=(xterm -fa "JetBrains Mono" -fs 10 -e "$work/sh") ;;
  esac
  command -v "${cmd[0]}" >/dev/null || [[ $t == program ]] || { echo "| $t | missing | | |"; continue; }
  if read -r m p l1 l5 l15 < <(measure "$t" "${cmd[@]}"); then
    median[$t]=$m
    p95[$t]=$p
    echo "| $t | $m ms | $p ms | $l1 $l5 $l15 |"
  fi
done
echo
if [[ -n ${median[program]:-} ]]; then
  for t in st xterm; do
    [[ -n ${median[$t]:-} ]] || continue
    awk -v t=$t -v m="${median[program]}" -v p="${p95[program]}" -v sm="${median[$t]}" -v sp="${p95[$t]}" \
      'BEGIN { printf "program / %s: median %.2fx, 95th percentile %.2fx\n", t, m / sm, p / sp }'
  done
  awk -v m="${median[program]}" -v p="${p95[program]}" 'BEGIN {
    printf "target: median and 95th percentile at most 3 ms: %s\n", (m <= 3 && p <= 3) ? "met" : "not met" }'
fi
