#!/usr/bin/env python3
"""Tests of cmake/check-duplicate-symbols.sh on small shared libraries and programs built here: a strong
definition that a program or a later engine library repeats is reported, shared inline code is not."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # leave no cache folder in the source tree
SOURCE_ROOT = os.environ.get("TOVRA_SOURCE_DIR") or os.path.join(os.path.dirname(__file__), "..", "..")
SCRIPT = os.path.join(SOURCE_ROOT, "cmake", "check-duplicate-symbols.sh")

SOURCES = {
    "low": "int tovra_low(void) { return 1; }\n",
    # Repeats the low library's function, as a file compiled into two layers' libraries would.
    "repeat": "int tovra_low(void) { return 2; }\nint tovra_high(void) { return 3; }\n",
    "high": "int tovra_high(void) { return 3; }\n",
    # Weak definitions (what inline functions and template instances become) are meant to be shared.
    "weak": "__attribute__((weak)) int tovra_low(void) { return 4; }\n",
}
PROGRAMS = {
    "plain": "int tovra_low(void); int main(void) { return tovra_low(); }\n",
    "replacing": "int tovra_low(void) { return 5; }\nint main(void) { return tovra_low(); }\n",
}


class CheckDuplicateSymbolsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="tovra-duplicate-symbols-")
        cls.files = {}
        for name, text in {**SOURCES, **PROGRAMS}.items():
            source = os.path.join(cls.work.name, name + ".c")
            with open(source, "w") as stream:
                stream.write(text)
            shared = name in SOURCES
            out = os.path.join(cls.work.name, ("lib%s.so" % name) if shared else name)
            command = ["cc", "-fPIC", "-o", out, source]
            if shared:
                command[1:1] = ["-shared"]
            else:
                command += ["-L" + cls.work.name, "-llow", "-Wl,-rpath," + cls.work.name]
            subprocess.run(command, check=True)
            cls.files[name] = out

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def run_check(self, libraries, programs):
        arguments = [self.files[name] for name in libraries] + ["--"] + [self.files[name] for name in programs]
        run = subprocess.run(["sh", SCRIPT] + arguments, capture_output=True, text=True)
        return run.returncode, run.stdout

    def test_cases(self):
        # (what the case shows, libraries low to high, programs, expected status, words the report names)
        cases = [
            ("distinct libraries and a program that only calls them pass", ["low", "high"], ["plain"], 0,
             ["2 libraries, 1 programs"]),
            ("a later library repeating an earlier one's definition fails", ["low", "repeat"], [], 1,
             ["librepeat.so defines what a library before it defines", "tovra_low"]),
            ("a weak repeat is shared code, not a duplicate", ["low", "weak"], ["plain"], 0, []),
            ("a program replacing a library's definition fails", ["low", "high"], ["plain", "replacing"], 1,
             ["replacing defines what the engine defines", "tovra_low"]),
        ]
        for what, libraries, programs, status, words in cases:
            with self.subTest(what):
                code, report = self.run_check(libraries, programs)
                self.assertEqual(code, status, report)
                for word in words:
                    self.assertIn(word, report)
                if status == 0:
                    self.assertNotIn("tovra_low", report)


if __name__ == "__main__":
    unittest.main()
