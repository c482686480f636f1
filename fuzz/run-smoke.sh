#!/usr/bin/env bash
# Builds every fuzz target through its script and runs each for a few seconds on
# its seeds: a check that the fuzz scripts still build and their targets run, not
# a search for faults (the scripts' own long runs are that). Fails when a script
# fails, a target never ran an input, or any input crashed, hung or ran out of memory.
#   fuzz/run-smoke.sh [seconds per target, default 3]
# Runs in $CDZ_FUZZ_DIR (default build-fuzz in the clone), whose corpora it starts afresh.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
seconds=${1:-3}
export CDZ_FUZZ_DIR=${CDZ_FUZZ_DIR:-$repo/build-fuzz}
out=$CDZ_FUZZ_DIR
rm -rf "$out/corpus" "$out/crashes"

"$repo/fuzz/run-document-fuzz.sh" "$seconds"
"$repo/fuzz/run-uniform-fuzz.sh" "$seconds"
"$repo/fuzz/run-equipment-fuzz.sh" "$seconds"
"$repo/fuzz/run-tga-fuzz.sh" "$seconds"

status=0
for folder in "$out"/crashes/*/; do
  target=$(basename "$folder")
  # In fork mode the parent's status lines count the inputs its workers ran.
  if ! grep -qE '^#[0-9]+' "$out/$target.log"; then
    echo "fuzz smoke: $target ran no input; log $out/$target.log" >&2
    status=1
  fi
  found=$(find "$folder" -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' | head -3)
  if [[ -n $found ]]; then
    echo "fuzz smoke: $target kept failing inputs: $found; log $out/$target.log" >&2
    status=1
  fi
done
echo "fuzz smoke: $(ls -d "$out"/crashes/*/ | wc -l) targets built and run for $seconds s each"
exit $status
