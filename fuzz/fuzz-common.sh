# Shared by the fuzz scripts: sourced, not run. The caller sets repo (the clone)
# and libs (what its targets link besides the model library) first. Everything is
# built and run in $CDZ_FUZZ_DIR, by default a folder of the clone, so that two
# clones fuzzing at once never share a file.

repo=$(cd "$repo" && pwd -P)
fuzz_flags="-g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr"
# The compiler cache as the main build sets it up: shared by every clone on this machine.
source "$repo/scripts/build-env.sh"
cdz_build_env "$repo"
cache=$(command -v ccache || true)
out=${CDZ_FUZZ_DIR:-$repo/build-fuzz}
mkdir -p "$out"

# fuzz_model_library: the model library built with the fuzz flags, brought up to
# date in $out/build (the readers under test may have changed since the last build).
fuzz_model_library() {
  cdz_configured_from "$repo" "$out/build"
  cmake -S "$repo" -B "$out/build" -G Ninja -DCDZ_BUILD_TESTS=OFF -DCDZ_UNITY_BUILD=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS="$fuzz_flags" >/dev/null
  cmake --build "$out/build" --target cadenzia_model -j "${CDZ_JOBS:-3}"
}

# fuzz_build TARGET [SOURCE...]: fuzz/TARGET.cpp with the given program sources
# and the model library, into $out/TARGET. The library is linked as any program
# links it: the target installs the model's services itself (FuzzPrepare).
fuzz_build() {
  local target=$1
  shift
  local source object objects=()
  mkdir -p "$out/objects"
  # Each source on its own, so that the compiler cache keeps it.
  for source in "$repo/fuzz/$target.cpp" "$@"; do
    object="$out/objects/$target.$(basename "$source" .cpp).o"
    $cache clang++-14 -std=c++20 $fuzz_flags -ffile-prefix-map="$repo/=./" $(wx-config --cxxflags) \
      -I"$repo/src" -I"$repo/fuzz" -DCDZ_VERSION_STRING='"fuzz"' -c "$source" -o "$object"
    objects+=("$object")
  done
  clang++-14 $fuzz_flags -fsanitize=fuzzer "${objects[@]}" "$out/build/libcadenzia_model.a" $libs -o "$out/$target"
}

# fuzz_run SECONDS MAX_LEN TARGET...: each target in turn on its corpus (seeded
# from $out/seeds/TARGET), crash inputs kept in $out/crashes/TARGET; prints one
# line per target.
fuzz_run() {
  local seconds=$1 max_len=$2
  shift 2
  # The targets' scratch folders go here; a worker that crashes cannot remove
  # its own, so the whole folder goes when the runs end (or are interrupted).
  local scratch
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/cdz-fuzz-scratch-XXXXXX")
  # shellcheck disable=SC2064
  trap "rm -rf '$scratch'" EXIT
  local target corpus
  for target in "$@"; do
    corpus="$out/corpus/$target"
    mkdir -p "$corpus" "$out/crashes/$target"
    cp -n "$out/seeds/$target"/* "$corpus/" 2>/dev/null || true
    # One worker in a child of its own, so that a crash is kept and the run goes on.
    # No leak search: the toolkit's font library keeps what it allocates.
    (cd "$out/crashes/$target" && TMPDIR=$scratch ASAN_OPTIONS=detect_leaks=0 "$out/$target" \
       -max_total_time="$seconds" -max_len="$max_len" -timeout=40 -rss_limit_mb=4096 -detect_leaks=0 -fork=1 \
       -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -print_final_stats=1 "$corpus" >"$out/$target.log" 2>&1) ||
      true
    echo "$target: $(grep -c 'CRASH\|ERROR: AddressSanitizer\|runtime error' "$out/$target.log" || true) crash lines," \
      "$(ls "$out/crashes/$target" | wc -l) files kept;" \
      "$(grep -oE '^#[0-9]+' "$out/$target.log" | tail -1 | tr -d '#') executions; log $out/$target.log"
  done
  rm -rf "$scratch"
  trap - EXIT
}
