// SPDX-License-Identifier: MIT
// The page in real browsers: Debian's chromium and firefox-esr, headless, both driven by
// puppeteer-core (chromium over its DevTools protocol, Firefox over WebDriver BiDi). Every frame
// is judged by a screenshot of what the page shows, against a frame worked out here from the
// picture files, decoded by the browser on a page of its own, with the mask formula.
//
//   node tests/browser_test.js <site folder> <desktop bin folder> [case...]
//
// VELKRIN_BROWSERS names the browsers to run in (default "chromium firefox"). The desktop bin
// folder holds picture_probe, which writes the picture corpus and decodes it the desktop's way
// for the comparison of pixels.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const [site, desktopBin, ...only] = process.argv.slice(2).map((arg, i) => (i < 2 ? path.resolve(arg) : arg));
if (!site || !desktopBin) {
    console.error('usage: node tests/browser_test.js <site folder> <desktop bin folder> [case...]');
    process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velkrin-browser-'));
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
    '.bmp': 'image/bmp', '.jpg': 'image/jpeg'};

// The largest picture file the page takes, from the design the build wrote into it.
const maxPictureFileBytes = JSON.parse(/<script type="application\/json" id="design">(.*?)<\/script>/s
    .exec(fs.readFileSync(path.join(site, 'index.html'), 'utf8'))[1]).maxFileBytes;
// A host's "not found" page, sent with status 200 as some hosts do.
const kNotFoundPage = {type: 'text/html', body: '<!DOCTYPE html>\n<html><body><h1>Not found</h1></body></html>\n'};
const served = new Map(); // content types that differ from the name's
const lengthsSaid = new Set(); // files whose length the server gives before their bytes
const gates = new Map(); // folders whose pictures are held until the test lets them go

// A copy of the site, with some files replaced (bytes, or {type, body}) or left out (null);
// served under its name, a fresh one per engine.
function variant(name, changes = {}) {
    const folder = path.join(work, engine, name);
    fs.mkdirSync(folder, {recursive: true});
    for (const file of fs.readdirSync(site)) {
        const change = changes[file];
        if (change === undefined) {
            fs.symlinkSync(path.join(site, file), path.join(folder, file));
        } else if (change !== null) {
            fs.writeFileSync(path.join(folder, file), change.body ?? change);
            if (change.size === 'too large') // a byte past the largest picture file, as a hole
                fs.truncateSync(path.join(folder, file), maxPictureFileBytes + 1);
            if (change.lengthSaid)
                lengthsSaid.add(path.join(folder, file));
            if (change.type)
                served.set(path.join(folder, file), change.type);
        }
    }
    return `${origin}/${encodeURIComponent(engine)}/${encodeURIComponent(name)}/index.html`;
}

// Serves the work folder, 127.0.0.1 only; what is not there is a 404.
const server = http.createServer((request, response) => {
    const file = path.join(work, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const answer = () => {
        if (!file.startsWith(work + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404).end('not found');
            return;
        }
        response.writeHead(200, {'Content-Type': served.get(file) || kTypes[path.extname(file)] || 'application/octet-stream',
            ...(lengthsSaid.has(file) ? {'Content-Length': fs.statSync(file).size} : {})});
        fs.createReadStream(file).pipe(response);
    };
    const gate = gates.get(path.dirname(file));
    if (gate && !gate.opened && gate.holds(path.basename(file)))
        gate.held.push({name: path.basename(file), answer});
    else
        answer();
});
let origin;
let engine; // the browser the cases run in: chromium or firefox

// Waits for a condition with a deadline; a test never waits on elapsed time alone.
async function until(what, condition, seconds = 5) {
    const deadline = Date.now() + seconds * 1000;
    let last;
    for (;;) {
        last = await condition();
        if (last)
            return last;
        if (Date.now() > deadline)
            throw new Error(`${what}: not within ${seconds} s`);
        await new Promise(resolve => setTimeout(resolve, 20));
    }
}

let browser;
let decoder; // a blank page whose only work is decoding pictures with the browser's decoders

// A picture as R, G, B, A bytes, decoded by the browser on a page of its own.
async function decode(bytes, type) {
    const result = await decoder.evaluate(async (base64, mime) => {
        const data = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([data], {type: mime}),
            {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
        let binary = '';
        for (let i = 0; i < pixels.length; i += 0x8000)
            binary += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
        return {width: bitmap.width, height: bitmap.height, data: btoa(binary)};
    }, Buffer.from(bytes).toString('base64'), type);
    return {width: result.width, height: result.height, data: Buffer.from(result.data, 'base64')};
}

// What the screen shows of an element, as R, G, B, A bytes.
async function shot(page, selector) {
    const element = await page.$(selector);
    assert.ok(element, `no element ${selector}`);
    const png = await element.screenshot({type: 'png'});
    return decode(png, 'image/png');
}

const references = {};
async function picture(name) {
    if (!references[name])
        references[name] = await decode(fs.readFileSync(path.join(site, name)), kTypes[path.extname(name)]);
    return references[name];
}

// The mask formula, written from its definition: the mask merged in with (NOT s) OR d, then the
// sprite with s AND d, on each of R, G and B.
const masked = (scene, mask, sprite) => sprite & (~mask | scene) & 0xFF;

async function expectedFrame(x, y, facing) {
    const back = await picture('back.jpg');
    const mask = await picture(`m${facing}.bmp`);
    const sprite = await picture(`${facing}.bmp`);
    const frame = Buffer.from(back.data);
    for (let j = 0; j < sprite.height; ++j) {
        for (let i = 0; i < sprite.width; ++i) {
            const at = ((y + j) * back.width + x + i) * 4;
            const from = (j * sprite.width + i) * 4;
            for (let c = 0; c < 3; ++c)
                frame[at + c] = masked(back.data[at + c], mask.data[from + c], sprite.data[from + c]);
        }
    }
    return {width: back.width, height: back.height, data: frame};
}

function samePixels(a, b) {
    return a.width === b.width && a.height === b.height && a.data.equals(b.data);
}

async function sceneShows(page, x, y, facing) {
    const expected = await expectedFrame(x, y, facing);
    return samePixels(await shot(page, '#frmMain\\.picBack0'), expected);
}

async function labels(page) {
    return page.$$eval('#frmMain .label', spans => spans.map(span => span.textContent));
}

async function openPage(url, options = {}) {
    const page = await browser.newPage();
    await page.setViewport({width: 640, height: 480, deviceScaleFactor: 1, ...options});
    const errors = [];
    page.on('pageerror', error => errors.push(String(error)));
    page.errors = errors;
    await page.goto(url);
    return page;
}

async function openRunning(url, options) {
    const page = await openPage(url, options);
    await until('the page runs', () => page.$('body[data-state=running]'));
    return page;
}

// Keys by the names of their places; the BiDi driver knows the space bar only by its character.
async function press(page, key, times = 1) {
    for (let i = 0; i < times; ++i)
        await page.keyboard.press(engine === 'firefox' && key === 'Space' ? ' ' : key);
}

// The ink of a text box as drawn: the colour most unlike its white background.
async function ink(page, selector) {
    const {data} = await shot(page, selector);
    let best = [255, 255, 255];
    let most = -1;
    for (let i = 0; i < data.length; i += 4) {
        const distance = (255 - data[i]) + (255 - data[i + 1]) + (255 - data[i + 2]);
        if (distance > most) {
            most = distance;
            best = [data[i], data[i + 1], data[i + 2]];
        }
    }
    return best;
}

const isBlue = colour => colour[2] > 200 && colour[0] < 60 && colour[1] < 60;
const isBlack = colour => colour.every(c => c < 60);

async function pointAt(page, selector, dx, dy) {
    const box = await (await page.$(selector)).boundingBox();
    await page.mouse.move(box.x + dx, box.y + dy);
}

// The pictures (or the files `holds` names) of the variant at url held by the server until open()
// answers them, the last asked for first, and every later one at once.
function gated(url, holds = name => ['.bmp', '.jpg'].includes(path.extname(name))) {
    const folder = path.join(work, ...new URL(url).pathname.split('/').slice(1, -1).map(decodeURIComponent));
    const gate = {held: [], opened: false, holds};
    gates.set(folder, gate);
    gate.open = () => {
        gate.opened = true;
        for (const held of gate.held.splice(0).reverse())
            held.answer();
    };
    return gate;
}
// A browser asks one server for at most six files at a time.
const kConnections = 6;

// The core's design, as the build wrote it into the page beside the windows' markup (each
// written from the core's table by a writer of its own).
async function designOf(page) {
    return page.evaluate(() => JSON.parse(document.getElementById('design').textContent));
}

// Counts the ticks of Timer1 from before the page's own script runs.
async function countTicks(page) {
    await page.evaluateOnNewDocument(() => {
        window.ticks = 0;
        const setInterval = window.setInterval;
        window.setInterval = (callback, ms) => setInterval(() => { ++window.ticks; callback(); }, ms);
    });
}

async function ticksPass(page, count) {
    const from = await page.evaluate(() => window.ticks);
    await until(`${count} ticks`, async () => (await page.evaluate(() => window.ticks)) >= from + count);
}

// A browser scrolls smoothly, over the display frames after a key: a key that would scroll has
// moved the page by the third.
async function framesPass(page, count) {
    for (let frame = 0; frame < count; ++frame)
        await page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => resolve())));
}

// An element's place in CSS pixels of the viewport.
async function rect(page, selector) {
    return page.$eval(selector, e => {
        const r = e.getBoundingClientRect();
        return {left: r.left, top: r.top, width: r.width, height: r.height, right: r.right, bottom: r.bottom};
    });
}

const cases = {
    async 'the first frame, the labels and the layout'() {
        const page = await openRunning(`${origin}/site/index.html`);
        assert.equal(await page.title(), 'Velkrin');
        await until('the first frame', () => sceneShows(page, 0, 0, 'right'));
        assert.deepEqual(await labels(page), ['X Pos = 0', 'Y Pos = 0', 'Direction = right']);
        const client = await page.$eval('#frmMain .client', e => [e.offsetWidth, e.offsetHeight]);
        assert.deepEqual(client, [323, 245]);
        // The eight pictures beside the scene, each as its file holds it.
        for (const [box, file] of [['picLeft0', 'mleft.bmp'], ['picLeft1', 'left.bmp'], ['picRight0', 'mright.bmp'],
            ['picRight1', 'right.bmp'], ['picUp0', 'mup.bmp'], ['picUp1', 'up.bmp'], ['picDown0', 'mdown.bmp'],
            ['picDown1', 'down.bmp']])
            assert.ok(samePixels(await shot(page, `#frmMain\\.${box}`), await picture(file)), `${box} shows ${file}`);
        // index.html asks for each picture the core reads, once, before any script comes: the JPEG
        // first, whose decoding takes longest, then the rest in the core's order.
        const early = /for \(const name of \['velkrin\.wasm', ([^\]]*)\]\)/.exec(fs.readFileSync(path.join(site, 'index.html'), 'utf8'));
        assert.ok(early, 'index.html asks for no pictures');
        const pictures = (await designOf(page)).pictures;
        assert.deepEqual(early[1].split(', ').map(name => name.replace(/'/g, '')),
            [...pictures.filter(name => name.endsWith('.jpg')), ...pictures.filter(name => !name.endsWith('.jpg'))]);
        // A mouse is no coarse pointer: no arrow buttons.
        assert.equal(await page.$eval('#arrows', e => e.offsetWidth), 0, 'arrow buttons shown for a mouse');
        // The tab shows the program's icon.
        const icon = await page.$eval('link[rel=icon]', link => link.href);
        const iconShown = await decode(await (await fetch(icon)).arrayBuffer(), 'image/png');
        assert.deepEqual([iconShown.width, iconShown.height], [32, 32]);
        assert.deepEqual(page.errors, []);
        await page.close();
    },

    async 'each window holds to the design the core gives'() {
        const page = await openRunning(`${origin}/site/index.html`);
        const design = await designOf(page);
        const hold = async form => {
            const shown = await page.evaluate(names => names.map(name => {
                const element = document.getElementById(name);
                if (!element)
                    return null;
                return {
                    parent: element.parentElement.dataset.name || element.parentElement.className,
                    // Laid out; a hidden control has no layout, only its place and size as set.
                    box: element.hidden
                        ? ['left', 'top', 'width', 'height'].map(side => parseFloat(element.style[side]))
                        : [element.offsetLeft, element.offsetTop, element.offsetWidth, element.offsetHeight],
                    text: element.tagName === 'TEXTAREA' ? element.value
                        : (element.querySelector('.caption') || element).textContent,
                    name: element.getAttribute('aria-label'),
                    hidden: element.hidden,
                    points: parseFloat(getComputedStyle(element).fontSize) * 0.75,
                    kind: element.tagName,
                };
            }), form.controls.map(control => `${form.name}.${control.name}`));
            assert.equal(await page.$eval(`#${form.name} .title`, e => e.textContent), form.caption);
            const kinds = {panel: 'DIV', picture: 'CANVAS', frame: 'DIV', label: 'SPAN', text: 'TEXTAREA',
                button: 'BUTTON', container: 'DIV', menu: 'BUTTON'};
            // A control's name tells its kind: a prefix for the kind, or the kind's default name.
            const named = [['pic', 'picture'], ['Label', 'label'], ['Frame', 'frame'], ['Text', 'text'],
                ['cmd', 'button'], ['mnu', 'menu'], ['Command', 'panel'], ['Picture', 'container']];
            for (const [i, control] of form.controls.entries()) {
                const element = shown[i];
                const what = `${form.name}.${control.name}`;
                assert.ok(element, `${what} is missing`);
                assert.equal(control.kind, (named.find(([prefix]) => control.name.startsWith(prefix)) || [])[1], what);
                assert.equal(element.kind, kinds[control.kind], what);
                if (control.kind === 'menu') {
                    assert.equal(element.text, control.caption, what);
                    continue;
                }
                assert.equal(element.parent, control.parent || 'client', what);
                const [x, y, width, height] = control.box;
                // A label's size is its text's; a picture box's, its picture's, which these are.
                assert.deepEqual(control.kind === 'label' ? element.box.slice(0, 2) : element.box,
                    control.kind === 'label' ? [x, y] : [x, y, width, height], what);
                if (['frame', 'button', 'text', 'menu'].includes(control.kind))
                    assert.equal(element.text, control.caption, what);
                if (control.accessibleName)
                    assert.equal(element.name, control.accessibleName, what);
                assert.equal(element.hidden, !control.visible, what);
                if (control.points > 0)
                    assert.ok(Math.abs(element.points - control.points) < 0.01, `${what}: ${element.points} pt`);
            }
        };
        await hold(design.frmMain);
        await page.click('#frmMain\\.mnuAuthor');
        await until('the dialog', () => page.$('#frmAuthor'));
        await hold(design.frmAuthor);
        // The frames' captions in their colour, as drawn.
        for (const frame of ['Frame1', 'Frame2']) {
            const {data} = await shot(page, `#frmAuthor\\.${frame} .caption`);
            let blue = 0;
            for (let i = 0; i < data.length; i += 4)
                blue += data[i + 2] > 200 && data[i] < 60 && data[i + 1] < 60 ? 1 : 0;
            assert.ok(blue > 10, `${frame}'s caption has ${blue} blue pixels`);
        }
        await page.close();
    },

    async 'keys to all four edges, the facing kept, the page never scrolled'() {
        // A viewport smaller than the window, so that the page could scroll.
        const page = await openRunning(`${origin}/site/index.html`, {width: 300, height: 200});
        await until('the first frame', () => sceneShows(page, 0, 0, 'right'));
        const steps = [
            ['ArrowRight', 15, 208, 0, 'right'], ['ArrowDown', 12, 208, 144, 'down'],
            ['ArrowLeft', 15, 0, 144, 'left'], ['ArrowUp', 12, 0, 0, 'up'],
            ['ArrowLeft', 1, 0, 0, 'left'], // into an edge: it turns without moving
            ['KeyA', 3, 0, 0, 'left'], ['Space', 1, 0, 0, 'left'], // other keys change nothing
        ];
        for (const [key, times, x, y, facing] of steps) {
            await press(page, key, times);
            const want = [`X Pos = ${x}`, `Y Pos = ${y}`, `Direction = ${facing}`];
            await until(`${key} x ${times}: the labels`, async () =>
                JSON.stringify(await labels(page)) === JSON.stringify(want));
            await until(`${key} x ${times}: the frame`, () => sceneShows(page, x, y, facing));
        }
        // Whichever element has the focus, the page sees the arrow first.
        await page.focus('#frmMain\\.mnuAuthor');
        await press(page, 'ArrowDown');
        await until('down with the menu focused', () => sceneShows(page, 0, 16, 'down'));
        await page.close();
        // The arrows alone must not scroll the page, which is taller and wider than the viewport.
        // A page of its own, since the screenshots scrolled the scene into view: Firefox scrolls
        // its visual viewport for them, and a scroll back to the top does not stay.
        const unscrolled = await openRunning(`${origin}/site/index.html`, {width: 300, height: 200});
        assert.ok(await unscrolled.evaluate(() => document.documentElement.scrollHeight > innerHeight));
        await press(unscrolled, 'ArrowDown', 3);
        await press(unscrolled, 'ArrowRight', 3);
        await until('the last arrow', async () => (await labels(unscrolled))[0] === 'X Pos = 48');
        assert.deepEqual(await unscrolled.evaluate(() => [scrollX, scrollY]), [0, 0]);
        await unscrolled.close();
    },

    async 'a still scene puts nothing on the canvas; a move puts only its squares'() {
        // Counts the ticks and every area put on a canvas, from before the page's own script runs.
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(() => {
            window.ticks = 0;
            window.puts = [];
            const setInterval = window.setInterval;
            window.setInterval = (callback, ms) => setInterval(() => { ++window.ticks; callback(); }, ms);
            const put = CanvasRenderingContext2D.prototype.putImageData;
            CanvasRenderingContext2D.prototype.putImageData = function (image, x, y, ...dirty) {
                window.puts.push({canvas: this.canvas.id, area: dirty});
                return put.call(this, image, x, y, ...dirty);
            };
        });
        await page.goto(`${origin}/site/index.html`);
        await until('the page runs', () => page.$('body[data-state=running]'));
        const settle = async () => {
            const from = await page.evaluate(() => window.ticks);
            await until('fifty ticks', async () => (await page.evaluate(() => window.ticks)) >= from + 50);
        };
        await settle();
        await page.evaluate(() => { window.puts = []; });
        await settle();
        assert.deepEqual(await page.evaluate(() => window.puts), [], 'a still scene was put on a canvas');
        await press(page, 'ArrowRight');
        await settle();
        const puts = await page.evaluate(() => window.puts);
        assert.equal(puts.length, 1, JSON.stringify(puts));
        assert.equal(puts[0].canvas, 'frmMain.picBack0');
        const [x, y, width, height] = puts[0].area;
        assert.ok(x >= 0 && y >= 0 && x + width <= 48 && y + height <= 32, `put ${puts[0].area}`);
        await page.close();
    },

    async 'the labels never touch, whatever they say'() {
        const page = await openRunning(`${origin}/site/index.html`);
        await press(page, 'ArrowRight', 13);
        await press(page, 'ArrowDown', 9);
        for (const key of ['ArrowDown', 'ArrowRight', 'ArrowUp', 'ArrowLeft']) {
            await press(page, key);
            await until(key, async () => (await labels(page))[2].endsWith(key.slice(5).toLowerCase()));
            const [a, b, c, frame] = await page.evaluate(() => ['Label1', 'Label2', 'Label3', 'Frame1'].map(name => {
                const box = document.getElementById(`frmMain.${name}`).getBoundingClientRect();
                return {left: box.left, right: box.right};
            }));
            assert.ok(a.right + 2 <= b.left && b.right + 2 <= c.left && c.right + 2 <= frame.right,
                `labels touch: ${JSON.stringify([a, b, c, frame])}`);
        }
        // And no smaller than they must be: below the design size, a quarter point larger would
        // push one label's widest text into the next label or the frame's border.
        const larger = await page.evaluate(design => {
            const [a, b, c] = ['Label1', 'Label2', 'Label3'].map(name => document.getElementById(`frmMain.${name}`));
            const points = parseFloat(getComputedStyle(a).fontSize) * 0.75;
            if (points >= design - 0.01)
                return {points, fits: false};
            const probe = a.cloneNode();
            probe.id = '';
            probe.style.fontSize = `${points + 0.25}pt`;
            a.parentElement.append(probe);
            const right = (label, texts) => Math.max(...texts.map(text => {
                probe.textContent = text;
                return label.offsetLeft + probe.offsetWidth + 2;
            }));
            const fits = right(a, ['X Pos = 208']) <= b.offsetLeft && right(b, ['Y Pos = 144']) <= c.offsetLeft
                && right(c, ['up', 'down', 'left', 'right'].map(w => `Direction = ${w}`)) <= a.parentElement.clientWidth;
            probe.remove();
            return {points, fits};
        }, (await designOf(page)).frmMain.points);
        assert.ok(!larger.fits, `the labels at ${larger.points} pt would fit a quarter point larger too`);
        await page.close();
    },

    async 'the About dialog: highlight, its only ways out, keys blocked, fresh each time'() {
        const page = await openRunning(`${origin}/site/index.html`);
        await until('the first frame', () => sceneShows(page, 0, 0, 'right'));
        const open = async () => {
            await page.click('#frmMain\\.mnuAuthor');
            await until('the dialog', () => page.$('#frmAuthor'));
        };
        await open();
        const geometry = await page.$eval('#frmAuthor .client', e => [e.offsetWidth, e.offsetHeight]);
        assert.deepEqual(geometry, [327, 262]);
        const plain1 = await ink(page, '#frmAuthor\\.Text1');
        const plain2 = await ink(page, '#frmAuthor\\.Text2');
        assert.ok(isBlack(plain1) && isBlack(plain2), 'both texts start in the default colour');
        const expectInk = async (what, one, two) => {
            await until(what, async () => one(await ink(page, '#frmAuthor\\.Text1'))
                && two(await ink(page, '#frmAuthor\\.Text2')));
        };
        const steps = [
            ['over the first text box', '#frmAuthor\\.Text1', 100, 50, isBlack, isBlack],
            ["over the first frame's margin", '#frmAuthor\\.Frame1', 4, 60, isBlue, isBlack],
            ['over the first frame again', '#frmAuthor\\.Frame1', 3, 70, isBlue, isBlack],
            ['over the second frame', '#frmAuthor\\.Frame2', 150, 74, isBlack, isBlue],
            ['over the first frame once more', '#frmAuthor\\.Frame1', 4, 60, isBlue, isBlack],
            ['over the second frame once more', '#frmAuthor\\.Frame2', 150, 74, isBlack, isBlue],
            ['out of both frames', '#frmAuthor\\.cmdOk', 5, 5, isBlack, isBlue],
        ];
        for (const [what, selector, dx, dy, one, two] of steps) {
            await pointAt(page, selector, dx, dy);
            await expectInk(what, one, two);
        }
        // Escape, arrows and a click on the main window do nothing.
        await press(page, 'Escape');
        await press(page, 'ArrowRight');
        await page.mouse.click(5, 5);
        assert.ok(await page.$('#frmAuthor'), 'the dialog closed without its button');
        assert.deepEqual(await labels(page), ['X Pos = 0', 'Y Pos = 0', 'Direction = right']);
        // Enter presses "Bye ", wherever the focus is.
        await page.focus('#frmAuthor\\.Text1');
        await press(page, 'Enter');
        await until('Enter closes it', async () => !(await page.$('#frmAuthor')));
        assert.ok(await sceneShows(page, 0, 0, 'right'), 'the arrow pressed during the dialog moved the sprite');
        // Each opening starts from the design again; "Bye " closes it.
        await open();
        await expectInk('reopened in the default colours', isBlack, isBlack);
        assert.equal(await page.$eval('#frmAuthor\\.Text1', e => e.scrollTop), 0);
        assert.equal(await page.$eval('#frmAuthor\\.cmdOk', e => e.textContent), 'Bye ');
        await page.click('#frmAuthor\\.cmdOk');
        await until('Bye closes it', async () => !(await page.$('#frmAuthor')));
        await press(page, 'ArrowDown');
        await until('keys move the sprite again', () => sceneShows(page, 0, 16, 'down'));
        await page.close();
    },

    async 'a missing and a broken picture: the report in place of the window'() {
        const rows = [
            ['missing', {'left.bmp': null}, 'left.bmp could not be loaded: file not found'],
            ['broken', {'mright.bmp': Buffer.from('not a picture\n')}, 'mright.bmp could not be loaded: not a valid picture'],
            ['cut', {'back.jpg': fs.readFileSync(path.join(site, 'back.jpg')).subarray(0, 9000)}, 'back.jpg could not be loaded'],
            // A host's page for a missing file, and a folder's name as a person wrote it.
            ['a page é #1 & co', {'up.bmp': kNotFoundPage}, 'up.bmp could not be loaded: not a valid picture: it is a web page, '
                + 'not a BMP or a JPEG file; the server probably sent a page'],
            // Too large, found as its bytes come, or from the length the server gives first.
            ['too large', {'down.bmp': {body: Buffer.alloc(0), size: 'too large'}}, 'down.bmp could not be loaded: '
                + 'the file is too large to be one of the program\'s pictures'],
            ['too large by its length', {'mdown.bmp': {body: Buffer.alloc(0), size: 'too large', lengthSaid: true}},
                'mdown.bmp could not be loaded: the file is too large to be one of the program\'s pictures'],
        ];
        for (const [name, changes, said] of rows) {
            const url = variant(name, changes);
            const page = await openPage(url);
            const report = await until(`${name}: the report`, () => page.$('#report'));
            const text = await report.evaluate(e => e.textContent);
            assert.ok(text.startsWith('Velkrin cannot start: the picture file '), text);
            assert.ok(text.includes(said), `${name}: ${text}`);
            assert.ok(text.includes(`beside the page, in ${origin}/${engine}/${name}.`), text);
            assert.equal(await page.$('#frmMain'), null, `${name}: the window still shows`);
            assert.equal(await page.$('body[data-state=running]'), null, `${name}: it runs`);
            await page.close();
        }
    },

    async 'a JPEG whose decoding has another size than its frame says is refused'() {
        // As from a decoder that read the file otherwise than the core's walk did: one pixel more
        // or less across or down, never taken into the scene.
        for (const [name, more] of [['a column more', [1, 0]], ['a row less', [0, -1]]]) {
            const page = await browser.newPage();
            await page.setViewport({width: 640, height: 480, deviceScaleFactor: 1});
            await page.evaluateOnNewDocument(([wider, taller]) => {
                const create = window.createImageBitmap;
                window.createImageBitmap = async (source, options = {}) => {
                    const decoded = await create(source, options);
                    const [width, height] = [decoded.width + wider, decoded.height + taller];
                    decoded.close();
                    return create(source, {...options, resizeWidth: width, resizeHeight: height});
                };
            }, more);
            await page.goto(variant(`jpeg ${name}`));
            const report = await until(`${name}: the report`, () => page.$('#report'));
            const text = await report.evaluate(e => e.textContent);
            assert.ok(text.includes('back.jpg could not be loaded: not a valid picture: its picture data cannot be decoded'),
                `${name}: ${text}`);
            assert.equal(await page.$('body[data-state=running]'), null, `${name}: it runs`);
            await page.close();
        }
    },

    async 'every failure to start: a report in place of the window, and what to do'() {
        const own = 'The page needs every file of its folder beside it: put the whole folder on the server';
        const script = fs.readFileSync(path.join(site, 'velkrin.js'));
        const program = fs.readFileSync(path.join(site, 'velkrin.wasm'));
        const rows = [
            ['no program', {'velkrin.wasm': null}, ['its program velkrin.wasm could not be loaded from', 'the server answered 404 Not Found', own]],
            ['a page for the program', {'velkrin.wasm': kNotFoundPage}, ['velkrin.wasm could not be loaded', 'the server sent a web page in its place', own]],
            ['a program cut short', {'velkrin.wasm': program.subarray(0, program.length >> 1)}, ['velkrin.wasm could not be loaded', 'it would not start (it may be cut short or damaged)', own]],
            ['no script', {'velkrin.js': null}, ['its script velkrin.js could not be loaded', 'the server answered 404 Not Found', own]],
            ['a page for the script', {'velkrin.js': kNotFoundPage}, ['velkrin.js could not be loaded', 'the server sent a web page in its place', own]],
            ['a script cut short', {'velkrin.js': script.subarray(0, script.length >> 1)}, ['velkrin.js could not be loaded', 'it did not run', own]],
            ['from disk', 'file', ['from a file opened on disk', 'Serve the page\'s folder', 'python3 -m http.server']],
            ['no WebAssembly', 'no-wasm', ['this browser runs no WebAssembly', 'Turn it on']],
        ];
        for (const [name, changes, said] of rows) {
            const page = await browser.newPage();
            if (changes === 'no-wasm')
                await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
            const url = changes === 'file' ? `file://${site}/index.html`
                : changes === 'no-wasm' ? `${origin}/site/index.html` : variant(name, changes);
            const folder = decodeURI(new URL('.', url).href.replace(/\/$/, ''));
            await page.goto(url);
            const report = await until(`${name}: the report`, () => page.$('#report'));
            const text = await report.evaluate(e => e.textContent);
            assert.ok(text.startsWith('Velkrin cannot start'), `${name}: ${text}`);
            for (const words of said)
                assert.ok(text.includes(words), `${name}: "${words}" not in: ${text}`);
            assert.ok(!/Aborted|ASSERTIONS|CompileError/.test(text), `${name}: the runtime's own words: ${text}`);
            if (typeof changes === 'object')
                assert.ok(text.includes(`from ${folder}:`), `${name}: the folder is not named: ${text}`);
            assert.equal(await page.$('#frmMain'), null, `${name}: the window still shows`);
            assert.ok(await page.$('body[data-state=failed]'), `${name}: not marked failed`);
            await page.close();
        }
    },

    async 'the nine pictures fetched at once, loading shown, keys kept, the first failure in order reported'() {
        // The pictures are held by the server: fetched one by one, only one would ever be asked
        // for; fetched at once, as many as the browser asks one server for at a time.
        const url = variant('slow');
        const gate = gated(url);
        try {
            const page = await openPage(url, {width: 300, height: 200});
            await until('the pictures asked for at once', () => gate.held.length >= kConnections);
            await until('word of loading', () => page.$eval('#loading', e => e.textContent.startsWith('Loading') && e.offsetWidth > 0));
            // Pictures that take a while: the window comes before them, with the word over its scene.
            await until('the window, waiting for its pictures', () => page.evaluate(() => {
                const word = document.querySelector('#frmMain .client > #loading');
                return word !== null && word.textContent.startsWith('Loading the pictures') && word.offsetWidth > 0
                    && document.getElementById('frmMain.picBack0').offsetWidth === 240;
            }));
            assert.equal(await page.$('body[data-state=running]'), null);
            // Keys pressed meanwhile neither scroll the page nor are lost.
            await page.evaluate(() => scrollTo(0, 0));
            await press(page, 'ArrowRight', 3);
            await press(page, 'ArrowDown');
            await framesPass(page, 3);
            assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0], 'an arrow scrolled the loading page');
            gate.open();
            await until('the page runs', () => page.$('body[data-state=running]'));
            await until('the keys pressed while loading', async () =>
                JSON.stringify(await labels(page)) === JSON.stringify(['X Pos = 48', 'Y Pos = 16', 'Direction = down']));
            await until('their frame', () => sceneShows(page, 48, 16, 'down'));
            assert.equal(await page.$('#loading'), null, 'the word of loading stays');
            await page.close();
        } finally {
            gate.open();
        }
        // Two failures, the later in the program's order answered first: the earlier is reported.
        const broken = variant('slow-broken', {'mright.bmp': Buffer.from('not a picture\n'), 'right.bmp': null});
        const brokenGate = gated(broken);
        try {
            const page = await openPage(broken);
            await until('the pictures asked for at once', () => brokenGate.held.length >= kConnections);
            assert.deepEqual(brokenGate.held.map(held => held.name).slice(0, 6).sort(),
                ['back.jpg', 'mleft.bmp', 'mright.bmp', 'mup.bmp', 'right.bmp', 'up.bmp']);
            brokenGate.open();
            const text = await (await until('the report', () => page.$('#report'))).evaluate(e => e.textContent);
            assert.ok(text.includes('mright.bmp could not be loaded: not a valid picture'), text);
            await page.close();
        } finally {
            brokenGate.open();
        }
    },

    async 'word of loading only where the page takes a while to start'() {
        // Where it starts at once, no text is laid out before the window: the word is hidden
        // when parsed and shows, if ever, only after a tenth of a second.
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(() => {
            window.loadingSeen = [];
            new MutationObserver(() => {
                const word = document.querySelector('p#loading');
                if (word && (window.loadingSeen.length === 0 || window.loadingSeen.at(-1).hidden !== word.hidden))
                    window.loadingSeen.push({hidden: word.hidden, at: performance.now()});
            }).observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ['hidden']});
        });
        await page.goto(`${origin}/site/index.html`);
        await until('the page runs', () => page.$('body[data-state=running]'));
        const seen = await page.evaluate(() => window.loadingSeen);
        assert.ok(seen.length > 0 && seen[0].hidden, `the word is laid out from the start: ${JSON.stringify(seen)}`);
        for (const {hidden, at} of seen.slice(1))
            assert.ok(hidden || at >= 100, `the word shown at ${at} ms: ${JSON.stringify(seen)}`);
        await page.close();
        // Where the page's script is slow to come, the word shows meanwhile.
        const url = variant('slow script');
        const gate = gated(url, name => name === 'velkrin.js');
        try {
            const slow = await browser.newPage();
            await slow.setViewport({width: 300, height: 200, deviceScaleFactor: 1});
            // The page's load waits for its script: the navigation ends once the gate opens.
            const loaded = slow.goto(url);
            await until('the script asked for', () => gate.held.length > 0);
            await until('word of loading', () => slow.$eval('#loading', e => e.textContent === 'Loading Velkrin…' && e.offsetWidth > 0));
            // Keys pressed meanwhile scroll nothing and are kept for the script.
            await slow.evaluate(() => document.body.style.minHeight = '200vh');
            await press(slow, 'ArrowRight', 2);
            await press(slow, 'ArrowDown');
            await press(slow, 'PageDown');
            await until('the keys seen', () => slow.evaluate(() => window.velkrinEarly.keys.length >= 4));
            await framesPass(slow, 3);
            assert.equal(await slow.evaluate(() => scrollY), 0, 'a key scrolled the loading page');
            await slow.evaluate(() => document.body.style.minHeight = '');
            gate.open();
            await loaded;
            await until('the page runs', () => slow.$('body[data-state=running]'));
            await until('the keys pressed before the script came', async () =>
                JSON.stringify(await labels(slow)) === JSON.stringify(['X Pos = 32', 'Y Pos = 16', 'Direction = down']));
            await slow.close();
        } finally {
            gate.open();
        }
    },

    async 'keys that scroll a page smaller than the window do nothing while it runs'() {
        const page = await openRunning(`${origin}/site/index.html`, {width: 300, height: 200});
        await until('the labels', async () => (await labels(page))[0] === 'X Pos = 0');
        const bottom = await page.evaluate(() => [document.documentElement.scrollWidth - innerWidth,
            document.documentElement.scrollHeight - innerHeight]);
        assert.ok(bottom[0] > 0 && bottom[1] > 0, `the page cannot scroll: ${bottom}`);
        await page.evaluate(() => scrollTo(0, 0));
        for (const key of ['PageDown', 'End', 'Space'])
            await press(page, key);
        await press(page, 'ArrowRight');
        await until('the arrow after them', async () => (await labels(page))[0] === 'X Pos = 16');
        assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0], 'a key scrolled the page down');
        await page.evaluate(([x, y]) => scrollTo(x, y), bottom);
        for (const key of ['Home', 'PageUp'])
            await press(page, key);
        await press(page, 'ArrowLeft');
        await until('the arrow after them', async () => (await labels(page))[0] === 'X Pos = 0');
        assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), bottom, 'a key scrolled the page up');
        // The keypad's keys with NumLock off are the keys they stand for: they move the sprite
        // and scroll nothing. (WebDriver names each by a character of its own.)
        const keypad = {ArrowRight: ['Numpad6', 39, '\uE05A'], ArrowDown: ['Numpad2', 40, '\uE05B'],
            PageDown: ['Numpad3', 34, '\uE055'], End: ['Numpad1', 35, '\uE056']};
        const cdp = engine === 'chromium' ? await page.createCDPSession() : null;
        await page.evaluate(() => scrollTo(0, 0));
        for (const [key, [code, keyCode, webDriver]] of Object.entries(keypad)) {
            if (cdp) {
                for (const type of ['rawKeyDown', 'keyUp'])
                    await cdp.send('Input.dispatchKeyEvent', {type, key, code, windowsVirtualKeyCode: keyCode, location: 3});
            } else {
                await page.keyboard.press(webDriver);
            }
        }
        await until('the keypad\'s arrows', async () =>
            JSON.stringify((await labels(page)).slice(0, 2)) === JSON.stringify(['X Pos = 16', 'Y Pos = 16']));
        await press(page, 'ArrowLeft');
        await until('the arrow after them', async () => (await labels(page))[0] === 'X Pos = 0');
        assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0], 'a keypad key scrolled the page');
        await page.close();
    },

    async 'the dialog by Alt+A; Enter and Space after it closes do not open it again; Tab stays in it'() {
        const page = await openRunning(`${origin}/site/index.html`);
        await until('the labels', async () => (await labels(page))[0] === 'X Pos = 0');
        const open = async () => {
            await page.click('#frmMain\\.mnuAuthor');
            await until('the dialog', () => page.$('#frmAuthor'));
        };
        // Presses keys, then an arrow, whose move shows they were all handled with no dialog open.
        const pressThenMove = async (keys, arrow, x) => {
            for (const key of keys)
                await press(page, key);
            await press(page, arrow);
            await until(`${arrow} after ${keys}`, async () => (await labels(page))[0] === `X Pos = ${x}`);
            assert.equal(await page.$('#frmAuthor'), null, `${keys} opened the dialog again`);
        };
        await open();
        await press(page, 'Enter');
        await until('Enter closes it', async () => !(await page.$('#frmAuthor')));
        await pressThenMove(['Enter'], 'ArrowRight', 16);
        await pressThenMove(['Space'], 'ArrowLeft', 0);
        await open();
        await page.click('#frmAuthor\\.cmdOk');
        await until('Bye closes it', async () => !(await page.$('#frmAuthor')));
        await pressThenMove(['Space'], 'ArrowRight', 16);
        await pressThenMove(['Enter'], 'ArrowLeft', 0);
        // Alt and the underlined first letter open it.
        assert.deepEqual(await page.$eval('#frmMain\\.mnuAuthor .access-key',
            e => [e.textContent, getComputedStyle(e).textDecorationLine]), ['A', 'underline']);
        await page.keyboard.down('Alt');
        await press(page, 'KeyA');
        await page.keyboard.up('Alt');
        await until('Alt+A opens it', () => page.$('#frmAuthor'));
        await press(page, 'Enter');
        await until('Enter closes it', async () => !(await page.$('#frmAuthor')));
        // The letter is the layout's: on a French keyboard the A is where Q is elsewhere.
        const altWith = (key, code) => page.evaluate(([key, code]) => document.body.dispatchEvent(
            new KeyboardEvent('keydown', {key, code, altKey: true, bubbles: true})), [key, code]);
        await altWith('q', 'KeyA');
        await pressThenMove([], 'ArrowRight', 16);
        await altWith('a', 'KeyQ');
        await until('Alt and the key that gives A open it', () => page.$('#frmAuthor'));
        await press(page, 'Enter');
        await until('Enter closes it', async () => !(await page.$('#frmAuthor')));
        // Opened with the mouse, "Bye " shows that it has the focus.
        await open();
        assert.equal(await page.evaluate(() => document.activeElement.id), 'frmAuthor.cmdOk');
        const focused = await shot(page, '#frmAuthor\\.cmdOk');
        await page.focus('#frmAuthor\\.Text1');
        assert.ok(!samePixels(focused, await shot(page, '#frmAuthor\\.cmdOk')), 'no focus ring on "Bye "');
        // Tab and Shift+Tab go round the dialog's own controls, never out of the page.
        const ring = [];
        for (let i = 0; i < 7; ++i) {
            await press(page, 'Tab');
            ring.push(await page.evaluate(() => document.activeElement.id));
        }
        await page.keyboard.down('Shift');
        for (let i = 0; i < 4; ++i) {
            await press(page, 'Tab');
            ring.push(await page.evaluate(() => document.activeElement.id));
        }
        await page.keyboard.up('Shift');
        assert.deepEqual(ring, ['frmAuthor.Text2', 'frmAuthor.cmdOk', 'frmAuthor.Text1', 'frmAuthor.Text2',
            'frmAuthor.cmdOk', 'frmAuthor.Text1', 'frmAuthor.Text2', 'frmAuthor.Text1', 'frmAuthor.cmdOk',
            'frmAuthor.Text2', 'frmAuthor.Text1']);
        await page.close();
    },

    async 'the window centred as the viewport changes, its pictures on whole device pixels'() {
        const page = await openRunning(`${origin}/site/index.html`, {width: 1200, height: 900});
        // Within a pixel, or as near as whole device pixels allow (at 1.25, every fourth pixel).
        const centred = async (selector, within, slack = 1) => {
            const box = await rect(page, selector);
            const [width, height] = within ? [0, 0] : await page.evaluate(() =>
                [document.documentElement.clientWidth, document.documentElement.clientHeight]);
            const around = within ? await rect(page, within) : {left: 0, top: 0, width, height};
            return Math.abs(box.left + box.width / 2 - (around.left + around.width / 2)) <= slack
                && Math.abs(box.top + box.height / 2 - (around.top + around.height / 2)) <= slack;
        };
        await until('centred at 1200 × 900', () => centred('#frmMain'));
        for (const [width, height] of [[500, 400], [390, 844], [844, 390]]) {
            await page.setViewport({width, height, deviceScaleFactor: 1});
            await until(`centred at ${width} × ${height}`, () => centred('#frmMain'));
        }
        // At 1.5 device pixels to the CSS pixel, on a viewport whose centre falls on half a one.
        await page.setViewport({width: 533, height: 400, deviceScaleFactor: 1.5});
        await until('centred at 533 × 400', () => centred('#frmMain'));
        await until('the scene on whole device pixels', async () => {
            const box = await rect(page, '#frmMain\\.picBack0');
            return [box.left, box.top, box.width, box.height].every(n => Number.isInteger(n * 1.5));
        });
        // Each pixel shown is one of the picture's, from where it should be: none is blended with
        // the panel around it. The screen is taken from a whole device pixel a little around the
        // canvas, and the picture looked for in it, wherever the browser drew it: a browser may
        // draw a canvas on the device pixel nearest to where its box says.
        const crisp = async (name, expected, ratio) => {
            const box = await rect(page, `#frmMain\\.${name}`);
            const [x0, y0] = [box.left, box.top].map(n => (Math.floor(n * ratio) - 3) / ratio);
            const png = await page.screenshot({type: 'png', clip: {x: x0, y: y0, width: box.width + 6 / ratio,
                height: box.height + 6 / ratio}});
            const shown = await decode(png, 'image/png');
            const [width, height] = [expected.width, expected.height].map(n => Math.round(n * ratio));
            const at = (data, w, x, y) => data.readUInt32BE((y * w + x) * 4) >>> 8;
            const near = (x, y, colour) => {
                for (let j = -1; j <= 1; ++j)
                    for (let i = -1; i <= 1; ++i) {
                        const [sx, sy] = [Math.floor(x / ratio) + i, Math.floor(y / ratio) + j];
                        if (sx >= 0 && sy >= 0 && sx < expected.width && sy < expected.height
                            && at(expected.data, expected.width, sx, sy) === colour)
                            return true;
                    }
                return false;
            };
            let worst = null;
            for (let oy = 0; oy + height <= shown.height; ++oy) {
                for (let ox = 0; ox + width <= shown.width; ++ox) {
                    let bad = null;
                    for (let y = 0; y < height && !bad; ++y)
                        for (let x = 0; x < width && !bad; ++x)
                            if (!near(x, y, at(shown.data, shown.width, ox + x, oy + y)))
                                bad = `${x}, ${y} is ${at(shown.data, shown.width, ox + x, oy + y).toString(16)}`;
                    if (!bad)
                        return;
                    worst ??= bad;
                }
            }
            assert.fail(`${name} at ${ratio}: no place shows the picture's own pixels (pixel ${worst})`);
        };
        await crisp('picBack0', await expectedFrame(0, 0, 'right'), 1.5);
        // At 1.25 the pictures beside the scene would fall on half device pixels where it does not.
        await page.setViewport({width: 640, height: 480, deviceScaleFactor: 1.25});
        await until('centred at 640 × 480', () => centred('#frmMain', null, 2));
        await until('every picture on whole device pixels', () => page.$$eval('#frmMain canvas:not([hidden])', canvases =>
            canvases.every(canvas => {
                const box = canvas.getBoundingClientRect();
                return [box.left, box.top].every(n => Math.abs(n * 1.25 - Math.round(n * 1.25)) < 0.01);
            })));
        await crisp('picBack0', await expectedFrame(0, 0, 'right'), 1.25);
        await crisp('picLeft0', await picture('mleft.bmp'), 1.25);
        await crisp('picDown1', await picture('down.bmp'), 1.25);
        // The dialog follows the window it is centred on.
        await page.click('#frmMain\\.mnuAuthor');
        await until('the dialog', () => page.$('#frmAuthor'));
        await page.setViewport({width: 900, height: 700, deviceScaleFactor: 1});
        await until('the window centred again', () => centred('#frmMain'));
        await until('the dialog centred on it', () => centred('#frmAuthor', '#frmMain'));
        await page.close();
    },

    async 'a touch screen gets arrow buttons beside the window: a tap a press, a hold repeats'() {
        // Chromium is told its pointer is coarse; Firefox learns it from a preference at its start.
        const touchBrowser = engine === 'firefox' ? await launch('firefox', {'ui.primaryPointerCapabilities': 1}) : browser;
        try {
            const page = await touchBrowser.newPage();
            const errors = [];
            page.on('pageerror', error => errors.push(String(error)));
            await page.setViewport({width: 844, height: 390, deviceScaleFactor: 1, hasTouch: engine === 'chromium'});
            if (engine === 'chromium') {
                const cdp = await page.createCDPSession();
                await cdp.send('Emulation.setEmulatedMedia', {features: [{name: 'pointer', value: 'coarse'}]});
            }
            await countTicks(page);
            await page.goto(`${origin}/site/index.html`);
            await until('the page runs', () => page.$('body[data-state=running]'));
            await until('the labels', async () => (await labels(page))[0] === 'X Pos = 0');
            const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            const inView = async box => box.left >= 0 && box.top >= 0
                && box.right <= await page.evaluate(() => document.documentElement.clientWidth)
                && box.bottom <= await page.evaluate(() => document.documentElement.clientHeight);
            const laidOut = async () => {
                const pad = await rect(page, '#arrows');
                const main = await rect(page, '#frmMain');
                assert.ok(pad.width > 0, 'no arrow buttons for a touch screen');
                assert.ok(apart(pad, main), `the buttons cover the window: ${JSON.stringify([pad, main])}`);
                assert.ok(await inView(pad), `the buttons are off screen: ${JSON.stringify(pad)}`);
                assert.ok(await inView(main), `the window is off screen: ${JSON.stringify(main)}`);
                assert.deepEqual(await page.$eval('#frmMain .client', e => [e.offsetWidth, e.offsetHeight]), [323, 245]);
                return {pad, main};
            };
            const beside = await laidOut();
            assert.ok(beside.pad.left >= beside.main.right, 'the buttons are not beside the window');
            const centre = async name => {
                const box = await rect(page, `#arrows .${name}`);
                return [box.left + box.width / 2, box.top + box.height / 2];
            };
            // A tap is one press.
            await page.touchscreen.tap(...await centre('right'));
            await until('a tap on Right', async () => (await labels(page))[0] === 'X Pos = 16');
            await ticksPass(page, 50);
            assert.equal((await labels(page))[0], 'X Pos = 16', 'one tap pressed more than once');
            // Held, it repeats, and stops when let go.
            await page.touchscreen.touchStart(...await centre('down'));
            await until('Down held repeats', async () => Number((await labels(page))[1].split(' = ')[1]) >= 48);
            await page.touchscreen.touchEnd();
            // A press just before the release shows on the next tick: the labels are read after it.
            await ticksPass(page, 2);
            const held = (await labels(page))[1];
            await ticksPass(page, 60);
            assert.equal((await labels(page))[1], held, 'the button repeats after it was let go');
            await until('the frame', async () => {
                const [x, y] = (await labels(page)).slice(0, 2).map(text => Number(text.split(' = ')[1]));
                return sceneShows(page, x, y, 'down');
            });
            // On smaller phones, across and upright, both are in view: beside where they fit
            // across, under where not.
            const layouts = [[667, 375, 'beside'], [568, 320, 'beside'], [390, 844, 'under'], [375, 667, 'under']];
            for (const [width, height, where] of layouts) {
                await page.setViewport({width, height, deviceScaleFactor: 1, hasTouch: engine === 'chromium'});
                // Placed once the browser has told the page of its new size: until then the
                // last places stand.
                await until(`${where} the window at ${width} × ${height}, both in view`, async () => {
                    const [pad, main] = [await rect(page, '#arrows'), await rect(page, '#frmMain')];
                    return (where === 'beside' ? pad.left >= main.right : pad.top >= main.bottom)
                        && await inView(pad) && await inView(main);
                });
                await laidOut();
            }
            // While the dialog is open they do nothing: not tapped through its shade, nor pressed
            // as a screen reader presses them.
            await page.click('#frmMain\\.mnuAuthor');
            await until('the dialog', () => page.$('#frmAuthor'));
            const before = await labels(page);
            await page.touchscreen.tap(...await centre('up'));
            await page.$eval('#arrows .up', button => button.click());
            await ticksPass(page, 20);
            assert.deepEqual(await labels(page), before, 'a button moved the sprite under the dialog');
            assert.deepEqual(errors, []);
            await page.close();
        } finally {
            if (touchBrowser !== browser)
                await touchBrowser.close();
        }
    },

    async 'the accessibility tree names what a screen reader reads'() {
        const page = await openRunning(`${origin}/site/index.html`);
        await until('the labels', async () => (await labels(page))[0] === 'X Pos = 0');
        // Chromium gives its whole tree; Firefox is asked over BiDi for a node by role and name.
        const names = tree => [tree.role + ':' + (tree.name || ''), ...(tree.children || []).flatMap(names)];
        const has = async (role, name) => {
            if (engine === 'firefox')
                return (await page.$(`aria/${name}[role="${role}"]`)) !== null;
            const all = names(await page.accessibility.snapshot());
            return all.some(entry => entry === `${role}:${name}` || entry.startsWith(`${role}:${name} `));
        };
        const wanted = [['image', 'Scene'], ['image', 'Left mask'], ['image', 'Down sprite'],
            ['menuitem', 'About The Author']];
        if (engine === 'chromium')
            wanted.push(['StaticText', 'X Pos = 0'], ['StaticText', 'Y Pos = 0'], ['StaticText', 'Direction = right']);
        for (const [role, name] of wanted)
            assert.ok(await has(role, name), `${role} ${name} is not read`);
        assert.ok(!await has('image', 'Pristine background'), 'the hidden background is read');
        // A move is said without breaking in: each label a polite live region of its own.
        assert.deepEqual(await page.$$eval('#frmMain .label', spans => spans.map(span => span.getAttribute('aria-live'))),
            ['polite', 'polite', 'polite']);
        await page.click('#frmMain\\.mnuAuthor');
        await until('the dialog', () => page.$('#frmAuthor'));
        for (const [role, name] of [['dialog', 'About The Author'], ['button', 'Bye'], ['textbox', 'About the author'],
            ['textbox', 'Contacts']])
            assert.ok(await has(role, name), `${role} ${name} is not read`);
        assert.ok(!await has('image', 'Scene'), 'the main window is still read while the dialog is modal');
        await page.close();
    },

    async 'crisp at a device pixel ratio of 2'() {
        const page = await openRunning(`${origin}/site/index.html`, {deviceScaleFactor: 2});
        const expected = await expectedFrame(0, 0, 'right');
        await until('the first frame, doubled', async () => {
            const shown = await shot(page, '#frmMain\\.picBack0');
            if (shown.width !== 480 || shown.height !== 360)
                return false;
            for (let y = 0; y < 360; ++y)
                for (let x = 0; x < 480; ++x)
                    for (let c = 0; c < 3; ++c)
                        if (shown.data[(y * 480 + x) * 4 + c] !== expected.data[((y >> 1) * 240 + (x >> 1)) * 4 + c])
                            return false;
            return true;
        });
        await page.close();
    },

    async "the README's picture of the page is the page as it is"() {
        // Refresh it with VELKRIN_WRITE_PICTURE=1 VELKRIN_BROWSERS=chromium node tests/browser_test.js <site> <bin> README
        // The picture is chromium's; Firefox lays the same text out in its own way.
        if (engine !== 'chromium')
            return;
        const kept = path.join(__dirname, '..', 'docs', 'velkrin-web.png');
        const page = await openRunning(`${origin}/site/index.html`);
        await until('the first frame', () => sceneShows(page, 0, 0, 'right'));
        await until('the labels', async () => (await labels(page))[2] === 'Direction = right');
        const png = await (await page.$('#frmMain')).screenshot({type: 'png'});
        await page.close();
        if (process.env.VELKRIN_WRITE_PICTURE === '1')
            fs.writeFileSync(kept, png);
        assert.ok(fs.existsSync(kept), `${kept} is missing`);
        assert.ok(samePixels(await decode(png, 'image/png'), await decode(fs.readFileSync(kept), 'image/png')),
            'the page differs from docs/velkrin-web.png');
    },

    async 'the corpus of good pictures gives the desktop pixels'() {
        // Each good picture of the desktop tests' corpus, put in the page as the up mask, whose
        // box shows it as it is; its pixels against the desktop's decoding of the same file.
        const corpus = path.join(work, 'corpus-files');
        execFileSync(path.join(desktopBin, 'picture_probe'), ['corpus', corpus, desktopBin],
            {env: {...process.env, QT_QPA_PLATFORM: 'offscreen'}, stdio: 'ignore'});
        const good = fs.readdirSync(corpus).filter(name => name.startsWith('good-')).sort();
        assert.ok(good.length > 40, `only ${good.length} good pictures`);
        let worstJpeg = 0;
        for (const [n, name] of good.entries()) {
            const file = path.join(corpus, name);
            const raw = path.join(work, `${name}.raw`);
            execFileSync(path.join(desktopBin, 'picture_probe'), ['raw', file, raw],
                {env: {...process.env, QT_QPA_PLATFORM: 'offscreen'}, stdio: 'ignore'});
            const desktop = fs.readFileSync(raw);
            const [width, height] = [desktop.readInt32LE(0), desktop.readInt32LE(4)];
            const page = await openRunning(variant(`corpus-${n}`, {'mup.bmp': fs.readFileSync(file)}));
            const shown = await page.$eval('#frmMain\\.picUp0', canvas => {
                const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
                let binary = '';
                for (let i = 0; i < data.length; i += 0x8000)
                    binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
                return {width: canvas.width, height: canvas.height, data: btoa(binary)};
            });
            await page.close();
            assert.deepEqual([shown.width, shown.height], [width, height], name);
            const pixels = Buffer.from(shown.data, 'base64');
            let worst = 0;
            for (let i = 0; i < width * height; ++i) {
                const word = desktop.readUInt32LE(8 + i * 4);
                const want = [(word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF];
                for (let c = 0; c < 3; ++c)
                    worst = Math.max(worst, Math.abs(pixels[i * 4 + c] - want[c]));
            }
            if (name.endsWith('.jpg'))
                worstJpeg = Math.max(worstJpeg, worst);
            else
                assert.equal(worst, 0, `${name}: the page's pixels differ from the desktop's by up to ${worst}`);
        }
        // Two well-kept decoders of one JPEG may round a little differently.
        console.log(`browser: JPEG pixels differ from the desktop's by at most ${worstJpeg} a channel`);
        assert.ok(worstJpeg <= 2, `JPEG pixels differ by ${worstJpeg}`);
    },
};

// What runs once, in no browser: the command that serves the page.
const commands = {
    'run.sh --web on a port already taken says so and how to choose another, no traceback'() {
        // This test's own server holds its port on 127.0.0.1, where run.sh serves.
        const port = server.address().port;
        const run = spawnSync('bash', [path.join(__dirname, '..', 'tools', 'run.sh'), '--web'],
            {env: {...process.env, VELKRIN_PORT: String(port)}, encoding: 'utf8', timeout: 600000});
        assert.equal(run.error, undefined, String(run.error));
        assert.notEqual(run.status, 0, 'run.sh served on a port that is taken');
        const said = run.stderr.trim().split('\n').pop();
        assert.equal(said, `error: port ${port} is taken by another program. `
            + `Choose another: VELKRIN_PORT=${port + 1} bash tools/run.sh --web`);
        assert.doesNotMatch(run.stdout + run.stderr, /Traceback|Serving it at/);
    },
};

// Each browser through the same driver: chromium over its DevTools protocol, Firefox over
// WebDriver BiDi. Firefox takes preferences at its start, so a case that needs others launches
// its own.
function launch(which, firefoxPrefs = {}) {
    if (which === 'firefox')
        return puppeteer.launch({browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true,
            extraPrefsFirefox: firefoxPrefs});
    const args = process.getuid() === 0 ? ['--no-sandbox'] : [];
    return puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args});
}

(async () => {
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    origin = `http://127.0.0.1:${server.address().port}`;
    fs.symlinkSync(site, path.join(work, 'site'));
    const engines = (process.env.VELKRIN_BROWSERS || 'chromium firefox').split(/\s+/).filter(Boolean);
    let failed = 0;
    for (const [name, run] of Object.entries(commands)) {
        if (only.length > 0 && !only.some(word => name.includes(word)))
            continue;
        try {
            run();
            console.log(`PASS  ${name}`);
        } catch (error) {
            ++failed;
            console.log(`FAIL  ${name}\n      ${String(error.stack || error).split("\n").slice(0, 12).join('\n      ')}`);
        }
    }
    for (engine of engines) {
        browser = await launch(engine);
        decoder = await browser.newPage();
        for (const key of Object.keys(references))
            delete references[key]; // each browser's own decoding
        for (const [name, run] of Object.entries(cases)) {
            if (only.length > 0 && !only.some(word => name.includes(word)))
                continue;
            try {
                await run();
                console.log(`PASS  ${engine}: ${name}`);
            } catch (error) {
                ++failed;
                console.log(`FAIL  ${engine}: ${name}\n      ${String(error.stack || error).split("\n").slice(0, 12).join('\n      ')}`);
            }
        }
        await browser.close();
    }
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
    console.log(failed === 0 ? 'browser: PASS' : `browser: ${failed} failed`);
    process.exit(failed === 0 ? 0 : 1);
})();
