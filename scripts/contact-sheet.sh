#!/usr/bin/env bash
# A contact sheet of every level of the build list: each at its start (1 s, before the first press) and
# mid-run (half its autoplay win time, the autopilot playing), shot in the window under Xvfb and put
# together with ImageMagick's montage, two pictures a level, three levels a row.
#
#   scripts/contact-sheet.sh [OUT.png]        (default: contact-sheet.png)
#
# Environment: STICKRUN (the executable, default build/release/app/stickrun), WIDTH and HEIGHT of each
# shot (default 270 x 480, the portrait window at half size), JOBS (levels shot at once, default 3).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${STICKRUN:-$root/build/release/app/stickrun}
out=${1:-contact-sheet.png}
width=${WIDTH:-270}
height=${HEIGHT:-480}
jobs=${JOBS:-3}
[ -x "$bin" ] || { echo "contact-sheet: no executable at $bin (build first, or set STICKRUN)" >&2; exit 1; }
command -v montage >/dev/null || { echo "contact-sheet: ImageMagick's montage is missing (scripts/install-deps.sh)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "contact-sheet: xvfb-run is missing (scripts/install-deps.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t levels < <(python3 -c "
import json, sys
print('\n'.join(s for s in json.load(open(sys.argv[1]))['scenes'] if s.startswith('Level_')))" "$root/assets/build.json")

shoot() {
    local level=$1 dir="$work/$1" mid
    mkdir -p "$dir"
    # The autopilot's headless run gives the level's length; the mid-run shot is at half of it.
    "$bin" --headless --autoplay --scene "$level" --seconds 61 --seed 7 --data-dir "$dir/headless" \
        --report "$dir/report.json" >/dev/null 2>&1 || true
    mid=$(python3 -c "
import json, sys
t = json.load(open(sys.argv[1])).get('outcome_time') or 20
print(round(t / 2, 2))" "$dir/report.json")
    xvfb-run -a "$bin" --scene "$level" --seed 7 --data-dir "$dir/start" --width "$width" --height "$height" \
        --screenshot "$dir/start.png" --at 1 >/dev/null 2>&1
    xvfb-run -a "$bin" --scene "$level" --seed 7 --data-dir "$dir/mid" --width "$width" --height "$height" \
        --autoplay --screenshot "$dir/mid.png" --at "$mid" >/dev/null 2>&1
    echo "$level: start and $mid s" >&2
}
export -f shoot
export bin work width height
printf '%s\n' "${levels[@]}" | xargs -P "$jobs" -I{} bash -c 'shoot "$@"' _ {}

args=()
for level in "${levels[@]}"; do
    for shot in start mid; do
        [ -f "$work/$level/$shot.png" ] || { echo "contact-sheet: $level has no $shot shot" >&2; exit 1; }
        args+=(-label "$level $shot" "$work/$level/$shot.png")
    done
done
montage "${args[@]}" -tile 6x -geometry +4+4 -pointsize 14 -background '#202020' -fill white "$out"
echo "contact-sheet: $out (${#levels[@]} levels)"
