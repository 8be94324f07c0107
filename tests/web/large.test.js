// Recordings of any size: a 100 MB recording is read a piece at a time while a beat on the page's
// main thread never stalls over 100 ms, in a WebAssembly heap that does not grow with the file,
// and then replays; a bad line at its very end is found with its number; a 1 GB file is refused
// for what its lines hold (a whole-file read gave "" and the wrong reason).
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

// The longest gap between beats of a 10 ms interval on the page's main thread since it began.
function startBeat() {
    window.beat = { last: performance.now(), worst: 0 };
    setInterval(() => {
        const now = performance.now();
        window.beat.worst = Math.max(window.beat.worst, now - window.beat.last);
        window.beat.last = now;
    }, 10);
}

for (const kind of kinds) test(`${kind}: recordings of any size, read without holding the page up`, { timeout: 900_000 }, async (t) => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "zeltor-large-"));
    const server = await serve();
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
        await page.evaluate(startBeat);
        await page.chooseFile("#replayFile", bad);
        await until("the refusal of the bad line", async () => (await notice()).includes("bad.zsim is no recording"), 600);
        assert.match(await notice(), new RegExp(`bad\\.zsim:${lines + 1}: `));
        const badBeat = await page.evaluate(() => window.beat.worst);
        assert.ok(badBeat < 100, `the main thread stalled ${badBeat.toFixed(0)} ms reading 100 MB`);
        assert.equal(await page.evaluate(() => zeltorPage.running()), true, "the game went on");

        // 100 MB that reads: it replays, and is read on as it goes.
        const good = path.join(work, "good.zsim");
        writeRecording(good, 100);
        fs.rmSync(bad);
        await page.evaluate(() => (window.beat.worst = 0));
        await page.chooseFile("#replayFile", good);
        await until("the replay", async () => (await notice()) === "Replaying good.zsim.", 600);
        const goodBeat = await page.evaluate(() => window.beat.worst);
        assert.ok(goodBeat < 100, `the main thread stalled ${goodBeat.toFixed(0)} ms reading 100 MB`);
        await until("the replay's S", async () => !(await state(page)).GameoverFlag, 30);
        await until("the replay steering the ship", async () => (await state(page)).ShipDX !== 0, 30);
        const used = await heap();
        t.diagnostic(`longest beat ${badBeat.toFixed(0)} ms and ${goodBeat.toFixed(0)} ms; heap ${startHeap} then ${used} bytes`);
        assert.ok(used - startHeap < 16 << 20, `the heap grew from ${startHeap} to ${used} bytes`);
        assert.deepEqual(page.seen.errors, []);
    } finally {
        await page.close();
        server.close();
        fs.rmSync(work, { recursive: true, force: true });
    }
});
