// What the browser edition's tests share: the built page opened in headless Chromium or in either
// browser, from disk or from a local static server, and readings of what it shows.
"use strict";
const assert = require("node:assert/strict");
const fs = require("fs");
const http = require("http");
const path = require("path");
const { launch } = require("./browser.js");
const { openPage } = require("./browsers.js");
const { installClock, runFor } = require("./clock.js");

const webBuild = process.env.ZELTOR_WEB_BUILD || path.join(__dirname, "../../build-web");
// The static folder make web writes the page into.
const pageFolder = path.join(webBuild, "page");

// Polls `probe` until it returns something truthy; fails with `what` after `seconds`.
async function until(what, probe, seconds = 60) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
        const value = await probe();
        if (value) return value;
        if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

// A static file server for the page's folder (or `folder`) on a free loopback port, sending
// `headers` with every file; `override(name)` may give a file other bytes, or null for a 404;
// setOffline(true) drops every connection until setOffline(false).
async function serve({ folder = pageFolder, headers = {}, override = null } = {}) {
    const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
        ".ico": "image/x-icon", ".webmanifest": "application/manifest+json", ".png": "image/png" };
    let offline = false;
    const server = http.createServer((request, response) => {
        // Offline: the connection drops, as when the network is gone.
        if (offline) {
            request.socket.destroy();
            return;
        }
        const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
        const file = path.join(folder, name === "/" ? "index.html" : name);
        const replaced = override ? override(path.basename(file)) : undefined;
        if (replaced === null || (replaced === undefined && (!file.startsWith(folder) || !fs.existsSync(file)))) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", ...headers });
        if (replaced !== undefined) response.end(replaced);
        else fs.createReadStream(file).pipe(response);
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => {
            server.closeAllConnections();
            server.close();
        },
        setOffline: (value) => {
            offline = value;
            server.closeAllConnections();
        },
    };
}

// A fresh Chromium with the page loaded and its game ready, at the given device pixel ratio; with
// `touch`, on a phone's touch screen.
async function open({ ratio = 1, url = null, viewport = { width: 800, height: 600 }, init = null,
    touch = false } = {}) {
    const browser = await launch([`--force-device-scale-factor=${ratio}`],
        touch ? { hasTouch: true, isMobile: true } : {});
    const page = browser.pages()[0] || (await browser.newPage());
    await page.setViewportSize(viewport);
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    if (init) await page.addInitScript(init);
    await page.goto(url || "file://" + path.join(pageFolder, "index.html"));
    // Ready, and its first frame painted: the paint comes on the next animation frame, which a
    // busy machine may hold back a while.
    await until("the page's game", () => page.evaluate(() => document.documentElement.dataset.ready === "true"));
    await until("the page's first frame", () => page.evaluate(() => zeltorPage.shown() !== null));
    const close = async () => {
        await browser.close();
        assert.deepEqual(errors, [], "the page threw");
    };
    return { browser, page, close, errors };
}

// The same in a browser of `kind` (browsers.js's, whose handle it returns, its close() also
// failing when the page threw or logged an error), at `ratio` (as the browser emulates it); with
// `touch`, as a phone. With `paused`, the page runs on clock.js's clock, which stands still from
// the start and moves only as the test runs it on (runFor): the game then takes the same path
// however busy the machine is, in either browser.
async function openGame(kind, { ratio = 1, url = null, viewport = { width: 800, height: 600 }, init = null,
    touch = false, paused = false } = {}) {
    const handle = await openPage(kind, { viewport, ratio, mobile: touch, init: [paused && installClock, init] });
    try {
        await handle.goto(url || "file://" + path.join(pageFolder, "index.html"));
        await until("the page's game", () => handle.evaluate(() => document.documentElement.dataset.ready === "true"));
        if (paused) await runFor(handle, 20);
        await until("the page's first frame", () => handle.evaluate(() => zeltorPage.shown() !== null));
    } catch (error) {
        await handle.close();
        throw error;
    }
    return {
        ...handle,
        close: async () => {
            await handle.close();
            assert.deepEqual(handle.seen.errors, [], "the page threw");
        },
    };
}

const state = (page) => page.evaluate(() => zeltorPage.state());

// The play field as last painted: the view, its sprites by their control names (each
// { visible, left, top } in CSS pixels, as the page's design names and orders them) and, for each
// colour as "r,g,b", how many device pixels of the canvas have it: of all of it, of a rectangle
// [left, top, width, height] in CSS pixels of the inner area, or of the rectangle of the sprite
// of the given name as painted.
async function painted(page, rect = null) {
    return page.evaluate((rect) => {
        const canvas = document.getElementById("Picture1");
        const view = zeltorPage.shown();
        const layers = zeltorPage.design().layers.filter((layer) => layer.picture);
        const sprites = Object.fromEntries(layers.map((layer, i) => [layer.name,
            { visible: view[2 + 3 * i] === 1, left: view[3 + 3 * i], top: view[4 + 3 * i] }]));
        if (typeof rect === "string") {
            const layer = layers.find((l) => l.name === rect);
            rect = [sprites[rect].left, sprites[rect].top, layer.width, layer.height];
        }
        const scale = canvas.width / parseFloat(canvas.style.width);
        const [x, y, w, h] = rect
            ? rect.map((v) => Math.round(v * scale))
            : [0, 0, canvas.width, canvas.height];
        const data = canvas.getContext("2d").getImageData(x, y, w, h).data;
        const colours = {};
        for (let i = 0; i < data.length; i += 4) {
            const key = `${data[i]},${data[i + 1]},${data[i + 2]}`;
            colours[key] = (colours[key] || 0) + 1;
        }
        return { view, sprites, colours, width: canvas.width, height: canvas.height, scale };
    }, rect);
}

// A game under way: once the last one is over (the wandering enemies may crash the ship three
// times while a test steers it), S starts the next.
async function inGame(page) {
    await until("the end of a crash", async () => !(await state(page)).CrushFlag);
    if (!(await state(page)).GameoverFlag) return;
    await page.keyboard.press("KeyS");
    await until("a new game", async () => !(await state(page)).GameoverFlag);
}

// Looks at the ship after each `step` (a tenth of a second's real wait unless given) until its
// `axis` (Left or Top) has stood still for three looks running: its place then, or false when a
// crash or the end of the game came first.
async function shipComesToRest(page, axis, step = () => new Promise((resolve) => setTimeout(resolve, 100))) {
    let last = null;
    let still = 0;
    let crashed = false;
    while (still < 3 && !crashed) {
        await step();
        const now = await state(page);
        crashed = now.CrushFlag || now.GameoverFlag;
        still = now.imgShip[axis] === last ? still + 1 : 0;
        last = now.imgShip[axis];
    }
    return !crashed && last;
}

module.exports = { pageFolder, inGame, open, openGame, serve, state, painted, shipComesToRest, until, webBuild };
