// A stopped page schedules nothing, neither a timer nor an animation frame; a running game wakes
// the page no more often than the timers' 64 Hz floor, and its alarms write nothing to the
// document while nothing on it changes (a write of the same value made Chromium work out the
// page's style at every frame); after CLOSE nothing is scheduled again. In Chromium and in
// Firefox ESR.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("path");
const { kinds, openPage } = require("./browsers.js");
const { pageFolder, state, until } = require("./page.js");

// Counts every timer and animation frame the page asks for.
function countScheduling() {
    window.scheduled = { timeouts: 0, intervals: 0, frames: 0 };
    const wrap = (name, counter) => {
        const original = window[name].bind(window);
        window[name] = (...args) => {
            ++window.scheduled[counter];
            return original(...args);
        };
    };
    wrap("setTimeout", "timeouts");
    wrap("setInterval", "intervals");
    wrap("requestAnimationFrame", "frames");
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

for (const kind of kinds) test(`${kind}: stopped, the page schedules nothing`, { timeout: 300_000 }, async () => {
    const handle = await openPage(kind, { init: countScheduling });
    const page = handle.page;
    try {
        await handle.goto("file://" + path.join(pageFolder, "index.html"));
        await until("the page's first frame", () => handle.evaluate(() =>
            document.documentElement.dataset.ready === "true" && zeltorPage.shown() !== null));
        const scheduled = () => page.evaluate(() => ({ ...window.scheduled }));
        // Load's first ticks find no game and put the timers to sleep.
        await pause(500);
        const stopped = await scheduled();
        await pause(2000);
        assert.deepEqual(await scheduled(), stopped, "scheduled while stopped");

        await page.keyboard.press("KeyS");
        await until("a game", async () => !(await state(page)).GameoverFlag);
        // Every change to the document from here on: the enemies move, the boxes keep their
        // texts, and the replay viewer stays hidden.
        const field = await page.evaluate(() => {
            window.mutations = 0;
            new MutationObserver((records) => (window.mutations += records.length))
                .observe(document, { subtree: true, attributes: true, childList: true, characterData: true });
            return zeltorPage.shown();
        });
        const playing = await scheduled();
        await pause(2000);
        const after = await scheduled();
        assert.notDeepEqual(await page.evaluate(() => zeltorPage.shown()), field, "no frame painted in 2 s of play");
        assert.equal(await page.evaluate(() => window.mutations), 0, "the document written while nothing on it changed");
        const alarms = after.timeouts - playing.timeouts;
        assert.ok(alarms > 10, `only ${alarms} alarms in 2 s of play`);
        assert.ok(alarms <= 2 * 64 + 4, `${alarms} alarms in 2 s: more than 64 a second`);
        assert.equal(after.intervals, 0);

        await page.click("#cmdClose");
        await until("the end", async () => !(await page.evaluate(() => zeltorPage.running())));
        const closed = await scheduled();
        await pause(1000);
        assert.deepEqual(await scheduled(), closed, "scheduled after CLOSE");
        assert.deepEqual(handle.seen.errors, [], "the page threw");
    } finally {
        await handle.close();
    }
});
