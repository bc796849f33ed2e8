#!/usr/bin/env bash
# Makes the Debian package from a build folder with CPack and checks it: its control
# fields (the library dependencies found by dpkg-shlibdeps), its files, its conffile, and
# lintian without an error or a sign of missing hardening or stripping.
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
            usr/share/man/man6/fennigold.6.gz usr/share/doc/fennigold/copyright usr/share/doc/fennigold/changelog.gz \
            etc/fennigold/settings.json; do
  grep -qx "./$path" <<<"$contents" || fail "no $path in the package"
done

# The operator's settings: a conffile with the backend off and no address.
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/fennigold/settings.json ||
  fail "/etc/fennigold/settings.json is no conffile"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./etc/fennigold/settings.json |
  python3 -c 'import json, sys; b = json.load(sys.stdin)["backend"]; sys.exit(1 if b["enabled"] or b["url"] else 0)' ||
  fail "the operator's settings have a backend"

status=0
report=$(lintian -I --fail-on error "$deb" 2>&1) || status=$?
grep -v "running with root privileges" <<<"$report" || true
[ "$status" -eq 0 ] || fail "lintian reports an error"
# Built with Debian's hardening flags and stripped as dh_strip strips.
for tag in hardening-no-bindnow hardening-no-fortify-functions hardening-no-relro hardening-no-pie binary-has-unneeded-section; do
  ! grep -q "$tag" <<<"$report" || fail "lintian: $tag"
done
echo "package: $deb ok"
