#!/usr/bin/env bash
# Runs `gunarena play --bot` for FRAMES frames on a virtual X server, keeps the last frame as
# play_screenshot.png in the working directory, and checks it with screenshot_check.py.
# usage: play_screenshot_test.sh GUNARENA CHECKER FRAMES [checker options...]
# Exits 77 (skipped) when there is no xvfb-run.
set -u
gunarena=$1
checker=$2
frames=$3
shift 3
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed (Debian package xvfb): skipping the window test"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
shot="$PWD/play_screenshot.png"
rm -f "$shot"
# A save store of its own: the test must never touch a player's save.
if ! xvfb-run -a -s "-screen 0 1280x720x24" "$gunarena" --save "$scratch/save.db" play --mute --bot \
    --screenshot "$shot" --frames "$frames"; then
  echo "gunarena play failed"
  exit 1
fi
exec python3 "$checker" "$shot" "$@"
