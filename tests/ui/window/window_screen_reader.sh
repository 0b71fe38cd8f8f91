#!/usr/bin/env bash
# What a screen reader is told, read through AT-SPI from the real program under Xvfb: the file
# tabs in their page tab list at their places (also after the sidebar went to another project
# and back), a button when they do not all fit, the sidebar's rows selected, expanded or collapsed
# and told apart by their folders, the menu titles as menus of the one menu bar, the menus and the
# Duplicate sheet named, and news (the leak banner, a file added to .gitignore, a copied value,
# the filter's and the find bar's counts) said by an alert that appears.
set -euo pipefail
kelvane="$1"
source "$(dirname "$0")/../../common/desktop_session.sh"
reexec_in_session "$0" "$@"
start_desktop
# What a screen reader hears as it happens: the focus moving, alerts appearing.
touch "$work/heard"
"$atspi" listen "$work/heard" >/dev/null 2>&1 &
listener=$!
trap 'kill "$listener" 2>/dev/null || true; stop_desktop' EXIT
# Two projects of one name; the second a repository that does not ignore its files.
mkdir -p "$work/other/project/web" "$work/project"
printf 'Y=1\n' > "$work/other/project/.env"
printf 'W=1\n' > "$work/other/project/web/.env"
printf 'A=1\nBETA=2\n' > "$work/project/.env"
printf 'A=\nBETA=\n' > "$work/project/.env.example"
printf 'A=1\n' > "$work/project/.env.local"
git init -q "$work/project"

"$kelvane" "$work/other/project" "$work/project" >"$work/log" 2>&1 &
app=$!
wait_for_window
# Without a window manager keys go to the window under the pointer.
xdotool mousemove --window "$window" 700 450

# The leak banner is an alert, shown as the file opens.
"$atspi" announced "Git does not ignore this file"
tabs=(".env (not ignored by git)" ".env.example" ".env.local (not ignored by git)")
"$atspi" holds Files "page tab list" "${tabs[@]}"

# The sidebar: the project of the same name told apart by its folder; pressed, it is selected,
# and expanded (it holds a folder); Left collapses it.
"$atspi" described "Project project" "list item" "$work/other/project"
"$atspi" press "Project project"
"$atspi" is "Project project" "list item" selected focused expandable expanded
xdotool key Left
"$atspi" is "Project project" "list item" selected collapsed '!expanded'
# The arrow keys move the focus a screen reader follows along the rows (the list keeps the
# keyboard's); Return selects the repository: its tabs in their order again, at their places.
xdotool key Down
"$atspi" heard "$work/heard" focus "Project project (.env: not ignored by git"
xdotool key Return
"$atspi" is ".env (not ignored by git)" "page tab" selected
"$atspi" holds Files "page tab list" "${tabs[@]}"

# File, Edit, View and Help are menus of the one menu bar; an open menu is named.
"$atspi" holds "" "menu bar" File Edit View Help
"$atspi" is Help "popup menu" showing
xdotool key alt+e
"$atspi" holds Edit "popup menu" Undo
xdotool key Escape
"$atspi" hides "Undo"

# A tab's menu is named after its file; its Duplicate opens a named dialog.
"$atspi" press ".env.local (not ignored by git)"
"$atspi" is ".env.local (not ignored by git)" "page tab" selected focused
xdotool key Menu
"$atspi" holds ".env.local" "popup menu" "Show in File Manager" Duplicate Delete
"$atspi" press Duplicate
"$atspi" is "Duplicate File" dialog showing
xdotool key Escape
"$atspi" hides "Name of the copy"

# News: the banner's mend, a copied value, the filter's count.
"$atspi" press "Add to .gitignore"
"$atspi" heard "$work/heard" alert ".env.local was added to .gitignore."
"$atspi" press ".env (not ignored by git)"
"$atspi" is ".env (not ignored by git)" "page tab" selected focused
xdotool key ctrl+f
"$atspi" is "Filter keys and values" text focused
xdotool type --delay 20 "BET"
"$atspi" heard "$work/heard" alert "1 match"
xdotool key Return Tab
"$atspi" is "Value of BETA" text focused
xdotool key ctrl+shift+c
"$atspi" heard "$work/heard" alert "Value copied."
# The raw text's find bar says its count too.
"$atspi" press Text
"$atspi" is "Raw text" text focused
xdotool key ctrl+f
"$atspi" is Find text focused
xdotool type --delay 20 "BETA"
"$atspi" heard "$work/heard" alert "1 of 1"
xdotool key Escape

# More tabs than fit: a button says so, and its menu holds every file.
for name in a b c d e f g h i j k l; do printf 'A=1\n' > "$work/project/.env.$name"; done
"$atspi" press "All files"
"$atspi" holds "All files" "popup menu" ".env" ".env.a" ".env.l"
