#!/usr/bin/env bash
# Finds names that clash when engine sources share a unity translation unit: compiles all engine sources
# as ONE translation unit, syntax only, so that every pair of files meets whatever batch they land in later.
# A file-local helper that another file also defines shows as a "redefinition" or "conflicting declaration";
# give it a name that says what it is for, or share one function when both do the same.
#
#   tools/check-unity.sh [BUILD_FOLDER]     (default build/test; configured, as it reads its compile commands)
#
# It takes about a minute. The unity build itself (TOVRA_UNITY=ON) finds only the clashes inside its current
# batches, which move as files are added.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/test}" && pwd)
[[ -f "$build/compile_commands.json" ]] || { echo "check-unity.sh: configure $build first" >&2; exit 2; }

work=$(mktemp -d /tmp/tovra-unity-check.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The include check compiles each engine source on its own: its commands name every source and the flags.
python3 - "$build/compile_commands.json" "$work" <<'EOF'
import json, re, shlex, sys
commands = [c for c in json.load(open(sys.argv[1])) if "tovra_engine_include_check.dir" in c["command"]]
if not commands:
    sys.exit("check-unity.sh: no engine include-check commands; configure with TOVRA_INCLUDE_CHECK=ON")
with open(sys.argv[2] + "/all.cpp", "w") as out:
    for c in sorted(commands, key=lambda c: c["file"]):
        out.write('#include "%s"\n' % c["file"])
words = shlex.split(commands[0]["command"])
flags = []
skip = False
for word in words[1:]:
    if skip:
        skip = False
        continue
    if word in ("-o", "-c", "-MF", "-MT"):
        skip = True
        continue
    if word == "-MD" or word.endswith(".cpp") or word.endswith("ccache") or word.endswith("syntax-only.sh"):
        continue
    if word.startswith("-fsanitize") or word.startswith("-O") or word.startswith("-g"):
        continue
    flags.append(word)
compiler = next(w for w in words if re.search(r"(c\+\+|g\+\+|clang\+\+)$", w))
open(sys.argv[2] + "/command", "w").write(shlex.join([compiler] + [f for f in flags if f != compiler]))
EOF
cd "$build"
if eval "$(cat "$work/command") -fsyntax-only -fmax-errors=100 '$work/all.cpp'" 2>"$work/errors"; then
  echo "check-unity.sh: no clashes between engine sources"
else
  grep -E 'error|note: .*(previous|declared here|defined here)' "$work/errors" | sed "s|$root/||g"
  echo "check-unity.sh: engine sources clash in one translation unit (see above)" >&2
  exit 1
fi
