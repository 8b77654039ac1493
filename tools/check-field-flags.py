#!/usr/bin/env python3
"""Reports registrations that give a text kind (file name, localized text, font name) to a field before it is
added to its class: the field's type is unknown until then, so the kind is dropped without a word, and the
texture gather, the missing-text report and the editor no longer see the field. Give it after AddField:
`type->AddField(CreateField(...)) | FieldFlags(kFieldFileName)`."""
import pathlib
import re
import sys

TEXT_KINDS = re.compile(r"\b(kFieldFileName|kFieldLocalized|kFieldFontName|kImageFileFlags)\b")
EARLY = re.compile(r"SetFieldFlags\(\s*CreateField")


def closing(text, start):
    """Index of the parenthesis closing the one at start, skipping string and character literals."""
    depth, i = 0, start
    while i < len(text):
        c = text[i]
        if c == '"':
            i += 1
            while text[i] != '"':
                i += 2 if text[i] == "\\" else 1
        elif c == "'":
            i = text.index("'", i + 2 if text[i + 1] == "\\" else i + 1)
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                return i
        i += 1
    return len(text)


def findings(path, text):
    for match in EARLY.finditer(text):
        call = text[match.start():closing(text, match.start() + len("SetFieldFlags")) + 1]
        field_end = closing(call, call.index("CreateField") + len("CreateField"))
        if TEXT_KINDS.search(call[field_end:]):
            yield f"{path}:{text.count(chr(10), 0, match.start()) + 1}: text kind given before AddField"


def main(root):
    problems = []
    for path in sorted(pathlib.Path(root, "core", "Source").rglob("*.cpp")):
        problems += findings(path.relative_to(root), path.read_text(encoding="utf-8", errors="replace"))
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
