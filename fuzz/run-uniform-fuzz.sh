#!/usr/bin/env bash
# Builds the uniform readers (the .uni file with its material file, and the
# .uniform archive import) with libFuzzer, ASan and UBSan, linking the model
# library that run-document-fuzz.sh builds, and runs each target in turn on
# seeds: the default uniforms the model generator writes and archives of them.
# Not part of the test suite.
#   fuzz/run-uniform-fuzz.sh [seconds per target, default 600]
# CDZ_FUZZ_BUILD=0 reuses the targets built last time; 0 seconds only builds.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-600}
out=${CDZ_FUZZ_DIR:-/tmp/cadenzia-fuzz}
flags="-g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr"
libs="$(wx-config --libs core,base,xml) -lboost_serialization -lboost_filesystem -lcal3d -lGL -lpthread"
targets=(FuzzUniformFile FuzzUniformArchive)

if [[ ${CDZ_FUZZ_BUILD:-1} != 0 ]]; then
  [[ -f "$out/build/libcadenzia_model.a" ]] || "$repo/fuzz/run-document-fuzz.sh" 0 FuzzDrillArchive >/dev/null
  sources=("$repo/src/uniforms/Uniform.cpp" "$repo/src/uniforms/UniformFile.cpp" "$repo/src/uniforms/MaterialFile.cpp"
    "$repo/src/uniforms/UniformArchive.cpp" "$repo/src/dialogs/DialogPrompts.cpp")
  for target in "${targets[@]}"; do
    clang++-14 -std=c++20 $flags -fsanitize=fuzzer $(wx-config --cxxflags) -I"$repo/src" -I"$repo/fuzz" \
      -DCDZ_VERSION_STRING='"fuzz"' "$repo/fuzz/$target.cpp" "${sources[@]}" \
      -Wl,--whole-archive "$out/build/libcadenzia_model.a" -Wl,--no-whole-archive $libs -o "$out/$target"
  done
  # Seeds: the generator's default uniforms, each .uni followed by one of its
  # material files, and each packed as a .uniform archive.
  python3 "$repo/assets/models/make-models.py" "$out/models"
  mkdir -p "$out/seeds/FuzzUniformFile" "$out/seeds/FuzzUniformArchive"
  for uni in "$out/models/Uniforms/"*/*.uni; do
    model=$(basename "$(dirname "$uni")")
    stem=$(basename "$uni" .uni)
    { cat "$uni"; printf '\n--material--\n'; cat "$(dirname "$uni")/$stem/Head_material.xrf"; } \
      >"$out/seeds/FuzzUniformFile/$model-$stem"
    (cd "$out/models" && rm -f "$out/seeds/FuzzUniformArchive/$model-$stem.uniform" &&
      zip -qX -r "$out/seeds/FuzzUniformArchive/$model-$stem.uniform" "Uniforms/$model/$stem.uni" \
        "Uniforms/$model/$stem/Head_material.xrf" "Uniforms/$model/$stem/Banner.jpg")
  done
fi
[[ $seconds != 0 ]] || exit 0

# The targets' scratch folders go here; a worker that crashes cannot remove its
# own, so the whole folder goes when the runs end.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/cdz-fuzz-scratch-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  mkdir -p "$corpus" "$out/crashes/$target"
  cp -n "$out/seeds/$target"/* "$corpus/" 2>/dev/null || true
  # One worker in a child of its own, so that a crash is kept and the run goes on.
  (cd "$out/crashes/$target" && ASAN_OPTIONS=detect_leaks=0 "$out/$target" -max_total_time="$seconds" \
     -max_len=262144 -timeout=40 -rss_limit_mb=4096 -detect_leaks=0 -fork=1 -ignore_crashes=1 -ignore_timeouts=1 \
     -ignore_ooms=1 -print_final_stats=1 "$corpus" >"$out/$target.log" 2>&1) || true
  echo "$target: $(grep -c 'CRASH\|ERROR: AddressSanitizer\|runtime error' "$out/$target.log" || true) crash lines," \
    "$(ls "$out/crashes/$target" | wc -l) files kept;" \
    "$(grep -oE '^#[0-9]+' "$out/$target.log" | tail -1 | tr -d '#') executions; log $out/$target.log"
done
