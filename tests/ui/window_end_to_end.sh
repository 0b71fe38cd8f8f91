#!/usr/bin/env bash
# The real program under Xvfb, driven by the keyboard and the accessibility tree only. In the form:
# Ctrl+F opens the filter, Return goes to the first key, Tab to its value, typing changes it, Tab
# on to the blank row, typing adds an entry. Then the "Text" switch is pressed through AT-SPI and
# Ctrl+End and typing add a line to the raw text. The file on disk must hold every edit.
set -euo pipefail
kelvane="$1"
for tool in Xvfb xdotool dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/bootstrap installs it)"; exit 1; }
done
# The accessibility bus needs a session bus of its own.
if [ -z "${KELVANE_E2E_SESSION:-}" ]; then
  KELVANE_E2E_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

work="$(mktemp -d)"
display=":$((200 + $$ % 500))"
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/home" "$work/project" "$work/runtime"
chmod 700 "$work/runtime"
printf '# Settings\nA=1\n' > "$work/project/.env"

Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/runtime" QT_QUICK_BACKEND=software QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

"$kelvane" "$work/project" >"$work/log" 2>&1 &
app=$!
window=""
for _ in $(seq 100); do
  window="$(xdotool search --name 'Kelvane' 2>/dev/null | head -1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window"; cat "$work/log"; exit 1; }
sleep 1

# Waits until the file holds a line; fails with the file and the log otherwise.
expect_line() {
  for _ in $(seq 100); do
    grep -qx "$1" "$work/project/.env" && return 0
    sleep 0.1
  done
  echo "the file does not hold '$1'; it holds:"; cat "$work/project/.env"; cat "$work/log"; exit 1
}

# Without a window manager keys go to the window under the pointer.
xdotool mousemove --window "$window" 700 450
xdotool key ctrl+f 2>/dev/null
sleep 1 # the filter field takes the focus (slower while other tests run)
xdotool key Return 2>/dev/null
sleep 0.5
xdotool key Tab End 2>/dev/null
xdotool type --delay 20 "2" 2>/dev/null
xdotool key Tab 2>/dev/null
xdotool type --delay 20 "NEW" 2>/dev/null
xdotool key Tab 2>/dev/null
xdotool type --delay 20 "v" 2>/dev/null
expect_line 'A=12'
expect_line 'NEW=v'

# The "Text" switch, pressed through the accessibility tree.
/usr/bin/python3 - <<'PY'
import sys, time
import pyatspi

def find(node, name, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if node.name == name and node.getRoleName() in ("radio button", "check box", "push button", "toggle button"):
            return node
        children = list(node)
    except Exception:
        return None
    for child in children:
        found = find(child, name, depth + 1)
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

for _ in range(100):
    apps = [a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == "Kelvane" and a.childCount > 0]
    button = find(apps[0], "Text") if apps else None
    if button:
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press") if "Press" in names else 0)
        sys.exit(0)
    time.sleep(0.1)
print("no Text switch in the accessibility tree:")
dump(pyatspi.Registry.getDesktop(0))
sys.exit(1)
PY
sleep 1
xdotool key ctrl+End 2>/dev/null
xdotool type --delay 20 "TYPED=yes" 2>/dev/null
expect_line 'TYPED=yes'
expect_line 'A=12'
echo "saved: $(tr '\n' '|' < "$work/project/.env")"
