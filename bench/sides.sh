# Sourced by the scenario scripts (soak.sh, movie_page.sh): two sides of a comparison measured the same way at the
# same time. Each side runs on an X server of its own; a side is the process trees of its roots (the program and
# its X server). Both are started, left to warm up, then sampled in the same loop over the same seconds, so that
# neither side's start-up and neither side's moment of a busier machine weigh on one side only.

hz=$(getconf CLK_TCK)

# An X server of its own, 1280 x 720 as the tests' screens: "pid :display" on stdout. With a list of processors
# (taskset -c), the server runs on those only.
start_x() {
  local fd_file pid n pin=()
  [ -n "${1:-}" ] && pin=(taskset -c "$1")
  fd_file=$(mktemp)
  "${pin[@]}" Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  pid=$!
  for n in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
  n=$(head -1 "$fd_file"); rm -f "$fd_file"
  [ -n "$n" ] || { kill "$pid" 2>/dev/null; return 1; }
  echo "$pid :$n"
}

# Every process of the trees under the given roots, each once. One listing of every process at once: reading /proc
# file by file loses the rest of the tree when a process ends during the walk.
tree() {
  ps -e -o pid=,ppid= | awk -v roots="$*" '{ parent[$1] = $2 } END {
    n = split(roots, list, " "); for (i = 1; i <= n; i++) seen[list[i]] = 1
    for (i = 1; i <= n; i++) for (p in parent) if (parent[p] == list[i] && !(p in seen)) { seen[p] = 1; list[++n] = p }
    out = ""; for (i = 1; i <= n; i++) if (list[i] in parent) out = out " " list[i]; print substr(out, 2) }'
}
# Processor ticks (user + system) of the given processes: "pid ticks" a line.
ticks_by_pid() { local p rest; for p in $1; do rest=$(sed -E 's/.*\) //' "/proc/$p/stat" 2>/dev/null) || continue
  awk -v p="$p" '{ print p, $12 + $13 }' <<<"$rest"; done; }
# Ticks spent since the earlier listing: a process that has ended since takes its ticks with it, so only what each
# process present now added counts (all of it for a process new since then).
ticks_since() { awk 'NR == FNR { before[$1] = $2; next } { d += $2 - ($1 in before ? before[$1] : 0) } END { print d + 0 }' \
  <(printf '%s\n' "$1") <(printf '%s\n' "$2"); }
# "PSS anon" (kB): every page of the tree counted once, the library files' pages shared with other programs left out.
pss_kb() { local t=0 a=0 p v w; for p in $1; do
  read -r v w < <(awk '/^Pss:/ { p = $2 } /^Pss_Anon:|^Pss_Shmem:/ { a += $2 } END { print p + 0, a + 0 }' \
    "/proc/$p/smaps_rollup" 2>/dev/null); t=$((t + ${v:-0})) a=$((a + ${w:-0})); done; echo "$t $a"; }
threads() { local t=0 p v; for p in $1; do v=$(awk '/^Threads:/ { print $2 }' "/proc/$p/status" 2>/dev/null); t=$((t + ${v:-0})); done; echo $t; }
files() { local t=0 p v; for p in $1; do v=$(ls "/proc/$p/fd" 2>/dev/null | wc -l); t=$((t + v)); done; echo $t; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
# (A bare ">" after awk's printf would write to a file: the tests are in parentheses.)
share_of_core() { awk -v d="$1" -v s="$2" -v hz="$hz" 'BEGIN { printf "%.1f", (s > 0) ? 100 * d / hz / s : 0 }'; }
ratio() { awk -v x="$1" -v y="$2" 'BEGIN { if (y > 0) printf "%.2f", x / y; else print "-" }'; }

# measure_sides <seconds> <every> <name A> "<roots A>" <name B> "<roots B>"
# Samples both sides every <every> seconds for <seconds>, printing a line per sample; the mean figures of each side
# over the window are then in A_cpu, B_cpu (share of one core, X server included), A_pss, B_pss, A_anon, B_anon (MB,
# X server left out: the program's own memory), A_anon_x, B_anon_x (MB, the same of every root's tree: the X server
# included, so that what the program and its server share is counted once) and the curves in A_curve, B_curve
# ("t pss anon threads files anon-with-X" a line). A side whose first root ends stops the sampling: A_ended or
# B_ended is then set. Returns non-zero when the figures cannot be compared (a side ended, or a side has no figure),
# the reason in SIDES_FAILED.
measure_sides() {
  local total=$1 every=$2 na=$3 ra=$4 nb=$5 rb=$6
  local start now t0 last_t pa pb la lb ta tb ca cb da db s ticks_a=0 ticks_b=0 secs=0
  A_curve= B_curve= A_ended= B_ended= A_cpu_all= B_cpu_all= SIDES_FAILED= A_anon_x= B_anon_x=
  printf '%6s | %-28s | %-28s\n' "" "$na" "$nb"
  printf '%6s | %7s %9s %5s %5s | %7s %9s %5s %5s\n' "t (s)" "CPU %" "anon (MB)" thr files "CPU %" "anon (MB)" thr files
  pa=$(tree $ra) pb=$(tree $rb)
  la=$(ticks_by_pid "$pa") lb=$(ticks_by_pid "$pb") last_t=$(date +%s.%N) start=$last_t
  while :; do
    sleep "$every"
    kill -0 "${ra%% *}" 2>/dev/null || { A_ended=1; echo "$na ended on its own (a crash?)"; break; }
    kill -0 "${rb%% *}" 2>/dev/null || { B_ended=1; echo "$nb ended on its own (a crash?)"; break; }
    # Both sides read back to back: the same window for each.
    pa=$(tree $ra) pb=$(tree $rb)
    ta=$(ticks_by_pid "$pa") tb=$(ticks_by_pid "$pb") now=$(date +%s.%N)
    s=$(awk -v a="$now" -v b="$last_t" 'BEGIN { printf "%.3f", a - b }')
    da=$(ticks_since "$la" "$ta") db=$(ticks_since "$lb" "$tb")
    ca=$(share_of_core "$da" "$s") cb=$(share_of_core "$db" "$s")
    ticks_a=$((ticks_a + da)) ticks_b=$((ticks_b + db)) secs=$(awk -v a="$secs" -v b="$s" 'BEGIN { print a + b }')
    la=$ta lb=$tb last_t=$now
    A_cpu_all+="$ca"$'\n' B_cpu_all+="$cb"$'\n'
    # Memory and handles of the program's own tree (its X server is not the program's memory).
    local ma mb_ tha thb fa fb xa xb
    read -r -a ma < <(pss_kb "$(tree ${ra%% *})"); read -r -a mb_ < <(pss_kb "$(tree ${rb%% *})")
    read -r -a xa < <(pss_kb "$(tree $ra)"); read -r -a xb < <(pss_kb "$(tree $rb)")
    tha=$(threads "$(tree ${ra%% *})") thb=$(threads "$(tree ${rb%% *})")
    fa=$(files "$(tree ${ra%% *})") fb=$(files "$(tree ${rb%% *})")
    t0=$(awk -v a="$now" -v b="$start" 'BEGIN { printf "%d", a - b + 0.5 }')
    A_curve+="$t0 ${ma[0]} ${ma[1]} $tha $fa ${xa[1]}"$'\n' B_curve+="$t0 ${mb_[0]} ${mb_[1]} $thb $fb ${xb[1]}"$'\n'
    printf '%6d | %7s %9s %5d %5d | %7s %9s %5d %5d\n' "$t0" "$ca" "$(mb "${ma[1]}")" "$tha" "$fa" "$cb" \
      "$(mb "${mb_[1]}")" "$thb" "$fb"
    awk -v a="$now" -v b="$start" -v t="$total" 'BEGIN { exit !(a - b >= t - 0.5) }' && break
  done
  # The window's share: all its ticks over all its seconds (a slow sample on a busy machine is a longer interval, not
  # one that weighs as much as a short one).
  A_cpu=$(share_of_core "$ticks_a" "$secs") B_cpu=$(share_of_core "$ticks_b" "$secs")
  # Memory moves over the window (a movie loading, a break starting): one moment would stand for the whole window.
  A_pss=$(curve_mean_mb "$A_curve" 2) A_anon=$(curve_mean_mb "$A_curve" 3)
  B_pss=$(curve_mean_mb "$B_curve" 2) B_anon=$(curve_mean_mb "$B_curve" 3)
  A_anon_x=$(curve_mean_mb "$A_curve" 6) B_anon_x=$(curve_mean_mb "$B_curve" 6)
  if [ -n "$A_ended" ]; then SIDES_FAILED="$na ended on its own"
  elif [ -n "$B_ended" ]; then SIDES_FAILED="$nb ended on its own"
  elif [ -z "$A_cpu_all" ]; then SIDES_FAILED="no sample was taken"
  elif ! awk -v a="$A_cpu" -v b="$B_cpu" 'BEGIN { exit !(a > 0 && b > 0) }'; then
    SIDES_FAILED="a side spent no processor time over the window ($na $A_cpu %, $nb $B_cpu %)"
  fi
  [ -z "$SIDES_FAILED" ]
}
# The mean of a curve's column (kB) in MB.
curve_mean_mb() { printf '%s' "$1" | awk -v c="$2" '{ s += $c; n++ } END { printf "%.1f", n ? s / n / 1024 : 0 }'; }

# breakdown <name> "<roots>": where a side's memory and processor time go, one line a process of its tree: its kind
# (the program, its X server, the web engine's browser, each renderer with what it holds, mpv), PSS anon and shmem,
# and its processor time over its life as a share of one core.
breakdown() {
  local name=$1 p kind age ticks mem
  echo "$name, process by process:"
  printf '  %7s  %-34s %10s %8s\n' pid kind "anon (MB)" "CPU %"
  for p in $(tree $2); do
    [ -r "/proc/$p/cmdline" ] || continue
    kind=$(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | awk '{
      t = ""; for (i = 1; i <= NF; i++) if ($i ~ /^--type=/) t = substr($i, 8)
      n = $1; sub(/.*\//, "", n)
      if (t == "") print n; else if (t == "renderer") print n " renderer"; else print n " " t }')
    mem=$(awk '/^Pss_Anon:|^Pss_Shmem:/ { a += $2 } END { printf "%.1f", a / 1024 }' "/proc/$p/smaps_rollup" 2>/dev/null)
    read -r age ticks < <(awk -v hz="$hz" -v up="$(cut -d' ' -f1 /proc/uptime)" '{
      sub(/.*\) /, ""); printf "%.1f %d\n", up - $20 / hz, $12 + $13 }' "/proc/$p/stat" 2>/dev/null)
    printf '  %7s  %-34s %10s %8s\n' "$p" "${kind:0:34}" "${mem:-?}" "$(share_of_core "${ticks:-0}" "${age:-0}")"
  done
}

# A comparison that cannot be made ends the script with its reason: a figure of a side that did not run (a player that
# stopped at once, a view that showed nothing) would only look cheap.
#   bench_fail <script's name> <reason>
bench_fail() { echo "$1: FAILED: $2"; exit 1; }

# Waits up to <seconds> for a process named <name> in the session of <pid>; prints its pid.
session_member() {
  local pid=$1 name=$2 secs=$3 n sid m
  for n in $(seq $((secs * 10))); do
    sid=$(ps -o sid= -p "$pid" 2>/dev/null | tr -d ' ')
    [ -n "$sid" ] && m=$(pgrep -s "$sid" -x "$name" 2>/dev/null | head -1)
    [ -n "${m:-}" ] && { echo "$m"; return 0; }
    sleep 0.1
  done
  return 1
}
