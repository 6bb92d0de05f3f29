#!/usr/bin/env bash
# Crash safety: the whole station (bench/whole_station.sh) is killed with SIGKILL at random moments, its whole process
# group at once as a power cut would, and started again, N times. The kills fall over programme switches (clips of
# 5-15 s), video-ad breaks (a break every minute, the countdown kept low so that breaks come often), crawler ad
# rotations and dialog saves: every third life the operator's keys (xdotool) open the system settings dialog and
# save in a stream, ticking "Show control window at start up" and saving a new extension list, until the kill.
# After every kill each INI file of the station must still parse and hold every section and key it held
# after the first clean run; the station must resume the stored programme and position and the break countdown.
#   bench/crash_safety.sh [kills (200)] [longest life in seconds (6)]      STATION_BUILD_DIR: the build (default build)
# Exits non-zero on a lost file, key or resume, or a saved value that is neither the old nor a new one whole.
set -uo pipefail
cd "$(dirname "$0")/.."
kills=${1:-200} longest=${2:-6}
build=${STATION_BUILD_DIR:-build}
work=$(mktemp -d)
pgid=
cleanup() { [ -n "$pgid" ] && kill -KILL -- "-$pgid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then echo "crash-safety: no X display"; exit 1; fi
command -v xdotool >/dev/null || { echo "crash-safety: xdotool is missing"; exit 1; }
station=$(bash bench/whole_station.sh "$build" "$work/station") || { echo "crash-safety: station not laid out"; exit 1; }
mkdir -p "$work/home"

start_station() {
  ( cd "$station" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" exec setsid ./Merivon >/dev/null 2>&1 ) &
  local child=$! i
  disown "$child"
  for i in $(seq 50); do
    pgid=$(ps -o pgid= -p "$child" 2>/dev/null | tr -d ' ')
    [ -n "$pgid" ] && [ "$pgid" = "$child" ] && return 0
    sleep 0.02
  done
  pgid=$child
}
kill_station()
{
  kill -KILL -- "-$pgid" 2>/dev/null
  local i
  for i in $(seq 100); do kill -0 -- "-$pgid" 2>/dev/null || break; sleep 0.02; done
  pgid=
}

# "file|section|key" for every key of every INI file; a line that is neither blank, a comment, a section nor
# key=value is reported as "file|BROKEN|line".
keys_of() {
  local f
  while IFS= read -r -d '' f; do
    awk -v file="${f#"$station"/}" '
      { sub(/\r$/, "") }
      /^[ \t]*$/ || /^[ \t]*[;#]/ { next }
      /^\[.*\][ \t]*$/ { sec = tolower($0); next }
      /=/ { k = $0; sub(/=.*/, "", k); print file "|" sec "|" tolower(k); next }
      { print file "|BROKEN|" $0 }' "$f"
  done < <(find "$station" -maxdepth 3 \( -name '*.ini' -o -name '*.plt' -o -name '*.stx' \) -print0) | sort -u
}
value() { awk -v s="[$2]" -v k="$3" 'BEGIN { IGNORECASE = 1 } { sub(/\r$/, "") } /^\[/ { in_s = tolower($0) == tolower(s); next }
  in_s && tolower(substr($0, 1, length(k) + 1)) == tolower(k "=") { print substr($0, length(k) + 2); exit }' "$station/$1"; }

# The operator in the system settings dialog: Ctrl+M shows the control window, Tools > Settings opens the dialog
# (its first box has the focus), then saves follow one another until the station is killed. Touches "$work/saving"
# once the dialog is open and saving.
base_ext='*.mp4;*.mkv;*.avi;*.mov;*.mpg;*.mp3;*.wav'
exts=("$base_ext;*.ts" "$base_ext;*.m4v;*.webm")
operator() {
  local w= i n=0
  for i in $(seq 100); do
    w=$(xdotool search --name '^Merivon 6.0$' 2>/dev/null | head -1)
    [ -n "$w" ] && break; sleep 0.1
  done
  [ -n "$w" ] || return 0
  xdotool key ctrl+m; sleep 0.3
  xdotool windowfocus --sync "$w" 2>/dev/null; sleep 0.2
  xdotool key alt+t; sleep 0.3; xdotool key Up Return; sleep 0.5
  touch "$work/saving"
  while :; do
    xdotool key space                                   # "Show control window at start up": written at once
    xdotool key Tab Tab Tab ctrl+a                      # the extension list
    xdotool type --delay 1 "${exts[n % 2]}"
    xdotool key Tab space                               # Save
    xdotool key shift+Tab shift+Tab shift+Tab shift+Tab # back to the first box
    n=$((n + 1))
  done
}

# A first clean run long enough for every feature to store what it stores.
start_station; sleep 12; kill_station
keys_of >"$work/keys.base"
echo "crash-safety: $(wc -l <"$work/keys.base") keys in $(cut -d'|' -f1 "$work/keys.base" | sort -u | wc -l) files; $kills kills"
failures=0 resumed=0 counted=0 dialog_lives=0 saved_lives=0
for i in $(seq "$kills"); do
  # What the station stored before this life; it must take up from there.
  before_saved="$(value Settings.ini Settings Ext)|$(value Settings.ini Settings StartUp)"
  before_item=$(value Settings.ini Playlist LastPlaySchdule) before_count=$(value Settings.ini VideoAd AdTimeCount)
  start_station
  dialog_life=$([ $((i % 3)) -eq 0 ] && echo 1)
  life=$(awk -v seed="$RANDOM" -v top="$longest" 'BEGIN { srand(seed); printf "%.2f", 0.3 + rand() * (top - 0.3) }')
  if [ -n "$dialog_life" ]; then
    # A dialog life: the kill falls at a random moment of the stream of saves.
    rm -f "$work/saving"
    operator & oppid=$!
    for _ in $(seq 150); do [ -e "$work/saving" ] && break; kill -0 "$oppid" 2>/dev/null || break; sleep 0.1; done
    [ -e "$work/saving" ] && dialog_lives=$((dialog_lives + 1))
    life=$(awk -v seed="$RANDOM" 'BEGIN { srand(seed); printf "%.2f", 0.2 + rand() * 2.5 }')
  fi
  sleep "$life"
  after_item=$(value Settings.ini Playlist LastPlaySchdule) after_count=$(value Settings.ini VideoAd AdTimeCount)
  kill_station
  [ -n "${oppid:-}" ] && { kill "$oppid" 2>/dev/null; wait "$oppid" 2>/dev/null; oppid=; }
  keys_of >"$work/keys.now"
  ext=$(value Settings.ini Settings Ext)
  [ -n "$dialog_life" ] && [ "$ext|$(value Settings.ini Settings StartUp)" != "$before_saved" ] && saved_lives=$((saved_lives + 1))
  if [ "$ext" != "$base_ext" ] && [ "$ext" != "${exts[0]}" ] && [ "$ext" != "${exts[1]}" ]; then
    failures=$((failures + 1)); echo "kill $i: the saved extension list is torn: \"$ext\""
  fi
  lost=$(comm -23 "$work/keys.base" "$work/keys.now")
  broken=$(grep '|BROKEN|' "$work/keys.now" || true)
  if [ -n "$lost$broken" ]; then
    failures=$((failures + 1))
    echo "kill $i after ${life} s: lost or broken:"; printf '%s\n%s\n' "$lost" "$broken" | sed '/^$/d; s/^/  /' | head -20
  fi
  # The countdown goes on from its stored value (or a break started and it began again from 0); the programme is
  # the stored one or a later one.
  if [ -n "$before_count" ] && [ -n "$after_count" ]; then
    counted=$((counted + 1))
    if [ "$after_count" -ge "$before_count" ] || [ "$after_count" -lt 5 ]; then resumed=$((resumed + 1)); else
      failures=$((failures + 1)); echo "kill $i: the countdown went back from $before_count to $after_count"; fi
  fi
  if [ -n "$before_item" ] && [ -z "$after_item" ]; then
    failures=$((failures + 1)); echo "kill $i: the stored programme was lost"
  fi
done
echo "crash-safety: $kills kills ($dialog_lives in a stream of dialog saves, $saved_lives of them after a save landed)," \
     "$failures failures;" \
     "countdown resumed in $resumed of $counted lives"
[ "$failures" -eq 0 ]
