#!/usr/bin/env bash
# A crash of the real program under Xvfb, sent from outside while a decrypted secret is on screen:
# the build with a crash-report address writes a report with the frames of the crash and nothing
# of the secret; the build without one writes nothing; neither leaves a core file.
#   crash_report.sh KELVANE KELVANE_WITH_CRASH_REPORTS DOTENVX
set -euo pipefail
plain="$1" reporting="$2" dotenvx="$3"
source "$(dirname "$0")/../common/desktop_session.sh"
reexec_in_session "$0" "$@"
start_desktop

secret="kv-crash-secret-$$-4711"
mkdir -p "$work/project" "$work/cwd" "$work/home/.local/bin"
ln -s "$dotenvx" "$work/home/.local/bin/dotenvx"
printf 'SECRET=%s\n' "$secret" > "$work/project/.env"
(cd "$work/project" && "$dotenvx" encrypt -f .env -k SECRET >/dev/null)
grep -Eq "^SECRET=\"?encrypted:" "$work/project/.env"
reports="$XDG_DATA_HOME/com.kelvane.app/crash-reports"
# A core file would land here if the program left one.
ulimit -c unlimited

# Starts the program, reveals SECRET in its window, sends the signal; sets $status.
crash() {
  local program="$1" signal="$2"
  (cd "$work/cwd" && exec "$program" "$work/project") >"$work/log" 2>&1 &
  app=$!
  wait_for_window
  "$atspi" press "Decrypt SECRET"
  "$atspi" text "Value of SECRET" "$secret"
  kill "-$signal" "$app"
  status=0
  wait "$app" || status=$?
  app=""
}

for signal in SEGV ABRT; do
  rm -rf "$reports"
  crash "$reporting" "$signal"
  [ "$status" -eq $((128 + $(kill -l "$signal"))) ] || { echo "SIG$signal: exit status $status"; cat "$work/log"; exit 1; }
  report="$(ls "$reports"/*.crash)"
  echo "--- SIG$signal report:"; head -12 "$report"
  grep -qx "signal: SIG$signal" "$report"
  grep -q "^libQt6Core.so.6+0x" "$report"
  grep -q "^kelvane_with_crash_reports+0x[0-9a-f]* main+0x" "$report"
  ! grep -qF "$secret" "$report" || { echo "the report holds the secret"; exit 1; }
  ! sed -n '/^frames:$/,$p' "$report" | grep -q / || { echo "the report names a path"; exit 1; }
  [ -z "$(ls -A "$work/cwd")" ] || { echo "left behind: $(ls -A "$work/cwd")"; exit 1; }
done

# Built without an address: nothing is written.
rm -rf "$reports"
crash "$plain" SEGV
[ "$status" -eq 139 ]
[ ! -e "$reports" ] || { echo "a report without an address: $(ls "$reports")"; exit 1; }
[ -z "$(ls -A "$work/cwd")" ]
echo "no reports, no core files"
