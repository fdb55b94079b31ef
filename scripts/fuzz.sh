#!/usr/bin/env bash
# Builds the libFuzzer fuzzers (Clang, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-clang-sanitize/, the directory `test.sh --clang --sanitize` builds and tests in, and runs
# each for a bounded time on its corpus in fuzz/corpus/NAME/, as many at once as there are cores:
#   fuzz.sh [--time SECONDS] [--merge] [NAME...]
# NAME: bitmap, panel, script, gauge, elf_symbols, pe_exports (default: all six; the last two are
# the readers that check a module file before it is loaded).
# SECONDS is each fuzzer's running time (default 45). Each prints its runs: how many replayed the
# corpus and how many were fresh inputs after it. With --merge, inputs that reached new code are
# merged into the corpus folders, which are kept in the repository. A crash, a sanitizer report,
# a leak, an input slower than 10 s or one needing more than 2 GB stops that fuzzer; the failing
# input is kept in build-clang-sanitize/artifacts/ and the script exits with status 1 after
# running the rest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=45
merge=0
names=()
while (($#)); do
  case $1 in
    --time)
      [[ ${2:-} =~ ^[0-9]+$ ]] || { echo "fuzz.sh: --time takes a number of seconds" >&2; exit 2; }
      seconds=$2
      shift 2
      ;;
    --merge)
      merge=1
      shift
      ;;
    bitmap | panel | script | gauge | elf_symbols | pe_exports)
      names+=("$1")
      shift
      ;;
    *)
      sed -n '2,14s/^# \{0,1\}//p' "$0" >&2
      exit 2
      ;;
  esac
done
((${#names[@]})) || names=(bitmap panel script gauge elf_symbols pe_exports module)

"$root/scripts/deps.sh" clang libclang-rt-14-dev
build="$root/build-clang-sanitize"
"$root/scripts/build.sh" --clang --relwithdebinfo --target fuzzers "$build" \
  -DGAUGES_SANITIZE=ON -DGAUGES_FUZZ=ON

export LSAN_OPTIONS=suppressions="$root/scripts/leak_suppressions.txt"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts"

# fuzz NAME: runs one fuzzer, merges what it found into its corpus with --merge, prints one line
# (and the end of its log when it failed) and leaves its exit status in build/NAME.status.
fuzz() {
  local name=$1 corpus="$root/fuzz/corpus/$1" log="$build/$1.log" work seeds runs found status=0
  work=$(mktemp -d "${TMPDIR:-/tmp}/gauge-fuzz-$name.XXXXXX")
  "$build/fuzz/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/$name-" "$work" "$corpus" >"$log" 2>&1 || status=$?
  # libFuzzer numbers its runs; "INITED" marks the end of the corpus's replay.
  seeds=$(sed -n 's/^#\([0-9]*\)[[:space:]]*INITED.*/\1/p' "$log" | head -n 1)
  runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 \2/p' "$log")
  found=$(find "$work" -type f | wc -l)
  if ((merge)); then
    "$build/fuzz/${name}_fuzzer" -merge=1 "$corpus" "$work" >>"$log" 2>&1 || true
  fi
  rm -rf "$work"
  if ((status)); then
    echo "fuzz: $name FAILED (exit status $status); the end of $log:"
    tail -n 40 "$log"
  fi
  if [ -z "$runs" ]; then
    echo "fuzz: $name: stopped before the end of its run"
  elif [ -z "$seeds" ]; then
    echo "fuzz: $name: ${runs% *} runs in ${runs#* } s, all of them replaying its corpus:" \
      "it never reached a fresh input (give it more time or a smaller corpus)"
  else
    echo "fuzz: $name: ${runs% *} runs in ${runs#* } s: $seeds replaying its corpus, then" \
      "$((${runs% *} - seeds)) fresh inputs, $found of them reaching new code"
  fi
  echo "$status" >"$build/$name.status"
}

cores=$(nproc)
for name in "${names[@]}"; do
  while (($(jobs -rp | wc -l) >= cores)); do wait -n || true; done
  rm -f "$build/$name.status"
  fuzz "$name" &
done
wait
failed=()
for name in "${names[@]}"; do
  [ "$(cat "$build/$name.status" 2>/dev/null)" = 0 ] || failed+=("$name")
done
if ((${#failed[@]})); then
  echo "fuzz: failed: ${failed[*]} (inputs in $build/artifacts/)" >&2
  exit 1
fi
echo "fuzz: no failure"
