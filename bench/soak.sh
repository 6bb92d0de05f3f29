#!/usr/bin/env bash
# Soak: the whole station (every built feature on, bench/whole_station.sh) runs for a while beside bare mpv playing
# the same clips with the same video output, each on an X server of its own. Both are started and warmed up, then
# sampled together over the same seconds (bench/sides.sh): processor use of each side's process trees with its X
# server, and the program's own memory (PSS anon), threads and open files, printed as curves; then the means side by
# side with their goals, and what each part of the station cost over the window.
#   bench/soak.sh [seconds (3600)] [interval seconds (30)]      STATION_BUILD_DIR: the build (default build)
#   STATION_WARMUP: seconds both sides run before the first sample (20); STATION_LAID: a laid station to copy
# Prints figures with their goals; asserts nothing, but a side that fails (does not start, ends by itself, spends
# nothing) fails the run with its reason.
set -uo pipefail
cd "$(dirname "$0")/.."
. bench/sides.sh
total=${1:-3600} every=${2:-30} warm=${STATION_WARMUP:-20}
build=${STATION_BUILD_DIR:-build}
work=$(mktemp -d)
pids_to_end=()
cleanup() {
  local p
  for p in "${pids_to_end[@]}"; do kill -KILL -- "-$p" 2>/dev/null; kill -KILL "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { bench_fail soak "$1"; }
command -v Xvfb >/dev/null || fail "Xvfb is missing, nothing measured"
command -v mpv >/dev/null || fail "mpv is missing, nothing measured"
station=$(bash bench/whole_station.sh "$build" "$work/station" ${STATION_LAID:+"$STATION_LAID"}) ||
  fail "station not laid out"

# Processor ticks by part: the station's threads by name, and its helper processes (and its X server) by name.
parts() {
  local root=$1 pids=$2 p
  for p in $pids; do
    if [ "$p" = "$root" ]; then
      for t in /proc/$p/task/*; do sed -E 's/^[0-9]+ \((.*)\) . (.*)$/\1|\2/' "$t/stat" 2>/dev/null; done
    else
      sed -E 's/^[0-9]+ \((.*)\) . (.*)$/process \1|\2/' "/proc/$p/stat" 2>/dev/null
    fi
  done | awk -F'|' '{ split($2, f, " "); n = $1; gsub(/[0-9]+$/, "", n); sub(/:.*$/, "", n); t[n] += f[11] + f[12] }
                    END { for (n in t) print n "|" t[n] }'
}

read -r xs_pid xs < <(start_x) || fail "no X server for the station"
pids_to_end+=("$xs_pid")
read -r xm_pid xm < <(start_x) || fail "no X server for mpv"
pids_to_end+=("$xm_pid")
mkdir -p "$work/home"
( cd "$station" && DISPLAY=$xs HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" exec setsid ./Merivon \
    >"$work/station.log" 2>&1 ) &
disown $!
root=$(session_member $! Merivon 10) || fail "the station did not start: $(tail -3 "$work/station.log")"
pids_to_end+=("$root")
# Bare mpv on the same clips, the same video output, full screen.
vo=xv,x11
( DISPLAY=$xm exec setsid mpv --no-config --really-quiet --vo="$vo" --ao=pulse,alsa,null --audio-fallback-to-null=yes \
    --hwdec=no --osc=no --fs --loop-playlist=inf "$station"/Programmes/*.mp4 >"$work/mpv.log" 2>&1 ) &
disown $!
mpvpid=$(session_member $! mpv 10) || fail "mpv did not start: $(tail -3 "$work/mpv.log")"
pids_to_end+=("$mpvpid")

echo "soak: the whole station (pid $root, $xs) and bare mpv (pid $mpvpid, $xm, vo=$vo), warmed up ${warm} s," \
     "then sampled together every ${every} s for ${total} s"
sleep "$warm"
before_parts=$(parts "$root" "$(tree "$root") $xs_pid") parts_start=$(date +%s)
measure_sides "$total" "$every" "station + its X server" "$root $xs_pid" "bare mpv + its X server" "$mpvpid $xm_pid"
sides=$?
after_parts=$(parts "$root" "$(tree "$root") $xs_pid") elapsed=$(( $(date +%s) - parts_start ))

# Growth of the station's memory after the first ten minutes (or after the first sample of a shorter run).
printf '%s' "$A_curve" | awk -v warm=600 '
  { t[NR] = $1; p[NR] = $2; a[NR] = $3; th[NR] = $4; f[NR] = $5 } END {
    if (NR < 2) { print "memory: too few samples"; exit }
    b = 1; for (i = 1; i <= NR; i++) if (t[i] >= warm) { b = i; break }
    if (t[NR] < warm) b = 1
    printf "memory (PSS): %.1f MB at %d s, %.1f MB at %d s: growth %.1f %% (goal < 5 %% after the first 10 minutes)\n",
      p[b] / 1024, t[b], p[NR] / 1024, t[NR], 100 * (p[NR] - p[b]) / p[b]
    # The library files share of PSS moves as other programs map the same libraries, start and end.
    printf "memory (PSS anon, the station'"'"'s own): %.1f MB at %d s, %.1f MB at %d s: growth %.1f %%\n",
      a[b] / 1024, t[b], a[NR] / 1024, t[NR], 100 * (a[NR] - a[b]) / a[b]
    mt = 0; mf = 0; for (i = 1; i <= NR; i++) { if (th[i] > mt) mt = th[i]; if (f[i] > mf) mf = f[i] }
    printf "threads: %d first, %d at most; open files: %d first, %d at most (goal: no growth)\n", th[1], mt, f[1], mf }'
echo "processor: the station's parts over the window (share of one core):"
join -t'|' -a2 -e0 -o '0,1.2,2.2' <(sort <<<"$before_parts") <(sort <<<"$after_parts") |
  awk -F'|' -v s="$elapsed" -v hz="$hz" '{ d = $3 - $2; if (d > 0 && s > 0) printf "%.1f|%s\n", 100 * d / hz / s, $1 }' |
  sort -t'|' -k1,1 -rn | head -15 | awk -F'|' '{ printf "  %-32s %6.1f %%\n", $2, $1 }'
echo "processor: whole station ${A_cpu} % of a core, bare mpv on the same clips (vo=$vo) ${B_cpu} %, each with its" \
     "X server, over the same window: ratio $(ratio "$A_cpu" "$B_cpu") (goal <= 3 with every feature on)"
echo "memory (mean over the window): the station's own (PSS anon) ${A_anon} MB (goal <= 400 MB with every feature" \
     "on), PSS ${A_pss} MB; bare mpv's PSS anon ${B_anon} MB, PSS ${B_pss} MB"
[ "$sides" -eq 0 ] || fail "$SIDES_FAILED"
