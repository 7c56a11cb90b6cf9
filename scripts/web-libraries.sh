#!/usr/bin/env bash
# Builds the libraries the page links, as static WebAssembly libraries, from
# Debian's own source packages, once: into <cache>/prefix, kept for later builds.
#   web-libraries.sh <cache>
set -euo pipefail
cache="$1"
prefix="$cache/prefix"
jobs="$(nproc)"

# name | Debian source package | extra CMake options
libraries=(
  "jpeg|libjpeg-turbo|-DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF"
  "sdl|libsdl2|-DSDL_PTHREADS=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF"
  "freetype|freetype|-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON"
  "ttf|libsdl2-ttf|-DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON"
)

sudo=""
fetch_as=()
if [[ $(id -u) -ne 0 ]]; then
  sudo="sudo"
else
  # apt's download user cannot write into root's cache: root fetches itself.
  fetch_as=(-o APT::Sandbox::User=root)
fi

# apt-get source needs deb-src entries: the same archives this machine installs
# from, for sources.
ensure_source_entries() {
  apt-get source --print-uris libsdl2 >/dev/null 2>&1 && return
  local entries=""
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$file" ]] && entries+="$(sed -e 's/^Types:.*/Types: deb-src/' "$file")"$'\n\n'
  done
  local lines=""
  [[ -f /etc/apt/sources.list ]] && lines="$(sed -n 's/^deb /deb-src /p' /etc/apt/sources.list)"
  if [[ -z "$entries" && -z "$lines" ]]; then
    echo "web-libraries.sh: no apt sources to take source entries from" >&2
    exit 1
  fi
  [[ -n "$entries" ]] && printf '%s' "$entries" | $sudo tee /etc/apt/sources.list.d/sketch-web-src.sources >/dev/null
  [[ -n "$lines" ]] && printf '%s\n' "$lines" | $sudo tee /etc/apt/sources.list.d/sketch-web-src.list >/dev/null
  $sudo apt-get update -qq
}

build_one() {
  local name="$1" package="$2" options="$3"
  local stamp="$cache/$name.built"
  [[ -f "$stamp" ]] && return
  ensure_source_entries
  rm -rf "$cache/src/$name" "$cache/build/$name"
  mkdir -p "$cache/src/$name"
  (cd "$cache/src/$name" && apt-get "${fetch_as[@]}" source -qq "$package" >/dev/null)
  local source
  source="$(find "$cache/src/$name" -mindepth 1 -maxdepth 1 -type d | head -n1)"
  # shellcheck disable=SC2086
  emcmake cmake -S "$source" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node -DBUILD_SHARED_LIBS=OFF $options \
    >"$cache/build/$name.configure.log" 2>&1 || { tail -40 "$cache/build/$name.configure.log" >&2; exit 1; }
  cmake --build "$cache/build/$name" -j "$jobs" >"$cache/build/$name.build.log" 2>&1 ||
    { tail -40 "$cache/build/$name.build.log" >&2; exit 1; }
  cmake --install "$cache/build/$name" >/dev/null
  touch "$stamp"
}

mkdir -p "$cache/build"
for entry in "${libraries[@]}"; do
  IFS='|' read -r name package options <<<"$entry"
  echo "== $name (Debian's $package) for the browser"
  build_one "$name" "$package" "$options"
done
