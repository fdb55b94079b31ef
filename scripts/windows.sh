#!/usr/bin/env bash
# Cross-builds the gauge modules as 32-bit Windows .gau files into build-windows/gauges/ and checks
# that each exports exactly ImportTable and Linkage.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-windows"
"$root/scripts/deps.sh" --only cmake make g++-mingw-w64-i686
cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j "$(nproc)"
status=0
for module in "$dir"/gauges/*.gau; do
  exports=$(i686-w64-mingw32-objdump -p "$module" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^[[:space:]]+\[/ {print $NF}' | sort | tr '\n' ' ')
  if [ "$exports" != "ImportTable Linkage " ]; then
    echo "$module exports [$exports], expected exactly [ImportTable Linkage]" >&2
    status=1
  else
    echo "$module: 32-bit Windows DLL exporting ImportTable and Linkage"
  fi
done
exit $status
