#!/usr/bin/env bash
# Builds the whole project with GCC and Clang in every build type and prints one line each:
#   matrix.sh [--test-all] [PREFIX]
# Each configuration builds in PREFIX<compiler>-<type> (default PREFIX: build-matrix- in the
# repository), its output in matrix-build.log there. A warning fails a build (-Werror). The whole
# suite runs in the Release configurations, in all of them with --test-all. The exit status is
# non-zero when a configuration fails to build or a test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
test_all=0
if [ "${1:-}" = --test-all ]; then
  test_all=1
  shift
fi
prefix=${1:-"$root/build-matrix-"}
"$root/scripts/deps.sh" clang

status=0
for compiler in gcc clang; do
  for type in Debug Release RelWithDebInfo MinSizeRel; do
    dir="$prefix$compiler-${type,,}"
    mkdir -p "$dir"
    log="$dir/matrix-build.log"
    if "$root/scripts/build.sh" --"$compiler" --"${type,,}" "$dir" >"$log" 2>&1; then
      warnings=$(grep -c 'warning:' "$log" || true)
      if ((warnings)); then
        built="built ok, $warnings warning(s) (see $log)"
        status=1
      else
        built="built ok, no warnings"
      fi
      tests="tests not run"
      if ((test_all)) || [ "$type" = Release ]; then
        tests=$(cd "$dir" && ctest -j "$(nproc)" 2>&1 | grep -E '^[0-9]+% tests passed' ||
          echo "ctest found no tests")
        [[ $tests == "100% tests passed, 0 tests failed"* ]] || status=1
      fi
    else
      built="FAILED, $(grep -c -E 'error:|warning:' "$log" || true) error(s)/warning(s) (see $log)"
      tests="tests not run"
      status=1
    fi
    printf '%-6s %-15s %-24s %s\n' "$compiler" "$type" "$built," "$tests"
  done
done
exit $status
