#!/usr/bin/env bash
# The soak: one process through 1000 scene loads of a level, played by turns with the scripts that win
# and lose it, under the address and undefined-behaviour sanitizers (the asan preset). Prints the
# resident memory after load 1, 10, every 100th and the last, the outcomes, every error with its count
# and the time taken, as JSON (also kept in build/asan/soak.json). Exits 1 when memory after the last
# load is more than 10 % above load 10, when a script misses its outcome, or on any error.
#
#   scripts/soak.sh                      1000 loads of Level_1
#   scripts/soak.sh --loads 200 --scene Level_2 --win tests/levels/Level_2_win.json --lose FILE
#   SOAK_PRESET=release scripts/soak.sh  the same without the sanitizers
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${SOAK_PRESET:-asan}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target stickrun_soak >/dev/null
args=("$@")
[ ${#args[@]} -eq 0 ] && args=(--loads 1000)
set +e
build/"$preset"/tests/soak/stickrun_soak "${args[@]}" | tee build/"$preset"/soak.json
rc=${PIPESTATUS[0]}
set -e
exit "$rc"
