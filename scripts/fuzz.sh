#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour sanitizers) into
# build/fuzz and runs each on its committed seed corpus (fuzz/corpus/TARGET) plus the inputs it found
# before (build/fuzz/corpus/TARGET).
#
#   scripts/fuzz.sh                      every target for 60 seconds
#   scripts/fuzz.sh --seconds 600 scene  one target for ten minutes
#   scripts/fuzz.sh --runs 2000 --fresh  every target for 2000 inputs from the seeds only, keeping
#                                        nothing it finds (the test suite's short run)
#
# Prints one line per target with the inputs run; a crash, a leak or a sanitizer report stops that
# target, keeps the input as build/fuzz/artifacts/TARGET-crash-... and makes the script exit 1.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
limit=(-max_total_time=60)
targets=()
fresh=0
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) limit=(-max_total_time="$2"); shift 2 ;;
    --runs) limit=(-runs="$2"); shift 2 ;;
    --fresh) fresh=1; shift ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -eq 0 ] && targets=(scene build_list input_script obj layers stores)

build=build/fuzz
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
fi
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
cmake --build "$build" -j "$jobs" -- $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null

status=0
mkdir -p "$build/artifacts"
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  [ $fresh -eq 1 ] && work=$(mktemp -d)
  mkdir -p "$work"
  log="$build/fuzz_$t.log"
  set +e
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 "$build/fuzz_$t" "${limit[@]}" \
    -rss_limit_mb=2048 -timeout=20 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$t-" "$work" "fuzz/corpus/$t" >"$log" 2>&1
  rc=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  if [ -z "$runs" ]; then runs=$(grep -o 'Done [0-9]* runs' "$log" | grep -o '[0-9]*' || echo "?"); fi
  corpus=$(ls "$work" | wc -l)
  if [ $rc -eq 0 ]; then
    if [ $fresh -eq 1 ]; then
      echo "fuzz_$t: $runs inputs, no faults"
      rm -rf "$work"
    else
      echo "fuzz_$t: $runs inputs, no faults ($corpus new inputs kept in $work)"
    fi
  else
    echo "fuzz_$t: FAULT after $runs inputs (exit $rc); see $log"
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$log" | head -5
    status=1
  fi
done
exit $status
