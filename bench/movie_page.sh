#!/usr/bin/env bash
# What one movie page costs: the station with its sticker movie alone (no programme, every other feature off) beside
# the same movie played by the same Ruffle in a minimal web view (minimal-movie-view) of the same size at the same
# place, each on an X server of its own, warmed up and sampled together over the same seconds (bench/sides.sh).
#   bench/movie_page.sh [seconds (60)] [interval seconds (10)]      STATION_BUILD_DIR: the build (default build)
#   STATION_WARMUP: seconds both sides run before the first sample (20); STATION_LAID: a laid station to copy
# Prints figures with their goal; asserts nothing, but a side that ends by itself fails the run.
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
command -v Xvfb >/dev/null || { echo "movie page: Xvfb is missing, nothing measured"; exit 1; }
view=$build/bench/minimal-movie-view
[ -x "$view" ] || { echo "movie page: $view is not built"; exit 1; }
station=$(STATION_FEATURES=Stiker STATION_PROGRAMMES=none \
  bash bench/whole_station.sh "$build" "$work/station" ${STATION_LAID:+"$STATION_LAID"}) ||
  { echo "movie page: station not laid out"; exit 1; }

# The sticker's movie and its window's place (twips, 15 a pixel) as the station has them.
ini_value() { awk -v s="[$2]" -v k="$3" '{ sub(/\r$/, "") } /^\[/ { in_s = tolower($0) == tolower(s); next }
  in_s && tolower(substr($0, 1, length(k) + 1)) == tolower(k "=") { print substr($0, length(k) + 2); exit }' "$station/$1"; }
movie=$(ini_value Settings.ini Stiker Path)
case "$movie" in *.swf) ;; *) echo "movie page: the station's sticker is no movie ($movie)"; exit 1 ;; esac
place=()
for k in Left Top Width Height; do place+=($(( $(ini_value Window.ini frmStikerShow "$k") / 15 ))); done

read -r xs_pid xs < <(start_x) || { echo "movie page: no X server for the station"; exit 1; }
pids_to_end+=("$xs_pid")
read -r xv_pid xv < <(start_x) || { echo "movie page: no X server for the minimal view"; exit 1; }
pids_to_end+=("$xv_pid")
mkdir -p "$work/home"
( cd "$station" && DISPLAY=$xs HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" exec setsid ./Merivon \
    >/dev/null 2>&1 ) &
disown $!
root=$(session_member $! Merivon 10) || { echo "movie page: the station did not start"; exit 1; }
pids_to_end+=("$root")
( DISPLAY=$xv HOME="$work/home" exec setsid "$view" "$station/ruffle" "$movie" "${place[@]}" >/dev/null 2>&1 ) &
disown $!
viewpid=$(session_member $! minimal-movie-v 10) || { echo "movie page: the minimal view did not start"; exit 1; }
pids_to_end+=("$viewpid")

echo "movie page: the station with its sticker movie alone (pid $root, $xs) and the same movie in a minimal view" \
     "(pid $viewpid, $xv) at ${place[*]}, warmed up ${warm} s, then sampled together every ${every} s for ${total} s"
sleep "$warm"
# A side that does not show the movie would look cheap: each side's place on its screen is looked at first.
colours() { DISPLAY=$1 import -silent -window root -crop "${place[2]}x${place[3]}+${place[0]}+${place[1]}" \
  -format %k info: 2>/dev/null || echo 0; }
echo "colours where the movie plays: the station $(colours "$xs"), the minimal view $(colours "$xv")" \
     "(1 or 2: no movie on the screen)"
measure_sides "$total" "$every" "station, one movie page" "$root $xs_pid" "minimal web view" "$viewpid $xv_pid"
echo "processor: the station's movie page ${A_cpu} % of a core, the minimal view ${B_cpu} %, each with its X server," \
     "over the same window: ratio $(ratio "$A_cpu" "$B_cpu") (goal <= 1.1)"
echo "memory (PSS anon): the station ${A_anon} MB, the minimal view ${B_anon} MB: ratio $(ratio "$A_anon" "$B_anon")"
[ -z "${A_ended:-}${B_ended:-}" ] || exit 1
