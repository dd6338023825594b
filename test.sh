#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; non-zero exit on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/lib.sh"

orvan_install_missing
orvan_build
ctest --test-dir "$ORVAN_BUILD" --output-on-failure -j "$(nproc)"
