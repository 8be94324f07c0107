// Zeltor in the page: builds the window's controls from its stored description, turns each key,
// click and alarm into the window's event for the game compiled to WebAssembly (its glue joined
// before this file into the page's zeltor.js), and paints the play field from the control model
// after each event that changed it. It keeps no game state of its own.
"use strict";

(() => {
    let core = null;
    // The window's stored description, written into the page when it is built (designJson in
    // DesignJson.cpp): its controls, the play field's layers, the fonts and the key table.
    let design = null;
    // The pictures by their stored names, decoded by the browser from their bitmap files.
    const pictures = {};
    // The keys that steer and fire: they never scroll the page or move the focus, and the
    // browser's own press of a focused button is held back (the page presses it itself).
    let gameKeys = null;
    const form = document.getElementById("frmZeltor");
    const ended = document.getElementById("ended");
    const notice = document.getElementById("notice");
    const controls = {};
    let canvas = null;
    let context = null;
    let noticePicture = null; // made when the notice first shows at the canvas's size
    let fitted = false; // the backing store has been sized once
    // The play field's inner area in CSS pixels, and the layers that show a picture, back to
    // front, as zeltor_view lists them.
    let fieldWidth = 0;
    let fieldHeight = 0;
    let sprites = [];
    // Each picture as painted at the canvas's resolution, by its name and size in device
    // pixels: scaled once, not at every frame.
    let scaled = new Map();
    // The screen-reader's line for "GAME OVER".
    let gameoverStatus = null;

    // The run's clock: microseconds since it began, from the browser's monotonic clock.
    let origin = 0;
    const now = () => Math.round((performance.now() - origin) * 1000);

    let running = false;
    let alarm = 0;
    let frame = 0;
    let firstFrame = true;
    // The view as zeltor_view gives it, read into the same array each time, and the view last
    // painted (null until a frame is, and again after a new size).
    let current = null;
    let painted = null;
    let shown = null;
    let held = [];
    let replayName = "";
    let replayedBytes = null;
    let viewer = null; // replay-viewer.js

    function text(pointer) {
        return core.UTF8ToString(pointer);
    }

    // The Windows virtual-key code of a key, as on the desktop: the layout's symbol first, when
    // it is a Latin letter or digit (the key labelled S on a Dvorak layout is S), else the key's
    // place (the key in the place of S on a US layout, whatever its symbol). The number pad
    // goes by its place, which has codes of its own.
    function virtualKey(e) {
        const numpad = e.location === KeyboardEvent.DOM_KEY_LOCATION_NUMPAD;
        const letter = numpad ? undefined : design.keys.letters[e.key];
        return letter ?? design.keys.places[e.code];
    }

    // The CSS font of the stored font `stored` at `size`: the stored face, then those that
    // stand in for it in the design's order, then any sans face.
    function cssFont(stored, size) {
        const families = design.fonts.families.map((family) => JSON.stringify(family)).join(", ");
        return `${stored.weight} ${size} ${families}, sans-serif`;
    }

    // Each picture as the browser decodes its bitmap file, pixel for pixel: the page's loader
    // asked for them while the core arrived.
    function decodePictures() {
        return Promise.all(design.pictures.map((name) => window.zeltorShell.picture(name)
            .then((picture) => { pictures[name] = picture; })));
    }

    function buildForm() {
        form.style.width = design.width + "px";
        form.style.height = design.height + "px";
        const font = cssFont(design.fonts.score, `${design.fonts.score.points}pt`);
        // The document's order is the tab order; the labels lie behind the boxes they overlap.
        const stored = design.controls.filter((c) => c.kind !== "notice")
            .sort((a, b) => a.tabIndex - b.tabIndex);
        gameKeys = new Set(design.keys.game);
        for (const c of stored) {
            let element;
            if (c.kind === "picture") {
                element = document.createElement("div");
                element.className = "picture";
                canvas = document.createElement("canvas");
                canvas.tabIndex = 0;
                canvas.setAttribute("role", "img");
                canvas.setAttribute("aria-label", "Play field");
                canvas.id = c.name;
                fieldWidth = c.width - 2 * design.border;
                fieldHeight = c.height - 2 * design.border;
                canvas.style.width = fieldWidth + "px";
                canvas.style.height = fieldHeight + "px";
                canvas.width = fieldWidth;
                canvas.height = fieldHeight;
                element.append(canvas);
                const status = document.createElement("span");
                status.setAttribute("role", "status");
                status.className = "gameover";
                status.style.cssText = "position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0)";
                element.append(status);
                gameoverStatus = status;
            } else if (c.kind === "label") {
                element = document.createElement("label");
                element.htmlFor = c.buddy;
                element.textContent = c.text;
            } else if (c.kind === "text") {
                element = document.createElement("input");
                element.type = "text";
                element.readOnly = true;
                element.value = c.text;
            } else {
                element = document.createElement("button");
                element.type = "button";
                element.textContent = c.text;
                // A click leaves the focus where the keys belong, as on the desktop.
                element.addEventListener("mousedown", (e) => e.preventDefault());
            }
            if (c.kind !== "picture") element.id = c.name;
            // The buttons keep the page's default font, as the window's on the desktop.
            if (c.font === "score") element.style.font = font;
            element.style.zIndex = c.layer;
            element.style.left = c.left + "px";
            element.style.top = c.top + "px";
            element.style.width = c.width + "px";
            element.style.height = c.height + "px";
            form.append(element);
            controls[c.name] = element;
        }
        const gameover = design.controls.find((c) => c.kind === "notice");
        controls.lblGameover = gameover;
        sprites = design.layers.filter((layer) => layer.picture);
        current = new Int32Array(2 + 3 * sprites.length);
        painted = new Int32Array(current.length);
        // Opaque, and low-latency: its frames reach the screen without waiting for the rest of
        // the page to be composited, which takes a third off Chromium's CPU in play
        // (bench/README.md).
        context = canvas.getContext("2d", { alpha: false, desynchronized: true });
        controls.cmdStart.addEventListener("click", () => raise(() => core._zeltor_click(0, now())));
        controls.cmdClose.addEventListener("click", () => raise(() => core._zeltor_click(1, now())));
        followRatio();
    }

    // The backing store at the canvas's exact size in device pixels, at any ratio and any scale
    // the page gives the window: the browser's device-pixel box, or the canvas's size times the
    // ratio the browser reports where that is larger. Each can fall short of the screen's pixels:
    // an emulated ratio leaves the box at CSS pixels, and a scale factor forced on the browser
    // while a ratio of 1 is emulated leaves the reported ratio at 1.
    function followRatio() {
        let box = null;
        const measure = () => {
            const rect = canvas.getBoundingClientRect();
            const width = Math.round(rect.width * devicePixelRatio);
            const height = Math.round(rect.height * devicePixelRatio);
            const larger = box && box.inlineSize > width + 1;
            resize(larger ? box.inlineSize : width, larger ? box.blockSize : height);
        };
        if ("ResizeObserver" in window) {
            const observer = new ResizeObserver((entries) => {
                const entry = entries[entries.length - 1];
                box = (entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0]) || null;
                measure();
            });
            try {
                observer.observe(canvas, { box: "device-pixel-content-box" });
            } catch {
                observer.observe(canvas);
            }
        }
        // A new ratio (another screen, the browser's zoom, an emulated one) or a new scale of the
        // window need not change the canvas's size in CSS pixels.
        const watchRatio = () => {
            const query = matchMedia(`(resolution: ${devicePixelRatio}dppx)`);
            query.addEventListener("change", () => {
                box = null;
                measure();
                watchRatio();
            }, { once: true });
        };
        watchRatio();
        window.addEventListener("zeltor-scale", () => {
            box = null;
            measure();
        });
        // A hidden form has no size to measure (the observer sees it once it shows), and asking
        // would lay the page out before its first frame needs it.
        if (!form.hidden) measure();
    }

    function resize(width, height) {
        // A hidden form has no size; it keeps its backing store until it shows again.
        if (!width || !height) return;
        if (canvas.width === width && canvas.height === height && fitted) return;
        fitted = true;
        canvas.width = width;
        canvas.height = height;
        noticePicture = null;
        scaled = new Map();
        shown = null;
        // A new size clears the canvas: it is painted again at once, in the same frame, so that
        // no frame shows it empty.
        if (frame) cancelAnimationFrame(frame);
        paint();
    }

    // Device pixels of the inner area's CSS pixel x (or y): every edge lands on a whole pixel,
    // and each picture pixel becomes a block of them, never a blend.
    function deviceX(x) {
        return Math.round((x * canvas.width) / fieldWidth);
    }
    function deviceY(y) {
        return Math.round((y * canvas.height) / fieldHeight);
    }

    // "GAME OVER" in the notice font at the device's resolution, each pixel pure red or clear.
    function makeNotice() {
        const label = controls.lblGameover;
        const picture = document.createElement("canvas");
        picture.width = deviceX(label.left + label.width) - deviceX(label.left);
        picture.height = deviceY(label.top + label.height) - deviceY(label.top);
        const letters = picture.getContext("2d");
        const scale = picture.width / label.width;
        const size = (design.fonts.notice.points * 96) / 72 * scale;
        letters.font = cssFont(design.fonts.notice, `${size}px`);
        letters.fillStyle = "rgb(255, 0, 0)";
        letters.textBaseline = "alphabetic";
        const metrics = letters.measureText(label.text);
        letters.fillText(label.text, 0, metrics.fontBoundingBoxAscent ?? size * 0.86);
        const image = letters.getImageData(0, 0, picture.width, picture.height);
        for (let i = 0; i < image.data.length; i += 4) {
            const ink = image.data[i + 3] >= design.fonts.noticeInkAlpha;
            image.data[i] = ink ? 255 : 0;
            image.data[i + 1] = 0;
            image.data[i + 2] = 0;
            image.data[i + 3] = ink ? 255 : 0;
        }
        letters.putImageData(image, 0, 0);
        return picture;
    }

    // The view now, in the one array `current`: read afresh at each call.
    function view() {
        const pointer = core._zeltor_view() >> 2;
        current.set(core.HEAP32.subarray(pointer, pointer + current.length));
        return current;
    }

    // The picture `name` at `width` x `height` device pixels, each of its pixels a block of
    // them as drawImage scales it, made the first time it is asked for at that size: painted
    // 1:1 after that, the same pixels for less work at every frame. With `opaque`, from its
    // top-left `sourceWidth` x `sourceHeight` CSS pixels (the starfield under the inner area).
    function picture(name, width, height, opaque = false, sourceWidth = 0, sourceHeight = 0) {
        const key = `${name} ${width} ${height}`;
        let made = scaled.get(key);
        if (made) return made;
        const source = pictures[name];
        const offscreen = typeof OffscreenCanvas === "function";
        const target = offscreen ? new OffscreenCanvas(width, height) : document.createElement("canvas");
        target.width = width;
        target.height = height;
        const drawing = target.getContext("2d", { alpha: !opaque });
        drawing.imageSmoothingEnabled = false;
        drawing.drawImage(source, 0, 0, sourceWidth || source.width, sourceHeight || source.height,
            0, 0, width, height);
        made = offscreen ? target.transferToImageBitmap() : target;
        scaled.set(key, made);
        return made;
    }

    function requestPaint() {
        if (!frame && running) frame = requestAnimationFrame(paint);
    }

    // The whole inner area, every frame: the starfield, then the sprites back to front, so that
    // nothing of a sprite's last place stays behind at any ratio.
    function paint() {
        frame = 0;
        if (!running) return;
        const state = view();
        context.drawImage(picture("starfield", canvas.width, canvas.height, true, fieldWidth, fieldHeight), 0, 0);
        // The layers back to front; the view lists the sprites among them in that order.
        let at = 2;
        for (const layer of design.layers) {
            if (!layer.picture) {
                if (!state[1]) continue;
                // Its letters are drawn once, when it first shows: no earlier frame waits for them.
                if (!noticePicture) noticePicture = makeNotice();
                context.drawImage(noticePicture, deviceX(layer.left), deviceY(layer.top));
                continue;
            }
            const visible = state[at];
            const left = state[at + 1];
            const top = state[at + 2];
            at += 3;
            if (!visible) continue;
            const x = deviceX(left);
            const y = deviceY(top);
            context.drawImage(picture(layer.picture, deviceX(left + layer.width) - x,
                deviceY(top + layer.height) - y), x, y);
        }
        painted.set(state);
        shown = painted;
        if (firstFrame) {
            firstFrame = false;
            performance.mark("zeltor-first-frame");
        }
    }

    // The boxes' texts that changed, and the play field when it did; `state` is the view as it
    // is now. Most alarms change neither: they read nothing and write nothing.
    function syncView(state = view()) {
        const changed = core._zeltor_texts_changed();
        for (let box = 0; changed && box < design.boxes.length; ++box) {
            if (!(changed & (1 << box))) continue;
            const field = controls[design.boxes[box]];
            const value = text(core._zeltor_text(box));
            // Only a new text: setting the same again would drop the reader's selection.
            if (field.value !== value) field.value = value;
        }
        const gameover = state[1] ? controls.lblGameover.text : "";
        if (gameoverStatus.textContent !== gameover) gameoverStatus.textContent = gameover;
        if (!shown || !sameView(state, shown)) requestPaint();
    }

    function sameView(a, b) {
        for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
        return true;
    }

    // Sets the one alarm for the game's next wake, or none: a stopped game schedules nothing.
    function rearm() {
        if (alarm) clearTimeout(alarm);
        alarm = 0;
        if (viewer) viewer.update();
        if (!running) return;
        // The recording's last line has run: the window is the player's again.
        if (replayName && core._zeltor_replay_finished()) {
            say(`The replay of ${replayName} has ended: the game is yours.`);
            replayName = "";
        }
        const wake = core._zeltor_wake();
        if (wake < 0) return;
        alarm = setTimeout(ring, Math.max(0, Math.ceil((wake - now()) / 1000)));
    }

    function ring() {
        alarm = 0;
        if (!running || !feedReplay()) return;
        raise(() => {
            const error = text(core._zeltor_ring(now()));
            if (error) say(`The replay of ${replayName} stopped: ${error}`);
        });
    }

    // Runs one event of the window, then shows its outcome and sets the alarm afresh, since a
    // handler may start, stop or re-time any timer.
    function raise(event) {
        if (!running) return;
        event();
        const state = view();
        if (state[0]) return end();
        syncView(state);
        rearm();
    }

    function key(down, e) {
        if (!running || e.target.closest("#ended, #viewer")) return;
        // The page's own controls need no key but the ones that move to them and open them (the
        // replay viewer's time slider and buttons take theirs).
        if (e.target.closest("#recording") && (e.code === "Tab" || e.code === "Enter" || e.code === "NumpadEnter"))
            return;
        const code = virtualKey(e);
        if (code === undefined) return;
        if (gameKeys.has(code)) e.preventDefault();
        playerKey(down, code);
        // As on the desktop, the form sees the space bar first, then a focused button is pressed
        // by its release; the browser's own press is held back with the page's scrolling.
        if (!down && code === design.keys.space && (e.target === controls.cmdStart || e.target === controls.cmdClose))
            e.target.click();
    }

    // The player's key, from the keyboard or from any other input that gives its keys.
    function playerKey(down, code) {
        if (down) {
            if (!held.includes(code)) held.push(code);
        } else {
            held = held.filter((c) => c !== code);
        }
        raise(() => core._zeltor_key(down ? 1 : 0, code, now()));
    }

    // For an input that tells the keys it holds as a whole (the touch controls' fingers, the
    // gamepads): each change becomes the player's key, releases first, so that a turn from left
    // to right never holds both at once. hold() says whether a key went down.
    function keysHeld(press) {
        const down = new Set();
        return {
            has: (code) => down.has(code),
            hold(wanted) {
                for (const code of [...down]) {
                    if (wanted.has(code)) continue;
                    down.delete(code);
                    press(false, code);
                }
                let pressed = false;
                for (const code of wanted) {
                    if (down.has(code)) continue;
                    down.add(code);
                    press(true, code);
                    pressed = true;
                }
                return pressed;
            },
        };
    }

    // Losing the focus releases every held key, as the desktop's key preview does.
    function releaseHeldKeys() {
        const released = held;
        held = [];
        for (const code of released) raise(() => core._zeltor_key(0, code, now()));
    }

    function say(message) {
        notice.textContent = message;
    }

    // Neither the alarm nor a paint is to come.
    function cancelPending() {
        if (alarm) clearTimeout(alarm);
        if (frame) cancelAnimationFrame(frame);
        alarm = frame = 0;
    }

    function begin(start) {
        cancelPending();
        held = [];
        origin = performance.now();
        start();
        running = true;
        shown = null;
        ended.hidden = true;
        form.hidden = false;
        for (const name of design.boxes) controls[name].value = "";
        // A replay records nothing of its own to download.
        document.getElementById("download").disabled = core._zeltor_replaying() === 1;
        syncView();
        rearm();
        canvas.focus({ preventScroll: true });
        // The first frame at once: the window shows already, and its canvas puts a frame on the
        // screen as soon as it is drawn.
        if (firstFrame && frame) {
            cancelAnimationFrame(frame);
            paint();
        }
    }

    function play() {
        const seed = crypto.getRandomValues(new Uint32Array(2));
        replayName = "";
        replayedBytes = null;
        replayFile = null;
        say("");
        begin(() => core._zeltor_play(seed[0], seed[1]));
    }

    // CLOSE: the game is gone; the page says so and offers to start it again.
    function end() {
        running = false;
        cancelPending();
        // What the notice said was of the run that is gone.
        say("");
        replayFile = null;
        if (viewer) viewer.update();
        form.hidden = true;
        ended.hidden = false;
        document.getElementById("restart").focus();
    }

    // Recordings of any size, read a piece at a time into the core's feeds: never the whole
    // file in memory, and no piece that holds the page up for long.
    const kPiece = 1 << 18;
    // The largest recording replayed from memory: an hour of busy play is about 1 MB.
    const kHeld = 16 << 20;
    const kFeedCheck = 0;
    const kFeedNext = 1;
    const kFeedReplay = 2;
    let reading = 0; // counts the files chosen, so that the last one wins
    let replayFile = null; // { file, offset, busy, waiting }: what the running replay reads

    async function piece(source) {
        const end = Math.min(source.file.size, source.offset + kPiece);
        const bytes = new Uint8Array(await source.file.slice(source.offset, end).arrayBuffer());
        source.offset = end;
        return bytes;
    }

    function put(which, bytes, last) {
        const pointer = core._zeltor_feed_room(which, bytes.length);
        if (bytes.length) core.HEAPU8.set(bytes, pointer);
        core._zeltor_feed_added(which, bytes.length, last ? 1 : 0);
    }

    // Resolves once the page's other tasks waiting now (keys, paints, the game's alarm) have run:
    // a message to itself, which no timer's clamp holds back between the steps of a long read.
    function yieldToPage() {
        return new Promise((resolve) => {
            const channel = new MessageChannel();
            channel.port1.onmessage = resolve;
            channel.port2.postMessage(null);
        });
    }

    // Resolves once the page is visible, at once when it is.
    function whenSeen() {
        return new Promise((resolve) => {
            if (!document.hidden) return resolve();
            const seen = () => {
                if (document.hidden) return;
                document.removeEventListener("visibilitychange", seen);
                resolve();
            };
            document.addEventListener("visibilitychange", seen);
        });
    }

    // A recording chosen or dropped: it replaces the run only if it reads through; until then,
    // or otherwise, the game goes on and the page says why.
    async function readFile(file) {
        const mine = ++reading;
        const stale = () => mine !== reading;
        const source = { file, offset: 0, busy: false, waiting: false };
        try {
            const nameBytes = core.lengthBytesUTF8(file.name) + 1;
            const namePointer = core._malloc(nameBytes);
            core.stringToUTF8(file.name, namePointer, nameBytes);
            core._zeltor_check_open(namePointer);
            core._free(namePointer);
            for (;;) {
                const status = core._zeltor_check();
                if (status === 2) {
                    say(`${file.name} is no recording of Zeltor: ${text(core._zeltor_check_error())}`);
                    return;
                }
                if (status === 1) break;
                if (file.size > 16 * kPiece) say(`Reading ${file.name}: ${Math.floor((100 * source.offset) / file.size)} %`);
                if (core._zeltor_feed_wanted(kFeedCheck)) {
                    const bytes = await piece(source);
                    if (stale()) return;
                    put(kFeedCheck, bytes, source.offset >= file.size);
                } else {
                    // The whole rest is there: read on after whatever else the page has to do.
                    await yieldToPage();
                    if (stale()) return;
                }
            }
            // A replay starts once the page is on screen: one opened in a background tab (a link
            // opened beside the page that follows it) waits to be seen, and the game goes on.
            if (document.hidden) say(`${file.name} replays when the page is shown.`);
            await whenSeen();
            if (stale()) return;
            // It reads: again from its start, now for the replay. A file of a size any real game
            // has is held whole, so that the viewer seeks it anywhere; a larger one is fed a piece
            // at a time, and sought forward only.
            if (file.size <= kHeld) {
                const bytes = new Uint8Array(await file.arrayBuffer());
                if (stale()) return;
                const pointer = core._malloc(Math.max(1, bytes.length));
                core.HEAPU8.set(bytes, pointer);
                core._zeltor_replay_held(pointer, bytes.length);
                core._free(pointer);
                replayedBytes = bytes;
                replayFile = null;
            } else {
                core._zeltor_replay_open();
                source.offset = 0;
                while (!core._zeltor_feed_readable(kFeedNext)) {
                    const bytes = await piece(source);
                    if (stale()) return;
                    put(kFeedNext, bytes, source.offset >= file.size);
                }
                core._zeltor_replay();
                replayedBytes = null;
                replayFile = source;
            }
            replayName = file.name;
            begin(() => {});
            say(`Replaying ${file.name}.`);
        } catch (error) {
            if (!stale()) say(`${file.name} could not be read: ${error.message}`);
        }
    }

    // A recording as a file of this name would give it: bytes, or a text as UTF-8.
    function replay(name, script) {
        return readFile(new File([script], name));
    }

    // Keeps the running replay's feed ahead of it; false when the replay must wait for the next
    // piece, which rings the alarm once it is there.
    function feedReplay() {
        const source = replayFile;
        if (!source) return true;
        // The recording has run to its end (or stopped): the game is the player's, nothing to feed.
        if (!core._zeltor_replaying()) {
            replayFile = null;
            return true;
        }
        if (!source.busy && core._zeltor_feed_wanted(kFeedReplay)) {
            source.busy = true;
            piece(source).then((bytes) => {
                source.busy = false;
                if (replayFile !== source || !running) return;
                put(kFeedReplay, bytes, source.offset >= source.file.size);
                if (source.waiting) {
                    source.waiting = false;
                    ring();
                }
            }, (error) => {
                if (replayFile === source) say(`${source.file.name} could not be read: ${error.message}`);
            });
        }
        source.waiting = !core._zeltor_feed_readable(kFeedReplay);
        return !source.waiting;
    }

    function download() {
        const script = text(core._zeltor_recording(1, now()));
        const link = document.createElement("a");
        const stamp = new Date().toISOString().replace(/[-:]/g, "").replace("T", "-").slice(0, 15);
        link.href = URL.createObjectURL(new Blob([script], { type: "text/plain" }));
        link.download = `zeltor-${stamp}.zsim`;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        say("The recording ends here, with the game's state as it is now.");
    }

    window.addEventListener("keydown", (e) => key(true, e), true);
    window.addEventListener("keyup", (e) => key(false, e), true);
    window.addEventListener("blur", releaseHeldKeys);
    document.addEventListener("visibilitychange", () => {
        if (document.hidden) releaseHeldKeys();
    });
    document.getElementById("restart").addEventListener("click", play);
    document.getElementById("download").addEventListener("click", download);
    document.getElementById("replayFile").addEventListener("change", (e) => {
        if (e.target.files.length) readFile(e.target.files[0]);
        e.target.value = "";
    });
    document.addEventListener("dragover", (e) => {
        e.preventDefault();
        document.body.classList.add("dropping");
    });
    document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
    document.addEventListener("drop", (e) => {
        e.preventDefault();
        document.body.classList.remove("dropping");
        if (e.dataTransfer.files.length) readFile(e.dataTransfer.files[0]);
    });

    // For the page's tests and measurements: the state as the runner's dump prints it, and the
    // states a replay took at its dump lines.
    window.zeltorPage = {
        state: () => (core ? JSON.parse(text(core._zeltor_state()) || "null") : null),
        dumps: () => Array.from({ length: core._zeltor_dump_count() }, (_, i) => text(core._zeltor_dump(i))),
        // The view last painted: whether the run has ended, whether the notice shows, then each
        // sprite back to front as visible, left, top in CSS pixels of the inner area.
        shown: () => shown && Array.from(shown),
        // The window's stored description as the core gives it.
        design: () => design,
        // A picture by its stored name, as the play field draws it.
        picture: (name) => pictures[name],
        // The recording so far, not ended.
        recording: () => text(core._zeltor_recording(0, now())),
        replay,
        running: () => running,
        replaying: () => core._zeltor_replaying() === 1,
        heapBytes: () => core.HEAPU8.length,
    };

    // The page's loader itself did not arrive, which would have said what failed; after a file
    // that failed before this one, the page shows only what failed.
    if (!window.zeltorShell) {
        document.getElementById("loading").hidden = true;
        const failure = document.getElementById("failure");
        failure.querySelector(".why").textContent = "Zeltor could not load: the file shell.js is missing or damaged.";
        failure.hidden = false;
        return;
    }
    if (window.zeltorShell.failed()) return;
    // The window is built, laid out and shown while the core arrives and the pictures are
    // decoded: only its frames need them. A page whose description is missing or damaged says
    // so.
    try {
        design = JSON.parse(document.documentElement.dataset.design);
    } catch {
        window.zeltorShell.fail(new Error("Zeltor could not load: the file index.html is damaged."));
        return;
    }
    document.title = design.caption;
    const decoded = decodePictures();
    decoded.catch(() => {}); // said when the core has started
    buildForm();
    form.hidden = false;
    window.zeltorShell.fit();

    // The core through the page's loader, which says in words what failed if anything does.
    window.zeltorShell.startCore().then((loaded) => {
        core = loaded;
        viewer = window.zeltorReplayViewer({
            core, now, raise, replay, say, text, replayed: () => replayedBytes,
            form, recordingBar: document.getElementById("recording"),
        });
        return decoded;
    }).then(() => {
        play();
        // The touch controls and gamepads (touch.js, gamepad.js) give their keys the same way.
        for (const attach of window.zeltorInputs || []) attach(playerKey, design.keys.named, keysHeld);
        viewer.open();
        window.zeltorShell.ready({
            focus: () => (running ? canvas : document.getElementById("restart")).focus({ preventScroll: true }),
            first: () => (running ? canvas : document.getElementById("restart")),
        });
        document.documentElement.dataset.ready = "true";
    }).catch((error) => window.zeltorShell.fail(error));
})();
