#!/usr/bin/env bash
# Builds the document readers with libFuzzer, ASan and UBSan (clang-14 and
# libclang-rt-14-dev from apt) and runs each target for a while on seeds that
# the program writes itself. Not part of the test suite.
#   fuzz/run-document-fuzz.sh [seconds per target, default 600] [target...]
# CDZ_FUZZ_PARALLEL targets run at a time (default 2), one core each;
# CDZ_FUZZ_BUILD=0 reuses the targets built last time; 0 seconds only builds.
# Crash inputs land in $CDZ_FUZZ_DIR/crashes/<target> (default build-fuzz in the clone).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-600}
shift || true
targets=("$@")
# The *Archive targets read from memory, the *File targets from a file as the
# program opens it; the drill targets go on to use the drill they read.
[[ ${#targets[@]} -gt 0 ]] || targets=(FuzzDrillArchive FuzzProductionArchive FuzzDrillFile FuzzProductionFile
  FuzzDrillJson FuzzEnsembleJson FuzzExchangeArchive FuzzCanvasArchive FuzzPropArchive)
parallel=${CDZ_FUZZ_PARALLEL:-2}
libs="$(wx-config --libs core,base) $(pkg-config --libs pango) -lboost_serialization -lboost_filesystem -lpthread"
source "$repo/fuzz/fuzz-common.sh"

if [[ ${CDZ_FUZZ_BUILD:-1} != 0 ]]; then
  fuzz_model_library
  for target in "${targets[@]}"; do
    fuzz_build "$target"
  done
  # Seeds: documents written by the model itself.
  clang++-14 -std=c++20 -g -O1 -fsanitize=address,undefined -fno-sanitize=vptr $(wx-config --cxxflags) -I"$repo/src" \
    -I"$repo/fuzz" -DCDZ_VERSION_STRING='"fuzz"' "$repo/fuzz/FuzzSeeds.cpp" \
    "$out/build/libcadenzia_model.a" $libs -o "$out/FuzzSeeds"
  ASAN_OPTIONS=detect_leaks=0 "$out/FuzzSeeds" "$out/seeds"
  for pair in FuzzDrillFile:FuzzDrillArchive FuzzProductionFile:FuzzProductionArchive; do
    mkdir -p "$out/seeds/${pair%%:*}" && cp "$out/seeds/${pair#*:}"/* "$out/seeds/${pair%%:*}/"
  done
fi
[[ $seconds != 0 ]] || exit 0

# The targets' scratch folders go here; a worker that crashes cannot remove its
# own, so the whole folder goes when the runs end.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/cdz-fuzz-scratch-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

run() {
  local target=$1
  local corpus="$out/corpus/$target"
  mkdir -p "$corpus" "$out/crashes/$target"
  cp -n "$out/seeds/$target"/* "$corpus/" 2>/dev/null || true
  local start=$SECONDS
  # One worker in a child of its own, so that a crash is kept and the run goes on.
  # No leak search: the toolkit's font library keeps what it allocates.
  (cd "$out/crashes/$target" && ASAN_OPTIONS=detect_leaks=0 "$out/$target" -max_total_time="$seconds" -max_len=262144 -timeout=40 \
     -rss_limit_mb=4096 -detect_leaks=0 -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
     -print_final_stats=1 "$corpus" >"$out/$target.log" 2>&1) || true
  echo "$((SECONDS - start))" >"$out/$target.seconds"
}

running=0
for target in "${targets[@]}"; do
  run "$target" &
  running=$((running + 1))
  if ((running >= parallel)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

for target in "${targets[@]}"; do
  # In fork mode the parent's status lines carry the executions of every child.
  last=$(grep -E '^#[0-9]+' "$out/$target.log" | tail -1 || true)
  echo "== $target: $(cat "$out/$target.seconds" 2>/dev/null || echo '?') s, last status: ${last:-none}"
  echo "   crash inputs: $(find "$out/crashes/$target" -name 'crash-*' | wc -l)," \
       "timeouts: $(find "$out/crashes/$target" -name 'timeout-*' | wc -l)," \
       "out of memory: $(find "$out/crashes/$target" -name 'oom-*' | wc -l), corpus $(ls "$out/corpus/$target" | wc -l)"
  grep -m3 'SUMMARY\|runtime error' "$out/$target.log" || true
done
