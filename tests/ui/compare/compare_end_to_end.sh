#!/usr/bin/env bash
# Compare in the real program under Xvfb, as a screen reader meets it: Ctrl+3 shows the open
# file beside the env files of its folder (not the keys file, not another folder's file) as a
# table whose rows, columns and headers AT-SPI reports; the menu key and Down, Return open
# "Update .env.example", a dialog named so.
set -euo pipefail
kelvane="$1"
here="$(dirname "$0")"
source "$here/../../common/desktop_session.sh"
reexec_in_session "$0" "$@"
start_desktop
mkdir -p "$work/project/apps/web"
printf '# Database\nDB_HOST=localhost\n# Pool size per worker\nDB_POOL=10\n\n# Stripe\nSTRIPE_KEY=sk_test_1\n' > "$work/project/.env"
printf '# Database\nDB_HOST=\n\n# Stripe\nSTRIPE_KEY=\n' > "$work/project/.env.example"
printf 'DOTENV_PRIVATE_KEY=0123\n' > "$work/project/.env.keys"
printf 'WEB=1\n' > "$work/project/apps/web/.env"

"$kelvane" "$work/project" >"$work/log" 2>&1 &
app=$!
wait_for_window

# Without a window manager keys go to the window under the pointer; a key pressed before the
# window takes keys is pressed again.
xdotool mousemove --window "$window" 700 450
for _ in $(seq 15); do
  xdotool key ctrl+3 2>/dev/null
  /usr/bin/python3 "$here/compare_table.py" focused "Keys of the compared files" && break
done
/usr/bin/python3 "$here/compare_table.py" table "Keys of the compared files" 3 Key .env .env.example \
  || { cat "$work/log"; exit 1; }

# The keyboard is on a cell: the menu key opens its column's menu, whose second item brings the
# example in step.
for _ in $(seq 15); do
  xdotool key Menu 2>/dev/null
  /usr/bin/python3 "$here/compare_table.py" item "Update .env.example" "menu item" && break
done
xdotool key Down Return 2>/dev/null
/usr/bin/python3 "$here/compare_table.py" dialog "Update .env.example" || { cat "$work/log"; exit 1; }
echo "Compare is a table, its sheet a named dialog"
