#!/usr/bin/env bash
# Sets up the machine, builds, and starts the configuration tool in demo mode: three
# simulated devices on loopback, found by Search (log in as admin / admin).
# Extra arguments go to quarn-config (for example -platform offscreen).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target quarn-config

exec build/default/src/qt/quarn-config --demo "$@"
