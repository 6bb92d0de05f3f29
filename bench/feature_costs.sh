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
#
# Before and after in one run, by hand (the test run does not do it): STATION_BASE_BUILD_DIR names an older build, and
# each run then puts the build beside that base build instead of beside bare mpv (bench/two_builds.sh). Both run
# copies of the same laid station (the demo, laid with the build; each copy gets its own build's program and movie
# player files) at the same time, each on its own X server, each side (the station's whole process tree and its X
# server) pinned with taskset to processors of its own so that they do not compete, warmed up, seen drawing on their
# screens, and sampled together over the same seconds. For each run a line gives the base's and the build's
# processor share of one core (with the X server) and memory (PSS anon and shmem of the whole process tree with its
# X server, the mean over the window), each with the change and the ratio of the build to the base. The "movie page"
# run is then the sticker's movie alone, no programme, in both builds. For example, against an older commit:
#   git worktree add ../station-old <commit> && ln -s "$PWD/node_modules" ../station-old/node_modules
#   cmake -S ../station-old -B ../station-old/build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTATION_TESTS=ON \
#     -DSTATION_BENCH=ON && cmake --build ../station-old/build --target station station_movies station_ruffle
#   STATION_BUILD_DIR=build STATION_BASE_BUILD_DIR=../station-old/build bench/feature_costs.sh 60 logo "news ticker"
#   git worktree remove --force ../station-old
# Build directories are taken from the source tree (relative paths start there).
#   STATION_CORES, STATION_BASE_CORES: the processors of each side, as taskset -c takes them (default: of the last
#   four processors, the first two for the base and the last two for the build); the header line names them.
#   STATION_WARMUP: seconds both sides run before the first sample (60 here). A quiet machine gives steadier
#   figures: taskset keeps the two sides apart, not other programs away from their processors. The memory of a movie
#   page moves by tens of MB as its engine collects garbage; the same build on both sides (STATION_BASE_BUILD_DIR
#   the same as STATION_BUILD_DIR) shows how far the two sides differ by themselves on this machine.
set -uo pipefail
cd "$(dirname "$0")/.."
secs=${1:-90}
shift $(( $# > 0 ? 1 : 0 ))
build=${STATION_BUILD_DIR:-build}
every=$(( secs >= 60 ? secs / 6 : (secs > 10 ? 10 : secs) ))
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
if [ -n "${STATION_BASE_BUILD_DIR:-}" ]; then
  n=$(nproc)
  echo "feature costs: $build beside the base build $STATION_BASE_BUILD_DIR, each run ${secs} s sampled every" \
       "${every} s; processors: the build ${STATION_CORES:-$((n - 2)),$((n - 1))}, the base" \
       "${STATION_BASE_CORES:-$((n - 4)),$((n - 3))} (each side's X server on its side's)"
  printf '%-16s | %-31s | %-31s\n' "" "CPU % of a core, with X server" "memory (MB), PSS anon+shmem, with X"
  printf '%-16s | %8s %8s %6s %6s | %8s %8s %6s %6s\n' run base build change ratio base build change ratio
  for r in "${runs[@]}"; do
    name=${r%%|*} features=${r#*|}
    wanted "$name" "$@" || continue
    programmes=
    [ "$name" = "movie page" ] && features=Stiker programmes=none
    out=$(STATION_FEATURES="$features" STATION_PROGRAMMES="$programmes" bash bench/two_builds.sh "$secs" "$every" 2>&1)
    status=$?
    cpu=$(sed -nE 's/^processor: this build ([0-9.]+) % of a core, the base build ([0-9.]+) %.*/\2 \1/p' <<<"$out")
    mem=$(sed -nE 's/^memory \(PSS anon.*: this build ([0-9.]+) MB, the base build ([0-9.]+) MB.*/\2 \1/p' <<<"$out")
    if [ "$status" -ne 0 ] || [ -z "$cpu" ] || [ -z "$mem" ]; then
      why=$(grep -m1 -E 'FAILED' <<<"$out" || tail -1 <<<"$out")
      echo "$name: FAILED (status $status): ${why:-no output}"
      failed+=("$name")
      continue
    fi
    # (Parentheses around the comparisons: a bare ">" in awk's printf would write to a file.)
    awk -v n="$name" -v c="$cpu" -v m="$mem" 'BEGIN { split(c, a, " "); split(m, b, " ")
      ra = (a[1] > 0) ? sprintf("%.2f", a[2] / a[1]) : "-"; rb = (b[1] > 0) ? sprintf("%.2f", b[2] / b[1]) : "-"
      printf "%-16s | %8.1f %8.1f %+6.1f %6s | %8.1f %8.1f %+6.1f %6s\n", n, a[1], a[2], a[2] - a[1], ra, b[1], b[2],
        b[2] - b[1], rb }'
  done
  echo "(\"movie page\": the sticker's movie alone, no programme; change and ratio: the build against the base)"
  if [ ${#failed[@]} -gt 0 ]; then
    echo "feature costs: FAILED: runs that measured nothing comparable: ${failed[*]}"
    exit 1
  fi
  exit 0
fi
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
