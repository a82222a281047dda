#!/usr/bin/env bash
# How long `gunarena table check` takes, and how much memory, on the worst 1 MiB level tables a
# server or a designer could hand it: many small rows, one row of half a million cells, empty rows,
# indexes at both ends of int (a gap of two thousand million levels), a deep or wide member that is
# ignored, and every row a boss row. Each is checked plain and with --json, timed as a whole
# process. Targets per check: 1 s and 64 MB peak resident memory (/usr/bin/time -v).
#
# usage: bench/table_check_bench.sh [GUNARENA]
# Prints one line per table and mode and the worst figures; exits 1 when a target is missed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gunarena=${1:-$root/build/release/gunarena}
if [ ! -x /usr/bin/time ]; then
  echo "table_check_bench: /usr/bin/time is not installed (Debian package time)" >&2
  exit 1
fi
if [ ! -x "$gunarena" ]; then
  echo "table_check_bench: no gunarena at $gunarena (build first, or pass its path)" >&2
  exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

python3 - "$scratch" <<'PY'
import os, sys
out = sys.argv[1]
size = 1 << 20
head = '{"values":[["version","1"],'

def repeated(name, unit, tail="]}", start=head):
    count = (size - len(start) - len(tail)) // len(unit)
    open(os.path.join(out, name), "w").write(start + (unit * count).rstrip(",") + tail)

def rows(name, make):
    parts, total, k = [head.rstrip(",")], len(head), 0
    while total < size - 64:
        row = "," + make(k)
        parts.append(row)
        total += len(row)
        k += 1
    open(os.path.join(out, name), "w").write("".join(parts) + "]}")

repeated("number_rows.json", "[1,1,1,1,1,1,1,1],")
repeated("text_rows.json", '["1","1","1","1","1","1","1","1"],')
repeated("boss_rows.json", "[5,1,1,1,1,1,1,2,1,1,1,1],")
repeated("one_wide_row.json", "1,", tail="]]}", start=head + "[1,1,1,1,1,1,1,")
repeated("empty_rows.json", "[],")
repeated("ignored_wide.json", "0,", tail="]}", start='{"values":[["version","1"]],"x":[')
depth = (size - 40) // 2
open(os.path.join(out, "ignored_deep.json"), "w").write(
    '{"values":[["version","1"]],"x":' + "[" * depth + "]" * depth + "}")
rows("sparse_rows.json", lambda k: "[%d,1,1,1,1,1,1,0]" % (10 * k + 10))
rows("top_of_int.json", lambda k: "[%d,1,1,1,1,1,1,0]" % (2147483647 - 3 * k))
PY

worst_seconds=0
worst_mb=0
printf '%-20s %-7s %8s %8s\n' table mode seconds MB
for table in "$scratch"/*.json; do
  for mode in plain json; do
    flags=()
    [ "$mode" = json ] && flags=(--json)
    status=0
    /usr/bin/time -v -o "$scratch/time.txt" "$gunarena" table check "${flags[@]}" "$table" \
      >/dev/null 2>"$scratch/err.txt" || status=$?
    if [ "$status" -ne 0 ]; then
      echo "table_check_bench: $(basename "$table") $mode failed with exit $status:" >&2
      tail -n 5 "$scratch/err.txt" >&2
      exit 1
    fi
    read -r seconds mb < <(python3 - "$scratch/time.txt" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\):\s*(\S+)", text).group(1).split(":")
seconds = sum(float(x) * 60 ** i for i, x in enumerate(reversed(wall)))
kb = int(re.search(r"Maximum resident set size \(kbytes\):\s*(\d+)", text).group(1))
print(f"{seconds:.2f} {kb / 1024:.1f}")
PY
    )
    printf '%-20s %-7s %8s %8s\n' "$(basename "$table" .json)" "$mode" "$seconds" "$mb"
    worst_seconds=$(python3 -c "print(max($worst_seconds, $seconds))")
    worst_mb=$(python3 -c "print(max($worst_mb, $mb))")
  done
done
echo "worst: $worst_seconds s (target 1), $worst_mb MB peak (target 64)"
python3 -c "import sys; sys.exit(0 if $worst_seconds <= 1 and $worst_mb <= 64 else 1)"
