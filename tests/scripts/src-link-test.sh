#!/usr/bin/env bash
# Builds of two clones at once go through links of their own, each pointing at
# its own clone; a clone takes its earlier link again once that one is free,
# and a clone configured through a link it cannot have now is configured afresh.
set -euo pipefail
root=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export CDZ_SRC_LINK_BASE=$scratch/src
unset CDZ_SRC_LINK
source "$root/scripts/src-link.sh"
mkdir -p "$scratch/a/build" "$scratch/b/build"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Clone a builds and holds its link until told to stop.
(
  cdz_take_src_link "$scratch/a"
  echo "$CDZ_SRC_LINK" > "$scratch/a.link"
  while [[ ! -e "$scratch/stop" ]]; do sleep 0.05; done
) &
holder=$!
for _ in $(seq 200); do [[ -s "$scratch/a.link" ]] && break; sleep 0.05; done
link_a=$(cat "$scratch/a.link")

link_b=$( cdz_take_src_link "$scratch/b"; echo "$CDZ_SRC_LINK" )
[[ "$link_a" != "$link_b" ]] || fail "both clones got $link_a"
[[ "$(readlink "$link_a")" == "$scratch/a" ]] || fail "$link_a points at $(readlink "$link_a")"
[[ "$(readlink "$link_b")" == "$scratch/b" ]] || fail "$link_b points at $(readlink "$link_b")"

# Clone b was configured through its link: with both free again it takes the same one.
touch "$scratch/stop"
wait "$holder"
printf 'CMAKE_HOME_DIRECTORY:INTERNAL=%s\n' "$link_b" > "$scratch/b/build/CMakeCache.txt"
again=$( cdz_take_src_link "$scratch/b"; echo "$CDZ_SRC_LINK" )
[[ "$again" == "$link_b" ]] || fail "clone b took $again instead of its own $link_b"
[[ -f "$scratch/b/build/CMakeCache.txt" ]] || fail "a matching configuration was thrown away"

# While another build holds b's link, b builds through a free one, configured afresh.
rm -f "$scratch/stop" "$scratch/a.link"
(
  exec {fd}>>"$link_b.lock"
  flock "$fd"
  touch "$scratch/a.link"
  while [[ ! -e "$scratch/stop" ]]; do sleep 0.05; done
) &
holder=$!
for _ in $(seq 200); do [[ -e "$scratch/a.link" ]] && break; sleep 0.05; done
other=$( cdz_take_src_link "$scratch/b"; echo "$CDZ_SRC_LINK" )
touch "$scratch/stop"
wait "$holder"
[[ "$other" != "$link_b" ]] || fail "clone b shared a held link"
[[ ! -f "$scratch/b/build/CMakeCache.txt" ]] || fail "the configuration of another link was kept"
echo "ok"
