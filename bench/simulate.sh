#!/usr/bin/env bash
# The autopilot plays the default world headless on one core, fast-forward on: 8 game hours
# (both rooms, workers and the timed events), from a fresh start. The summary line gives the
# game hours, the wall-clock seconds and their ratio.
#   COINSTACK_BIN   the executable (default build/release/coinstack, built when missing)
#   BENCH_HOURS     game hours to play (default 8)
#   BENCH_CORE      the core for taskset (default 0)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${COINSTACK_BIN:-build/release/coinstack}
if [ ! -x "$bin" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target coinstack
fi
hours=${BENCH_HOURS:-8}
core=${BENCH_CORE:-0}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
start=$(date +%s.%N)
COINSTACK_QUIET=1 taskset -c "$core" "$bin" simulate --hours "$hours" --out "$tmp" "$@"
end=$(date +%s.%N)
python3 - "$hours" "$start" "$end" <<'PY'
import sys
hours, start, end = float(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
wall = end - start
print(f"simulate: game_hours={hours:g} wall_s={wall:.1f} speedup={hours * 3600 / wall:.0f}")
PY
