#!/usr/bin/env bash
# Installs everything Orbisk needs to build, play and test on Debian 12.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake g++ clang make ninja-build pkg-config
  # The format and tidy checks of scripts/test.sh.
  clang-format clang-tidy
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libexpected-dev
  python3
  # The balancing plots (scripts/balance.sh).
  python3-matplotlib
  # The window and renderer: GLFW with an OpenGL ES 3.0 context, Mesa's software GL under Xvfb.
  libglfw3-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth
  # Text and screenshots: stb (header-only) and the game's font.
  libstb-dev fonts-dejavu-core
  # The build cuts the fonts down to the characters the game shows (pyftsubset).
  fonttools
  # Sound on the desktop (the web build uses emscripten's own OpenAL).
  libopenal-dev
  # The web build and its browser tests.
  emscripten chromium
  # A locale with a decimal comma, so the number text test can prove it ignores the process locale.
  locales
  # The fuzz targets (scripts/fuzz.sh): clang's libFuzzer and sanitizer runtimes.
  libclang-rt-14-dev
)
# Node.js and npm run the browser tests; machines that already have a newer
# Node.js (with its own npm) keep it, since Debian's npm would conflict with it.
if ! command -v node >/dev/null 2>&1; then PACKAGES+=(nodejs); fi
if ! command -v npm >/dev/null 2>&1; then PACKAGES+=(npm); fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${PACKAGES[@]}"

# Generate de_DE.UTF-8 once; later runs find it in `locale -a` and leave it alone.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
fi

# playwright-core drives the system's Chromium: never let it fetch a browser of its own.
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
(cd "$ROOT/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
