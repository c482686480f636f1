#!/usr/bin/env bash
# Builds the TGA reader with libFuzzer, ASan and UBSan (clang-14 and
# libclang-rt-14-dev from apt) and runs it on the grass overlays the build makes,
# when present. Not part of the test suite.
#   fuzz/run-tga-fuzz.sh [seconds, default 120]
# CDZ_FUZZ_BUILD=0 reuses the target built last time; 0 seconds only builds.
# Crash inputs land in $CDZ_FUZZ_DIR/crashes/TgaImageFuzz (default build-fuzz in the clone).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-120}
libs=
source "$repo/fuzz/fuzz-common.sh"

if [[ ${CDZ_FUZZ_BUILD:-1} != 0 ]]; then
  # The reader stands alone: no model library.
  clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I"$repo/src" \
    "$repo/fuzz/TgaImageFuzz.cpp" "$repo/src/view/TgaImage.cpp" "$repo/src/archive/RegularFile.cpp" -o "$out/TgaImageFuzz"
  mkdir -p "$out/seeds/TgaImageFuzz"
  for f in "$repo"/build/bin/bitmaps/Grass/*.tga; do
    if [[ -f $f ]]; then head -c 4096 "$f" >"$out/seeds/TgaImageFuzz/$(basename "$f")"; fi
  done
fi
[[ $seconds != 0 ]] || exit 0
fuzz_run "$seconds" 4096 TgaImageFuzz
