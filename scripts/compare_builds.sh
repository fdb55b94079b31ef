#!/usr/bin/env bash
# Runs every panel script of the tests and of examples/ through the panelrun of two builds and
# reports every difference: standard output and exit status byte for byte, the messages with each
# build's folder written BUILD, and every picture a script writes, byte for byte. Each panel of
# examples/ is rendered with each script beside it the same way.
#   compare_builds.sh [--emulator COMMAND] REFERENCE_DIR OTHER_DIR
# OTHER_DIR's panelrun runs through COMMAND when given (qemu-i386 for the 32-bit build). The runs
# happen in OTHER_DIR/compare/, made anew. Prints one line per difference and a summary; exit
# status 0 when every run is the same, 1 when any differs, 2 on a usage error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
emulator=()
if [ "${1:-}" = --emulator ]; then
  emulator=("$2")
  shift 2
fi
if (($# != 2)); then
  echo "usage: $0 [--emulator COMMAND] REFERENCE_DIR OTHER_DIR" >&2
  exit 2
fi
reference=$(cd "$1" && pwd)
other=$(cd "$2" && pwd)
for dir in "$reference" "$other"; do
  if [ ! -x "$dir/tools/panelrun/panelrun" ]; then
    echo "compare_builds: no $dir/tools/panelrun/panelrun: build it first" >&2
    exit 2
  fi
done
work=$other/compare
rm -rf "$work"
mkdir -p "$work"

runs=0
differ=0
# run NAME ARGS...: the same panelrun command in a folder of its own for each build, compared.
run() {
  local name=$1 side
  shift
  runs=$((runs + 1))
  for side in reference other; do
    local dir=$work/$side/$name build=$reference command=()
    [ $side = reference ] || { build=$other; command=("${emulator[@]}"); }
    command+=("$build/tools/panelrun/panelrun" "$@")
    mkdir -p "$dir/files"
    local code=0
    (cd "$dir/files" && "${command[@]}" </dev/null >../stdout 2>../stderr) || code=$?
    echo "$code" >"$dir/status"
    sed -i "s#$build/#BUILD/#g" "$dir/stderr"
  done
  local what
  for what in status stdout stderr; do
    if ! cmp -s "$work/reference/$name/$what" "$work/other/$name/$what"; then
      echo "compare_builds: $name: the $what differs (reference <, other >):"
      diff "$work/reference/$name/$what" "$work/other/$name/$what" | head -n 10 || true
      differ=$((differ + 1))
      return
    fi
  done
  if ! diff -r "$work/reference/$name/files" "$work/other/$name/files" >/dev/null; then
    echo "compare_builds: $name: the files it writes differ:"
    diff -rq "$work/reference/$name/files" "$work/other/$name/files" | head -n 10 || true
    differ=$((differ + 1))
  fi
}

cd "$root"
for script in tests/tools/scripts/*.panel tests/windows/*.panel examples/*.panel; do
  run "$(basename "$(dirname "$script")")-$(basename "$script" .panel)" script "$root/$script"
done
for panel in examples/*/panel.ini; do
  for script in "$(dirname "$panel")"/*.panel; do
    run "render-$(basename "$(dirname "$panel")")-$(basename "$script" .panel)" render \
      --panel "$root/$panel" --script "$root/$script" -o picture.png
  done
done
run render-night render --panel "$root/tests/tools/scripts/vsi.ini" --light night -o picture.png

if ((differ)); then
  echo "compare_builds: $differ of $runs runs differ ($work)"
  exit 1
fi
echo "compare_builds: all $runs runs the same through both builds"
