#!/usr/bin/env bash
# The Windows deliverables, built and checked, and the Windows build proven under 64-bit Wine:
#
#  1. The 32-bit modules the simulator loads, cross-built into build-windows/gauges/ (MinGW-w64
#     i686) and checked by reading them (scripts/check_windows_modules.sh, once the Linux build
#     below is there): an i386 DLL exporting exactly ImportTable and Linkage, importing from the
#     system's own DLLs only, carrying every bitmap of its manifest and every image its gauges
#     draw. This machine cannot run 32-bit programs, so they are read, not run.
#  2. The same sources built for 64-bit Windows into build-windows64/: the modules
#     (build-windows64/gauges/), panelrun.exe, and the fixtures of the checks below
#     (build-windows64/fixtures/). The Linux build in build/ is built too when missing.
#  3. Under 64-bit Wine (/usr/lib/wine/wine64, a private prefix in build-windows64/wine/):
#     a. `panelrun.exe bitmaps` lists each 64-bit module's BITMAP resources exactly as its
#        manifest resources/MODULE/bitmaps.tsv gives them (id, width, height, bits per pixel);
#     b. every panel script of the tests and of examples/ gives the same standard output and exit
#        status through panelrun.exe on the Windows modules as through the Linux panelrun on the
#        Linux modules, byte for byte, and the same messages once each side's module folder is
#        written MODULES and '\' '/'. A script's drawing commands (render, light, panel) have no
#        Windows counterpart: the lines before the first of them are compared, and panelrun.exe
#        must refuse that line with exit status 2;
#     c. the system's wsprintfA writes what ours does for every format and value of the radio
#        gauges, and the Windows runtime's sprintf what glibc's does for the other texts, but for
#        the inputs known to differ, which are printed (tests/windows/text_table.cpp);
#     d. the host refuses what is no gauge module for this machine before any of its code runs,
#        naming the file and the reason (the loader's own error when LoadLibraryW fails); its
#        private copies, in the temporary folder while their modules are loaded, are gone when it
#        ends, also when it is killed (SIGKILL), and no run leaves one behind;
#     e. self-tests: the comparison reports a module whose callback differs on Windows
#        (tests/windows/differs.panel) and a module missing its manifest's bitmaps.
#
# Every Wine run is bounded by a timeout. Exit status 0 when everything holds, 1 otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dir32=build-windows
dir64=build-windows64
linux=build
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
wine_timeout=60
started=$SECONDS

"$root/scripts/deps.sh" --only cmake make binutils-mingw-w64-i686 g++-mingw-w64-i686 \
  binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix wine64 nlohmann-json3-dev

status=0
fail() {
  echo "windows: FAIL: $*" >&2
  status=1
}

# --- 1. The 32-bit deliverables --------------------------------------------------------------

cmake -S "$root" -B "$dir32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir32" -j "$(nproc)"

# --- 2. The 64-bit Windows build and the Linux build -----------------------------------------

cmake -S "$root" -B "$dir64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir64" -j "$(nproc)"
modules=()
for module in "$dir64"/gauges/*.gau; do modules+=("$(basename "$module" .gau)"); done
if [ ! -f "$linux/CMakeCache.txt" ]; then
  "$root/scripts/deps.sh"
  "$root/scripts/build.sh" "$linux"
else
  cmake -S "$root" -B "$linux" >/dev/null  # new sources since it was configured
  cmake --build "$linux" -j "$(nproc)" --target panelrun WindowsDiffers text_table "${modules[@]}"
fi

# The 32-bit files, read: machine, exports, imports, bitmap resources and the image ids the
# gauges of the Linux build of each module draw (scripts/check_windows_modules.sh), with its
# self-test on modules built broken on purpose.
"$root/scripts/check_windows_modules.sh" "$dir32" "$linux" || fail "the 32-bit modules (above)"

# --- 3. Under Wine ---------------------------------------------------------------------------

export WINEPREFIX="$root/$dir64/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Debian's Wine makes its server's socket folder under TMPDIR and leaves the folder when the
# server stops: kept beside the prefix, nothing is left in /tmp.
export TMPDIR="$root/$dir64/wine-tmp"
mkdir -p "$TMPDIR"
work="$dir64/windows-check"
rm -rf "$work"
mkdir -p "$work"
stop_wine() { "$wineserver" -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "windows: setting up the Wine prefix $WINEPREFIX"
  timeout 300 "$wine" wineboot --init >"$work/wineboot.log" 2>&1 ||
    { echo "windows: wineboot failed; its output: $work/wineboot.log" >&2; exit 1; }
fi
"$wineserver" -p || true  # one server for all the runs below (if none runs yet), stopped at the end

# on_windows IN OUT ERR PROGRAM ARGS...: runs a Windows program under Wine with a timeout, its
# standard input from IN and its output to OUT and ERR; its exit status is the function's (124
# when it timed out).
on_windows() {
  local in=$1 out=$2 err=$3
  shift 3
  local code=0
  timeout "$wine_timeout" "$wine" "$@" <"$in" >"$out" 2>"$err" || code=$?
  if ((code == 124)); then echo "(timed out after $wine_timeout s under Wine)" >>"$err"; fi
  return $code
}

# The messages with each side's module folder written MODULES and '\' written '/'.
normalise() { sed -e 's#\\#/#g' -e "s#$dir64/gauges#MODULES#g" -e "s#$dir64/fixtures#MODULES#g" \
  -e "s#$linux/gauges#MODULES#g" -e "s#$linux/fixtures#MODULES#g" "$1"; }

# compare NAME WHAT INPUT: runs the Linux panelrun with the arguments linux_args and panelrun.exe
# with windows_args, both reading INPUT, and reports any difference of standard output, exit
# status or (normalised) messages about WHAT. Returns 1 on one.
compare() {
  local name=$1 script=$2 input=$3
  local l="$work/$name.linux" w="$work/$name.windows" lcode=0 wcode=0
  "$linux/tools/panelrun/panelrun" "${linux_args[@]}" <"$input" >"$l.out" 2>"$l.err" || lcode=$?
  on_windows "$input" "$w.out" "$w.err" "$dir64/panelrun.exe" "${windows_args[@]}" || wcode=$?
  normalise "$l.err" >"$l.msg"
  normalise "$w.err" >"$w.msg"
  local same=1
  if ((lcode != wcode)); then
    echo "windows: $script: exit status $lcode on Linux, $wcode on Windows" >&2
    same=0
  fi
  if ! cmp -s "$l.out" "$w.out"; then
    echo "windows: $script: the standard output differs (Linux <, Windows >; one JSON field a line):" >&2
    diff <(tr ',' '\n' <"$l.out") <(tr ',' '\n' <"$w.out") | head -n 20 >&2 || true
    same=0
  fi
  if ! cmp -s "$l.msg" "$w.msg"; then
    echo "windows: $script: the messages differ (Linux <, Windows >):" >&2
    diff "$l.msg" "$w.msg" | head -n 20 >&2 || true
    same=0
  fi
  ((same))
}

# compare_script NAME SCRIPT LINUX_MODULES WINDOWS_MODULES: runs a panel script through both.
compare_script() {
  linux_args=(script --modules "$3" "$2")
  windows_args=(script --modules "$4" "$2")
  compare "$1" "$2" /dev/null
}

# bitmaps_match MODULE_FILE MANIFEST: panelrun.exe bitmaps against the manifest.
bitmaps_match() {
  local module=$1 manifest=$2 name
  name=$(basename "$module" .gau)
  local expected="$work/$name.bitmaps.expected" listed="$work/$name.bitmaps.windows"
  : >"$expected"
  if [ -f "$manifest" ]; then
    while IFS=$'\t' read -r id width height bits _; do
      case "$id" in '' | '#'*) continue ;; esac
      printf '%d %d %d %d\n' "$id" "$width" "$height" "$bits"
    done <"$manifest" | sort -n >"$expected"
  fi
  if ! on_windows /dev/null "$listed" "$listed.err" "$dir64/panelrun.exe" bitmaps "$module"; then
    echo "windows: $module: panelrun.exe bitmaps failed: $(cat "$listed.err")" >&2
    return 1
  fi
  if ! cmp -s "$expected" "$listed"; then
    echo "windows: $module: its BITMAP resources are not its manifest's ($manifest):" >&2
    # Joined on the id: what is missing, what is extra, what differs.
    join -a1 -a2 -e - -o 0,1.2,1.3,1.4,2.2,2.3,2.4 <(sort "$expected") <(sort "$listed") |
      awk '$2" "$3" "$4 != $5" "$6" "$7 {
        if ($5 == "-") print "  bitmap " $1 " missing (the manifest gives " $2 " x " $3 ", " $4 " bits)"
        else if ($2 == "-") print "  bitmap " $1 " (" $5 " x " $6 ", " $7 " bits) is not in the manifest"
        else print "  bitmap " $1 " is " $5 " x " $6 ", " $7 " bits; the manifest gives " $2 " x " $3 ", " $4 " bits"
      }' >&2
    return 1
  fi
}

# a. Bitmaps.
for name in "${modules[@]}"; do
  if bitmaps_match "$dir64/gauges/$name.gau" "resources/$name/bitmaps.tsv"; then
    echo "windows: $name.gau: $(wc -l <"$work/$name.bitmaps.windows") BITMAP resources, as its manifest gives them"
  else
    fail "$name.gau: its bitmaps under Wine are not its manifest's"
  fi
done

# b. Panel scripts. The scripts of the tests and of examples/ (not examples/demo/, whose values
# address the gauges a panel configuration places: it is an input of `panelrun render`), the
# edge values of tests/windows/, and a script that loads beyond the host's limit.
scripts=(tests/tools/scripts/*.panel examples/*.panel tests/windows/edges.panel)
for ((i = 0; i < 257; ++i)); do echo "load Tarvic0.gau"; done >"$work/too_many_loads.panel"
scripts+=("$work/too_many_loads.panel")
compared=0
for script in "${scripts[@]}"; do
  name=$(basename "$script" .panel)
  drawing=$(awk '$1 == "render" || $1 == "light" || $1 == "panel" { print NR; exit }' "$script")
  if [ -n "$drawing" ]; then
    # The lines before the first drawing command are compared; panelrun.exe refuses that line.
    copy="$work/$name.panel"
    head -n $((drawing - 1)) "$script" >"$copy"
    echo "windows: $script: line $drawing draws (Linux only): comparing lines 1 to $((drawing - 1))"
    code=0
    on_windows /dev/null "$work/$name.full.out" "$work/$name.full.err" "$dir64/panelrun.exe" script \
      --modules "$dir64/gauges" "$script" || code=$?
    if ((code != 2)) || ! grep -q "^panelrun: $script:$drawing: .*not available in the Windows build" \
      "$work/$name.full.err"; then
      fail "$script: panelrun.exe did not refuse the drawing command of line $drawing (exit status $code): $(cat "$work/$name.full.err")"
    fi
    script=$copy
  fi
  if compare_script "$name" "$script" "$linux/gauges" "$dir64/gauges"; then
    compared=$((compared + 1))
  else
    fail "$script: the Windows and Linux runs differ"
  fi
done
echo "windows: ${compared} of ${#scripts[@]} panel scripts give the same output on Windows and Linux"
# A script read from standard input, and each module's gauge list.
linux_args=(script --modules "$linux/gauges" -)
windows_args=(script --modules "$dir64/gauges" -)
if compare stdin "examples/vsi.panel on standard input" examples/vsi.panel; then
  echo "windows: a script read from standard input gives the same output on Windows and Linux"
else
  fail "examples/vsi.panel read from standard input: the Windows and Linux runs differ"
fi
for name in "${modules[@]}"; do
  linux_args=(list "$linux/gauges/$name.gau")
  windows_args=(list "$dir64/gauges/$name.gau")
  if compare "list-$name" "panelrun list $name.gau" /dev/null; then
    echo "windows: $name.gau: the same $(wc -l <"$work/list-$name.linux.out") gauges in Linkage order on Windows and Linux"
  else
    fail "panelrun list $name.gau: the Windows and Linux runs differ"
  fi
done

# c. wsprintfA and sprintf.
code=0
on_windows /dev/null "$work/texts.windows" "$work/texts.windows.err" "$dir64/fixtures/text_table.exe" ||
  code=$?
"$linux/fixtures/text_table" >"$work/texts.linux"
if ((code == 0)) && cmp -s <(grep -v '^~' "$work/texts.linux") <(grep -v '^~' "$work/texts.windows"); then
  echo "windows: wsprintfA and sprintf write the same $(grep -vc '^~' "$work/texts.linux") texts on Windows and Linux"
  paste -d '\n' <(grep '^~' "$work/texts.linux" | sed 's/^~/  (known difference) Linux:   /') \
    <(grep '^~' "$work/texts.windows" | sed 's/^~/  (known difference) Windows: /')
else
  fail "wsprintfA and sprintf: the texts differ on Windows (>) and Linux (<) (FORMAT|ARGUMENTS|TEXT|LENGTH): $(cat "$work/texts.windows.err")"
  diff "$work/texts.linux" "$work/texts.windows" | head -n 20 >&2 || true
fi

# d. What the host refuses. A copy of a module importing a DLL that does not exist passes the
# export check and fails in LoadLibraryW; the 32-bit modules are for another machine.
LC_ALL=C perl -pe 's/KERNEL32\.dll/KERNEL99.dll/gi' "$dir64/fixtures/WindowsDiffers.gau" \
  >"$work/MissingDll.gau"
refusals=(
  "$dir64/fixtures/OrdinaryLibrary.gau|not a gauge module: it does not export ImportTable"
  "$dir64/fixtures/LinkageFunction.gau|not a gauge module: it exports Linkage but not as a data object"
  "$work/MissingDll.gau|not a loadable module: .*(error 126)"
  "$linux/gauges/${modules[0]}.gau|not a loadable module: not a PE file"
  "$dir32/gauges/${modules[0]}.gau|not a loadable module: built for i386 (this host is x86-64)"
)
marker="$work/entry-routine-ran"
for refusal in "${refusals[@]}"; do
  file=${refusal%%|*}
  reason=${refusal#*|}
  rm -f "$marker"
  code=0
  GAUGE_FIXTURE_MARKER="$marker" on_windows /dev/null "$work/refused.out" "$work/refused.err" \
    "$dir64/panelrun.exe" list "$file" || code=$?
  if ((code != 2)) || ! grep -q "^panelrun: $file: $reason" "$work/refused.err"; then
    fail "panelrun.exe list $file: exit status $code, expected 2 and \"$reason\": $(cat "$work/refused.err")"
  elif [ -e "$marker" ]; then
    fail "panelrun.exe list $file: the library's entry routine ran before it was refused"
  else
    echo "windows: refused $file: $(sed 's/^panelrun: [^:]*: //' "$work/refused.err")"
  fi
done
# The fixtures' entry routines do leave the mark when a plain LoadLibrary runs them.
rm -f "$marker"
GAUGE_FIXTURE_MARKER="$marker" on_windows /dev/null "$work/load.out" "$work/load.err" \
  "$dir64/fixtures/load_library.exe" "$dir64/fixtures/OrdinaryLibrary.gau" || true
[ -e "$marker" ] || fail "OrdinaryLibrary.gau left no mark when loaded plainly: the refusals above prove nothing"
# The private copies: in the temporary folder while their modules are loaded, gone when
# panelrun.exe ends, however it ends. It reads its script from a FIFO held open here, loads two
# modules, and either finishes when the FIFO is closed or is killed while it waits for more.
temp=$(find "$WINEPREFIX/drive_c/users" -maxdepth 4 -type d -name Temp -print -quit)
copies() { find "$temp" -maxdepth 1 -name 'panelhost-*' | wc -l; }
# wait_copies TEST: polls, for at most 30 s, until the count of copies passes `((COUNT TEST))`.
wait_copies() {
  local i
  for ((i = 0; i < 300; ++i)); do
    (($(copies) $1)) && return 0
    sleep 0.1
  done
  return 1
}
if [ -z "$temp" ]; then
  fail "no temporary folder in the Wine prefix: the private copies cannot be checked"
else
  for ending in finished killed; do
    fifo="$work/loads.fifo"
    rm -f "$fifo"
    mkfifo "$fifo"
    "$wine" "$dir64/panelrun.exe" script --modules "$dir64/gauges" - <"$fifo" \
      >"$work/loads.out" 2>"$work/loads.err" &
    pid=$!
    exec 3>"$fifo"
    printf 'load %s.gau\n' "${modules[0]}" "${modules[1]}" >&3
    seen=0
    wait_copies '>= 2' && seen=1
    code=0
    {  # (the shell's "Killed" notice of the job left out)
      if [ "$ending" = killed ]; then kill -KILL "$pid" || true; else exec 3>&-; fi
      for ((i = 0; i < 10 * wine_timeout; ++i)); do
        kill -0 "$pid" || break
        sleep 0.1
      done
      kill -KILL "$pid" || true  # (it timed out)
      wait "$pid" || code=$?
    } 2>/dev/null
    gone=0
    wait_copies '== 0' && gone=1
    expected=0
    [ "$ending" = finished ] || expected=137
    exec 3>&-
    if ((!seen)); then
      fail "panelrun.exe ($ending) made no private copies in $temp: $(cat "$work/loads.err")"
    elif ((code != expected)); then
      fail "panelrun.exe ($ending) ended with exit status $code: $(cat "$work/loads.err")"
    elif ((!gone)); then
      fail "panelrun.exe ($ending, exit status $code) left its private copies: $(ls "$temp")"
    else
      echo "windows: panelrun.exe $ending (exit status $code) with two modules loaded: their copies are gone"
    fi
  done
fi

# e. Self-tests: the checks above must catch a deliberate difference.
echo "windows: self-test: comparing tests/windows/differs.panel, whose module differs on Windows"
if compare_script differs tests/windows/differs.panel "$linux/fixtures" "$dir64/fixtures" \
  2>"$work/differs.report"; then
  fail "self-test: the comparison did not report WindowsDiffers's difference"
elif ! grep -q 'the standard output differs' "$work/differs.report"; then
  fail "self-test: the comparison failed on differs.panel, but not on its output: $(cat "$work/differs.report")"
else
  sed 's/^/  (expected) /' "$work/differs.report"
fi
echo "windows: self-test: WindowsDiffers.gau against a manifest of two bitmaps it does not carry"
if bitmaps_match "$dir64/fixtures/WindowsDiffers.gau" tests/windows/resources/WindowsDiffers/bitmaps.tsv \
  2>"$work/bitmaps.report"; then
  fail "self-test: the bitmap comparison did not report the missing bitmaps"
elif ! grep -q 'bitmap 2 missing' "$work/bitmaps.report"; then
  fail "self-test: the bitmap comparison failed, but not on the missing bitmaps: $(cat "$work/bitmaps.report")"
else
  sed 's/^/  (expected) /' "$work/bitmaps.report"
fi

# No run above left a private copy behind (nor a folder of copies, as the host once made).
leftovers=$(find "$WINEPREFIX/drive_c" -maxdepth 6 -name 'panelhost-*' 2>/dev/null || true)
[ -z "$leftovers" ] || fail "private copies left behind: $leftovers"

stop_wine
if ((status)); then
  echo "windows: FAILED ($((SECONDS - started)) s)" >&2
else
  echo "windows: all checks hold ($((SECONDS - started)) s)"
fi
exit $status
