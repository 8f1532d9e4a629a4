// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the main window's inputs and its four designs, the log, the plot, the downloads,
// design files and the design in the address. Everything is computed by the command line
// (globalThis.tav4.run, the same parser, checks, reports and messages as the installed tav4).
import { clearPlot, markPlotStale, showPlot, plotSize, setPlotUnit } from './plot.js';
import { setUpAnalyses, openHigherOrderFile } from './analyses.js';

const $ = (id) => document.getElementById(id);

// The eight inputs by control name, with the command line's option of each.
const inputIds = ['EL2', 'EC1', 'CBK', 'CBl', 'Ea', 'EC2', 'Ev1', 'Ei1'];
const designKinds = ['lowpass', 'asymmetrical', 'symmetrical', 'transformer'];

let program = null;
// The design the buttons last ran (or a file opened): the analyses follow it.
let currentKind = 'lowpass';
// The last completed run while no input changed since: what the plot and downloads show.
let completed = null;
const objectUrls = new Map();

function option(id) {
    return $(id).dataset.option;
}

function selected(name) {
    return document.querySelector(`input[name="${name}"]:checked`).value;
}

// The inputs as the command line takes them: every text as typed, the mode and the unit.
export function designArguments() {
    const args = [];
    for (const id of inputIds)
        args.push(option(id), $(id).value);
    args.push('--mode', selected('mode'), '--currents', selected('currents'));
    return args;
}

export function designKind() {
    return currentKind;
}

function setStatus(text, fault = false) {
    const status = $('status');
    status.textContent = text;
    status.classList.toggle('fault', fault);
}

function appendLog(lines) {
    const log = $('Memo1');
    const text = lines.join('\n');
    log.textContent += (log.textContent ? '\n' : '') + text;
    log.scrollTop = log.scrollHeight;
}

function clearErrors(scope = document) {
    for (const error of scope.querySelectorAll('.error'))
        error.textContent = '';
    for (const input of scope.querySelectorAll('[aria-invalid="true"]'))
        input.removeAttribute('aria-invalid');
}

// The message of a refused option beside its field: the command line names the option first
// ("tav4 design: --L2 "abc": unusable character ..."). Returns whether a field took it.
export function showFieldError(message, scope = document) {
    const match = /^tav4 [a-z ]+: (--[A-Za-z0-9-]+)/.exec(message);
    if (!match)
        return false;
    const input = scope.querySelector(`[data-option="${match[1]}"]`)
        ?? document.querySelector(`#inputs [data-option="${match[1]}"]`);
    if (!input)
        return false;
    const error = $(`${input.id}-error`);
    error.textContent = message.trimEnd();
    input.setAttribute('aria-invalid', 'true');
    return true;
}

function setDownload(id, name, bytes, type) {
    const link = $(id);
    if (objectUrls.has(id))
        URL.revokeObjectURL(objectUrls.get(id));
    objectUrls.delete(id);
    if (!bytes) {
        link.removeAttribute('href');
        link.setAttribute('aria-disabled', 'true');
        return;
    }
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    objectUrls.set(id, url);
    link.href = url;
    link.download = name;
    link.setAttribute('aria-disabled', 'false');
}

const downloadIds = ['download-netlist', 'download-csv', 'download-svg', 'download-design',
    'download-values'];

function disableDownloads() {
    for (const id of downloadIds)
        setDownload(id, '', null);
    $('copy-link').disabled = true;
}

function exportNames(kind) {
    return { netlist: `${kind}.cir`, csv: `${kind}-waveforms.csv`, svg: `${kind}.svg`,
        design: `${kind}.tav4` };
}

function removeFiles() {
    for (const name of program.files.list())
        if (name !== 'opened.tav4')
            program.files.remove(name);
}

// One design run: the report into the log, the plot, the downloads, the address. `start` are
// the arguments that choose the design (a button's kind, or a design file).
function runDesign(start, kindForNames) {
    clearErrors($('inputs'));
    removeFiles();
    const names = exportNames(kindForNames);
    const { width, height } = plotSize();
    const args = ['design', ...start, '--json', '--svg', names.svg, '--size', `${width}x${height}`,
        '--csv', names.csv, '--netlist', names.netlist, '--save-design', names.design];
    if ($('control').checked)
        args.push('--control');
    const began = performance.now();
    const result = program.run(args);
    const elapsed = performance.now() - began;
    if (result.status === 2) { // an input the command line refuses: nothing ran
        if (!showFieldError(result.stderr))
            setStatus(result.stderr.trim(), true);
        else
            setStatus('An input needs correcting (see the message beside it).', true);
        return null;
    }
    let document_;
    try {
        document_ = JSON.parse(result.stdout);
    } catch (error) {
        setStatus(result.stderr.trim() || 'The command line gave no report.', true);
        return null;
    }
    return { document: document_, status: result.status, stderr: result.stderr, names, elapsed };
}

function finishRun(run) {
    const { document: d, names } = run;
    currentKind = d.design;
    if (d.status === 'refused') { // the log's one refusal line, and the multipliers marked
        appendLog([d.message]);
        for (const id of ['CBK', 'CBl']) {
            $(`${id}-error`).textContent = d.message;
            $(id).setAttribute('aria-invalid', 'true');
        }
        setStatus(d.message, true);
        return;
    }
    appendLog(d.report);
    if (d.status !== 'ok') { // a fault: the lines so far stay, the message as the box shows it
        setStatus(d.message ?? run.stderr.trim(), true);
        return;
    }
    completed = { kind: d.design, svgName: names.svg, width: plotSize().width };
    const svg = program.files.read(names.svg);
    showPlot(new TextDecoder().decode(svg), d.currents);
    setDownload('download-netlist', names.netlist, program.files.read(names.netlist),
        'application/x-spice');
    setDownload('download-csv', names.csv, program.files.read(names.csv), 'text/csv');
    setDownload('download-svg', names.svg, svg, 'image/svg+xml');
    setDownload('download-design', names.design, program.files.read(names.design),
        'application/json');
    if (d.value_file)
        setDownload('download-values', d.value_file, program.files.read(d.value_file),
            'text/plain');
    $('copy-link').disabled = false;
    writeAddress(d.design);
    setStatus(`${buttonCaption(d.design)}: done in ${run.elapsed.toFixed(1)} ms.`);
}

function buttonCaption(kind) {
    return document.querySelector(`[data-design="${kind}"]`)?.textContent ?? kind;
}

function design(kind) {
    currentKind = kind;
    const run = runDesign([kind, ...designArguments()], kind);
    if (run)
        finishRun(run);
}

// The plot again in another unit or size, as the waveform window repaints: no log lines.
function replot() {
    if (!completed)
        return;
    const { width, height } = plotSize();
    const name = completed.svgName;
    const result = program.run(['design', completed.kind, ...designArguments(), '--no-value-file',
        '--svg', name, '--size', `${width}x${height}`]);
    if (result.status === 0) {
        completed.width = width;
        const svg = program.files.read(name);
        showPlot(new TextDecoder().decode(svg), selected('currents'));
        setDownload('download-svg', name, svg, 'image/svg+xml');
    }
}

// The Plot protocol: any change of the eight inputs or the mode leaves the plot and the
// downloads to the inputs they were made from, until the next design.
function inputsChanged() {
    if (!completed)
        return;
    completed = null;
    markPlotStale();
    disableDownloads();
    setStatus('The inputs changed: press a design button for their plot and files.');
}

// RGLCClick: v1 belongs to "C1 to C2", i1 to "L1 to C2".
function modeChanged() {
    const fromL1 = selected('mode') === 'l1';
    $('Ev1').disabled = fromL1;
    $('Ei1').disabled = !fromL1;
    $('Lv1').classList.toggle('disabled-label', fromL1);
    $('Li1').classList.toggle('disabled-label', !fromL1);
    inputsChanged();
}

function fillInputs(d) {
    const byName = { L2: 'EL2', C1: 'EC1', k: 'CBK', l: 'CBl', a: 'Ea', C2: 'EC2', v1: 'Ev1',
        i1: 'Ei1' };
    for (const [name, id] of Object.entries(byName))
        if (d.inputs && name in d.inputs)
            $(id).value = d.inputs[name];
    if (d.mode)
        document.querySelector(`input[name="mode"][value="${d.mode}"]`).checked = true;
    if (d.currents)
        document.querySelector(`input[name="currents"][value="${d.currents}"]`).checked = true;
    const fromL1 = selected('mode') === 'l1';
    $('Ev1').disabled = fromL1;
    $('Ei1').disabled = !fromL1;
}

// The design in the address: #design=lowpass&L2=28.2e-3&...; a link reproduces the design.
function writeAddress(kind) {
    const params = new URLSearchParams({ design: kind });
    for (const id of inputIds)
        params.set(option(id).slice(2), $(id).value);
    params.set('mode', selected('mode'));
    params.set('currents', selected('currents'));
    history.replaceState(null, '', `#${params}`);
}

function readAddress() {
    const params = new URLSearchParams(location.hash.slice(1));
    const kind = params.get('design');
    if (!designKinds.includes(kind))
        return null;
    const inputs = {};
    for (const id of inputIds) {
        const name = option(id).slice(2);
        if (params.has(name))
            inputs[name] = params.get(name);
    }
    const mode = ['c1', 'l1'].includes(params.get('mode')) ? params.get('mode') : null;
    const currents = ['A', 'mA', 'uA'].includes(params.get('currents')) ? params.get('currents')
                                                                         : null;
    return { design: kind, inputs, mode, currents };
}

// A design file from the chooser or a drop: its design, mode, unit and texts into the form,
// and its run, read as the main window reads typed text. A higher-order network's file opens
// in its own analysis.
async function openFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    program.files.write('opened.tav4', bytes);
    const probe = program.run(['design', '--file', 'opened.tav4', '--json', '--no-value-file']);
    const held = /holds a (\w+) design/.exec(probe.stderr);
    if (held) {
        setStatus(`${file.name} holds a ${held[1]} design: opened under Higher-order networks.`);
        openHigherOrderFile('opened.tav4', held[1]);
        return;
    }
    let d = null;
    try {
        d = JSON.parse(probe.stdout);
    } catch (error) {
        setStatus(`${file.name}: ${probe.stderr.trim()}`, true);
        return;
    }
    fillInputs(d);
    inputsChanged();
    currentKind = d.design;
    const run = runDesign([d.design, '--file', 'opened.tav4'], d.design);
    if (run)
        finishRun(run);
    setStatus(`Opened ${file.name}: ${buttonCaption(d.design)}.`, d.status !== 'ok');
}

function setUpDrop() {
    const drop = $('drop');
    let depth = 0;
    window.addEventListener('dragenter', (event) => {
        if (!event.dataTransfer?.types.includes('Files'))
            return;
        ++depth;
        drop.hidden = false;
    });
    window.addEventListener('dragleave', () => {
        depth = Math.max(0, depth - 1);
        if (depth === 0)
            drop.hidden = true;
    });
    window.addEventListener('dragover', (event) => event.preventDefault());
    window.addEventListener('drop', (event) => {
        event.preventDefault();
        depth = 0;
        drop.hidden = true;
        const file = event.dataTransfer?.files?.[0];
        if (file)
            openFile(file);
    });
}

function setUpTheme() {
    const button = $('theme');
    const apply = (dark) => {
        document.documentElement.dataset.theme = dark ? 'dark' : 'light';
        button.setAttribute('aria-pressed', String(dark));
    };
    const query = window.matchMedia('(prefers-color-scheme: dark)');
    apply(query.matches);
    query.addEventListener('change', (event) => apply(event.matches));
    button.addEventListener('click', () => apply(button.getAttribute('aria-pressed') !== 'true'));
}

function setUpLists() {
    for (const [list, from, to] of [['k-list', 1, 20], ['l-list', 2, 21]]) {
        for (let n = from; n <= to; ++n) {
            const entry = document.createElement('option');
            entry.value = String(n);
            $(list).append(entry);
        }
    }
}

function setUpEvents() {
    for (const id of inputIds)
        $(id).addEventListener('input', inputsChanged);
    for (const radio of document.querySelectorAll('input[name="mode"]'))
        radio.addEventListener('change', modeChanged);
    for (const radio of document.querySelectorAll('input[name="currents"]'))
        radio.addEventListener('change', () => {
            setPlotUnit(selected('currents'));
            replot();
        });
    for (const button of document.querySelectorAll('[data-design]'))
        button.addEventListener('click', () => design(button.dataset.design));
    $('control').addEventListener('change', () => {
        if (completed)
            design(completed.kind);
    });
    $('open-file').addEventListener('change', (event) => {
        const file = event.target.files?.[0];
        if (file)
            openFile(file);
        event.target.value = '';
    });
    $('copy-link').addEventListener('click', async () => {
        try {
            await navigator.clipboard.writeText(location.href);
            setStatus('The link to this design is on the clipboard.');
        } catch (error) {
            setStatus(`The link to this design: ${location.href}`);
        }
    });
    $('clear-log').addEventListener('click', () => {
        $('Memo1').textContent = '';
    });
    // The plot follows the width of its box, as the window's follows the window's size.
    let resizeTimer = 0;
    new ResizeObserver(() => {
        clearTimeout(resizeTimer);
        resizeTimer = setTimeout(() => {
            if (completed && plotSize().width !== completed.width)
                replot();
        }, 150);
    }).observe($('plot'));
    for (const link of document.querySelectorAll('.downloads a'))
        link.addEventListener('click', (event) => {
            if (link.getAttribute('aria-disabled') === 'true')
                event.preventDefault();
        });
}

async function start() {
    await new Promise((resolve) => {
        if (globalThis.tav4)
            resolve();
        else
            document.querySelector('script[src="tav4.js"]').addEventListener('load', resolve);
    });
    program = await globalThis.tav4.ready;
    $('version').textContent = program.run(['--version']).stdout.trim().replace('\n', ', ');
    setUpLists();
    setUpTheme();
    setUpDrop();
    // The defaults are the command line's (the main window's): a run without inputs.
    const defaults = JSON.parse(program.run(['design', 'lowpass', '--json', '--no-value-file']).stdout);
    fillInputs(defaults);
    const address = readAddress();
    if (address)
        fillInputs(address);
    setUpEvents();
    setUpAnalyses({ program, designArguments, designKind, showFieldError, setStatus });
    clearPlot();
    design(address ? address.design : 'lowpass');
}

start().catch((error) => setStatus(`The program did not start: ${error}`, true));
