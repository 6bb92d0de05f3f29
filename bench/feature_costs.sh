#!/usr/bin/env bash
# What each feature costs: the station runs with the programmes alone, then with one feature at a time, then with
# every feature (bench/soak.sh for each, on the current X display), and the processor share and memory (PSS) of its
# process tree are printed beside bare mpv playing the same clips in the same run.
#   bench/feature_costs.sh [seconds per run (90)]      STATION_BUILD_DIR: the build (default build)
# Prints figures; asserts nothing.
set -uo pipefail
cd "$(dirname "$0")/.."
secs=${1:-90}
runs=("programmes alone|" "crawler ads|AdSettings" "video-ad breaks|VideoAd" "logo|Logo" "clock|Clock"
      "sticker|Stiker" "news ticker|BreakingNews" "Flash ad|FlashAd" "left side ad|LeftSideAd" "web feed|WebFeed"
      "every feature|VideoAd Logo Clock Stiker BreakingNews AdSettings WebFeed FlashAd LeftSideAd")
printf '%-16s %12s %12s %10s %10s\n' run "station CPU" "bare mpv" ratio "PSS (MB)"
for r in "${runs[@]}"; do
  name=${r%%|*} features=${r#*|}
  out=$(STATION_FEATURES="$features" bash bench/soak.sh "$secs" 30 2>&1)
  cpu=$(sed -nE 's/^processor: whole station ([0-9.]+) % of a core.*/\1/p' <<<"$out")
  mpv=$(sed -nE 's/^processor: whole station .* \(vo=[^)]*\) ([0-9.]+) %:.*/\1/p' <<<"$out")
  ratio=$(sed -nE 's/.*ratio ([0-9.-]+) \(goal.*/\1/p' <<<"$out")
  pss=$(sed -nE 's/^memory \(PSS\): .* MB at [0-9]+ s, ([0-9.]+) MB at .*/\1/p' <<<"$out")
  printf '%-16s %11s%% %11s%% %10s %10s\n' "$name" "${cpu:--}" "${mpv:--}" "${ratio:--}" "${pss:--}"
done
