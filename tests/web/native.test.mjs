// SPDX-License-Identifier: GPL-3.0-or-later
// The command line in WebAssembly (the page's program, under node) against the native program:
// a table of command lines, each run by both, their outputs, statuses and files compared by
// the row's rule (compare.mjs).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { difference } from './compare.mjs';

const top = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const native = process.env.TAV4_NATIVE ?? join(top, 'build/tav4');
const webBuild = process.env.TAV4_WEB_BUILD ?? join(top, 'build-web');
createRequire(import.meta.url)(join(webBuild, 'tav4.js'));
const program = await globalThis.tav4.ready;

const secondary = 'solenoid:diameter=0.1,turns=300,pitch=0.001,wire=0.0008';
const primary = 'spiral:inner-diameter=0.15,pitch=0.01,wire=0.005';
// A design file of the transformer-coupled design with losses, as the windows save it.
const designFile = JSON.stringify({ format: 1, design: 'transformer', mode: 'l1', currents: 'A',
    inputs: { L2: '30m', C1: '2n', k: '2', l: '3', a: '0.5', C2: '12p', v1: '5000', i1: '8' } });

// A bridge-driven coil: its network and bus.
const burst = (k12 = '0.15') => ['--C1', '150nF', '--L1', '8.7uH', '--L2', '30mH', '--C2', '15pF', '--k12', k12,
    '--bus', '340V'];

// [name, arguments, rule, files the run reads]
// clang-format off
const table = [
    ['low-pass report',             ['design', 'lowpass'], 'exact'],
    ['low-pass from L1, JSON',      ['design', 'lowpass', '--mode', 'l1', '--k', '1', '--l', '3', '--json'], 'exact'],
    ['asymmetrical, JSON',          ['design', 'asymmetrical', '--json', '--a', '0.3'], 'exact'],
    ['symmetrical, 3:8',            ['design', 'symmetrical', '--k', '3', '--l', '8'], 'exact'],
    ['transformer, value file',     ['design', 'transformer', '--value-file', 'mine.val'], 'exact'],
    ['transformer from L1',         ['design', 'transformer', '--mode', 'l1', '--k', '2', '--l', '3', '--currents', 'A'], 'exact'],
    ['SI prefixes and hex',         ['design', 'lowpass', '--L2', '28.2m', '--C1', '1n', '--k', '$3', '--l', '8'], 'exact'],
    ['as typed',                    ['design', 'lowpass', '--as-typed', '--L2', '0.5 ', '--C1', '1e-9x'], 'exact'],
    ['refused pair',                ['design', 'lowpass', '--k', '2', '--l', '4'], 'exact'],
    ['refused pair, JSON',          ['design', 'transformer', '--mode', 'l1', '--k', '1', '--l', '2', '--json'], 'exact'],
    ['unusable number',             ['design', 'lowpass', '--L2', 'abc'], 'exact'],
    ['division by zero',            ['design', 'lowpass', '--C1', '0'], 'exact'],
    ['overflow',                    ['design', 'symmetrical', '--v1', '1e4000'], 'exact'],
    ['unknown option',              ['design', 'lowpass', '--L7', '1'], 'exact'],
    ['netlist with control block',  ['design', 'transformer', '--netlist', 'n.cir', '--control'], 'exact'],
    ['lossy netlist',               ['design', 'lowpass', '--Q1', '80', '--Q2', '150', '--netlist', '-'], 'digits'],
    ['waveform table',              ['design', 'transformer', '--csv', 'w.csv', '--samples', '60'], 'digits'],
    ['saved design file',           ['design', 'symmetrical', '--save-design', 'saved.tav4'], 'exact'],
    ['design file opened',          ['design', '--file', 'in.tav4', '--json'], 'exact', { 'in.tav4': designFile }],
    ['mode table',                  ['modes', 'lowpass', '--max-l', '9'], 'ties'],
    ['mode table, JSON',            ['modes', 'transformer', '--json', '--max-l', '7'], 'ties'],
    ['mode table, CSV',             ['modes', 'asymmetrical', '--csv', '--max-l', '8'], 'ties'],
    ['coupling',                    ['coupling', '--fa', '60e3', '--fb', '90e3', '--f1', '50e3', '--f2', '80e3'], 'exact'],
    ['parts',                       ['parts', 'lowpass', '--samples', '2000'], 'exact'],
    ['parts, JSON',                 ['parts', 'transformer', '--json', '--samples', '500', '--series', 'E12'], 'search'],
    ['parts with chosen values',    ['parts', 'lowpass', '--with', 'C2=390p', '--with', 'L1=15.5m'], 'exact'],
    ['losses',                      ['losses', 'transformer', '--Q1', '100', '--Q2', '200'], 'exact'],
    ['losses with a load, JSON',    ['losses', 'transformer', '--Q1', '100', '--Q2', '200', '--rload', '1e6', '--json'], 'digits'],
    ['losses, target',              ['losses', 'lowpass', '--Q2', '50', '--target', '0.9'], 'exact'],
    ['losses, refused Q',           ['losses', 'lowpass', '--Q2', '-3'], 'exact'],
    ['breakout in the bang',        ['losses', 'transformer', '--Q1', '100', '--Q2', '200', '--v1', '20k', '--breakout', '100k', '--bps', '120'], 'digits'],
    ['stress',                      ['stress', 'transformer', '--bps', '120'], 'exact'],
    ['stress with losses, JSON',    ['stress', 'transformer', '--Q1', '100', '--Q2', '200', '--json'], 'digits'],
    ['capacitor bank',              ['stress', 'lowpass', '--mmc', 'C=0.15u,V=2000,Ipk=500,Irms=10,esr=0.01,dvdt=1000'], 'exact'],
    ['secondary',                   ['coil', 'secondary', '--diameter', '0.1', '--turns', '1000', '--wire', '0.0005', '--length', '0.5'], 'exact'],
    // The top load's largest field comes from dense solves refined where it peaks: its digits
    // beyond 1e-9 follow the platform's cosine and sine.
    ['secondary with top load',     ['coil', 'secondary', '--diameter', '0.1', '--turns', '1000', '--wire', '0.0005', '--length', '0.5', '--topload', 'sphere:diameter=0.3', '--json'], 'search'],
    ['secondary in place',          ['coil', 'secondary', '--diameter', '0.1', '--turns', '1000', '--wire', '0.0005', '--length', '0.5', '--topload', 'sphere:diameter=0.3', '--base', '0.2', '--json'], 'search'],
    ['primary',                     ['coil', 'primary', 'spiral', '--inner-diameter', '0.2', '--turns', '8', '--pitch', '0.01', '--wire', '0.005'], 'exact'],
    ['top load',                    ['coil', 'topload', 'toroid', '--outer', '0.5', '--tube', '0.12', '--height', '1'], 'exact'],
    ['coils coupled',               ['coil', 'coupling', '--primary', `${primary},turns=6`, '--secondary', secondary, '--height', '0.02'], 'exact'],
    ['primary fit',                 ['coil', 'fit', 'transformer', '--secondary', secondary, '--primary', primary], 'exact'],
    ['primary fit in place',        ['coil', 'fit', 'transformer', '--secondary', secondary, '--primary', primary, '--topload', 'sphere:diameter=0.3', '--base', '0.2', '--in-place'], 'search'],
    ['magnifier',                   ['design', 'magnifier'], 'ties'],
    ['ladder, 6th order, JSON',     ['design', 'ladder6', '--json'], 'ties'],
    ['ladder, 8th order from L1',   ['design', 'ladder8', '--mode', 'l1'], 'ties'],
    ['higher-order mode table',     ['modes', 'magnifier'], 'exact'],
    ['magnifier with losses',       ['losses', 'magnifier', '--Q1', '100', '--Q2', '100', '--Q3', '200'], 'exact'],
    ['help of a subcommand',        ['losses', '--help'], 'exact'],
    ['driven burst',                ['drive', ...burst(), '--halfcycles', '12', '--netlist', 'd.cir'], 'digits'],
    ['driven burst, lossy, JSON',   ['drive', ...burst(), '--ontime', '40us', '--Q1', '100', '--Q2', '200', '--bps', '200', '--json'], 'digits'],
    // The ring-down's samples near a zero of a wave are small differences of large terms.
    ['driven burst, ring-down',     ['drive', ...burst(), '--halfcycles', '8', '--bridge', 'half', '--ringdown', '100us', '--csv', 'd.csv'], 'search'],
    ['driven burst, tap solve',     ['drive', ...burst('0.2'), '--halfcycles', '10', '--solve-L1'], 'search'],
    ['driven burst, refused k12',   ['drive', ...burst('1'), '--halfcycles', '10'], 'exact'],
];
// clang-format on

function nativeRun(args, inputs) {
    const folder = mkdtempSync(join(tmpdir(), 'tav4-native-'));
    try {
        for (const [name, text] of Object.entries(inputs))
            writeFileSync(join(folder, name), text);
        const run = spawnSync(native, args, { cwd: folder, encoding: 'utf8' });
        const files = {};
        for (const name of readdirSync(folder))
            if (!(name in inputs))
                files[name] = readFileSync(join(folder, name), 'utf8');
        return { status: run.status, stdout: run.stdout, stderr: run.stderr, files };
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

function webRun(args, inputs) {
    for (const name of program.files.list())
        program.files.remove(name);
    for (const [name, text] of Object.entries(inputs))
        program.files.write(name, text);
    const run = program.run(args);
    const files = {};
    for (const name of program.files.list())
        if (!(name in inputs))
            files[name] = new TextDecoder().decode(program.files.read(name));
    return { ...run, files };
}

for (const [name, args, rule, inputs = {}] of table) {
    test(`${name}: tav4 ${args.join(' ')} (${rule})`, () => {
        const expected = nativeRun(args, inputs);
        const actual = webRun(args, inputs);
        assert.equal(actual.status, expected.status, `status; stderr: ${actual.stderr}`);
        assert.equal(difference(expected.stderr, actual.stderr, rule), null, 'standard error');
        assert.equal(difference(expected.stdout, actual.stdout, rule), null, 'standard output');
        assert.deepEqual(Object.keys(actual.files).sort(), Object.keys(expected.files).sort());
        for (const file of Object.keys(expected.files))
            assert.equal(difference(expected.files[file], actual.files[file], rule), null, file);
    });
}

test('--version: the same version, and each names its own arithmetic', () => {
    const expected = nativeRun(['--version'], {}).stdout.split('\n');
    const actual = webRun(['--version'], {}).stdout.split('\n');
    assert.equal(actual[0], expected[0]);
    assert.equal(expected[1], 'Arithmetic: 80-bit extended precision (64-bit significand)');
    assert.equal(actual[1], 'Arithmetic: 128-bit quadruple precision (113-bit significand)');
});

test('a run leaves nothing to the next: the same arguments, the same output', () => {
    const first = webRun(['parts', 'transformer', '--samples', '300', '--seed', '7'], {});
    webRun(['design', 'lowpass', '--L2', 'abc'], {});
    webRun(['losses', 'lowpass', '--Q2', '60', '--json'], {});
    const again = webRun(['parts', 'transformer', '--samples', '300', '--seed', '7'], {});
    assert.deepEqual(again, first);
});

test('the plot as SVG: drawn from the same scene as the window, with its transform', () => {
    const run = webRun(['design', 'lowpass', '--svg', 'p.svg', '--size', '482x281'], {});
    assert.equal(run.status, 0, run.stderr);
    const svg = run.files['p.svg'];
    assert.match(svg, /^<svg [^>]*width="482" height="281"/);
    assert.match(svg, /data-caption="Mode 1:2 C-C"/);
    // The peak list of the default low-pass design, as the window writes it.
    for (const text of ['V2:8333.33', 'at:15.83', 'V1:-5000.00', 'time(µs)', 'v,i(V,mA)'])
        assert.ok(svg.includes(`>${text}</text>`), text);
    const png = webRun(['design', 'lowpass', '--png', 'p.png'], {});
    assert.equal(png.status, 1);
    assert.equal(png.stderr, 'tav4 design: p.png: This build draws SVG pictures only.\n');
});

test('a batch is refused in this build: it reads its rows with libcsv', () => {
    const run = webRun(['design', '--batch', 'rows.csv'], { 'rows.csv': 'design\nlowpass\n' });
    assert.equal(run.status, 2);
    assert.match(run.stderr, /--batch is not available in this build/);
});
