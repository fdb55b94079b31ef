#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demo panel script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
"$root/build/tools/panelrun/panelrun" script "$root/examples/demo.panel"
