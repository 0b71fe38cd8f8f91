#!/usr/bin/env bash
# The real program under Xvfb, driven by the keyboard only: Ctrl+F opens the raw text with its
# find bar, Escape returns to the text, Ctrl+End and typing add a line; the file on disk must
# hold it after the autosave.
set -euo pipefail
kelvane="$1"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/bootstrap installs it)"; exit 1; }
done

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
export XDG_RUNTIME_DIR="$work/runtime" QT_QUICK_BACKEND=software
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
# Without a window manager keys go to the window under the pointer.
xdotool mousemove --window "$window" 700 450
xdotool key ctrl+f 2>/dev/null
sleep 0.3
xdotool key Escape ctrl+End 2>/dev/null
xdotool type --delay 20 "TYPED=yes" 2>/dev/null
for _ in $(seq 100); do
  grep -q '^TYPED=yes$' "$work/project/.env" && break
  sleep 0.1
done
if ! grep -q '^TYPED=yes$' "$work/project/.env"; then
  echo "the edit was not saved; the file holds:"; cat "$work/project/.env"; cat "$work/log"; exit 1
fi
grep -q '^A=1$' "$work/project/.env"
echo "saved: $(tr '\n' '|' < "$work/project/.env")"
