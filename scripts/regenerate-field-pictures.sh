#!/usr/bin/env bash
# Redraws the reference pictures of the field tests (tests/data/field/*.png).
# Look at every picture before committing them: they are what the tests hold the field to.
# Usage: scripts/regenerate-field-pictures.sh [build dir]   (after a build with --tests)
set -euo pipefail
build=${1:-build}
cd "$build/bin"
CDZ_REGENERATE_FIELD_PICTURES=1 LC_ALL=C.UTF-8 LIBGL_ALWAYS_SOFTWARE=1 \
  xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ./cadenzia_test_view --gtest_filter='FieldPicture.*'
