#!/usr/bin/env bash
# Installs what is missing and builds the program (and, with --tests, the tests
# and benchmarks) in the clone's own build folder, from the clone's real path.
# The compiler cache is shared by every clone on this machine: it sees paths
# relative to the clone (CCACHE_BASEDIR, and the compiler's file prefix map).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
"$repo/scripts/install-deps.sh"

with_tests=OFF
target=cadenzia
if [[ "${1:-}" == "--tests" ]]; then
  with_tests=ON
  target=all
fi

source "$repo/scripts/build-env.sh"
cdz_build_env "$repo"
build=$repo/build
cdz_configured_from "$repo" "$build"
# CDZ_WERROR=ON in the environment (as CI sets it) makes every warning an error.
cmake -S "$repo" -B "$build" -G Ninja -DCDZ_BUILD_TESTS=$with_tests -DCDZ_WERROR="${CDZ_WERROR:-OFF}" >/dev/null
cmake --build "$build" --target "$target" -j "${CDZ_JOBS:-$(nproc)}"
