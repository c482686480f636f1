#!/usr/bin/env bash
# Installs what is missing and builds the program (and, with --tests, the tests
# and benchmarks). The build goes through one fixed path so that the compiler
# cache is shared by every clone on this machine.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$repo/scripts/install-deps.sh"

with_tests=OFF
target=cadenzia
if [[ "${1:-}" == "--tests" ]]; then
  with_tests=ON
  target=all
fi

link=${CDZ_SRC_LINK:-/tmp/cadenzia-src}
ln -sfn "$repo" "$link"
export CCACHE_DIR=${CCACHE_DIR:-/var/cache/cadenzia-ccache}
export CCACHE_BASEDIR=$link
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
mkdir -p "$CCACHE_DIR" 2>/dev/null || export CCACHE_DIR=$HOME/.cache/cadenzia-ccache

build=$link/build
cmake -S "$link" -B "$build" -G Ninja -DCDZ_BUILD_TESTS=$with_tests >/dev/null
cmake --build "$build" --target "$target" -j "${CDZ_JOBS:-$(nproc)}"
