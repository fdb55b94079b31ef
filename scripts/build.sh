#!/usr/bin/env bash
# Configures and builds into a build directory:
#   build.sh [--gcc|--clang] [--debug|--release|--relwithdebinfo|--minsizerel] [--target NAME]...
#            [BUILD_DIR] [cmake options...]
# Every target is built unless --target names the ones wanted.
# The default directory is build/ for the default compiler and type, else named after them
# (build-release/, build-clang-release/, ...). GAUGES_COMPILER and GAUGES_BUILD_TYPE choose the
# same from the environment.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/options.sh"
targets=()
while (($#)); do
  if [ "$1" = --target ] && (($# > 1)); then
    targets+=(--target "$2")
    shift 2
  elif parse_option "$1"; then
    shift
  else
    break
  fi
done
check_options
dir=$(default_build_dir "$root")
if (($#)) && [[ $1 != -* ]]; then
  dir=$1
  shift
fi

args=(-DCMAKE_BUILD_TYPE="$build_type")
if [ -n "$compiler" ]; then
  cxx=g++
  [ "$compiler" = gcc ] || cxx=clang++
  if ! cxx_path=$(command -v "$cxx"); then
    echo "build.sh: $cxx is not installed (scripts/deps.sh $compiler installs it)" >&2
    exit 2
  fi
  # CMake keeps the compiler a directory was first configured with.
  cached=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)
  if [ -z "$cached" ]; then
    args+=(-DCMAKE_CXX_COMPILER="$cxx_path")
  elif [ "$(realpath "$cached")" != "$(realpath "$cxx_path")" ]; then
    echo "build.sh: $dir is configured for $cached, not $cxx; choose another directory or remove it" >&2
    exit 2
  fi
fi
cmake -S "$root" -B "$dir" "${args[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
