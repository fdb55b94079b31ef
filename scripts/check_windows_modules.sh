#!/usr/bin/env bash
# Reads the 32-bit Windows gauge modules and checks what the simulator relies on, then shows that
# the check catches modules built broken on purpose:
#   check_windows_modules.sh BUILD_WINDOWS_DIR LINUX_BUILD_DIR
#
# BUILD_WINDOWS_DIR  a 32-bit MinGW-w64 build (cmake/mingw-i686.cmake): the deliverables in
#                    gauges/, the broken modules in fixtures/
# LINUX_BUILD_DIR    a Linux build of the same sources (scripts/build.sh): its panelrun lists the
#                    image ids each module's gauges draw, from the module of the same name in
#                    its gauges/
#
# 1. Every module of LINUX_BUILD_DIR/gauges/ has its Windows build and no Windows module lacks
#    its Linux one.
# 2. scripts/check_windows_modules.py on each BUILD_WINDOWS_DIR/gauges/*.gau: a 32-bit i386 DLL
#    exporting exactly ImportTable and Linkage, importing from KERNEL32, USER32 and msvcrt only,
#    carrying every bitmap of its manifest as a US-English BITMAP resource of the manifest's size
#    and depth and every image id its gauges draw.
# 3. The same check on each broken module (Tarvic0 with one fault, read as Tarvic0) must fail
#    with exactly the lines expected of it: WinExtraExport exports a third symbol,
#    WinMissingBitmap lacks bitmap 257; and so must Tarvic0 itself against a copy of its manifest
#    that gives bitmap 257 another height.
# 4. The modules' own code (the objects of modules/ and framework/ in BUILD_WINDOWS_DIR) holds no
#    x87 arithmetic: the modules compute with SSE2 in double precision as every other build does
#    (-msse2 -mfpmath=sse). The count is printed; loads and stores (fld, fstp: a float is
#    returned in an x87 register), the integer conversions (fild, fistp, fisttp) and the sign
#    operations (fchs, fabs: exact, as in `fld1; fchs`, which loads a returned -1.0) are no
#    arithmetic. The same count on Tarvic0 compiled for the x87 unit (fixtures, WinX87) must find
#    some.
#
# Prints one line per module and per finding; exit status 0 when all three steps pass, 1 when any
# fails, 2 on a usage error or a build missing what the check needs. Installs python3-pefile when
# it is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if (($# != 2)); then
  echo "usage: $0 BUILD_WINDOWS_DIR LINUX_BUILD_DIR" >&2
  exit 2
fi
windows=$1
linux=$2
panelrun=$linux/tools/panelrun/panelrun
if [ ! -x "$panelrun" ]; then
  echo "check_windows_modules: no $panelrun: build the Linux tree first (scripts/build.sh)" >&2
  exit 2
fi
"$root/scripts/deps.sh" --only python3-pefile
# Debian's python3-pefile belongs to the system's Python, whatever python3 comes first on PATH.
check=(/usr/bin/python3 "$root/scripts/check_windows_modules.py" --panelrun "$panelrun"
  --linux-modules "$linux/gauges")
status=0

# 1. The same modules on both sides.
shopt -s nullglob
modules=("$windows"/gauges/*.gau)
if ((${#modules[@]} == 0)); then
  echo "check_windows_modules: no modules in $windows/gauges/" >&2
  exit 2
fi
for module in "$linux"/gauges/*.gau; do
  if [ ! -e "$windows/gauges/$(basename "$module")" ]; then
    echo "$module: error: no Windows build of it in $windows/gauges/"
    status=1
  fi
done

# 2. The deliverables.
"${check[@]}" --resources "$root/resources" "${modules[@]}" || status=1

# 3. The broken modules: each must fail, with these lines and no others.
expect_rejected() {  # MODULE RESOURCES_DIR LINE...
  local module=$1 resources=$2 out rc=0
  shift 2
  local expected="" line
  for line in "$@"; do expected+="$module: error: $line"$'\n'; done
  expected=${expected%$'\n'}
  out=$("${check[@]}" --resources "$resources" --as Tarvic0 "$module") || rc=$?
  if ((rc == 1)) && [ "$out" = "$expected" ]; then
    echo "self-test: the check rejects $(basename "$module") as it must:"
    sed 's/^/  /' <<<"$out"
  else
    echo "self-test: error: the check on $module should fail (exit status 1) with exactly:"
    sed 's/^/  /' <<<"$expected"
    echo "  but its exit status is $rc and it says:"
    sed 's/^/  /' <<<"$out"
    status=1
  fi
}
expect_rejected "$windows/fixtures/WinExtraExport.gau" "$root/resources" \
  "exports gauge_build_number beyond ImportTable and Linkage"
expect_rejected "$windows/fixtures/WinMissingBitmap.gau" "$root/resources" \
  "bitmap 257: no BITMAP resource, but Tarvic0/bitmaps.tsv lists it" \
  "image 257: its gauges draw it, but it is no BITMAP resource"
# The deliverable Tarvic0 against a manifest that gives its bitmap 257 another height.
other=$(mktemp -d "${TMPDIR:-/tmp}/check-windows-modules.XXXXXX")
trap 'rm -rf "$other"' EXIT
cp -r "$root/resources/Tarvic0" "$other/"
sed -i 's/^257\t159\t16\t8\t/257\t159\t17\t8\t/' "$other/Tarvic0/bitmaps.tsv"
expect_rejected "$windows/gauges/Tarvic0.gau" "$other" \
  "bitmap 257: 159 x 16 at 8 bits per pixel, but the manifest says 159 x 17 at 8 bits per pixel"

# 4. x87 arithmetic: add, subtract, multiply, divide (with integer operands too), the unit's
# functions and its comparisons, in AT&T mnemonics as objdump prints them: whatever rounds to the
# unit's precision or compares what did.
x87_arithmetic() {  # DIR...: prints the count of x87 arithmetic instructions in the objects below
  find "$@" -name '*.obj' -print0 | xargs -0 -r i686-w64-mingw32-objdump -d --no-show-raw-insn |
    awk -F'\t' 'NF >= 2 && $2 ~ /^f(i?(add|sub|subr|mul|div|divr)[slpq]?|sqrt|rndint|prem1?|scale|xtract|sin|cos|sincos|ptan|patan|2xm1|yl2x|yl2xp1|i?u?comi?p?p?[sl]?|tst|xam)( |$)/ { n++ }
      END { print n + 0 }'
}
own=$(x87_arithmetic "$windows/modules" "$windows/framework")
if ((own == 0)); then
  echo "x87: the modules' own code holds 0 x87 arithmetic instructions"
else
  echo "x87: error: the modules' own code holds $own x87 arithmetic instructions (built without -mfpmath=sse?)"
  status=1
fi
x87=$(x87_arithmetic "$windows/tests/fixtures/windows/CMakeFiles/WinX87.dir")
if ((x87 > 0)); then
  echo "self-test: the count finds $x87 x87 arithmetic instructions in Tarvic0 built for the x87 unit"
else
  echo "self-test: error: the count finds no x87 arithmetic in Tarvic0 built for the x87 unit"
  status=1
fi
exit $status
