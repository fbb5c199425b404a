#!/usr/bin/env python3
"""Prints every include circle among the parts of the given source folders and fails if there is one.

A part is a header with its source file (Foo.h and Foo.cpp); part A uses part B when either of
A's files includes B's header by a quoted include. A circle is a set of parts each of which
reaches every other through those uses: such parts cannot be read, built or tested one above
the other. Usage: include-cycles.py FOLDER... (exit status 1 when a circle is found).
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def parts_of(folders):
    """Maps each part's name (its path without suffix) to its files."""
    parts = {}
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                parts.setdefault(path.with_suffix(""), []).append(path)
    return parts


def uses_of(parts):
    """Maps each part to the parts whose headers its files include."""
    uses = {}
    for part, files in parts.items():
        used = set()
        for path in files:
            for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
                target = (path.parent / name).resolve().with_suffix("")
                for other in parts:
                    if other.resolve() == target and other != part:
                        used.add(other)
        uses[part] = used
    return uses


def circles(uses):
    """The strongly connected sets of more than one part (Tarjan's algorithm)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(part):
        index[part] = low[part] = len(index)
        stack.append(part)
        on_stack.add(part)
        for other in uses[part]:
            if other not in index:
                visit(other)
                low[part] = min(low[part], low[other])
            elif other in on_stack:
                low[part] = min(low[part], index[other])
        if low[part] == index[part]:
            members = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                members.append(member)
                if member == part:
                    break
            if len(members) > 1:
                found.append(sorted(members))

    for part in sorted(uses):
        if part not in index:
            visit(part)
    return found


def loop_through(members, uses):
    """One shortest loop from the first member back to itself, inside the circle."""
    start, inside = members[0], set(members)
    paths, seen = [[start]], {start}
    while paths:
        path = paths.pop(0)
        for other in sorted(uses[path[-1]]):
            if other == start:
                return path + [start]
            if other in inside and other not in seen:
                seen.add(other)
                paths.append(path + [other])
    return [start]


def main(folders):
    root = pathlib.Path.cwd()
    parts = parts_of(folders)
    uses = uses_of(parts)
    found = circles(uses)

    def name(part):
        try:
            return str(part.relative_to(root))
        except ValueError:
            return str(part)

    for members in found:
        print(f"circle of {len(members)} parts: " + ", ".join(name(m) for m in members))
        print("  for example " + " -> ".join(name(m) for m in loop_through(members, uses)))
    if not found:
        print(f"no include circle among {len(parts)} parts")
    return 1 if found else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
