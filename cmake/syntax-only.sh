#!/bin/sh
# Compiler launcher of the engine's include check: runs the compile command as a syntax-only pass, then
# leaves an empty object file behind so that the build tool counts the step as done until a dependency
# changes (the dependency file is still written by the compiler). Implicit template instantiations are left
# out (-fno-implicit-templates), a third of the pass's time, while a name a source uses without including
# its header is reported where it is written, in a template too when it does not hang on its parameters
# (tests/include_check).
out=
previous=
for argument in "$@"; do
  [ "$previous" = "-o" ] && out=$argument
  previous=$argument
done
"$@" -fsyntax-only -fno-implicit-templates || exit $?
[ -z "$out" ] || : >"$out"
