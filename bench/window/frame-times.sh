#!/bin/sh
# The window's frame time over a whole level: plays LEVEL's winning script (tests/levels/LEVEL_win.json)
# in a 540 x 960 window (under Xvfb when there is no display) and prints the median and 99th percentile
# of the frames' busy time against the 16.7 ms budget of 60 frames a second.
#   bench/window/frame-times.sh [LEVEL] [BUILD_DIR]     (defaults: Level_1, build/release)
# llvmpipe draws on every core: the load average printed beside the figures says how busy they were.
set -eu
level=${1:-Level_1}
build=${2:-build/release}
root=$(cd "$(dirname "$0")/../.." && pwd)
script="$root/tests/levels/${level}_win.json"
[ -f "$script" ] || { echo "no winning script $script" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run=""
[ -n "${DISPLAY:-}" ] || run="xvfb-run -a -s '-screen 0 1280x1024x24'"
# A level is won within 60 s of game time; the run stops there or at the end of the script's level.
eval "$run '$root/$build/app/stickrun' --scene '$level' --input '$script' --seconds 60 \
    --data-dir '$out/data' --frame-times '$out/ft.json'" >/dev/null 2>&1
python3 - "$out/ft.json" "$level" <<'PY'
import json, os, sys
f = json.load(open(sys.argv[1]))
budget = f["budget_ms"]
print(f"{sys.argv[2]}: {f['frames']} frames at 540 x 960 on {f['gl_renderer']}, msaa {f['msaa_samples']}, "
      f"{f['draw_calls']:.1f} draw calls and {f['triangles']:.0f} triangles a frame")
for key in ("median_ms", "p90_ms", "p99_ms", "max_ms"):
    print(f"  {key[:-3]:>6}: {f[key]:7.2f} ms  ({f[key] / budget:5.2f} of the {budget:.1f} ms budget)")
print(f"  load average during the run: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
PY
