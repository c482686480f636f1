#!/usr/bin/env bash
# Installs what is missing, builds the program, the tests and the benchmarks,
# and runs every test under a virtual display with software OpenGL.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)

start=$(date +%s)
"$repo/scripts/check-layers.sh"
"$repo/scripts/build.sh" --tests
built=$(date +%s)

export LC_ALL=C.UTF-8
export LIBGL_ALWAYS_SOFTWARE=1
# The sound library keeps a runtime folder; without one of our own it leaves a
# new folder in /tmp for every test that opens the media control.
runtime=$(mktemp -d "${TMPDIR:-/tmp}/cdz-runtime.XXXXXX")
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
status=0
(cd "$repo/build" && xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    ctest --output-on-failure -j "$(nproc)" "$@") || status=$?
done_at=$(date +%s)

# CI (CDZ_FUZZ_SMOKE=1) also builds every fuzz target and runs each a few seconds.
if [[ ${CDZ_FUZZ_SMOKE:-0} == 1 ]]; then
  "$repo/fuzz/run-smoke.sh" || status=$?
  echo "Fuzz smoke time: $(($(date +%s) - done_at)) s"
fi

echo "Build time: $((built - start)) s"
echo "Test time: $((done_at - built)) s"
exit $status
