// The page as a replay viewer: a recording of the corpus whose 40th second was edited is refused
// at the first check after the edit, in the native programs' words, while the game goes on; a
// recording made before recordings carried checks still replays to its recorded state.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { open, until } = require("./page.js");

const corpus = path.join(__dirname, "../script/recordings");

// The recording with one step of its 40th second made 100 ms longer, as
// tests/e2e/recording_corpus.sh edits it, and the number of the first check line after the edit.
function edit40thSecond(script) {
    const lines = script.split("\n");
    let clock = 0;
    let edited = 0;
    let at = 0;
    lines.forEach((line, i) => {
        const [word, value] = line.split(" ");
        if (word === "advance" || word === "stall") clock += Number(value);
        if (!edited && word === "advance" && clock >= 39000 && clock < 40000) {
            lines[i] = `advance ${Number((Number(value) + 100).toPrecision(6))}`;
            edited = i + 1;
        }
        if (edited && !at && i + 1 > edited && word === "check") at = i + 1;
    });
    assert.ok(edited && at, "the recording reaches its 40th second and checks after it");
    return { script: lines.join("\n"), at };
}

// The final state a recording carries in the comment after its last `dump` line.
function finalState(script) {
    const lines = script.trimEnd().split("\n");
    const at = lines.lastIndexOf("dump");
    return lines[at + 1].slice(2);
}

test("the page says where a recording stops matching, and plays one without checks", { timeout: 300_000 }, async () => {
    const { page, close } = await open();
    try {
        const original = fs.readFileSync(path.join(corpus, "forty-five-seconds.zsim"), "utf8");
        const { script, at } = edit40thSecond(original);
        const name = "edited.zsim";
        await page.setInputFiles("#replayFile", { name, mimeType: "text/plain", buffer: Buffer.from(script) });
        const notice = await until("the refusal", async () => page.textContent("#notice"));
        assert.equal(notice, `${name} is no recording of Zeltor: ${name}:${at}: the game no longer matches the recording here`);
        assert.equal(await page.evaluate(() => zeltorPage.running()), true, "the game goes on");
        assert.equal(await page.evaluate(() => zeltorPage.replaying()), false, "and it is the player's");

        // The same recording unedited, its checks and all, is taken.
        await page.setInputFiles("#replayFile", { name: "corpus.zsim", mimeType: "text/plain", buffer: Buffer.from(original) });
        await until("the corpus recording's replay", async () => (await page.textContent("#notice")) === "Replaying corpus.zsim.");

        // A recording from before the checks: none in it, and it replays to its recorded state.
        const old = fs.readFileSync(path.join(__dirname, "desktop-recording.zsim"), "utf8");
        assert.doesNotMatch(old, /^check /m, "the old recording has no checks");
        await page.setInputFiles("#replayFile", path.join(__dirname, "desktop-recording.zsim"));
        await until("the old recording's CLOSE", () => page.isVisible("text=Zeltor has ended."), 120);
        assert.deepEqual(await page.evaluate(() => zeltorPage.dumps()), [finalState(old)]);
    } finally {
        await close();
    }
});
