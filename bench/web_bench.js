// SPDX-License-Identifier: MIT
// The page's figures in headless chromium, medians over alternating rounds:
// - still page: CPU of all the browser's processes while nothing is pressed, against a page whose
//   1 ms interval composes the same frame and puts nothing on the canvas (the floor);
// - key to canvas: from the key event to the display frame after the scene's canvas took it;
// - first frame after navigation, against bench/web_baseline.html (the same nine pictures
//   fetched at once and decoded, the background drawn; no core);
// - the size of the page's own files, compressed; and one frame's composition in WebAssembly
//   against the same source built natively (bench/compose_bench.cpp).
//
//   node bench/web_bench.js [rounds (default 5)] [seconds per CPU sample (default 5)]
//                           [first-frame loads of each page a round (default 5)]
//
// Needs the web and bench presets built (bash tools/run.sh --web builds the first;
// cmake --preset bench && cmake --build --preset bench the second).
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..');
const site = path.join(root, 'build/web/site');
const rounds = Number(process.argv[2] || 5);
const seconds = Number(process.argv[3] || 5);
// One load's first frame moves by several milliseconds with the machine: several a round, each
// page in turn, give a steadier median.
const firstLoads = Number(process.argv[4] || 5);
const hz = 100; // clock ticks a second in /proc/<pid>/stat
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
    '.bmp': 'image/bmp', '.jpg': 'image/jpeg', '.png': 'image/png'};

// The floor's script: the page's own, with the tick's one call that puts the scene on the canvas
// taken out.
const pageScript = fs.readFileSync(path.join(site, 'velkrin.js'), 'utf8');
const floorScript = pageScript.replace('this.present(this.scene);', '');
if (floorScript === pageScript)
    throw new Error('velkrin.js no longer presents the scene where this benchmark expects it');

const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://x');
    const [, folder, name] = url.pathname.split('/');
    let body;
    if (name === 'velkrin.js')
        body = folder === 'floor' ? floorScript : pageScript;
    else if (name === 'web_baseline.html')
        body = fs.readFileSync(path.join(__dirname, name));
    else if (/^[\w.-]+$/.test(name || '') && fs.existsSync(path.join(site, name)))
        body = fs.readFileSync(path.join(site, name));
    if (body === undefined) {
        response.writeHead(404).end();
        return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(name)] || 'application/octet-stream'});
    response.end(body);
});

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

function percentile(values, p) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)];
}

// The browser and every process under it, with the CPU each has used, in clock ticks.
function browserTicks(rootPid) {
    const parents = new Map();
    const ticks = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry))
            continue;
        try {
            const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            parents.set(Number(entry), Number(fields[1]));
            ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
        } catch {
            // gone between the listing and the read
        }
    }
    const under = new Set([rootPid]);
    let grew = true;
    while (grew) {
        grew = false;
        for (const [pid, parent] of parents) {
            if (!under.has(pid) && under.has(parent)) {
                under.add(pid);
                grew = true;
            }
        }
    }
    return new Map([...under].filter(pid => ticks.has(pid)).map(pid => [pid, ticks.get(pid)]));
}

async function cpuShare(browser) {
    const pid = browser.process().pid;
    const before = browserTicks(pid);
    await new Promise(resolve => setTimeout(resolve, seconds * 1000));
    const after = browserTicks(pid);
    let used = 0;
    for (const [p, t] of after)
        if (before.has(p))
            used += t - before.get(p);
    return (100 * used) / hz / seconds;
}

async function running(page) {
    await page.waitForSelector('body[data-state=running]', {timeout: 10000});
}

async function main() {
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    const origin = `http://127.0.0.1:${server.address().port}`;
    const args = process.getuid() === 0 ? ['--no-sandbox'] : [];
    const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args});
    const figures = {velkrin: [], floor: [], first: [], baseline: [], oneByOne: [], keys: [], tick: [], timeline: {},
        shown: {first: [], baseline: [], oneByOne: []}};

    for (let round = 0; round < rounds; ++round) {
        // Still page and floor, one after the other.
        for (const which of ['velkrin', 'floor']) {
            const page = await browser.newPage();
            await page.goto(`${origin}/${which}/index.html`);
            await running(page);
            await new Promise(resolve => setTimeout(resolve, 1000));
            figures[which].push(await cpuShare(browser));
            await page.close();
        }
        // First frame after navigation: the page, then the baselines, in turn.
        for (const which of Array.from({length: firstLoads}, () => ['first', 'baseline', 'oneByOne']).flat()) {
            const page = await browser.newPage();
            // Also when the display frame that shows it begins: what is laid out or drawn after
            // the first picture, before that frame, delays what the user sees.
            await page.evaluateOnNewDocument(() => {
                const shown = () => requestAnimationFrame(() => { window.firstShown ??= performance.now(); });
                const put = CanvasRenderingContext2D.prototype.putImageData;
                CanvasRenderingContext2D.prototype.putImageData = function (...args) {
                    if (this.canvas.id === 'frmMain.picBack0' && window.firstFrame === undefined) {
                        window.firstFrame = performance.now();
                        shown();
                    }
                    return put.apply(this, args);
                };
                const draw = CanvasRenderingContext2D.prototype.drawImage;
                CanvasRenderingContext2D.prototype.drawImage = function (...args) {
                    if (this.canvas.id === 'scene')
                        shown();
                    return draw.apply(this, args);
                };
            });
            await page.goto({first: `${origin}/velkrin/index.html`, baseline: `${origin}/velkrin/web_baseline.html`,
                oneByOne: `${origin}/velkrin/web_baseline.html?one-by-one`}[which]);
            await page.waitForFunction(() => window.firstFrame !== undefined && window.firstShown !== undefined,
                {timeout: 10000});
            figures[which].push(await page.evaluate(() => window.firstFrame));
            figures.shown[which].push(await page.evaluate(() => window.firstShown));
            // Where the time went, from the browser's own timeline: when each file was in, and
            // when the page's scripts had run (DOMContentLoaded follows the deferred scripts).
            const timeline = await page.evaluate(() => {
                const ends = {};
                for (const entry of performance.getEntriesByType('resource'))
                    ends[entry.name.split('/').pop()] = entry.responseEnd;
                const pictures = ['mup.bmp', 'up.bmp', 'mright.bmp', 'right.bmp', 'mleft.bmp', 'left.bmp', 'mdown.bmp',
                    'down.bmp', 'back.jpg'];
                return {html: performance.getEntriesByType('navigation')[0].responseEnd, parsed:
                    performance.getEntriesByType('navigation')[0].domContentLoadedEventStart, wasm: ends['velkrin.wasm'],
                pictures: Math.max(...pictures.map(name => ends[name] ?? NaN))};
            });
            for (const [step, at] of Object.entries(timeline))
                if (Number.isFinite(at))
                    (figures.timeline[which] ??= {})[step] = [...(figures.timeline[which]?.[step] || []), at];
            await page.close();
        }
        // Key to canvas: the key event, the put of the scene after it, the display frame after that.
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(() => {
            window.latencies = [];
            window.intervals = [];
            let pressed = null;
            addEventListener('keydown', event => { pressed = event.timeStamp; }, {capture: true});
            const put = CanvasRenderingContext2D.prototype.putImageData;
            CanvasRenderingContext2D.prototype.putImageData = function (...args) {
                if (this.canvas.id === 'frmMain.picBack0' && pressed !== null) {
                    const from = pressed;
                    pressed = null;
                    requestAnimationFrame(frame => window.latencies.push(frame - from));
                }
                return put.apply(this, args);
            };
            const setInterval = window.setInterval;
            window.setInterval = (callback, ms) => {
                let last = null;
                return setInterval(() => {
                    const now = performance.now();
                    if (last !== null && window.intervals.length < 2000)
                        window.intervals.push(now - last);
                    last = now;
                    callback();
                }, ms);
            };
        });
        await page.goto(`${origin}/velkrin/index.html`);
        await running(page);
        for (let i = 0; i < 50; ++i) {
            await page.keyboard.press(i % 2 === 0 ? 'ArrowRight' : 'ArrowLeft');
            await page.waitForFunction(n => window.latencies.length >= n, {timeout: 5000}, i + 1);
        }
        figures.keys.push(...await page.evaluate(() => window.latencies));
        figures.tick.push(median(await page.evaluate(() => window.intervals)));
        await page.close();
        console.log(`round ${round + 1} of ${rounds} done`);
    }
    await browser.close();
    server.close();

    const compressed = ['index.html', 'velkrin.js', 'velkrin.wasm', 'velkrin-32.png'].map(name => {
        const bytes = fs.readFileSync(path.join(site, name));
        return [name, bytes.length, zlib.gzipSync(bytes, {level: 9}).length];
    });
    const bench = bin => execFileSync(bin[0], bin.slice(1), {encoding: 'utf8'}).match(/([\d.]+) us/)[1];
    const natives = [];
    const wasms = [];
    for (let round = 0; round < 5; ++round) { // alternating, as the machine drifts
        natives.push(Number(bench([path.join(root, 'build/bench/bin/compose_bench')])));
        wasms.push(Number(bench(['node', '--no-experimental-fetch', path.join(root, 'build/web/compose_bench.js')])));
    }
    const native = median(natives);
    const wasm = median(wasms);
    // Each pair ran back to back: its ratio is fair even when the machine's speed drifts
    // between pairs, where the two medians need not be.
    const composeRatio = median(natives.map((n, i) => wasms[i] / n));

    const still = median(figures.velkrin);
    const floor = median(figures.floor);
    const fix = (n, d = 2) => n.toFixed(d);
    console.log(`\nVelkrin's page in headless chromium: ${rounds} rounds, ${seconds} s CPU samples, medians`);
    console.log(`machine: ${os.cpus().length} cores, ${os.cpus()[0].model}`);
    console.log('\nStill page, % of one core (all the browser\'s processes):');
    console.log(`  velkrin                      ${fix(still)}`);
    console.log(`  floor (composes, puts none)  ${fix(floor)}`);
    console.log(`  ratio                        ${fix(still / floor)}   (goal <= 1.2)`);
    const tick = median(figures.tick);
    const p95 = percentile(figures.keys, 0.95);
    console.log(`\nKey to canvas, ms (${figures.keys.length} keys; the tick comes every ${fix(tick)} ms):`);
    console.log(`  median ${fix(median(figures.keys))}, p95 ${fix(p95)}   (goal p95 <= a tick + a display frame, ${fix(tick + 1000 / 60)})`);
    const first = median(figures.first);
    const baseline = median(figures.baseline);
    console.log('\nFirst frame after navigation, ms:');
    console.log(`  velkrin ${fix(first, 1)}, baseline ${fix(baseline, 1)}, ratio ${fix(first / baseline)}   (goal <= 1.3)`);
    for (const which of ['first', 'baseline']) {
        const steps = Object.entries(figures.timeline[which] || {}).map(([step, at]) => `${step} in ${fix(median(at), 1)}`);
        console.log(`  ${which === 'first' ? 'velkrin: ' : 'baseline:'} ${steps.join(', ')}, first frame ${fix(median(figures[which]), 1)}`);
    }
    const [shownFirst, shownBaseline] = [median(figures.shown.first), median(figures.shown.baseline)];
    console.log(`  the display frame after it begins: velkrin ${fix(shownFirst, 1)}, baseline ${fix(shownBaseline, 1)}, ratio ${fix(shownFirst / shownBaseline)}`);
    const oneByOne = median(figures.oneByOne);
    console.log(`  against the baseline fetching one by one: ${fix(oneByOne, 1)}, ratio ${fix(first / oneByOne)}`);
    console.log('\nThe page\'s own files, bytes (gzip -9):');
    for (const [name, raw, gz] of compressed)
        console.log(`  ${name.padEnd(14)} ${String(raw).padStart(7)} ${String(gz).padStart(7)}`);
    const total = compressed.reduce((sum, [, , gz]) => sum + gz, 0);
    console.log(`  total                  ${String(total).padStart(7)}   (goal <= 100 kB)`);
    console.log(`\nOne frame's composition: native ${fix(native, 3)} us, WebAssembly ${fix(wasm, 3)} us (medians), ratio ${fix(composeRatio)} (median of the pairs)   (goal <= 1.5)`);
}

main().catch(error => {
    console.error(error);
    process.exit(1);
});
