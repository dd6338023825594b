#!/usr/bin/env bash
# Installs what is missing, builds, and starts Orvan: the chart window when there is a
# display, otherwise the chart of the initial birth data in the terminal.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/lib.sh"

orvan_install_missing
orvan_build >/dev/null

bin="$ORVAN_BUILD/bin"
if [ -x "$bin/orvan" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  # The window opens "date.dat" by its relative name, so it runs where the file is.
  cd "$bin"
  exec ./orvan "$@"
fi

"$bin/orvan-cli" chart "$@"
if [ -x "$bin/orvan" ]; then
  echo
  echo "No display found. To open the chart window, run ./run.sh in a desktop session."
fi
