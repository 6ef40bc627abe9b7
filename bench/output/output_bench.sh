#!/usr/bin/env bash
# End-to-end output rate: `cat` of 16 MiB in a 160x50 terminal, timed by the shell inside it,
# for plain, SGR-heavy and CJK text, in the program, in urxvt (rxvt-unicode) under the same
# Xvfb, and under a bare pty reader that only drains the master in 128 KiB reads. Best of
# three per kind with the machine's load, then the program's rate over the bare reader's and
# over urxvt's. Builds nothing: run scripts/build first (TARNWICK_BUILD_DIR as there).
#
#   bench/output/output_bench.sh
#   TARNWICK_OUTPUT_BENCH_MIB=4 bench/output/output_bench.sh     a quick run
set -euo pipefail
source "$(dirname "$0")/common.sh"
bare=$build/bench/output/tarnwick-bare-reader
need "$program" "$bare" urxvt Xvfb xdotool python3
mib=${TARNWICK_OUTPUT_BENCH_MIB:-16}
kinds=(plain sgr cjk)

python3 - "$work" "$mib" <<'PY'
import random, sys
work, size = sys.argv[1], int(sys.argv[2]) << 20
rng = random.Random(1)
letters = "abcdefghijklmnopqrstuvwxyz"
def lines(make):
    out, n = [], 0
    while n < size:
        s = make()
        out.append(s)
        n += len(s.encode())
    return "".join(out).encode()[:size]
def plain():
    return "".join(rng.choice(letters) if rng.random() > 1 / 7 else " "
                   for _ in range(rng.randint(20, 150))) + "\n"
def sgr():
    words = []
    for _ in range(12):
        k = rng.randrange(4)
        if k == 0: words.append("\x1b[%dm" % rng.randint(31, 37))
        elif k == 1: words.append("\x1b[1;38;5;%dm" % rng.randrange(256))
        elif k == 2: words.append("\x1b[38;2;%d;%d;%dm" % tuple(rng.randrange(256) for _ in range(3)))
        else: words.append("\x1b[0m")
        words.append("word%d " % rng.randrange(1000))
    return "".join(words) + "\x1b[0m\n"
def cjk():
    return "".join(chr(rng.randint(0x4E00, 0x9FA5)) for _ in range(rng.randint(20, 75))) + "\n"
for name, make in (("plain", plain), ("sgr", sgr), ("cjk", cjk)):
    open(f"{work}/{name}.txt", "wb").write(lines(make))
PY

# What runs inside each terminal: optionally waits for the size to be right (the program's
# window is sized from outside), then times each kind three times.
cat >"$work/run.sh" <<SH
#!/bin/sh
cd "$work" || exit 1
if [ -n "\${BENCH_WAIT_GO:-}" ]; then
  while [ ! -e go ]; do stty size >size.tmp && mv size.tmp size.now; sleep 0.1; done
fi
for run in 1 2 3; do
  for kind in ${kinds[*]}; do
    s=\$(date +%s%N); cat \$kind.txt; e=\$(date +%s%N)
    echo "\$kind \$((e - s)) \$(cut -d' ' -f1-3 /proc/loadavg)" >>"results.\$BENCH_TAG"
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

BENCH_TAG=bare "$bare" 160 50 "$work/run.sh" >/dev/null

BENCH_TAG=urxvt urxvt -geometry 160x50 -fn "xft:JetBrains Mono:pixelsize=13" -e "$work/run.sh" &
started+=($!)
wait_done urxvt
stop_started

# The program: its first window is resized until the terminal inside is 160x50.
run_program() {
  SHELL=$work/run.sh BENCH_TAG=program BENCH_WAIT_GO=1 start_program
  win=$(window_of "$program_pid") || return 1
  shell_or_new_tab "$win" "$work/size.now"
  local r1 c1 r2 c2 r c w h cw ch
  read -r r1 c1 < <(settle) || return 1
  w1=$(geometry WIDTH); h1=$(geometry HEIGHT)
  xdotool windowsize "$win" $((w1 + 240)) $((h1 + 240))
  read -r r2 c2 < <(settle) || return 1
  cw=$(python3 -c "print(240 / max(1, $c2 - $c1))"); ch=$(python3 -c "print(240 / max(1, $r2 - $r1))")
  for _ in 1 2 3 4 5 6; do
    read -r r c < <(settle) || return 1
    [[ $r == 50 && $c == 160 ]] && break
    w=$(geometry WIDTH); h=$(geometry HEIGHT)
    w=$(python3 -c "print(int($w + (160 - $c) * $cw + ($cw / 2 if $c != 160 else 0)))")
    h=$(python3 -c "print(int($h + (50 - $r) * $ch + ($ch / 2 if $r != 50 else 0)))")
    xdotool windowsize "$win" "$w" "$h"
  done
  touch "$work/go"
  wait_done program
}
terminals=(program urxvt bare)
if ! run_program; then
  echo "program: not measured (its window showed no shell)" >&2
  terminals=(urxvt bare)
fi
stop_started

best() {  # best of three for a tag and a kind: "seconds MB/s load"
  awk -v k="$2" -v bytes=$((mib << 20)) '$1 == k && (best == "" || $2 < best) {
      best = $2; load = $3 " " $4 " " $5 }
    END { printf "%.3f %.1f %s\n", best / 1e9, bytes / (best / 1e9) / 1e6, load }' \
    "$work/results.$1"
}
echo "cat of $mib MiB, timed by the shell inside; best of 3; $(nproc) cores"
echo "sizes: bare 50 160, urxvt $(cat "$work/size.urxvt"), program $(cat "$work/size.program" 2>/dev/null || echo -)"
echo
echo "| kind | terminal | best of 3 | rate | load (1, 5, 15 min) at the best run |"
echo "|---|---|---|---|---|"
for k in "${kinds[@]}"; do
  for t in "${terminals[@]}"; do
    read -r s rate l1 l5 l15 < <(best "$t" "$k")
    echo "| $k | $t | $s s | $rate MB/s | $l1 $l5 $l15 |"
    eval "rate_${t}_$k=$rate"
  done
done
echo
[[ ${terminals[0]} == program ]] || exit 0
for k in "${kinds[@]}"; do
  eval "p=\$rate_program_$k u=\$rate_urxvt_$k b=\$rate_bare_$k"
  python3 -c "print('%-6s program / bare reader = %3.0f %%   program / urxvt = %.2fx' % ('$k', 100 * $p / $b, $p / $u))"
done
