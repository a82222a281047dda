#!/usr/bin/env bash
# The engine against the limit on the arena workload: `gunarena bench arena` beside the same workload
# written by hand with no engine (../shared/bench/limit: flat arrays, a uniform grid, the shape tests
# written out). Both are pinned to one core and run alternately, size by size, round after round (the
# order within a pair flips each round), so a drift of the machine's speed falls on both alike.
#
# Prints each round's table (mean frame in µs, engine ÷ limit) and then the median of the rounds,
# with the per-enemy growth from E = 100 to E = 1000 of each: (mean at 1000 / 1000) ÷ (mean at 100 /
# 100). The engine's diagnostics (removals, escaped, physics steps per frame) of the last round go to
# stderr, so a run also shows that the workload stayed as written.
#
# usage: bench/limit_ratio.sh [GUNARENA]
#   ROUNDS=3                            rounds (default 3)
#   CPU=1                               the core both are pinned to (default 1)
#   SIZES="10:50 300:2000"              sizes as E:B pairs (default: typical, stress, scaling series)
#   LIMIT_DIR=path/to/limit             the limit's folder (default ../shared/bench/limit beside the tree)
# Exits 1 when a figure is missing or a bullet escaped; never judges the ratios (it prints them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gunarena=${1:-$root/build/release/gunarena}
rounds=${ROUNDS:-3}
cpu=${CPU:-1}
sizes=${SIZES:-10:50 300:2000 10:70 30:210 100:700 300:2100 1000:7000}
limit_dir=${LIMIT_DIR:-$root/../shared/bench/limit}

if [ ! -x "$gunarena" ]; then
  echo "limit_ratio: no gunarena at $gunarena (build it, or pass its path)" >&2
  exit 1
fi
if [ ! -f "$limit_dir/arena_limit.cpp" ] || [ ! -x "$limit_dir/run.sh" ]; then
  echo "limit_ratio: no limit program in $limit_dir (set LIMIT_DIR)" >&2
  exit 1
fi
if ! command -v taskset >/dev/null 2>&1; then
  echo "limit_ratio: taskset is not installed (Debian package util-linux)" >&2
  exit 1
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/limit-ratio.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# Built once with run.sh's own flags (the class of the engine's RelWithDebInfo build), then handed to
# run.sh, which runs it as it would its own build.
cxx=${CXX:-g++}
"$cxx" -std=c++20 -O2 -g -DNDEBUG -o "$scratch/arena_limit" "$limit_dir/arena_limit.cpp"

figures="$scratch/figures"
: >"$figures"
for ((round = 1; round <= rounds; ++round)); do
  for size in $sizes; do
    engine() {
      taskset -c "$cpu" "$gunarena" --save "$scratch/save.db" bench arena --sizes "$size" \
        2>"$scratch/engine.err" | sed "s/^/$round engine /" >>"$figures"
      cat "$scratch/engine.err" >>"$scratch/engine.log"
    }
    limit() {
      taskset -c "$cpu" env LIMIT_BIN="$scratch/arena_limit" SIZES="$size" "$limit_dir/run.sh" \
        2>/dev/null | sed "s/^/$round limit /" >>"$figures"
    }
    if ((round % 2 == 1)); then
      engine
      limit
    else
      limit
      engine
    fi
  done
  if ((round == rounds)); then
    cp "$scratch/engine.log" "$scratch/last.log"
  fi
  : >"$scratch/engine.log"
done
grep '^arena' "$scratch/last.log" >&2 || true

python3 - "$figures" "$rounds" "$sizes" <<'PY'
import json, statistics, sys
path, rounds, sizes = sys.argv[1], int(sys.argv[2]), sys.argv[3].split()
mean = {}  # (round, who, E, B) -> mean_us
for line in open(path):
    r, who, text = line.split(" ", 2)
    j = json.loads(text)
    mean[(int(r), who, j["E"], j["B"])] = j["mean_us"]
keys = [tuple(int(v) for v in s.split(":")) for s in sizes]
missing = [(r, w, e, b) for r in range(1, rounds + 1) for w in ("engine", "limit") for e, b in keys
           if (r, w, e, b) not in mean]
if missing:
    print("limit_ratio: no figure for", missing, file=sys.stderr)
    sys.exit(1)

def growth(pick):
    if (100, 700) not in keys or (1000, 7000) not in keys:
        return None
    return (pick(1000, 7000) / 1000) / (pick(100, 700) / 100)

def table(title, pick):
    print(title)
    print("| E | B | engine µs | limit µs | engine ÷ limit |")
    print("|---:|---:|---:|---:|---:|")
    for e, b in keys:
        g, l = pick("engine", e, b), pick("limit", e, b)
        print(f"| {e} | {b} | {g:.1f} | {l:.2f} | {g / l:.2f} |")
    ge = growth(lambda e, b: pick("engine", e, b))
    gl = growth(lambda e, b: pick("limit", e, b))
    if ge is not None:
        print(f"per-enemy growth E=100→1000: engine {ge:.2f}×, limit {gl:.2f}×")
    print()

for r in range(1, rounds + 1):
    table(f"round {r}", lambda who, e, b, r=r: mean[(r, who, e, b)])
table(f"median of {rounds} rounds",
      lambda who, e, b: statistics.median(mean[(r, who, e, b)] for r in range(1, rounds + 1)))
worst = max(statistics.median(mean[(r, "engine", e, b)] / mean[(r, "limit", e, b)]
                              for r in range(1, rounds + 1)) for e, b in keys)
print(f"worst median ratio: {worst:.2f}")
PY
if grep -q 'escaped [1-9]' "$scratch/last.log"; then
  echo "limit_ratio: the engine let bullets escape (see above)" >&2
  exit 1
fi
