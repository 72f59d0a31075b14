// Velkrin's page. It builds the two windows from the core's design, fetches the pictures in the
// core's order, passes keys and ticks in, and shows what the core composed; it decides nothing
// the program decides.
'use strict';

// The virtual-key codes the core takes, by the browser's name for the key's place.
const kNamedKeys = {
    ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Enter: 13, NumpadEnter: 13,
    Space: 32, Escape: 27, Tab: 9, Backspace: 8, Delete: 46, Insert: 45, Home: 36, End: 35,
    PageUp: 33, PageDown: 34,
};
const kArrows = new Set([37, 38, 39, 40]);

function virtualKey(event) {
    if (event.code in kNamedKeys)
        return kNamedKeys[event.code];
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

// Builds a form's controls inside client; returns them by name.
function buildControls(form, client) {
    const built = new Map();
    for (const control of form.controls) {
        if (control.kind === 'menu')
            continue;
        const [x, y, width, height] = control.box;
        let element;
        switch (control.kind) {
        case 'panel':
            element = document.createElement('div');
            element.setAttribute('aria-hidden', 'true');
            break;
        case 'picture':
            element = document.createElement('canvas');
            element.width = width;
            element.height = height;
            element.setAttribute('role', 'img');
            break;
        case 'frame': {
            element = document.createElement('div');
            element.setAttribute('role', 'group');
            const caption = document.createElement('span');
            caption.className = 'caption';
            caption.textContent = control.caption;
            if (control.captionColour)
                caption.style.color = rgb(control.captionColour);
            element.append(caption);
            element.setAttribute('aria-label', control.caption);
            break;
        }
        case 'label':
            element = document.createElement('span');
            break;
        case 'text':
            element = document.createElement('textarea');
            element.readOnly = true;
            element.value = control.caption;
            break;
        case 'button':
            element = document.createElement('button');
            element.type = 'button';
            element.textContent = control.caption;
            break;
        default:
            element = document.createElement('div');
        }
        element.id = `${form.name}.${control.name}`;
        element.dataset.name = control.name;
        element.classList.add('control', control.kind);
        element.style.left = `${x}px`;
        element.style.top = `${y}px`;
        if (control.kind !== 'label') {
            element.style.width = `${width}px`;
            element.style.height = `${height}px`;
        }
        // A control without a size of its own takes the window's, not its frame's.
        element.style.fontSize = control.points > 0 ? `${control.points}pt` : 'var(--form-points)';
        if (control.accessibleName)
            element.setAttribute('aria-label', control.accessibleName);
        if (!control.visible)
            element.hidden = true;
        (control.parent ? built.get(control.parent) : client).append(element);
        built.set(control.name, element);
    }
    return built;
}

// A window of the given form: its title bar, a menu bar where it has a command there, and the
// client area at the design's size.
function buildWindow(form) {
    const window = document.createElement('div');
    window.className = 'window';
    window.id = form.name;
    window.style.setProperty('--form-points', `${form.points}pt`);
    window.style.fontSize = 'var(--form-points)';
    const title = document.createElement('div');
    title.className = 'title';
    title.textContent = form.caption;
    window.append(title);
    const menus = form.controls.filter(control => control.kind === 'menu');
    if (menus.length > 0) {
        const bar = document.createElement('div');
        bar.className = 'menubar';
        bar.setAttribute('role', 'menubar');
        for (const menu of menus) {
            const item = document.createElement('button');
            item.id = `${form.name}.${menu.name}`;
            item.setAttribute('role', 'menuitem');
            item.textContent = menu.caption;
            item.accessKey = menu.caption[0].toLowerCase();
            bar.append(item);
        }
        window.append(bar);
    }
    const client = document.createElement('div');
    client.className = 'client';
    client.style.width = `${form.width}px`;
    client.style.height = `${form.height}px`;
    window.append(client);
    return {window, client, controls: buildControls(form, client)};
}

// The labels stand at fixed places, so the widest text each can show must end, with a gap,
// before the next begins, whatever face the browser stands in for the design face. Where it is
// wider, the form's font steps down until they fit, as on the desktop.
function fitLabels(window, frame, labels) {
    const kGap = 2;
    const widest = [['X Pos = 208'], ['Y Pos = 144'], ['up', 'down', 'left', 'right'].map(w => `Direction = ${w}`)];
    const fits = () => {
        const right = labels.map((label, i) => Math.max(...widest[i].map(text => {
            label.textContent = text;
            return label.offsetLeft + label.offsetWidth;
        })));
        return right[0] + kGap <= labels[1].offsetLeft && right[1] + kGap <= labels[2].offsetLeft
            && right[2] + kGap <= frame.clientWidth;
    };
    let points = parseFloat(window.style.getPropertyValue('--form-points'));
    while (!fits() && points - 0.25 >= 5) {
        points -= 0.25;
        window.style.setProperty('--form-points', `${points}pt`);
    }
    for (const label of labels)
        label.textContent = '';
}

function centre(element, within) {
    const box = within.getBoundingClientRect();
    element.style.left = `${Math.max(0, Math.round(box.left + (box.width - element.offsetWidth) / 2))}px`;
    element.style.top = `${Math.max(0, Math.round(box.top + (box.height - element.offsetHeight) / 2))}px`;
}

class Page {
    constructor(core) {
        this.core = core;
        this.design = JSON.parse(core.UTF8ToString(core._velkrin_forms()));
        this.desktop = document.getElementById('desktop');
        this.folder = new URL('.', document.baseURI).href.replace(/\/$/, '');
        this.folderText = this.cString(this.folder);
        this.dialog = null;
    }

    cString(text) {
        const size = this.core.lengthBytesUTF8(text) + 1;
        const pointer = this.core._malloc(size);
        this.core.stringToUTF8(text, pointer, size);
        return pointer;
    }

    // Fetches the pictures one by one, in the core's order, and hands each to the core; stops at
    // the first that fails. Then the core starts, or says why it cannot.
    async loadPictures() {
        const core = this.core;
        const count = core._velkrin_file_count();
        const maxBytes = core._velkrin_max_file_bytes();
        for (let i = 0; i < count; ++i) {
            const name = core.UTF8ToString(core._velkrin_file_name(i));
            const failed = why => {
                const text = this.cString(why);
                core._velkrin_fetch_failed(i, this.folderText, text);
                core._free(text);
            };
            let response;
            try {
                response = await fetch(name, {cache: 'no-cache'});
            } catch (error) {
                failed(`it could not be fetched (${error.message})`);
                break;
            }
            if (!response.ok) {
                failed(response.status === 404 ? 'file not found'
                    : `the server answered ${response.status} ${response.statusText}`.trim());
                break;
            }
            if (Number(response.headers.get('Content-Length') || 0) > maxBytes) {
                failed(`file too large: more than ${maxBytes} bytes`);
                break;
            }
            const bytes = new Uint8Array(await response.arrayBuffer());
            if (bytes.length > maxBytes) {
                failed(`file too large: more than ${maxBytes} bytes`);
                break;
            }
            core.HEAPU8.set(bytes, core._velkrin_incoming(bytes.length));
            const taken = core._velkrin_offer(i, this.folderText);
            if (taken < 0)
                break;
            if (taken === 1 && !await this.decodeJpeg(i, bytes))
                break;
        }
        return core._velkrin_start(this.folderText) === 0;
    }

    // The browser's own decoder finishes a JPEG the core has walked.
    async decodeJpeg(index, bytes) {
        const core = this.core;
        let pixels = null;
        try {
            const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/jpeg'}),
                {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
            const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
            const context = canvas.getContext('2d');
            context.drawImage(bitmap, 0, 0);
            pixels = context.getImageData(0, 0, bitmap.width, bitmap.height);
            bitmap.close();
        } catch {
            pixels = null;
        }
        const width = pixels ? pixels.width : 0;
        const height = pixels ? pixels.height : 0;
        const room = core._velkrin_incoming(width * height * 4);
        if (pixels)
            core.HEAPU8.set(pixels.data, room);
        return core._velkrin_decoded(index, this.folderText, width, height) === 0;
    }

    showReport() {
        const report = document.createElement('div');
        report.id = 'report';
        report.setAttribute('role', 'alert');
        report.textContent = this.core.UTF8ToString(this.core._velkrin_report());
        this.desktop.replaceChildren(report);
    }

    // The main window, built before the pictures load as the desktop builds it before its Load.
    buildMain() {
        const form = this.design.frmMain;
        document.title = form.caption;
        const {window, controls} = buildWindow(form);
        this.main = window;
        this.controls = controls;
        this.desktop.append(window);
        this.labels = ['Label1', 'Label2', 'Label3'].map(name => controls.get(name));
        fitLabels(window, controls.get('Frame1'), this.labels);
        centre(window, this.desktop);
        window.querySelector('[role=menuitem]').addEventListener('click', () => this.mnuAuthorClick());
    }

    // Each canvas takes its picture's size, and the picture; then the scene is shown as it changes.
    showPictures() {
        const core = this.core;
        this.boxes = [];
        for (const [name, canvas] of this.controls) {
            if (canvas.tagName !== 'CANVAS')
                continue;
            const text = this.cString(name);
            const index = core._velkrin_box_index(text);
            core._free(text);
            canvas.width = core._velkrin_box_width(index);
            canvas.height = core._velkrin_box_height(index);
            canvas.style.width = `${canvas.width}px`;
            canvas.style.height = `${canvas.height}px`;
            this.boxes.push({index, canvas, context: canvas.getContext('2d'), image: null});
            this.present(this.boxes.at(-1));
        }
        this.scene = this.boxes.find(box => box.canvas.dataset.name === 'picBack0');
    }

    // Puts on the canvas what changed in the box since the last time, and only that.
    present(box) {
        const core = this.core;
        const dirty = core._velkrin_box_dirty(box.index) >> 2;
        const heap = core.HEAP32;
        const width = heap[dirty + 2];
        const height = heap[dirty + 3];
        if (width <= 0 || height <= 0)
            return;
        // Memory that grows leaves older views detached.
        if (box.image === null || box.image.data.buffer !== core.HEAPU8.buffer) {
            const size = box.canvas.width * box.canvas.height * 4;
            box.image = new ImageData(new Uint8ClampedArray(core.HEAPU8.buffer, core._velkrin_box_rgba(box.index), size),
                box.canvas.width, box.canvas.height);
        }
        box.context.putImageData(box.image, 0, 0, heap[dirty], heap[dirty + 1], width, height);
    }

    Timer1Timer() {
        const changed = this.core._velkrin_tick();
        this.present(this.scene);
        for (let i = 0; i < 3; ++i) {
            if (changed & (2 << i))
                this.labels[i].textContent = this.core.UTF8ToString(this.core._velkrin_label_text(i));
        }
    }

    // The page sees every key first, whichever element has the focus.
    FormKeyDown(event) {
        const code = virtualKey(event);
        if (this.dialog) {
            if (code === 13) {
                event.preventDefault();
                this.dialog.cmdOkClick();
            } else if (code === 27 || (kArrows.has(code) && event.target.tagName !== 'TEXTAREA')) {
                event.preventDefault(); // no way out, and no scrolling of the page
            }
            return;
        }
        this.core._velkrin_key_down(code, shiftState(event));
        if (kArrows.has(code))
            event.preventDefault(); // the arrows belong to the sprite
    }

    mnuAuthorClick() {
        if (!this.dialog)
            this.dialog = new About(this);
    }

    async run() {
        this.buildMain();
        if (!await this.loadPictures()) {
            this.showReport();
            return;
        }
        this.showPictures();
        window.addEventListener('keydown', event => this.FormKeyDown(event), {capture: true});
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
        const {window, controls} = buildWindow(form);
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
        page.desktop.append(this.shade, window);
        centre(window, page.main);
        for (const frame of ['Frame1', 'Frame2'])
            controls.get(frame).addEventListener('mousemove', event => this.frameMouseMove(frame, event));
        const cmdOk = controls.get('cmdOk');
        cmdOk.addEventListener('click', () => this.cmdOkClick());
        cmdOk.focus();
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
        this.page.dialog = null;
        this.page.main.querySelector('[role=menuitem]').focus();
    }
}

Velkrin().then(core => new Page(core).run());
