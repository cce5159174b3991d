// The web module as the page calls it: the results of the shared table of
// known results, the texts crossing between JavaScript and Windows-1252 as
// the desktop window converts them, the overflow as a result, and bad
// input that never throws.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import vm from 'node:vm';

const require = createRequire(import.meta.url);
const createKerbolinCore = require(process.env.KERBOLIN_CORE_JS);
const core = await createKerbolinCore();

const InKindToAllowance = 0;
const AllowanceToInKind = 1;
const directions = [InKindToAllowance, AllowanceToInKind];
const levels = [0, 1, 2];

// The table is Windows-1252, as the desktop's tests read it.
function knownResults() {
    const text = new TextDecoder('windows-1252').decode(readFileSync(process.env.KERBOLIN_KNOWN_RESULTS));
    const rows = [];
    for (const line of text.split('\n')) {
        if (line === '' || line.startsWith('#')) continue;
        const cells = line.split('\t');
        assert.equal(cells.length, 5, `not amount, direction and three results: ${line}`);
        assert.ok(cells[1] === 'InKindToAllowance' || cells[1] === 'AllowanceToInKind', line);
        rows.push({
            amount: cells[0],
            direction: cells[1] === 'InKindToAllowance' ? InKindToAllowance : AllowanceToInKind,
            results: cells.slice(2),
        });
    }
    return rows;
}

test('every row of the known results', () => {
    const rows = knownResults();
    assert.ok(rows.length > 0);
    for (const row of rows) {
        assert.deepEqual(core.resultTexts(row.direction, row.amount), { overflow: false, texts: row.results },
                         `${row.amount} ${row.direction}`);
    }
});

test('the texts the user reads come across in their own characters', () => {
    // Over the maximum of level I in both directions.
    for (const direction of directions) {
        assert.equal(core.resultTexts(direction, '750.01').texts[0], 'nicht möglich');
        const e = core.explanation(direction, '1800', 0);
        assert.equal(e.kind, 'warning');
        assert.match(e.text, /^1800 DM (Sachleistungen|Pflegegeld) überschreiten das erlaubte Maximum von /);
        assert.match(e.text, / nicht möglich\.$/);
    }
    assert.equal(core.overflowMessage(), 'Überlauf bei Gleitkomma-Operation');
    assert.equal(core.maxAmountTextLength, 255);
});

test('explanations: kind and paragraphs as the dialog shows them', () => {
    const e = core.explanation(InKindToAllowance, '375', 0);
    assert.equal(e.overflow, false);
    assert.equal(e.kind, 'information');
    assert.equal(e.text.split('\r\r').length, 3);
    assert.ok(!e.text.includes('\n'));
    assert.ok(e.text.startsWith('375 DM Sachleistungen (von maximal 750 DM in Pflegestufe I) entsprechen  50.00 %'));
    // The empty field is quoted as 0.
    for (const direction of directions) {
        for (const level of levels) {
            assert.ok(core.explanation(direction, '', level).text.startsWith('0 DM '));
        }
    }
});

// Every character of a field's text that Windows-1252 cannot hold is "?"
// to the core, as in the desktop; the results are those of that text.
const conversions = [
    // [text as typed or pasted, the same text as the core sees it and quotes it]
    ['3\u20AC75', '3\u20AC75'],    // the euro sign is a Windows-1252 character
    ['12\u4E00', '12?'],           // a CJK character is not
    ['1\u{1F600}2', '1?2'],        // one character beyond U+FFFF is one "?"
    ['1\uD8002', '1?2'],           // a lone surrogate too
    ['\u00A0375', '\u00A0375'],    // a no-break space is no blank to the scanner
    ['375\u0081', '375\u0081'],    // the control character of an undefined byte
];

test('characters outside Windows-1252 count as "?"', () => {
    for (const [typed, seen] of conversions) {
        for (const direction of directions) {
            assert.deepEqual(core.resultTexts(direction, typed), core.resultTexts(direction, seen), typed);
            assert.deepEqual(core.resultTexts(direction, typed), core.resultTexts(direction, ''), typed);
            for (const level of levels) {
                assert.ok(core.explanation(direction, typed, level).text.startsWith(`${seen} DM `), typed);
            }
        }
    }
});

test('an amount beyond the six-byte range is an overflow, not an exception', () => {
    const beyond = ['1E4932', '-1E38' + '0', '9'.repeat(39), '1'.repeat(10000), ' 2E38', '1e$27'];
    for (const amount of beyond) {
        for (const direction of directions) {
            assert.deepEqual(core.resultTexts(direction, amount), { overflow: true, texts: [] }, amount);
            for (const level of levels) {
                assert.deepEqual(core.explanation(direction, amount, level), { overflow: true, kind: '', text: '' },
                                 amount);
            }
        }
    }
    // The module goes on after an overflow.
    assert.deepEqual(core.resultTexts(InKindToAllowance, '375'), core.resultTexts(InKindToAllowance, '375.00'));
});

test('texts that are no amount count as 0 and never throw', () => {
    const empty = directions.map((d) => core.resultTexts(d, ''));
    const noAmounts = ['1E5000', '1E-5000', 'abc', '1.2.', '--5', '.'.repeat(10000), '\u4E00'.repeat(10000),
                       '1 '.repeat(5000), '\0', '1e$FFFFFFFFF'];
    for (const amount of noAmounts) {
        directions.forEach((d, i) => assert.deepEqual(core.resultTexts(d, amount), empty[i], amount.slice(0, 20)));
    }
});

test('an explanation quotes the amount text up to its 255th character', () => {
    const long = '0'.repeat(300) + '5';
    for (const direction of directions) {
        const e = core.explanation(direction, long, 2);
        assert.equal(e.kind, 'information');
        assert.ok(e.text.startsWith('0'.repeat(255) + ' DM '));
        // Read only as far, the amount is 0.
        assert.deepEqual(core.resultTexts(direction, long), core.resultTexts(direction, ''));
    }
});

test('the key filter', () => {
    const keys = [
        // [typed, what the field receives]
        [',', '.'], ['.', '.'], ['0', '0'], ['9', '9'],
        ['\b', '\b'], ['\t', '\t'], ['\r', '\r'], ['\x1B', '\x1B'],
        ['a', ''], ['-', ''], ['+', ''], [' ', ''], ['e', ''], ['ä', ''], ['\u20AC', ''],
        ['\u4E00', ''], ['\u{1F600}', ''], ['?', ''], ['\x7F', ''],
        // the several characters of one key event, each filtered
        ['1,5', '1.5'], ['1a2', '12'], ['12', '12'],
    ];
    for (const [typed, received] of keys) {
        assert.equal(core.filterKey(typed), received, JSON.stringify(typed));
    }
});

test('the two-decimals rule after a change', () => {
    const changes = [
        // [field text, the text it is to hold]
        ['12.345', '12.34'], ['1.2.3', '1.2.'], ['.123', '.12'], ['12345678901234567890', '12345678901234567890'],
        ['1.5', '1.5'], ['1.25', '1.25'], ['', ''], ['abc.defg', 'abc.de'],
        // cut: the Windows-1252 text comes back, "?" for what it cannot hold
        ['\u4E001.234', '?1.23'], ['\u{1F600}.999', '?.99'], ['\u20AC.123', '\u20AC.12'],
        // not cut: the field keeps every character as it is
        ['1.2\u4E00', '1.2\u4E00'], ['\u{1F600}1', '\u{1F600}1'],
    ];
    for (const [text, held] of changes) {
        assert.equal(core.cutToTwoDecimals(text), held, JSON.stringify(text));
        // On the change the shortened text makes, nothing more is cut.
        assert.equal(core.cutToTwoDecimals(held), held);
    }
});

test('the sentence a screen reader says of the results', () => {
    for (const row of knownResults()) {
        const spoken = core.spokenResults(core.resultTexts(row.direction, row.amount).texts);
        assert.equal(spoken, row.results.map((text, level) => `Pflegestufe ${level + 1}: ${text}.`).join(' '));
    }
    assert.equal(core.spokenResults(core.resultTexts(InKindToAllowance, '1000').texts),
                 'Pflegestufe 1: nicht möglich. Pflegestufe 2: 355.56 DM. Pflegestufe 3: 835.71 DM.');
    assert.throws(() => core.spokenResults(['', '']));
});

test('a direction or level the page cannot mean is refused', () => {
    // [direction, level, what is thrown]: numbers out of range, numbers that
    // are no whole number (which the C side would take as 0 or 1), and what
    // is no number at all.
    const refused = [
        [2, 0, RangeError], [-1, 0, RangeError], [0, 3, RangeError], [0, -1, RangeError],
        [0.5, 0, RangeError], [NaN, 0, RangeError], [2 ** 32, 0, RangeError], [2 ** 32 + 1, 0, RangeError],
        [Infinity, 0, RangeError], [0, 1.5, RangeError], [0, 2 ** 32 + 2, RangeError], [0, NaN, RangeError],
        [true, 0, TypeError], ['0', 0, TypeError], [null, 0, TypeError], [0, false, TypeError], [0, '1', TypeError],
    ];
    for (const [direction, level, error] of refused) {
        const shown = JSON.stringify([String(direction), String(level)]);
        assert.throws(() => core.explanation(direction, '375', level), error, `explanation ${shown}`);
        if (level === 0) assert.throws(() => core.resultTexts(direction, '375'), error, `resultTexts ${shown}`);
    }
    // and the module goes on
    assert.equal(core.resultTexts(InKindToAllowance, '').texts.length, 3);
});

test('random texts never throw', () => {
    // A fixed sequence, so that a failure comes back on the next run.
    let seed = 26;
    const random = (n) => {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return seed % n;
    };
    const pieces = ['1', '9', '0', '.', ',', 'E', 'e', '$', 'F', '+', '-', ' ', '\u4E00', '\uD83D', '\uDE00', 'ü',
                    '\u20AC', '\0', '\r'];
    for (let i = 0; i < 3000; ++i) {
        let text = '';
        const length = random(4) === 0 ? random(400) : random(20);
        for (let j = 0; j < length; ++j) text += pieces[random(pieces.length)];
        for (const direction of directions) {
            const r = core.resultTexts(direction, text);
            assert.equal(r.texts.length, r.overflow ? 0 : 3, JSON.stringify(text));
            const e = core.explanation(direction, text, random(3));
            assert.equal(e.overflow, r.overflow, JSON.stringify(text));
        }
        const cut = core.cutToTwoDecimals(text);
        assert.equal(core.cutToTwoDecimals(cut), cut);
        assert.ok(!/[^0-9.\r]/.test(core.filterKey(text)));
    }
});

test('the module works where no code may be made from strings', async () => {
    // As in a page whose Content-Security-Policy has no 'unsafe-eval': a
    // browser's global object without node's, where eval and new Function
    // throw.
    const context = vm.createContext({ WebAssembly, TextDecoder, atob, console, setTimeout, clearTimeout },
                                     { codeGeneration: { strings: false, wasm: true } });
    context.window = context;
    assert.throws(() => vm.runInContext('new Function("return 1")', context));
    vm.runInContext(readFileSync(process.env.KERBOLIN_CORE_JS, 'utf8'), context);
    const strict = await vm.runInContext('createKerbolinCore()', context);
    for (const row of knownResults()) {
        const r = strict.resultTexts(row.direction, row.amount);  // of the other realm
        assert.deepEqual({ overflow: r.overflow, texts: [...r.texts] }, { overflow: false, texts: row.results });
    }
    assert.equal(strict.explanation(InKindToAllowance, '1800', 0).kind, 'warning');
});
