#!/usr/bin/env bash
# Installs what is missing and builds the program (and, with --tests, the tests
# and benchmarks). The build goes through a link of its own in the temporary
# folder (scripts/src-link.sh), so that the compiler cache is shared by every
# clone on this machine while parallel builds stay apart.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$repo/scripts/install-deps.sh"

with_tests=OFF
target=cadenzia
if [[ "${1:-}" == "--tests" ]]; then
  with_tests=ON
  target=all
fi

source "$repo/scripts/src-link.sh"
cdz_take_src_link "$repo"
link=$CDZ_SRC_LINK
export CCACHE_DIR=${CCACHE_DIR:-/var/cache/cadenzia-ccache}
export CCACHE_BASEDIR=$link
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
mkdir -p "$CCACHE_DIR" 2>/dev/null || export CCACHE_DIR=$HOME/.cache/cadenzia-ccache

build=$link/build
# CDZ_WERROR=ON in the environment (as CI sets it) makes every warning an error.
cmake -S "$link" -B "$build" -G Ninja -DCDZ_BUILD_TESTS=$with_tests -DCDZ_WERROR="${CDZ_WERROR:-OFF}" >/dev/null
cmake --build "$build" --target "$target" -j "${CDZ_JOBS:-$(nproc)}"
