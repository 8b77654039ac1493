#!/usr/bin/env python3
"""Tests of cmake/check-layers.py: which includes it lets through and which it reports."""
import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # leave no cache folder in the source tree
SOURCE_ROOT = os.environ.get("TOVRA_SOURCE_DIR") or os.path.join(os.path.dirname(__file__), "..", "..")
sys.path.insert(0, os.path.join(SOURCE_ROOT, "cmake"))
check_layers = __import__("check-layers")

MAP = """
sources: eng
low   lib_low    eng/low
mid   lib_up     eng/mid eng/low/Lifted
high  lib_up     eng/high
"""


def run(files, exceptions="", others=()):
    layer_map = check_layers.LayerMap(MAP)
    present = set(files) | set(others)
    return check_layers.check(files, layer_map, check_layers.parse_exceptions(exceptions), present.__contains__)


class CheckLayersTest(unittest.TestCase):
    def test_includes(self):
        # (what the case shows, files, exceptions, files outside the engine, expected error lines)
        cases = [
            ("downward and same-layer includes pass",
             {"eng/low/A.h": "", "eng/mid/B.h": '#include "eng/low/A.h"\n#include "eng/mid/C.h"',
              "eng/mid/C.h": "", "eng/high/D.cpp": '  #  include "eng/mid/B.h"'}, "", (), []),
            ("an upward include names file, line and both layers",
             {"eng/low/A.h": '#pragma once\n#include "eng/high/D.h"', "eng/high/D.h": ""}, "", (),
             ["eng/low/A.h:2: low includes high: eng/high/D.h"]),
            ("layers sharing a library are still checked apart",
             {"eng/mid/B.h": '#include "eng/high/D.h"', "eng/high/D.h": ""}, "", (),
             ["eng/mid/B.h:1: mid includes high: eng/high/D.h"]),
            ("the longest folder prefix decides the layer",
             {"eng/low/A.h": '#include "eng/low/Lifted/L.h"', "eng/low/Lifted/L.h": '#include "eng/low/A.h"'},
             "", (), ["eng/low/A.h:1: low includes mid: eng/low/Lifted/L.h"]),
            ("a header outside the engine's layers may not be included",
             {"eng/high/D.cpp": '#include "tests/support/Helper.h"'}, "", ("tests/support/Helper.h",),
             ["eng/high/D.cpp:1: high includes outside the engine: tests/support/Helper.h"]),
            ("a quoted include of no file in the tree is an outside header",
             {"eng/low/A.h": '#include "zlib.h"'}, "", (), []),
            ("a listed exception passes",
             {"eng/low/A.h": '#include "eng/high/D.h"', "eng/high/D.h": ""}, "eng/low/A.h -> eng/high/D.h", (), []),
            ("an exception that matches no include any more fails",
             {"eng/low/A.h": "", "eng/high/D.h": ""}, "# still here\neng/low/A.h -> eng/high/D.h", (),
             ["exception no longer needed (remove it from the list): eng/low/A.h -> eng/high/D.h"]),
            ("an engine file in no layer fails",
             {"eng/other/E.h": ""}, "", (), ["eng/other/E.h: in no layer of the layer map"]),
        ]
        for what, files, exceptions, others, expected in cases:
            with self.subTest(what):
                self.assertEqual(run(files, exceptions, others), expected)

    def test_malformed_lists_are_rejected(self):
        with self.assertRaises(ValueError):
            check_layers.LayerMap("base core/Source/Base")
        with self.assertRaises(ValueError):
            check_layers.parse_exceptions("core/A.h core/B.h")

    def test_program_fails_on_an_upward_include_in_a_tree(self):
        fixture = os.path.join(SOURCE_ROOT, "tests", "data", "layers", "upward")
        result = subprocess.run(
            [sys.executable, os.path.join(SOURCE_ROOT, "cmake", "check-layers.py"), fixture,
             "--map", os.path.join(fixture, "layers.txt")],
            capture_output=True, text=True)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertEqual(result.stdout.splitlines()[0], "low/Low.h:4: low includes high: high/High.h")
        self.assertEqual(len(result.stdout.splitlines()), 2, result.stdout)


if __name__ == "__main__":
    unittest.main()
