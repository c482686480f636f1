#!/usr/bin/env bash
# Builds the document readers with libFuzzer, ASan and UBSan (clang-14 and
# libclang-rt-14-dev from apt) and runs each target for a while on seeds that
# the program writes itself. Not part of the test suite.
#   bench/fuzz/run.sh [seconds per target, default 600] [target...]
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
seconds=${1:-600}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(FuzzDrillArchive FuzzProductionArchive FuzzDrillJson FuzzEnsembleJson FuzzExchangeArchive)
out=${CDZ_FUZZ_DIR:-/tmp/cadenzia-fuzz}
flags="-g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr"

cmake -S "$repo" -B "$out/build" -G Ninja -DCDZ_BUILD_TESTS=OFF -DCDZ_UNITY_BUILD=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$out/build" --target cadenzia_model -j "$(nproc)"

libs="$(wx-config --libs core,base) -lboost_serialization -lboost_filesystem -lpthread"
for target in "${targets[@]}"; do
  clang++-14 -std=c++20 $flags -fsanitize=fuzzer $(wx-config --cxxflags) -I"$repo/src" -I"$repo/bench/fuzz" \
    -DCDZ_VERSION_STRING='"fuzz"' "$repo/bench/fuzz/$target.cpp" \
    -Wl,--whole-archive "$out/build/libcadenzia_model.a" -Wl,--no-whole-archive $libs -o "$out/$target"
done

# Seeds: documents written by the model itself.
clang++-14 -std=c++20 -g -O1 -fsanitize=address,undefined -fno-sanitize=vptr $(wx-config --cxxflags) -I"$repo/src" \
  -I"$repo/bench/fuzz" -DCDZ_VERSION_STRING='"fuzz"' "$repo/bench/fuzz/FuzzSeeds.cpp" \
  -Wl,--whole-archive "$out/build/libcadenzia_model.a" -Wl,--no-whole-archive $libs -o "$out/FuzzSeeds"
ASAN_OPTIONS=detect_leaks=0 "$out/FuzzSeeds" "$out/seeds"

for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  mkdir -p "$corpus" "$out/crashes/$target"
  cp -n "$out/seeds/$target"/* "$corpus/" 2>/dev/null || true
  (cd "$out/crashes/$target" && "$out/$target" -max_total_time="$seconds" -max_len=262144 -timeout=20 \
     -rss_limit_mb=4096 -detect_leaks=0 -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 "$corpus" \
     >"$out/$target.log" 2>&1) &
done
wait
for target in "${targets[@]}"; do
  echo "== $target: $(grep -c 'crash-\|ERROR: AddressSanitizer\|runtime error' "$out/$target.log" || true) findings," \
       "$(ls "$out/crashes/$target" | grep -c '^crash-' || true) crash inputs, corpus $(ls "$out/corpus/$target" | wc -l)"
  grep -m3 'SUMMARY\|runtime error' "$out/$target.log" || true
done
