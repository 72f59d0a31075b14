// The page in a real browser: Debian's chromium, headless, driven by puppeteer-core. Every
// frame is judged by a screenshot of what the page shows, against a frame worked out here from
// the picture files, decoded by the browser on a page of its own, with the mask formula.
//
//   node tests/browser_test.js <site folder> <desktop bin folder> [case...]
//
// The desktop bin folder holds picture_probe, which writes the picture corpus and decodes it
// the desktop's way for the comparison of pixels.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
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
const kPictures = ['up.bmp', 'mup.bmp', 'down.bmp', 'mdown.bmp', 'left.bmp', 'mleft.bmp', 'right.bmp', 'mright.bmp',
    'back.jpg'];
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
    '.bmp': 'image/bmp', '.jpg': 'image/jpeg'};

// A copy of the site, with some pictures replaced (bytes) or left out (null); served under its name.
function variant(name, changes = {}) {
    const folder = path.join(work, name);
    fs.mkdirSync(folder);
    for (const file of fs.readdirSync(site)) {
        if (file in changes) {
            if (changes[file] !== null)
                fs.writeFileSync(path.join(folder, file), changes[file]);
        } else {
            fs.symlinkSync(path.join(site, file), path.join(folder, file));
        }
    }
    return `${origin}/${name}/index.html`;
}

// Serves the work folder, 127.0.0.1 only; what is not there is a 404.
const server = http.createServer((request, response) => {
    const file = path.join(work, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (!file.startsWith(work + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        response.writeHead(404).end('not found');
        return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
});
let origin;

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

async function press(page, key, times = 1) {
    for (let i = 0; i < times; ++i)
        await page.keyboard.press(key);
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
        assert.deepEqual(page.errors, []);
        await page.close();
    },

    async 'each window holds to the design the core gives'() {
        const page = await openRunning(`${origin}/site/index.html`);
        const design = await page.evaluate(async () => {
            const core = await Velkrin();
            return JSON.parse(core.UTF8ToString(core._velkrin_forms()));
        });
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
        // The screenshots scroll the scene into view; from the top, the arrows alone must not
        // scroll the page, which is taller and wider than the viewport.
        assert.ok(await page.evaluate(() => document.documentElement.scrollHeight > innerHeight));
        await page.evaluate(() => scrollTo(0, 0));
        await press(page, 'ArrowDown', 3);
        await press(page, 'ArrowRight', 3);
        await until('the last arrow', async () => (await labels(page))[0] === 'X Pos = 48');
        assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0]);
        await page.close();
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
        const larger = await page.evaluate(async () => {
            const core = await Velkrin();
            const design = JSON.parse(core.UTF8ToString(core._velkrin_forms())).frmMain.points;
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
        });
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
        ];
        for (const [name, changes, said] of rows) {
            const url = variant(name, changes);
            const page = await openPage(url);
            const report = await until(`${name}: the report`, () => page.$('#report'));
            const text = await report.evaluate(e => e.textContent);
            assert.ok(text.startsWith('Velkrin cannot start: the picture file '), text);
            assert.ok(text.includes(said), `${name}: ${text}`);
            assert.ok(text.includes(`beside the program itself, in ${origin}/${name}.`), text);
            assert.equal(await page.$('#frmMain'), null, `${name}: the window still shows`);
            assert.equal(await page.$('body[data-state=running]'), null, `${name}: it runs`);
            await page.close();
        }
    },

    async 'the accessibility tree names what a screen reader reads'() {
        const page = await openRunning(`${origin}/site/index.html`);
        await until('the labels', async () => (await labels(page))[0] === 'X Pos = 0');
        const names = tree => [tree.role + ':' + (tree.name || ''), ...(tree.children || []).flatMap(names)];
        let all = names(await page.accessibility.snapshot());
        for (const wanted of ['StaticText:X Pos = 0', 'StaticText:Y Pos = 0', 'StaticText:Direction = right',
            'image:Scene', 'image:Left mask', 'image:Down sprite', 'menuitem:About The Author'])
            assert.ok(all.includes(wanted), `${wanted} not in ${all.join(' | ')}`);
        assert.ok(!all.includes('image:Pristine background'), 'the hidden background is read');
        await page.click('#frmMain\\.mnuAuthor');
        await until('the dialog', () => page.$('#frmAuthor'));
        all = names(await page.accessibility.snapshot());
        for (const wanted of ['dialog:About The Author', 'button:Bye', 'textbox:About the author', 'textbox:Contacts'])
            assert.ok(all.some(entry => entry.startsWith(wanted)), `${wanted} not in ${all.join(' | ')}`);
        assert.ok(!all.includes('image:Scene'), 'the main window is still read while the dialog is modal');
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
        // Refresh it with VELKRIN_WRITE_PICTURE=1 node tests/browser_test.js <site> <bin> README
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

(async () => {
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    origin = `http://127.0.0.1:${server.address().port}`;
    fs.symlinkSync(site, path.join(work, 'site'));
    const args = process.getuid() === 0 ? ['--no-sandbox'] : [];
    browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args});
    decoder = await browser.newPage();
    let failed = 0;
    for (const [name, run] of Object.entries(cases)) {
        if (only.length > 0 && !only.some(word => name.includes(word)))
            continue;
        try {
            await run();
            console.log(`PASS  ${name}`);
        } catch (error) {
            ++failed;
            console.log(`FAIL  ${name}\n      ${String(error.stack || error).split("\n").slice(0, 12).join('\n      ')}`);
        }
    }
    await browser.close();
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
    console.log(failed === 0 ? 'browser: PASS' : `browser: ${failed} failed`);
    process.exit(failed === 0 ? 0 : 1);
})();
