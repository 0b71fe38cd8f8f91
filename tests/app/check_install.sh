#!/usr/bin/env bash
# Installs the build into a fresh prefix, validates the desktop files there and starts the
# installed programs from it.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'kill "${app:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/kelvane bin/kelvane-cli share/applications/com.kelvane.app.desktop share/metainfo/com.kelvane.app.metainfo.xml \
            share/mime/packages/kelvane-dotenv.xml share/icons/hicolor/scalable/apps/com.kelvane.app.svg; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/com.kelvane.app.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/com.kelvane.app.metainfo.xml" >/dev/null
/usr/bin/python3 -c 'import sys, xml.dom.minidom; [xml.dom.minidom.parse(f) for f in sys.argv[1:]]' \
  "$prefix/share/mime/packages/kelvane-dotenv.xml" "$prefix/share/icons/hicolor/scalable/apps/com.kelvane.app.svg"
ls "$prefix"/share/kelvane/Skills/*/SKILL.md >/dev/null

# The installed programs run from the prefix.
"$prefix/bin/kelvane-cli" --help >/dev/null
mkdir -p "$work/home" "$work/runtime" "$work/project"
chmod 700 "$work/runtime"
printf 'A=1\n' > "$work/project/.env"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/runtime" \
  QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software "$prefix/bin/kelvane" "$work/project" >"$work/log" 2>&1 &
app=$!
for _ in $(seq 100); do
  [ -S "$work/runtime/kelvane-instance" ] && break
  kill -0 "$app" 2>/dev/null || { echo "the installed kelvane ended"; cat "$work/log"; exit 1; }
  sleep 0.1
done
[ -S "$work/runtime/kelvane-instance" ] || { echo "the installed kelvane did not start"; cat "$work/log"; exit 1; }
echo "installed and started from $prefix"
