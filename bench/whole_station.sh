#!/usr/bin/env bash
# Lays a station with every built feature switched on, for the soak, feature-cost and crash-safety scenarios: the
# demo station as scripts/lay-station makes it (short programme clips in a looping playlist, crawler ads, video ads,
# the web feed from a local page, the logo picture, the clock and sticker movies, the news ticker, the Flash-ad and
# left-side-ad movie rotations, each window at the demo's own place), with a video-ad break every minute.
#   bench/whole_station.sh <build dir> <station dir> [laid station]
# The station dir is a working copy: with a laid station given, that folder is copied (and left untouched), else the
# demo is laid there afresh. Only the copy's Settings.ini is changed, and only in the keys named here; Window.ini and
# the rest stay as the demo lays them.
# STATION_FEATURES, when set, names the features left on (sections of Settings.ini: VideoAd Logo Clock Stiker
# BreakingNews AdSettings WebFeed FlashAd LeftSideAd); every other one is switched off. Empty: the programmes alone.
# STATION_PROGRAMMES=none leaves the playlist empty, for measuring what the features cost by themselves.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "$1" && pwd) station=$2 from=${3:-}
mkdir -p "$station"
station=$(cd "$station" && pwd)
if [ -n "$from" ]; then
  from=$(cd "$from" && pwd)
  cp -a "$from/." "$station/"
  # The settings, places and playlists name their files by full path: in the copy they name the copy's own.
  grep -rlF --include='*.ini' --include='*.plt' --include='*.stx' "$from/" "$station" |
    while IFS= read -r f; do FROM=$from/ TO=$station/ perl -pi -e 's/\Q$ENV{FROM}\E/$ENV{TO}/g' "$f"; done
fi
bash scripts/lay-station "$build" "$station" >/dev/null

# set_key <section> <key> <value>: the key's value in Settings.ini, added at the section's end when missing.
set_key() {
  awk -v s="[$1]" -v k="$2" -v v="$3" '
    function add() { if (in_s && !done) { print k "=" v; done = 1 } }
    /^\[/ { add(); in_s = (tolower($0) == tolower(s)); seen = seen || in_s }
    in_s && tolower(substr($0, 1, length(k) + 1)) == tolower(k "=") { $0 = k "=" v; done = 1 }
    { print }
    END { add(); if (!seen) print s "\n" k "=" v }' "$station/Settings.ini" >"$station/Settings.ini.tmp"
  mv -f "$station/Settings.ini.tmp" "$station/Settings.ini"
}
# On air as a channel runs it: the output alone on the screen, the control window not shown at start-up.
set_key Settings StartUp 0
# A break every minute, one ad in it.
set_key VideoAd AdPlay 1
set_key VideoAd AdTime 1
set_key VideoAd AdTimeCount 0
if [ -n "${STATION_FEATURES+set}" ]; then
  for section in VideoAd Logo Clock Stiker BreakingNews AdSettings WebFeed FlashAd LeftSideAd; do
    case " $STATION_FEATURES " in *" $section "*) set_key "$section" Show True ;; *) set_key "$section" Show False ;; esac
  done
fi
if [ "${STATION_PROGRAMMES:-}" = none ]; then
  : >"$station/Playlist/Idle.plt"
  set_key Playlist LastPlaylist Idle.plt
fi
echo "$station"
