// SPDX-License-Identifier: GPL-3.0-or-later
// The page in Chromium (playwright-core driving the system's browser): a design through the
// form, the plot and its readout, a bad input's message, a design file opened, a download and
// the design in the address.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, serveFolder } from './browser.mjs';
import { difference } from './compare.mjs';

const top = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const native = process.env.TAV4_NATIVE ?? join(top, 'build/tav4');
const site = join(process.env.TAV4_WEB_BUILD ?? join(top, 'build-web'), 'site');

let server, browser;
before(async () => {
    server = await serveFolder(site);
    browser = await launchChromium();
});
after(async () => {
    await browser?.close();
    server?.close();
});

// A fresh page at `address`, once its first design is on screen; the page's errors fail the test.
async function openPage(address = '/', options = {}) {
    const context = await browser.newContext({ acceptDownloads: true, ...options });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`${server.url}${address}`);
    await page.locator('#plot svg').waitFor();
    return { page, errors, close: () => context.close() };
}

function nativeRun(args) {
    const folder = mkdtempSync(join(tmpdir(), 'tav4-page-'));
    try {
        const run = spawnSync(native, args, { cwd: folder, encoding: 'utf8' });
        return { ...run, folder, read: (name) => readFileSync(join(folder, name), 'utf8') };
    } finally {
        setTimeout(() => rmSync(folder, { recursive: true, force: true }), 0);
    }
}

test('a design through the form: the report in the log, the plot, its caption and readout', async () => {
    const { page, errors, close } = await openPage();
    await page.getByLabel('L2 (H)').fill('30m');
    await page.getByLabel('C2 (F)').fill('12p');
    await page.getByRole('button', { name: 'Transformer-coupled network', exact: true }).click();
    const expected = nativeRun(['design', 'transformer', '--L2', '30m', '--C2', '12p']).stdout;
    const log = await page.locator('#Memo1').textContent();
    assert.ok(log.endsWith(expected.trimEnd()), log.slice(-400));
    assert.equal(await page.locator('#caption').textContent(), 'Mode 1:2 C-C');

    // The plot is one element named Waveforms; a click at the frame's bottom-left corner reads
    // back the start of the time axis and the lowest value, as the window's status bar does.
    const plot = page.getByRole('img', { name: 'Waveforms', exact: true });
    assert.equal(await plot.count(), 1);
    const size = await page.locator('#plot svg').evaluate((svg) => ({
        width: Number(svg.getAttribute('width')), height: Number(svg.getAttribute('height')),
        box: svg.getBoundingClientRect().toJSON() }));
    const at = (x, y) => ({ x: ((x + 0.5) * size.box.width) / size.width,
        y: ((y + 0.5) * size.box.height) / size.height });
    await plot.click({ position: at(80, size.height - 18) });
    const lowest = await page.locator('#plot text').nth(1).textContent(); // the traceMin label
    assert.equal(await page.locator('#SBwave').textContent(), ` 0.00 µs, ${lowest.padStart(8)} V/mA`);
    // From the keyboard: the arrow keys move the point one pixel at a time.
    await plot.focus();
    await page.keyboard.press('ArrowUp');
    assert.notEqual(await page.locator('#SBwave').textContent(), ` 0.00 µs, ${lowest.padStart(8)} V/mA`);
    assert.deepEqual(errors, []);
    await close();
});

test('a bad input shows the command line\'s message beside its field, and keeps the text', async () => {
    const { page, errors, close } = await openPage();
    await page.getByLabel('L2 (H)').fill('28,2e-3');
    await page.getByRole('button', { name: 'Directly coupled low-pass' }).click();
    const message = nativeRun(['design', 'lowpass', '--L2', '28,2e-3']).stderr.trimEnd();
    assert.match(message, /^tav4 design: --L2 "28,2e-3": unusable character ','/);
    assert.equal(await page.locator('#EL2-error').textContent(), message);
    assert.equal(await page.getByLabel('L2 (H)').getAttribute('aria-invalid'), 'true');
    assert.equal(await page.getByLabel('L2 (H)').inputValue(), '28,2e-3');
    // A refused pair is the log's one line, beside the multipliers.
    await page.getByLabel('L2 (H)').fill('28.2e-3');
    await page.getByLabel('Lower multiplier k').fill('2');
    await page.getByLabel('Upper multiplier l').fill('4');
    await page.getByRole('button', { name: 'Directly coupled low-pass' }).click();
    assert.equal(await page.locator('#CBK-error').textContent(), 'The difference between the multipliers must be odd');
    assert.deepEqual(errors, []);
    await close();
});

test('a design file opened: its design, mode, unit and inputs in the form and its report', async () => {
    const { page, errors, close } = await openPage();
    const saved = nativeRun(['design', 'symmetrical', '--k', '1', '--l', '3', '--mode', 'l1',
        '--i1', '4', '--currents', 'A', '--save-design', 'saved.tav4']);
    await page.locator('#open-file').setInputFiles({ name: 'saved.tav4', mimeType: 'application/json',
        buffer: Buffer.from(saved.read('saved.tav4')) });
    await page.getByText('Opened saved.tav4').waitFor();
    assert.equal(await page.getByLabel('Upper multiplier l').inputValue(), '3');
    assert.equal(await page.getByLabel('Initial i1 (A)').inputValue(), '4');
    assert.ok(await page.getByLabel('L1 to C2').isChecked());
    assert.ok(await page.getByLabel('Initial v1 (V)').isDisabled());
    assert.equal(await page.locator('#caption').textContent(), 'Mode 1:3 L-C');
    assert.ok((await page.locator('#Memo1').textContent()).endsWith(saved.stdout.trimEnd()));
    assert.deepEqual(errors, []);
    await close();
});

test('a download is the command line\'s file, and the address reproduces the design', async () => {
    const { page, errors, close } = await openPage('/#design=asymmetrical&k=1&l=4&a=0.25&mode=c1');
    assert.equal(await page.getByLabel('Fraction of the output capacitance in C3').inputValue(), '0.25');
    assert.equal(await page.locator('#caption').textContent(), 'Mode 1:4 C-C');
    const [download] = await Promise.all([page.waitForEvent('download'),
        page.getByRole('link', { name: 'Netlist (.cir)' }).click()]);
    assert.equal(download.suggestedFilename(), 'asymmetrical.cir');
    const bytes = readFileSync(await download.path(), 'utf8');
    const expected = nativeRun(['design', 'asymmetrical', '--k', '1', '--l', '4', '--a', '0.25',
        '--netlist', 'design.cir']);
    assert.equal(bytes, expected.read('design.cir'));
    // A change of an input leaves the downloads to the next design, as Plot is disabled.
    await page.getByLabel('Fraction of the output capacitance in C3').fill('0.3');
    assert.equal(await page.locator('#download-netlist').getAttribute('aria-disabled'), 'true');
    assert.match(page.url(), /#design=asymmetrical&L2=28.2e-3&C1=1e-9&k=1&l=4&a=0.25/);
    assert.deepEqual(errors, []);
    await close();
});

test('every control is named for screen readers, and the page follows a dark system', async () => {
    const { page, errors, close } = await openPage('/', { colorScheme: 'dark' });
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'dark');
    const unnamed = await page.evaluate(() => [...document.querySelectorAll('input, select, button, a, [role="tab"]')]
        .filter((e) => !(e.labels?.length || e.getAttribute('aria-label') || e.textContent.trim()
            || e.closest('label') || e.classList.contains('visually-hidden') && document.querySelector(`label[for="${e.id}"]`)))
        .map((e) => e.id || e.outerHTML.slice(0, 60)));
    assert.deepEqual(unnamed, []);
    // An analysis: the losses of the design, as the command line prints them.
    await page.getByRole('tab', { name: 'Losses and quench' }).click();
    const panel = page.getByRole('tabpanel', { name: 'Losses and quench' });
    await panel.getByLabel('Q of L1').fill('100');
    await panel.getByLabel('Q of L2').fill('200');
    await panel.getByRole('button', { name: 'Run losses and quench' }).click();
    const expected = nativeRun(['losses', 'lowpass', '--Q1', '100', '--Q2', '200']).stdout;
    assert.equal(await page.locator('#losses-output').textContent(), expected);
    assert.deepEqual(errors, []);
    await close();
});

test('the driven burst of the transformer design: its network from the design, its report, plot and netlist', async () => {
    const { page, errors, close } = await openPage('/');
    await page.getByRole('tab', { name: 'Driven burst' }).click();
    const panel = page.getByRole('tabpanel', { name: 'Driven burst' });
    await panel.getByRole('button', { name: 'From the transformer design' }).click();
    assert.equal(await panel.getByLabel('C1, primary (F)').inputValue(), '1e-9');
    assert.equal(await panel.getByLabel('L1, the tap (H)').inputValue(), '0.000423');
    assert.equal(await panel.getByLabel('k12').inputValue(), '0.6');
    await panel.getByLabel('Bus (V)').fill('100');
    await panel.getByLabel('Half cycles').fill('10');
    await panel.getByRole('button', { name: 'Run driven burst' }).click();
    const expected = nativeRun(['drive', '--C1', '1e-9', '--L1', '0.000423', '--L2', '0.0282', '--C2', '1.5e-11',
        '--k12', '0.6', '--bus', '100', '--halfcycles', '10']).stdout;
    assert.equal(difference(expected, await page.locator('#drive-output').textContent(), 'digits'), null);
    assert.equal(await page.locator('#drive-plot polyline').count(), 2);
    assert.equal(await page.locator('#drive-netlist').getAttribute('aria-disabled'), 'false');
    assert.equal(await page.locator('#drive-netlist').getAttribute('download'), 'drive.cir');
    // A refused input: the command line's message, no stale picture or download.
    await panel.getByLabel('k12').fill('1');
    await panel.getByRole('button', { name: 'Run driven burst' }).click();
    assert.match(await page.locator('#drive-panel').textContent(), /k12 must lie from 0/);
    assert.equal(await page.locator('#drive-plot polyline').count(), 0);
    assert.equal(await page.locator('#drive-netlist').getAttribute('aria-disabled'), 'true');
    assert.deepEqual(errors, []);
    await close();
});
