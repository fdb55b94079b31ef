#!/usr/bin/env bash
# Installs what is missing, builds everything and renders the demo panel (examples/demo/) to PNG
# pictures, by day and by night: demo.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build"}
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$dir"
for light in day night; do
  out="$dir/demo-panel.png"
  [ "$light" = day ] || out="$dir/demo-panel-$light.png"
  "$dir/tools/panelrun/panelrun" render --panel "$root/examples/demo/panel.ini" \
    --script "$root/examples/demo/demo.panel" --light "$light" -o "$out" >/dev/null
  echo "Demo panel ($light): $out"
done
