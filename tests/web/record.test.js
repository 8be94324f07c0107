// Served by a static file server: a game recorded in the page downloads in the desktop's format
// and plays in the native zeltor-sim to the state the page had; a recording made by the desktop
// program replays in the page to the state the desktop had; a file that is no recording is
// refused with the runner's message while the game goes on. In Chromium and in Firefox ESR.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { kinds, openPage } = require("./browsers.js");
const { serve, state, until } = require("./page.js");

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
        assert.match(await handle.text("#notice"), /line 1: /);
        assert.equal(await page.evaluate(() => zeltorPage.running()), true);
        const after = await state(page);
        assert.ok(after.time >= before && !after.GameoverFlag, "the game went on");

        const desktop = path.join(__dirname, "desktop-recording.zsim");
        await handle.chooseFile("#replayFile", desktop);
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
