#!/usr/bin/env bash
# Soak: the whole station (every built feature on, bench/whole_station.sh) runs for a while on the current X display;
# every interval the process tree's memory (PSS), threads, open files and processor use are sampled and printed as a
# curve. Then bare mpv plays the same clips with the same video output for a stretch as long as the station's measured
# one, and the two processor figures are printed side by side, with what each part of the station costs.
#   bench/soak.sh [seconds (3600)] [interval seconds (30)]      STATION_BUILD_DIR: the build (default build)
# Prints figures with their goals; asserts nothing.
set -uo pipefail
cd "$(dirname "$0")/.."
total=${1:-3600} every=${2:-30}
build=${STATION_BUILD_DIR:-build}
work=$(mktemp -d)
cleanup() {
  [ -n "${pgid:-}" ] && kill -KILL -- "-$pgid" 2>/dev/null
  [ -n "${mpvpid:-}" ] && kill -KILL "$mpvpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then echo "soak: no X display, nothing measured"; exit 0; fi
station=$(bash bench/whole_station.sh "$build" "$work/station") || { echo "soak: station not laid out"; exit 1; }
hz=$(getconf CLK_TCK)

# The process and all its descendants. One listing of every process at once: reading /proc file by file loses the
# rest of the tree when a process ends during the walk.
tree() {
  ps -e -o pid=,ppid= | awk -v root="$1" '{ parent[$1] = $2 } END {
    n = 1; list[1] = root; out = root
    for (i = 1; i <= n; i++) for (p in parent) if (parent[p] == list[i]) { list[++n] = p; out = out " " p }
    print out }'
}
# Processor ticks (user + system) of the given processes: "pid ticks" a line.
ticks_by_pid() { local p rest; for p in $1; do rest=$(sed -E 's/.*\) //' "/proc/$p/stat" 2>/dev/null) || continue
  awk -v p="$p" '{ print p, $12 + $13 }' <<<"$rest"; done; }
# Ticks spent since the earlier listing: a process that has ended since takes its ticks with it, so only what each
# process present now added counts (all of it for a process new since then).
ticks_since() { awk 'NR == FNR { before[$1] = $2; next } { d += $2 - ($1 in before ? before[$1] : 0) } END { print d + 0 }' \
  <(printf '%s\n' "$1") <(printf '%s\n' "$2"); }
# Their sum. Call as: ticks_of "pids..." (word-split list).
ticks_of() { ticks_by_pid "$1" | awk '{ t += $2 } END { print t + 0 }'; }
# "PSS anon" (kB): every page of the tree counted once, the library files' pages shared with other programs left out.
pss_kb() { local t=0 a=0 p v w; for p in $1; do
  read -r v w < <(awk '/^Pss:/ { p = $2 } /^Pss_Anon:|^Pss_Shmem:/ { a += $2 } END { print p + 0, a + 0 }' \
    "/proc/$p/smaps_rollup" 2>/dev/null); t=$((t + ${v:-0})) a=$((a + ${w:-0})); done; echo "$t $a"; }
threads() { local t=0 p v; for p in $1; do v=$(awk '/^Threads:/ { print $2 }' "/proc/$p/status" 2>/dev/null); t=$((t + ${v:-0})); done; echo $t; }
files() { local t=0 p v; for p in $1; do v=$(ls "/proc/$p/fd" 2>/dev/null | wc -l); t=$((t + v)); done; echo $t; }
# Processor ticks by part: the station's threads by name, and its helper processes by name.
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

mkdir -p "$work/home"
( cd "$station" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" exec setsid ./Merivon >/dev/null 2>&1 ) &
sleep 1
pgid=$(pgrep -s "$(ps -o sid= -p $! 2>/dev/null | tr -d ' ')" -x Merivon 2>/dev/null | head -1)
[ -z "$pgid" ] && pgid=$(pgrep -n -x Merivon)
root=$pgid
echo "soak: the whole station for ${total} s, sampled every ${every} s (pid $root)"
printf '%8s %10s %10s %8s %8s %8s\n' "t (s)" "PSS (MB)" "anon (MB)" threads files "CPU %"
start=$(date +%s) last_t=$start pids=$(tree "$root")
declare -a pss_curve
sleep 2; pids=$(tree "$root"); last_ticks=$(ticks_by_pid "$pids"); last_t=$(date +%s)
before_parts=$(parts "$root" "$pids")
first_threads= first_files= max_threads=0 max_files=0 cpu_sum=0 cpu_n=0
while :; do
  sleep "$every"
  kill -0 "$root" 2>/dev/null || { echo "soak: the station ended on its own (a crash?)"; ended=1; break; }
  now=$(date +%s) pids=$(tree "$root") t=$(ticks_by_pid "$pids")
  cpu=$(awk -v d="$(ticks_since "$last_ticks" "$t")" -v s=$((now - last_t)) -v hz="$hz" \
    'BEGIN { printf "%.1f", s ? 100 * d / hz / s : 0 }')
  last_ticks=$t last_t=$now
  read -r p a < <(pss_kb "$pids"); th=$(threads "$pids") fd=$(files "$pids")
  pss_curve+=("$((now - start)) $p $a")
  [ -z "$first_threads" ] && first_threads=$th first_files=$fd
  [ "$th" -gt "$max_threads" ] && max_threads=$th; [ "$fd" -gt "$max_files" ] && max_files=$fd
  cpu_sum=$(awk -v a="$cpu_sum" -v b="$cpu" 'BEGIN { print a + b }'); cpu_n=$((cpu_n + 1))
  printf '%8d %10.1f %10.1f %8d %8d %8s\n' $((now - start)) "$(awk -v k="$p" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$a" 'BEGIN { print k / 1024 }')" "$th" "$fd" "$cpu"
  [ $((now - start)) -ge "$total" ] && break
done
after_parts=$(parts "$root" "$pids")
elapsed=$(( $(date +%s) - start ))
station_cpu=$(awk -v a="$cpu_sum" -v n="$cpu_n" 'BEGIN { printf "%.1f", n ? a / n : 0 }')

# Growth after the first ten minutes (or after the first sample of a shorter run).
printf '%s\n' "${pss_curve[@]}" | awk -v warm=600 '
  { t[NR] = $1; p[NR] = $2; a[NR] = $3 } END {
    if (NR < 2) { print "memory: too few samples"; exit }
    b = 1; for (i = 1; i <= NR; i++) if (t[i] >= warm) { b = i; break }
    if (t[NR] < warm) b = 1
    printf "memory (PSS): %.1f MB at %d s, %.1f MB at %d s: growth %.1f %% (goal < 5 %% after the first 10 minutes)\n",
      p[b] / 1024, t[b], p[NR] / 1024, t[NR], 100 * (p[NR] - p[b]) / p[b]
    # The library files share of PSS moves as other programs map the same libraries, start and end.
    printf "memory (PSS anon, the station'"'"'s own): %.1f MB at %d s, %.1f MB at %d s: growth %.1f %%\n",
      a[b] / 1024, t[b], a[NR] / 1024, t[NR], 100 * (a[NR] - a[b]) / a[b] }'
echo "threads: $first_threads first, $max_threads at most; open files: $first_files first, $max_files at most (goal: no growth)"
echo "processor: the station's parts over the run (share of one core):"
join -t'|' -a2 -e0 -o '0,1.2,2.2' <(sort <<<"$before_parts") <(sort <<<"$after_parts") |
  awk -F'|' -v s="$elapsed" -v hz="$hz" '{ d = $3 - $2; if (d > 0) printf "%.1f|%s\n", 100 * d / hz / s, $1 }' |
  sort -t'|' -k1,1 -rn | head -15 | awk -F'|' '{ printf "  %-32s %6.1f %%\n", $2, $1 }'
kill -TERM -- "-$pgid" 2>/dev/null; sleep 1; kill -KILL -- "-$pgid" 2>/dev/null; pgid=

# Bare mpv on the same clips, the same video output, full screen, as long as the station's sampled stretch.
if command -v mpv >/dev/null; then
  stretch=$(( elapsed < 120 ? elapsed : 120 ))
  vo=xv,x11
  mpv --no-config --really-quiet --vo="$vo" --ao=pulse,alsa,null --audio-fallback-to-null=yes --hwdec=no --osc=no \
      --fs --loop-playlist=inf "$station"/Programmes/*.mp4 >/dev/null 2>&1 &
  mpvpid=$!
  sleep 3
  a=$(ticks_of "$mpvpid"); sleep "$stretch"; b=$(ticks_of "$mpvpid")
  kill "$mpvpid" 2>/dev/null; wait "$mpvpid" 2>/dev/null; mpvpid=
  mpv_cpu=$(awk -v d=$((b - a)) -v s="$stretch" -v hz="$hz" 'BEGIN { printf "%.1f", 100 * d / hz / s }')
  ratio=$(awk -v x="$station_cpu" -v y="$mpv_cpu" 'BEGIN { if (y > 0) printf "%.2f", x / y; else print "-" }')
  echo "processor: whole station ${station_cpu} % of a core, bare mpv on the same clips (vo=$vo) ${mpv_cpu} %:" \
       "ratio $ratio (goal <= 2)"
else
  echo "processor: whole station ${station_cpu} % of a core; mpv is missing, no ratio"
fi
# The figures assert nothing, but a station that ended by itself during the soak fails it.
[ -z "${ended:-}" ] || exit 1
