#!/usr/bin/env bash
# Redraws the reference picture of the whole main window (tests/data/window/).
# Look at the picture before committing it: it is what the window test holds the window to.
# Usage: scripts/regenerate-window-picture.sh [build dir]   (after a build with --tests)
set -euo pipefail
build=${1:-build}
cd "$build/bin"
CDZ_REGENERATE_WINDOW_PICTURE=1 LC_ALL=C.UTF-8 LIBGL_ALWAYS_SOFTWARE=1 \
  xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ./cadenzia_test_app --gtest_filter='WindowPicture.*'
