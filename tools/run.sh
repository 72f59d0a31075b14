#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Velkrin and starts it. Installs missing Debian packages first.
#
#   bash tools/run.sh          the desktop program
#   bash tools/run.sh --web    the page, served on 127.0.0.1 only (port 8080, or $VELKRIN_PORT)
#   bash tools/run.sh --windows  the Windows program, cross-built and started under Wine
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --web ]; then
  bash tools/install-deps.sh run emscripten python3
  cmake --preset web >/dev/null
  cmake --build --preset web
  port=${VELKRIN_PORT:-8080}
  echo "Velkrin's page is in build/web/site, a static folder any web server can serve."
  # The standard library's server, with a plain word where the port is taken instead of a traceback.
  exec python3 -c '
import errno, functools, http.server, sys
port = int(sys.argv[1])
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[2])
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as error:
    if error.errno == errno.EADDRINUSE:
        other = port + 1 if port < 65535 else 8080
        sys.exit(f"error: port {port} is taken by another program. Choose another: VELKRIN_PORT={other} bash tools/run.sh --web")
    sys.exit(f"error: cannot serve on port {port}: {error.strerror}")
print(f"Serving it at http://127.0.0.1:{port}/ (this machine only); Ctrl+C stops.", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
' "$port" build/web/site
fi

if [ "${1:-}" = --windows ]; then
  bash tools/install-deps.sh run mingw-w64 wine wine64 nsis python3
  cmake --preset windows >/dev/null
  cmake --build --preset windows
  if [ -z "${DISPLAY:-}" ]; then
    echo "Velkrin for Windows is built (build/windows/bin/velkrin.exe, and the zip and installer in" >&2
    echo "build/windows), but Wine needs an X display to show it on: DISPLAY is not set." >&2
    exit 1
  fi
  # Wine's own prefix (~/.wine, or $WINEPREFIX), made on first use; no menu entries from it.
  export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d}
  exec wine build/windows/bin/velkrin.exe
fi

bash tools/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Velkrin is built (build/release/bin/velkrin), but there is no display to show its window on:" >&2
  echo "neither DISPLAY nor WAYLAND_DISPLAY is set. Run this from a desktop session." >&2
  exit 1
fi
exec build/release/bin/velkrin
