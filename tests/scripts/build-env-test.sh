#!/usr/bin/env bash
# A clone builds from its own path: a build folder configured from another path
# (through a link, or before the clone moved) is configured afresh, one made from
# the clone itself is kept, and the compiler cache sees paths relative to the
# clone. No build script names a fixed path in the temporary folder, which two
# clones building at once would share.
set -euo pipefail
root=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$root/scripts/build-env.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

clone=$scratch/a
build=$clone/build
mkdir -p "$clone" "$scratch/a-longer"
ln -s "$clone" "$scratch/link"
# configured_as HOME CACHEFILE_DIR: a build folder as CMake leaves it.
configured_as() {
  mkdir -p "$build/CMakeFiles"
  printf 'CMAKE_HOME_DIRECTORY:INTERNAL=%s\nCMAKE_CACHEFILE_DIR:INTERNAL=%s\n' "$1" "$2" >"$build/CMakeCache.txt"
}

configured_as "$clone" "$build"
cdz_configured_from "$clone" "$build"
[[ -f $build/CMakeCache.txt && -d $build/CMakeFiles ]] || fail "the clone's own configuration was thrown away"

while read -r home cachefile why; do
  configured_as "$home" "$cachefile"
  cdz_configured_from "$clone" "$build"
  [[ ! -e $build/CMakeCache.txt && ! -e $build/CMakeFiles ]] || fail "kept a configuration made $why"
done <<EOF2
$scratch/link $scratch/link/build through a link
$scratch/a-longer $build from a folder whose name starts like the clone's
$clone $scratch/old/build before the clone moved
EOF2

(
  unset CCACHE_BASEDIR CCACHE_NOHASHDIR
  export CCACHE_DIR=$scratch/cache
  cdz_build_env "$clone"
  [[ $CCACHE_BASEDIR == "$clone" ]] || fail "the cache sees paths relative to $CCACHE_BASEDIR"
  [[ $CCACHE_NOHASHDIR == true ]] || fail "the cache keeps the build folder's path in its keys"
  [[ $CCACHE_DIR == "$scratch/cache" ]] || fail "the caller's cache folder was replaced by $CCACHE_DIR"
)

fixed=$(grep -rnE '(^|[^-:}])/tmp/' "$root/scripts" "$root/fuzz" "$root/.ci" || true)
[[ -z $fixed ]] || fail "a fixed path in the temporary folder: $fixed"
echo "ok"
