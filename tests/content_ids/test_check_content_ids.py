#!/usr/bin/env python3
"""Tests of tools/check-content-ids.py: which object identifiers it lets through and which it reports."""
import os
import sys
import unittest

sys.dont_write_bytecode = True  # leave no cache folder in the source tree
SOURCE_ROOT = os.environ.get("TOVRA_SOURCE_DIR") or os.path.join(os.path.dirname(__file__), "..", "..")
sys.path.insert(0, os.path.join(SOURCE_ROOT, "tools"))
check_ids = __import__("check-content-ids")


def objects(*identifiers):
    return "\n".join('<OBJECT NAME="o%d" CLASSNAME="CPanel" GUID="%s">' % (i, g) for i, g in enumerate(identifiers))


class CheckContentIdsTest(unittest.TestCase):
    def test_identifiers(self):
        # (what the case shows, files, expected fault lines)
        cases = [
            ("identifiers at the top of each number's size pass",
             {"a.xml": objects("4294967295:65535:65535:255:255:255:255:255:255:255:255", "1:2:3:0:0:0:0:0:0:1:145")},
             []),
            ("the first number as the engine writes it (signed) is the same object as unsigned",
             {"a.xml": objects("-559038737:3:0:0:0:0:0:0:0:0:1"), "b.xml": objects("3735928559:3:0:0:0:0:0:0:0:0:1")},
             ["b.xml:1: identifier 3735928559:3:0:0:0:0:0:0:0:0:1 is also used at a.xml:1"]),
            ("a byte above 255 is reported: the reader would wrap it onto another object",
             {"a.xml": objects("3735928559:3:0:0:0:0:0:0:0:0:401")},
             ["a.xml:1: identifier 3735928559:3:0:0:0:0:0:0:0:0:401 number 11 is 401, more than 255"]),
            ("a 16-bit number above 65535 is reported",
             {"a.xml": objects("1:65536:0:0:0:0:0:0:0:0:1")},
             ["a.xml:1: identifier 1:65536:0:0:0:0:0:0:0:0:1 number 2 is 65536, more than 65535"]),
            ("too few numbers and a word are reported",
             {"a.xml": objects("1:2:3", "1:2:3:4:5:6:7:8:9:10:x")},
             ["a.xml:1: identifier 1:2:3 has 3 numbers, not 11",
              "a.xml:2: identifier 1:2:3:4:5:6:7:8:9:10:x number 11 is not a number: 'x'"]),
            ("the same identifier in two files is reported where it comes again",
             {"a.xml": objects("1:0:0:0:0:0:0:0:0:0:7"), "b.xml": objects("2:0:0:0:0:0:0:0:0:0:7",
                                                                       "1:0:0:0:0:0:0:0:0:0:7")},
             ["b.xml:2: identifier 1:0:0:0:0:0:0:0:0:0:7 is also used at a.xml:1"]),
            ("a reference to an object (a property, not an object) is no second use",
             {"a.xml": objects("1:0:0:0:0:0:0:0:0:0:7") + '\n<PROPERTY NAME="Target">1:0:0:0:0:0:0:0:0:0:7</PROPERTY>'},
             []),
        ]
        for what, files, expected in cases:
            with self.subTest(what):
                self.assertEqual(check_ids.check(files), expected)

    def test_the_demo_content_is_clean(self):
        folder = os.path.join(SOURCE_ROOT, "content", "demo")
        self.assertEqual(check_ids.main([folder]), 0)


if __name__ == "__main__":
    unittest.main()
