#!/usr/bin/env bash
# Builds the page and measures it against the least page that shows the same,
# in Debian's Chromium and Firefox ESR (bench/web.mjs says what and how): the
# time until the picture shows, the browsers' CPU while the piece ticks, and
# the site's size gzipped. Exits with 1 when a goal is missed.
#   bench/web.sh                    5 runs of each page in each engine
#   BENCH_RUNS=3 bench/web.sh
#   SKETCH_WEB_BROWSERS=firefox bench/web.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export SKETCH_WEB_BUILD="${SKETCH_WEB_BUILD:-build-web}"  # under the source folder
bash "$root/scripts/web.sh" build
(cd "$root/tests/web" && npm ci --no-audit --no-fund >/dev/null)
build="$root/$SKETCH_WEB_BUILD"
node "$root/bench/web.mjs" "$build/site" "$build/host/IPAPGothic.ttf" "${BENCH_RUNS:-5}"
