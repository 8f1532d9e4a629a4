// SPDX-License-Identifier: GPL-3.0-or-later
// The browser page's budgets: its download compressed, the first design shown after the page
// is opened in Chromium, and a design and a lossy analysis in WebAssembly against the native
// program in-process (tav4_command_repeat), the two sides timed alternately.
// Usage: node bench/web.mjs NATIVE_REPEAT BUILD_WEB_FOLDER [repetitions]
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serveFolder, launchChromium } from '../tests/web/browser.mjs';

const [nativeRepeat, webBuildArgument, repetitionText = '5'] = process.argv.slice(2);
const webBuild = resolve(webBuildArgument);
const repetitions = Number(repetitionText);
const site = join(webBuild, 'site');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The download: every file of the site, each compressed as a static host sends it (gzip -9).
let raw = 0, compressed = 0;
for (const name of readdirSync(site)) {
    const bytes = readFileSync(join(site, name));
    raw += bytes.length;
    compressed += gzipSync(bytes, { level: 9 }).length;
}
console.log(`| The page's download (${readdirSync(site).length} files), gzip -9 | ${(compressed / 1e6).toFixed(3)} MB (raw ${(raw / 1e6).toFixed(3)} MB) | at most 1 MB |`);

// The first design: from opening the page to the plot of the default design on screen.
const server = await serveFolder(site);
const browser = await launchChromium();
const firsts = [];
for (let i = 0; i < repetitions; ++i) {
    const page = await browser.newPage();
    const start = Date.now();
    await page.goto(`${server.url}/`);
    await page.waitForSelector('#plot svg');
    firsts.push(Date.now() - start);
    await page.close();
}
await browser.close();
server.close();
console.log(`| First design shown after opening the page, median of ${repetitions} | ${median(firsts)} ms | at most 1000 ms |`);

// The command line in both, alternately: the median run of each side's batch of runs.
createRequire(import.meta.url)(join(webBuild, 'tav4.js'));
const program = await globalThis.tav4.ready;
function webMedian(args, runs) {
    const times = [];
    for (let i = 0; i < runs; ++i) {
        const start = performance.now();
        program.run(args);
        times.push((performance.now() - start) * 1000);
    }
    return median(times);
}
function nativeMedian(args, runs) {
    const run = spawnSync(nativeRepeat, [String(runs), ...args], { encoding: 'utf8' });
    return JSON.parse(run.stdout).median_us;
}
const budgets = [
    ['A design (tav4 design lowpass --json)', ['design', 'lowpass', '--json', '--no-value-file'], 200, 2],
    ['A lossy analysis (tav4 losses transformer --Q1 100 --Q2 200 --json)',
        ['losses', 'transformer', '--Q1', '100', '--Q2', '200', '--json'], 20, 8],
];
for (const [name, args, runs, target] of budgets) {
    const web = [], native = [];
    for (let i = 0; i < repetitions; ++i) {
        native.push(nativeMedian(args, runs));
        web.push(webMedian(args, runs));
    }
    const ratio = median(web) / median(native);
    console.log(`| ${name}: page / native | ${median(web).toFixed(0)} µs / ${median(native).toFixed(0)} µs = ${ratio.toFixed(2)} | at most ${target}: ${ratio <= target ? 'met' : 'not met'} |`);
}
