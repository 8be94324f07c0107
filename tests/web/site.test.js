// The page around the window, as a player who found it would meet it: a failed load says which
// file failed and offers no control that throws; the page's controls give the keys back to the
// game; the window fits any screen, sharp at any ratio, real or emulated, and is never cut off;
// a strict policy costs nothing and nothing comes from data: URLs; the page has an icon, a
// manifest, and plays offline from a cache that a new build replaces.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { kinds, openPage } = require("./browsers.js");
const { pageFolder, serve, until } = require("./page.js");

const ready = (page) => until("the game ready", () =>
    page.evaluate(() => document.documentElement.dataset.ready === "true" && zeltorPage.shown() !== null));
const state = (page) => page.evaluate(() => zeltorPage.state());
const fromDisk = "file://" + path.join(pageFolder, "index.html");

// The page counts the downloads it starts.
function countDownloads() {
    window.downloads = 0;
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
        if (this.download) ++window.downloads;
        return click.call(this);
    };
}

// The window's icon as its .ico file holds it: the image with the most pixels, then the most
// colours, as RGBA rows top first (alpha 0 where the mask lets the screen through). Read here on
// its own, so that the page's PNGs are held against the file, not against the tool that made them.
function iconPicture(file) {
    const ico = fs.readFileSync(file);
    const images = Array.from({ length: ico.readUInt16LE(4) }, (_, i) => {
        const at = ico.readUInt32LE(6 + 16 * i + 12);
        return { side: ico.readInt32LE(at + 4), bits: ico.readUInt16LE(at + 14), at };
    }).sort((a, b) => b.side - a.side || b.bits - a.bits);
    const { side, bits, at } = images[0];
    const colours = ico.readUInt32LE(at + 32) || 1 << bits;
    const palette = at + ico.readUInt32LE(at);
    const stride = Math.ceil((side * bits) / 32) * 4;
    const mask = palette + 4 * colours + stride * side;
    const maskStride = Math.ceil(side / 32) * 4;
    const pixel = (x, y) => {
        const row = side - 1 - y;
        const index = (ico[palette + 4 * colours + row * stride + Math.floor((x * bits) / 8)] >> (8 - bits - ((x * bits) % 8))) &
            ((1 << bits) - 1);
        const shown = ((ico[mask + row * maskStride + (x >> 3)] >> (7 - (x % 8))) & 1) === 0;
        const c = palette + 4 * index;
        return shown ? [ico[c + 2], ico[c + 1], ico[c], 255] : [0, 0, 0, 0];
    };
    return { side, pixel };
}

for (const kind of kinds) {
test(`${kind}: a failed load says which file failed, and no control shows`, { timeout: 300_000 }, async () => {
    // The first half of a file, as a download cut short leaves it (the page's scripts are sent
    // minified, some only a kilobyte).
    const truncated = (name) => {
        const bytes = fs.readFileSync(path.join(pageFolder, name));
        return bytes.subarray(0, bytes.length >> 1);
    };
    const cases = [
        { what: "zeltor.js missing", override: { "zeltor.js": null }, says: /zeltor\.js is missing or damaged/ },
        { what: "zeltor.js truncated", override: { "zeltor.js": truncated("zeltor.js") }, says: /zeltor\.js is missing or damaged/ },
        { what: "shell.js missing", override: { "shell.js": null }, says: /shell\.js is missing or damaged/ },
        { what: "shell.js truncated", override: { "shell.js": truncated("shell.js") }, says: /shell\.js is missing or damaged/ },
        { what: "zeltor-core.wasm missing", override: { "zeltor-core.wasm": null }, says: /core \(zeltor-core\.wasm\)/ },
        { what: "zeltor-core.wasm corrupt", override: { "zeltor-core.wasm": Buffer.from("not WebAssembly") }, says: /core \(zeltor-core\.wasm\)/ },
        { what: "a picture missing", override: { "ship.bmp": null }, says: /pictures\/ship\.bmp is missing or damaged/ },
        { what: "a picture corrupt", override: { "starfield.bmp": Buffer.from("not a bitmap") },
            says: /pictures\/starfield\.bmp is missing or damaged/ },
        { what: "no WebAssembly", init: () => delete window.WebAssembly, says: /needs WebAssembly/ },
        { what: "a host policy of default-src 'self'", headers: { "Content-Security-Policy": "default-src 'self'" }, says: /does not allow WebAssembly/ },
    ];
    for (const c of cases) {
        const server = await serve({
            headers: c.headers || {},
            override: (name) => (c.override && name in c.override ? c.override[name] : undefined),
        });
        const page = await openPage(kind, { init: c.init });
        const seen = page.seen;
        try {
            await page.goto(server.url);
            await until(`the failure shown for ${c.what}`, () => page.visible("#failure"), 30);
            assert.match(await page.text("#failure"), c.says, c.what);
            assert.match(await page.text("#failure"), /Reload the page/, c.what);
            for (const hidden of ["#recording", "#frmZeltor", "#loading"])
                assert.equal(await page.visible(hidden), false, `${c.what}: ${hidden} shows`);
            // Whatever a player presses now throws nothing.
            const before = seen.errors.filter((e) => !/Failed to load|404|SyntaxError|Unexpected|wasm|WebAssembly|Content Security/i.test(e));
            await page.mouse(400, 300);
            for (const key of ["KeyS", "Space", "ArrowLeft", "Tab", "Enter"]) await page.press(key);
            assert.deepEqual(seen.errors.filter((e) => !/Failed to load|404|SyntaxError|Unexpected|wasm|WebAssembly|Content Security/i.test(e)),
                before, c.what);
        } finally {
            await page.close();
            server.close();
        }
    }
    // From disk, a missing copy of the core's bytes or of the pictures' names its file too.
    for (const file of ["zeltor-core.wasm.js", "zeltor-pictures.bmp.js"]) {
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), "zeltor-page-"));
        fs.cpSync(pageFolder, folder, { recursive: true });
        fs.rmSync(path.join(folder, file));
        const page = await openPage(kind);
        try {
            await page.goto("file://" + path.join(folder, "index.html"));
            await until(`the failure from disk without ${file}`, () => page.visible("#failure"), 30);
            assert.match(await page.text("#failure"), new RegExp(`${file.replace(/\./g, "\\.")} is missing or damaged`));
        } finally {
            await page.close();
            fs.rmSync(folder, { recursive: true, force: true });
        }
    }
});

test(`${kind}: under its own strict policy the page loads nothing from data: and logs no error`, { timeout: 300_000 }, async () => {
    const server = await serve();
    try {
        for (const url of [server.url, fromDisk]) {
            const page = await openPage(kind);
            const seen = page.seen;
            try {
                await page.goto(url);
                await ready(page);
                await page.press("KeyS");
                await until("a game", async () => !(await state(page)).GameoverFlag);
                const policy = await page.evaluate(() =>
                    document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
                assert.match(policy, /script-src 'self' 'wasm-unsafe-eval'/);
                assert.doesNotMatch(policy, /unsafe-inline/);
                assert.equal(await page.evaluate(() => document.querySelectorAll("script:not([src])").length), 0,
                    "an inline script");
                assert.deepEqual(seen.requests.filter((r) => r.startsWith("data:")), [], url);
                assert.deepEqual(seen.errors, [], url);
                assert.deepEqual(seen.failed, [], url);
            } finally {
                await page.close();
            }
        }
    } finally {
        server.close();
    }
});

test(`${kind}: after any page control the game has the keys; Tab goes round the window, then the page`, { timeout: 300_000 }, async () => {
    const server = await serve();
    const page = await openPage(kind, { viewport: { width: 520, height: 420 }, init: countDownloads });
    try {
        await page.goto(server.url);
        await ready(page);
        const focused = () => page.evaluate(() => document.activeElement.id);
        const scroll = () => page.evaluate(() => [scrollX, scrollY]);
        await page.press("KeyS");
        await until("a game", async () => !(await state(page)).GameoverFlag);

        // A click on Download: one download; then Space fires rather than downloading again, and
        // the arrows steer rather than scroll.
        const downloads = () => page.evaluate(() => window.downloads);
        await page.click("#download");
        await until("the download", async () => (await downloads()) === 1);
        await until("the focus back on the play field", async () => (await focused()) === "Picture1");
        const scrolled = await scroll();
        await page.press("Space");
        await page.down("ArrowLeft");
        await until("the ship steering left after Download", async () => (await state(page)).ShipDX === -200);
        await page.up("ArrowLeft");
        await page.down("ArrowDown");
        await page.up("ArrowDown");
        await new Promise((resolve) => setTimeout(resolve, 300));
        assert.equal(await downloads(), 1, "Space downloaded again");
        assert.deepEqual(await scroll(), scrolled);

        // A refused recording: the notice says why, and the keys are the game's again.
        await page.chooseFile("#replayFile", { name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from("hello\n") });
        await until("the refusal", async () => (await page.text("#notice")).includes("notes.txt is no recording"));
        await until("the focus back on the play field", async () => (await focused()) === "Picture1");
        await page.down("ArrowRight");
        await until("the ship steering right after the file box", async () => (await state(page)).ShipDX === 200);
        await page.up("ArrowRight");
        assert.deepEqual(await scroll(), scrolled);

        // Keys aimed at a page control still reach the game; only Tab and Enter are the control's.
        await page.focus("#download");
        await page.down("ArrowLeft");
        await until("the ship steering left from Download", async () => (await state(page)).ShipDX === -200);
        await page.up("ArrowLeft");
        await page.press("Space");
        await new Promise((resolve) => setTimeout(resolve, 300));
        assert.equal(await downloads(), 1, "Space on Download downloaded");

        // Tab: the window's own order, then the page's controls, then round to the window.
        await page.focus("#Picture1");
        const order = [];
        for (let i = 0; i < 9; ++i) {
            await page.press("Tab");
            order.push(await focused());
        }
        assert.deepEqual(order, ["txtHiscore", "txtScore", "txtShipleft", "cmdStart", "cmdClose", "download",
            "copyLink", "replayFile", "Picture1"]);
        await page.press("Shift+Tab");
        assert.equal(await focused(), "replayFile");
    } finally {
        await page.close();
        server.close();
    }
});

// The backing store and the window's box for a page: the canvas in device pixels against its
// box in CSS pixels times the ratio, and where the window lies in the viewport.
async function measure(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById("Picture1");
        const box = canvas.getBoundingClientRect();
        const form = document.getElementById("frmZeltor").getBoundingClientRect();
        return {
            backing: [canvas.width, canvas.height],
            wanted: [Math.round(box.width * devicePixelRatio), Math.round(box.height * devicePixelRatio)],
            form: [form.left, form.top, form.right, form.bottom],
            viewport: [document.documentElement.clientWidth, innerHeight],
            scrollWidth: document.documentElement.scrollWidth,
            scale: visualViewport.scale,
            help: document.getElementById("help").innerText.trim(),
            touch: matchMedia("(hover: none) and (pointer: coarse)").matches,
        };
    });
}

test(`${kind}: the window fits any screen, sharp at any ratio, and says how to play`, { timeout: 300_000 }, async () => {
    const server = await serve();
    const screens = [
        { what: "desktop", viewport: { width: 800, height: 600 }, ratio: 1, size: [502, 448] },
        { what: "desktop at 1.5", viewport: { width: 800, height: 600 }, ratio: 1.5, size: [502, 448] },
        { what: "desktop at 2", viewport: { width: 1000, height: 700 }, ratio: 2, size: [502, 448] },
        { what: "small window", viewport: { width: 420, height: 300 }, ratio: 1.25 },
        { what: "phone 360x640", viewport: { width: 360, height: 640 }, ratio: 2, mobile: true },
        { what: "phone 390x844", viewport: { width: 390, height: 844 }, ratio: 3, mobile: true },
        { what: "phone on its side", viewport: { width: 844, height: 390 }, ratio: 3, mobile: true },
    ];
    try {
        for (const { what, size, ...context } of screens) {
            const page = await openPage(kind, context);
            const seen = page.seen;
            try {
                await page.goto(server.url);
                await ready(page);
                const m = await until(`${what}: a backing store that follows the ratio`, async () => {
                    const now = await measure(page);
                    return now.backing[0] === now.wanted[0] && now.backing[1] === now.wanted[1] && now;
                }, 30);
                assert.equal(m.scale, 1, `${what}: zoomed by the browser`);
                assert.ok(m.scrollWidth <= m.viewport[0], `${what}: the page is wider than the screen`);
                const [left, top, right, bottom] = m.form;
                // With the window's outline, a pixel beyond its box.
                assert.ok(left >= 1 && top >= 1 && right + 1 <= m.viewport[0] && bottom + 1 <= m.viewport[1],
                    `${what}: the window ${m.form} is cut off in ${m.viewport}`);
                if (size) assert.deepEqual([right - left, bottom - top], size, `${what}: the window at its own size`);
                // On a phone the window takes the whole width, or the whole height when the width
                // is the longer side.
                if (context.mobile)
                    assert.ok(right - left >= m.viewport[0] - 24 || bottom - top >= m.viewport[1] - 64,
                        `${what}: the window ${m.form} does not fill ${m.viewport}`);
                // Where the browser emulates a touch screen, the page says what to do without keys.
                if (context.mobile && kind === "chromium") assert.ok(m.touch, `${what}: no touch screen`);
                assert.match(m.help, m.touch ? /START starts a game, the pad steers the ship and FIRE fires/ :
                    /S starts a game, the arrows steer the ship and Space fires/, what);
                assert.deepEqual(seen.errors, [], what);
                const shot = process.env.ZELTOR_SHOTS;
                if (shot) await page.screenshot(path.join(shot, `${kind}-${what.replace(/\W+/g, "-")}.png`));
            } finally {
                await page.close();
            }
        }
    } finally {
        server.close();
    }
});

test(`${kind}: an icon, a manifest, and offline play from a cache a new build replaces`, { timeout: 300_000 }, async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "zeltor-page-"));
    fs.cpSync(pageFolder, folder, { recursive: true });
    const server = await serve({ folder });
    const page = await openPage(kind);
    const seen = page.seen;
    const caches = () => page.evaluate(() => caches.keys());
    try {
        await page.goto(server.url);
        await ready(page);
        assert.equal(await page.evaluate(() => document.title), "Zeltor");
        const icon = await page.evaluate(async () => {
            const link = document.querySelector('link[rel="icon"]');
            const response = await fetch(link.href);
            return [response.status, response.headers.get("Content-Type"), (await response.arrayBuffer()).byteLength];
        });
        assert.deepEqual(icon.slice(0, 2), [200, "image/x-icon"]);
        assert.equal(icon[2], fs.statSync(path.join(folder, "favicon.ico")).size);
        const manifest = await page.evaluate(async () => (await fetch(document.querySelector('link[rel="manifest"]').href)).json());
        assert.equal(manifest.name, "Zeltor");
        assert.ok(manifest.icons.length > 0 && manifest.icons.every((i) => i.src && i.sizes));
        // A calm background, not the browser's white.
        assert.notEqual(await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor), "rgb(255, 255, 255)");

        // The first visit keeps the page, under the name of its contents.
        await until("the offline copy", () => page.evaluate(() => navigator.serviceWorker.controller !== null), 60);
        const first = await until("one cache", async () => ((await caches()).length === 1 ? await caches() : null));
        assert.match(first[0], /^zeltor-[0-9a-f]{16}$/);

        // Offline, the page still plays.
        server.setOffline(true);
        await page.reload();
        await ready(page);
        await page.press("KeyS");
        await until("a game offline", async () => !(await state(page)).GameoverFlag);
        server.setOffline(false);

        // A new build: another name, which replaces the old on the next visit.
        fs.appendFileSync(path.join(folder, "zeltor.css"), "\n/* the next build */\n");
        execFileSync("node", [path.join(__dirname, "../../src/web/make-sw.js"), folder]);
        await page.goto(server.url);
        await ready(page);
        const next = await until("the new build's cache alone", async () => {
            const names = await caches();
            return names.length === 1 && names[0] !== first[0] ? names : null;
        }, 60);
        assert.match(next[0], /^zeltor-[0-9a-f]{16}$/);
        await page.reload();
        await ready(page);
        assert.match(await page.evaluate(async () => (await fetch("zeltor.css")).text()), /the next build/);
        assert.deepEqual(seen.errors, []);
    } finally {
        await page.close();
        server.close();
        fs.rmSync(folder, { recursive: true, force: true });
    }
});

test(`${kind}: icons for a home screen, made from the window's icon, pixel for pixel`, { timeout: 300_000 }, async () => {
    const picture = iconPicture(path.join(__dirname, "../../assets/zeltor.ico"));
    const server = await serve();
    const page = await openPage(kind);
    const seen = page.seen;
    try {
        await page.goto(server.url);
        await ready(page);
        const manifest = await page.evaluate(async () => (await fetch(document.querySelector('link[rel="manifest"]').href)).json());
        const apple = await page.evaluate(() => {
            const link = document.querySelector('link[rel="apple-touch-icon"]');
            return link && { src: link.getAttribute("href"), sizes: link.getAttribute("sizes"), type: "image/png" };
        });
        const purposes = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose || "any"}`);
        for (const wanted of ["192x192 any", "512x512 any"]) assert.ok(purposes.includes(wanted), `no ${wanted} icon`);
        assert.ok(manifest.icons.some((icon) => icon.purpose === "maskable"), "no maskable icon");
        assert.equal(apple?.sizes, "180x180");
        const background = [...Buffer.from(manifest.background_color.slice(1), "hex"), 255];

        for (const icon of [...manifest.icons, { ...apple, purpose: "apple-touch-icon" }]) {
            const what = `${icon.src} (${icon.purpose || "any"})`;
            assert.equal(icon.type, "image/png", what);
            // Decoded by the browser, every pixel read back.
            const got = await page.evaluate(async (src) => {
                const response = await fetch(src);
                const blob = await response.blob();
                const head = [...new Uint8Array(await blob.slice(0, 8).arrayBuffer())];
                const bitmap = await createImageBitmap(blob);
                const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
                const context = canvas.getContext("2d");
                context.drawImage(bitmap, 0, 0);
                const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
                let binary = "";
                for (let at = 0; at < data.length; at += 0x8000) binary += String.fromCharCode(...data.subarray(at, at + 0x8000));
                return { status: response.status, type: response.headers.get("Content-Type"), head,
                    width: bitmap.width, height: bitmap.height, pixels: btoa(binary) };
            }, icon.src);
            assert.deepEqual([got.status, got.type], [200, "image/png"], what);
            assert.deepEqual(got.head, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], `${what}: not a PNG`);
            const side = Number(icon.sizes.split("x")[0]);
            assert.deepEqual([got.width, got.height], [side, side], what);
            const pixels = Buffer.from(got.pixels, "base64");
            const at = (x, y) => [...pixels.subarray(4 * (y * side + x), 4 * (y * side + x) + 4)];

            // A mask may cut anything outside the circle of 40 % of the side around the centre.
            const outsideSafeZone = (left, top, width) => {
                const dx = Math.max(Math.abs(left - side / 2), Math.abs(left + width - side / 2));
                const dy = Math.max(Math.abs(top - side / 2), Math.abs(top + width - side / 2));
                return dx * dx + dy * dy > (0.4 * side) ** 2;
            };
            const maskable = icon.purpose === "maskable";
            // The largest whole multiple of the picture that fits, centred; a maskable icon's
            // shown pixels all inside the safe zone.
            let scale = Math.floor(side / picture.side);
            let offset;
            for (; scale > 0; --scale) {
                offset = Math.floor((side - scale * picture.side) / 2);
                let fits = true;
                for (let y = 0; y < picture.side && fits; ++y)
                    for (let x = 0; x < picture.side && fits; ++x)
                        fits = !maskable || picture.pixel(x, y)[3] === 0 || !outsideSafeZone(offset + x * scale, offset + y * scale, scale);
                if (fits) break;
            }
            assert.ok(scale > 0, what);
            // iOS shows no transparency and a mask needs a ground: those two stand on the page's
            // background; a plain icon lets the screen through where the window's icon does.
            const ground = maskable || icon.purpose === "apple-touch-icon" ? background : [0, 0, 0, 0];
            let wrong = 0;
            let first = null;
            for (let y = 0; y < side; ++y) {
                for (let x = 0; x < side; ++x) {
                    const sx = Math.floor((x - offset) / scale);
                    const sy = Math.floor((y - offset) / scale);
                    const inside = x >= offset && y >= offset && sx < picture.side && sy < picture.side;
                    const own = inside ? picture.pixel(sx, sy) : [0, 0, 0, 0];
                    const want = own[3] === 0 ? ground : own;
                    const have = at(x, y);
                    // A transparent pixel's colour is nobody's business.
                    const same = want[3] === 0 ? have[3] === 0 : have.every((v, i) => v === want[i]);
                    if (!same && ++wrong === 1) first = `(${x},${y}) is ${have}, not ${want}`;
                    if (maskable && outsideSafeZone(x, y, 1))
                        assert.deepEqual(have, background, `${what}: (${x},${y}) outside the safe zone`);
                }
            }
            assert.equal(wrong, 0, `${what}: ${wrong} pixels differ from the window's icon times ${scale}, first ${first}`);
        }
        assert.deepEqual(seen.failed, []);
        assert.deepEqual(seen.errors, []);
    } finally {
        await page.close();
        server.close();
    }

    // Chromium reads the manifest without an error and would install the page, its icons
    // accepted (a browser of its own with a profile: in a private window nothing installs).
    if (kind !== "chromium") return;
    const { chromium } = require("playwright-core");
    const { findChromium } = require("./browser.js");
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zeltor-chromium-"));
    const again = await serve();
    const context = await chromium.launchPersistentContext(profile, { executablePath: findChromium(), headless: true,
        args: ["--disable-gpu", "--no-first-run", "--disable-background-networking"] });
    try {
        const tab = context.pages()[0] || (await context.newPage());
        await tab.goto(again.url);
        await ready({ evaluate: (fn) => tab.evaluate(fn) });
        const devtools = await context.newCDPSession(tab);
        assert.deepEqual((await devtools.send("Page.getAppManifest")).errors, []);
        // The manifest's icons are fetched as Chromium checks them: poll until it has.
        await until("Chromium's verdict on installing", async () =>
            (await devtools.send("Page.getInstallabilityErrors")).installabilityErrors.length === 0, 60);
    } finally {
        await context.close();
        again.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
});
}
