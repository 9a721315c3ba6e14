#!/usr/bin/env bash
# Installs, with apt, the Debian packages that building and testing need; packages that
# are already installed are skipped, and nothing runs when all are there.
set -euo pipefail

packages=(
  cmake ninja-build g++
  libgtest-dev libgmock-dev
  libbenchmark-dev
  qt6-base-dev libgl-dev
  fonts-liberation fonts-nanum
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
