#!/usr/bin/env bash
# The piece in a web browser.
#   web.sh          installs what is missing, builds the page into
#                   build-web/site/ and serves it on 127.0.0.1
#   web.sh build    only builds
# Environment: SKETCH_WEB_PORT (8000), SKETCH_WEB_CACHE (where the WebAssembly
# libraries are built once and kept; ~/.cache/sketch-web), and for the tests
# SKETCH_WEB_BUILD (build-web) and SKETCH_WEB_WITHOUT_PICTURE=1.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/${SKETCH_WEB_BUILD:-build-web}"
cache="${SKETCH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sketch-web}"
port="${SKETCH_WEB_PORT:-8000}"

bash "$root/scripts/install-deps.sh" web

# Debian's emscripten 3.1.6 with this machine's Node.js 20: node finds the
# modules emscripten's JavaScript tools need only here, and loads a .wasm by
# path only without its experimental fetch.
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch

bash "$root/scripts/web-libraries.sh" "$cache"

# The browser's compiler stores literals only in UTF-8: it compiles a copy of
# the sources whose literals are already written in code page 932.
cmake -S "$root/tools/host" -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out/host" >/dev/null
read -ra source_folders <<<"$(cmake -P "$root/cmake/SourceFolders.cmake")"
"$out/host/cp932_sources" --characters "$out/host/characters.tsv" "$root" "$out/src" \
  CMakeLists.txt cmake "${source_folders[@]}" web '[]' data/icons

# IPA P Gothic, cut down to what the piece can show: every character of its
# literals, and printable ASCII for the digits, separators and the reports
# the system words.
pyftsubset /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf --unicodes=U+0020-007E \
  --text-file="$out/host/characters.tsv" --output-file="$out/host/IPAPGothic.ttf"

picture=OFF
[[ "${SKETCH_WEB_WITHOUT_PICTURE:-}" == 1 ]] && picture=ON
emcmake cmake -S "$out/src" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$cache/prefix" -DCMAKE_FIND_ROOT_PATH="$cache/prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node \
  -DSKETCH_WEB_ASSETS="$out/src" -DSKETCH_WEB_FONT="$out/host/IPAPGothic.ttf" \
  -DSKETCH_WEB_FONT_LICENSE=/usr/share/doc/fonts-ipafont-gothic/copyright \
  -DSKETCH_WEB_WITHOUT_PICTURE=$picture \
  -DCMAKE_CXX_FLAGS="-fmacro-prefix-map=$out/src/=" >"$out/configure.log" ||
  { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out/build"
rm -rf "$out/site"
cp -r "$out/build/site" "$out/site"

[[ "${1:-}" == build ]] && exit 0
echo "The piece is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
cd "$out/site"
exec python3 -m http.server "$port" --bind 127.0.0.1
