#!/usr/bin/env bash
# Configures one preset's build folder: scripts/configure.sh PRESET.
# The presets build with Ninja; a build/PRESET folder that an older checkout
# configured with Makefiles is configured afresh (cache dropped, objects kept)
# instead of failing on the changed generator.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:?usage: scripts/configure.sh PRESET}"
cache="build/$preset/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  echo "configure.sh: build/$preset was made by another generator; configuring it afresh" >&2
  exec cmake --fresh --preset "$preset"
fi
exec cmake --preset "$preset"
