// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform plot on the page: the SVG the command line draws from the waveform window's
// scene, its caption, and the click readout of the status bar (also from the keyboard).
const $ = (id) => document.getElementById(id);

// Henries or seconds to micro units: the reciprocal of the 80-bit 1e-6 (1e6 - 2^-44).
const micro = 1e6 - 2 ** -44;
const unitText = { A: 'A', mA: 'mA', uA: 'µA' };

let transform = null; // the last plot's mapping: x = ax t + bx, y = ay v + by
let unit = 'mA';
let cursor = null; // the keyboard's point, pixels

// The fixed-point text of the readout: `decimals` decimals, blanks on the left up to `width`,
// a "-" for every negative value, as the program's FloatStr gives it for these magnitudes.
export function floatStr(value, width, decimals) {
    if (Number.isNaN(value))
        return 'Nan'.padStart(width);
    if (!Number.isFinite(value))
        return (value > 0 ? '+Inf' : '-Inf').padStart(width);
    const negative = value < 0 || Object.is(value, -0);
    return ((negative ? '-' : '') + Math.abs(value).toFixed(decimals)).padStart(width);
}

// PaintBox1MouseDown: the time and value under pixel (x, y) of the last plot.
export function readout(x, y) {
    if (!transform)
        return '';
    if (transform.ax === 0 || transform.ay === 0)
        throw new Error('Floating point division by zero.');
    const t = ((x - transform.bx) / transform.ax) * micro;
    const v = (y - transform.by) / transform.ay;
    return `${floatStr(t, 5, 2)} µs, ${floatStr(v, 5, 2)} V/${unitText[unit] ?? unit}`;
}

// The drawing area's size in pixels: the plot's box, in the window's proportions.
export function plotSize() {
    const width = Math.max(300, Math.min(1400, Math.floor($('plot').clientWidth || 482)));
    return { width, height: Math.round((width * 281) / 482) };
}

export function setPlotUnit(newUnit) {
    unit = newUnit;
}

export function clearPlot() {
    $('plot').replaceChildren();
    $('caption').textContent = '';
    transform = null;
}

export function markPlotStale() {
    $('plot').classList.add('stale');
}

function showCursor(svg) {
    svg.querySelector('.cursor')?.remove();
    if (!cursor)
        return;
    const mark = document.createElementNS('http://www.w3.org/2000/svg', 'path');
    mark.setAttribute('class', 'cursor');
    mark.setAttribute('d', `M${cursor.x - 6} ${cursor.y + 0.5}h13M${cursor.x + 0.5} ${cursor.y - 6}v13`);
    mark.setAttribute('stroke', '#ff00ff');
    mark.setAttribute('fill', 'none');
    svg.append(mark);
}

// The SVG of a completed design (trusted: the program's own drawing).
export function showPlot(svgText, newUnit) {
    const plot = $('plot');
    plot.innerHTML = svgText;
    plot.classList.remove('stale');
    const svg = plot.querySelector('svg');
    svg.setAttribute('aria-hidden', 'true');
    svg.setAttribute('focusable', 'false');
    const data = svg.dataset;
    transform = { ax: Number(data.ax), bx: Number(data.bx), ay: Number(data.ay),
        by: Number(data.by), width: Number(svg.getAttribute('width')),
        height: Number(svg.getAttribute('height')) };
    unit = newUnit;
    $('caption').textContent = data.caption ?? '';
    if (cursor)
        showCursor(svg);
}

function show(x, y) {
    const out = $('SBwave');
    try {
        out.textContent = readout(x, y);
        out.classList.remove('fault');
    } catch (error) {
        out.textContent = error.message;
        out.classList.add('fault');
    }
}

function pixelOf(event) {
    const box = $('plot').querySelector('svg').getBoundingClientRect();
    return { x: Math.floor(((event.clientX - box.left) * transform.width) / box.width),
        y: Math.floor(((event.clientY - box.top) * transform.height) / box.height) };
}

function setUp() {
    const plot = $('plot');
    plot.addEventListener('mousedown', (event) => {
        if (!transform)
            return;
        const p = pixelOf(event);
        cursor = p;
        showCursor(plot.querySelector('svg'));
        show(p.x, p.y);
    });
    // The arrow keys move the point of the readout (ten pixels with Shift), Home and End to
    // the frame's ends.
    plot.addEventListener('keydown', (event) => {
        if (!transform)
            return;
        const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
        cursor ??= { x: 80, y: Math.round(transform.height / 2) };
        if (event.key in steps) {
            const [dx, dy] = steps[event.key];
            const step = event.shiftKey ? 10 : 1;
            cursor = { x: Math.max(0, Math.min(transform.width - 1, cursor.x + dx * step)),
                y: Math.max(0, Math.min(transform.height - 1, cursor.y + dy * step)) };
        } else if (event.key === 'Home') {
            cursor = { ...cursor, x: 80 };
        } else if (event.key === 'End') {
            cursor = { ...cursor, x: transform.width - 10 };
        } else if (event.key !== 'Enter' && event.key !== ' ') {
            return;
        }
        event.preventDefault();
        showCursor(plot.querySelector('svg'));
        show(cursor.x, cursor.y);
    });
}

setUp();
