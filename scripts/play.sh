#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window (arguments go to stickrun).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/release/app/stickrun "$@"
