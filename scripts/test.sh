#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   test.sh             normal build in build/
#   test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-sanitize/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build-sanitize"
  "$root/scripts/build.sh" "$dir" -DGAUGES_SANITIZE=ON
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  # Fontconfig keeps a little of its configuration parse for good (inside the library).
  export LSAN_OPTIONS=suppressions="$root/scripts/leak_suppressions.txt"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir="$root/build"
  "$root/scripts/build.sh" "$dir"
fi
cd "$dir"
ctest --output-on-failure -j "$(nproc)"
