#!/usr/bin/env bash
# Finds names that clash when engine sources share a unity translation unit: compiles all engine sources
# as ONE translation unit, syntax only, so that every pair of files meets whatever batch they land in later.
# A file-local helper that another file also defines shows as a "redefinition" or "conflicting declaration";
# give it a name that says what it is for, or share one function when both do the same.
#
#   tools/check-unity.sh [BUILD_FOLDER]     (default build/test; configured, as it reads its compile commands)
#   tools/check-unity.sh --tests [BUILD_FOLDER]
#
# It takes about a minute. The unity build itself (TOVRA_UNITY=ON) finds only the clashes inside its current
# batches, which move as files are added. With --tests it checks each test program instead (TOVRA_TEST_UNITY):
# all the program's sources as one translation unit, with the program's own flags.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tests=0
if [[ "${1:-}" == "--tests" ]]; then
  tests=1
  shift
fi
build=$(cd "${1:-$root/build/test}" && pwd)
[[ -f "$build/compile_commands.json" ]] || { echo "check-unity.sh: configure $build first" >&2; exit 2; }

work=$(mktemp -d /tmp/tovra-unity-check.XXXXXX)
trap 'rm -rf "$work"' EXIT

if ((tests)); then
  # The programs' unity batches name their sources; the first batch's command gives the program's flags.
  python3 - "$build/compile_commands.json" "$work" <<'EOF'
import collections, json, re, shlex, sys
programs = collections.defaultdict(list)
for c in json.load(open(sys.argv[1])):
    match = re.search(r"/(test_[A-Za-z0-9_]+)\.dir/Unity/unity_\d+_cxx\.cxx$", c["file"])
    if match:
        programs[match.group(1)].append(c)
if not programs:
    sys.exit("check-unity.sh: no test program is a unity build; configure with TOVRA_TEST_UNITY=ON")
for program, commands in sorted(programs.items()):
    commands.sort(key=lambda c: c["file"])
    with open("%s/%s.cpp" % (sys.argv[2], program), "w") as out:
        for c in commands:
            out.write(open(c["file"]).read())
    words = shlex.split(commands[0]["command"])
    words[words.index("-o") + 1] = "/dev/null"
    # No dependency file: the build keeps its own.
    for option in ("-MF", "-MT"):
        while option in words:
            del words[words.index(option):words.index(option) + 2]
    words = [w for w in words if w not in (commands[0]["file"], "-c", "-MD")]
    with open("%s/%s.command" % (sys.argv[2], program), "w") as out:
        out.write(shlex.join(words + ["-fsyntax-only", "-fmax-errors=100", "%s/%s.cpp" % (sys.argv[2], program)]))
EOF
  cd "$build"
  failed=0
  for command in "$work"/*.command; do
    program=$(basename "$command" .command)
    if ! eval "$(cat "$command")" 2>"$work/$program.errors"; then
      grep -E 'error|note: .*(previous|declared here|defined here)' "$work/$program.errors" | sed "s|$root/||g"
      failed=1
    fi
  done
  if ((failed)); then
    echo "check-unity.sh: test sources clash in one translation unit of their program (see above)" >&2
    exit 1
  fi
  echo "check-unity.sh: no clashes between the sources of a test program"
  exit 0
fi
# The include check compiles each engine source on its own: its commands name every source and the flags.
python3 - "$build/compile_commands.json" "$work" <<'EOF'
import json, re, shlex, sys
commands = [c for c in json.load(open(sys.argv[1])) if "_include_check.dir/" in c["command"]]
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
    # The optimisation and sanitizer flags stay: the precompiled header the commands include was built with
    # them, and clang refuses it under others.
    if word.startswith("-g"):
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
