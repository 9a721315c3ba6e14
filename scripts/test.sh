#!/usr/bin/env bash
# Sets up the machine, builds, and runs the whole test suite twice: in the normal build
# and in the build with AddressSanitizer and UndefinedBehaviorSanitizer, and builds and
# checks the Debian package after the normal run. Then, with
# clang++, builds only the fuzz targets in a third folder and runs each briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

for preset in default asan; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "=== $preset: tests"
  ctest --preset "$preset"
  if [ "$preset" = default ]; then
    echo "=== default: the Debian package, checked by lintian and the validators"
    ./scripts/package.sh --strict
  fi
done

if command -v clang++ >/dev/null 2>&1; then
  echo "=== fuzz: configure and build the fuzz targets"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  echo "=== fuzz: a short run of each"
  ctest --preset fuzz
else
  echo "=== fuzz: not run, clang++ is not installed (scripts/setup.sh installs it)"
fi
