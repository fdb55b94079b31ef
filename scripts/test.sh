#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   test.sh                   GCC (CMake's default compiler), RelWithDebInfo, in build/
#   test.sh --sanitize        AddressSanitizer + UndefinedBehaviorSanitizer build in build-sanitize/
#   test.sh --clang --release Clang, Release, in build-clang-release/
# Any of --gcc/--clang, --debug/--release/--relwithdebinfo/--minsizerel and --sanitize combine;
# each combination builds in a directory of its own (build[-clang][-TYPE][-sanitize]/).
# GAUGES_COMPILER=gcc|clang and GAUGES_BUILD_TYPE=TYPE choose the same from the environment.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/options.sh"
sanitize=0
while (($#)); do
  if [ "$1" = --sanitize ]; then
    sanitize=1
  elif ! parse_option "$1"; then
    echo "test.sh: unknown option '$1'" >&2
    sed -n '2,8s/^# \{0,1\}//p' "$0" >&2
    exit 2
  fi
  shift
done
check_options

# The browser tests of the live page drive headless Chromium from Debian's python3.
extra=(chromium chromium-driver python3-selenium python3-pil)
[ "$compiler" != clang ] || extra+=(clang)
"$root/scripts/deps.sh" "${extra[@]}"
build=(--"${build_type,,}")
[ -z "$compiler" ] || build+=(--"$compiler")
if ((sanitize)); then
  dir=$(default_build_dir "$root" -sanitize)
  "$root/scripts/build.sh" "${build[@]}" "$dir" -DGAUGES_SANITIZE=ON
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  # Fontconfig keeps a little of its configuration parse for good (inside the library).
  export LSAN_OPTIONS=suppressions="$root/scripts/leak_suppressions.txt"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir=$(default_build_dir "$root")
  "$root/scripts/build.sh" "${build[@]}" "$dir"
fi
cd "$dir"
ctest --output-on-failure -j "$(nproc)"
