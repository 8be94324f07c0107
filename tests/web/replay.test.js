// The page as a replay viewer: a recording of the corpus whose 40th second was edited is refused
// at the first check after the edit, in the native programs' words, while the game goes on; a
// recording made before recordings carried checks still replays to its recorded state; the
// viewer's controls, driven by mouse and keyboard as a user would, pause, step, change the speed
// and seek, and the replay still ends at its recorded state; a game copied as a link in one page
// replays in another to the state the runner reaches (in a background tab, once it is seen), and
// a damaged or hostile link is refused as a bad file is. In Chromium and in Firefox ESR.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const zlib = require("zlib");
const { kinds } = require("./browsers.js");
const { openGame, state, until } = require("./page.js");

const zeltorSim = process.env.ZELTOR_SIM || path.join(__dirname, "../../build/zeltor-sim");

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

// A recording's length on its clock, in milliseconds.
function recordedLength(script) {
    let length = 0;
    for (const line of script.split("\n")) {
        const [word, value] = line.split(" ");
        if (word === "advance" || word === "stall") length += Number(value);
    }
    return length;
}

// Run in the page before its scripts: the page is a background tab until window.showTab(),
// as the browser tells it, and then comes to the front.
function backgroundTab() {
    let hidden = true;
    Object.defineProperty(Document.prototype, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(Document.prototype, "visibilityState", {
        configurable: true,
        get: () => (hidden ? "hidden" : "visible"),
    });
    window.showTab = () => {
        hidden = false;
        document.dispatchEvent(new Event("visibilitychange"));
    };
}

// The page's notice that the game has ended, once it shows.
const ended = async (page) => (await page.visible("#ended")) && (await page.text("#ended")).includes("Zeltor has ended.");

for (const kind of kinds) test(`${kind}: the page says where a recording stops matching, and plays one without checks`, { timeout: 300_000 }, async () => {
    const page = await openGame(kind);
    try {
        const original = fs.readFileSync(path.join(corpus, "forty-five-seconds.zsim"), "utf8");
        const { script, at } = edit40thSecond(original);
        const name = "edited.zsim";
        await page.chooseFile("#replayFile", { name, mimeType: "text/plain", buffer: Buffer.from(script) });
        const notice = await until("the refusal", async () => page.text("#notice"));
        assert.equal(notice, `${name} is no recording of Zeltor: ${name}:${at}: the game no longer matches the recording here`);
        assert.equal(await page.evaluate(() => zeltorPage.running()), true, "the game goes on");
        assert.equal(await page.evaluate(() => zeltorPage.replaying()), false, "and it is the player's");

        // The same recording unedited, its checks and all, is taken.
        await page.chooseFile("#replayFile", { name: "corpus.zsim", mimeType: "text/plain", buffer: Buffer.from(original) });
        await until("the corpus recording's replay", async () => (await page.text("#notice")) === "Replaying corpus.zsim.");

        // A recording from before the checks: none in it, and it replays to its recorded state.
        const old = fs.readFileSync(path.join(__dirname, "desktop-recording.zsim"), "utf8");
        assert.doesNotMatch(old, /^check /m, "the old recording has no checks");
        await page.chooseFile("#replayFile", path.join(__dirname, "desktop-recording.zsim"));
        await until("the old recording's CLOSE", () => ended(page), 120);
        assert.deepEqual(await page.evaluate(() => zeltorPage.dumps()), [finalState(old)]);
    } finally {
        await page.close();
    }
});

const where = (page) => page.text("#replayWhere");

for (const kind of kinds) test(`${kind}: the viewer's controls pause, step, change the speed and seek`, { timeout: 300_000 }, async () => {
    const page = await openGame(kind);
    try {
        assert.equal(await page.visible("#viewer"), false, "no viewer for the player's own game");
        const file = path.join(corpus, "twelve-seconds.zsim");
        await page.chooseFile("#replayFile", file);
        await until("the viewer", () => page.visible("#viewer"));
        assert.match(await where(page), /^replay 0:0\d \/ 0:12, 1x$/);
        // Every control by its accessible name.
        const controls = { Pause: ["button", "replayPause"], "Step one tick": ["button", "replayStep"],
            Slower: ["button", "replaySlower"], Faster: ["button", "replayFaster"],
            "Time in the replay": ["slider", "replaySeek"] };
        for (const [name, [role, id]] of Object.entries(controls))
            assert.deepEqual(await page.byRole(role, name), [id], name);

        // Paused in play: before the recorded S no timer runs, and a step goes to the next line.
        await until("the game in play", async () => (await state(page)).time > 2500);
        await page.click("#replayPause");
        await until("the pause", async () => (await where(page)).endsWith(", paused"));
        const paused = await state(page);
        await new Promise((resolve) => setTimeout(resolve, 500)); // a paused replay's time, not a wait for anything
        assert.deepEqual(await state(page), paused, "a paused replay stands");
        await page.click("#replayStep");
        const stepped = await state(page);
        assert.ok(stepped.time > paused.time && stepped.time - paused.time <= 30, `a tick: ${paused.time} to ${stepped.time}`);
        assert.equal(await page.text("#replayPause"), "Resume");

        // The keyboard: Tab from Step reaches Slower, Faster and the range; Space presses.
        await page.focus("#replayStep");
        await page.press("Tab");
        await page.press("Tab");
        assert.equal(await page.evaluate(() => document.activeElement.id), "replayFaster");
        await page.press("Space");
        await until("2x", async () => (await where(page)).includes(", 2x,"));
        await page.press("Tab");
        assert.equal(await page.evaluate(() => document.activeElement.id), "replaySeek");
        await page.press("ArrowRight");
        await page.press("ArrowRight");
        const sought = await state(page);
        // The range moves by whole seconds: from the second nearest the step, two on.
        assert.ok(Math.abs(sought.time - (Math.round(stepped.time / 1000) + 2) * 1000) <= 30, `two seconds on: ${sought.time}`);
        await page.press("Home");
        await until("the start", async () => (await state(page)).time < 30);
        assert.ok((await where(page)).startsWith("replay 0:00 / 0:12, 2x, paused"), await where(page));
        // Played from the start at 16x, to the recording's CLOSE.
        for (let i = 0; i < 3; i++) await page.click("#replayFaster");
        assert.equal(await page.disabled("#replayFaster"), true, "16x is the fastest");
        await page.click("#replayPause");
        await until("the recording's CLOSE", () => ended(page), 120);
        const recorded = fs.readFileSync(file, "utf8");
        assert.deepEqual(await page.evaluate(() => zeltorPage.dumps()), [finalState(recorded)],
            "one dump, the recorded state, whatever the viewer did");
    } finally {
        await page.close();
    }
});

for (const kind of kinds) test(`${kind}: a link to a game replays it in another page`, { timeout: 300_000 }, async () => {
    const first = await openGame(kind);
    let second = null;
    try {
        const page = first;
        await first.allowClipboard();
        await page.press("KeyS");
        await until("a game", async () => !(await state(page)).GameoverFlag);
        for (const key of ["ArrowLeft", "Space", "ArrowUp", "Space", "ArrowRight", "Space"]) {
            await page.down(key);
            await new Promise((resolve) => setTimeout(resolve, 150));
            await page.up(key);
        }
        await page.click("#copyLink");
        await until("the link", async () => (await page.text("#notice")).includes("on the clipboard"));
        const link = await page.evaluate(() => navigator.clipboard.readText());
        const fragment = link.slice(link.indexOf("#"));
        assert.match(fragment, /^#replay=[A-Za-z0-9_-]+$/, "base64url in the fragment");
        const script = zlib.inflateRawSync(Buffer.from(fragment.slice(8), "base64url")).toString("utf8");
        assert.match(script, /\nkeydown 32\n/);
        const expected = execFileSync(zeltorSim, ["-"], { input: script, encoding: "utf8" }).trimEnd();

        second = await openGame(kind, { url: link });
        await until("the link's replay", async () => (await second.evaluate(() => zeltorPage.dumps())).length === 1, 120);
        assert.deepEqual(await second.evaluate(() => zeltorPage.dumps()), [expected], "the runner's state");
        await second.close();
        second = null;

        // Opened in a background tab, the link waits to be seen, the game going on meanwhile:
        // before, its replay ran unseen, and the player came to a replay long over.
        second = await openGame(kind, { url: link, init: backgroundTab });
        await until("the wait", async () => (await second.text("#notice")).includes("replays when the page is shown"));
        await new Promise((resolve) => setTimeout(resolve, recordedLength(script) + 500)); // the whole game's length
        assert.deepEqual(await second.evaluate(() => zeltorPage.dumps()), [], "replayed while hidden");
        assert.equal(await second.evaluate(() => zeltorPage.replaying()), false);
        assert.equal(await second.evaluate(() => zeltorPage.running()), true);
        await second.evaluate(() => window.showTab());
        await until("the replay once shown", async () => (await second.evaluate(() => zeltorPage.dumps())).length === 1, 120);
        assert.deepEqual(await second.evaluate(() => zeltorPage.dumps()), [expected], "the runner's state");
        await second.close();
        second = null;

        // Damaged and hostile links: refused in a bad file's words, and the game goes on.
        const base = link.slice(0, link.indexOf("#"));
        const bomb = zlib.deflateRawSync(Buffer.alloc(32 * 1024 * 1024, "x")).toString("base64url");
        const bad = zlib.deflateRawSync(Buffer.from("seed 1\nfly away\n")).toString("base64url");
        for (const [damaged, message] of [
            [bad, "the link:2: unknown command 'fly'"],
            ["%%%not-a-link", "the link:1: "],
            [fragment.slice(8, 48), "the link:"],
            [bomb, "the link:"],
        ]) {
            const opened = await openGame(kind, { url: `${base}#replay=${damaged}` });
            try {
                const notice = await until("the refusal", async () => opened.text("#notice"));
                assert.ok(notice.startsWith(`the link is no recording of Zeltor: ${message}`), notice);
                assert.equal(await opened.evaluate(() => zeltorPage.running()), true);
                assert.equal(await opened.evaluate(() => zeltorPage.replaying()), false);
            } finally {
                await opened.close();
            }
        }

        // A recording that packs to more than a link holds: the page says so and offers the file.
        // Digits from a fixed linear congruential sequence, which deflate cannot pack much.
        let seed = 12345;
        const digits = () => String(((seed = (seed * 1103515245 + 12345) % 2 ** 31) >> 8) % 1e4).padStart(4, "0");
        const long = "seed 1\n" + Array.from({ length: 60000 }, () => `advance ${digits().replace(/^(.)/, "$1.")}`).join("\n") + "\n";
        await page.chooseFile("#replayFile", { name: "long.zsim", mimeType: "text/plain", buffer: Buffer.from(long) });
        await until("the long replay", async () => (await page.text("#notice")) === "Replaying long.zsim.");
        await page.click("#copyLink");
        await until("the refusal of a link", async () => (await page.text("#notice")).includes("too long for a link"));
        assert.match(await page.text("#notice"), /^This game is too long for a link \(\d+ kB of address\): share the recording's file instead\.$/);
    } finally {
        if (second) await second.close();
        await first.close();
    }
});
