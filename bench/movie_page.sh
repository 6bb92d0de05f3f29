#!/usr/bin/env bash
# What one movie page costs: the station with its sticker movie alone (no programme, every other feature off) beside
# the same movie played by the same Ruffle in a minimal web view (minimal-movie-view) of the same size at the same
# place, each on an X server of its own, warmed up and sampled together over the same seconds (bench/sides.sh).
#   bench/movie_page.sh [seconds (60)] [interval seconds (10)]      STATION_BUILD_DIR: the build (default build)
#   STATION_WARMUP: seconds both sides run before the first sample (20); STATION_LAID: a laid station to copy
#   STATION_MINIMAL_VIEW: the yardstick program (default <build>/bench/minimal-movie-view)
# Prints figures with their goal; asserts nothing, but a side that fails (does not start, ends by itself, shows no
# movie, spends nothing) fails the run with its reason.
set -uo pipefail
cd "$(dirname "$0")/.."
. bench/sides.sh
total=${1:-60} every=${2:-10} warm=${STATION_WARMUP:-20}
build=${STATION_BUILD_DIR:-build}
work=$(mktemp -d)
pids_to_end=()
cleanup() {
  local p
  for p in "${pids_to_end[@]}"; do kill -KILL -- "-$p" 2>/dev/null; kill -KILL "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { bench_fail "movie page" "$1"; }
command -v Xvfb >/dev/null || fail "Xvfb is missing, nothing measured"
command -v import >/dev/null || fail "ImageMagick's import is missing, nothing measured"
view=${STATION_MINIMAL_VIEW:-$build/bench/minimal-movie-view}
[ -x "$view" ] || fail "$view is not built"
station=$(STATION_FEATURES=Stiker STATION_PROGRAMMES=none \
  bash bench/whole_station.sh "$build" "$work/station" ${STATION_LAID:+"$STATION_LAID"}) || fail "station not laid out"

# The sticker's movie and its window's place (twips, 15 a pixel) as the station has them.
ini_value() { awk -v s="[$2]" -v k="$3" '{ sub(/\r$/, "") } /^\[/ { in_s = tolower($0) == tolower(s); next }
  in_s && tolower(substr($0, 1, length(k) + 1)) == tolower(k "=") { print substr($0, length(k) + 2); exit }' "$station/$1"; }
movie=$(ini_value Settings.ini Stiker Path)
case "$movie" in *.swf) ;; *) fail "the station's sticker is no movie ($movie)" ;; esac
place=()
for k in Left Top Width Height; do place+=($(( $(ini_value Window.ini frmStikerShow "$k") / 15 ))); done

read -r xs_pid xs < <(start_x) || fail "no X server for the station"
pids_to_end+=("$xs_pid")
read -r xv_pid xv < <(start_x) || fail "no X server for the minimal view"
pids_to_end+=("$xv_pid")
mkdir -p "$work/home"
( cd "$station" && DISPLAY=$xs HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" exec setsid ./Merivon \
    >"$work/station.log" 2>&1 ) &
disown $!
root=$(session_member $! Merivon 10) || fail "the station did not start: $(tail -3 "$work/station.log")"
pids_to_end+=("$root")
( DISPLAY=$xv HOME="$work/home" exec setsid "$view" "$station/ruffle" "$movie" "${place[@]}" >"$work/view.log" 2>&1 ) &
disown $!
viewpid=$(session_member $! "$(basename "$view" | cut -c1-15)" 10) ||
  fail "the minimal view did not start: $(tail -3 "$work/view.log")"
pids_to_end+=("$viewpid")

echo "movie page: the station with its sticker movie alone (pid $root, $xs) and the same movie in a minimal view" \
     "(pid $viewpid, $xv) at ${place[*]}, warmed up ${warm} s, then sampled together every ${every} s for ${total} s"
sleep "$warm"
# A side that does not show the movie would look cheap: each side's place on its screen is looked at first.
colours() { DISPLAY=$1 import -silent -window root -crop "${place[2]}x${place[3]}+${place[0]}+${place[1]}" \
  -format %k info: 2>/dev/null || echo 0; }
cs=$(colours "$xs") cv=$(colours "$xv")
echo "colours where the movie plays: the station $cs, the minimal view $cv (1 or 2: no movie on the screen)"
kill -0 "$root" 2>/dev/null || fail "the station ended on its own: $(tail -3 "$work/station.log")"
kill -0 "$viewpid" 2>/dev/null || fail "the minimal view ended on its own: $(tail -3 "$work/view.log")"
[ "$cs" -gt 2 ] || fail "the station shows no movie where its sticker plays"
[ "$cv" -gt 2 ] || fail "the minimal view shows no movie: $(tail -3 "$work/view.log")"
measure_sides "$total" "$every" "station, one movie page" "$root $xs_pid" "minimal web view" "$viewpid $xv_pid"
sides=$?
echo "processor: the station's movie page ${A_cpu} % of a core, the minimal view ${B_cpu} %, each with its X server," \
     "over the same window: ratio $(ratio "$A_cpu" "$B_cpu") (goal <= 1.1)"
echo "memory (PSS anon, mean over the window): the station ${A_anon} MB, the minimal view ${B_anon} MB:" \
     "ratio $(ratio "$A_anon" "$B_anon")"
[ "$sides" -eq 0 ] || fail "$SIDES_FAILED"
