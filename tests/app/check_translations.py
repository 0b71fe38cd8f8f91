#!/usr/bin/python3
"""Every text the program shows has a finished translation in both tables.

Runs lupdate over the sources into a scratch table and checks that each text it finds is in
kelvane_ko.ts and kelvane_en.ts with a finished, non-empty translation (all plural forms). A text
lupdate cannot see would never be checked, so a tr() whose context lupdate cannot tell (in a free
function, or in a class without Q_OBJECT or Q_DECLARE_TR_FUNCTIONS) is a problem too."""
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

root = Path(sys.argv[1])
lupdate = sys.argv[2]


def messages(table):
    found = {}
    for context in ElementTree.parse(table).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            forms = [form.text or "" for form in translation.iter("numerusform")] or [translation.text or ""]
            finished = translation.get("type") not in ("unfinished", "vanished", "obsolete") and all(f.strip() for f in forms)
            found[(name, message.findtext("source"))] = finished
    return found


with tempfile.TemporaryDirectory() as scratch:
    table = Path(scratch) / "sources.ts"
    run = subprocess.run([lupdate, "-silent", "-locations", "none", str(root / "kelvane"), "-ts", str(table)],
                         check=True, capture_output=True, text=True)
    sources = messages(table).keys()

problems = [line for line in (run.stdout + run.stderr).splitlines()
            if "cannot be called without context" in line or "lacks Q_OBJECT macro" in line]
for name in ("kelvane_ko.ts", "kelvane_en.ts"):
    translated = messages(root / "translations" / name)
    problems += [f"{name}: {key[0]}: {key[1]!r} is unfinished" for key, done in translated.items() if not done]
    problems += [f"{name}: {key[0]}: {key[1]!r} has no translation" for key in sources if key not in translated]
print("\n".join(problems) or f"{len(sources)} texts, each translated in both tables")
sys.exit(1 if problems else 0)
