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
# target, keeps the input as build/fuzz/artifacts/TARGET-crash-... and makes the script exit 1. The
# targets run side by side, as many at once as there are cores (FUZZ_JOBS sets another number).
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
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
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
# Build jobs and targets run side by side: FUZZ_JOBS, or as many as the cores given (nproc honours
# taskset); the test suite reserves two cores for its short run and passes FUZZ_JOBS=2.
parallel=${FUZZ_JOBS:-${FUZZ_BUILD_JOBS:-$(nproc)}}
cmake --build "$build" -j "$parallel" -- $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null

mkdir -p "$build/artifacts"
# One target: its line goes to build/fuzz/fuzz_TARGET.result (printed in target order at the end).
run_target() {
  local t=$1 work="$build/corpus/$1" log="$build/fuzz_$1.log" rc runs corpus
  [ $fresh -eq 1 ] && work=$(mktemp -d)
  mkdir -p "$work"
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
  fi >"$build/fuzz_$t.result"
}

for t in "${targets[@]}"; do
  rm -f "$build/fuzz_$t.result"
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_target "$t" &
done
wait

status=0
for t in "${targets[@]}"; do
  if [ -f "$build/fuzz_$t.result" ]; then
    cat "$build/fuzz_$t.result"
    grep -q "^fuzz_$t: FAULT" "$build/fuzz_$t.result" && status=1
  else
    echo "fuzz_$t: did not run to its end; see $build/fuzz_$t.log"
    status=1
  fi
done
exit $status
