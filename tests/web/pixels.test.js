// At the fractional device pixel ratios 1.25 and 1.5 the play field stays sharp: its backing
// store at the device's resolution, every pixel one of the pictures' flat colours, and nothing of
// the ship left behind where it was while it moves; at a real scale factor of Chromium's, and at
// a ratio emulated in Chromium and in Firefox ESR (which left the backing store at CSS pixels).
// And at every ratio from 1 to 3, emulated in Chromium, sharp from its first frame.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { kinds, openPage } = require("./browsers.js");
const { inGame, open, serve, state, until } = require("./page.js");

const kPalette = ["0,0,0", "255,255,255", "255,0,0", "255,255,0", "0,255,0", "0,0,255",
    "0,255,255", "255,0,255", "128,128,64"];

// In one go with the frame it reads: pixels that are no flat colour, and green pixels (only the
// ship and its explosion have green) outside the ship's own rectangle.
function readFrame(palette) {
    const canvas = document.getElementById("Picture1");
    const scale = canvas.width / parseFloat(canvas.style.width);
    const view = zeltorPage.shown();
    const layers = zeltorPage.design().layers.filter((layer) => layer.picture);
    const at = (name) => 2 + 3 * layers.findIndex((layer) => layer.name === name);
    const ship = layers[(at("imgShip") - 2) / 3];
    const [left, top] = [view[at("imgShip") + 1], view[at("imgShip") + 2]];
    const x0 = Math.round(left * scale), x1 = Math.round((left + ship.width) * scale);
    const y0 = Math.round(top * scale), y1 = Math.round((top + ship.height) * scale);
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const flat = new Set(palette);
    let blended = 0;
    let strayGreen = 0;
    for (let i = 0; i < data.length; i += 4) {
        const colour = `${data[i]},${data[i + 1]},${data[i + 2]}`;
        if (!flat.has(colour)) ++blended;
        const x = (i / 4) % canvas.width, y = Math.floor(i / 4 / canvas.width);
        if (colour === "0,255,0" && (x < x0 || x >= x1 || y < y0 || y >= y1)) ++strayGreen;
    }
    return { width: canvas.width, height: canvas.height, blended, strayGreen, shipBom: view[at("imgShipBom")] === 1, left };
}

// The page at `ratio`: Chromium given the scale factor at its start, or a browser emulating it.
async function atRatio(how, ratio) {
    if (how === "chromium, real") return open({ ratio });
    const server = await serve();
    const handle = await openPage(how.split(",")[0], { ratio });
    await handle.goto(server.url);
    await until("the page's first frame", () => handle.evaluate(() =>
        document.documentElement.dataset.ready === "true" && zeltorPage.shown() !== null));
    return {
        page: handle.page,
        close: async () => {
            await handle.close();
            server.close();
            assert.deepEqual(handle.seen.errors, [], "the page threw");
        },
    };
}

const kWays = ["chromium, real", ...kinds.map((kind) => `${kind}, emulated`)];
for (const how of kWays) for (const ratio of [1.25, 1.5]) test(`${how}: sharp and clean at a ratio of ${ratio}`, { timeout: 300_000 }, async () => {
    const { page, close } = await atRatio(how, ratio);
    try {
        const first = await page.evaluate(readFrame, kPalette);
        const device = 405 * ratio;
        // Within a device pixel: a canvas that starts between two device pixels spans one more.
        assert.ok(Math.abs(first.width - device) <= 1 && Math.abs(first.height - device) <= 1,
            `backing store ${first.width} x ${first.height}`);
        assert.equal(first.blended, 0);
        assert.equal(first.strayGreen, 0);

        await page.keyboard.press("KeyS");
        await until("a game", async () => !(await state(page)).GameoverFlag);
        // Back and forth until the ship has stood at several places (a crash may freeze it a while,
        // and the last one end the game).
        const lefts = new Set();
        await until("the ship at several places", async () => {
            await inGame(page);
            for (const key of ["ArrowLeft", "ArrowRight"]) {
                await page.keyboard.down(key);
                for (let i = 0; i < 6; ++i) {
                    const frame = await page.evaluate(readFrame, kPalette);
                    assert.equal(frame.blended, 0, "pixels blended");
                    if (!frame.shipBom) assert.equal(frame.strayGreen, 0, `ship pixels left behind at ${frame.left}`);
                    lefts.add(frame.left);
                }
                await page.keyboard.up(key);
            }
            return lefts.size >= 4;
        }, 120);
    } finally {
        await close();
    }
});

// Every device pixel ratio from 1 to 3 in steps of 0.01, and the thirds between, emulated in one
// Chromium page: at each the backing store follows the ratio and every pixel of the frame is one
// of the pictures' flat colours (a picture scaled with smoothing, or a place rounded apart from
// its size, shows as a blended pixel).
function flatFrame(palette) {
    const canvas = document.getElementById("Picture1");
    const flat = new Set(palette.map((c) => c.split(",").reduce((v, x) => v * 256 + Number(x), 0)));
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let blended = 0;
    for (let i = 0; i < data.length; i += 4)
        if (!flat.has((data[i] * 256 + data[i + 1]) * 256 + data[i + 2])) ++blended;
    return { width: canvas.width, height: canvas.height, blended };
}

if (kinds.includes("chromium")) test("chromium: sharp at every ratio from 1 to 3", { timeout: 600_000 }, async () => {
    const { page, close } = await atRatio("chromium, emulated", 1);
    try {
        const cdp = await page.context().newCDPSession(page);
        const ratios = Array.from({ length: 201 }, (_, i) => (100 + i) / 100).concat([4 / 3, 5 / 3, 7 / 3]);
        const wrong = [];
        for (const ratio of ratios) {
            await cdp.send("Emulation.setDeviceMetricsOverride",
                { width: 800, height: 600, deviceScaleFactor: ratio, mobile: false });
            // An emulated ratio that changes under a page tells it nothing (no media query
            // changes, the device-pixel box stays at CSS pixels), so the page is told as a new
            // scale of the window tells it.
            await page.evaluate(() => window.dispatchEvent(new Event("zeltor-scale")));
            const device = 405 * ratio;
            // The frame painted at the new size (the page paints afresh after a new size).
            const frame = await until(`a frame at ${ratio}`, async () => {
                const read = await page.evaluate(flatFrame, kPalette);
                const sized = Math.abs(read.width - device) <= 1 && Math.abs(read.height - device) <= 1;
                return sized && (await page.evaluate(() => zeltorPage.shown() !== null)) ? read : null;
            });
            if (frame.blended) wrong.push(`${ratio.toFixed(2)}: ${frame.blended} blended pixels`);
        }
        assert.deepEqual(wrong, []);
    } finally {
        await close();
    }
});
