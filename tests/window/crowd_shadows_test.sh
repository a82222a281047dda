#!/usr/bin/env bash
# `gunarena play --crowd` draws its shadows with the sun's shadow map, falls back to blob shadows
# when depth textures are off (GUNARENA_DEPTH_TEXTURES=0 stands in for a driver without them), and
# draws blobs when asked to (GUNARENA_SHADOWS=blobs); every frame is a real picture.
# usage: crowd_shadows_test.sh GUNARENA CHECKER
# Exits 77 (skipped) when there is no xvfb-run.
set -u
gunarena=$1
checker=$2
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed (Debian package xvfb): skipping the window test"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for expected in map blobs asked; do
  depth=1
  asked=
  [ "$expected" = blobs ] && depth=0
  [ "$expected" = asked ] && asked=blobs
  shot="$PWD/crowd_shadows_$expected.png"
  if ! GUNARENA_DEPTH_TEXTURES=$depth GUNARENA_SHADOWS=$asked xvfb-run -a -s "-screen 0 1280x720x24" "$gunarena" --log-level warning \
      --save "$scratch/save.db" play --mute --crowd --stats --frames 3 --screenshot "$shot" >"$scratch/stats.json"; then
    echo "gunarena play --crowd failed with depth textures $depth"
    exit 1
  fi
  technique=$(python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).read().splitlines()[-1])["shadows"])' \
    "$scratch/stats.json")
  [ "$expected" = asked ] && expected=blobs
  if [ "$technique" != "$expected" ]; then
    echo "with GUNARENA_DEPTH_TEXTURES=$depth the shadows are '$technique', not '$expected'"
    status=1
  fi
  # The hero's blue and the enemies' vermillion among the crowd.
  python3 "$checker" "$shot" --expect "hero:0,114,178:200" --expect "enemy:213,94,0:2000" || status=1
done
exit $status
