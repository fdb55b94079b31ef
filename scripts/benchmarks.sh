#!/usr/bin/env bash
# Builds and runs the benchmarks (benchmarks/): benchmarks.sh [--smoke] [BUILD_DIR]
#   benchmarks.sh          every benchmark, three repetitions, the medians (a few minutes), then
#                          the live panel flying with 0 to 8 pages, 10 s each (live_benchmark.py)
#   benchmarks.sh --smoke  every benchmark once, briefly, the live panel 2 s a case: they build
#                          and run (CI)
# The figures mean most on an idle machine; docs/performance.md gives ours.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
smoke=0
if [ "${1:-}" = --smoke ]; then
  smoke=1
  shift
fi
dir=${1:-"$root/build"}
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$dir"
shopt -s nullglob
benchmarks=("$dir"/benchmarks/*_benchmark)
if ((${#benchmarks[@]} == 0)); then
  echo "benchmarks.sh: no benchmark in $dir/benchmarks (is Google Benchmark installed?)" >&2
  exit 1
fi
for b in "${benchmarks[@]}"; do
  echo "== $(basename "$b")"
  if ((smoke)); then
    "$b" --benchmark_min_time=0.001
  else
    "$b" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
  fi
done
echo "== live_benchmark"
live=("$root/benchmarks/live_benchmark.py")
((smoke == 0)) || live+=(--smoke)
python3 "${live[@]}" "$dir/tools/panelrun/panelrun"
