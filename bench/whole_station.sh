#!/usr/bin/env bash
# Lays a station with every built feature switched on, for the soak and crash-safety scenarios: the demo station
# (short programme clips in a looping playlist, crawler ads, video ads, web feed from a local page) plus a logo, a
# clock and a sticker picture and the news ticker, with a video-ad break every minute.
#   bench/whole_station.sh <build dir> <station dir>
# STATION_FEATURES, when set, names the features left on (sections of Settings.ini: VideoAd Logo Clock Stiker
# BreakingNews AdSettings WebFeed FlashAd LeftSideAd); every other one is switched off. Empty: the programmes alone.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "$1" && pwd) station=$2
mkdir -p "$station"
station=$(cd "$station" && pwd)
for o in "Logo|magenta" "Clock|cyan" "Stiker|yellow"; do
  IFS='|' read -r folder colour <<<"$o"
  mkdir -p "$station/Media/$folder/Plain"
  [ -s "$station/Media/$folder/Plain/plain.png" ] ||
    ffmpeg -nostdin -loglevel error -y -f lavfi -i "color=c=$colour:s=160x120" -frames:v 1 \
      "$station/Media/$folder/Plain/plain.png"
done
if [ ! -f "$station/Settings.ini" ]; then
  {
    printf '[VideoAd]\nShow=True\nAdPlay=1\nAdTime=1\nAdTimeCount=0\nLastIndex=0\n'
    printf '[Logo]\nShow=True\nPath=%s\nLeft=9300\n' "$station/Media/Logo/Plain/plain.png"
    printf '[Clock]\nShow=True\nPath=%s\nLeft=14250\n' "$station/Media/Clock/Plain/plain.png"
    printf '[Stiker]\nShow=True\nPath=%s\nLeft=1500\n' "$station/Media/Stiker/Plain/plain.png"
    printf '[BreakingNews]\nShow=True\nLeft=9000\n'
  } >"$station/Settings.ini.head"
  bash scripts/lay-station "$build" "$station" >/dev/null
  # The demo writes its Settings.ini only when there is none: it is written, then the feature sections put first.
  cat "$station/Settings.ini.head" "$station/Settings.ini" | awk '
    /^\[/ { sec = tolower($0) } 
    { key = sec "|" tolower($0); sub(/=.*/, "", key) }
    /^\[/ { if (seen[sec]++) skip = 1; else skip = 0; if (!skip) print; next }
    { if (!skip && !have[key]++) print }' >"$station/Settings.ini.tmp"
  mv -f "$station/Settings.ini.tmp" "$station/Settings.ini"
  rm -f "$station/Settings.ini.head"
  printf '[FrmLogoShow]\nLeft=9300\nTop=900\n[frmClockShow]\nLeft=14250\nTop=900\n' >"$station/Window.ini"
  printf '[frmStikerShow]\nLeft=1500\nTop=5250\n[frmBreakingNews]\nLeft=9000\nTop=5250\n' >>"$station/Window.ini"
else
  bash scripts/lay-station "$build" "$station" >/dev/null
fi
if [ -n "${STATION_FEATURES+set}" ]; then
  for section in VideoAd Logo Clock Stiker BreakingNews AdSettings WebFeed FlashAd LeftSideAd; do
    case " $STATION_FEATURES " in *" $section "*) continue ;; esac
    awk -v s="[$section]" '/^\[/ { in_s = ($0 == s) } in_s && /^Show=/ { $0 = "Show=False" } { print }' \
      "$station/Settings.ini" >"$station/Settings.ini.tmp" && mv -f "$station/Settings.ini.tmp" "$station/Settings.ini"
  done
fi
echo "$station"
