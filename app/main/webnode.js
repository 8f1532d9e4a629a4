// SPDX-License-Identifier: GPL-3.0-or-later
// In node, the program reads its WebAssembly binary from its own folder: node's fetch takes no
// file paths.
if (typeof process == 'object' && typeof process.versions == 'object' && process.versions.node
    && typeof window == 'undefined') {
    Module['wasmBinary'] = require('fs').readFileSync(require('path').join(__dirname, 'tav4.wasm'));
}
