#!/usr/bin/env bash
# Runs `gunarena play --bot` for FRAMES frames on a virtual X server, keeps the last frame as
# SHOT (play_screenshot.png unless --shot names another) in the working directory, and checks it
# with screenshot_check.py. --level N starts the bot at level N instead of the first one; --lineup
# shows `play --lineup` (the enemy kinds in a row) instead of the bot's game.
# usage: play_screenshot_test.sh GUNARENA CHECKER FRAMES [--level N] [--lineup] [--shot NAME] [checker options...]
# Exits 77 (skipped) when there is no xvfb-run.
set -u
gunarena=$1
checker=$2
frames=$3
shift 3
level=""
name=play_screenshot.png
scene=--bot
while [ $# -gt 0 ]; do
  case "$1" in
    --level) level=$2; shift 2 ;;
    --shot) name=$2; shift 2 ;;
    --lineup) scene=--lineup; shift ;;
    *) break ;;
  esac
done
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed (Debian package xvfb): skipping the window test"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
shot="$PWD/$name"
rm -f "$shot"
if [ -n "$level" ] && ! "$gunarena" --save "$scratch/save.db" save set levelNo int "$level" >/dev/null; then
  echo "could not start the save at level $level"
  exit 1
fi
# A save store of its own: the test must never touch a player's save.
if ! xvfb-run -a -s "-screen 0 1280x720x24" "$gunarena" --save "$scratch/save.db" play --mute "$scene" \
    --screenshot "$shot" --frames "$frames"; then
  echo "gunarena play failed"
  exit 1
fi
exec python3 "$checker" "$shot" "$@"
