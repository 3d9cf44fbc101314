#!/usr/bin/env python3
"""Fails when a source file includes a header from a layer above its own.

Layers, lowest first: core < net, platform, store, keyring < ui, check < app. net, platform, store
and keyring sit side by side and may not include each other, nor may ui and check.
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
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"', re.MULTILINE)


def main(root):
    src = pathlib.Path(root) / "src"
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        parts = path.relative_to(src).parts
        layer = parts[0]
        if layer not in ALLOWED:
            faults.append(f"{path}: not inside a layer folder")
            continue
        # The core is kept in areas; a file directly in src/core belongs to none.
        if layer == "core" and len(parts) == 2:
            faults.append(f"{path}: not inside an area folder of core")
        text = path.read_text(encoding="utf-8")
        for match in INCLUDE.finditer(text):
            target = match.group(1)
            if target in ALLOWED and target not in ALLOWED[layer]:
                line = text.count("\n", 0, match.start()) + 1
                faults.append(f"{path}:{line}: {layer} includes {match.group(0).strip()}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s): an include against the layer order core < net, platform,"
              " store, keyring < ui, check < app, or a file outside the areas of core")
        return 1
    print("layers: every include goes downwards")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
