#!/usr/bin/env bash
# Builds the page and measures it in headless Chromium: its size gzipped, the
# time until the picture is on the canvas, and the browser's CPU while the
# piece ticks. The desktop build's own figures come from bench/run.sh.
#   bench/web.sh            5 runs
#   BENCH_RUNS=3 bench/web.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/web.sh" build
(cd "$root/tests/web" && npm ci --no-audit --no-fund >/dev/null)
node "$root/bench/web.mjs" "$root/build-web/site" "${BENCH_RUNS:-5}"
