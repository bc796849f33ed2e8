# Sourced by the window benches: start_xvfb [DISPLAY] starts Xvfb on that display, or on the
# first free one from :90, sets `display`, `xvfb` (its pid) and DISPLAY, and waits for it.
start_xvfb() {
  display=${1:-}
  if [ -z "$display" ]; then
    for n in $(seq 90 140); do
      if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
    done
  fi
  [ -n "$display" ] || { echo "no free X display number"; exit 1; }
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$display
  for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
}
