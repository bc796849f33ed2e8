#!/usr/bin/env bash
# A new player's way in, as the README tells it: scripts/play on a machine without a
# display, then the README's own install line into a temporary prefix, then the
# installed game, which must run, stripped, from there.
#   tests/install/play_then_install.sh                reuses the checkout's build/: every
#       file that the install copies out of it is deleted first, so that scripts/play has
#       to make each one again, as in a fresh clone, without building the game anew
#   tests/install/play_then_install.sh --fresh-clone  a clone of the checkout (HEAD with
#       the changes not yet committed) whose build/ starts empty
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/fg-play-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "play then install: $*"; exit 1; }

checkout=$src
if [ "${1:-}" = "--fresh-clone" ]; then
  checkout=$work/clone
  git clone -q "$src" "$checkout"
  changes=$(git -C "$src" stash create)
  if [ -n "$changes" ]; then
    git -C "$checkout" fetch -q "$src" "$changes"
    git -C "$checkout" checkout -q FETCH_HEAD
  fi
elif [ -f "$src/build/cmake_install.cmake" ]; then
  # What the install rules of build/ itself copy out of it; not those of the build
  # folders inside it (build/asan, build/fuzz, ...), each with a cache of its own.
  python3 - "$src/build" <<'EOF' | xargs -r rm -f
import pathlib, re, sys
build = pathlib.Path(sys.argv[1])
nested = [cache.parent for cache in build.glob("*/**/CMakeCache.txt")]
inside = lambda path: any(folder in path.parents for folder in nested)
for script in build.rglob("cmake_install.cmake"):
    if not inside(script):
        for rule in re.findall(r"file\(INSTALL (.*?)\)", script.read_text(), re.S):
            for path in re.findall(r'"(%s/[^"]*)"' % re.escape(str(build)), rule):
                if not inside(pathlib.Path(path)):
                    print(path)
EOF
fi
cd "$checkout"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY scripts/play --offline >"$work/play.out" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "scripts/play without a display ended well"
tail -n 1 "$work/play.out" | grep -q -- "--headless" || fail "no line naming the headless mode: $(tail -n 5 "$work/play.out")"

# The README's install line, with the temporary prefix for its ~/.local.
line=$(grep -m1 -E '^    cmake --install build' README.md | sed -e 's/#.*//' -e 's/^ *//')
[ -n "$line" ] || fail "no install line in the README"
prefix=$work/prefix
eval "${line//\~\/.local/$prefix}" >"$work/install.out" 2>&1 || fail "\"$line\" failed: $(tail -n 5 "$work/install.out")"

game=$prefix/bin/fennigold
for program in "$game" "$prefix/bin/fennigold-math"; do
  [ -x "$program" ] || fail "$program is not installed"
  ! readelf -S "$program" | grep -q '\.debug_\|\.symtab' || fail "$program is not stripped"
done
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
reply=$(printf '%s\n' '{"cmd":"advance","ms":1000}' '{"cmd":"state"}' |
        XDG_DATA_HOME="$work/xdg" "$game" --headless --driver --now 1700000000) || fail "the installed game failed"
grep -q '"scene":"mainmenu"' <<<"$reply" || fail "the installed game shows no main menu: $reply"
echo "play then install: ok ($(du -h "$game" | cut -f1) game)"
