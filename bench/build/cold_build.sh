#!/usr/bin/env bash
# Wall and CPU time of a cold build of the program (`tarnwick-terminal` and what it needs, as the
# first `scripts/run` builds it) from a fresh clone, with ccache off, on a few cores of their own.
# The clone is of the committed HEAD (what is not committed is not measured). With a reference
# commit, that commit is built the same way in the same run, builds taking turns, and the
# figures are printed side by side with the ratio HEAD / reference. Best (least CPU) of the runs,
# each with the machine's load before and after.
#
#   bench/build/cold_build.sh                                        HEAD on cores 0 and 1
#   TARNWICK_BUILD_BENCH_AGAINST=7284ea9 bench/build/cold_build.sh   and that commit, the ratio
#   TARNWICK_BUILD_BENCH_RUNS=3 ...                                  best of three
#   TARNWICK_BUILD_BENCH_CORES=0-3 TARNWICK_BUILD_BENCH_JOBS=4 ...   other cores
#   TARNWICK_BUILD_BENCH_TARGET=all ...                              everything, tests too
#
# Two cores take about 25 minutes a build. CPU time barely depends on the number of jobs, so a
# quick comparison can use more cores; wall time is only comparable at the same count.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
against=${TARNWICK_BUILD_BENCH_AGAINST:-}
runs=${TARNWICK_BUILD_BENCH_RUNS:-1}
cores=${TARNWICK_BUILD_BENCH_CORES:-0,1}
jobs=${TARNWICK_BUILD_BENCH_JOBS:-2}
target=${TARNWICK_BUILD_BENCH_TARGET:-tarnwick-terminal}
for tool in git taskset /usr/bin/time cmake ninja; do
  command -v "$tool" >/dev/null || { echo "cold_build: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d /tmp/tarnwick-build-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

head=$(git -C "$root" rev-parse HEAD)
revs=("$head")
if [[ -n $against ]]; then
  revs+=("$(git -C "$root" rev-parse --verify "$against^{commit}")")
fi

# One cold build of a commit; prints "wall cpu user sys steps".
build_once() {
  local rev=$1 dir=$work/src
  rm -rf "$dir"
  git clone -q --no-checkout "$root" "$dir"
  git -C "$dir" checkout -q --detach "$rev"
  CCACHE_DISABLE=1 taskset -c "$cores" /usr/bin/time -f '%e %U %S' -o "$work/time" \
    env TARNWICK_JOBS="$jobs" TARNWICK_TARGET="$([[ $target == all ]] || echo "$target")" \
    "$dir/scripts/build" >"$work/log" 2>&1 || { tail -20 "$work/log" >&2; exit 1; }
  local steps
  steps=$(grep -c '^\[' "$work/log" || true)
  read -r wall user sys <"$work/time"
  awk -v w="$wall" -v u="$user" -v s="$sys" -v n="$steps" \
    'BEGIN { printf "%.1f %.1f %.1f %.1f %d\n", w, u + s, u, s, n }'
}

declare -A best_cpu best_wall
for run in $(seq "$runs"); do
  for rev in "${revs[@]}"; do
    load_before=$(cut -d' ' -f1-3 /proc/loadavg)
    read -r wall cpu user sys steps < <(build_once "$rev")
    load_after=$(cut -d' ' -f1-3 /proc/loadavg)
    printf '%s run %d: wall %s s, CPU %s s (user %s, sys %s), %s steps; load %s -> %s\n' \
      "${rev:0:7}" "$run" "$wall" "$cpu" "$user" "$sys" "$steps" "$load_before" "$load_after"
    if [[ -z ${best_cpu[$rev]:-} ]] || awk -v a="$cpu" -v b="${best_cpu[$rev]}" 'BEGIN { exit !(a < b) }'; then
      best_cpu[$rev]=$cpu
      best_wall[$rev]=$wall
    fi
  done
done

echo "best of $runs, target $target, cores $cores, $jobs jobs:"
for rev in "${revs[@]}"; do
  printf '  %s  wall %8.1f s (%d:%02d)  CPU %8.1f s\n' "${rev:0:7}" "${best_wall[$rev]}" \
    "$(awk -v w="${best_wall[$rev]}" 'BEGIN { print int(w / 60) }')" \
    "$(awk -v w="${best_wall[$rev]}" 'BEGIN { print int(w) % 60 }')" "${best_cpu[$rev]}"
done
if ((${#revs[@]} == 2)); then
  awk -v c1="${best_cpu[${revs[0]}]}" -v c0="${best_cpu[${revs[1]}]}" \
    -v w1="${best_wall[${revs[0]}]}" -v w0="${best_wall[${revs[1]}]}" \
    'BEGIN { printf "  HEAD / reference: CPU %.3f, wall %.3f\n", c1 / c0, w1 / w0 }'
fi
