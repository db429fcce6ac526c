#!/usr/bin/env python3
"""Checks that the source folders include one another in one direction only.

The layer order below is the one place it is written down. A folder may
include folders of its own layer or of lower layers; an include into a
higher layer fails the check. Folders that share a layer may use each other
only where the layer says so (the board model: a slot holds its piece, the
piece knows its slot and carries its drag handle); anywhere else a cycle
between folders of one layer fails too.

Usage: check_layers.py [SOURCE_ROOT]   (default: the repository's src/)
"""

import re
import sys
from pathlib import Path

# Lowest first. Each entry: (folders of the layer, whether they may form cycles).
LAYERS = [
    (["platform"], False),
    (["cref"], False),
    (["effects"], False),
    (["board", "numbers", "input"], True),
    (["economy"], False),
    (["progression"], False),
    (["conveyor", "leaderboard", "kit"], False),
    (["save"], False),
    (["core"], False),
    (["app", "tools"], False),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def layer_of(folder):
    for index, (folders, _) in enumerate(LAYERS):
        if folder in folders:
            return index
    return None


def folder_edges(root):
    """(from_folder, to_folder) -> every 'file:line' that makes the edge."""
    edges = {}
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        source = path.relative_to(root).parts[0]
        if layer_of(source) is None:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or layer_of(match.group(1)) is None or match.group(1) == source:
                continue
            edges.setdefault((source, match.group(1)), []).append(f"{path.relative_to(root)}:{number}")
    return edges


def find_cycle(nodes, edges):
    """One cycle among `nodes` as a list of folders, or None."""
    graph = {n: sorted(b for (a, b) in edges if a == n and b in nodes) for n in nodes}
    state = {}

    def visit(node, trail):
        state[node] = "open"
        trail.append(node)
        for nxt in graph[node]:
            if state.get(nxt) == "open":
                return trail[trail.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt, trail)
                if found:
                    return found
        trail.pop()
        state[node] = "done"
        return None

    for node in sorted(nodes):
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src"
    edges = folder_edges(root)
    problems = []
    for (source, target), places in sorted(edges.items()):
        if layer_of(target) > layer_of(source):
            problems += [f"{where}: {source}/ includes {target}/, a higher layer" for where in places]
    for folders, cycles_allowed in LAYERS:
        cycle = None if cycles_allowed else find_cycle(set(folders), edges)
        if cycle:
            hops = " -> ".join(cycle)
            problems.append(f"cycle between folders of one layer: {hops} (first at {edges[(cycle[0], cycle[1])][0]})")
    for problem in problems:
        print(f"check_layers: {problem}", file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} problem(s); the layer order is in {__file__}", file=sys.stderr)
        return 1
    print(f"check_layers: {len(edges)} folder dependencies, all pointing down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
