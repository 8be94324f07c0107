// Recordings of any size: a 100 MB recording is read a piece at a time while a beat on the page's
// main thread is never held up by the page over 100 ms, in a WebAssembly heap that does not grow
// with the file, and then replays; a bad line at its very end is found with its number; a 1 GB
// file is refused for what its lines hold (a whole-file read gave "" and the wrong reason).
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { kinds, openPage } = require("./browsers.js");
const { serve, until } = require("./page.js");

const state = (page) => page.evaluate(() => zeltorPage.state());

// About `megabytes` MB of a played game: S, then the ship steered left and right, a shot now and
// then, 16 ms apart; `tail` after it. Returns the number of its lines.
function writeRecording(file, megabytes, tail = "") {
    const out = fs.openSync(file, "w");
    const head = "# A game of Zeltor, long.\nseed 45\nadvance 500\nkeydown 83\nadvance 16\nkeyup 83\n";
    const block = "advance 16.25\nkeydown 37\nadvance 16.25\nkeyup 37\nadvance 16.25\nkeydown 32\n" +
        "advance 16.25\nkeyup 32\nadvance 16.25\nkeydown 39\nadvance 16.25\nkeyup 39\n";
    const chunk = block.repeat(Math.ceil((1 << 20) / block.length));
    fs.writeSync(out, head);
    let lines = 6;
    for (let i = 0; i < megabytes; ++i) {
        fs.writeSync(out, chunk);
        lines += (chunk.match(/\n/g) || []).length;
    }
    fs.writeSync(out, tail);
    fs.closeSync(out);
    return lines;
}

// A beat of a 10 ms interval on the page's main thread, and another in a worker beside it, each
// keeping its gaps of over 50 ms on one clock. A gap of the main thread's own is the page holding
// it up; the time in it during which the worker stood still too is the machine's (a busy machine
// runs neither thread), and does not count.
function beat(gaps) {
    const clock = () => performance.timeOrigin + performance.now();
    let last = clock();
    setInterval(() => {
        const now = clock();
        if (now - last > 50) gaps.push([last, now]);
        last = now;
    }, 10);
}
const kBeatWorker = `"use strict";
const gaps = [];
(${beat})(gaps);
onmessage = () => postMessage(gaps);
`;
const kStartBeat = `window.beat = { gaps: [], worker: new Worker("beat-worker.js") };
(${beat})(window.beat.gaps);`;
// The longest time the page held its main thread up since `since` (on the beats' clock), the
// machine's stalls taken out; and the longest gap as it was, the machine's stalls in it.
async function pageStall(since) {
    const machine = await new Promise((resolve) => {
        window.beat.worker.onmessage = (e) => resolve(e.data);
        window.beat.worker.postMessage(null);
    });
    let own = 0;
    let whole = 0;
    for (const [from, to] of window.beat.gaps.filter(([, to]) => to > since)) {
        const stood = machine.reduce((sum, [a, b]) => sum + Math.max(0, Math.min(b, to) - Math.max(a, from)), 0);
        own = Math.max(own, to - from - stood);
        whole = Math.max(whole, to - from);
    }
    return { own, whole };
}
const beatClock = () => performance.timeOrigin + performance.now();

for (const kind of kinds) test(`${kind}: recordings of any size, read without holding the page up`, { timeout: 900_000 }, async (t) => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "zeltor-large-"));
    const server = await serve({ override: (name) => (name === "beat-worker.js" ? kBeatWorker : undefined) });
    const page = await openPage(kind);
    try {
        await page.goto(server.url);
        await until("the game ready", () => page.evaluate(() => document.documentElement.dataset.ready === "true"));
        const notice = () => page.text("#notice");
        const heap = () => page.evaluate(() => zeltorPage.heapBytes());
        const startHeap = await heap();

        // 1 GB, its second line a megabyte of zero bytes (sparse on disk): refused for that line.
        const huge = path.join(work, "huge.zsim");
        fs.writeFileSync(huge, "seed 1\n");
        fs.truncateSync(huge, 1 << 30);
        await page.chooseFile("#replayFile", huge);
        await until("the refusal of 1 GB", async () => (await notice()).includes("huge.zsim is no recording"), 120);
        assert.match(await notice(), /huge\.zsim:2: /);

        // 100 MB with a bad last line: the whole file is read, and the line is named.
        const bad = path.join(work, "bad.zsim");
        const lines = writeRecording(bad, 100, "bogus\n");
        await page.evaluate(kStartBeat);
        const badFrom = await page.evaluate(beatClock);
        await page.chooseFile("#replayFile", bad);
        await until("the refusal of the bad line", async () => (await notice()).includes("bad.zsim is no recording"), 600);
        assert.match(await notice(), new RegExp(`bad\\.zsim:${lines + 1}: `));
        const badBeat = await page.evaluate(pageStall, badFrom);
        assert.ok(badBeat.own < 100, `the page held its main thread up ${badBeat.own.toFixed(0)} ms reading 100 MB`);
        assert.equal(await page.evaluate(() => zeltorPage.running()), true, "the game went on");

        // 100 MB that reads: it replays, and is read on as it goes.
        const good = path.join(work, "good.zsim");
        writeRecording(good, 100);
        fs.rmSync(bad);
        const goodFrom = await page.evaluate(beatClock);
        await page.chooseFile("#replayFile", good);
        await until("the replay", async () => (await notice()) === "Replaying good.zsim.", 600);
        const goodBeat = await page.evaluate(pageStall, goodFrom);
        assert.ok(goodBeat.own < 100, `the page held its main thread up ${goodBeat.own.toFixed(0)} ms reading 100 MB`);
        await until("the replay's S", async () => !(await state(page)).GameoverFlag, 30);
        await until("the replay steering the ship", async () => (await state(page)).ShipDX !== 0, 30);
        const used = await heap();
        const ms = ({ own, whole }) => `${own.toFixed(0)} ms (${whole.toFixed(0)} ms with the machine's stalls)`;
        t.diagnostic(`longest hold-up ${ms(badBeat)} and ${ms(goodBeat)}; heap ${startHeap} then ${used} bytes`);
        assert.ok(used - startHeap < 16 << 20, `the heap grew from ${startHeap} to ${used} bytes`);
        assert.deepEqual(page.seen.errors, []);
    } finally {
        await page.close();
        server.close();
        fs.rmSync(work, { recursive: true, force: true });
    }
});
