#!/bin/sh
# Compiler launcher of the engine's include check: runs the compile command as a syntax-only pass, then
# leaves an empty object file behind so that the build tool counts the step as done until a dependency
# changes (the dependency file is still written by the compiler).
out=
previous=
for argument in "$@"; do
  [ "$previous" = "-o" ] && out=$argument
  previous=$argument
done
"$@" -fsyntax-only || exit $?
[ -z "$out" ] || : >"$out"
