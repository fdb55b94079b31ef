#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing:
#   deps.sh                 the packages of the build, the tests and the demo
#   deps.sh PACKAGE...      those and the named ones (clang, ...)
#   deps.sh --only PACKAGE...  the named ones alone
# Prints one line per step. The package manager's output goes to a log file in the temporary
# directory, removed when every step succeeds; when one fails its end is shown, the file is kept
# for the rest, and the script exits with the package manager's status.
set -euo pipefail
packages=(g++ make cmake pkg-config libgtest-dev libbenchmark-dev binutils libcairo2-dev libfontconfig-dev
  libcpp-httplib-dev libwebp-dev libdeflate-dev nlohmann-json3-dev fonts-dseg fonts-dejavu-core)
if [ "${1:-}" = "--only" ]; then
  shift
  packages=()
fi
packages+=("$@")

# installed NAME[:ARCH]: whether the package is installed for the architecture meant, ARCH when
# given, else the machine's own (or for all architectures). Once packages of another architecture
# are installed beside the machine's own (the 32-bit build's), a plain name answers one status per
# installed architecture.
native=$(dpkg --print-architecture)
installed() {
  local name=${1%%:*} arch=$native
  [[ $1 != *:* ]] || arch=${1#*:}
  local states
  states=$(dpkg-query -W -f='${Status} ${Architecture}\n' "$name" 2>/dev/null) || return 1
  grep -Eqx "install ok installed ($arch|all)" <<<"$states"
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  echo "deps: all ${#packages[@]} packages needed are installed"
  exit 0
fi

log=$(mktemp "${TMPDIR:-/tmp}/gauge-deps.XXXXXX.log")
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "deps: missing ${missing[*]}"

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

# A package of another architecture (libgtest-dev:i386) needs that architecture known first.
for p in "${missing[@]}"; do
  arch=${p#*:}
  [[ $p == *:* && $arch != "$native" ]] || continue
  dpkg --print-foreign-architectures | grep -x "$arch" >/dev/null ||
    step "adding the $arch architecture" $sudo dpkg --add-architecture "$arch"
done
step "updating the package lists" $sudo apt-get update
step "installing ${missing[*]}" \
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
rm -f "$log"  # kept only when a step fails, for the whole story
echo "deps: installed"
