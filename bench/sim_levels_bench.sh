#!/usr/bin/env bash
# How much faster than real time the whole game plays headless: `gunarena sim --levels 12 --seed 1`
# from a fresh save, on one core, timed as a whole process. Reports simulated seconds per wall
# second (target 150x) and the peak resident memory from /usr/bin/time -v (target 64 MB).
#
# usage: bench/sim_levels_bench.sh [GUNARENA] [LEVELS] [RUNS] [extra sim options, e.g. --bot-skill best]
# Prints the summary line of each run and a summary (medians over the runs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gunarena=${1:-$root/build/release/gunarena}
levels=${2:-12}
runs=${3:-3}
shift $(($# > 3 ? 3 : $#))
if [ ! -x /usr/bin/time ]; then
  echo "sim_levels_bench: /usr/bin/time is not installed (Debian package time)" >&2
  exit 1
fi
if [ ! -x "$gunarena" ]; then
  echo "sim_levels_bench: no gunarena at $gunarena (build first, or pass its path)" >&2
  exit 1
fi
# One core, as a phone's game thread has: the figure must not depend on how many the machine has.
pin=()
if command -v taskset >/dev/null 2>&1; then
  pin=(taskset -c 0)
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

: >"$scratch/runs.json"
for i in $(seq 1 "$runs"); do
  rm -f "$scratch/save.db"
  status=0
  "${pin[@]}" /usr/bin/time -v -o "$scratch/time.txt" "$gunarena" --log-level warning --save "$scratch/save.db" \
    --seed 1 sim --levels "$levels" "$@" >"$scratch/out.json" 2>"$scratch/err.txt" || status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
    echo "sim_levels_bench: run $i failed with exit $status:" >&2
    tail -n 20 "$scratch/err.txt" >&2
    exit 1
  fi
  python3 - "$scratch/out.json" "$scratch/time.txt" "$status" <<'PY' | tee -a "$scratch/runs.json"
import json, re, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
summary = lines[-1]
text = open(sys.argv[2]).read()
def field(name):
    m = re.search(re.escape(name) + r":\s*(\S+)", text)
    return m.group(1) if m else "0"
wall = field("Elapsed (wall clock) time (h:mm:ss or m:ss)").split(":")
process_seconds = sum(float(x) * 60 ** i for i, x in enumerate(reversed(wall)))
print(json.dumps({
    "exit": int(sys.argv[3]),
    "levels_won": summary["levels_won"],
    "attempts": summary["attempts"],
    "simulated_seconds": summary["simulated_seconds"],
    "process_wall_seconds": process_seconds,
    "speedup": summary["simulated_seconds"] / max(process_seconds, 1e-3),
    "peak_rss_mb": int(field("Maximum resident set size (kbytes)")) / 1024.0,
}))
PY
done
python3 - "$scratch/runs.json" "$levels" <<'PY'
import json, statistics, sys
runs = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
med = lambda key: statistics.median(r[key] for r in runs)
won = min(r["levels_won"] for r in runs)
print(f"summary over {len(runs)} runs of sim --levels {sys.argv[2]} --seed 1:")
print(f"  levels won: {won} of {sys.argv[2]} ({med('attempts'):.0f} attempts, {med('simulated_seconds'):.0f} simulated s)")
print(f"  speed: {med('speedup'):.0f}x real time (target 150x), {med('process_wall_seconds'):.2f} s per run")
print(f"  peak memory: {max(r['peak_rss_mb'] for r in runs):.1f} MB (target 64)")
PY
