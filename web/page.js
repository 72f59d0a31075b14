// SPDX-License-Identifier: MIT
// Velkrin's page. It shows the two windows that the build wrote into index.html from the core's
// design, fetches the pictures and offers them to the core in its order, passes keys and ticks
// in, and shows what the core composed; it decides nothing the program decides. When it cannot
// start, it says why and what to do, in place of the window. The build puts it after the core's
// loader, in the one script velkrin.js, so the loader is there whenever this runs.
'use strict';

// Tells the page's own fallback in index.html that this script runs.
window.velkrinPage = true;

// The virtual-key codes the core takes, by the browser's name for the key's place.
const kNamedKeys = {
    ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Enter: 13, NumpadEnter: 13,
    Space: 32, Escape: 27, Tab: 9, Backspace: 8, Delete: 46, Insert: 45, Home: 36, End: 35,
    PageUp: 33, PageDown: 34,
};
// The keypad's keys with NumLock off stand for these, by the browser's name for what they do.
const kKeypadKeys = {
    ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Home: 36, End: 35, PageUp: 33, PageDown: 34,
    Insert: 45, Delete: 46,
};
// The keys a browser scrolls the page by: here they belong to the window.
const kScrollKeys = new Set([32, 33, 34, 35, 36, 37, 38, 39, 40]);
// A held arrow button repeats as a held key does.
const kRepeatDelay = 500;
const kRepeatEvery = 33;
// Pictures that come within this many milliseconds are in the window when it first shows, as
// on the desktop, which shows its window after its Load; where they take longer, the window
// shows before them, with word that they are on their way.
const kLoadingShownAfter = 100;

function virtualKey(event) {
    if (event.code.startsWith('Numpad') && Object.hasOwn(kKeypadKeys, event.key))
        return kKeypadKeys[event.key];
    if (Object.hasOwn(kNamedKeys, event.code))
        return kNamedKeys[event.code];
    // A letter key is the letter the keyboard's layout gives it, as on the desktop, so that an
    // access key follows the letter underlined; where the layout gives none, its place.
    if (/^Key[A-Z]$/.test(event.code) && /^[a-z]$/i.test(event.key))
        return event.key.toUpperCase().charCodeAt(0);
    let match = /^Key([A-Z])$/.exec(event.code) || /^Digit([0-9])$/.exec(event.code);
    if (match)
        return match[1].charCodeAt(0);
    match = /^F([0-9]{1,2})$/.exec(event.code);
    if (match && Number(match[1]) <= 12)
        return 111 + Number(match[1]);
    return 0;
}

function shiftState(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
}

function rgb(colour) {
    return `rgb(${colour[0]}, ${colour[1]}, ${colour[2]})`;
}

// A window of the given form: a copy of the markup the build made of it, by kind, from the
// design; its client area, and its controls by name.
function openWindow(form) {
    const window = document.importNode(document.getElementById(`${form.name}-window`).content, true).firstElementChild;
    const controls = new Map([...window.querySelectorAll('[data-name]')].map(element => [element.dataset.name, element]));
    return {window, client: window.querySelector('.client'), controls};
}

// The labels stand at fixed places, so the widest text each can show must end, with a gap,
// before the next begins, whatever face the browser stands in for the design face. Where it is
// wider, the form's font steps down until they fit, as on the desktop. What each can say comes
// from the core: its prefix, then the farthest position or any facing. The texts go in at once,
// laid out with the window; what is returned fits them once that layout is done, and returns
// what takes the copies away, to be called once everything else has been measured.
function measureLabels(window, frame, labels, design) {
    const kGap = 2;
    const [maxX, maxY] = design.bounds;
    const prefix = name => design.frmMain.controls.find(control => control.name === name).caption;
    const widest = [[`${prefix('Label1')}${maxX}`], [`${prefix('Label2')}${maxY}`],
        design.facings.map(facing => `${prefix('Label3')}${facing}`)];
    // Every text at once, each in a copy of its label, so that one layout measures them all.
    const copies = widest.map((texts, i) => texts.map(text => {
        const copy = labels[i].cloneNode(false);
        copy.removeAttribute('id');
        copy.removeAttribute('aria-live');
        copy.setAttribute('aria-hidden', 'true');
        copy.style.visibility = 'hidden';
        copy.textContent = text;
        frame.append(copy);
        return copy;
    }));
    const fits = () => {
        const right = copies.map(texts => Math.max(...texts.map(copy => copy.offsetLeft + copy.offsetWidth)));
        return right[0] + kGap <= labels[1].offsetLeft && right[1] + kGap <= labels[2].offsetLeft
            && right[2] + kGap <= frame.clientWidth;
    };
    return () => {
        let points = parseFloat(window.style.getPropertyValue('--form-points'));
        while (!fits() && points - 0.25 >= 5) {
            points -= 0.25;
            window.style.setProperty('--form-points', `${points}pt`);
        }
        return () => {
            for (const copy of copies.flat())
                copy.remove();
        };
    };
}

// The place nearest centre, in whole CSS pixels where one puts the point `offset` pixels further
// on a whole device pixel, so that the pictures are never blended with what borders them.
function onDevicePixels(centre, offset, ratio) {
    const from = Math.max(0, Math.round(centre));
    for (let d = 0; d <= 12; ++d) {
        for (const place of [from - d, from + d]) {
            const device = (place + offset) * ratio;
            if (place >= 0 && Math.abs(device - Math.round(device)) < 0.001)
                return place;
        }
    }
    return Math.max(0, Math.round((centre + offset) * ratio) / ratio - offset);
}

// The page's folder as a person reads it: no percent signs for spaces, letters or signs.
function readableFolder() {
    const folder = new URL('.', document.baseURI);
    const names = folder.pathname.replace(/\/$/, '').split('/').map(name => {
        try {
            return decodeURIComponent(name);
        } catch {
            return name; // not UTF-8 once decoded: shown as it is
        }
    });
    return `${folder.protocol}//${folder.host}${names.join('/')}`;
}

// The keys index.html kept while this script was on its way; from now on the page sees them.
function takeEarlyKeys() {
    const early = window.velkrinEarly;
    if (!early)
        return [];
    removeEventListener('keydown', early.keyDown, {capture: true});
    return early.keys.splice(0);
}

// Something the page needs failed: the report says what and what to do.
class StartFailure extends Error {}

function ownFileFailure(what, name, why) {
    return new StartFailure(`Velkrin cannot start: ${what} ${name} could not be loaded from ${readableFolder()}: ${why}. `
        + 'The page needs every file of its folder beside it: put the whole folder on the server, then load the page again.');
}

// Why a file of the page's own that arrived is not what it should be, or null.
function sentInstead(response, bytes) {
    if (/html/.test(response.headers.get('Content-Type') || '') || (bytes.length > 0 && bytes[0] === 0x3C))
        return 'the server sent a web page in its place (its "not found" page, say)';
    return null;
}

// A file index.html began fetching, taken up once, or else fetched now.
function fetchFile(name, signal) {
    const early = window.velkrinEarly;
    const fetched = early?.files.get(name);
    if (fetched) {
        early.files.delete(name);
        return fetched;
    }
    return fetch(name, {cache: 'no-cache', signal});
}

async function fetchOwn(what, name) {
    let response;
    try {
        response = await fetchFile(name);
    } catch (error) {
        throw ownFileFailure(what, name, `it could not be fetched (${error.message})`);
    }
    if (!response.ok)
        throw ownFileFailure(what, name, `the server answered ${response.status} ${response.statusText}`.trim());
    return {response, bytes: new Uint8Array(await response.arrayBuffer())};
}

// Where the page cannot start at all, before it shows anything.
function checkBrowser() {
    if (location.protocol === 'file:') {
        throw new StartFailure('Velkrin cannot start from a file opened on disk: a browser lets a page load its '
            + 'program and pictures only from a web server. Serve the page\'s folder, for example with '
            + '"python3 -m http.server" run in it, or "bash tools/run.sh --web" in the source, and open the address '
            + 'it prints.');
    }
    if (typeof WebAssembly !== 'object') {
        throw new StartFailure('Velkrin cannot start: this browser runs no WebAssembly, which the program is made of '
            + '(it may be turned off in its settings). Turn it on, or open the page in a browser that runs it.');
    }
}

// The core, from its program, checked on its way in.
async function loadCore() {
    const {response, bytes} = await fetchOwn('its program', 'velkrin.wasm');
    const magic = [0x00, 0x61, 0x73, 0x6D];
    if (!magic.every((byte, i) => bytes[i] === byte))
        throw ownFileFailure('its program', 'velkrin.wasm', sentInstead(response, bytes) || 'it is not WebAssembly');
    try {
        return await Velkrin({printErr: () => {}, wasmBinary: bytes});
    } catch (error) {
        // The browser's words are for developers: they go to the console.
        console.error(error);
        throw ownFileFailure('its program', 'velkrin.wasm', 'it would not start (it may be cut short or damaged)');
    }
}

// A JPEG as R, G, B, A bytes by the browser's own decoder, or null where it cannot.
async function decodeJpeg(bytes) {
    try {
        const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/jpeg'}),
            {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        // Read back once: kept in memory, not on the graphics card.
        const context = canvas.getContext('2d', {willReadFrequently: true});
        context.drawImage(bitmap, 0, 0);
        bitmap.close();
        return context.getImageData(0, 0, canvas.width, canvas.height);
    } catch {
        return null;
    }
}

class Page {
    // The window is built and the pictures asked for at once, while the program is on its way;
    // keys pressed before this script came are taken in their order.
    constructor(design, earlyKeys) {
        this.design = design;
        this.desktop = document.getElementById('desktop');
        this.dialog = null;
        this.state = 'loading';
        this.early = []; // keys pressed before the pictures were in, for the scene once it starts
        this.stop = window.velkrinEarly?.stop || new AbortController();
        this.fetches = design.pictures.map(name => this.fetchPicture(name, this.stop.signal));
        this.buildMain();
        for (const event of earlyKeys)
            this.FormKeyDown(event);
    }

    // The core has come.
    attach(core) {
        this.core = core;
        const wrap = (name, returns, args) => core.cwrap(`velkrin_${name}`, returns, args);
        this.api = {
            folder: wrap('folder', null, ['string']),
            room: wrap('room', 'number', ['number']),
            offer: wrap('offer', 'number', ['number', 'string', 'number', 'number']),
            start: wrap('start', 'string', []),
            keyDown: wrap('key_down', null, ['number', 'number']),
            tick: wrap('tick', 'number', []),
            boxIndex: wrap('box_index', 'number', ['string']),
            box: wrap('box', 'number', ['number']),
            labelText: wrap('label_text', 'string', ['number']),
        };
        this.api.folder(readableFolder());
    }

    // Offers each of the nine pictures, fetched at once, to the core in its order, as it comes;
    // the first that fails in that order stops the rest. Then the core starts, or says why not.
    async loadPictures() {
        const names = this.design.pictures;
        for (const [i, fetched] of this.fetches.entries()) {
            const {bytes, why, decoding} = await fetched;
            let taken;
            if (why !== undefined) {
                taken = this.api.offer(i, why, 0, 0);
            } else {
                this.core.HEAPU8.set(bytes, this.api.room(bytes.length));
                taken = this.api.offer(i, '', 0, 0);
                if (taken === 1)
                    taken = this.offerDecoded(i, await (decoding || decodeJpeg(bytes)));
            }
            if (taken < 0) {
                this.stop.abort();
                break;
            }
            this.loading.textContent = `Loading the pictures: ${i + 1} of ${names.length}`;
        }
        return this.api.start();
    }

    // A picture file's bytes, or why there are none; never a failure of its own.
    async fetchPicture(name, signal) {
        const {maxFileBytes: maxBytes, tooLargeFile: tooLarge} = this.design;
        try {
            const response = await fetchFile(name, signal);
            if (!response.ok) {
                return {why: response.status === 404 ? 'file not found'
                    : `the server answered ${response.status} ${response.statusText}`.trim()};
            }
            if (Number(response.headers.get('Content-Length') || 0) > maxBytes) {
                response.body?.cancel();
                return {why: tooLarge};
            }
            const bytes = new Uint8Array(await response.arrayBuffer());
            if (bytes.length > maxBytes)
                return {why: tooLarge};
            // What looks like a JPEG the browser begins decoding at once; its pixels are offered
            // only if the core's walk of the file passes.
            const looksJpeg = bytes[0] === 0xFF && bytes[1] === 0xD8;
            return {bytes, decoding: looksJpeg ? decodeJpeg(bytes) : null};
        } catch (error) {
            return {why: `it could not be fetched (${error.message})`};
        }
    }

    // The browser's decoding of a JPEG the core has walked; the core checks its size.
    offerDecoded(index, pixels) {
        const width = pixels ? pixels.width : 1;
        const height = pixels ? pixels.height : 1;
        const room = this.api.room(pixels ? width * height * 4 : 0);
        if (pixels)
            this.core.HEAPU8.set(pixels.data, room);
        return this.api.offer(index, '', width, height);
    }

    // The main window, built before the pictures load as the desktop builds it before its Load,
    // with word over the scene that they are on their way, and shown once they are in, as the
    // desktop shows it after its Load, or before, where they take a while.
    buildMain() {
        const form = this.design.frmMain;
        document.title = form.caption;
        const {window, client, controls} = openWindow(form);
        this.main = window;
        // Where the focus goes back when the dialog closes: the window, not its menu item,
        // which Enter or Space would press again.
        window.tabIndex = -1;
        this.controls = controls;
        this.labels = ['Label1', 'Label2', 'Label3'].map(name => controls.get(name));
        this.nudges = new Map(); // what each picture was moved by to stand on whole device pixels
        const sceneCanvas = controls.get('picBack0');
        this.loading = document.createElement('div');
        this.loading.id = 'loading';
        this.loading.className = 'loading';
        this.loading.setAttribute('role', 'status');
        this.loading.textContent = 'Loading the pictures…';
        for (const side of ['left', 'top', 'width', 'height'])
            this.loading.style[side] = sceneCanvas.style[side];
        client.append(this.loading);
        this.menuItem = window.querySelector('[role=menuitem]');
        this.menuKey = this.menuItem.textContent[0].toUpperCase().charCodeAt(0);
        this.menuItem.addEventListener('click', () => this.mnuAuthorClick());
        this.buildArrowPad();
        this.shown = false;
        this.showing = setTimeout(() => this.showWindow(), kLoadingShownAfter);
        addEventListener('resize', () => this.place());
        this.watchPixelRatio();
        addEventListener('keydown', event => this.FormKeyDown(event), {capture: true});
    }

    showWindow() {
        if (this.shown || this.state === 'failed')
            return;
        this.shown = true;
        clearTimeout(this.showing);
        this.fitLabels = measureLabels(this.main, this.controls.get('Frame1'), this.labels, this.design);
        this.desktop.replaceChildren(this.main, this.pad);
        this.placeSoon();
    }

    // Measured and placed just before the next paint, in the one layout that paint needs, once
    // for all that changed: nothing waits for a layout of its own.
    placeSoon() {
        if (this.placing)
            return;
        this.placing = requestAnimationFrame(() => {
            this.placing = 0;
            if (this.state === 'failed')
                return;
            const measured = this.fitLabels?.();
            this.fitLabels = null;
            this.place();
            measured?.();
        });
    }

    // Four arrow buttons beside the window for a touch screen (the style shows them only where
    // the main pointer is coarse): a tap is a key press, and a button held repeats.
    buildArrowPad() {
        const pad = document.createElement('div');
        pad.id = 'arrows';
        pad.className = 'arrow-pad';
        pad.setAttribute('role', 'group');
        pad.setAttribute('aria-label', 'Arrow keys');
        for (const [name, code, symbol] of [['Up', 38, '▲'], ['Left', 37, '◀'], ['Right', 39, '▶'], ['Down', 40, '▼']]) {
            const button = document.createElement('button');
            button.type = 'button';
            button.className = `arrow ${name.toLowerCase()}`;
            button.textContent = symbol;
            button.tabIndex = -1;
            button.setAttribute('aria-label', name);
            this.holdToRepeat(button, code);
            pad.append(button);
        }
        this.pad = pad;
    }

    holdToRepeat(button, code) {
        let timer = null;
        let pointer = false;
        const stop = () => {
            clearTimeout(timer);
            timer = null;
        };
        const repeat = delay => {
            timer = setTimeout(() => {
                this.keyDown(code, 0);
                repeat(kRepeatEvery);
            }, delay);
        };
        button.addEventListener('pointerdown', event => {
            event.preventDefault(); // no focus, no selection, no long-press menu
            pointer = true;
            button.setPointerCapture(event.pointerId);
            stop();
            this.keyDown(code, 0);
            repeat(kRepeatDelay);
        });
        for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
            button.addEventListener(type, stop);
        // A screen reader presses a button with a click alone.
        button.addEventListener('click', () => {
            if (!pointer)
                this.keyDown(code, 0);
            pointer = false;
        });
        button.addEventListener('contextmenu', event => event.preventDefault());
    }

    // The window centred in the viewport, whatever its size, zoom or turn, with its pictures on
    // whole device pixels; the arrows beside it where there is room, under it where not, centred
    // with it; the dialog centred on the window.
    place() {
        if (this.state === 'failed' || !this.shown)
            return;
        // Where the window stood, scroll bars may have come or gone; then the viewport is
        // another, and the window goes to its centre.
        const view = document.documentElement;
        for (let tries = 0; tries < 3; ++tries) {
            const size = [view.clientWidth, view.clientHeight];
            if (this.placeOnce() || (size[0] === view.clientWidth && size[1] === view.clientHeight))
                break;
        }
    }

    // Everything is measured before anything moves, so that one layout serves. True where the
    // new places can neither bring scroll bars nor take them away: nothing is beyond the
    // viewport, before or after (the dialog, centred on the window, is not counted: with it open,
    // the viewport is measured again).
    placeOnce() {
        const ratio = devicePixelRatio || 1;
        const view = document.documentElement;
        const main = this.main;
        const scene = this.controls.get('picBack0').getBoundingClientRect();
        const frame = main.getBoundingClientRect();
        const [viewWidth, viewHeight] = [view.clientWidth, view.clientHeight];
        const [mainWidth, mainHeight] = [main.offsetWidth, main.offsetHeight];
        const [padWidth, padHeight] = [this.pad.offsetWidth, this.pad.offsetHeight];
        const scrolls = view.scrollWidth > viewWidth || view.scrollHeight > viewHeight;
        const offset = [scene.left - frame.left, scene.top - frame.top].map(n => Math.round(n * 64) / 64);
        // Where each shown picture stands in the window, without the nudge it was last given.
        const pictures = [...this.controls.values()].filter(e => e.tagName === 'CANVAS' && !e.hidden).map(canvas => {
            const box = canvas.getBoundingClientRect();
            const [dx, dy] = this.nudges.get(canvas) || [0, 0];
            return {canvas, at: [box.left - dx - frame.left, box.top - dy - frame.top].map(n => Math.round(n * 64) / 64)};
        });
        // With the arrows, the two are centred together: the arrows beside the window where
        // both fit across, under it where not.
        const kGap = 16;
        const beside = padWidth > 0 && mainWidth + kGap + padWidth <= viewWidth;
        const under = padWidth > 0 && !beside;
        const left = onDevicePixels((viewWidth - mainWidth - (beside ? kGap + padWidth : 0)) / 2, offset[0], ratio);
        const top = onDevicePixels((viewHeight - mainHeight - (under ? kGap + padHeight : 0)) / 2, offset[1], ratio);
        main.style.left = `${left}px`;
        main.style.top = `${top}px`;
        // The window stands where the scene falls on whole device pixels; a picture whose place
        // beside it does not, at this ratio, is nudged by less than half a device pixel onto them.
        for (const {canvas, at} of pictures) {
            const nudge = [left + at[0], top + at[1]].map(n => (Math.round(n * ratio) - n * ratio) / ratio);
            if (nudge.some(n => Math.abs(n) > 1e-6) || this.nudges.has(canvas)) {
                this.nudges.set(canvas, nudge);
                canvas.style.translate = `${nudge[0]}px ${nudge[1]}px`;
            }
        }
        let right = left + mainWidth;
        let bottom = top + mainHeight;
        if (padWidth > 0) {
            const [padLeft, padTop] = [Math.round(beside ? left + mainWidth + kGap : left + (mainWidth - padWidth) / 2),
                Math.round(beside ? top + (mainHeight - padHeight) / 2 : top + mainHeight + kGap)];
            this.pad.style.left = `${padLeft}px`;
            this.pad.style.top = `${padTop}px`;
            right = Math.max(right, padLeft + padWidth);
            bottom = Math.max(bottom, padTop + padHeight);
        }
        if (this.dialog)
            this.dialog.place();
        return !this.dialog && !scrolls && right <= viewWidth && bottom <= viewHeight;
    }

    // Zoom and a move to another screen change the ratio, not always the viewport.
    watchPixelRatio() {
        matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
            this.place();
            this.watchPixelRatio();
        }, {once: true});
    }

    // Each canvas the design shows takes its picture's size, and the picture; then the scene is
    // shown as it changes. A hidden box (the background's pristine copy) is the core's alone.
    showPictures() {
        this.boxes = [];
        for (const [name, canvas] of this.controls) {
            if (canvas.tagName !== 'CANVAS' || canvas.hidden)
                continue;
            const box = {index: this.api.boxIndex(name), canvas, context: canvas.getContext('2d'), image: null};
            this.boxes.push(box);
            this.present(box);
        }
        this.scene = this.boxes.find(box => box.canvas.dataset.name === 'picBack0');
        this.loading.remove();
        // A picture of another size makes the window another size: placed again before the paint.
        this.placeSoon();
    }

    // Puts on the canvas what changed in the box since the last time, and only that.
    present(box) {
        const core = this.core;
        const at = this.api.box(box.index) >> 2;
        const heap = core.HEAP32;
        const [width, height] = [heap[at], heap[at + 1]];
        if (box.canvas.width !== width || box.canvas.height !== height) {
            box.canvas.width = width;
            box.canvas.height = height;
            box.canvas.style.width = `${width}px`;
            box.canvas.style.height = `${height}px`;
            box.image = null;
        }
        const [x, y, dirtyWidth, dirtyHeight] = [heap[at + 3], heap[at + 4], heap[at + 5], heap[at + 6]];
        if (dirtyWidth <= 0 || dirtyHeight <= 0)
            return;
        // Memory that grows leaves older views detached.
        if (box.image === null || box.image.data.buffer !== core.HEAPU8.buffer) {
            box.image = new ImageData(new Uint8ClampedArray(core.HEAPU8.buffer, heap[at + 2], width * height * 4),
                width, height);
        }
        box.context.putImageData(box.image, 0, 0, x, y, dirtyWidth, dirtyHeight);
    }

    Timer1Timer() {
        const changed = this.api.tick();
        this.present(this.scene);
        for (let i = 0; i < 3; ++i) {
            if (changed & (1 << i))
                this.labels[i].textContent = this.api.labelText(i);
        }
    }

    // The page sees every key first, whichever element has the focus.
    FormKeyDown(event) {
        if (this.state === 'failed')
            return;
        const code = virtualKey(event);
        if (this.dialog) {
            this.dialog.keyDown(event, code);
            return;
        }
        if (event.altKey && !event.ctrlKey && code === this.menuKey) {
            event.preventDefault();
            this.mnuAuthorClick();
            return;
        }
        // Space still presses a button that has the focus; nothing scrolls the page.
        if (kScrollKeys.has(code) && !(code === 32 && event.target.tagName === 'BUTTON'))
            event.preventDefault();
        this.keyDown(code, shiftState(event));
    }

    keyDown(code, shift) {
        if (this.dialog)
            return;
        if (this.state === 'running')
            this.api.keyDown(code, shift);
        else if (this.state === 'loading')
            this.early.push([code, shift]);
    }

    mnuAuthorClick() {
        this.showWindow();
        if (!this.dialog)
            this.dialog = new About(this);
    }

    async run(core) {
        this.attach(core);
        const report = await this.loadPictures();
        if (report) {
            this.state = 'failed';
            cannotStart(report);
            return;
        }
        this.state = 'running';
        for (const [code, shift] of this.early.splice(0))
            this.api.keyDown(code, shift);
        this.showWindow();
        this.showPictures();
        setInterval(() => this.Timer1Timer(), this.design.timerInterval);
        document.body.dataset.state = 'running';
    }
}

// The modal About dialog, made afresh on every opening. It highlights the text whose frame the
// pointer last passed over, and its only way out is its button.
class About {
    constructor(page) {
        this.page = page;
        const form = page.design.frmAuthor;
        const {window, controls} = openWindow(form);
        window.setAttribute('role', 'dialog');
        window.setAttribute('aria-modal', 'true');
        window.setAttribute('aria-label', form.caption);
        this.window = window;
        this.controls = controls;
        this.highlight = rgb(page.design.highlight);
        this.plain = rgb(page.design.plain);
        this.shade = document.createElement('div');
        this.shade.className = 'modal-shade';
        page.main.inert = true;
        page.pad.inert = true;
        page.desktop.append(this.shade, window);
        this.place();
        for (const frame of ['Frame1', 'Frame2'])
            controls.get(frame).addEventListener('mousemove', event => this.frameMouseMove(frame, event));
        const cmdOk = controls.get('cmdOk');
        cmdOk.addEventListener('click', () => this.cmdOkClick());
        cmdOk.focus();
    }

    // Centred on the main window, on whole device pixels, never off the top or left.
    place() {
        const main = this.page.main;
        const ratio = devicePixelRatio || 1;
        this.window.style.left = `${onDevicePixels(main.offsetLeft + (main.offsetWidth - this.window.offsetWidth) / 2, 0, ratio)}px`;
        this.window.style.top = `${onDevicePixels(main.offsetTop + (main.offsetHeight - this.window.offsetHeight) / 2, 0, ratio)}px`;
    }

    // Enter presses "Bye " wherever the focus is; Tab goes round the dialog's own controls and
    // never out of the page; Escape and the keys that scroll the page do nothing but in a text.
    keyDown(event, code) {
        const target = event.target.tagName;
        if (code === 13) {
            event.preventDefault();
            this.cmdOkClick();
        } else if (code === 9 && !event.ctrlKey && !event.altKey) {
            event.preventDefault();
            const ring = [...this.window.querySelectorAll('textarea, button')];
            const at = ring.indexOf(document.activeElement);
            const step = event.shiftKey ? -1 : 1;
            ring[at < 0 ? 0 : (at + step + ring.length) % ring.length].focus();
        } else if (code === 27 || (kScrollKeys.has(code) && target !== 'TEXTAREA' && !(code === 32 && target === 'BUTTON'))) {
            event.preventDefault();
        }
    }

    // Only the frame's own area counts: its border, caption and margins, not its text box.
    frameMouseMove(frame, event) {
        if (event.target.tagName === 'TEXTAREA')
            return;
        if (frame === 'Frame1')
            this.Frame1MouseMove();
        else
            this.Frame2MouseMove();
    }

    Frame1MouseMove() {
        this.controls.get('Text1').style.color = this.highlight;
        this.controls.get('Text2').style.color = this.plain;
    }

    Frame2MouseMove() {
        this.controls.get('Text2').style.color = this.highlight;
        this.controls.get('Text1').style.color = this.plain;
    }

    cmdOkClick() {
        this.window.remove();
        this.shade.remove();
        this.page.main.inert = false;
        this.page.pad.inert = false;
        this.page.dialog = null;
        this.page.main.focus({preventScroll: true});
    }
}

// Every failure to start ends here, in words, in place of the window.
function cannotStart(text) {
    const report = document.createElement('p');
    report.id = 'report';
    report.setAttribute('role', 'alert');
    report.textContent = text;
    document.getElementById('desktop').replaceChildren(report);
    document.body.dataset.state = 'failed';
}

(async () => {
    let page = null;
    const earlyKeys = takeEarlyKeys();
    try {
        checkBrowser();
        page = new Page(JSON.parse(document.getElementById('design').textContent), earlyKeys);
        await page.run(await loadCore());
    } catch (error) {
        window.velkrinEarly?.stop.abort();
        if (page)
            page.state = 'failed';
        cannotStart(error instanceof StartFailure ? error.message
            : `Velkrin stopped on a fault of its own: ${error.message}. Load the page again; the browser's console says more.`);
    }
})();
