#!/usr/bin/env bash
# Installs the Debian packages the piece needs that are not there yet.
#   install-deps.sh        what building and running need (dpkg-buildflags
#                          gives the distribution's hardening flags)
#   install-deps.sh web    what building the page needs (emscripten, the
#                          tools that unpack Debian's sources, pyftsubset)
#   install-deps.sh test   also what the tests need (a virtual display, input
#                          injection, screenshots, a frozen clock, djpeg, the
#                          validators of the menu entry and the software
#                          centre's description, what cpack needs to build
#                          the Debian package and the checkers of it, and npm
#                          for the page's test driver)
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config dpkg-dev
  libsdl2-dev libsdl2-ttf-dev
  libjpeg62-turbo-dev libpng-dev libfontconfig-dev libx11-dev
  libspeechd-dev  # the voice's client library; the speech server is the desktop's
  fonts-ipafont-gothic
)
if [[ "${1:-}" == web ]]; then
  packages=(cmake ninja-build g++ emscripten nodejs dpkg-dev fonttools fonts-ipafont-gothic python3)
fi
if [[ "${1:-}" == test ]]; then
  packages+=(
    libgtest-dev libxtst-dev clang libclang-rt-14-dev
    xvfb xdotool x11-utils imagemagick faketime libjpeg-turbo-progs locales desktop-file-utils
    openbox appstream file
    lintian devscripts  # the package's checks; devscripts brings hardening-check
    xsettingsd  # a desktop's settings manager, for the double-click settings
    chromium firefox-esr  # the page's tests, in both engines
  )
  # Debian's nodejs comes without npm; a Node.js from elsewhere may carry its own.
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
