// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the page's pictures: the default design, with an analysis open, in light and dark.
// Usage: node tests/web/screenshots.mjs SITE_FOLDER OUTPUT_FOLDER
import { join } from 'node:path';
import { launchChromium, serveFolder } from './browser.mjs';

const [site, output] = process.argv.slice(2);
const server = await serveFolder(site);
const browser = await launchChromium();
for (const scheme of ['light', 'dark']) {
    const page = await browser.newPage({ viewport: { width: 1200, height: 900 }, colorScheme: scheme });
    await page.goto(`${server.url}/`);
    await page.locator('#plot svg').waitFor();
    await page.getByRole('tab', { name: 'Losses and quench' }).click();
    const panel = page.getByRole('tabpanel', { name: 'Losses and quench' });
    await panel.getByLabel('Q of L1').fill('100');
    await panel.getByLabel('Q of L2').fill('200');
    await panel.getByRole('button', { name: 'Run losses and quench' }).click();
    // A readout, as after a click in the plot.
    const plot = page.getByRole('img', { name: 'Waveforms', exact: true });
    const box = await plot.boundingBox();
    await plot.click({ position: { x: box.width * 0.55, y: box.height * 0.3 } });
    await page.screenshot({ path: join(output, `web-${scheme}.png`), fullPage: true });
    await page.close();
}
await browser.close();
server.close();
