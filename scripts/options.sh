# Sourced by build.sh and test.sh: the compiler and build-type options they share.
#   --gcc | --clang                                     compiler (default: CMake's, i.e. $CXX or c++)
#   --debug | --release | --relwithdebinfo | --minsizerel   build type (default: RelWithDebInfo)
# The environment can choose them too: GAUGES_COMPILER=gcc|clang, GAUGES_BUILD_TYPE=Release, ...
# Options win over the environment.

compiler=${GAUGES_COMPILER:-}
build_type=${GAUGES_BUILD_TYPE:-RelWithDebInfo}

# parse_option ARG: takes ARG when it is one of the shared options (status 0), else status 1.
parse_option() {
  case $1 in
    --gcc) compiler=gcc ;;
    --clang) compiler=clang ;;
    --debug) build_type=Debug ;;
    --release) build_type=Release ;;
    --relwithdebinfo) build_type=RelWithDebInfo ;;
    --minsizerel) build_type=MinSizeRel ;;
    *) return 1 ;;
  esac
}

# check_options: rejects an unknown compiler or build type (from the environment).
check_options() {
  case $compiler in
    "" | gcc | clang) ;;
    *) echo "$(basename "$0"): unknown compiler '$compiler' (gcc or clang)" >&2; exit 2 ;;
  esac
  case $build_type in
    Debug | Release | RelWithDebInfo | MinSizeRel) ;;
    *) echo "$(basename "$0"): unknown build type '$build_type'" \
      "(Debug, Release, RelWithDebInfo or MinSizeRel)" >&2; exit 2 ;;
  esac
}

# default_build_dir ROOT [SUFFIX]: ROOT/build, with -clang and the build type (other than the
# default RelWithDebInfo) added, so each combination keeps a directory of its own:
# build/, build-release/, build-clang-release/, build-sanitize/, ...
default_build_dir() {
  local dir="$1/build"
  [ "$compiler" != clang ] || dir+="-clang"
  [ "$build_type" = RelWithDebInfo ] || dir+="-${build_type,,}"
  echo "$dir${2:-}"
}
