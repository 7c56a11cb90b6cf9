#!/usr/bin/env bash
# Installs what is missing, builds the piece and its tests, and runs them all:
# the picture decoder and the settings reader under libFuzzer for a minute
# between them, every test under AddressSanitizer and UndefinedBehaviorSanitizer
# with leak checking, then every test on the optimised build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$root/scripts/install-deps.sh" test

echo "== fuzzing the picture decoder and the reader of the desktop's settings"
cmake -S "$root/fuzz" -B "$root/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/build-fuzz"
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
# One time for both: the settings reader is small and gets a sixth of it.
fuzz_seconds="${FUZZ_SECONDS:-60}"
settings_seconds=$(( fuzz_seconds / 6 > 0 ? fuzz_seconds / 6 : 1 ))
picture_seconds=$(( fuzz_seconds - settings_seconds > 0 ? fuzz_seconds - settings_seconds : 1 ))
# The input that fails a fuzzer is kept in build-fuzz/crashes/, and its report
# names it there.
crashes="$root/build-fuzz/crashes"
mkdir -p "$crashes"
# fuzz <target> <seconds> <max_len> <seeds>: shows the final figures, or on a
# failure the whole report, without the lines of progress before it.
fuzz() {
  local target="$1" log="$corpus/$1.log" input
  mkdir "$corpus/$target"
  if "$root/build-fuzz/fuzz_$target" -max_total_time="$2" -rss_limit_mb=1024 -max_len="$3" -print_final_stats=1 \
       -artifact_prefix="$crashes/$target-" "$corpus/$target" "$4" >"$log" 2>&1; then
    tail -n 12 "$log"
    return
  fi
  grep -Ev '^(#[0-9]+[[:space:]]|[[:space:]]+NEW_FUNC)' "$log" >&2 || true
  input="$(sed -n 's/^.*Test unit written to //p' "$log" | tail -n 1)"
  echo "check.sh: fuzz_$target failed${input:+; to rerun its input: $root/build-fuzz/fuzz_$target $input}" >&2
  exit 1
}
fuzz picture "$picture_seconds" 8192 "$root/fuzz/corpus"
fuzz xsettings "$settings_seconds" 4096 "$root/fuzz/xsettings-corpus"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# libfaketime is preloaded ahead of the sanitizer runtime in the frozen-clock tests.
cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKETCH_SANITIZE=ON >/dev/null
cmake --build "$root/build-sanitize" -j"$jobs"
ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:verify_asan_link_order=0" \
LSAN_OPTIONS="suppressions=$root/tests/sanitizer-suppressions.txt:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir "$root/build-sanitize" --output-on-failure -j"$jobs" -LE install

echo "== tests on the optimised build"
cmake -S "$root" -B "$root/build-check" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build-check" -j"$jobs"
ctest --test-dir "$root/build-check" --output-on-failure -j"$jobs"

echo "== the page in Debian's Chromium and Firefox ESR"
web="$(mktemp -d)"
trap 'rm -rf "$corpus" "$web"' EXIT
# What the page is held to: the desktop build's own views (its steps, and its
# box for a missing picture) and the picture, all as libjpeg-turbo decodes
# without SIMD, as the page's is built.
views_taken_by='^(ShippedSketchTest\.|Pictures/StartupErrorTest\..*/MissingPicture)'
JSIMD_FORCENONE=1 SKETCH_SCREENSHOT_DIR="$web" \
  ctest --test-dir "$root/build-check" --no-tests=error --output-on-failure -R "$views_taken_by" ||
  { echo "check.sh: the desktop's views for the page were not taken (ctest -R '$views_taken_by')" >&2; exit 1; }
for view in step-1 step-50 step-85 box-MissingPicture; do
  if [[ ! -f "$web/$view.png" ]]; then
    echo "check.sh: the desktop's view $view was not taken by the tests matching $views_taken_by" >&2
    exit 1
  fi
  convert "$web/$view.png" "$web/$view.ppm"
done
JSIMD_FORCENONE=1 djpeg -dct float -ppm "$root/[]/sketch5422493.jpg" >"$web/picture.ppm"
SKETCH_WEB_BUILD=build-web bash "$root/scripts/web.sh" build
SKETCH_WEB_BUILD=build-web-without-picture SKETCH_WEB_WITHOUT_PICTURE=1 bash "$root/scripts/web.sh" build
# The page's code page 932 converter against the desktop's iconv, on every
# character of the piece's texts.
NODE_PATH=/usr/share/nodejs em++ -std=c++20 -O1 -fexceptions -I"$root" "$root/tests/web/Cp932Check.cpp" \
  "$root/platform/system/web/Cp932.cpp" -sNODERAWFS=1 -o "$web/cp932_check.js"
NODE_OPTIONS=--no-experimental-fetch node "$web/cp932_check.js" "$root/build-web/host/characters.tsv"
(cd "$root/tests/web" && npm ci --no-audit --no-fund >/dev/null)
SKETCH_WEB_SITE="$root/build-web/site" \
SKETCH_WEB_SITE_WITHOUT_PICTURE="$root/build-web-without-picture/site" \
SKETCH_WEB_PICTURE_PPM="$web/picture.ppm" \
SKETCH_DESKTOP_VIEWS="$web" \
  node --test "$root/tests/web/"
