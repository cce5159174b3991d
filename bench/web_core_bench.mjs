// The web core against the native core on MPFR, measured in turn in one
// run (native, wasm, native, wasm ...): resultTexts of the core compiled to
// WebAssembly, and the same amounts through the page's module (the calls
// from JavaScript and the texts' conversion included); then the module's
// size, gzipped. Prints the rows of bench/run:
//   row  figure  value  unit  floor  floor value  ratio  spread  goal
//
//   node web_core_bench.mjs WEB_BENCH_NATIVE WEB_BENCH_CORE_JS KERBOLIN_CORE_JS
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { createInterface } from 'node:readline';
import { gzipSync } from 'node:zlib';

const [nativePath, benchCorePath, modulePath] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const benchCore = await require(benchCorePath)();
const core = await require(modulePath)();
if (!benchCore.prepare()) throw new Error('the wasm core cannot be set up');

// The native core answers one line per request.
const native = spawn(nativePath, [], { stdio: ['pipe', 'pipe', 'inherit'] });
const answers = createInterface({ input: native.stdout })[Symbol.asyncIterator]();
async function nativeRun(start, count) {
    native.stdin.write(`${start} ${count}\n`);
    const { value, done } = await answers.next();
    if (done) throw new Error('web_bench_native ended');
    const [ns, sum] = value.split(' ').map(Number);
    return { ns, sum };
}

function timed(run) {
    const t0 = process.hrtime.bigint();
    const sum = run();
    return { ns: Number(process.hrtime.bigint() - t0), sum };
}

const amounts = Array.from({ length: benchCore.amounts() }, (_, i) => [benchCore.direction(i), benchCore.amountText(i)]);
function moduleRun(start, count) {
    let sum = 0;
    for (let n = 0, i = start % amounts.length; n < count; ++n, i = (i + 1) % amounts.length)
        sum += core.resultTexts(amounts[i][0], amounts[i][1]).texts[2].length;
    return sum;
}

const median = (v) => {
    const s = [...v].sort((a, b) => a - b);
    const n = s.length;
    return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
};

// Each of `rounds` pairs over `count` amounts: the native floor, then the
// run measured; the row has both medians per amount and the median and
// min-max of the per-pair ratios.
async function pair(figure, run, count, rounds, goal) {
    await nativeRun(0, count);
    run(0, count);  // warm up both
    const times = [], floors = [], ratios = [];
    let checks = 0;
    for (let r = 0; r < rounds; ++r) {
        const start = r * 97;
        const floor = await nativeRun(start, count);
        const measured = run(start, count);
        if (measured.sum !== floor.sum) ++checks;
        times.push(measured.ns / count);
        floors.push(floor.ns / count);
        ratios.push(measured.ns / floor.ns);
    }
    if (checks) throw new Error(`${figure}: ${checks} rounds computed other texts than the native core`);
    const fmt = (x) => x.toPrecision(3);
    console.log(['row', figure, fmt(median(times)), 'ns', 'resultTexts native mpfr', fmt(median(floors)),
                 median(ratios).toFixed(3), `${Math.min(...ratios).toFixed(3)}-${Math.max(...ratios).toFixed(3)}`,
                 goal].join('\t'));
}

await pair('resultTexts wasm (node)', (s, n) => timed(() => benchCore.resultTexts(s, n)), 20000, 31, '<=2.00');
await pair('resultTexts through the module (node)', (s, n) => timed(() => moduleRun(s, n)), 20000, 31, '-');
native.stdin.end();

const gzipped = gzipSync(readFileSync(modulePath), { level: 9 }).length;
console.log(['row', 'web core module, gzipped', (gzipped / 1024).toFixed(1), 'KB', '-', '-', '-', '-', '-'].join('\t'));
