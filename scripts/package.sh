#!/usr/bin/env bash
# Builds the Debian package of quarn-config with CPack in build/default, lists its
# contents, checks that the programs, manual pages, completion, desktop entry, icon,
# metainfo and documentation are in it, that it depends on the fonts and that the menu
# entry's demo action starts the packaged program, then runs
# lintian, desktop-file-validate and appstreamcli validate on it when they are installed
# (it does not install them). Exits non-zero when a file is missing; what the validators
# say is printed and counted, and makes it fail only with --strict.
set -euo pipefail
cd "$(dirname "$0")/.."

strict=0
if [ "${1:-}" = --strict ]; then strict=1; fi

build=build/default
echo "=== configure and build ($build)"
cmake --preset default >/dev/null
cmake --build --preset default

echo "=== cpack -G DEB"
rm -f "$build"/quarn-config_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/quarn-config_*.deb)
echo "package: $deb"

echo "=== control"
dpkg-deb --info "$deb"

echo "=== contents"
dpkg-deb --contents "$deb"

failures=0
version=$(sed -n 's/^project(velmo_quarn VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
pkg_version=$(dpkg-deb --field "$deb" Version)
if [ "$pkg_version" != "$version" ]; then
  echo "MISSING: the package version is '$pkg_version', the project's is '$version'"
  failures=$((failures + 1))
fi
program_version=$(QT_QPA_PLATFORM=offscreen "$build"/src/qt/quarn-config --version)
if [ "$program_version" != "quarn-config $version" ]; then
  echo "MISSING: quarn-config --version prints '$program_version', the project's is '$version'"
  failures=$((failures + 1))
fi

appstream_id=$(sed -n 's/^QUARN_APPSTREAM_ID:STRING=//p' "$build/CMakeCache.txt")
metainfo=/usr/share/metainfo/$appstream_id.metainfo.xml
files=$(dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's:^\./:/:')
for f in \
  /usr/bin/quarn-config /usr/bin/quarnctl /usr/bin/quarn-sim \
  /usr/share/man/man1/quarn-config.1.gz /usr/share/man/man1/quarnctl.1.gz \
  /usr/share/man/man1/quarn-sim.1.gz \
  /usr/share/bash-completion/completions/quarnctl \
  /usr/share/applications/quarn-config.desktop \
  /usr/share/icons/hicolor/scalable/apps/quarn-config.svg \
  "$metainfo" \
  /usr/share/doc/quarn-config/README.md /usr/share/doc/quarn-config/copyright \
  /usr/share/doc/quarn-config/changelog.gz; do
  if grep -qx -- "$f" <<<"$files"; then
    echo "ok:      $f"
  else
    echo "MISSING: $f"
    failures=$((failures + 1))
  fi
done

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for d in fonts-liberation fonts-nanum libqt6widgets6 libc6 libstdc++6; do
  if tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -qxF -- "$d"; then
    echo "ok:      depends on $d"
  else
    echo "MISSING: no dependency on $d"
    failures=$((failures + 1))
  fi
done

# The validators: each runs when installed; what they say is printed.
complaints=0
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"

if command -v lintian >/dev/null 2>&1; then
  echo "=== lintian"
  lintian_out=$(lintian --info --display-info "$deb" 2>&1) || true
  if [ -n "$lintian_out" ]; then echo "$lintian_out"; else echo "lintian: no complaint"; fi
  if grep -q '^[EW]:' <<<"$lintian_out"; then complaints=$((complaints + 1)); fi
else
  echo "=== lintian: not installed, not run"
fi
if command -v desktop-file-validate >/dev/null 2>&1; then
  echo "=== desktop-file-validate"
  if dfv_out=$(desktop-file-validate "$unpacked/usr/share/applications/quarn-config.desktop" 2>&1) &&
    [ -z "$dfv_out" ]; then
    echo "desktop-file-validate: no complaint"
  else
    echo "$dfv_out"
    complaints=$((complaints + 1))
  fi
else
  echo "=== desktop-file-validate: not installed, not run"
fi
if command -v appstreamcli >/dev/null 2>&1; then
  echo "=== appstreamcli validate"
  if ! appstreamcli validate --no-net "$unpacked$metainfo"; then
    complaints=$((complaints + 1))
  fi
else
  echo "=== appstreamcli: not installed, not run"
fi

# What the menu entry's "Try with simulated devices" action runs, with the packaged
# program: the demo starts and its window waits (still running when the time is up).
echo "=== the menu entry's demo action, with the packaged program"
demo_exec=$(awk '/^\[Desktop Action demo\]/ { action = 1 } action && /^Exec=/ { sub(/^Exec=/, ""); print; exit }' \
  "$unpacked/usr/share/applications/quarn-config.desktop")
read -r -a demo_words <<<"$demo_exec"
demo_status=0
if [ "${demo_words[0]:-}" = quarn-config ]; then
  QT_QPA_PLATFORM=offscreen timeout 3 "$unpacked/usr/bin/quarn-config" "${demo_words[@]:1}" \
    >"$unpacked/demo.log" 2>&1 || demo_status=$?
fi
if [ "$demo_status" -eq 124 ] && grep -q '^Demo mode:' "$unpacked/demo.log"; then
  echo "ok:      Exec=$demo_exec starts the demo and waits in its window"
else
  echo "MISSING: Exec=$demo_exec did not start the demo (exit status $demo_status):"
  cat "$unpacked/demo.log" 2>/dev/null || true
  failures=$((failures + 1))
fi

echo "=== $deb: $failures file(s) or field(s) missing, $complaints validator(s) complained"
if [ "$failures" -ne 0 ]; then exit 1; fi
if [ "$strict" -eq 1 ] && [ "$complaints" -ne 0 ]; then exit 1; fi
