#!/usr/bin/env bash
# `cpack -G DEB` makes quendel_<version>_<arch>.deb from the built tree: the package depends on
# the libraries the programs link (Qt, SQLite) and on Qt's SVG plugins, and holds the programs,
# the manual, the menu entry, the icon and the file types under /usr.
#
#   deb_package.sh <cpack> <build folder>
set -euo pipefail
cpack="$1"
build="$2"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "$1" >&2; exit 1; }

"$cpack" -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack failed"; }
debs=("$out"/quendel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no quendel_*.deb"
deb="${debs[0]}"

info=$(dpkg-deb --info "$deb")
echo "$info" | grep -q '^ Package: quendel$' || fail "the package is not named quendel"
depends=$(echo "$info" | grep '^ Depends: ' || true)
for package in libqt6widgets6 libqt6gui6 libqt6core6 libqt6multimedia6 libqt6svg6 libsqlite3-0 \
               libstdc++6; do
  echo "$depends" | grep -q "\\b$package\\b" || fail "Depends lacks $package: $depends"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in ./usr/bin/quendel ./usr/bin/quendel-cli \
            ./usr/share/quendel/resources/Quendel_Manual.pdf \
            ./usr/share/quendel/resources/fonts/QuendelMusic.ttf \
            ./usr/share/applications/quendel.desktop \
            ./usr/share/icons/hicolor/scalable/apps/quendel.svg \
            ./usr/share/mime/packages/quendel.xml; do
  echo "$contents" | grep -qxF "$path" || fail "the package lacks $path"
done
# Nothing of the build tree's tests or benchmarks goes along.
if echo "$contents" | grep -E 'tests|bench|gtest' >/dev/null; then
  fail "the package holds test or benchmark files"
fi
echo "$(basename "$deb"): $depends"
