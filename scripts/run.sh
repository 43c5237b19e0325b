#!/usr/bin/env bash
# Sets up, builds and starts the program; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
build_dir=${TOLVAR_BUILD_DIR:-build}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: neither DISPLAY nor WAYLAND_DISPLAY is set, so the window cannot be shown." >&2
  echo "Start it under a virtual X server instead:" >&2
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' $build_dir/tolvar" >&2
  exit 1
fi
exec "$build_dir/tolvar" "$@"
