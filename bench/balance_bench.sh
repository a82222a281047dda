#!/usr/bin/env bash
# How long a whole balance run takes: `gunarena balance` of levels 1-30 x 3 skills x 16 seeds on all
# of this machine's cores (target: 120 s), and how fast one campaign plays on one core, as simulated
# seconds per wall second (target: 1500x). A sim of the same seed and skill plays the same game, so the
# figures vary only with the machine.
#
# usage: bench/balance_bench.sh [GUNARENA] [LEVELS] [SEEDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gunarena=${1:-$root/build/release/gunarena}
levels=${2:-30}
seeds=${3:-16}
if [ ! -x "$gunarena" ]; then
  echo "balance_bench: no gunarena at $gunarena (build first, or pass its path)" >&2
  exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One campaign alone, pinned to one core.
pin=()
if command -v taskset >/dev/null 2>&1; then
  pin=(taskset -c 0)
fi
start=$(date +%s.%N)
status=0
"${pin[@]}" "$gunarena" --log-level warning --save "$scratch/one.db" --seed 1 sim --levels "$levels" \
  --bot-skill good >"$scratch/one.jsonl" 2>"$scratch/one.err" || status=$?
end=$(date +%s.%N)
if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
  echo "balance_bench: the single campaign failed with exit $status" >&2
  tail -n 20 "$scratch/one.err" >&2
  exit 1
fi

# The whole grid, on every core.
gstart=$(date +%s.%N)
"$gunarena" --log-level warning --save "$scratch/parent.db" balance --levels "1-$levels" --seeds "$seeds" \
  --out "$scratch/R" >"$scratch/balance.out" 2>"$scratch/balance.err" || {
  echo "balance_bench: balance failed" >&2
  tail -n 20 "$scratch/balance.err" >&2
  exit 1
}
gend=$(date +%s.%N)

python3 - "$scratch/one.jsonl" "$start" "$end" "$scratch/R" "$gstart" "$gend" "$(nproc)" <<'PY'
import json, sys
one = [json.loads(l) for l in open(sys.argv[1]) if l.strip()][-1]
one_wall = float(sys.argv[3]) - float(sys.argv[2])
summary = json.load(open(sys.argv[4] + "/summary.json"))
simulated = 0.0
wall_ms = 0.0
for line in open(sys.argv[4] + "/campaigns.jsonl"):
    c = json.loads(line)
    if c.get("summary"):
        simulated += c["summary"].get("simulated_seconds", 0)
        wall_ms += c["summary"].get("wall_ms", 0)
grid_wall = float(sys.argv[6]) - float(sys.argv[5])
print(json.dumps({
    "one_campaign": {"levels_won": one["levels_won"], "simulated_seconds": one["simulated_seconds"],
                     "process_wall_seconds": round(one_wall, 3),
                     "real_time_factor": round(one["simulated_seconds"] / max(one_wall, 1e-3), 1),
                     "target": 1500},
    "grid": {"campaigns": summary["campaigns"], "cores": int(sys.argv[7]),
             "wall_seconds": round(grid_wall, 2), "target_seconds": 120,
             "simulated_seconds": round(simulated, 1),
             "real_time_factor_per_campaign": round(simulated / max(wall_ms / 1000.0, 1e-3), 1)},
}, indent=2))
PY
