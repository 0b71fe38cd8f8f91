#!/usr/bin/python3
"""The Kelvane window's accessibility tree, as a screen reader or a test robot sees it.

  atspi.py press NAME        presses the button, switch, check box, tab, row or menu item named NAME
  atspi.py text NAME VALUE   waits until the text field named NAME holds VALUE
  atspi.py shows TEXT        waits until a control's name or text holds TEXT
  atspi.py hides TEXT        waits until no control's name or text holds TEXT
  atspi.py is NAME ROLE [STATE | !STATE ...]
                             waits until a control named NAME has the role and the states
                             (AT-SPI names: "page tab", "selected", "!enabled", "!showing")
  atspi.py described NAME ROLE TEXT
                             waits until a control named NAME with the role has a description
                             holding TEXT
  atspi.py announced TEXT    waits until an alert a screen reader reads out as it appears (an
                             "alert" that is showing) holds TEXT
  atspi.py listen FILE        writes what a screen reader hears into FILE, a line each: "focus
                             NAME" as the focus moves, "alert NAME" as an alert appears
                             (until killed, or after three minutes)
  atspi.py heard FILE KIND TEXT
                             waits until FILE holds a line of that kind whose name holds TEXT
  atspi.py holds NAME ROLE CHILD...
                             waits until a control named NAME with the role holds the named
                             children in this order, each knowing it as its parent and its
                             place in it

Waits up to thirty seconds for the control (a loaded machine is slow); prints the tree and fails when it never appears.
"""
import sys
import time

import pyatspi

CONTROLS = ("radio button", "check box", "push button", "toggle button", "page tab", "list item", "menu item")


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


def find_all(node, role, depth=0):
    """Every node of the role below the node."""
    if node is None or depth > 40:
        return []
    try:
        found = [node] if node.getRoleName() == role else []
        children = list(node)
    except Exception:
        return []
    for child in children:
        found += find_all(child, role, depth + 1)
    return found


def holds_in_order(node, names):
    """The node's children named in `names` come in that order, and each child names the node
    as its parent and its own place among the node's children."""
    try:
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
        for place, child in enumerate(children):
            if child.getIndexInParent() != place or child.parent is None or child.parent.name != node.name \
                    or child.parent.getRoleName() != node.getRoleName():
                return False
        return [c.name for c in children if c.name in names] == names
    except Exception:
        return False


def has_states(node, wanted):
    states = {pyatspi.stateToString(s) for s in node.getState().getStates()}
    return all((w[1:] not in states) if w.startswith("!") else (w in states) for w in wanted)


def listen(path):
    from gi.repository import GLib

    def heard(event):
        try:
            if not event.detail1 or "property-change" in event.type:
                return
            kind = "alert" if event.type.endswith(":showing") else "focus"
            if kind == "alert" and event.source.getRoleName() != "alert":
                return
            with open(path, "a") as out:
                out.write(f"{kind} {event.source.name}\n")
        except Exception:
            pass  # an object gone by the time it is asked about

    # Name changes are listened to as well: they keep the names the events are read with fresh.
    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused", "object:state-changed:showing",
                                           "object:property-change:accessible-name")
    GLib.timeout_add_seconds(180, pyatspi.Registry.stop)
    pyatspi.Registry.start()
    return 0


def main():
    command, name = sys.argv[1], sys.argv[2]
    if command == "listen":
        return listen(name)
    for _ in range(300):
        if command == "is":
            node = find(kelvane(), name, (sys.argv[3],))
            if node and has_states(node, sys.argv[4:]):
                return 0
        elif command == "described":
            node = find(kelvane(), name, (sys.argv[3],))
            if node and sys.argv[4] in (node.description or ""):
                return 0
        elif command == "announced":
            for alert in find_all(kelvane(), "alert"):
                try:
                    if name in (alert.name or "") and has_states(alert, ["showing"]):
                        return 0
                except Exception:
                    pass
        elif command == "heard":
            try:
                with open(name) as lines:
                    if any(line.startswith(sys.argv[3] + " ") and sys.argv[4] in line for line in lines):
                        return 0
            except FileNotFoundError:
                pass
        elif command == "holds":
            for node in find_all(kelvane(), sys.argv[3]):
                if node.name == name and holds_in_order(node, sys.argv[4:]):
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
    if command == "heard":
        print(f"'{sys.argv[4]}' was never heard ({' '.join(sys.argv[1:])}); what was heard:")
        with open(name) as lines:
            print(lines.read())
        return 1
    print(f"'{name}' never appeared in the accessibility tree as asked ({' '.join(sys.argv[1:])}):")
    dump(pyatspi.Registry.getDesktop(0))
    return 1


if __name__ == "__main__":
    sys.exit(main())
