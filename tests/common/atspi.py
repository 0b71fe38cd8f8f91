#!/usr/bin/python3
"""The Kelvane window's accessibility tree, as a screen reader or a test robot sees it.

  atspi.py press NAME        presses the button, switch, check box or tab named NAME
  atspi.py text NAME VALUE   waits until the text field named NAME holds VALUE
  atspi.py shows TEXT        waits until a control's name or text holds TEXT
  atspi.py hides TEXT        waits until no control's name or text holds TEXT
  atspi.py is NAME ROLE [STATE | !STATE ...]
                             waits until a control named NAME has the role and the states
                             (AT-SPI names: "page tab", "selected", "!enabled", "!showing")

Waits up to thirty seconds for the control (a loaded machine is slow); prints the tree and fails when it never appears.
"""
import sys
import time

import pyatspi

CONTROLS = ("radio button", "check box", "push button", "toggle button", "page tab")


def find(node, name, roles, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if node.name == name and (not roles or node.getRoleName() in roles):
            return node
        children = list(node)
    except Exception:
        return None
    for child in children:
        found = find(child, name, roles, depth + 1)
        if found:
            return found
    return None


def dump(node, depth=0):
    try:
        print("  " * depth + node.getRoleName() + " " + repr(node.name))
        for child in node:
            dump(child, depth + 1)
    except Exception as error:
        print("  " * depth + "?", error)


def kelvane():
    apps = [a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == "Kelvane" and a.childCount > 0]
    return apps[0] if apps else None


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return None


def everything(node, depth=0):
    """The names and texts of the node and all below it."""
    if node is None or depth > 40:
        return []
    try:
        found = [node.name or "", text_of(node) or ""]
        children = list(node)
    except Exception:
        return []
    for child in children:
        found += everything(child, depth + 1)
    return found


def has_states(node, wanted):
    states = {pyatspi.stateToString(s) for s in node.getState().getStates()}
    return all((w[1:] not in states) if w.startswith("!") else (w in states) for w in wanted)


def main():
    command, name = sys.argv[1], sys.argv[2]
    for _ in range(300):
        if command == "is":
            node = find(kelvane(), name, (sys.argv[3],))
            if node and has_states(node, sys.argv[4:]):
                return 0
        elif command in ("shows", "hides"):
            app = kelvane()
            held = app is not None and any(name in text for text in everything(app))
            if app is not None and held == (command == "shows"):
                return 0
        elif command == "press":
            control = find(kelvane(), name, CONTROLS)
            if control:
                action = control.queryAction()
                names = [action.getName(i) for i in range(action.nActions)]
                action.doAction(names.index("Press") if "Press" in names else 0)
                return 0
        else:
            field = find(kelvane(), name, ())
            if field and text_of(field) == sys.argv[3]:
                return 0
        time.sleep(0.1)
    print(f"'{name}' never appeared in the accessibility tree as asked ({' '.join(sys.argv[1:])}):")
    dump(pyatspi.Registry.getDesktop(0))
    return 1


sys.exit(main())
