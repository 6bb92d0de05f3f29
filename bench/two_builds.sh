#!/usr/bin/env bash
# Before and after: the station as two builds make it, side by side in one run. The build measured and an older one
# (the base) each run the same station (copies of one laid station, the program and its movie player's files from
# each build), each on an X server of its own, each side (the station with every process it starts, and its X
# server) pinned to processors of its own so that the two do not compete. Both are started together, warmed up, seen
# drawing on their screens, then sampled together over the same seconds (bench/sides.sh), and looked at again.
#   bench/two_builds.sh [seconds (60)] [interval seconds (10)]
#   STATION_BUILD_DIR: the build measured (default build); STATION_BASE_BUILD_DIR: the base build (required)
#   STATION_CORES, STATION_BASE_CORES: processors of each side, as taskset -c takes them (default: of the last four
#     processors, the first two for the base and the last two for the build measured)
#   STATION_FEATURES, STATION_PROGRAMMES: what the station runs (bench/whole_station.sh); STATION_LAID: a laid
#     station to copy (default: the demo, laid once here with the build measured)
#   STATION_ENV, STATION_BASE_ENV: more of the environment of each side's station (NAME=value words, as env takes
#     them), to weigh a setting against itself with one build on both sides
#   STATION_WARMUP: seconds both sides run before the first sample (60: the station readies its movie pages in
#     reserve once every movie has played half a minute, and until then its processor time and memory still climb)
# Prints figures: processor share of a core and memory (PSS anon and shmem of the whole process tree with its X
# server, the mean over the window), each build's beside the other's. Asserts nothing, but a side that fails (does
# not start, ends by itself, draws nothing, spends nothing) fails the run with its reason.
set -uo pipefail
cd "$(dirname "$0")/.."
. bench/sides.sh
total=${1:-60} every=${2:-10} warm=${STATION_WARMUP:-60}
build=${STATION_BUILD_DIR:-build} base=${STATION_BASE_BUILD_DIR:-}
work=$(mktemp -d)
pids_to_end=()
cleanup() {
  local p
  for p in "${pids_to_end[@]}"; do kill -KILL -- "-$p" 2>/dev/null; kill -KILL "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { bench_fail "two builds" "$1"; }
command -v Xvfb >/dev/null || fail "Xvfb is missing, nothing measured"
command -v taskset >/dev/null || fail "taskset is missing: the sides could not be kept apart, nothing measured"
command -v import >/dev/null || fail "ImageMagick's import is missing, nothing measured"
[ -n "$base" ] || fail "STATION_BASE_BUILD_DIR names no base build, nothing measured"
[ -x "$build/Merivon" ] || fail "$build is no build of the station (no Merivon in it)"
[ -x "$base/Merivon" ] || fail "the base $base is no build of the station (no Merivon in it)"
n=$(nproc)
if [ -z "${STATION_CORES:-}" ] || [ -z "${STATION_BASE_CORES:-}" ]; then
  [ "$n" -ge 4 ] || fail "$n processors: two sides of two need four (or STATION_CORES and STATION_BASE_CORES)"
fi
cores=${STATION_CORES:-$((n - 2)),$((n - 1))} base_cores=${STATION_BASE_CORES:-$((n - 4)),$((n - 3))}
taskset -c "$cores" true 2>/dev/null || fail "STATION_CORES \"$cores\" names no processors of this machine"
taskset -c "$base_cores" true 2>/dev/null ||
  fail "STATION_BASE_CORES \"$base_cores\" names no processors of this machine"

# One laid station for both: the same clips, movies and places; each copy gets its own build's program.
laid=${STATION_LAID:-}
if [ -z "$laid" ]; then
  bash scripts/lay-station "$build" "$work/laid" >/dev/null || fail "station not laid out"
  laid=$work/laid
fi
this_st=$(bash bench/whole_station.sh "$build" "$work/this" "$laid") || fail "the build's station not laid out"
base_st=$(bash bench/whole_station.sh "$base" "$work/base" "$laid") || fail "the base build's station not laid out"

read -r xt_pid xt < <(start_x "$cores") || fail "no X server for the build"
pids_to_end+=("$xt_pid")
read -r xb_pid xb < <(start_x "$base_cores") || fail "no X server for the base build"
pids_to_end+=("$xb_pid")
# start_station <station dir> <display> <processors> <log> [NAME=value...]: the station's pid.
start_station() {
  mkdir -p "$work/home-$(basename "$1")"
  ( cd "$1" && DISPLAY=$2 HOME="$work/home-$(basename "$1")" XDG_CONFIG_HOME="$work/home-$(basename "$1")/.config" \
      exec env "${@:5}" setsid taskset -c "$3" ./Merivon >"$4" 2>&1 ) &
  disown $!
  session_member $! Merivon 10
}
# shellcheck disable=SC2086
this_pid=$(start_station "$this_st" "$xt" "$cores" "$work/this.log" ${STATION_ENV:-}) ||
  fail "the build's station did not start: $(tail -3 "$work/this.log")"
pids_to_end+=("$this_pid")
# shellcheck disable=SC2086
base_pid=$(start_station "$base_st" "$xb" "$base_cores" "$work/base.log" ${STATION_BASE_ENV:-}) ||
  fail "the base build's station did not start: $(tail -3 "$work/base.log")"
pids_to_end+=("$base_pid")

echo "two builds: $build (pid $this_pid, $xt, processors $cores) beside the base $base (pid $base_pid, $xb," \
     "processors $base_cores), each with its X server on its processors," \
     "features: ${STATION_FEATURES-every built one}" \
     "${STATION_PROGRAMMES:+(programmes: $STATION_PROGRAMMES)}; warmed up ${warm} s, then sampled together every" \
     "${every} s for ${total} s"
sleep "$warm"
# A side that draws nothing would look cheap: each screen must change between two looks within a few seconds (the
# programmes play, the movies run, the crawler moves). A look the X server refuses (a busy machine) is taken again.
drawing() {
  local first= now i
  for i in $(seq 40); do
    now=$(DISPLAY=$1 import -silent -window root -format '%#' info: 2>/dev/null) || { sleep 0.25; continue; }
    [ -n "$first" ] && [ "$now" != "$first" ] && return 0
    first=${first:-$now}
    sleep 0.25
  done
  [ -n "$first" ] && why="did not change over 10 s" || why="could not be read"
  return 1
}
alive() {
  kill -0 "$this_pid" 2>/dev/null || fail "the build's station ended on its own $1: $(tail -3 "$work/this.log")"
  kill -0 "$base_pid" 2>/dev/null || fail "the base build's station ended on its own $1: $(tail -3 "$work/base.log")"
}
# A station that ended while its screen was looked at (a slow start on a busy machine) is said to have ended: that
# is why its screen stood still.
look() {
  local why
  alive "$1"
  drawing "$xt" || { alive "$1"; fail "the build's screen $why $1: its station draws nothing"; }
  drawing "$xb" || { alive "$1"; fail "the base build's screen $why $1: its station draws nothing"; }
}
look "after the warm-up"
measure_sides "$total" "$every" "this build + its X server" "$this_pid $xt_pid" "base build + its X server" \
  "$base_pid $xb_pid"
sides=$?
[ "$sides" -eq 0 ] || fail "$SIDES_FAILED"
look "after the window"
breakdown "this build" "$this_pid $xt_pid"
breakdown "the base build" "$base_pid $xb_pid"
echo "processor: this build ${A_cpu} % of a core, the base build ${B_cpu} %, each with its X server, over the same" \
     "window: ratio $(ratio "$A_cpu" "$B_cpu")"
echo "memory (PSS anon and shmem of the whole tree with its X server, mean over the window): this build ${A_anon_x}" \
     "MB, the base build ${B_anon_x} MB: ratio $(ratio "$A_anon_x" "$B_anon_x")"
