#!/usr/bin/env bash
# Installs the build into a prefix with blanks, quotes, "$" and "%" in it, then checks
# that the desktop entry is valid and that its Exec and Path, unescaped, name what was
# installed.
#   desktop_entry_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/an \"orvan\" \$5 100%"
cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/orvan.desktop"
desktop-file-validate "$entry"

exec_value="$(sed -n 's/^Exec=//p' "$entry")"
expected="\"$work/an \\\\\"orvan\\\\\" \\\\\$5 100%%/bin/orvan\""
if [ "$exec_value" != "$expected" ]; then
  echo "Exec=$exec_value"; echo "want $expected"; exit 1
fi
# Undo the string escapes, the quoting and the doubled %, as a launcher does.
program="$(printf '%s' "$exec_value" | sed -e 's/\\\\/\\/g' -e 's/^"//' -e 's/"$//' \
  -e 's/\\\([\\"`$]\)/\1/g' -e 's/%%/%/g')"
[ -x "$program" ] || { echo "Exec does not name the program: $program"; exit 1; }
path_value="$(sed -n 's/^Path=//p' "$entry")"
[ -f "$path_value/date.dat" ] || [ ! -f "$source_dir/data/date.dat" ] || { echo "Path: $path_value"; exit 1; }
echo "desktop entry valid for prefix: $prefix"
