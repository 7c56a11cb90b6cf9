#!/usr/bin/env bash
# Builds the libraries the page links, as static WebAssembly libraries, from
# Debian's own source packages, into <cache>/prefix, kept for later builds.
# Each library's mark, <cache>/<name>.mark, records what its build depended on:
# the source package's version, the compiler, the options, and the marks of the
# libraries it was built against. A library whose mark no longer matches is
# built again, and so are the libraries built against it.
#   web-libraries.sh <cache>
set -euo pipefail
cache="$1"
prefix="$cache/prefix"
jobs="$(nproc)"

# name | Debian source package | libraries above it is built against | extra CMake options
libraries=(
  "jpeg|libjpeg-turbo||-DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF"
  "sdl|libsdl2||-DSDL_PTHREADS=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF"
  "freetype|freetype||-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON"
  "ttf|libsdl2-ttf|sdl freetype|-DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON"
)
# Every library's configuration besides its own options.
common_options=(-G Ninja -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node -DBUILD_SHARED_LIBS=OFF)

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

# The version of each source package that apt-get source fetches, by package,
# as its files name it (without an epoch).
declare -A versions
read_source_versions() {
  local packages=() entry name package description
  for entry in "${libraries[@]}"; do
    IFS='|' read -r name package _ <<<"$entry"
    packages+=("$package")
  done
  # Its .dsc file is named <package>_<version>.dsc.
  for description in $(apt-get source --print-uris -qq "${packages[@]}" | awk '$2 ~ /\.dsc$/ { print $2 }'); do
    description="${description%.dsc}"
    versions["${description%%_*}"]="${description#*_}"
  done
  for package in "${packages[@]}"; do
    [[ -n "${versions[$package]:-}" ]] || { echo "web-libraries.sh: apt has no source of $package" >&2; exit 1; }
  done
}

# mark <package> <libraries built against> <options>: what a build depends on.
mark() {
  echo "source $1 ${versions[$1]}"
  echo "compiler $compiler"
  echo "options ${common_options[*]} $3"
  local library
  for library in $2; do
    echo "built against $library $(sha256sum <"$cache/$library.mark" | cut -d' ' -f1)"
  done
}

# Takes out of the prefix what the library's last build installed there, so that
# a changed build leaves nothing stale behind.
remove_installed() {
  local manifest="$cache/build/$1/install_manifest.txt" file
  [[ -f "$manifest" ]] || return 0
  while IFS= read -r file; do
    if [[ "$file" == "$prefix/"* ]]; then rm -f "$file"; fi
  done <"$manifest"
}

build_one() {
  local name="$1" package="$2" options="$3" wanted="$4"
  local marked="$cache/$name.mark"
  if [[ -f "$marked" && "$(cat "$marked")" == "$wanted" ]]; then
    return
  fi
  if [[ -f "$marked" ]]; then
    echo "   built again, for what changed:"
    grep -vxFf "$marked" <<<"$wanted" | sed 's/^/   /' || true
  elif [[ -f "$cache/$name.built" ]]; then
    # The mark of earlier versions of this script, which recorded nothing.
    echo "   built again: its old mark, $name.built, does not say what it was built from"
  fi
  rm -f "$marked" "$cache/$name.built"
  remove_installed "$name"
  rm -rf "$cache/src/$name" "$cache/build/$name"
  mkdir -p "$cache/src/$name"
  (cd "$cache/src/$name" && apt-get "${fetch_as[@]}" source -qq "$package" >/dev/null)
  if [[ ! -f "$cache/src/$name/${package}_${versions[$package]}.dsc" ]]; then
    echo "web-libraries.sh: apt-get source fetched another version of $package than ${versions[$package]}" >&2
    exit 1
  fi
  local source
  source="$(find "$cache/src/$name" -mindepth 1 -maxdepth 1 -type d | head -n1)"
  # shellcheck disable=SC2086
  emcmake cmake -S "$source" -B "$cache/build/$name" "${common_options[@]}" $options \
    >"$cache/build/$name.configure.log" 2>&1 || { tail -40 "$cache/build/$name.configure.log" >&2; exit 1; }
  cmake --build "$cache/build/$name" -j "$jobs" >"$cache/build/$name.build.log" 2>&1 ||
    { tail -40 "$cache/build/$name.build.log" >&2; exit 1; }
  cmake --install "$cache/build/$name" >/dev/null
  printf '%s\n' "$wanted" >"$marked"
}

ensure_source_entries
read_source_versions
compiler="$(emcc --version | sed -n 1p)"
mkdir -p "$cache/build"
for entry in "${libraries[@]}"; do
  IFS='|' read -r name package against options <<<"$entry"
  echo "== $name (Debian's $package ${versions[$package]}) for the browser"
  build_one "$name" "$package" "$options" "$(mark "$package" "$against" "$options")"
done
