#!/usr/bin/python3
"""Compare as a screen reader walks it, through AT-SPI.

  compare_table.py table NAME ROWS HEADER...
      waits until the table named NAME has ROWS rows and these column headers, and prints each
      row's cells (a row per line, the cells between " | ")
  compare_table.py dialog NAME
      waits until a dialog named NAME is showing
  compare_table.py focused NAME
      waits a moment for the table named NAME to hold the keyboard
  compare_table.py item NAME ROLE
      waits a moment for a showing ROLE ("menu item", ...) named NAME

A command that waits a moment gives up after two seconds, so that the caller can press a key
again; the others wait up to thirty.

Prints what it found and fails when it gives up.
"""
import os
import sys
import time

import pyatspi

# The tree's walk is shared with the other end-to-end tests (no byte code left in the sources).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common"))
from atspi import find, kelvane  # noqa: E402


def table_of(app, name):
    node = find(app, name, ("table",))
    if node is None:
        return None, "no table named %r" % name
    table = node.queryTable()
    headers = [table.getColumnHeader(c).name if table.getColumnHeader(c) else None for c in range(table.nColumns)]
    rows = [[table.getAccessibleAt(r, c).name for c in range(table.nColumns)] for r in range(table.nRows)]
    return (table.nRows, headers, rows), None


def main():
    command = sys.argv[1]
    last = None
    for _ in range(20 if command in ("focused", "item") else 300):
        app = kelvane()
        if app is not None:
            if command == "table":
                found, last = table_of(app, sys.argv[2])
                if found:
                    rows, headers, cells = found
                    last = "%d rows, headers %r" % (rows, headers)
                    if rows == int(sys.argv[3]) and headers == sys.argv[4:]:
                        for row in cells:
                            print(" | ".join(row))
                        return 0
            elif command == "focused":
                node = find(app, sys.argv[2], ("table",))
                if node is not None and node.getState().contains(pyatspi.STATE_FOCUSED):
                    return 0
                last = "the table does not hold the keyboard"
            elif command == "item":
                node = find(app, sys.argv[2], (sys.argv[3],))
                if node is not None and node.getState().contains(pyatspi.STATE_SHOWING):
                    return 0
                last = "no %s named %r showing" % (sys.argv[3], sys.argv[2])
            elif command == "dialog":
                node = find(app, sys.argv[2], ("dialog",))
                if node is not None and node.getState().contains(pyatspi.STATE_SHOWING):
                    return 0
                last = "no dialog named %r showing" % sys.argv[2]
        time.sleep(0.1)
    print("compare_table.py %s: %s" % (" ".join(sys.argv[1:]), last))
    return 1


if __name__ == "__main__":
    sys.exit(main())
