// SPDX-License-Identifier: GPL-3.0-or-later
// The rules by which an output of the command line in WebAssembly (113-bit long double) may
// differ from the native program's (the 80-bit extended type), and their check.
//
// exact  - every byte the same.
// digits - the texts between the numbers the same, and each number the same but for its last
//          digit: a fixed-point number by at most one unit of its last decimal, a number with
//          every digit of a double (JSON, CSV) by at most 16 units of 2^-53 of its magnitude;
//          or both numbers rounding noise of a zero, below 1e-12 of the largest number of
//          their line.
// ties   - also a peak of a wave whose greatest magnitude is reached twice (|max| = |min|
//          to rounding): it may be reported with the other sign, and its time may differ (a
//          number after "at ", or of the key "time" or "t_s").
// search - as digits, and a number within 1e-9 of its magnitude: the result of a search that
//          stops at a tolerance of its own (the golden-section search of the retuned L1).
// Under the loose rules a number's field may gain or lose a column (a sign, a carry), so the
// runs of blanks beside the numbers are compared as one blank.
const numberPattern = /[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?/g;

function split(text) {
    const numbers = [];
    const skeleton = text.replace(numberPattern, (match) => {
        numbers.push(match);
        return '#';
    });
    return { skeleton: skeleton.replace(/ +/g, ' '), numbers };
}

function decimalsOf(text) {
    if (/[eE]/.test(text))
        return null;
    const point = text.indexOf('.');
    return point < 0 ? 0 : text.length - point - 1;
}

// The largest magnitude of each line's numbers, by the index of the number.
function lineScales(text) {
    const scales = [];
    for (const line of text.split('\n')) {
        const numbers = line.match(numberPattern) ?? [];
        const scale = Math.max(0, ...numbers.map((n) => Math.abs(Number(n))));
        for (let i = 0; i < numbers.length; ++i)
            scales.push(scale);
    }
    return scales;
}

function lastDigitAgrees(a, b, scale) {
    const x = Number(a), y = Number(b);
    if (x === y)
        return true;
    const decimals = decimalsOf(a);
    const fixed = decimals !== null && decimals === decimalsOf(b) && a.replace(/^[-+]/, '').length < 16;
    if (fixed && Math.abs(x - y) <= 10 ** -decimals * (1 + 1e-9))
        return true;
    if (!fixed && Math.abs(x - y) <= 16 * 2 ** -53 * Math.max(Math.abs(x), Math.abs(y)))
        return true;
    return Math.max(Math.abs(x), Math.abs(y)) <= 1e-12 * scale;
}

function isTime(skeletonBefore) {
    return /(?:\bat |"time": |"t_s": )$/.test(skeletonBefore);
}

// Null when `b` meets the rule against `a`, else what differs.
export function difference(a, b, rule) {
    if (a === b)
        return null;
    if (rule === 'exact')
        return 'the texts differ';
    const x = split(a), y = split(b);
    if (x.skeleton !== y.skeleton || x.numbers.length !== y.numbers.length)
        return 'the texts between the numbers differ';
    const scales = lineScales(a);
    const parts = x.skeleton.split('#');
    for (let i = 0; i < x.numbers.length; ++i) {
        const p = x.numbers[i], q = y.numbers[i];
        if (lastDigitAgrees(p, q, scales[i]))
            continue;
        if (rule === 'search'
            && Math.abs(Number(p) - Number(q)) <= 1e-9 * Math.max(Math.abs(Number(p)), Math.abs(Number(q))))
            continue;
        if (rule === 'ties') {
            if (isTime(parts.slice(0, i + 1).join('#')))
                continue;
            if (lastDigitAgrees(p.replace(/^-/, ''), q.replace(/^-/, ''), scales[i]))
                continue;
        }
        return `number ${i + 1}: ${p} against ${q}`;
    }
    return null;
}
