#!/usr/bin/env python3
"""The README's lists against the code they describe: the headless driver's options, the demo's content
files and its location cheats, and the rough counts of test programs and fuzz targets. A README that
falls behind the code misleads the first reader it has; here it fails instead."""
import glob
import os
import re
import sys
import unittest

sys.dont_write_bytecode = True  # leave no cache folder in the source tree
SOURCE_ROOT = os.environ.get("TOVRA_SOURCE_DIR") or os.path.join(os.path.dirname(__file__), "..", "..")


def read(*parts):
    with open(os.path.join(SOURCE_ROOT, *parts), encoding="utf-8") as file:
        return file.read()


def section(text, heading):
    """The text of a "## heading" section, up to the next section."""
    match = re.search(r"^## " + re.escape(heading) + r"\n(.*?)(?=^## |\Z)", text, re.S | re.M)
    if not match:
        raise AssertionError("README.md has no section '## %s'" % heading)
    return match.group(1)


def driver_options_in_code():
    source = read("tools", "tovra-run", "main.cpp")
    table = re.findall(r'^\s*\{"(--[a-z-]+)",\s*$', source, re.M)
    return set(table) | {"--help"}


def driver_options_in_readme(readme):
    return set(re.findall(r"^- `(--[a-z-]+)", section(readme, "The headless driver"), re.M)) | set(
        re.findall(r"; `(--[a-z-]+)", section(readme, "The headless driver")))


def demo_maps():
    """The demo's hierarchy files: each XML file of content/demo/Game holding a hierarchy."""
    names = set()
    for path in glob.glob(os.path.join(SOURCE_ROOT, "content", "demo", "Game", "*.xml")):
        with open(path, encoding="utf-8", errors="replace") as file:
            if "<HIERARCHY" in file.read():
                names.add(os.path.basename(path))
    return names


def demo_cheats():
    project = read("content", "demo", "Game", "demo.niloproject")
    return set(re.findall(r'<PROPERTY NAME="Cheat">([^<]+)</PROPERTY>', project))


def approximate(readme, what):
    match = re.search(r"its %s \([^)]*?some (\d+)" % re.escape(what), readme)
    if not match:
        raise AssertionError("README.md gives no 'some N' figure for its %s" % what)
    return int(match.group(1))


class ReadmeListsTest(unittest.TestCase):
    def test_every_driver_option_is_described_and_no_other(self):
        readme = read("README.md")
        code = driver_options_in_code()
        self.assertGreater(len(code), 10, "the option table of tools/tovra-run/main.cpp was not found")
        described = driver_options_in_readme(readme)
        self.assertEqual(sorted(code - described), [], "options of tovra-run the README does not describe")
        self.assertEqual(sorted(described - code), [], "options the README describes that tovra-run lacks")

    def test_every_demo_map_is_named_where_content_is_described(self):
        text = section(read("README.md"), "How content is made")
        named = set(re.findall(r"`([a-z_0-9]+\.xml)`", text))
        maps = demo_maps()
        self.assertGreater(len(maps), 10)
        self.assertEqual(sorted(maps - named), [], "demo maps the README's content list leaves out")
        self.assertEqual(sorted(named - maps - {"text.xml"}), [], "files the README names that the demo lacks")

    def test_the_console_table_lists_every_location_cheat(self):
        readme = read("README.md")
        row = next((line for line in readme.splitlines() if line.startswith("| `map ")), None)
        self.assertIsNotNone(row, "the console table has no `map` row")
        listed = set(re.findall(r"`([a-z_0-9]+)`", row.split("|")[2]))
        cheats = demo_cheats()
        self.assertGreater(len(cheats), 3)
        self.assertEqual(sorted(cheats - listed), [], "cheats of the demo's project the README leaves out")
        self.assertEqual(sorted(listed - cheats), [], "cheats the README names that the project lacks")

    def test_the_counts_are_near_what_there_is(self):
        readme = read("README.md")
        programs = [d for d in glob.glob(os.path.join(SOURCE_ROOT, "tests", "*", ""))
                    if os.path.basename(os.path.dirname(d)) not in ("support", "data", "fuzz")
                    and glob.glob(os.path.join(d, "**", "*.cpp"), recursive=True)]
        fuzz = glob.glob(os.path.join(SOURCE_ROOT, "tests", "fuzz", "*Fuzzer.cpp"))
        for what, actual in (("test programs", len(programs)), ("fuzz targets", len(fuzz))):
            with self.subTest(what):
                stated = approximate(readme, what)
                # "some N" holds within a tenth: programs added side by side need not each touch the README.
                self.assertLessEqual(abs(stated - actual), max(3, actual // 10),
                                     "the README says some %d %s; there are %d" % (stated, what, actual))

    def test_the_checks_see_a_slip(self):
        # A README without one of the options, a map or a cheat fails each check above.
        readme = read("README.md")
        without = readme.replace("- `--seed", "- `--sead").replace("`--seed N`", "`--sead N`")
        self.assertIn("--seed", driver_options_in_code() - driver_options_in_readme(without))
        text = section(readme, "How content is made").replace("`attic.xml`", "`attik.xml`")
        self.assertNotIn("attic.xml", set(re.findall(r"`([a-z_0-9]+\.xml)`", text)))


if __name__ == "__main__":
    unittest.main()
