#!/usr/bin/python3
"""The window's icons go by freedesktop icon-naming names (or names of our own in that style).

Every bundled drawing in resources/icons is named in lower-case words joined by hyphens
("go-down", "edit-delete"), as the freedesktop Icon Naming Specification names icons; the module
bundles exactly those files; and every icon a view asks for by a literal name is one of them."""
import re
import sys
from pathlib import Path

root = Path(sys.argv[1])
style = re.compile(r"[a-z]+(-[a-z]+)*")
files = {path.stem for path in (root / "resources" / "icons").glob("*.svg")}
problems = [f"resources/icons/{name}.svg: not a freedesktop-style icon name" for name in sorted(files)
            if not style.fullmatch(name)]

listed = re.search(r"set\(icons ([^)]*)\)", (root / "kelvane" / "ui" / "CMakeLists.txt").read_text())
bundled = set(listed.group(1).split()) if listed else set()
problems += [f"kelvane/ui/CMakeLists.txt: icon {name} has no drawing" for name in sorted(bundled - files)]
problems += [f"resources/icons/{name}.svg: not bundled" for name in sorted(files - bundled)]

# Literal names where a view names an icon: `symbol: ...` and `Theme.icon(...)`.
asking = re.compile(r"(?:\bsymbol:|Theme\.icon\()([^\n]*)")
for view in sorted((root / "kelvane" / "ui").rglob("*.qml")):
    for number, line in enumerate(view.read_text().splitlines(), 1):
        for match in asking.finditer(line):
            for name in re.findall(r'"([^"]*)"', match.group(1)):
                if name not in files:
                    problems.append(f"{view.relative_to(root)}:{number}: no icon named {name!r}")

print("\n".join(problems) or f"{len(files)} icons, each named in the freedesktop style and bundled")
sys.exit(1 if problems else 0)
