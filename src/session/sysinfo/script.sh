# Tarnwick Terminal system info.
# Run with "sh -s" after a line "N=<seconds>": prints the machine's facts once, then one block
# of raw counters every N seconds until the channel closes.
# It needs a POSIX sh, awk and /proc only: nothing is installed, no root rights are needed and
# BusyBox tools suffice (no local, arrays or eval). Every awk it starts is short-lived, since
# some awk implementations hold piped input until it ends; so the previous process list is kept
# in a shell variable, not in a long-running awk.

LC_ALL=C
export LC_ALL

echo @@info
os=$(uname -s 2>/dev/null)
echo "os=$os"
if [ "$os" != Linux ]; then
  echo @@end
  exit 0
fi
echo "kernel=$(uname -r 2>/dev/null)"
echo "arch=$(uname -m 2>/dev/null)"
if h=$(cat /proc/sys/kernel/hostname 2>/dev/null); then :; else h=$(hostname 2>/dev/null); fi
echo "host=$h"
awk '/^PRETTY_NAME=/ { sub(/^PRETTY_NAME=/, "name="); print; exit }' /etc/os-release 2>/dev/null
awk -F ':[ ]*' '/^(model name|Model|Hardware|cpu model|Processor)[ \t]*:/ {
  print "cpu=" $2; exit }' /proc/cpuinfo 2>/dev/null
t=$(getconf CLK_TCK 2>/dev/null) || t=
echo "tick=${t:-100}"
t=$(getconf PAGESIZE 2>/dev/null) || t=
echo "page=${t:-4096}"
r=$(awk '$2 == "00000000" { print $1; exit }' /proc/net/route 2>/dev/null)
echo "route=$r"
if [ -e /.dockerenv ] || [ -e /run/.containerenv ] ||
  awk '/\/(docker|lxc|kubepods)/ { f = 1; exit } END { exit f ? 0 : 1 }' /proc/1/cgroup 2>/dev/null
then
  echo container=1
fi
echo @@end

# A df that hangs on a dead network mount must not stop the samples. BusyBox before 1.30 takes
# the limit as "-t 5" and would run a program named "5" instead of df; without timeout, df runs
# unbounded.
if timeout 5 true >/dev/null 2>&1; then
  T="timeout 5"
elif timeout -t 5 true >/dev/null 2>&1; then
  T="timeout -t 5"
else
  T=
fi
B=" "
for d in /sys/block/*; do
  if [ -e "$d" ]; then B="$B${d##*/} "; fi
done
B="$B "
P=
W=1

while :; do
  # Uptime, processors, memory, load and interfaces in one run; a missing file leaves its
  # lines out and keeps the marker.
  awk 'function each(f, what,    l, n, a) {
    while ((getline l < f) > 0) {
      if (what == "cpu") { if (l ~ /^cpu/) print l }
      else if (what == "mem") {
        if (l ~ /^(MemTotal|MemFree|MemAvailable|Buffers|Cached|SReclaimable|SwapTotal|SwapFree):/)
          print l
      } else if (what == "net") {
        if (++n > 2) { sub(/:/, " ", l); split(l, a, " "); print a[1], a[2], a[10] }
      } else print l
    }
    close(f)
  }
  BEGIN {
    print "@@sample"; each("/proc/uptime", "")
    print "@@cpu"; each("/proc/stat", "cpu")
    print "@@mem"; each("/proc/meminfo", "mem")
    print "@@load"; each("/proc/loadavg", "")
    print "@@net"; each("/proc/net/dev", "net")
  }'

  # The real file systems, one mount point per device. /proc/mounts writes a blank, a tab, a
  # line feed and a backslash as octal escapes; a name that still holds a control character
  # once decoded is not named, so it can never reach df (which may print it raw) or the output.
  M=$(awk 'BEGIN {
    s = "tmpfs devtmpfs overlay squashfs proc sysfs cgroup cgroup2 devpts mqueue debugfs"
    s = s " tracefs securityfs pstore bpf autofs fusectl configfs hugetlbfs nsfs ramfs efivarfs"
    s = s " binfmt_misc rpc_pipefs selinuxfs fuse.lxcfs fuse.snapfuse fuse.portal"
    s = s " fuse.gvfsd-fuse nfsd iso9660 devfs shm"
    split(s, v, " ")
    for (i in v) skip[v[i]] = 1
  }
  ($1 in seen) { next }
  {
    seen[$1] = 1
    if ($3 in skip) next
    m = $2
    gsub(/\\040/, " ", m); gsub(/\\011/, "\t", m); gsub(/\\012/, "\n", m)
    gsub(/\\134/, "\\", m)
    if (m ~ /[\001-\037\177]/) next
    print m
  }' /proc/mounts 2>/dev/null)
  # One operand per line: split at line feeds only, with globbing off.
  IFS='
'
  set -f
  # shellcheck disable=SC2086
  set -- $M
  set +f
  unset IFS
  # A marker that cannot be written means the channel is gone. The script stops then: SIGPIPE
  # does not end it when it runs as the first process of a process namespace, or where the
  # server ignores the signal, and it would sample into the void for ever.
  echo @@df || exit 0
  # $T is empty or the timeout command and its limit: it is split into words on purpose.
  # shellcheck disable=SC2086
  if [ $# -gt 0 ]; then $T df -kP "$@" 2>/dev/null; else $T df -kP 2>/dev/null; fi |
    awk -v B="$B" '!/^@@/ { print }
    END {
      print "@@io"
      while ((getline l < "/proc/diskstats") > 0) {
        split(l, a, " ")
        if (index(B, " " a[3] " ") && a[3] !~ /^(loop|ram|zram|dm-|md|sr|fd|nbd)/)
          print a[3], a[6], a[10]
      }
    }'

  # pid, ticks, resident pages and name; the name lies between the first opening and the last
  # closing parenthesis and may hold both. A last line "@@tasks R N" counts the processes that
  # run and all of them: /proc/loadavg counts their threads as well.
  C=$(cat /proc/[0-9]*/stat 2>/dev/null | awk '{
    o = index($0, "(")
    if (!o || !match($0, /\)[^)]*$/) || RSTART < o) next
    split(substr($0, RSTART + 2), f, " ")
    n++
    if (f[1] == "R") r++
    printf "%s %.0f %.0f %s\n", substr($0, 1, o - 2), f[12] + f[13], f[22] + 0,
      substr($0, o + 1, RSTART - o - 1)
  }
  END { printf "@@tasks %d %d\n", r, n }')
  echo @@tasks || exit 0
  # The counts follow the last "@@tasks " (a name may hold those words too); C keeps the rest.
  echo "${C##*@@tasks }"
  C=${C%?@@tasks *}
  echo @@ps || exit 0
  if [ -n "$P" ]; then
    {
      printf '%s\n@@\n%s\n@@\n' "$P" "$C"
      ls -nd /proc/[0-9]* 2>/dev/null
    } | awk 'function pick(by,    k, p, best, top, v) {
      for (k = 0; k < 10; k++) {
        best = ""
        top = -1
        for (p in now) {
          if (p in picked) continue
          if (by == "cpu") {
            if (!(p in used)) continue
            v = used[p]
          } else v = pages[p] + 0
          if (v > top) { best = p; top = v }
        }
        if (best == "") return
        picked[best] = 1
      }
    }
    BEGIN {
      while ((getline l < "/etc/passwd") > 0) {
        split(l, a, ":")
        if (!(a[3] in who)) who[a[3]] = a[1]
      }
    }
    $0 == "@@" { part++; next }
    part == 0 { before[$1] = $2; next }
    part == 1 {
      now[$1] = $2; pages[$1] = $3; n = $4
      for (i = 5; i <= NF; i++) n = n " " $i
      name[$1] = n
      next
    }
    { p = $NF; sub(/.*\//, "", p); owner[p] = $3 }
    END {
      for (p in now) if ((p in before) && now[p] + 0 > before[p] + 0) used[p] = now[p] - before[p]
      pick("cpu")
      pick("memory")
      for (p in picked) {
        u = "?"
        if (p in owner) u = (owner[p] in who) ? who[owner[p]] : owner[p]
        printf "%s %.0f %.0f %s %s\n", p, (p in used) ? used[p] : 0, pages[p], u, name[p]
      }
    }'
  fi
  P=$C
  echo @@end || exit 0
  sleep "$W"
  W=$N
done
