#!/usr/bin/env bash
# The real program under Xvfb, driven by the keyboard and the accessibility tree only. In the form:
# Ctrl+F opens the filter, Return goes to the first key, Tab to its value, typing changes it, Tab
# past the card's delete button on to the blank row, typing adds an entry. Then the "Text" switch
# is pressed through AT-SPI and Ctrl+End and typing add a line to the raw text. Last, Ctrl+3
# compares the files and the menu key and Return add the key the example has and the file lacks;
# the banner's "Add to .gitignore" (the project is a repository) puts the file in .gitignore. The
# file on disk must hold every edit. Then "Hide Values", pressed through AT-SPI, leaves a screen
# reader no value to read, also after a restart.
set -euo pipefail
kelvane="$1"
source "$(dirname "$0")/../../common/desktop_session.sh"
reexec_in_session "$0" "$@"
start_desktop
mkdir -p "$work/project"
printf '# Settings\nA=1\n' > "$work/project/.env"
printf '# Settings\nA=\n\n# from the example\nFROM_EXAMPLE=\n' > "$work/project/.env.example"
git init -q "$work/project"

"$kelvane" "$work/project" >"$work/log" 2>&1 &
app=$!
wait_for_window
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
xdotool key Tab Tab 2>/dev/null
xdotool type --delay 20 "NEW" 2>/dev/null
xdotool key Tab 2>/dev/null
xdotool type --delay 20 "v" 2>/dev/null
expect_line 'A=12'
expect_line 'NEW=v'

# What a screen reader is told: the file tab is a selected page tab named with what would leak
# it (the project is a repository that does not ignore it), the editor switch a pair of
# radio buttons, a menu title (a menu) has no "&", and a menu item that cannot act is not enabled.
"$atspi" is ".env (not ignored by git)" "page tab" selected showing
"$atspi" is Form "radio button" checked
"$atspi" is Help "popup menu"
xdotool key alt+h 2>/dev/null
"$atspi" is "Check for Updates…" "menu item" '!enabled' '!sensitive' showing
"$atspi" is "About Kelvane" "menu item" enabled
xdotool key Escape 2>/dev/null
sleep 0.5

# The "Text" switch, pressed through the accessibility tree.
"$atspi" press Text
sleep 1
xdotool key ctrl+End 2>/dev/null
xdotool type --delay 20 "TYPED=yes" 2>/dev/null
expect_line 'TYPED=yes'
expect_line 'A=12'

# The files side by side: the cell says what the file lacks; the column's menu adds it.
xdotool key ctrl+3 2>/dev/null
sleep 1
"$atspi" is "FROM_EXAMPLE in .env: Missing" "table cell" showing
xdotool key Menu 2>/dev/null
sleep 0.5
xdotool key Return 2>/dev/null
sleep 1
"$atspi" is "Add FROM_EXAMPLE" "check box" checked
xdotool key Return 2>/dev/null
expect_line 'FROM_EXAMPLE='
expect_line '# from the example'
expect_line 'A=12'
echo "saved: $(tr '\n' '|' < "$work/project/.env")"

# Git would publish .env: the banner's button, pressed through the accessibility tree.
"$atspi" press "Add to .gitignore"
for _ in $(seq 50); do
  grep -qx '/.env' "$work/project/.gitignore" 2>/dev/null && break
  sleep 0.1
done
grep -qx '/.env' "$work/project/.gitignore" || { echo "the banner did not add .env to .gitignore"; cat "$work/log"; exit 1; }

# Hide Values: a value a screen reader could read before is gone from the whole tree, and stays
# gone after a restart (the toggle is remembered); the file keeps it.
printf '\nTOKEN=zq-secret-93\n' >> "$work/project/.env"
xdotool key ctrl+1 2>/dev/null
"$atspi" shows zq-secret-93
"$atspi" press "Hide Values"
"$atspi" is "Hide Values" "check box" checked
"$atspi" hides zq-secret-93
"$atspi" shows "Values are hidden"
kill "$app"; wait "$app" 2>/dev/null || true
"$kelvane" "$work/project" >"$work/log" 2>&1 &
app=$!
wait_for_window
"$atspi" is "Hide Values" "check box" checked
"$atspi" shows TOKEN
"$atspi" hides zq-secret-93
expect_line 'TOKEN=zq-secret-93'
