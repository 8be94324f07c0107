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

for (const kind of kinds) {
test(`${kind}: a failed load says which file failed, and no control shows`, { timeout: 300_000 }, async () => {
    // The first half of a file, as a download cut short leaves it (the page's scripts are sent
    // minified, some only a kilobyte).
    const truncated = (name) => {
        const bytes = fs.readFileSync(path.join(pageFolder, name));
        return bytes.subarray(0, bytes.length >> 1);
    };
    const cases = [
        { what: "zeltor-core.js missing", override: { "zeltor-core.js": null }, says: /zeltor-core\.js is missing or damaged/ },
        { what: "zeltor-core.js truncated", override: { "zeltor-core.js": truncated("zeltor-core.js") }, says: /zeltor-core\.js is missing or damaged/ },
        { what: "zeltor-core.wasm missing", override: { "zeltor-core.wasm": null }, says: /core \(zeltor-core\.wasm\)/ },
        { what: "zeltor-core.wasm corrupt", override: { "zeltor-core.wasm": Buffer.from("not WebAssembly") }, says: /core \(zeltor-core\.wasm\)/ },
        { what: "touch.js missing", override: { "touch.js": null }, says: /touch\.js is missing or damaged/ },
        { what: "touch.js corrupt", override: { "touch.js": truncated("touch.js") }, says: /touch\.js is missing or damaged/ },
        { what: "gamepad.js missing", override: { "gamepad.js": null }, says: /gamepad\.js is missing or damaged/ },
        { what: "gamepad.js corrupt", override: { "gamepad.js": truncated("gamepad.js") }, says: /gamepad\.js is missing or damaged/ },
        { what: "zeltor.js missing", override: { "zeltor.js": null }, says: /zeltor\.js is missing or damaged/ },
        { what: "zeltor.js corrupt", override: { "zeltor.js": truncated("zeltor.js") }, says: /zeltor\.js is missing or damaged/ },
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
    // From disk, a missing copy of the core's bytes names its file too.
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "zeltor-page-"));
    fs.cpSync(pageFolder, folder, { recursive: true });
    fs.rmSync(path.join(folder, "zeltor-core.wasm.js"));
    const page = await openPage(kind);
    try {
        await page.goto("file://" + path.join(folder, "index.html"));
        await until("the failure from disk", () => page.visible("#failure"), 30);
        assert.match(await page.text("#failure"), /zeltor-core\.wasm\.js is missing or damaged/);
    } finally {
        await page.close();
        fs.rmSync(folder, { recursive: true, force: true });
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
}
