#!/bin/sh
# A screenshot of passengers thrown as ragdolls: Level_1 with passengers on the road straight ahead of
# the runner, who only taps to start. The stick of one piece seats the first; the second finds the stick
# full and is kicked forward; an obstacle at the riders' height then knocks the rider off.
#   scripts/shot-thrown-rider.sh OUT.png [SECONDS]     (default 2.0 s; needs a display or xvfb-run)
# The changed level lives in a temporary copy of the assets folder; the shipped assets are not touched.
set -eu
out=${1:?usage: shot-thrown-rider.sh OUT.png [SECONDS]}
at=${2:-2.0}
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${STICKRUN_BIN:-$root/build/release/app/stickrun}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$root/assets" "$tmp/assets"
python3 - "$tmp/assets" <<'PY'
import json, sys
assets = sys.argv[1]
level = json.load(open(assets + "/scenes/Level_1.json"))
track = next(o for o in level["objects"] if o["name"] == "Track")
track["children"] += [
    {"name": "Passengers picker", "components": [{"type": "PassengersPicker"}]},
    {"template": "templates/Passenger", "name": "Passenger A", "position": [0.3, 0, 5.0]},
    {"template": "templates/Passenger", "name": "Passenger B", "position": [0.0, 0, 7.0]},
    # Above the stick, at the riders' height: it throws riders and lets the stick through.
    {"name": "Obstacle", "layer": "Track", "position": [0.0, 1.6, 12.0],
     "components": [{"type": "BoxCollider", "fields": {"size": [3.0, 1.2, 0.4], "isTrigger": True}},
                    {"type": "Obstacle"}]},
]
json.dump(level, open(assets + "/scenes/Level_1.json", "w"), indent=1)
json.dump({"events": [{"time": 0.5, "pointer": "down", "x": 270, "y": 300},
                      {"time": 0.55, "pointer": "up"}]}, open(assets + "/../tap.json", "w"))
PY
"$bin" --assets "$tmp/assets" --data-dir "$tmp/data" --seed 3 --scene Level_1 \
    --input "$tmp/tap.json" --screenshot "$out" --at "$at"
