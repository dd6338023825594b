#!/usr/bin/env bash
# Builds the Debian package from a finished build, unpacks it into a scratch root with
# dpkg -x and runs the installed orvan-cli: the initial chart and one conversion, which
# must find the installed date table, and a people book, which loads the system SQLite.
# Exit 77 (skipped) only when the tools are missing.
#   deb_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"

for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool not found"; exit 77; }
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
debs=("$scratch"/out/orvan_*_*.deb)
[ -f "${debs[0]}" ] || { echo "no orvan_<version>_<arch>.deb made"; ls -R "$scratch/out"; exit 1; }
deb="${debs[0]}"
echo "built $(basename "$deb")"

fail() { echo "FAIL: $*"; exit 1; }

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
[[ "$depends" == *libc6* ]] || fail "dependencies not read off the binaries"
[[ "$depends" == *libsqlite3* ]] || fail "libsqlite3 missing from the dependencies"

root="$scratch/root"
dpkg -x "$deb" "$root"
for f in usr/bin/orvan-cli usr/share/orvan/date.dat usr/share/man/man1/orvan-cli.1.gz; do
  [ -f "$root/$f" ] || fail "$f not in the package"
done
for f in "$source"/data/*.dat "$source"/schemas/*.schema.json; do
  [ -f "$root/usr/share/orvan/${f#"$source"/data/}" ] || [ -f "$root/usr/share/orvan/schemas/$(basename "$f")" ] ||
    fail "$(basename "$f") not in the package"
done
if [ -f "$build/bin/orvan" ]; then
  for f in usr/bin/orvan usr/share/applications/orvan.desktop usr/share/man/man1/orvan.1.gz \
           usr/share/icons/hicolor/32x32/apps/orvan.xpm usr/share/icons/hicolor/16x16/apps/orvan.xpm; do
    [ -f "$root/$f" ] || fail "$f not in the package"
  done
  grep -qx 'Exec="/usr/bin/orvan"' "$root/usr/share/applications/orvan.desktop" || fail "desktop entry Exec"
fi

# Run from an empty folder, so nothing but the installed files can be found.
cd "$scratch"
"$root/usr/bin/orvan-cli" chart >"$scratch/chart.txt" || fail "installed orvan-cli chart"
cmp -s "$scratch/chart.txt" "$source/tests/golden/initial_chart.txt" || fail "installed chart differs from the golden one"
converted="$("$root/usr/bin/orvan-cli" convert --day 17 --month 2 --year 2026 --format json)" || fail "installed orvan-cli convert"
[[ "$converted" == *'"lunarDay":"1","lunarMonth":"1","yearStem":"Binh","yearBranch":"Ngo"'* ]] ||
  fail "convert gave $converted"
# The people book loads the system SQLite on first use, from the installed program too.
"$root/usr/bin/orvan-cli" people add --name Lan --day 3 --db "$scratch/people.sqlite" >/dev/null ||
  fail "installed orvan-cli people add"
listed="$("$root/usr/bin/orvan-cli" people list --db "$scratch/people.sqlite")" || fail "installed orvan-cli people list"
[[ "$listed" == 1$'\t'Lan* ]] || fail "people list gave $listed"
echo "installed orvan-cli chart, convert and people work"
