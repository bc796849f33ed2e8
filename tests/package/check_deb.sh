#!/usr/bin/env bash
# Makes the Debian package from a build folder with CPack and checks it: its control
# fields (the library dependencies found by dpkg-shlibdeps), its files, and lintian
# without an error.
#   tests/package/check_deb.sh BUILD_DIR
set -euo pipefail
cd "$1"
rm -f fennigold_*.deb
cpack -G DEB >/dev/null
deb=$(ls fennigold_*.deb)
fail() { echo "package: $*"; exit 1; }

info=$(dpkg-deb --info "$deb")
for field in "Package: fennigold" "Section: games" "Depends: .*libsdl2-2.0-0" "Depends: .*libcurl4" \
             "Depends: .*libcairo2" "Depends: .*fonts-lato"; do
  grep -Eq "^ $field" <<<"$info" || fail "no \"$field\" in the control file"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in usr/games/fennigold usr/games/fennigold-math usr/share/fennigold/settings/fennigold.json \
            usr/share/fennigold/images/background.png usr/share/fennigold/sounds/ \
            usr/share/applications/org.fennigold.Fennigold.desktop \
            usr/share/metainfo/org.fennigold.Fennigold.metainfo.xml \
            usr/share/icons/hicolor/48x48/apps/org.fennigold.Fennigold.png \
            usr/share/icons/hicolor/scalable/apps/org.fennigold.Fennigold.svg \
            usr/share/man/man6/fennigold.6.gz usr/share/doc/fennigold/copyright usr/share/doc/fennigold/changelog.gz; do
  grep -qx "./$path" <<<"$contents" || fail "no $path in the package"
done

status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
grep -v "running with root privileges" <<<"$report" || true
[ "$status" -eq 0 ] || fail "lintian reports an error"
echo "package: $deb ok"
