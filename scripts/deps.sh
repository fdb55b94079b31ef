#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing:
#   deps.sh                 the packages of the build, the tests and the demo
#   deps.sh PACKAGE...      those and the named ones (clang, ...)
#   deps.sh --only PACKAGE...  the named ones alone
# Prints one line per step. The package manager's output goes to a log file, shown (its tail) only
# when a step fails; the script then exits with the package manager's status.
set -euo pipefail
packages=(g++ make cmake pkg-config libgtest-dev libbenchmark-dev binutils libcairo2-dev libfontconfig-dev
  libcpp-httplib-dev fonts-dseg fonts-dejavu-core)
if [ "${1:-}" = "--only" ]; then
  shift
  packages=()
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  echo "deps: all ${#packages[@]} packages needed are installed"
  exit 0
fi

log=$(mktemp "${TMPDIR:-/tmp}/gauge-deps.XXXXXX.log")
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "deps: missing ${missing[*]} (package manager's output: $log)"

# step MESSAGE COMMAND...: runs COMMAND with its output in the log.
step() {
  local message=$1 status=0
  shift
  echo "deps: $message"
  echo "\$ $*" >>"$log"
  "$@" </dev/null >>"$log" 2>&1 || status=$?
  if ((status)); then
    echo "deps: $message failed (exit status $status); the end of $log:" >&2
    tail -n 25 "$log" >&2
    exit "$status"
  fi
}

step "updating the package lists" $sudo apt-get update
step "installing ${missing[*]}" \
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
echo "deps: installed"
