#!/usr/bin/env python3
"""The engine's include check (cmake/syntax-only.sh over each engine source alone, with the engine's flags and
precompiled standard headers) fails on a source that compiles in its unity batch only because a batch-mate
included a project header for it, and passes the same source once it includes what it uses. Run again by the
build tool, it checks a source again when the files its includes reach, its text or its command changed, and
only then."""
import json
import os
import shlex
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # leave no cache folder in the source tree
SOURCE_ROOT = os.path.abspath(os.environ.get("TOVRA_SOURCE_DIR") or os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD_DIR = os.environ.get("TOVRA_BUILD_DIR", "")

# A batch-mate that includes the vector header, and sources that use the vector with and without it.
NEIGHBOUR = '#include "core/Source/Base/NiloMath.h"\nnamespace Tovra { float NeighbourLength(const vec2& v) { return v.x; } }\n'
LEANING = "namespace Tovra { float Width(const rect& r) { return r.right - r.left; } }\n"
SELF_CONTAINED = '#include "core/Source/Base/NiloMath.h"\n' + LEANING
# A template of the source's own that names the header's type: the check instantiates no templates (cheaper),
# but a name that does not hang on the template's parameters is still looked up where the template is written.
LEANING_TEMPLATE = ("namespace Tovra { template <class T> float Width(const T& value) { rect r{}; return r.right + value; }\n"
                    "float Used() { return Width(1.0f); } }\n")


def check_command():
    """The include check's compile command for one engine source, as a word list, and its working folder."""
    with open(os.path.join(BUILD_DIR, "compile_commands.json")) as file:
        commands = [c for c in json.load(file) if "_include_check.dir/" in c["command"]]
    if not commands:
        raise unittest.SkipTest("the build has no include check (TOVRA_INCLUDE_CHECK=OFF, or no unity build or PCH)")
    return shlex.split(commands[0]["command"]), commands[0]["directory"], commands[0]["file"]


class IncludeCheckTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.words, cls.directory, cls.original = check_command()
        cls.work = tempfile.TemporaryDirectory(prefix="tovra-include-check-")

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def check(self, name, text, extra=()):
        """Runs the check on a source of that text, as the build does (a dependency file beside the object
        file, the work folder on the include path, the extra options before the source); answers (exit
        status, diagnostics)."""
        source = os.path.join(self.work.name, name)
        with open(source, "w") as file:
            file.write(text)
        out = os.path.join(self.work.name, name + ".o")
        words = [source if w == self.original else w for w in self.words]
        words[words.index("-o") + 1] = out
        at = words.index(source) - 1  # the "-c" before it
        words[at:at] = ["-MD", "-MT", out, "-MF", out + ".d", "-I", self.work.name, *extra]
        launcher = os.path.join(SOURCE_ROOT, "cmake", "syntax-only.sh")
        run = subprocess.run([launcher] + words, cwd=self.directory, capture_output=True, text=True)
        if run.returncode == 0:
            self.assertTrue(os.path.exists(out), "the check leaves an object file behind for the build tool")
        return run.returncode, run.stderr

    def test_sources(self):
        # (what the case shows, file name, text, passes)
        cases = [
            ("a source that includes what it uses passes", "SelfContained.cpp", SELF_CONTAINED, True),
            ("a source leaning on a batch-mate's include passes in the batch...", "Batch.cpp",
             NEIGHBOUR + LEANING, True),
            ("...and fails alone", "Leaning.cpp", LEANING, False),
            ("a template of the source's own that leans on it fails alone too", "LeaningTemplate.cpp",
             LEANING_TEMPLATE, False),
        ]
        for what, name, text, passes in cases:
            with self.subTest(what):
                status, errors = self.check(name, text)
                if passes:
                    self.assertEqual(status, 0, errors)
                else:
                    self.assertNotEqual(status, 0)
                    self.assertIn("rect", errors)
                    self.assertIn("error", errors)

    def test_checked_again_only_when_what_it_hangs_on_changes(self):
        # A source that uses a header's type through another header, checked as the build tool runs the step
        # again and again. (what the case shows, headers written before it, source text, extra options,
        # passes, text its errors name)
        source = ('#include "Outer.h"\n#ifdef TOVRA_CHECK_PROBE\nint probe = undeclared_probe;\n#endif\n'
                  "namespace Tovra { Inner Make() { return {}; } }\n")
        inner = "namespace Tovra { struct Inner { int m_Value = 0; }; }\n"
        outer = '#pragma once\n#include "Inner.h"\n'
        cases = [
            ("the first check passes", {"Inner.h": inner, "Outer.h": outer}, source, (), True, None),
            ("a header's body changes: not checked again (its unity batches compile that body)",
             {"Inner.h": inner + "namespace Tovra { static_assert(false); }\n"}, source, (), True, None),
            ("a header drops the include the source leaned on: checked again, fails",
             {"Inner.h": inner, "Outer.h": "#pragma once\n"}, source, (), False, "Inner"),
            ("the include back: passes again", {"Outer.h": outer}, source, (), True, None),
            ("the source's own text changes, same includes: checked again", {}, source + "int broken(\n", (),
             False, "broken"),
            ("the source mended", {}, source, (), True, None),
            ("other options, same files: checked again", {}, source, ("-DTOVRA_CHECK_PROBE",), False,
             "undeclared_probe"),
            ("the options back", {}, source, (), True, None),
        ]
        for what, headers, text, extra, passes, named in cases:
            with self.subTest(what):
                for header, header_text in headers.items():
                    with open(os.path.join(self.work.name, header), "w") as file:
                        file.write(header_text)
                status, errors = self.check("Reached.cpp", text, extra)
                if passes:
                    self.assertEqual(status, 0, errors)
                    # The build tool keeps following the files reached, skipped or not.
                    with open(os.path.join(self.work.name, "Reached.cpp.o.d")) as file:
                        self.assertIn("Inner.h", file.read())
                else:
                    self.assertNotEqual(status, 0)
                    self.assertIn(named, errors)


if __name__ == "__main__":
    unittest.main()
