#!/bin/sh
# vttest_under_tmux.sh OUT KEYS...: records vttest's output from its first byte while it runs in
# an 80x24 tmux pane, typing each KEY followed by Enter a second apart. tmux answers the reports
# vttest asks for (status, cursor position, device attributes), which a bare pty recorder cannot.
set -eu
out=$(realpath "$1"); shift
sock=tw-rec-$$
conf=$(mktemp)
trap 'rm -f "$conf"; tmux -L "$sock" kill-server 2>/dev/null || true' EXIT
printf 'set -g status off\n' > "$conf"
# vttest starts after a second, once the pane's output is being recorded.
tmux -L "$sock" -f "$conf" new-session -d -x 80 -y 24 "sleep 1; TERM=xterm exec vttest"
tmux -L "$sock" pipe-pane -o -t 0 "cat > '$out'"
sleep 2
for key in "$@"; do
  tmux -L "$sock" send-keys -t 0 "$key" Enter
  sleep 1
done
sleep 1
tmux -L "$sock" pipe-pane -t 0
