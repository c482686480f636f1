#!/usr/bin/env bash
# Kills a child process saving a large drill at hundreds of random moments and
# checks each time that the drill file is the old one or the new one, never a
# mix, and that no temporary file stays. Not part of the test suite, which
# runs a few dozen kills of the same test.
#   scripts/run-save-kills.sh [kills, default 300]
# Run after scripts/build.sh --tests.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kills=${1:-300}
binary=${CDZ_TEST_BINARY:-$repo/build/bin/cadenzia_test_documents}
CDZ_SAVE_KILLS=$kills "$binary" --gtest_filter='SaveKill.*'
