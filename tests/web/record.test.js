// Served by a static file server: a game recorded in the page downloads in the desktop's format
// and plays in the native zeltor-sim to the state the page had; a recording made by the desktop
// program replays in the page to the state the desktop had; a file that is no recording is
// refused with the runner's message while the game goes on.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { open, serve, state, until } = require("./page.js");

const zeltorSim = process.env.ZELTOR_SIM || path.join(__dirname, "../../build/zeltor-sim");

// The final state a recording carries in the comment after its `dump` line.
function finalState(script) {
    const lines = script.trimEnd().split("\n");
    const at = lines.lastIndexOf("dump");
    assert.ok(at > 0 && lines[at + 1].startsWith("# {"), "the recording ends with its final state");
    return lines[at + 1].slice(2);
}

test("recordings go both ways between the page and the desktop", { timeout: 300_000 }, async () => {
    const server = await serve();
    const { page, close } = await open({ url: server.url });
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "zeltor-web-"));
    try {
        await page.keyboard.press("KeyS");
        await until("a game", async () => !(await state(page)).GameoverFlag);
        for (const key of ["ArrowLeft", "Space", "ArrowUp", "Space", "ArrowRight", "Space"]) {
            await page.keyboard.down(key);
            await new Promise((resolve) => setTimeout(resolve, 250));
            await page.keyboard.up(key);
        }
        const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
        assert.match(download.suggestedFilename(), /^zeltor-\d{8}-\d{6}\.zsim$/);
        const file = path.join(work, "browser.zsim");
        await download.saveAs(file);
        const script = fs.readFileSync(file, "utf8");
        assert.match(script, /^# A game of Zeltor: .*\nseed \d+\n/);
        assert.match(script, /\nkeydown 83\n/);
        assert.match(script, /\nkeydown 32\n/);
        const played = execFileSync(zeltorSim, [file], { encoding: "utf8" });
        assert.equal(played, finalState(script) + "\n", "zeltor-sim reaches the page's final state");

        // A file that is no recording is refused with the runner's message, and the game goes on.
        const before = (await state(page)).time;
        await page.setInputFiles("#replayFile", { name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from("hello\n") });
        await until("the refusal", async () => (await page.textContent("#notice")).includes("notes.txt is no recording"));
        assert.match(await page.textContent("#notice"), /line 1: /);
        assert.equal(await page.evaluate(() => zeltorPage.running()), true);
        const after = await state(page);
        assert.ok(after.time >= before && !after.GameoverFlag, "the game went on");

        const desktop = path.join(__dirname, "desktop-recording.zsim");
        await page.setInputFiles("#replayFile", desktop);
        await until("the replay to reach its CLOSE", () => page.isVisible("text=Zeltor has ended."), 120);
        const dumps = await page.evaluate(() => zeltorPage.dumps());
        const expected = finalState(fs.readFileSync(desktop, "utf8"));
        assert.deepEqual(dumps, [expected], "the page replays to the desktop's final state");
        assert.equal(execFileSync(zeltorSim, [desktop], { encoding: "utf8" }), expected + "\n");
        assert.equal(await page.isDisabled("#download"), true, "a replay has no recording of its own");

    } finally {
        await close();
        server.close();
        fs.rmSync(work, { recursive: true, force: true });
    }
});
