# Sourced by the tests that run the real program: a private X server (Xvfb), a private home and
# runtime folder, and the accessibility bus. The caller runs under dbus-run-session (the
# accessibility bus needs a session bus of its own); see `reexec_in_session`.
#   start_desktop      makes $work (removed at exit) and starts Xvfb
#   wait_for_window    waits for a Kelvane window; sets $window
atspi="$(dirname "${BASH_SOURCE[0]}")/atspi.py"

reexec_in_session() {
  for tool in Xvfb xdotool dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/bootstrap installs it)"; exit 1; }
  done
  if [ -z "${KELVANE_TEST_SESSION:-}" ]; then
    KELVANE_TEST_SESSION=1 exec dbus-run-session -- "$@"
  fi
}

stop_desktop() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}

start_desktop() {
  work="$(mktemp -d)"
  trap stop_desktop EXIT
  mkdir -p "$work/home" "$work/runtime"
  chmod 700 "$work/runtime"
  # Xvfb picks a free display itself and names it once it accepts connections; it is not reset
  # when its last client leaves (a program started again right after one quits would find none).
  Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
  local display=":$(head -1 "$work/display")"
  export DISPLAY="$display" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
  export XDG_RUNTIME_DIR="$work/runtime" QT_QUICK_BACKEND=software QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

wait_for_window() {
  window=""
  for _ in $(seq 300); do
    window="$(xdotool search --name 'Kelvane' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  echo "no window"; cat "$work/log" 2>/dev/null; exit 1
}
