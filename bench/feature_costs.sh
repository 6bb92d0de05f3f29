#!/usr/bin/env bash
# What each feature costs: the station runs with the programmes alone, then with one feature at a time, then with
# every feature (bench/soak.sh for each: the station and bare mpv on the same clips, each on its own X server, warmed
# up and sampled together over the same seconds); then one movie page against the same movie in a minimal web view
# (bench/movie_page.sh). Each run's processor share (with its X server) and the station's own memory are printed
# beside bare mpv's, with the goals.
#   bench/feature_costs.sh [seconds per run (90)]      STATION_BUILD_DIR: the build (default build)
# Prints figures; asserts nothing.
set -uo pipefail
cd "$(dirname "$0")/.."
secs=${1:-90}
build=${STATION_BUILD_DIR:-build}
every=$(( secs >= 60 ? secs / 6 : 10 ))
laid=$(mktemp -d)
trap 'rm -rf "$laid"' EXIT
# The demo is laid once; every run works on a copy of it.
bash scripts/lay-station "$build" "$laid/station" >/dev/null || { echo "feature costs: station not laid out"; exit 1; }
export STATION_LAID=$laid/station
runs=("programmes alone|" "crawler ads|AdSettings" "video-ad breaks|VideoAd" "logo|Logo" "clock|Clock"
      "sticker|Stiker" "news ticker|BreakingNews" "Flash ad|FlashAd" "left side ad|LeftSideAd" "web feed|WebFeed"
      "every feature|VideoAd Logo Clock Stiker BreakingNews AdSettings WebFeed FlashAd LeftSideAd")
printf '%-16s %12s %12s %8s %12s\n' run "station CPU" "bare mpv" ratio "anon (MB)"
for r in "${runs[@]}"; do
  name=${r%%|*} features=${r#*|}
  out=$(STATION_FEATURES="$features" bash bench/soak.sh "$secs" "$every" 2>&1)
  cpu=$(sed -nE 's/^processor: whole station ([0-9.]+) % of a core.*/\1/p' <<<"$out")
  mpv=$(sed -nE 's/^processor: whole station .* bare mpv .* ([0-9.]+) %, each.*/\1/p' <<<"$out")
  ratio=$(sed -nE 's/.*ratio ([0-9.-]+) \(goal.*/\1/p' <<<"$out")
  anon=$(sed -nE "s/^memory: the station's own \\(PSS anon\\) ([0-9.]+) MB.*/\\1/p" <<<"$out")
  printf '%-16s %11s%% %11s%% %8s %12s\n' "$name" "${cpu:--}" "${mpv:--}" "${ratio:--}" "${anon:--}"
done
echo "goals: every feature on <= 3 x bare mpv (each with its X server); the station's own memory (PSS anon) with" \
     "every feature on <= 400 MB"
out=$(bash bench/movie_page.sh "$secs" "$every" 2>&1)
grep -E '^(colours|processor|memory)' <<<"$out" | sed 's/^/movie page: /'
