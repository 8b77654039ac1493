#!/bin/sh
# Compiler launcher of the engine's include check: runs the compile command as a syntax-only pass, then
# leaves an empty object file behind so that the build tool counts the step as done until a dependency
# changes (the dependency file is still written by the compiler). Implicit template instantiations are left
# out (-fno-implicit-templates), a third of the pass's time, while a name a source uses without including
# its header is reported where it is written, in a template too when it does not hang on its parameters
# (tests/include_check).
#
# Whether a source compiles alone, as it does in its unity batch, hangs on its own text and on which files
# its includes reach: what a header says is compiled by every unity batch that includes it. So a passing
# check leaves a record beside the object file (the command, the source's checksum, the files reached).
# When the build tool runs the step again, a preprocessing pass (about a fifteenth of the syntax pass) finds
# the files reached now; with the same record the syntax pass is skipped. A one-line change in a header most
# sources include then costs one preprocessing of each, while a header that adds or drops an include, an
# edited source or other flags check the sources again. A first build has no records and checks every file.
out=
depfile=
source=
previous=
for argument in "$@"; do
  case "$previous" in
    -o) out=$argument ;;
    -MF) depfile=$argument ;;
    -c) source=$argument ;;
  esac
  previous=$argument
done

# Prints what the check's result hangs on, the files one a line.
describe() {
  printf '%s\n' "$@"
  cksum <"$source"
  # The dependency file: "target: file file \" lines; each file on a line of its own, in a fixed order.
  sed -e '1s/^[^:]*://' -e 's/\\$//' "$depfile" | tr ' ' '\n' | sed '/^$/d' | sort -u
}

# The command with its object file sent nowhere, preprocessing only: the compiler still writes the
# dependency file, and reads the precompiled header as the syntax pass does, so the two list the same files.
preprocess() {
  first=1
  previous=
  for argument in "$@"; do
    if [ "$first" = 1 ]; then
      set --
      first=0
    fi
    if [ "$previous" = "-o" ]; then
      set -- "$@" /dev/null
    else
      set -- "$@" "$argument"
    fi
    previous=$argument
  done
  "$@" -E -fpch-preprocess >/dev/null
}

record=
if [ -n "$out" ] && [ -n "$depfile" ] && [ -n "$source" ] && [ -f "$source" ]; then
  record=$out.include-check
fi

if [ -n "$record" ] && [ -f "$record" ] && [ -f "$out" ]; then
  preprocess "$@" || exit $?
  if describe "$@" | cmp -s - "$record"; then
    : >"$out"
    exit 0
  fi
fi

[ -z "$record" ] || rm -f "$record"
"$@" -fsyntax-only -fno-implicit-templates || exit $?
[ -z "$out" ] || : >"$out"
[ -z "$record" ] || describe "$@" >"$record"
