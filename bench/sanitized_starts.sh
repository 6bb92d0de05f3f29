#!/usr/bin/env bash
# Sanitized starts: the whole station (every built feature on, bench/whole_station.sh), built under AddressSanitizer
# and UBSan (cmake -DSTATION_SANITIZE=address), is started N times on the current X display and left on air for a
# while each time, then ended with its whole process group. A start fails when a sanitizer reports anything in the
# station's own process, or when the station ends by itself before its time is up (a crash, an abort).
#   bench/sanitized_starts.sh [starts (3)] [seconds on air (15)]     STATION_BUILD_DIR: the sanitized build (build-asan)
#   STATION_LAID: a laid station to copy instead of laying the demo afresh
# Each start runs in a fresh copy of the laid station, its first video-ad break due 8 to 16 s after the countdown
# starts; every other start shows the control window at start-up.
# Every report is printed whole (the program's standard error is kept beside it); the exit status is the number of
# failed starts (0: all clean).
set -uo pipefail
cd "$(dirname "$0")/.."
starts=${1:-3} seconds=${2:-15}
build=${STATION_BUILD_DIR:-build-asan}
work=$(mktemp -d)
pgid=
cleanup() { [ -n "$pgid" ] && kill -KILL -- "-$pgid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail_setup() { echo "sanitized-starts: FAILED: $1"; exit 100; }
[ -n "${DISPLAY:-}" ] || fail_setup "no X display"
[ -x "$build/Merivon" ] || fail_setup "$build/Merivon is missing (build it with -DSTATION_SANITIZE=address)"
# The program must really carry the sanitizer: a plain build would pass every start and find nothing.
needed=$(readelf -d "$build/Merivon" 2>/dev/null) || fail_setup "readelf cannot read $build/Merivon"
grep -q 'libasan' <<<"$needed" || fail_setup "$build/Merivon is not built with AddressSanitizer"
laid=$(bash bench/whole_station.sh "$build" "$work/laid" ${STATION_LAID:+"$STATION_LAID"}) ||
  fail_setup "station not laid out"
mkdir -p "$work/reports"

# Qt, fontconfig and the browser engine keep allocations until exit on purpose: no leak reports. A report ends the
# process (halt_on_error), so the first fault is the one reported; reports go to files of their own, one per process.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=0:log_path=$work/reports/asan:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$work/reports/ubsan:suppressions=$PWD/bench/ubsan.supp:${UBSAN_OPTIONS:-}"

failed=0
for n in $(seq "$starts"); do
  rm -f "$work/reports/"*
  # Each start is a first start of a fresh copy: no window places, no resume point, nothing the last start left.
  # Its video-ad countdown is a few seconds short of a break, so that a break starts within the start's time.
  rm -rf "$work/station" "$work/home"
  mkdir -p "$work/home"
  station=$(bash bench/whole_station.sh "$build" "$work/station" "$laid") || fail_setup "station not copied"
  sed -i -E '/^\[VideoAd\]/,/^\[/ s/^AdTimeCount=.*/AdTimeCount='$((52 - n % 3 * 4))'/' "$station/Settings.ini"
  # Every other start shows the control window at start-up, as the demo station does.
  [ $((n % 2)) -eq 1 ] || sed -i -E '/^\[Settings\]/,/^\[/ s/^StartUp=.*/StartUp=1/' "$station/Settings.ini"
  ( cd "$station" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" exec setsid ./Merivon \
      >"$work/station.log" 2>&1 ) &
  child=$!
  pgid=$child
  ended= began=$SECONDS
  # By the clock, not by a count of naps: on a busy machine each nap lasts longer than asked.
  while [ $((SECONDS - began)) -lt "$seconds" ]; do
    kill -0 "$child" 2>/dev/null || { ended=1; break; }
    sleep 0.2
  done
  t=$((SECONDS - began))
  status=
  if [ -n "$ended" ]; then wait "$child"; status=$?; fi
  kill -KILL -- "-$pgid" 2>/dev/null
  wait "$child" 2>/dev/null
  pgid=
  reports=$(ls "$work/reports/" 2>/dev/null)
  if [ -z "$reports" ] && [ -z "$ended" ]; then
    echo "sanitized-starts: start $n: clean, ${seconds} s on air"
    continue
  fi
  failed=$((failed + 1))
  if [ -n "$ended" ]; then
    echo "sanitized-starts: start $n: FAILED: the station ended by itself after about $t s (status $status)"
  else
    echo "sanitized-starts: start $n: FAILED: a sanitizer reported"
  fi
  for r in $reports; do echo "---- $r"; cat "$work/reports/$r"; done
  echo "---- the station's output (last 40 lines)"
  tail -40 "$work/station.log"
done
echo "sanitized-starts: $((starts - failed)) of $starts starts clean"
exit "$failed"
