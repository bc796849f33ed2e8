#!/usr/bin/env bash
# Installs the build into a temporary prefix, then runs the installed game from another
# working directory, started from PATH: a smoke run and a driver session, which must find
# the data under the prefix and keep the documents under $XDG_DATA_HOME/fennigold. Checks
# the desktop entry, the AppStream metadata, the icons and the manual page.
#   install_test.sh CMAKE BUILD_DIR WORK_DIR
set -euo pipefail
cmake=$1
build=$2
work=$3
rm -rf "$work"
mkdir -p "$work/elsewhere" "$work/xdg"
prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "install: $*"; exit 1; }

cd "$work/elsewhere"
export XDG_DATA_HOME="$work/xdg" PATH="$prefix/bin:$PATH"
fennigold --headless || fail "the smoke run failed"
reply=$(printf '%s\n' '{"cmd":"advance","ms":1000}' '{"cmd":"state"}' | fennigold --headless --driver --now 1700000000)
printf '%s\n' "$reply" | sed -n 2p | grep -q '"scene":"mainmenu"' || fail "no main menu: $reply"
[ -f "$XDG_DATA_HOME/fennigold/upgradetime.json" ] || fail "no documents under \$XDG_DATA_HOME/fennigold"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into its working directory"
fennigold-math --help >/dev/null || fail "fennigold-math does not run"

# The settings it reads are the installed ones: spoilt, they stop the game and are named.
echo "spoilt" > "$prefix/share/fennigold/settings/fennigold.json"
if fennigold --headless 2>"$work/err"; then fail "spoilt settings accepted"; fi
grep -qF "$prefix/share/fennigold/settings/fennigold.json" "$work/err" || fail "other settings read: $(cat "$work/err")"

desktop-file-validate "$prefix/share/applications/org.fennigold.Fennigold.desktop"
grep -qx 'Categories=Game;' "$prefix/share/applications/org.fennigold.Fennigold.desktop" || fail "not a game"
appstreamcli validate --no-net "$prefix/share/metainfo/org.fennigold.Fennigold.metainfo.xml" >"$work/appstream" ||
  fail "AppStream: $(cat "$work/appstream")"
for size in 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/org.fennigold.Fennigold.png"
  dims=$(python3 -c 'import struct, sys; d = open(sys.argv[1], "rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8] == b"\x89PNG\r\n\x1a\n" else "none")' "$icon")
  [ "$dims" = "${size}x${size}" ] || fail "icon $size is $dims"
done
[ -s "$prefix/share/icons/hicolor/scalable/apps/org.fennigold.Fennigold.svg" ] || fail "no scalable icon"
gzip -dc "$prefix/share/man/man6/fennigold.6.gz" | grep -q '^\.TH FENNIGOLD 6' || fail "no manual page"
echo "install: ok"
