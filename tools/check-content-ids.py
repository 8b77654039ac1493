#!/usr/bin/env python3
"""Checks the object identifiers of a content folder's hierarchy files (*.xml).

An identifier is eleven numbers, "a:b:c:d:e:f:g:h:i:j:k": a 32-bit one (the engine writes it signed, content
often unsigned), two 16-bit ones and eight bytes. The
engine's reader keeps only the low bits of a number that is too large, so "...:0:401" silently becomes
"...:0:145" and can collide with another object. Every identifier must have eleven numbers within their
sizes, and no two objects of the folder may share one. Prints one line per fault; exits 1 if there is any.
"""
import glob
import os
import re
import sys

LIMITS = [0xFFFFFFFF, 0xFFFF, 0xFFFF] + [0xFF] * 8
OBJECT_ID = re.compile(r'<OBJECT\b[^>]*\bGUID="([^"]*)"')


def identifier_fault(text):
    """Why text is not a valid identifier, or None."""
    numbers = text.split(":")
    if len(numbers) != len(LIMITS):
        return "has %d numbers, not %d" % (len(numbers), len(LIMITS))
    for position, (number, limit) in enumerate(zip(numbers, LIMITS)):
        digits = number[1:] if position == 0 and number.startswith("-") else number
        if not digits.isdigit():
            return "number %d is not a number: %r" % (position + 1, number)
        if int(number) > limit or int(number) < -0x80000000:
            return "number %d is %s, more than %d" % (position + 1, number, limit)
    return None


def identifier_key(text):
    """The identifier's bits: a signed and an unsigned first number are the same object."""
    numbers = [int(number) for number in text.split(":")]
    numbers[0] &= 0xFFFFFFFF
    return tuple(numbers)


def check(files):
    """files: {name: text}. Returns the fault lines, in file and line order."""
    faults = []
    first_seen = {}
    for name in sorted(files):
        for line_number, line in enumerate(files[name].splitlines(), 1):
            for match in OBJECT_ID.finditer(line):
                text = match.group(1)
                fault = identifier_fault(text)
                if fault:
                    faults.append("%s:%d: identifier %s %s" % (name, line_number, text, fault))
                    continue
                key = identifier_key(text)
                if key in first_seen:
                    faults.append("%s:%d: identifier %s is also used at %s" % (name, line_number, text,
                                                                               first_seen[key]))
                else:
                    first_seen[key] = "%s:%d" % (name, line_number)
    return faults


def main(arguments):
    if len(arguments) != 1:
        print("usage: check-content-ids.py <content folder>", file=sys.stderr)
        return 2
    names = sorted(glob.glob(os.path.join(arguments[0], "**", "*.xml"), recursive=True))
    files = {}
    for name in names:
        with open(name, encoding="utf-8") as stream:
            files[os.path.relpath(name, arguments[0])] = stream.read()
    faults = check(files)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
