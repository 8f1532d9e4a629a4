#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the browser page (the core and the command line in WebAssembly, with the page's files)
# into build-web/site/ and serves it at http://127.0.0.1:8000/; "tools/web.sh build" only
# builds. The site folder is what a static host publishes as it is.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/install-deps.sh" web
cmake -S "$top" --preset wasm >/dev/null
cmake --build "$top/build-web" -j "${TAV4_JOBS:-$(nproc)}"
case "${1:-serve}" in
build) exit 0 ;;
serve) ;;
*)
    echo "Usage: tools/web.sh [build]" >&2
    exit 2
    ;;
esac
echo "tav4's page: http://127.0.0.1:8000/ (Ctrl+C ends the server)" >&2
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory "$top/build-web/site"
