#!/usr/bin/env bash
# Builds the drum-set and flag readers with libFuzzer, ASan and UBSan (as
# run-document-fuzz.sh does, whose model library they link) and runs each target
# on seeds made by the default-content script. Not part of the test suite.
#   fuzz/run-equipment-fuzz.sh [seconds per target, default 600]
# CDZ_FUZZ_BUILD=0 reuses the targets built last time; 0 seconds only builds.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-600}
out=${CDZ_FUZZ_DIR:-/tmp/cadenzia-fuzz}
flags="-g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr"
libs="$(wx-config --libs core,base,xml) -lboost_serialization -lboost_filesystem -lcal3d -lGL -lpthread"
targets=(FuzzDrumSetFile FuzzFlagFile)

if [[ ${CDZ_FUZZ_BUILD:-1} != 0 ]]; then
  "$repo/fuzz/run-document-fuzz.sh" 0 FuzzDrillArchive >/dev/null
  sources=("$repo/src/models/Drum.cpp" "$repo/src/models/DrumSet.cpp" "$repo/src/models/DrumFlagArchive.cpp"
    "$repo/src/models/Flag.cpp")
  for target in "${targets[@]}"; do
    clang++-14 -std=c++20 $flags -fsanitize=fuzzer $(wx-config --cxxflags) -I"$repo/src" -I"$repo/fuzz" \
      -DCDZ_VERSION_STRING='"fuzz"' "$repo/fuzz/$target.cpp" "${sources[@]}" \
      -Wl,--whole-archive "$out/build/libcadenzia_model.a" -Wl,--no-whole-archive $libs -o "$out/$target"
  done
  python3 "$repo/assets/equipment-library/make-equipment.py" "$out/equipment"
  mkdir -p "$out/seeds/FuzzDrumSetFile" "$out/seeds/FuzzFlagFile"
  cp "$out/equipment/Drums/"*.drum "$out/seeds/FuzzDrumSetFile/"
  cp "$out/equipment/Flags/"*.flag "$out/seeds/FuzzFlagFile/"
fi
[[ $seconds != 0 ]] || exit 0

for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  mkdir -p "$corpus" "$out/crashes/$target"
  cp -n "$out/seeds/$target"/* "$corpus/" 2>/dev/null || true
  (cd "$out/crashes/$target" && ASAN_OPTIONS=detect_leaks=0 "$out/$target" -max_total_time="$seconds" \
     -max_len=1048576 -timeout=40 -rss_limit_mb=4096 -detect_leaks=0 -fork=1 -ignore_crashes=1 -ignore_timeouts=1 \
     -ignore_ooms=1 -print_final_stats=1 "$corpus" >"$out/$target.log" 2>&1) || true
  echo "$target: $(grep -c 'CRASH\|ERROR: AddressSanitizer\|runtime error' "$out/$target.log" || true) crash lines," \
    "$(ls "$out/crashes/$target" | wc -l) files kept; log $out/$target.log"
done
