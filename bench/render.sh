#!/usr/bin/env bash
# Windowed game under Xvfb at 540 x 960 on two cores: 300 frames uncapped, then 300 frames at
# the 30 fps cap. Prints one summary line.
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

run() {
  COINSTACK_QUIET=1 SDL_AUDIODRIVER=dummy taskset -c "$cores" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$bin" --width 540 --height 960 --frames 300 \
    --data-dir "$tmp/data" "$@"
}

field() { sed -n "s/.* $2=\([0-9.]*\).*/\1/p" "$1" | tail -1; }

run --uncapped --frame-times "$tmp/uncapped.txt"
run --frame-times "$tmp/capped.txt"
for f in uncapped capped; do grep '^#' "$tmp/$f.txt" | sed "s/^# /$f: /" >&2; done
echo "render: fps=$(field "$tmp/uncapped.txt" fps) frame_ms_p50=$(field "$tmp/uncapped.txt" frame_ms_p50)" \
     "frame_ms_p95=$(field "$tmp/uncapped.txt" frame_ms_p95) cpu_at_cap=$(field "$tmp/capped.txt" cpu_percent)"
