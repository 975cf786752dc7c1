#!/usr/bin/env bash
# `cmake --install` of the built tree into a fresh prefix: the programs in bin, the manual and the
# music font in share/quendel/resources (where the installed program looks for them), and the
# menu entry, the icon and the file types in their freedesktop.org places. The menu entry opens
# every file type the type list defines; both pass their validators where those are installed,
# and the type database built from the list names the Quendel types by extension.
#
#   install_tree.sh <cmake> <build folder>
set -euo pipefail
cmake="$1"
build="$2"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "$1" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

for file in bin/quendel bin/quendel-cli; do
  [ -x "$prefix/$file" ] || fail "$file is not installed as a program"
done
for file in share/quendel/resources/Quendel_Manual.pdf share/quendel/resources/fonts/QuendelMusic.ttf \
            share/icons/hicolor/scalable/apps/quendel.svg share/applications/quendel.desktop \
            share/mime/packages/quendel.xml; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
desktop="$prefix/share/applications/quendel.desktop"
mime="$prefix/share/mime/packages/quendel.xml"

# Every type of the list is one the menu entry opens, and there are five of them.
types=$(grep -o 'mime-type type="[^"]*"' "$mime" | sed 's/.*type="\(.*\)"/\1/' | sort)
[ "$(echo "$types" | wc -l)" -eq 5 ] || fail "the type list does not hold five types: $types"
opened=$(grep '^MimeType=' "$desktop" | cut -d= -f2 | tr ';' '\n' | sed '/^$/d' | sort)
[ "$types" = "$opened" ] || fail "the menu entry opens $opened but the list defines $types"
grep -qx 'Exec=quendel %F' "$desktop" || fail "the menu entry does not hand its files to quendel"
grep -qx 'Icon=quendel' "$desktop" || fail "the menu entry does not show the icon"

if command -v desktop-file-validate >/dev/null; then
  report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
  [ -z "$report" ] || fail "desktop-file-validate: $report"
fi
if command -v xmllint >/dev/null; then
  xmllint --noout "$mime" "$prefix/share/icons/hicolor/scalable/apps/quendel.svg"
fi
if command -v update-mime-database >/dev/null; then
  update-mime-database "$prefix/share/mime" 2>/dev/null
  for pair in cop:copedent favs:favorites vlead:voice-leader cprog:chord-progression \
              quendelbackup:backup; do
    glob="*.${pair%%:*}"
    type="application/x-quendel-${pair#*:}"
    grep -q ":$type:\\$glob\$" "$prefix/share/mime/globs2" ||
      fail "the type database does not give $glob the type $type"
  done
fi

# The installed command-line program runs from its place.
"$prefix/bin/quendel-cli" copedents | grep -q default-varo_e9_3p_5kl_1hs ||
  fail "the installed quendel-cli does not run"
echo "installed into $prefix"
