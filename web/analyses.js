// SPDX-License-Identifier: GPL-3.0-or-later
// The analyses of the Tools dialogs as tabs: each a form whose fields are options of one
// subcommand, run by the command line with the design inputs, its text shown as it prints it.
const $ = (id) => document.getElementById(id);

const losses = [
    { option: '--Q1', label: 'Q of L1', hint: 'e.g. 100' },
    { option: '--R1', label: 'R of L1 (Ω)' },
    { option: '--Q2', label: 'Q of L2', hint: 'e.g. 200' },
    { option: '--R2', label: 'R of L2 (Ω)' },
    { option: '--rload', label: 'Load (Ω)' },
    { option: '--streamer', label: 'Streamers (F)', hint: 'e.g. 5p' },
];

// Each analysis: its subcommand (with the design's kind and inputs when `design` is set) and
// its fields. A field that is empty is left out; `repeat` splits its text at blanks into one
// option each.
const analyses = [
    { id: 'losses', title: 'Losses and quench', command: ['losses'], design: true,
        fields: [...losses,
            { option: '--halfcycles', label: 'Half cycles', hint: '0: all in the window' },
            { option: '--target', label: 'Target share', hint: 'e.g. 0.9' }] },
    { id: 'stress', title: 'Stress and capacitor bank', command: ['stress'], design: true,
        fields: [...losses,
            { option: '--bps', label: 'Bangs per second' },
            { option: '--quench', label: 'Quench time (s)' },
            { option: '--mmc', label: 'Capacitor (MMC)', hint: 'C=0.15u,V=2000,Ipk=500,Irms=10,esr=0.01,dvdt=1000' },
            { option: '--margin', label: 'Margin (%)' }] },
    { id: 'parts', title: 'Real parts', command: ['parts'], design: true,
        fields: [
            { option: '--tol', label: 'Tolerances (%)', hint: 'C2=2 k12=1', repeat: true },
            { option: '--series', label: 'E-series', choices: ['', 'E6', 'E12', 'E24', 'E48', 'E96'] },
            { option: '--distribution', label: 'Distribution', choices: ['', 'uniform', 'normal'] },
            { option: '--samples', label: 'Monte Carlo samples', hint: '10000' },
            { option: '--seed', label: 'Seed', hint: '1' },
            { option: '--with', label: 'Parts used', hint: 'C2=390p L1=15.5m', repeat: true },
            ...losses] },
    { id: 'modes', title: 'Mode table', command: ['modes'], design: true,
        fields: [{ option: '--max-l', label: 'Largest l', hint: '21' }] },
    { id: 'coupling', title: 'Coupling from measurements', command: ['coupling'],
        fields: [
            { option: '--fa', label: 'FA (Hz)', hint: 'lower split frequency' },
            { option: '--fb', label: 'FB (Hz)', hint: 'upper split frequency' },
            { option: '--f1', label: 'f1 (Hz)' },
            { option: '--f2', label: 'f2 (Hz)' },
            { option: '--L1', label: 'L1 (H)' },
            { option: '--mode', label: 'Mode', choices: ['', 'c1', 'l1'] },
            { option: '--pairs', label: 'Pairs', hint: '5' }] },
    { id: 'secondary', title: 'Coils: secondary', command: ['coil', 'secondary'],
        fields: [
            { option: '--diameter', label: 'Diameter (m)', hint: '0.1' },
            { option: '--turns', label: 'Turns', hint: '1000' },
            { option: '--length', label: 'Length (m)', hint: 'or a pitch' },
            { option: '--pitch', label: 'Pitch (m)' },
            { option: '--wire', label: 'Wire (m)', hint: '0.0005' },
            { option: '--topload', label: 'Top load', hint: 'sphere:diameter=0.3' },
            { option: '--gap', label: 'Gap (m)' },
            { option: '--base', label: 'Base height (m)' },
            { option: '--frequency', label: 'Frequency (Hz)' }] },
    { id: 'primary', title: 'Coils: primary', command: ['coil', 'primary'], positional: 'kind',
        fields: [
            { option: 'kind', label: 'Kind', choices: ['spiral', 'helix', 'cone'] },
            { option: '--inner-diameter', label: 'Inner diameter (m)', hint: '0.2' },
            { option: '--turns', label: 'Turns', hint: '8' },
            { option: '--pitch', label: 'Pitch (m)', hint: '0.01' },
            { option: '--wire', label: 'Wire (m)', hint: '0.005' },
            { option: '--angle', label: 'Cone angle (°)' },
            { option: '--frequency', label: 'Frequency (Hz)' }] },
    { id: 'topload', title: 'Coils: top load', command: ['coil', 'topload'], positional: 'kind',
        fields: [
            { option: 'kind', label: 'Kind', choices: ['sphere', 'toroid'] },
            { option: '--diameter', label: 'Sphere diameter (m)' },
            { option: '--outer', label: 'Toroid outside (m)' },
            { option: '--tube', label: 'Toroid tube (m)' },
            { option: '--height', label: 'Height (m)' }] },
    { id: 'fit', title: 'Coils: primary fit', command: ['coil', 'fit'], design: true,
        fields: [
            { option: '--secondary', label: 'Secondary', hint: 'solenoid:diameter=0.1,turns=1000,pitch=0.0005,wire=0.0004' },
            { option: '--primary', label: 'Primary', hint: 'spiral:inner-diameter=0.15,pitch=0.01,wire=0.005' }] },
    { id: 'higher', title: 'Higher-order networks', higherOrder: true,
        fields: [
            { option: 'network', label: 'Network', choices: ['magnifier', 'ladder6', 'ladder8'] },
            { option: '--k', label: 'k' }, { option: '--l', label: 'l' },
            { option: '--m', label: 'm' }, { option: '--n', label: 'n (8th order)' },
            { option: '--C1', label: 'C1 (F)' },
            { option: '--L3', label: 'L3 (H), output coil' },
            { option: '--L4', label: 'L4 (H), 8th order' },
            { option: '--C3', label: 'C3 (F), magnifier' },
            { option: '--v1', label: 'v1 (V)' }, { option: '--i1', label: 'i1 (A)' },
            { option: '--mode', label: 'Mode', choices: ['', 'c1', 'l1'] },
            { option: '--Q1', label: 'Q of L1' }, { option: '--Q2', label: 'Q of L2' },
            { option: '--Q3', label: 'Q of L3' }, { option: '--Q4', label: 'Q of L4' },
            { option: '--rload', label: 'Load (Ω)' }] },
    { id: 'drive', title: 'Driven burst', command: ['drive'], fromTransformer: true,
        plot: { name: 'Waveforms of the driven burst', columns: ['i1 (A)', 'v2 (V)'],
            colours: { 'i1 (A)': '#00ff00', 'v2 (V)': '#ff0000' } },
        downloads: [['netlist', 'Netlist (.cir)', 'drive.cir', '--netlist', 'application/x-spice'],
            ['csv', 'Waveforms (.csv)', 'drive.csv', '--csv', 'text/csv']],
        fields: [
            { option: '--C1', label: 'C1, primary (F)', hint: 'e.g. 150nF' },
            { option: '--L1', label: 'L1, the tap (H)', hint: 'e.g. 8.7uH' },
            { option: '--L2', label: 'L2, secondary (H)', hint: 'e.g. 30mH' },
            { option: '--C2', label: 'C2, secondary (F)', hint: 'e.g. 15pF' },
            { option: '--k12', label: 'k12', hint: 'e.g. 0.15' },
            { option: '--bus', label: 'Bus (V)', hint: 'e.g. 340V' },
            { option: '--bridge', label: 'Bridge', choices: ['', 'full', 'half'] },
            { option: '--halfcycles', label: 'Half cycles', hint: 'or an on-time' },
            { option: '--ontime', label: 'On-time (s)', hint: 'e.g. 100us' },
            { option: '--ocd', label: 'Over-current limit (A)' },
            { option: '--lead', label: 'Lead (s)' },
            { option: '--start', label: 'Open-loop start', hint: 'HZ:HALFCYCLES' },
            { option: '--qcw', label: 'QCW ramp from (V)' },
            ...losses,
            { option: '--ringdown', label: 'Ring-down (s)', hint: 'as long as the burst' },
            { option: '--bps', label: 'Bursts per second' },
            { option: '--breakout', label: 'Breakout of |v2| (V)' },
            { option: '--solve-ontime', label: 'On-time for a peak |i1| of (A)' },
            { option: '--solve-L1', label: 'Solve the tap', flag: true }] },
];

let context = null;
let openedFile = null; // a higher-order design file waiting for its run

function fieldId(analysis, field) {
    return `${analysis.id}-${field.option.replace(/^-+/, '')}`;
}

function buildField(analysis, field) {
    const id = fieldId(analysis, field);
    const wrapper = document.createElement('div');
    wrapper.className = 'field';
    const label = document.createElement('label');
    label.htmlFor = id;
    label.textContent = field.label;
    let control;
    if (field.choices) {
        control = document.createElement('select');
        for (const choice of field.choices) {
            const entry = document.createElement('option');
            entry.value = choice;
            entry.textContent = choice || '(default)';
            control.append(entry);
        }
    } else if (field.flag) {
        control = document.createElement('input');
        control.type = 'checkbox';
    } else {
        control = document.createElement('input');
        control.autocomplete = 'off';
        control.spellcheck = false;
        if (field.hint)
            control.placeholder = field.hint;
    }
    control.id = id;
    control.dataset.option = field.option;
    const error = document.createElement('span');
    error.className = 'error';
    error.id = `${id}-error`;
    control.setAttribute('aria-describedby', error.id);
    wrapper.append(label, control, error);
    return wrapper;
}

function argumentsOf(analysis) {
    const args = [];
    for (const field of analysis.fields) {
        if (field.option === 'network' || field.option === analysis.positional)
            continue;
        if (field.flag) {
            if ($(fieldId(analysis, field)).checked)
                args.push(field.option);
            continue;
        }
        const text = $(fieldId(analysis, field)).value.trim();
        if (!text)
            continue;
        for (const part of field.repeat ? text.split(/\s+/) : [text])
            args.push(field.option, part);
    }
    return args;
}

function showOutput(analysis, result) {
    const panel = $(`${analysis.id}-panel`);
    for (const error of panel.querySelectorAll('.error'))
        error.textContent = '';
    for (const input of panel.querySelectorAll('[aria-invalid]'))
        input.removeAttribute('aria-invalid');
    const out = $(`${analysis.id}-output`);
    const message = result.stderr.trim();
    if (message && !context.showFieldError(message, panel))
        $(`${analysis.id}-message`).textContent = message;
    else
        $(`${analysis.id}-message`).textContent = '';
    out.textContent = result.stdout;
    context.setStatus(`${analysis.title}: ${result.status === 0 ? 'done' : `exit status ${result.status}`}.`,
        result.status !== 0);
}

function runAnalysis(analysis) {
    if (analysis.higherOrder)
        return runHigherOrder(analysis);
    const args = [...analysis.command];
    if (analysis.positional)
        args.push($(fieldId(analysis, { option: analysis.positional })).value);
    if (analysis.design)
        args.push(context.designKind(), ...context.designArguments());
    args.push(...argumentsOf(analysis));
    if (!analysis.downloads) {
        showOutput(analysis, context.program.run(args));
        return;
    }
    // An analysis with files: its exports written beside the report, offered as downloads,
    // and its waveform table drawn.
    const program = context.program;
    for (const [, , file, option] of analysis.downloads) {
        program.files.remove(file);
        args.push(option, file);
    }
    showOutput(analysis, program.run(args));
    offerDownloads(analysis.downloads.map(([id, , file, , type]) => [`${analysis.id}-${id}`, file, file, type]));
    const table = program.files.read(analysis.downloads.find((d) => d[0] === 'csv')[2]);
    drawTable(`${analysis.id}-plot`, table ? new TextDecoder().decode(table) : '', analysis.plot);
}

// The network of the transformer-coupled design of the page's inputs, into the fields.
function fillFromTransformer(analysis) {
    const result = context.program.run(['design', 'transformer', ...context.designArguments(),
        '--no-value-file', '--json']);
    const designDocument = JSON.parse(result.stdout || '{}');
    if (!designDocument.values) {
        $(`${analysis.id}-message`).textContent = result.stderr.trim()
            || 'The transformer-coupled design of these inputs has no values.';
        return;
    }
    for (const name of ['C1', 'L1', 'L2', 'C2', 'k12'])
        $(fieldId(analysis, { option: `--${name}` })).value = String(designDocument.values[name]);
    $(`${analysis.id}-message`).textContent = '';
}

// Each [link id, download name, file, type]: the link offers the file the run left, or is
// disabled where it left none.
function offerDownloads(entries) {
    const program = context.program;
    for (const [id, name, file, type] of entries) {
        const link = $(id);
        const bytes = program.files.read(file);
        if (link.href)
            URL.revokeObjectURL(link.href);
        if (bytes) {
            link.href = URL.createObjectURL(new Blob([bytes], { type }));
            link.download = name;
            link.setAttribute('aria-disabled', 'false');
        } else {
            link.removeAttribute('href');
            link.setAttribute('aria-disabled', 'true');
        }
    }
}

// A higher-order design: its report, and its waveforms drawn from the command line's table.
function runHigherOrder(analysis) {
    const network = $(fieldId(analysis, { option: 'network' })).value;
    const program = context.program;
    for (const name of ['higher.csv', 'higher.cir', 'higher.tav4'])
        program.files.remove(name);
    const args = ['design', network];
    if (openedFile)
        args.push('--file', openedFile);
    openedFile = null;
    args.push(...argumentsOf(analysis).filter((_, i, all) => {
        // The options a network does not take are left out: L4 and n belong to the 8th order,
        // C3 to the magnifier, Q4 to the 8th order.
        const name = all[i - (i % 2)];
        if (network !== 'ladder8' && ['--L4', '--n', '--Q4'].includes(name))
            return false;
        if (network === 'ladder8' && name === '--L3')
            return false;
        return !(network !== 'magnifier' && name === '--C3');
    }));
    args.push('--csv', 'higher.csv', '--netlist', 'higher.cir', '--save-design', 'higher.tav4');
    const result = program.run(args);
    showOutput(analysis, result);
    const table = program.files.read('higher.csv');
    drawTable('higher-plot', table ? new TextDecoder().decode(table) : '');
    offerDownloads([['higher-netlist', `${network}.cir`, 'higher.cir', 'application/x-spice'],
        ['higher-csv', `${network}-waveforms.csv`, 'higher.csv', 'text/csv'],
        ['higher-design', `${network}.tav4`, 'higher.tav4', 'application/json']]);
}

// A waveform table on the waveform window's black field: the voltages thick, the currents
// thin, one colour per node (or as `look.colours` names them); `look.columns` picks columns.
function drawTable(plotId, csv, look = {}) {
    const plot = $(plotId);
    plot.replaceChildren();
    const rows = csv.trim().split(/\r?\n/);
    if (rows.length < 3)
        return;
    const header = rows[0].split(',');
    const data = rows.slice(1).map((row) => row.split(',').map(Number));
    const width = 600, height = 300, left = 10, right = 10, top = 10, bottom = 10;
    const t = data.map((row) => row[0]);
    const columns = header.slice(1).map((name, c) => ({ name, values: data.map((row) => row[c + 1]) }))
        .filter((column) => !look.columns || look.columns.includes(column.name));
    const colours = ['#ff0000', '#ffff00', '#00ffff', '#ff00ff', '#00ff00'];
    const ns = 'http://www.w3.org/2000/svg';
    const svg = document.createElementNS(ns, 'svg');
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    svg.setAttribute('aria-hidden', 'true');
    const background = document.createElementNS(ns, 'rect');
    background.setAttribute('width', width);
    background.setAttribute('height', height);
    background.setAttribute('fill', '#000000');
    svg.append(background);
    const tEnd = t[t.length - 1] || 1;
    const legend = [];
    const voltages = columns.filter((c) => c.name.startsWith('v'));
    const currents = columns.filter((c) => !c.name.startsWith('v'));
    for (const [group, thick] of [[voltages, 2], [currents, 1]]) {
        const extreme = Math.max(...group.flatMap((c) => c.values.map(Math.abs))) || 1;
        group.forEach((column, n) => {
            const line = document.createElementNS(ns, 'polyline');
            line.setAttribute('points', column.values.map((v, i) => `${(left + (t[i] / tEnd) * (width - left - right)).toFixed(1)},${(top + (1 - v / extreme) * (height - top - bottom) / 2).toFixed(1)}`).join(' '));
            line.setAttribute('fill', 'none');
            const colour = look.colours?.[column.name] ?? colours[n % colours.length];
            line.setAttribute('stroke', colour);
            line.setAttribute('stroke-width', thick);
            svg.append(line);
            legend.push(`${column.name}: ${colour}${thick > 1 ? ' thick' : ''}`);
        });
    }
    plot.append(svg);
    plot.setAttribute('aria-label', `${look.name ?? 'Waveforms of the higher-order network'} (each group scaled to its largest value): ${legend.join('; ')}`);
}

function selectTab(analysis, focus) {
    for (const other of analyses) {
        const selected = other === analysis;
        const tab = $(`${other.id}-tab`);
        tab.setAttribute('aria-selected', String(selected));
        tab.tabIndex = selected ? 0 : -1;
        $(`${other.id}-panel`).hidden = !selected;
    }
    if (focus)
        $(`${analysis.id}-tab`).focus();
}

function buildAnalysis(analysis) {
    const tab = document.createElement('button');
    tab.type = 'button';
    tab.role = 'tab';
    tab.setAttribute('role', 'tab');
    tab.id = `${analysis.id}-tab`;
    tab.setAttribute('aria-controls', `${analysis.id}-panel`);
    tab.textContent = analysis.title;
    tab.addEventListener('click', () => selectTab(analysis, false));
    tab.addEventListener('keydown', (event) => {
        const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
        if (!step)
            return;
        const index = (analyses.indexOf(analysis) + step + analyses.length) % analyses.length;
        selectTab(analyses[index], true);
        event.preventDefault();
    });
    $('analysis-tabs').append(tab);

    const panel = document.createElement('div');
    panel.id = `${analysis.id}-panel`;
    panel.setAttribute('role', 'tabpanel');
    panel.setAttribute('aria-labelledby', tab.id);
    const form = document.createElement('form');
    form.className = 'analysis-form';
    form.noValidate = true;
    form.append(...analysis.fields.map((field) => buildField(analysis, field)));
    form.addEventListener('submit', (event) => {
        event.preventDefault();
        runAnalysis(analysis);
    });
    const run = document.createElement('div');
    run.className = 'analysis-run';
    const button = document.createElement('button');
    button.type = 'button';
    button.id = `${analysis.id}-run`;
    button.textContent = `Run ${analysis.title.toLowerCase()}`;
    button.addEventListener('click', () => runAnalysis(analysis));
    run.append(button);
    if (analysis.fromTransformer) {
        const from = document.createElement('button');
        from.type = 'button';
        from.id = `${analysis.id}-from-design`;
        from.textContent = 'From the transformer design';
        from.addEventListener('click', () => fillFromTransformer(analysis));
        run.append(from);
    }
    // Enter in a field runs the analysis, as a dialog's default button does.
    form.addEventListener('keydown', (event) => {
        if (event.key === 'Enter' && event.target.tagName === 'INPUT') {
            event.preventDefault();
            runAnalysis(analysis);
        }
    });
    const message = document.createElement('p');
    message.className = 'error';
    message.id = `${analysis.id}-message`;
    message.setAttribute('role', 'alert');
    const output = document.createElement('pre');
    output.className = 'analysis-output';
    output.id = `${analysis.id}-output`;
    output.tabIndex = 0;
    output.setAttribute('aria-label', `${analysis.title}: output`);
    panel.append(form, run, message, output);
    const links = analysis.higherOrder
        ? [['netlist', 'Netlist (.cir)'], ['csv', 'Waveforms (.csv)'], ['design', 'Design file (.tav4)']]
        : analysis.downloads;
    if (links) {
        const plot = document.createElement('div');
        plot.id = `${analysis.id}-plot`;
        plot.className = 'plot';
        plot.setAttribute('role', 'img');
        plot.setAttribute('aria-label', analysis.plot?.name ?? 'Waveforms of the higher-order network');
        const row = document.createElement('div');
        row.className = 'downloads';
        for (const [id, text] of links) {
            const link = document.createElement('a');
            link.id = `${analysis.id}-${id}`;
            link.className = 'button';
            link.textContent = text;
            link.setAttribute('aria-disabled', 'true');
            row.append(link);
        }
        panel.append(plot, row);
    }
    $('analysis-panels').append(panel);
}

export function setUpAnalyses(pageContext) {
    context = pageContext;
    analyses.forEach(buildAnalysis);
    selectTab(analyses[0], false);
}

// A higher-order network's design file: its tab, the network chosen, and its run.
export function openHigherOrderFile(name, network) {
    const analysis = analyses.find((a) => a.higherOrder);
    selectTab(analysis, false);
    $(fieldId(analysis, { option: 'network' })).value = network;
    openedFile = name;
    runHigherOrder(analysis);
}
