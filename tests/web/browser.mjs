// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser test, the page's benchmark and its screenshots share: the site served on
// loopback, and the system's Chromium driven by playwright-core (no browser of its own).
import { accessSync, constants, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { delimiter, extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
    '.wasm': 'application/wasm', '.svg': 'image/svg+xml' };

// The folder's files at http://127.0.0.1:PORT/ (a free port), as a static host serves them.
export function serveFolder(folder) {
    const server = createServer((request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        const file = join(folder, path.endsWith('/') ? `${path}index.html` : path);
        if (!file.startsWith(folder)) {
            response.writeHead(403).end();
            return;
        }
        try {
            const bytes = readFileSync(file);
            response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
            response.end(bytes);
        } catch (error) {
            response.writeHead(404).end();
        }
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => {
            resolve({ url: `http://127.0.0.1:${server.address().port}`, close: () => server.close() });
        });
    });
}

// Chromium from TAV4_CHROMIUM or the first chromium on PATH.
export function chromiumPath() {
    if (process.env.TAV4_CHROMIUM)
        return process.env.TAV4_CHROMIUM;
    for (const folder of (process.env.PATH ?? '').split(delimiter)) {
        const candidate = join(folder, 'chromium');
        try {
            accessSync(candidate, constants.X_OK);
            if (statSync(candidate).isFile())
                return candidate;
        } catch (error) {
            // not here
        }
    }
    throw new Error('No chromium on PATH (tools/install-deps.sh web installs Debian\'s)');
}

// Headless, without the connections this machine's closed network would refuse; the sandbox
// stays on but for root, whom Chromium does not start sandboxed.
export function launchChromium() {
    return chromium.launch({
        executablePath: chromiumPath(),
        chromiumSandbox: process.getuid?.() !== 0,
        args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync'],
    });
}
