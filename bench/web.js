// Measurements of the browser edition in headless Chromium, served from a local static server as
// a player's browser would load it:
//   node bench/web.js size                     what the page loads, raw and compressed with gzip -9
//   node bench/web.js first-frame RUNS         navigation to the first drawn frame, each run in a
//                                              fresh browser with an empty profile
//   node bench/web.js cpu playing|running|stopped|witness|witness-played|blank SPAN [FOLDER]
//                                              Chromium's CPU, all of its processes, over SPAN s:
//                                              played with keys, left to run after S, stopped, or
//                                              the bare canvas of web-witness.html, left alone
//                                              or given the player's keys, or an empty
//                                              page (Chromium's own floor); then the renderer's
//                                              share, the GPU process's and the browser's. With
//                                              FOLDER, the page of that folder (another build)
//                                              and the mode named before-MODE. playing-nopads:
//                                              played, the page kept from listening for
//                                              gamepads (Chromium polls them while it does)
// Needs make web (build-web/page/) and the playwright-core of package.json (NODE_PATH=node_modules).
// With PEER_PAGE=FOLDER, size and first-frame measure that page folder too, in the same run (the
// first frame's loads taken in turn), as "peer", beside the built page.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { chromium } = require("playwright-core");
const { findChromium } = require("../tests/web/browser.js");
const { pageFolder, serve, until } = require("../tests/web/page.js");

const kFlags = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];

async function fresh() {
    const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: kFlags });
    const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
    return { browser, page };
}

async function ready(page) {
    await until("the page", () => page.evaluate(() => document.documentElement.dataset.ready === "true"));
}

async function size(url, folder) {
    const { browser, page } = await fresh();
    const loaded = [];
    page.on("response", async (response) => {
        loaded.push({ url: response.url(), body: await response.body() });
    });
    await page.goto(url);
    await ready(page);
    await new Promise((resolve) => setTimeout(resolve, 500));
    await browser.close();
    let raw = 0;
    let gzip = 0;
    for (const { url: file, body } of loaded) {
        const packed = zlib.gzipSync(body, { level: 9 }).length;
        raw += body.length;
        gzip += packed;
        console.log(`${path.basename(new URL(file).pathname) || "index.html"}: ${body.length} bytes, ${packed} gzip`);
    }
    console.log(`all ${loaded.length} files: ${raw} bytes, ${gzip} bytes gzip (${(gzip / 1024).toFixed(1)} kB)`);
    // And what the service worker fetches for the offline copy: every file it keeps, itself too.
    const worker = path.join(folder, "sw.js");
    if (fs.existsSync(worker)) {
        const kept = JSON.parse(/const kFiles = (\[.*\]);/.exec(fs.readFileSync(worker, "utf8"))[1])
            .filter((name) => name !== "./").concat("sw.js");
        let keptRaw = 0;
        let keptGzip = 0;
        for (const name of kept) {
            const body = fs.readFileSync(path.join(folder, name));
            keptRaw += body.length;
            keptGzip += zlib.gzipSync(body, { level: 9 }).length;
        }
        console.log(`with the offline copy, ${kept.length} files: ${keptRaw} bytes, ${keptGzip} bytes gzip ` +
            `(${(keptGzip / 1024).toFixed(1)} kB)`);
    }
}

// `pages`: [{ name, url }], each loaded in turn, RUNS times.
async function firstFrame(pages, runs) {
    const times = pages.map(() => []);
    for (let i = 0; i < runs; ++i) {
        for (const [which, { url }] of pages.entries()) {
            const { browser, page } = await fresh();
            await page.goto(url);
            const ms = await until("the first frame", () => page.evaluate(() => {
                const mark = performance.getEntriesByName("zeltor-first-frame")[0];
                return mark && mark.startTime;
            }));
            times[which].push(ms);
            await browser.close();
        }
    }
    for (const [which, { name }] of pages.entries()) {
        const sorted = times[which].sort((a, b) => a - b);
        console.log(`${name}navigation to first frame: median ${sorted[Math.floor(runs / 2)].toFixed(1)} ms ` +
            `(${sorted.map((t) => t.toFixed(1)).join(", ")})`);
    }
}

// User and system time of every descendant of the process (not of the process itself), in clock
// ticks, by process: here, the browser's processes started by this one, each with its kind
// (Chromium's --type: renderer, gpu-process, utility..., or browser for the one without).
function treeTicks(root) {
    const parent = {};
    const ticks = {};
    const kind = {};
    for (const entry of fs.readdirSync("/proc")) {
        if (!/^\d+$/.test(entry)) continue;
        try {
            const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
            const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
            parent[entry] = fields[1];
            ticks[entry] = Number(fields[11]) + Number(fields[12]);
            const type = /--type=([\w-]+)/.exec(fs.readFileSync(`/proc/${entry}/cmdline`, "utf8"));
            kind[entry] = type ? type[1] : "browser";
        } catch {}
    }
    const inTree = (pid) => {
        for (let p = parent[pid]; p && p !== "0"; p = parent[p]) if (p === String(root)) return true;
        return false;
    };
    const tree = {};
    for (const pid of Object.keys(ticks).filter(inTree)) tree[pid] = { ticks: ticks[pid], kind: kind[pid] };
    return tree;
}

// The ticks of each kind of process between two readings of treeTicks, and of all of them: a
// process that ended between them counts its ticks up to the last reading that saw it.
function ticksBetween(before, after) {
    const spent = { all: 0 };
    for (const [pid, { ticks, kind }] of Object.entries(after)) {
        const used = ticks - (before[pid] ? before[pid].ticks : 0);
        spent[kind] = (spent[kind] || 0) + used;
        spent.all += used;
    }
    return spent;
}

// The page's games seeded, the same in every run and every build: the first game the same
// game, so that the rounds and the two builds play alike (the player's keys come at times
// the machine's load moves, so the games part after a while).
function seedGames() {
    const real = crypto.getRandomValues.bind(crypto);
    let game = 0;
    crypto.getRandomValues = (array) => {
        if (!(array instanceof Uint32Array) || array.length !== 2) return real(array);
        array[0] = 0x5eed + game++;
        array[1] = 0x2a;
        return array;
    };
}

// As bench/peers.sh plays the desktop program: S now and every few seconds, otherwise left and
// right in turn, held for a moment, and a shot after each.
async function player(page, stop) {
    for (let n = 0; !stop.done; ++n) {
        if (n % 8 === 0) await page.keyboard.press("KeyS");
        for (const key of ["ArrowLeft", "ArrowRight"]) {
            await page.keyboard.down(key);
            await new Promise((resolve) => setTimeout(resolve, 300));
            await page.keyboard.up(key);
            await page.keyboard.press("Space");
        }
    }
}

// For playing-nopads: the page never hears of gamepads, so that the browser never polls them.
function hidePads() {
    const listen = window.addEventListener;
    window.addEventListener = function (type, ...rest) {
        if (type !== "gamepadconnected" && type !== "gamepaddisconnected") listen.call(this, type, ...rest);
    };
    navigator.getGamepads = () => [];
}

async function cpu(url, name, span) {
    const mode = name.replace(/^before-/, "").replace(/-nopads$/, "");
    const { browser, page } = await fresh();
    await page.addInitScript(seedGames);
    if (name.endsWith("-nopads")) await page.addInitScript(hidePads);
    if (mode === "blank") {
        await page.goto("about:blank");
    } else {
        await page.goto(mode.startsWith("witness") ? "file://" + path.join(__dirname, "web-witness.html") : url);
        await ready(page);
    }
    const stop = { done: false };
    if (mode === "running") await page.keyboard.press("KeyS");
    // The witness played too: the same keys reach it, which it ignores, so that what the keys
    // cost the browser itself counts on both sides.
    const playing = mode === "playing" || mode === "witness-played" ? player(page, stop) : null;
    // Settled first: the first second is the page's start, not its running.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const root = process.pid;
    const hz = 100; // CLK_TCK on Linux
    const before = treeTicks(root);
    const start = process.hrtime.bigint();
    await new Promise((resolve) => setTimeout(resolve, span * 1000));
    const spent = ticksBetween(before, treeTicks(root));
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    stop.done = true;
    await playing;
    const score = mode === "playing" ? (await page.evaluate(() => zeltorPage.state())).Score : 0;
    await browser.close();
    const share = (kind) => ((100 * (spent[kind] || 0)) / hz / seconds).toFixed(2);
    console.log(`chromium-${name} ${share("all")} renderer ${share("renderer")} gpu ${share("gpu-process")} ` +
        `browser ${share("browser")}` + (mode === "playing" ? ` score ${score}` : ""));
}

(async () => {
    const [what, ...args] = process.argv.slice(2);
    // Another build's page folder, for a cpu run beside this one's.
    const server = await serve(what === "cpu" && args[2] ? { folder: path.resolve(args[2]) } : {});
    const peerFolder = process.env.PEER_PAGE ? path.resolve(process.env.PEER_PAGE) : null;
    const peer = peerFolder ? await serve({ folder: peerFolder }) : null;
    try {
        if (what === "size") {
            if (peer) console.log(`peer, ${peerFolder}:`);
            if (peer) await size(peer.url, peerFolder);
            if (peer) console.log(`this build, ${pageFolder}:`);
            await size(server.url, pageFolder);
        } else if (what === "first-frame") {
            const pages = [{ name: peer ? "this build: " : "", url: server.url }];
            if (peer) pages.push({ name: "peer: ", url: peer.url });
            await firstFrame(pages, Number(args[0] || 5));
        }
        else if (what === "cpu") await cpu(server.url, args[0], Number(args[1] || 10));
        else throw new Error("usage: web.js size | first-frame RUNS | cpu playing|running|stopped|witness|witness-played|blank SPAN [FOLDER]");
    } finally {
        server.close();
        if (peer) peer.close();
    }
})().catch((error) => {
    console.error(`web.js: ${error.message}`);
    process.exit(1);
});
