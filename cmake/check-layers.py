#!/usr/bin/env python3
"""Fails when an engine source includes a header of a higher layer.

Usage: check-layers.py SOURCE_ROOT [--map FILE] [--exceptions FILE]

The map (cmake/layers.txt) names the layers low to high and the folders of each. Every include written
"like/this.h" is resolved from the source root; an include of a higher layer's file, or of a file outside
the engine's layers (tests, tools, host), is an error unless the exceptions file lists it as
"<including file> -> <included file>". Exceptions only shrink: one that no longer matches an include is an
error too, so the list is brought down as the includes go.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inl")


class LayerMap:
    def __init__(self, text):
        self.sources = []   # folders whose every file must belong to a layer
        self.layers = []    # (name, library), low to high
        self.folders = []   # (folder, layer index)
        for number, raw in enumerate(text.splitlines(), 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("sources:"):
                self.sources += line[len("sources:"):].split()
                continue
            words = line.split()
            if len(words) < 3:
                raise ValueError(f"layer map line {number}: expected '<layer> <library> <folders...>'")
            index = len(self.layers)
            self.layers.append((words[0], words[1]))
            self.folders += [(folder.rstrip("/"), index) for folder in words[2:]]

    def layer_of(self, path):
        """The index of the layer holding path (root-relative, '/'-separated), or None."""
        best = None
        for folder, index in self.folders:
            if path.startswith(folder + "/") and (best is None or len(folder) > len(best[0])):
                best = (folder, index)
        return None if best is None else best[1]

    def in_sources(self, path):
        return any(path.startswith(folder.rstrip("/") + "/") for folder in self.sources)

    def name(self, index):
        return self.layers[index][0] if index is not None else "outside the engine"


def parse_exceptions(text):
    pairs = []
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        parts = [part.strip() for part in line.split("->")]
        if len(parts) != 2 or not all(parts):
            raise ValueError(f"exceptions line {number}: expected '<including file> -> <included file>'")
        pairs.append(tuple(parts))
    return pairs


def check(files, layer_map, exceptions, exists):
    """files: {root-relative path: text} of the engine sources; exists(path) tells whether the source tree
    holds path. Returns the error lines, empty when every include goes the right way."""
    errors = []
    found = set()
    for path in sorted(files):
        own = layer_map.layer_of(path)
        if own is None:
            errors.append(f"{path}: in no layer of the layer map")
            continue
        for number, line in enumerate(files[path].splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if not exists(target):
                continue  # a system or outside header written with quotes
            other = layer_map.layer_of(target)
            if other is not None and other <= own:
                continue
            if (path, target) in exceptions:
                found.add((path, target))
                continue
            errors.append(f"{path}:{number}: {layer_map.name(own)} includes {layer_map.name(other)}: {target}")
    for path, target in exceptions:
        if (path, target) not in found:
            errors.append(f"exception no longer needed (remove it from the list): {path} -> {target}")
    return errors


def read_sources(root, layer_map):
    files = {}
    for folder in layer_map.sources:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(directory, name)
                    relative = os.path.relpath(full, root).replace(os.sep, "/")
                    with open(full, encoding="utf-8", errors="replace") as stream:
                        files[relative] = stream.read()
    return files


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root")
    parser.add_argument("--map", help="the layer map (default: <root>/cmake/layers.txt)")
    parser.add_argument("--exceptions", help="allowed includes (default: <root>/cmake/layer-exceptions.txt)")
    options = parser.parse_args(argv)
    map_path = options.map or os.path.join(options.root, "cmake", "layers.txt")
    exceptions_path = options.exceptions or os.path.join(options.root, "cmake", "layer-exceptions.txt")
    with open(map_path, encoding="utf-8") as stream:
        layer_map = LayerMap(stream.read())
    exceptions = []
    if os.path.exists(exceptions_path):
        with open(exceptions_path, encoding="utf-8") as stream:
            exceptions = parse_exceptions(stream.read())
    files = read_sources(options.root, layer_map)
    errors = check(files, layer_map, exceptions, lambda path: os.path.isfile(os.path.join(options.root, path)))
    for error in errors:
        print(error)
    if errors:
        print(f"{len(errors)} include(s) against the layers; the map is {map_path}")
        return 1
    print(f"{len(files)} files in {len(layer_map.layers)} layers: every include goes down or stays in its layer"
          f" ({len(exceptions)} listed exceptions)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
