#!/usr/bin/env bash
# Whether two builds of the program draw the same pixels: each scene (vim with syntax colours
# scrolled and moved about, less paging, tmux with two panes, CJK, emoji and marks, recorded top
# frames replayed one by one) runs in one build and then in the other under the same Xvfb, and
# the screens are compared pixel for pixel. Prints the differing pixels per scene (0 expected)
# and keeps the shots. Builds nothing.
#
#   bench/redraw/look_same.sh OLD-PROGRAM [NEW-PROGRAM]    NEW defaults to the tree's build
#   TARNWICK_LOOK_SHOTS=/tmp/shots ...                     where the shots go (else kept in the
#                                                          run's folder, removed after)
#   TARNWICK_LOOK_SCENES="vim less" ...                    some scenes only
set -euo pipefail
source "$(dirname "$0")/../output/common.sh"
old=${1:?usage: look_same.sh OLD-PROGRAM [NEW-PROGRAM]}
new=${2:-$program}
need "$old" "$new" Xvfb xdotool import compare python3
shots=${TARNWICK_LOOK_SHOTS:-$work/shots}
mkdir -p "$shots" "$work/home"
read -r -a scenes <<<"${TARNWICK_LOOK_SCENES:-vim less tmux unicode top}"
here=$(cd "$(dirname "$0")" && pwd)

# The texts the scenes show.
cp "$root/src/vt/frame.cpp" "$work/source.cpp"
python3 - "$work/unicode.txt" <<'PY'
import sys
lines = []
for i in range(30):
    lines.append("%2d 中文字符 漢字かなカナ 한국어 \U0001F600\U0001F44D\U0001F3FD \U0001F468\u200d\U0001F469\u200d\U0001F467 "
                 "e\u0301 a\u0308\u0323 Привет αβγ x\u20dd ═╬═ ░▒▓█ ->=>!= end" % i)
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PY
seq 1 400 | sed 's/^/a line of text for less, number /' >"$work/pages.txt"
python3 "$here/record_frames.py" "$work/top.frames" 3 120 40 -- top -d 0.1 2>/dev/null
cat >"$work/replay.py" <<'PY'
import struct, sys, time
data = open(sys.argv[1], "rb").read()
i = 0
while i < len(data):
    n = struct.unpack("<I", data[i:i + 4])[0]
    sys.stdout.buffer.write(data[i + 4:i + 4 + n]); sys.stdout.flush()
    i += 4 + n
    time.sleep(0.1)
PY
tmux_socket=tarnwick-look-$$
printf 'set -g status-right "fixed"\nset -g status-left "[s]"\nset -g automatic-rename off\n' >"$work/tmux.conf"

# What runs as the shell for each scene; it marks that it has started.
scene_script() {
  case $1 in
    vim) echo "vim -u NONE -N -c 'syntax on' -c 'set number' '$work/source.cpp'" ;;
    less) echo "less '$work/pages.txt'" ;;
    tmux) echo "tmux -L '$tmux_socket' -f '$work/tmux.conf' new-session -n w \"cat '$work/unicode.txt'; exec sleep 600\" \\; split-window -h \"cat '$work/source.cpp'; exec sleep 600\"" ;;
    unicode) echo "cat '$work/unicode.txt'; exec sleep 600" ;;
    top) echo "python3 '$work/replay.py' '$work/top.frames'; exec sleep 600" ;;
  esac
}
# The keys each scene gets once it shows, with a pause after each.
scene_keys() {
  case $1 in
    vim) echo "3 0 j w w w Down Down e e ctrl+d k k" ;;
    less) echo "space space j j j b" ;;
    *) echo "" ;;
  esac
}

shoot() {  # binary, scene, out
  local bin=$1 scene=$2 out=$3
  printf '#!/bin/sh\nexport HOME="%s" TERM=xterm-256color LANG=C.UTF-8 SHELL=/bin/sh\ntouch "%s/started"\n%s\n' \
    "$work/home" "$work" "$(scene_script "$scene")" >"$work/scene.sh"
  chmod +x "$work/scene.sh"
  rm -f "$work/started"
  program=$bin SHELL=$work/scene.sh start_program
  win=$(window_of "$program_pid") || { echo "$scene: no window" >&2; return 1; }
  # The start page may show first; the key that opens a terminal is asked again until one runs.
  for _ in 1 2 3 4 5; do
    shell_or_new_tab "$win" "$work/started"
    [[ -e $work/started ]] && break
  done
  [[ -e $work/started ]] || { echo "$scene: the scene did not start" >&2; return 1; }
  sleep 2
  for key in $(scene_keys "$scene"); do
    xdotool windowfocus "$win" 2>/dev/null || true
    xdotool key --clearmodifiers "$key"
    sleep 0.3
  done
  [[ $scene == top ]] && sleep 4
  sleep 1.5
  import -window root "$out"
  stop_started
  tmux -L "$tmux_socket" kill-server 2>/dev/null || true
}

start_xvfb
status=0
for scene in "${scenes[@]}"; do
  shoot "$old" "$scene" "$shots/$scene-old.png"
  shoot "$new" "$scene" "$shots/$scene-new.png"
  n=$(compare -metric AE "$shots/$scene-old.png" "$shots/$scene-new.png" "$shots/$scene-diff.png" 2>&1 || true)
  echo "$scene: $n pixels differ"
  [[ $n == 0 ]] || status=1
done
echo "shots in $shots"
exit $status
