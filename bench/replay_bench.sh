#!/usr/bin/env bash
# Whole-process timings of recording and replaying: `sim --levels N --seed S` plain, with --record,
# and the --replay of that recording, alternated run by run on one core. Prints the medians of wall_ms,
# the recording's cost per frame (checkpoints included) and the file's size per hour of play.
#
# usage: bench/replay_bench.sh [GUNARENA] [LEVELS] [RUNS] [SEED]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gunarena=${1:-$root/build/release/gunarena}
levels=${2:-5}
runs=${3:-5}
seed=${4:-3}
if [ ! -x "$gunarena" ]; then
  echo "replay_bench: no gunarena at $gunarena (build first, or pass its path)" >&2
  exit 1
fi
pin=()
if command -v taskset >/dev/null 2>&1; then
  pin=(taskset -c 0)
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

wall() { python3 -c 'import json,sys; print([json.loads(l) for l in sys.stdin if l.startswith("{")][-1 if len(sys.argv)<2 else int(sys.argv[1])]["wall_ms"])' "$@"; }
: >"$scratch/plain"; : >"$scratch/record"; : >"$scratch/replay"
for run in $(seq "$runs"); do
  rm -f "$scratch"/save*.db "$scratch/r.rec"
  "${pin[@]}" "$gunarena" --save "$scratch/save1.db" sim --levels "$levels" --seed "$seed" --json 2>/dev/null |
    wall >>"$scratch/plain"
  "${pin[@]}" "$gunarena" --save "$scratch/save2.db" sim --levels "$levels" --seed "$seed" --json \
    --record "$scratch/r.rec" 2>/dev/null | wall >>"$scratch/record"
  "${pin[@]}" "$gunarena" --save "$scratch/save3.db" sim --replay "$scratch/r.rec" --json 2>/dev/null \
    >"$scratch/replay.out"
  wall -2 <"$scratch/replay.out" >>"$scratch/replay"
  grep -q '"replay matched"' "$scratch/replay.out" || echo "replay_bench: run $run did not match" >&2
done
frames=$("$gunarena" --save "$scratch/save4.db" sim --replay "$scratch/r.rec" --json 2>/dev/null | tail -1 |
  python3 -c 'import json,sys; print(json.loads(sys.stdin.read())["frames"])')
bytes=$(stat -c %s "$scratch/r.rec")
python3 - "$scratch" "$frames" "$bytes" <<'PY'
import statistics, sys
d, frames, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
med = {k: statistics.median(float(x) for x in open(f"{d}/{k}")) for k in ("plain", "record", "replay")}
spread = {k: (min(float(x) for x in open(f"{d}/{k}")), max(float(x) for x in open(f"{d}/{k}"))) for k in med}
for k in med:
    print(f"{k:7s} median {med[k]:8.1f} ms  (min {spread[k][0]:.1f}, max {spread[k][1]:.1f})")
print(f"recording: {(med['record'] - med['plain']) * 1000 / frames:+.2f} us per frame over {frames} frames")
print(f"replay / sim: {med['replay'] / med['plain']:.2f}")
print(f"file: {size} bytes, {size * 216000 / frames / 1024:.0f} KiB per hour of play")
PY
