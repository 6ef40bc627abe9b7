#!/usr/bin/env bash
# End-to-end output rate: `cat` of 16 MiB in a 160x50 terminal, timed by the shell inside it,
# in the program, in urxvt (rxvt-unicode) under the same Xvfb, and under a bare pty reader that
# only drains the master in 128 KiB reads. Two corpora (bench/output/corpus.py writes them):
# plain, SGR-heavy and CJK text; then lines of words with CRLF, 24-bit foreground and background
# on most words, and lines mixing ideographs, emoji with skin tones and ZWJ families, combining
# marks and words. Best of three per kind with the machine's load, then the program's rate over
# the bare reader's and over urxvt's. Builds nothing: run scripts/build first
# (TARNWICK_BUILD_DIR as there).
#
#   bench/output/output_bench.sh
#   TARNWICK_OUTPUT_BENCH_MIB=4 bench/output/output_bench.sh     a quick run
#   TARNWICK_OUTPUT_BENCH_KINDS="rgb mixed"                      some kinds only
#   TARNWICK_OUTPUT_BENCH_RUNS=5                                 best of five
#   TARNWICK_OUTPUT_CORPUS=/tmp/corpus                           where the texts are written
#                                                                and kept for the next run
#                                                                (else a folder removed after)
#   TARNWICK_OUTPUT_BENCH_BEFORE=/path/to/tarnwick-terminal      also an older build, same run
#     (the program started first has measured CJK a quarter slower whichever build it was:
#     swap the two, with TARNWICK_BUILD_DIR naming the older build's folder, and compare both)
#   TARNWICK_OUTPUT_BENCH_URXVT=0                                without urxvt
set -euo pipefail
source "$(dirname "$0")/common.sh"
bare=$build/bench/output/tarnwick-bare-reader
need "$program" "$bare" urxvt Xvfb xdotool python3
mib=${TARNWICK_OUTPUT_BENCH_MIB:-16}
# The project's corpus, then the second one (words with CRLF, 24-bit colours, mixed Unicode).
read -r -a kinds <<<"${TARNWICK_OUTPUT_BENCH_KINDS:-plain sgr cjk words rgb mixed}"
runs=${TARNWICK_OUTPUT_BENCH_RUNS:-3}

corpus=${TARNWICK_OUTPUT_CORPUS:-$work}
python3 "$(dirname "$0")/corpus.py" --keep "$corpus" "$mib" "${kinds[@]}"

# What runs inside each terminal: optionally waits for the size to be right (the program's
# window is sized from outside), then times each kind $runs times, each time followed by the
# same cat under the bare reader: the reference meets the same load as the run it is set
# against. Each run also notes the CPU time of the terminal's main thread (the shell's parent;
# the program's UI thread), which the load moves less than the rate.
cat >"$work/run.sh" <<SH
#!/bin/sh
cd "$work" || exit 1
if [ -n "\${BENCH_WAIT_GO:-}" ]; then
  while [ ! -e go ]; do stty size >size.tmp && mv size.tmp size.now; sleep 0.1; done
fi
for run in \$(seq $runs); do
  for kind in ${kinds[*]}; do
    u=\$(cut -d' ' -f1 /proc/\$PPID/schedstat)
    s=\$(date +%s%N); cat "$corpus/\$kind.txt"; e=\$(date +%s%N)
    v=\$(cut -d' ' -f1 /proc/\$PPID/schedstat)
    echo "\$kind \$((e - s)) \$(cut -d' ' -f1-3 /proc/loadavg) \$((v - u))" >>"results.\$BENCH_TAG"
    s=\$(date +%s%N); "$bare" 160 50 cat "$corpus/\$kind.txt"; e=\$(date +%s%N)
    echo "\$kind \$((e - s)) \$(cut -d' ' -f1-3 /proc/loadavg)" >>"results.bare-\$BENCH_TAG"
  done
done
stty size >"size.\$BENCH_TAG"
touch "done.\$BENCH_TAG"
SH
chmod +x "$work/run.sh"

wait_done() {
  for _ in $(seq 12000); do
    [[ -e $work/done.$1 ]] && return 0
    sleep 0.05
  done
  echo "$1: no result" >&2
  return 1
}

start_xvfb

terminals=()
if [[ ${TARNWICK_OUTPUT_BENCH_URXVT:-1} != 0 ]]; then
  BENCH_TAG=urxvt urxvt -geometry 160x50 -fn "xft:JetBrains Mono:pixelsize=13" -e "$work/run.sh" &
  started+=($!)
  wait_done urxvt && terminals+=(urxvt)
  stop_started
fi

# A program ($2) under a tag ($1): its first window is resized until the terminal inside is
# 160x50.
run_program() {
  local program=$2
  rm -f "$work/go" "$work/size.now"
  SHELL=$work/run.sh BENCH_TAG=$1 BENCH_WAIT_GO=1 start_program
  win=$(window_of "$program_pid") || return 1
  shell_or_new_tab "$win" "$work/size.now"
  # Measured all the same if the grid stays a cell off.
  size_window 160 50 || true
  touch "$work/go"
  wait_done "$1"
}
# TARNWICK_OUTPUT_BENCH_BEFORE names another build of the program (an older one kept aside),
# measured in the same run after this one.
programs=(program)
[[ -n ${TARNWICK_OUTPUT_BENCH_BEFORE:-} ]] && programs+=(before)
for tag in "${programs[@]}"; do
  binary=$program
  [[ $tag == before ]] && binary=$TARNWICK_OUTPUT_BENCH_BEFORE
  if run_program "$tag" "$binary"; then
    terminals+=("$tag")
  else
    echo "$tag: not measured (its window showed no shell)" >&2
  fi
  stop_started
done

best() {  # best of the runs for a tag and a kind: "seconds MB/s load main-thread-ms"
  awk -v k="$2" -v bytes=$(stat -c %s "$corpus/$2.txt") '$1 == k && (best == "" || $2 < best) {
      best = $2; load = $3 " " $4 " " $5 }
    $1 == k && $6 != "" && (cpu == "" || $6 < cpu) { cpu = $6 }
    END { printf "%.3f %.1f %s %s\n", best / 1e9, bytes / (best / 1e9) / 1e6, load,
                 cpu == "" ? "-" : sprintf("%.0f", cpu / 1e6) }' \
    "$work/results.$1"
}
echo "cat of $mib MiB, timed by the shell inside; best of $runs; $(nproc) cores"
echo "bare-X: the bare reader at 160x50, run by X's shell after each of X's own runs"
sizes="bare 50 160"
for t in "${terminals[@]}"; do sizes+=", $t $(cat "$work/size.$t" 2>/dev/null || echo -)"; done
echo "sizes: $sizes"
echo
echo "| kind | terminal | best of $runs | rate | load (1, 5, 15 min) at the best run | main thread CPU, least of $runs |"
echo "|---|---|---|---|---|---|"
for k in "${kinds[@]}"; do
  for t in "${terminals[@]}"; do
    for tag in "$t" "bare-$t"; do
      read -r s rate l1 l5 l15 cpu < <(best "$tag" "$k")
      [[ $tag == bare-* ]] && cpu=- || cpu="$cpu ms"
      echo "| $k | $tag | $s s | $rate MB/s | $l1 $l5 $l15 | $cpu |"
      eval "rate_${tag//-/_}_$k=$rate"
    done
  done
done
echo
# The aim for each kind: the project's corpus at 80 % of the bare reader, the second at 75 %.
declare -A target=([plain]=80 [sgr]=80 [cjk]=80 [words]=75 [rgb]=75 [mixed]=75)
for k in "${kinds[@]}"; do
  for t in "${programs[@]}"; do
    [[ " ${terminals[*]} " == *" $t "* ]] || continue
    eval "p=\$rate_${t}_$k b=\$rate_bare_${t}_$k u=\${rate_urxvt_$k:-0}"
    python3 -c "
p, b, u = $p, $b, $u
line = '%-6s %-7s / bare reader = %3.0f %% (aim %s %%)' % ('$k', '$t', 100 * p / b, '${target[$k]:-?}')
if u: line += '   / urxvt = %.2fx' % (p / u)
print(line)"
  done
done
