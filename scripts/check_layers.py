#!/usr/bin/env python3
"""Checks the direction of the includes under kelvane/.

Each folder of kelvane/ is a layer and may include only its own layer and the ones below it:

    util < document < discovery, dotenvx < workspace < skills < app < ui, cli < main.cpp

(folders on one step are peers and do not include each other); below app/ nothing includes Qt Quick
or QML, so the core builds without a display, and up to app/ nothing names a QML file: the
program hands its window one object and learns none of the window's names. Inside ui/ the parts (window/, tabs/, form/, ...) may
use each other, but never in a loop. Prints one line per fault and exits 1
when there is any, so that a test can run it.

    scripts/check_layers.py [SOURCE_DIR]
"""

import re
import sys
from pathlib import Path

LAYERS = {
    "util": 0,
    "document": 1,
    "discovery": 2,
    "dotenvx": 2,
    "workspace": 3,
    "skills": 4,
    "app": 5,
    "ui": 6,
    "cli": 6,
    "": 7,  # main.cpp, the program itself
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
QT_QUICK = re.compile(r"^\s*#\s*include\s+<(QtQuick/|QQuick|QtQml/|QQml)[^>]*>", re.MULTILINE)
QML_FILE = re.compile(r'\.qml"')
SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def folder_of(path, root):
    """The layer a file under `root` belongs to, and its part inside ui/ (or None)."""
    parts = path.relative_to(root).parts
    layer = parts[0] if len(parts) > 1 else ""
    part = parts[1] if layer == "ui" and len(parts) > 2 else ("" if layer == "ui" else None)
    return layer, part


def resolve(name, source, root, ui_parts):
    """The file an include names, as the build finds it, or None for one outside kelvane/."""
    for candidate in [source.parent / name, root / name] + [root / "ui" / p / name for p in ui_parts]:
        if candidate.is_file():
            return candidate
    return None


def loops(graph):
    """The strongly connected sets of more than one node (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in graph.get(node, ()):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            members = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                members.append(member)
                if member == node:
                    break
            if len(members) > 1:
                found.append(sorted(members))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def main():
    source_dir = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    root = (source_dir / "kelvane").resolve()
    ui_parts = sorted(p.name for p in (root / "ui").iterdir() if p.is_dir())
    faults = []
    ui_graph = {}
    ui_why = {}
    for path in sorted(root.rglob("*")):
        if path.suffix not in SUFFIXES or not path.is_file():
            continue
        layer, part = folder_of(path, root)
        if layer not in LAYERS:
            faults.append(f"{path.relative_to(source_dir)}: folder '{layer}' has no layer: add it to {__file__}")
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        if LAYERS[layer] < LAYERS["app"]:
            for match in QT_QUICK.finditer(text):
                line = text.count("\n", 0, match.start(1)) + 1
                faults.append(f"{path.relative_to(source_dir)}:{line}: {layer}/ includes Qt Quick or QML")
        if LAYERS[layer] <= LAYERS["app"]:
            for match in QML_FILE.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                faults.append(f"{path.relative_to(source_dir)}:{line}: {layer}/ names a QML file of the window")
        for match in INCLUDE.finditer(text):
            target = resolve(match.group(1), path, root, ui_parts)
            if target is None:
                continue
            line = text.count("\n", 0, match.start(1)) + 1
            where = f"{path.relative_to(source_dir)}:{line}"
            target_layer, target_part = folder_of(target.resolve(), root)
            if target_layer not in LAYERS:
                continue
            if target_layer != layer and LAYERS[target_layer] >= LAYERS[layer]:
                kind = "a peer" if LAYERS[target_layer] == LAYERS[layer] else "a higher layer"
                faults.append(f"{where}: {layer or 'main'}/ includes {match.group(1)}, of {kind} ({target_layer}/)")
            if layer == "ui" and target_layer == "ui" and part != target_part:
                ui_graph.setdefault(part, set()).add(target_part)
                ui_why.setdefault((part, target_part), where)
    for members in loops(ui_graph):
        ties = [f"{ui_why[(a, b)]} ({a or 'ui'}/ -> {b or 'ui'}/)" for a in members for b in members if (a, b) in ui_why]
        faults.append("ui/ parts include each other in a loop: " + ", ".join(ties))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
