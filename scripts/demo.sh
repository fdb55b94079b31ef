#!/usr/bin/env bash
# Installs what is missing, builds what the demo runs (the host, panelrun and the eight modules;
# no test, fuzzer or benchmark) and renders the demo panel (examples/demo/) to PNG pictures, by
# day and by night: demo.sh [BUILD_DIR]
# One line per step; the build's own output goes to BUILD_DIR/demo-build.log, shown when it fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build"}
started=$SECONDS
"$root/scripts/deps.sh"
mkdir -p "$dir"
log="$dir/demo-build.log"
echo "demo: building panelrun and the modules in $dir (log: $log)"
if ! "$root/scripts/build.sh" --target panelrun --target gauges "$dir" >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "demo: the build failed (the whole log: $log)" >&2
  exit 1
fi
for light in day night; do
  out="$dir/demo-panel.png"
  [ "$light" = day ] || out="$dir/demo-panel-$light.png"
  "$dir/tools/panelrun/panelrun" render --panel "$root/examples/demo/panel.ini" \
    --script "$root/examples/demo/demo.panel" --light "$light" -o "$out" >/dev/null
  echo "demo: the demo panel by $light: $out"
done
echo "demo: done in $((SECONDS - started)) s. The whole aircraft live in a browser, flying:"
panelrun=$(realpath --relative-to=. "$dir/tools/panelrun/panelrun")
panel=$(realpath --relative-to=. "$root/examples/aircraft")
echo "  $panelrun serve --panel $panel/panel.ini --script $panel/flight.panel --port 8080"
echo "  then open http://127.0.0.1:8080/"
