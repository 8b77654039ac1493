#!/usr/bin/env python3
"""Writes cmake/startup-code.txt: the code sections a one-frame headless run of the demo executes.

The release build compiles each function into a section of its own and links the game programs with these
sections first, side by side (CMakeLists.txt), so that starting the game maps a few hundred pages of code
instead of touching nearly every 64 KB of the program's 5 MB. Run it on a release build after changes that
move start-up work (new classes, renamed functions) and commit the file; a stale list costs pages, not
correctness: the linker places a section it does not name where it always did, and ignores names it does
not find.

    tools/order-startup-code.py [BUILD_FOLDER]     (default build/bench, built with tovra-run and the demo)

Needs valgrind (callgrind lists every function that ran) and objdump (which section holds each function).
"""
import glob
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(ROOT, "cmake", "startup-code.txt")
HEADER = """\
# The code sections a one-frame headless run of the demo executes, which the release build links first in the
# game programs. Written by tools/order-startup-code.py; run it again when start-up work moves.
"""
# "fn=(12) name" defines the number 12 for later "fn=(12)" lines; a recursive call appends "'2".
COMPRESSED = re.compile(r"\((\d+)\)(?: (.*))?$")
# objdump -t: "0000000000000000 g     F .text._ZN5Tovra4CFooC2Ev\t00000000000000a2 .hidden _ZN5Tovra4CFooC1Ev"
FUNCTION_SYMBOL = re.compile(r"\sF\s+(\.text\.\S+)\s+[0-9a-f]+\s+(?:\.hidden\s+|\.protected\s+)?(\S+)$")


def executed_functions(callgrind_file, program):
    """Names of the functions of the program object that ran, as callgrind recorded them."""
    objects, functions, names = {}, {}, set()
    current_object = None

    def resolve(table, text):
        match = COMPRESSED.match(text)
        if not match:
            return text
        if match.group(2) is not None:
            table[match.group(1)] = match.group(2)
        return table.get(match.group(1))

    with open(callgrind_file, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            key, _, value = line.rstrip("\n").partition("=")
            if key == "ob":
                current_object = resolve(objects, value)
            elif key == "cob":
                resolve(objects, value)
            elif key == "fn":
                name = resolve(functions, value)
                if name and current_object and os.path.realpath(current_object) == program:
                    names.add(re.sub(r"'\d+$", "", name))
            elif key == "cfn":
                resolve(functions, value)
    return names


def sections_by_symbol(build):
    """Each function symbol of the build's objects and the sections that define it (several for an inline
    function or a local one that more than one object has)."""
    objects = sorted(glob.glob(os.path.join(build, "**", "*.o"), recursive=True))
    if not objects:
        sys.exit(f"no object files under {build}")
    sections = {}
    for start in range(0, len(objects), 200):
        dump = subprocess.run(["objdump", "-t", *objects[start:start + 200]], check=True, capture_output=True,
                              text=True).stdout
        for line in dump.splitlines():
            match = FUNCTION_SYMBOL.search(line)
            if match:
                sections.setdefault(match.group(2), set()).add(match.group(1))
    return sections


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bench"))
    program = os.path.realpath(os.path.join(build, "tools", "tovra-run"))
    game = os.path.join(build, "host", "Game")
    if not os.path.exists(program) or not os.path.isdir(game):
        sys.exit(f"{build} has no tools/tovra-run or host/Game: build tovra-run and tovra_demo_content there")
    functions = run_functions(program, game)
    if not functions:
        sys.exit("callgrind recorded no function of the program")
    sections = sections_by_symbol(build)
    chosen = sorted({section for name in functions for section in sections.get(name, ())})
    if not chosen:
        sys.exit(f"no executed function lies in a section of its own: is {build} built with -ffunction-sections?")
    with open(OUTPUT, "w", encoding="utf-8") as output:
        output.write(HEADER)
        output.writelines(section + "\n" for section in chosen)
    print(f"{len(functions)} functions ran, {len(chosen)} sections written to {os.path.relpath(OUTPUT, ROOT)}")


def run_functions(program, game):
    """The program's functions that two one-frame runs of the demo execute."""
    with tempfile.TemporaryDirectory(prefix="tovra-order-") as private:
        # A folder of its own for the single-instance lock and the player's files: a demo running elsewhere
        # must not end this run early, and this run must not leave saves behind.
        environment = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                           XDG_RUNTIME_DIR=private, XDG_DATA_HOME=private)
        # The first run starts as a new player does; the second finds the profile and settings the first
        # wrote and reads them, as every later start does.
        functions = set()
        for turn in ("new", "returning"):
            profile = os.path.join(private, f"callgrind-{turn}.out")
            run = subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no",
                                  f"--callgrind-out-file={profile}", program, "--root", game, "--set",
                                  "STARTUP_PROJECT=demo.niloproject", "--frames", "1"],
                                 env=environment, capture_output=True, text=True)
            if run.returncode != 0:
                sys.exit(f"the demo run under callgrind failed ({run.returncode}):\n{run.stderr[-2000:]}")
            functions |= executed_functions(profile, program)
    return functions


if __name__ == "__main__":
    main()
