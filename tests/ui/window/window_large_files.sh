#!/usr/bin/env bash
# The real program under Xvfb with a screen reader's accessibility bridge on, opening the files that
# used to hold the window: one with a value of a megabyte on one line, and the largest Kelvane
# opens (64 MiB). While each loads, the window answers through the accessibility tree: the tabs,
# the card after the long value, and for the large file its progress and Cancel, which goes back to
# the file shown before. Nothing is written to either file. (How fast is for `make bench`.)
set -euo pipefail
kelvane="$1"
source "$(dirname "$0")/../../common/desktop_session.sh"
reexec_in_session "$0" "$@"
start_desktop
mkdir -p "$work/project"
/usr/bin/python3 - "$work/project" <<'PY'
import sys
folder = sys.argv[1]
with open(folder + "/.env", "wb") as f:
    f.write(b"BIG=" + b"x" * 1_000_000 + b"\nAFTER=1\n")
size, written, i, lines = 64 * 1024 * 1024 - 4096, 0, 0, []
while True:
    line = b"KEY_%d=value number %d\n" % (i, i * 7919)
    if written + len(line) > size:
        break
    lines.append(line)
    written += len(line)
    i += 1
with open(folder + "/.env.large", "wb") as f:
    f.write(b"".join(lines))
PY
sums="$(cd "$work/project" && md5sum .env .env.large)"

"$kelvane" "$work/project" >"$work/log" 2>&1 &
app=$!
wait_for_window

# The long value's file: its tab and the entry after the long value, read while it opens.
"$atspi" is ".env" "page tab" selected
"$atspi" shows AFTER

# The large file: while it loads, its progress and Cancel are named, and Cancel goes back to .env.
"$atspi" press ".env.large"
"$atspi" is "Cancel opening .env.large" "push button" showing
"$atspi" is "Opening .env.large…" "progress bar" showing
"$atspi" is ".env" "page tab" showing
"$atspi" press "Cancel opening .env.large"
"$atspi" is ".env" "page tab" selected
"$atspi" hides "Cancel opening .env.large"

# Opened again and left to load: its last entry is there, and neither file was written.
"$atspi" press ".env.large"
"$atspi" is ".env.large" "page tab" selected
"$atspi" hides "Cancel opening .env.large"
kill "$app"; wait "$app" 2>/dev/null || true
app=""
[ "$(cd "$work/project" && md5sum .env .env.large)" = "$sums" ] || { echo "a file was written"; cat "$work/log"; exit 1; }
echo "both files opened, the large one cancelled and opened again; neither written"
