#!/usr/bin/env bash
# Windowed game under Xvfb at 540 x 960 on two cores: 300 frames uncapped, then 300 frames at
# the 30 fps cap, in three worlds: a fresh start, the first room built out (the save left by
# playing the core loop to the door, headless), and that room in a cash rain at full density
# (every group of notes falling, started with the development key R before the measured frames).
# The summary line gives the worse of the first two worlds' figures, then the rain's.
#   COINSTACK_BIN   the executable (default build/release/coinstack, built when missing)
#   BENCH_CORES     cores for taskset (default 0,1)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${COINSTACK_BIN:-build/release/coinstack}
if [ ! -x "$bin" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target coinstack
fi
cores=${BENCH_CORES:-0,1}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The loop alone, as its scenario test plays it: the timed events tuned out of the way.
mkdir -p "$tmp/built"
cp tests/scenarios/settings/late_events.json "$tmp/built/settings_cache.json"
COINSTACK_QUIET=1 "$bin" --headless --script tests/scenarios/loop_to_door.script --data-dir "$tmp/built" >/dev/null

# Each run starts from its own copy: a run saves when it ends.
run() {
  local world=$1 out=$2
  shift 2
  rm -rf "$tmp/data"
  mkdir -p "$tmp/data"
  if [ "$world" != fresh ]; then cp "$tmp/built/GameData.dat" "$tmp/data/"; fi
  if [ "$world" = rain ]; then set -- "$@" --press R@10; fi
  COINSTACK_QUIET=1 SDL_AUDIODRIVER=dummy taskset -c "$cores" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$bin" --width 540 --height 960 --frames 300 \
    --data-dir "$tmp/data" --frame-times "$out" "$@"
}

field() { sed -n "s/.* $2=\([0-9.]*\).*/\1/p" "$1" | tail -1; }

for world in fresh built rain; do
  run $world "$tmp/$world-uncapped.txt" --uncapped
  run $world "$tmp/$world-capped.txt"
  for f in uncapped capped; do grep '^#' "$tmp/$world-$f.txt" | sed "s/^# /$world $f: /" >&2; done
done
worse=fresh
if awk -v a="$(field "$tmp/built-uncapped.txt" fps)" -v b="$(field "$tmp/fresh-uncapped.txt" fps)" 'BEGIN { exit !(a < b) }'; then
  worse=built
fi
cap=$(awk -v a="$(field "$tmp/fresh-capped.txt" cpu_percent)" -v b="$(field "$tmp/built-capped.txt" cpu_percent)" \
  'BEGIN { print (a > b ? a : b) }')
echo "render: fps=$(field "$tmp/$worse-uncapped.txt" fps) frame_ms_p50=$(field "$tmp/$worse-uncapped.txt" frame_ms_p50)" \
     "frame_ms_p95=$(field "$tmp/$worse-uncapped.txt" frame_ms_p95) cpu_at_cap=$cap" \
     "rain_fps=$(field "$tmp/rain-uncapped.txt" fps) rain_frame_ms_p95=$(field "$tmp/rain-uncapped.txt" frame_ms_p95)" \
     "rain_cpu_at_cap=$(field "$tmp/rain-capped.txt" cpu_percent)"
