#!/usr/bin/env bash
# What each feature costs: the station runs with the programmes alone, then with one feature at a time, then with
# every feature (bench/soak.sh for each: the station and bare mpv on the same clips, each on its own X server, warmed
# up and sampled together over the same seconds); then one movie page against the same movie in a minimal web view
# (bench/movie_page.sh). Each run's processor share (with its X server) and the station's own memory (means over the
# window) are printed beside bare mpv's, with the goals.
#   bench/feature_costs.sh [seconds per run (90)] [run ...]      STATION_BUILD_DIR: the build (default build)
#   Runs by name ("every feature", "movie page", ...): only those; none named: every run.
#   STATION_LAID: a laid station to copy (default: the demo, laid once here)
# Prints figures; asserts nothing, but a run that fails (a side that did not start, ended by itself, showed nothing)
# is printed with its reason and fails the script once every run is done.
set -uo pipefail
cd "$(dirname "$0")/.."
secs=${1:-90}
shift $(( $# > 0 ? 1 : 0 ))
build=${STATION_BUILD_DIR:-build}
every=$(( secs >= 60 ? secs / 6 : 10 ))
laid=$(mktemp -d)
trap 'rm -rf "$laid"' EXIT
runs=("programmes alone|" "crawler ads|AdSettings" "video-ad breaks|VideoAd" "logo|Logo" "clock|Clock"
      "sticker|Stiker" "news ticker|BreakingNews" "Flash ad|FlashAd" "left side ad|LeftSideAd" "web feed|WebFeed"
      "every feature|VideoAd Logo Clock Stiker BreakingNews AdSettings WebFeed FlashAd LeftSideAd" "movie page|")
wanted() { local w; [ $# -eq 1 ] && return 0; for w in "${@:2}"; do [ "$w" = "$1" ] && return 0; done; return 1; }
for w in "$@"; do
  printf '%s\n' "${runs[@]}" | cut -d'|' -f1 | grep -qxF "$w" || { echo "feature costs: no run named \"$w\""; exit 2; }
done
# The demo is laid once; every run works on a copy of it.
if [ -z "${STATION_LAID:-}" ]; then
  bash scripts/lay-station "$build" "$laid/station" >/dev/null || { echo "feature costs: FAILED: station not laid out"; exit 1; }
  export STATION_LAID=$laid/station
fi
failed=()
printf '%-16s %12s %12s %8s %12s %12s\n' run "station CPU" "bare mpv" ratio "anon (MB)" "PSS (MB)"
for r in "${runs[@]}"; do
  name=${r%%|*} features=${r#*|}
  wanted "$name" "$@" || continue
  [ "$name" = "movie page" ] && continue
  out=$(STATION_FEATURES="$features" bash bench/soak.sh "$secs" "$every" 2>&1)
  status=$?
  cpu=$(sed -nE 's/^processor: whole station ([0-9.]+) % of a core.*/\1/p' <<<"$out")
  mpv=$(sed -nE 's/^processor: whole station .* bare mpv .* ([0-9.]+) %, each.*/\1/p' <<<"$out")
  ratio=$(sed -nE 's/.*ratio ([0-9.-]+) \(goal.*/\1/p' <<<"$out")
  anon=$(sed -nE "s/^memory \\(mean over the window\\): the station's own \\(PSS anon\\) ([0-9.]+) MB.*/\\1/p" <<<"$out")
  pss=$(sed -nE "s/^memory \\(mean over the window\\): .*, PSS ([0-9.]+) MB; bare.*/\\1/p" <<<"$out")
  if [ "$status" -ne 0 ]; then
    why=$(grep -m1 -E 'FAILED' <<<"$out" || tail -1 <<<"$out")
    echo "$name: FAILED (status $status): ${why:-no output}"
    failed+=("$name")
    continue
  fi
  printf '%-16s %11s%% %11s%% %8s %12s %12s\n' "$name" "${cpu:--}" "${mpv:--}" "${ratio:--}" "${anon:--}" "${pss:--}"
done
echo "goals: every feature on <= 3 x bare mpv (each with its X server); the station's own memory (PSS anon) with" \
     "every feature on <= 400 MB"
if wanted "movie page" "$@"; then
  out=$(bash bench/movie_page.sh "$secs" "$every" 2>&1)
  status=$?
  grep -E '^(colours|processor|memory)' <<<"$out" | sed 's/^/movie page: /'
  if [ "$status" -ne 0 ]; then
    why=$(grep -m1 -E 'FAILED' <<<"$out" || tail -1 <<<"$out")
    echo "movie page: FAILED (status $status): ${why:-no output}"
    failed+=("movie page")
  fi
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "feature costs: FAILED: runs that measured nothing comparable: ${failed[*]}"
  exit 1
fi
