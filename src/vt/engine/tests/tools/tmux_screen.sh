#!/bin/sh
# tmux_screen.sh COLS ROWS FILE: the final screen tmux shows for FILE's bytes, in the format of
# tarnwick-vtdump. Runs a private tmux server and stops it afterwards.
set -eu
cols=$1 rows=$2 file=$(realpath "$3")
sock=tw-ref-$$
conf=$(mktemp)
trap 'rm -f "$conf"' EXIT
# No status line: the pane must be exactly COLS x ROWS from the start.
printf 'set -g status off\n' > "$conf"
tmux -L "$sock" -f "$conf" new-session -d -x "$cols" -y "$rows" \
  "stty raw -echo; cat '$file'; tmux -L $sock wait-for -S done; sleep 60"
tmux -L "$sock" wait-for done
tmux -L "$sock" capture-pane -p -t 0 | awk -v rows="$rows" '{ sub(/[ ]+$/, ""); print } END { for (i = NR; i < rows; i++) print "" }'
tmux -L "$sock" display -p -t 0 'cursor #{cursor_y} #{cursor_x}'
tmux -L "$sock" kill-server
