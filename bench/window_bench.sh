#!/usr/bin/env bash
# The window's frame time and time to first frame in software rendering: `gunarena play` at
# 1280x720 on a virtual X server (Mesa llvmpipe), vsync off, sound off. The first run starts with
# an empty GL shader cache, as a fresh machine does; the runs after it reuse what it compiled.
#
# usage: bench/window_bench.sh [GUNARENA] [FRAMES] [extra play options, e.g. --bot]
#   --crowd measures a fixed scene instead of the game's menu: 30 characters of every kind,
#   animated in place, among 300 shots (app/CrowdScene.h), the same frames every run.
# Prints one JSON line per run and a summary (medians of the warm runs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gunarena=${1:-$root/build/release/gunarena}
frames=${2:-600}
shift $(($# > 2 ? 2 : $#))
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "window_bench: xvfb-run is not installed (Debian package xvfb)" >&2
  exit 1
fi
if [ ! -x "$gunarena" ]; then
  echo "window_bench: no gunarena at $gunarena (build first, or pass its path)" >&2
  exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/shader-cache"

run() {
  xvfb-run -a -s "-screen 0 1280x720x24" env MESA_SHADER_CACHE_DIR="$scratch/shader-cache" \
    MESA_GLSL_CACHE_DIR="$scratch/shader-cache" "$gunarena" --log-level warning --save "$scratch/save.db" \
    play --no-vsync --mute --stats --frames "$frames" "$@" 2>/dev/null | tail -n 1
}

echo "cold shader cache:"
run "$@" | tee "$scratch/cold.json"
: >"$scratch/warm.json"
for i in 1 2 3; do
  echo "warm run $i:"
  run "$@" | tee -a "$scratch/warm.json"
done
python3 - "$scratch/cold.json" "$scratch/warm.json" <<'PY'
import json, statistics, sys
cold = json.loads(open(sys.argv[1]).read())
warm = [json.loads(line) for line in open(sys.argv[2]) if line.strip()]
med = lambda key: statistics.median(r[key] for r in warm)
print(f"summary ({cold['renderer']}):")
print(f"  first frame: {cold['first_frame_ms']:.0f} ms cold, {med('first_frame_ms'):.0f} ms warm (target 400)")
print(f"  frame: {med('mean_frame_ms'):.2f} ms mean, {med('p95_frame_ms'):.2f} ms p95, {med('fps'):.0f} fps")
print(f"  game + render: {med('mean_step_ms') + med('mean_render_ms'):.2f} ms "
      f"(game {med('mean_step_ms'):.2f}, render {med('mean_render_ms'):.2f}; target 8)")
PY
