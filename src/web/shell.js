// The page around Zeltor's window: starts the game's core and decodes the pictures the page
// names while the page loads its files, and says in words which one failed; shows the page's own
// controls once the game is ready, scales the whole window to fit the screen, gives the keyboard
// back to the game after any page control, and keeps a copy of the page for offline play when it
// is served over http(s). The window itself is zeltor.js's; this file knows nothing of the game.
"use strict";

(() => {
    const root = document.documentElement;
    const fromDisk = location.protocol === "file:";
    // The name of the page's own file that `source` (a script's address) is, if it is one: a
    // script of the page's folder.
    function pageFile(source) {
        if (!source) return null;
        const url = new URL(source, location.href);
        return url.href.startsWith(new URL(".", location.href).href) ? url.pathname.split("/").pop() : null;
    }

    let failed = false;
    let game = null; // what zeltor.js hands over once the game is ready

    function fail(message) {
        if (failed) return;
        failed = true;
        if (document.readyState === "loading")
            document.addEventListener("DOMContentLoaded", () => show(message));
        else show(message);
    }

    function show(message) {
        root.dataset.failed = "true";
        document.getElementById("loading").hidden = true;
        document.getElementById("frmZeltor").hidden = true;
        document.getElementById("recording").hidden = true;
        const failure = document.getElementById("failure");
        failure.querySelector(".why").textContent = message;
        failure.hidden = false;
    }

    const damaged = (file) => `Zeltor could not load: the file ${file} is missing or damaged.`;

    // A file that does not arrive, or a script that does not run, names its file (the first
    // one: the scripts after it fail for want of it). Anything thrown later is the game's own
    // fault and left to the console.
    window.addEventListener("error", (e) => {
        if (failed || root.dataset.ready === "true") return;
        const source = e.target instanceof HTMLScriptElement ? e.target.src : e.filename;
        const file = pageFile(source);
        if (file) fail(damaged(file));
    }, true);
    // The page's scripts that run after this one, once the page is parsed: a browser may tell of
    // one that did not arrive before this file runs (Firefox does), so each one's run is watched
    // as well. A script that has not run by the time a later one runs, or by the end of them
    // all, did not arrive.
    const pageScripts = Array.from(document.querySelectorAll("script[defer][src]"));
    const ran = new Set();
    for (const script of pageScripts) script.addEventListener("load", () => ran.add(script));
    function checkScripts(upTo) {
        for (const script of pageScripts) {
            if (failed || script === upTo) return;
            if (!ran.has(script)) fail(damaged(pageFile(script.src)));
        }
    }
    document.addEventListener("DOMContentLoaded", () => checkScripts(null));
    // After a failure, what the half-loaded scripts still reject is not the player's concern.
    window.addEventListener("unhandledrejection", (e) => {
        if (failed) e.preventDefault();
    });

    // From disk, a script of the page's that a page opened from disk reads in place of files the
    // browser would not fetch there; it arrives with the page's own scripts, in any order with
    // them. Missing or damaged, it leaves nothing behind, which its reader reports.
    function diskScript(source) {
        const script = document.createElement("script");
        script.src = source;
        const loaded = new Promise((resolve) => {
            script.addEventListener("load", resolve);
            script.addEventListener("error", resolve);
        });
        document.head.append(script);
        return loaded;
    }
    // The core's WebAssembly as a script, which the page waits for before it starts the core.
    const coreScript = fromDisk ? diskScript("zeltor-core.wasm.js") : null;

    // ---- The pictures, which the page names (data-pictures on its root) so that they are asked
    // for and decoded while the core arrives: over http(s) the browser fetches and decodes their
    // files; from disk a script holds their bytes (a picture from a file beside a page opened
    // from disk would taint every canvas it is drawn on), which the browser decodes.

    const kDiskPictures = "zeltor-pictures.bmp.js";
    let diskPictures = null;
    function loadPicture(address) {
        if (!fromDisk) {
            const image = new Image();
            image.src = address;
            return image.decode().then(() => image, () => Promise.reject(new Error(damaged(address))));
        }
        diskPictures = diskPictures || diskScript(kDiskPictures);
        return diskPictures.then(() => {
            const coded = window.zeltorPictureFiles && window.zeltorPictureFiles[address];
            if (typeof coded !== "string") throw new Error(damaged(kDiskPictures));
            const bytes = Uint8Array.from(atob(coded), (c) => c.charCodeAt(0));
            return createImageBitmap(new Blob([bytes], { type: "image/bmp" }),
                { colorSpaceConversion: "none", premultiplyAlpha: "none" });
        }).catch(() => Promise.reject(new Error(damaged(kDiskPictures))));
    }
    // Each picture's address (in the page's folder) by its name, as the page gives them:
    // "NAME=ADDRESS" pairs apart by spaces.
    const addresses = new Map((root.dataset.pictures || "").split(" ").filter(Boolean)
        .map((pair) => [pair.slice(0, pair.indexOf("=")), pair.slice(pair.indexOf("=") + 1)]));
    const pictures = new Map();
    // The picture of that name, decoded: a promise of something a canvas draws.
    function picture(name) {
        if (!pictures.has(name)) {
            const address = addresses.get(name);
            const decoded = address ? loadPicture(address)
                : Promise.reject(new Error(`Zeltor could not load: the page names no picture ${name}.`));
            decoded.catch(() => {});
            pictures.set(name, decoded);
        }
        return pictures.get(name);
    }

    // Over http(s) the core's WebAssembly is fetched and compiled while the scripts arrive.
    let compiled = null;
    function compileCore() {
        if (fromDisk) return;
        const url = "zeltor-core.wasm";
        const request = () => fetch(url, { credentials: "same-origin" });
        const fetched = () => request().then((response) => {
            if (!response.ok) throw new Error(`${url}: ${response.status}`);
            return response;
        });
        // The fetch itself goes to the compiler, which takes the bytes as they arrive, even while
        // the page's scripts keep the page busy.
        compiled = WebAssembly.compileStreaming(request())
            // A host that sends it under another type: compiled from its bytes instead (and a
            // file that does not arrive says so).
            .catch((error) => (error instanceof TypeError
                ? fetched().then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes))
                : Promise.reject(error)));
        compiled.catch(() => {});
    }

    // The options the core starts with: its compiled WebAssembly, or from disk its bytes.
    async function coreOptions() {
        if (!fromDisk) {
            return {
                instantiateWasm(imports, receive) {
                    compiled.then((module) => WebAssembly.instantiate(module, imports))
                        .then((instance) => receive(instance), (error) => coreFailed(error));
                    return {};
                },
            };
        }
        await coreScript;
        if (typeof window.zeltorCoreWasm !== "string") throw new Error(damaged("zeltor-core.wasm.js"));
        const bytes = Uint8Array.from(atob(window.zeltorCoreWasm), (c) => c.charCodeAt(0));
        delete window.zeltorCoreWasm;
        return { wasmBinary: bytes.buffer };
    }

    // The game's core started: its files ran, but its WebAssembly may still fail to compile
    // (a damaged file, or a host's policy that forbids WebAssembly).
    function startCore() {
        // A file before zeltor.js failed: the window is not built at all.
        if (failed) return Promise.reject(new Error("a file of the page failed"));
        if (typeof window.createZeltorCore !== "function")
            return Promise.reject(new Error(damaged("zeltor.js")));
        return coreOptions().then((options) => {
            const core = fromDisk ? "zeltor-core.wasm.js" : "zeltor-core.wasm";
            const failure = new Promise((resolve, reject) => (coreFailed = reject));
            return Promise.race([window.createZeltorCore(options), failure]).catch(() => {
                throw new Error(`Zeltor could not start: its core (${core}) is damaged, ` +
                    "or this site does not allow WebAssembly.");
            });
        });
    }
    let coreFailed = () => {};

    // ---- The window fitted to the screen, as a display scale would: every place and rule stays.

    let zoom = 1;
    function fit() {
        const stage = document.getElementById("stage");
        const form = document.getElementById("frmZeltor");
        if (form.hidden || !form.offsetWidth) return;
        const width = form.offsetWidth;
        const height = form.offsetHeight;
        const style = getComputedStyle(document.body);
        const margin = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
        const above = stage.getBoundingClientRect().top + scrollY;
        // Never wider than the screen; never taller than the room under the title; never larger
        // than the window's own size, so that on a desktop it stays the window it is. The
        // window's outline takes a pixel more on each side.
        const next = Math.min(1, (root.clientWidth - margin - 2) / width,
            (root.clientHeight - above - parseFloat(style.paddingBottom) - 2) / height);
        const rounded = Math.max(0.25, Math.floor(next * 1000) / 1000);
        if (rounded === zoom) return;
        zoom = rounded;
        stage.style.zoom = String(zoom);
        window.dispatchEvent(new Event("zeltor-scale"));
        // The window at its new size may have taken away, or brought, the page's scroll bar, and
        // with it some of the width fitted to: once more on the next frame, and no more.
        if (!refitting) {
            refitting = true;
            requestAnimationFrame(() => {
                fit();
                refitting = false;
            });
        }
    }
    let refitting = false;

    // ---- The keyboard given back to the game after any page control.

    function toGame() {
        if (game && !failed) game.focus();
    }

    // The page's controls after the window's own tab order: from the last of them Tab goes round
    // to the window again, and back from the window's first control to the last of them.
    function tabRound(e) {
        if (e.key !== "Tab" || !game) return;
        const page = Array.from(document.querySelectorAll("#recording button, #recording input"))
            .filter((c) => !c.disabled && c.offsetParent !== null);
        if (!page.length) return;
        const first = game.first();
        if (!e.shiftKey && document.activeElement === page[page.length - 1]) {
            e.preventDefault();
            first.focus();
        } else if (e.shiftKey && document.activeElement === first) {
            e.preventDefault();
            page[page.length - 1].focus();
        }
    }

    function wireControls() {
        for (const control of document.querySelectorAll("#recording button, #recording input")) {
            // A click leaves the focus where the keys belong; the click itself still counts.
            if (control.tagName === "BUTTON") control.addEventListener("mousedown", (e) => e.preventDefault());
            control.addEventListener("click", () => {
                if (control.tagName === "BUTTON") setTimeout(toGame);
            });
            // The file box gives the keys back once a file is chosen, or none.
            control.addEventListener("change", () => setTimeout(toGame));
            control.addEventListener("cancel", () => setTimeout(toGame));
        }
        window.addEventListener("keydown", tabRound, true);
    }

    // ---- Offline play: a copy of the page's files kept by a service worker, over http(s) only.

    function keepOffline() {
        if (fromDisk) return;
        // The manifest too, which lets the page be added to a home screen; from disk a browser
        // would refuse to read it.
        const manifest = document.createElement("link");
        manifest.rel = "manifest";
        manifest.href = "manifest.webmanifest";
        document.head.append(manifest);
        if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
        navigator.serviceWorker.register("sw.js").catch(() => {});
    }

    window.zeltorShell = {
        // zeltor.js starts the core through here, then reports the game ready or failed.
        startCore,
        picture,
        fail: (error) => fail(error && error.message ? error.message : String(error)),
        // Whether a file before the script that asks failed, which the page says already.
        failed: () => {
            checkScripts(document.currentScript);
            return failed;
        },
        // `handle`: focus() gives the game the keys, first() is the window's first control.
        ready(handle) {
            if (failed) return;
            game = handle;
            document.getElementById("loading").hidden = true;
            document.getElementById("recording").hidden = false;
            document.getElementById("help").hidden = false;
            fit();
            // The offline copy once the game is ready and the page loaded, so that its files are
            // not fetched a second time while the game starts.
            if (document.readyState === "complete") keepOffline();
            else window.addEventListener("load", keepOffline);
        },
        fit,
        zoom: () => zoom,
    };

    // Failed at once, so that the game's scripts find the core refused; said once the page is there.
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
        fail("Zeltor cannot run in this browser: it needs WebAssembly, which this browser lacks or has turned off.");
        return;
    }
    // The core is asked for at once; the page's controls are wired once the page is there.
    compileCore();
    for (const name of addresses.keys()) picture(name);
    const begin = () => {
        wireControls();
        window.addEventListener("resize", fit);
    };
    if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", begin);
    else begin();
})();
