#!/usr/bin/env bash
# Installs, with apt, the Debian packages that building and testing need, and generates
# the locales the tests read separators from; what is already there is skipped, and
# nothing runs when all is there.
set -euo pipefail

packages=(
  cmake ninja-build g++
  libgtest-dev libgmock-dev
  libbenchmark-dev
  qt6-base-dev libgl-dev
  fonts-liberation fonts-nanum
  # the fuzz targets: clang with its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  # locale data; the locales themselves are generated below
  locales
  # the Debian package: CPack's dependency lookup, and the checkers scripts/package.sh runs
  dpkg-dev file lintian desktop-file-utils appstream
  # the playbooks of the Ansible collection velmo.quarn
  ansible-core
)

# Finnish writes times and dates with "."; German groups thousands with ".".
locales_needed=(fi_FI de_DE)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

for l in "${locales_needed[@]}"; do
  if ! locale -a 2>/dev/null | grep -qx "${l}.utf8"; then
    echo "setup: generating the locale ${l}.UTF-8"
    "${sudo_cmd[@]}" localedef -i "$l" -f UTF-8 "${l}.UTF-8"
  fi
done
