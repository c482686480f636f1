# Sourced by the build scripts. Every clone builds from its real path into build
# folders of its own, so that nothing built names a folder outside the clone and
# two clones building at once share no file; the compiler cache still serves the
# objects of one clone to every other clone of this machine.

# cdz_build_env REPO: the compiler cache for builds of the clone at REPO (its real path).
cdz_build_env() {
  local repo=$1
  export CCACHE_DIR=${CCACHE_DIR:-/var/cache/cadenzia-ccache}
  # Paths below the clone reach the cache relative to it (the build maps them the
  # same way in what it compiles), so the objects are the same in every clone.
  export CCACHE_BASEDIR=$repo
  export CCACHE_NOHASHDIR=true
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
  mkdir -p "$CCACHE_DIR" 2>/dev/null || export CCACHE_DIR=$HOME/.cache/cadenzia-ccache
}

# cdz_configured_from SOURCE BUILD: forgets the configuration of BUILD unless it was
# made from SOURCE into BUILD itself (not through a link, not before the clone moved):
# that build would read and name the other path. The objects come back from the cache.
cdz_configured_from() {
  local source=$1 build=$2
  local cache=$build/CMakeCache.txt
  if [[ -f "$cache" ]] && ! { grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$source" "$cache" &&
    grep -qxF "CMAKE_CACHEFILE_DIR:INTERNAL=$build" "$cache"; }; then
    rm -rf "$cache" "$build/CMakeFiles"
  fi
}
