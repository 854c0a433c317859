#!/usr/bin/env bash
# Runs the window benchmark of several versions in alternating rounds on one
# machine, so that every version sees the same load, and prints one table of
# the medians of each round (wall clock, with the process's CPU time).
#
# Usage: bench/side_by_side.sh [-r ROUNDS] [-f FILTER] BUILD_DIR...
#   BUILD_DIR  a version's build folder holding bench/nurse_bench_windows; each
#              uses its own generated hospital (BUILD_DIR/bench-hospital)
#   -r         rounds per version (default 2)
#   -f         --benchmark_filter for every run (default: every window)
set -euo pipefail
rounds=2
filter=""
while getopts "r:f:" opt; do
    case $opt in
        r) rounds=$OPTARG ;;
        f) filter=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-r ROUNDS] [-f FILTER] BUILD_DIR..." >&2; exit 2; }
out=$(mktemp -d)
for dir in "$@"; do
    [ -x "$dir/bench/nurse_bench_windows" ] || { echo "$dir/bench/nurse_bench_windows is missing" >&2; exit 1; }
    # Generated before the first round, so that no round times a generation.
    "$dir/bench/nurse_bench_windows" --benchmark_filter='^$' >/dev/null 2>&1 || true
done
for ((round = 1; round <= rounds; ++round)); do
    v=0
    for dir in "$@"; do
        v=$((v + 1))
        echo "round $round: $dir" >&2
        "$dir/bench/nurse_bench_windows" ${filter:+--benchmark_filter="$filter"} \
            >"$out/v$v.r$round" 2>"$out/v$v.r$round.err" || echo "  (exit $?)" >&2
    done
done
# The window table's lines: name, median ms, cpu ms.
python3 - "$out" "$rounds" "$@" <<'EOF'
import re, sys, os
out, rounds, dirs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
line = re.compile(r"^(\S+)\s+([\d.]+) ms\s+<\s*([\d.]+) ms\s+([\d.]+) ms")
table, names = {}, []
for v in range(1, len(dirs) + 1):
    for r in range(1, rounds + 1):
        with open(os.path.join(out, f"v{v}.r{r}")) as f:
            for text in f:
                m = line.match(text)
                if not m:
                    continue
                name = m.group(1)
                if name not in names:
                    names.append(name)
                table.setdefault((name, v), []).append((m.group(2), m.group(4), m.group(3)))
print("window | target | " + " | ".join(dirs))
print("---|---|" + "---|" * len(dirs))
for name in names:
    target = next((c[0][2] for (n, _), c in table.items() if n == name), "")
    cells = []
    for v in range(1, len(dirs) + 1):
        runs = table.get((name, v), [])
        cells.append(", ".join(f"{ms} (cpu {cpu})" for ms, cpu, _ in runs))
    print(f"{name} | {target} | " + " | ".join(cells))
EOF
echo "raw output: $out" >&2
