#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The page's pictures in README: docs/web-light.png and docs/web-dark.png, the default design
# in Chromium with a light and a dark system.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/web.sh" build
(cd "$top/tests/web" && npm ci --no-audit --no-fund --prefer-offline --loglevel=error)
node "$top/tests/web/screenshots.mjs" "$top/build-web/site" "$top/docs"
