#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   test.sh                   GCC (CMake's default compiler), RelWithDebInfo, in build/
#   test.sh --sanitize        AddressSanitizer + UndefinedBehaviorSanitizer build in build-sanitize/
#                             (with --clang, in build-clang-sanitize/ with the fuzzers)
#   test.sh --clang --release Clang, Release, in build-clang-release/
#   test.sh --i386            GCC, 32-bit x86 (-m32), in build-i386/, every test run under
#                             qemu-i386; then every panel script compared with build/'s answers
# Any of --gcc/--clang, --debug/--release/--relwithdebinfo/--minsizerel and --sanitize combine;
# each combination builds in a directory of its own (build[-clang][-TYPE][-sanitize|-i386]/).
# GAUGES_COMPILER=gcc|clang and GAUGES_BUILD_TYPE=TYPE choose the same from the environment.
# At the end it prints the count of tests run, passed, skipped (with each one's reason) and failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/options.sh"
sanitize=0
i386=0
while (($#)); do
  if [ "$1" = --sanitize ]; then
    sanitize=1
  elif [ "$1" = --i386 ]; then
    i386=1
  elif ! parse_option "$1"; then
    echo "test.sh: unknown option '$1'" >&2
    sed -n '2,13s/^# \{0,1\}//p' "$0" >&2
    exit 2
  fi
  shift
done
check_options
if ((i386)) && { ((sanitize)) || [ "$compiler" = clang ]; }; then
  echo "test.sh: --i386 builds with GCC and without the sanitizers" >&2
  exit 2
fi

# python3 sums up the run at the end. The browser tests of the live page drive headless Chromium
# from Debian's python3; the 32-bit build leaves them out (see docs/32-bit-build.md).
extra=(python3)
((i386)) || extra+=(chromium chromium-driver python3-selenium python3-pil)
[ "$compiler" != clang ] || extra+=(clang)
"$root/scripts/deps.sh" "${extra[@]}"
build=(--"${build_type,,}")
[ -z "$compiler" ] || build+=(--"$compiler")
if ((i386)); then
  # The 32-bit build: -m32 with the i386 packages of the libraries, run by user-mode emulation.
  "$root/scripts/deps.sh" --only qemu-user g++-multilib libcairo2-dev:i386 libfontconfig-dev:i386 \
    libgtest-dev:i386 libcpp-httplib-dev:i386 libwebp-dev:i386 libdeflate-dev:i386
  dir=$(default_build_dir "$root" -i386)
  "$root/scripts/build.sh" "${build[@]}" "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/linux-i386.cmake"
elif ((sanitize)); then
  dir=$(default_build_dir "$root" -sanitize)
  sanitize_options=(-DGAUGES_SANITIZE=ON)
  # With Clang the same build carries the fuzzers, which scripts/fuzz.sh then runs.
  [ "$compiler" != clang ] || sanitize_options+=(-DGAUGES_FUZZ=ON)
  "$root/scripts/build.sh" "${build[@]}" "$dir" "${sanitize_options[@]}"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  # Fontconfig keeps a little of its configuration parse for good (inside the library).
  export LSAN_OPTIONS=suppressions="$root/scripts/leak_suppressions.txt"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir=$(default_build_dir "$root")
  "$root/scripts/build.sh" "${build[@]}" "$dir"
fi
cd "$dir"
tests_started=$SECONDS
status=0
ctest --output-on-failure -j "$(nproc)" --output-junit "$dir/test-results.xml" || status=$?
tests_took=$((SECONDS - tests_started))

if ((i386 && status == 0)); then
  # The same answers as the README's 64-bit build (build/), which is brought up to date first.
  reference="$root/build"
  [ -f "$reference/CMakeCache.txt" ] || cmake -S "$root" -B "$reference" >/dev/null
  cmake --build "$reference" -j "$(nproc)" --target panelrun gauges
  "$root/scripts/compare_builds.sh" --emulator qemu-i386 "$reference" "$dir" || status=$?
fi

echo "== $dir"
python3 "$root/scripts/test_summary.py" "$dir/test-results.xml" "$tests_took"
echo "test.sh: $((SECONDS / 60)) min $((SECONDS % 60)) s in all (installing, building, testing)"
exit "$status"
