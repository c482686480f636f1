#!/usr/bin/env bash
# A check by hand that a built tree depends on no other clone: clones this commit
# twice beside each other, builds the first, then the second (mostly from the
# compiler cache the first filled), and then runs the first clone's test programs
# by hand from elsewhere. Fails when a file of the first clone's build names the
# second clone, or a test of the first fails. Prints the second build's time and
# cache hits.
#   scripts/check-two-clones.sh [folder for the two clones, default a new temporary one]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
work=$(cd "${1:-$(mktemp -d)}" && pwd -P)
first=$work/first
second=$work/second-clone
for clone in "$first" "$second"; do
  [[ -e $clone ]] || git clone -q "$repo" "$clone"
done

"$first/scripts/build.sh" --tests
# The second build's lookups go to a statistics log of their own, read from the cache the
# builds use: the cache is shared by every clone of the machine, whose counters other
# builds move meanwhile (and which this check has no business zeroing).
stats=$work/second-clone-ccache.log
rm -f "$stats"
start=$(date +%s)
CCACHE_STATSLOG=$stats "$second/scripts/build.sh" --tests
echo "second clone's build: $(($(date +%s) - start)) s"
(source "$second/scripts/build-env.sh" && cdz_build_env "$second" &&
  echo "second clone's lookups in the compiler cache $(ccache -k cache_dir):" &&
  CCACHE_STATSLOG=$stats ccache --show-log-stats -v)

status=0
if named=$(grep -rlF --binary-files=text "$second" "$first/build" | head -5) && [[ -n $named ]]; then
  echo "the first clone's build names the second clone: $named" >&2
  status=1
fi
# By hand, as a developer runs them: from another folder, no CTest.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
# The programs whose tests read translations, pictures, models and test data.
for run in "foundation" "models" "app --gtest_filter=ProgramFolder.*"; do
  read -r name filter <<<"$run"
  log=$work/$name.log
  (cd "$work" && XDG_RUNTIME_DIR=$runtime LC_ALL=C.UTF-8 LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$first/build/bin/cadenzia_test_$name" $filter >"$log" 2>&1) ||
    { echo "cadenzia_test_$name failed: $log" >&2; status=1; }
  echo "cadenzia_test_$name: $(grep -E '^\[  (PASSED|FAILED)  \]' "$log" | tr '\n' ' ')"
done
exit $status
