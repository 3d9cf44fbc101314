#!/usr/bin/env python3
"""Fails when a source file includes a header from a layer above its own, when a file lies
outside the areas of core or ui, or when units include each other round a circle.

Layers, lowest first: core < net, platform, store, keyring < ui, check < app. net, platform, store
and keyring sit side by side and may not include each other, nor may ui and check.

A unit is a header with its sources: X.cpp belongs to X.h in the same folder; a source without a
header of its name belongs to the header in its folder whose name, followed by '_', is the longest
start of its own (form1_commands.cpp to form1.h). No unit may reach itself through the project's
includes.
Usage: check_layers.py <source root>
"""
import pathlib
import re
import sys

ALLOWED = {
    "core": {"core"},
    "net": {"core", "net"},
    "platform": {"core", "platform"},
    "store": {"core", "store"},
    "keyring": {"core", "keyring"},
    "ui": {"core", "net", "platform", "store", "keyring", "ui"},
    "check": {"core", "net", "platform", "store", "keyring", "check"},
    "app": {"core", "net", "platform", "store", "keyring", "ui", "check", "app"},
}
# core and ui are kept in areas; a file directly in their folder belongs to none.
IN_AREAS = {"core", "ui"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"', re.MULTILINE)
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+\.h)"', re.MULTILINE)


def unit_of(path, headers):
    """The header (relative to src, without suffix) whose unit the file belongs to."""
    if path.suffix == ".h":
        return path.with_suffix("")
    stem = path.stem
    folder = path.parent
    if folder / stem in headers:
        return folder / stem
    owners = [h for h in headers if h.parent == folder and stem.startswith(h.name + "_")]
    if owners:
        return max(owners, key=lambda h: len(h.name))
    return folder / stem


def circles(graph):
    """Strongly connected components of more than one unit (Tarjan)."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []
    counter = [0]

    def visit(node):
        # Iterative, so that a long chain of includes cannot exhaust the recursion limit.
        work = [(node, iter(sorted(graph.get(node, ()))))]
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        while work:
            current, edges = work[-1]
            advanced = False
            for target in edges:
                if target not in index:
                    index[target] = low[target] = counter[0]
                    counter[0] += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(graph.get(target, ())))))
                    advanced = True
                    break
                if target in on_stack:
                    low[current] = min(low[current], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[current])
            if low[current] == index[current]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == current:
                        break
                if len(component) > 1:
                    found.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(found)


def main(root):
    src = pathlib.Path(root) / "src"
    faults = []
    files = [p for p in sorted(src.rglob("*")) if p.suffix in (".h", ".cpp")]
    headers = {p.relative_to(src).with_suffix("") for p in files if p.suffix == ".h"}
    graph = {}
    for path in files:
        relative = path.relative_to(src)
        parts = relative.parts
        layer = parts[0]
        if layer not in ALLOWED:
            faults.append(f"{path}: not inside a layer folder")
            continue
        if layer in IN_AREAS and len(parts) == 2:
            faults.append(f"{path}: not inside an area folder of {layer}")
        text = path.read_text(encoding="utf-8")
        for match in INCLUDE.finditer(text):
            target = match.group(1)
            if target in ALLOWED and target not in ALLOWED[layer]:
                line = text.count("\n", 0, match.start()) + 1
                faults.append(f"{path}:{line}: {layer} includes {match.group(0).strip()}")
        unit = unit_of(relative, headers)
        edges = graph.setdefault(unit, set())
        for match in PROJECT_INCLUDE.finditer(text):
            target = pathlib.PurePath(match.group(1)).with_suffix("")
            if pathlib.Path(target) in headers and pathlib.Path(target) != unit:
                edges.add(pathlib.Path(target))
    for component in circles(graph):
        faults.append("include circle between units: " + ", ".join(str(u) for u in component))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s): an include against the layer order core < net, platform,"
              " store, keyring < ui, check < app, a file outside the areas of core or ui, or"
              " units that include each other")
        return 1
    print("layers: every include goes downwards, and no units include each other")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
