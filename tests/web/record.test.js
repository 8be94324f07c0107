// Served by a static file server: a game recorded in the page downloads in the desktop's format
// and plays in the native zeltor-sim to the state the page had; a recording made by the desktop
// program replays in the page to the state the desktop had, whatever keys the player presses
// meanwhile; a file that is no recording is refused with the runner's message while the game goes
// on, every file of the native programs' table of refusals in their words; and once a replay has
// run to its end, the window is the player's again. The first in Chromium and in Firefox ESR.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { kinds, openPage } = require("./browsers.js");
const { open, serve, state, until } = require("./page.js");

// Keeps what the page offers to download: its name and text (where the test cannot take the
// browser's own download).
function keepDownloads() {
    const blobs = new Map();
    const create = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
        const url = create(blob);
        blobs.set(url, blob);
        return url;
    };
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
        if (this.download && blobs.has(this.href)) {
            const name = this.download;
            blobs.get(this.href).text().then((text) => (window.downloaded = { name, text }));
        }
        return click.call(this);
    };
}

// The bad recordings every program refuses alike, as tests/e2e/bad_recordings.sh reads them:
// name, bytes in printf's %b escapes, "N: what is wrong".
function badRecordings() {
    const table = fs.readFileSync(path.join(__dirname, "../e2e/bad_recordings.table"), "utf8");
    const bytes = (escaped) => {
        const out = [];
        for (let i = 0; i < escaped.length; i++) {
            if (escaped[i] !== "\\") {
                out.push(...Buffer.from(escaped[i]));
                continue;
            }
            const c = escaped[++i];
            if (c === "x") {
                out.push(parseInt(escaped.slice(i + 1, i + 3), 16));
                i += 2;
            } else {
                out.push({ n: 10, r: 13, t: 9, "\\": 92 }[c]);
            }
        }
        return Buffer.from(out);
    };
    return table.split("\n").filter((line) => line && !line.startsWith("#")).map((line) => {
        const [name, escaped, message] = line.split("\t");
        return { name, bytes: bytes(escaped), message };
    });
}

const zeltorSim = process.env.ZELTOR_SIM || path.join(__dirname, "../../build/zeltor-sim");

// The final state a recording carries in the comment after its `dump` line.
function finalState(script) {
    const lines = script.trimEnd().split("\n");
    const at = lines.lastIndexOf("dump");
    assert.ok(at > 0 && lines[at + 1].startsWith("# {"), "the recording ends with its final state");
    return lines[at + 1].slice(2);
}

for (const kind of kinds) test(`${kind}: recordings go both ways between the page and the desktop`, { timeout: 300_000 }, async () => {
    const server = await serve();
    const handle = await openPage(kind, { init: kind === "chromium" ? null : keepDownloads });
    const page = handle.page;
    await handle.goto(server.url);
    await until("the page's first frame", () => handle.evaluate(() =>
        document.documentElement.dataset.ready === "true" && zeltorPage.shown() !== null));
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "zeltor-web-"));
    try {
        await page.keyboard.press("KeyS");
        await until("a game", async () => !(await state(page)).GameoverFlag);
        for (const key of ["ArrowLeft", "Space", "ArrowUp", "Space", "ArrowRight", "Space"]) {
            await page.keyboard.down(key);
            await new Promise((resolve) => setTimeout(resolve, 250));
            await page.keyboard.up(key);
        }
        const file = path.join(work, "browser.zsim");
        if (kind === "chromium") {
            const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
            assert.match(download.suggestedFilename(), /^zeltor-\d{8}-\d{6}\.zsim$/);
            await download.saveAs(file);
        } else {
            await page.click("#download");
            const downloaded = await until("the download", () => handle.evaluate(() => window.downloaded));
            assert.match(downloaded.name, /^zeltor-\d{8}-\d{6}\.zsim$/);
            fs.writeFileSync(file, downloaded.text);
        }
        const script = fs.readFileSync(file, "utf8");
        assert.match(script, /^# A game of Zeltor: .*\nseed \d+\n/);
        assert.match(script, /\nkeydown 83\n/);
        assert.match(script, /\nkeydown 32\n/);
        const played = execFileSync(zeltorSim, [file], { encoding: "utf8" });
        assert.equal(played, finalState(script) + "\n", "zeltor-sim reaches the page's final state");

        // A file that is no recording is refused with the runner's message, and the game goes on.
        const before = (await state(page)).time;
        await handle.chooseFile("#replayFile", { name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from("hello\n") });
        await until("the refusal", async () => (await handle.text("#notice")).includes("notes.txt is no recording"));
        assert.match(await handle.text("#notice"), /notes\.txt:1: unknown command 'hello'$/);
        assert.equal(await page.evaluate(() => zeltorPage.running()), true);
        const after = await state(page);
        assert.ok(after.time >= before && !after.GameoverFlag, "the game went on");

        const desktop = path.join(__dirname, "desktop-recording.zsim");
        await handle.chooseFile("#replayFile", desktop);
        await until("the replay to start", async () => (await handle.text("#notice")).includes("Replaying"));
        // The player's keys and START, which must not steer the replay.
        for (const key of ["ArrowLeft", "Space", "KeyS", "ArrowUp"]) await page.keyboard.press(key);
        await page.click("#cmdStart");
        await until("the replay to reach its CLOSE", () => handle.visible("#ended"), 120);
        // What the page says is of now: nothing of a replay under "Zeltor has ended.".
        assert.doesNotMatch(await handle.text("body"), /Replaying/);
        const dumps = await page.evaluate(() => zeltorPage.dumps());
        const expected = finalState(fs.readFileSync(desktop, "utf8"));
        assert.deepEqual(dumps, [expected], "the page replays to the desktop's final state");
        assert.equal(execFileSync(zeltorSim, [desktop], { encoding: "utf8" }), expected + "\n");
        assert.equal(await handle.evaluate(() => document.getElementById("download").disabled), true,
            "a replay has no recording of its own");
        assert.deepEqual(handle.seen.errors, [], "the page threw");
    } finally {
        await handle.close();
        server.close();
        fs.rmSync(work, { recursive: true, force: true });
    }
});

test("the page refuses every bad recording as the native programs do", { timeout: 300_000 }, async () => {
    const { page, close } = await open();
    try {
        const rows = badRecordings();
        assert.ok(rows.length >= 18, `${rows.length} rows in the table`);
        for (const row of rows) {
            const name = `${row.name}.zsim`;
            await page.evaluate(() => (document.getElementById("notice").textContent = ""));
            await page.setInputFiles("#replayFile", { name, mimeType: "text/plain", buffer: row.bytes });
            const notice = await until(`the refusal of ${name}`, async () => page.textContent("#notice"));
            assert.ok(notice.endsWith(`: ${name}:${row.message}`), `${name}: ${notice}`);
            assert.equal(await page.evaluate(() => zeltorPage.running()), true);
        }
    } finally {
        await close();
    }
});

test("the end of a replay gives the window back to the player", { timeout: 300_000 }, async () => {
    const { page, close } = await open();
    try {
        // A game left alone to its GAME OVER, then the recording's end.
        const script = "seed 45\nclick start\nadvance 14000\ndump\n";
        await page.setInputFiles("#replayFile", { name: "alone.zsim", mimeType: "text/plain", buffer: Buffer.from(script) });
        await page.keyboard.press("KeyS");
        await until("the replay's end", async () => (await page.textContent("#notice")).includes("has ended"), 120);
        const [dump] = await page.evaluate(() => zeltorPage.dumps());
        assert.equal(dump, execFileSync(zeltorSim, ["-"], { input: script, encoding: "utf8" }).trimEnd());
        assert.equal(JSON.parse(dump).GameoverFlag, true, "the player's S reached the replay");
        await page.keyboard.press("KeyS");
        await until("a new game from the player's S", async () => !(await state(page)).GameoverFlag);
        const before = (await state(page)).time;
        await until("the game's clock to run on", async () => (await state(page)).time > before + 200);
    } finally {
        await close();
    }
});
