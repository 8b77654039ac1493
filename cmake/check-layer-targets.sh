#!/bin/sh
# A developer who builds a library by its name (cmake --build ... --target tovra_scene) expects the library
# the programs link to be made again: with shared engine libraries, that target must be the shared library
# itself (libtovra_scene.so), not the object files it is made of. Asks Ninja what each named target builds.
#   check-layer-targets.sh NINJA BUILD_FOLDER TARGET...
ninja=$1
build=$2
shift 2
status=0
for target in "$@"; do
  inputs=$("$ninja" -C "$build" -t query "$target" 2>&1) || {
    echo "$target: no such build target"
    echo "$inputs"
    status=1
    continue
  }
  if ! printf '%s\n' "$inputs" | grep -qx "[[:space:]]*lib$target\.so"; then
    echo "$target does not build lib$target.so:"
    printf '%s\n' "$inputs" | sed -n '/^[[:space:]]*outputs:/q;s/^/  /p'
    status=1
  fi
done
[ $# -gt 0 ] || { echo "no targets given"; status=2; }
exit $status
