#!/usr/bin/env bash
# Fuzzes the TGA reader with libFuzzer (clang-14, apt: clang-14 libclang-rt-14-dev).
# Usage: fuzz/run-tga-fuzz.sh [seconds]   (crash inputs land in /tmp/tga-fuzz/crashes)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=/tmp/tga-fuzz
mkdir -p "$work/corpus" "$work/crashes"
clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I"$root/src" \
  "$root/fuzz/TgaImageFuzz.cpp" "$root/src/view/TgaImage.cpp" -o "$work/tga-fuzz"
# Seeds: the overlays the build makes, when present.
for f in "$root"/build/bin/bitmaps/Grass/*.tga; do [[ -f $f ]] && head -c 4096 "$f" > "$work/corpus/$(basename "$f")"; done
"$work/tga-fuzz" -max_total_time="${1:-120}" -artifact_prefix="$work/crashes/" "$work/corpus"
