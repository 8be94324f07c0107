// A whole game in the page at a device pixel ratio of 2, through real key presses and clicks:
// S starts it, the arrows take the ship to each of its bounds, a beam shows in the canvas
// pixels, GAME OVER comes in pure red, and the beaten high score goes into the next game, which
// START begins. The game is seeded and its clock runs only as the test moves it, so every run
// plays the same game, in a few seconds. In Chromium and in Firefox ESR, on the same clock.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { kinds } = require("./browsers.js");
const { runFor } = require("./clock.js");
const { openGame, painted, shipComesToRest, state } = require("./page.js");

// Every picture is drawn in these flat colours, and the notice in pure red: a pixel of any other
// colour is a blend of neighbours.
const kPalette = new Set(["0,0,0", "255,255,255", "255,0,0", "255,255,0", "0,255,0", "0,0,255",
    "0,255,255", "255,0,255", "128,128,64"]);

// The page draws a game's seed from crypto.getRandomValues; in this test it is 45.
function seed45() {
    const fill = crypto.getRandomValues.bind(crypto);
    crypto.getRandomValues = (array) =>
        array instanceof Uint32Array && array.length === 2 ? array.fill(0).fill(45, 0, 1) : fill(array);
}

// How far the game's clock moves between two looks, in milliseconds.
const kLook = 50;

// Moves the game's clock on a look at a time until `probe` returns something truthy; fails with
// `what` after `seconds` of the game's time.
async function during(page, what, probe, seconds = 60) {
    for (let ms = 0; ms <= seconds * 1000; ms += kLook) {
        const value = await probe();
        if (value) return value;
        await runFor(page, kLook);
    }
    throw new Error(`no ${what} in ${seconds} s of the game's time`);
}

// A game under way: once the last one is over (the wandering enemies may crash the ship three
// times while the test steers it), S starts the next.
async function inGame(page) {
    await during(page, "end of a crash", async () => !(await state(page)).CrushFlag);
    if (!(await state(page)).GameoverFlag) return;
    await page.press("KeyS");
    await during(page, "new game", async () => !(await state(page)).GameoverFlag);
}

// Holds `key` down until the ship's `axis` (Left or Top) stops changing, then lets it go. A crash
// freezes the ship and puts it back at its start: then again, once the crash is over, in a new
// game if that was the last ship.
async function steerToBound(page, key, axis) {
    return during(page, `stop at a bound with ${key}`, async () => {
        await inGame(page);
        await page.down(key);
        const rest = await shipComesToRest(page, axis, () => runFor(page, 100));
        await page.up(key);
        return rest;
    }, 120);
}

for (const kind of kinds) test(`${kind}: a whole game at ratio 2, started with S and again with START`, { timeout: 300_000 }, async () => {
    const page = await openGame(kind, { ratio: 2, init: seed45, paused: true });
    try {
        const first = await painted(page);
        assert.equal(first.width, 810, "the field's backing store is at device resolution");
        assert.equal(first.height, 810);
        for (const colour of Object.keys(first.colours)) assert.ok(kPalette.has(colour), `blended pixel ${colour}`);
        assert.deepEqual(first.sprites.imgShip, { visible: true, left: 192, top: 336 });

        await page.press("KeyS");
        await during(page, "game after S", async () => !(await state(page)).GameoverFlag);

        // The bounds the rules keep the ship within, from its start at 2880, 5040 in steps of 200.
        assert.equal(await steerToBound(page, "ArrowLeft", "Left"), 80);
        const left = await painted(page, [0, 0, 60, 405]);
        assert.ok(left.colours["0,255,0"] > 0, "the ship is painted at the left bound");
        assert.equal(left.sprites.imgShip.left, 5);
        assert.equal(await steerToBound(page, "ArrowRight", "Left"), 5280);
        assert.equal(await steerToBound(page, "ArrowDown", "Top"), 5240);
        assert.equal(await steerToBound(page, "ArrowUp", "Top"), 40);
        await steerToBound(page, "ArrowDown", "Top");

        // A beam in flight shows as its red bar framed in white, each picture pixel a 2 x 2 block,
        // wherever no enemy or explosion covers it.
        await during(page, "beam in the canvas pixels", async () => {
            await inGame(page);
            if (!(await state(page)).BeemFlag) await page.press("Space");
            const shot = await painted(page, "imgBeem");
            const beem = shot.sprites.imgBeem;
            if (!beem.visible) return false;
            const others = Object.entries(shot.sprites).filter(([name, s]) =>
                name !== "imgShip" && name !== "imgBeem" && s.visible &&
                Math.abs(s.left - beem.left) < 45 && Math.abs(s.top - beem.top) < 55);
            if (others.length) return false;
            return shot.colours["255,0,0"] === 30 * 4 && shot.colours["255,255,255"] === 25 * 4;
        });

        // Firing all the while from low down, where every beam rises through the whole field,
        // until a hit; then up among the arriving enemies for the three crashes. A game without a
        // hit beats no high score: then another. (A game the steering above had to start again
        // may have set a high score already.)
        const before = Number(await page.value("#txtHiscore")) || 0;
        let score = 0;
        for (let game = 0; game < 5 && score === 0; ++game) {
            if (game > 0) await page.press("KeyS");
            await during(page, "GAME OVER", async () => {
                const now = await state(page);
                if (now.GameoverFlag) return true;
                // Each crash puts the ship back at its start, stopped: up again.
                if (now.Score > 0 && !now.CrushFlag && now.ShipDY === 0 && now.imgShip.Top > 40) {
                    await page.up("ArrowUp");
                    await page.down("ArrowUp");
                }
                if (!now.BeemFlag) await page.press("Space");
                return false;
            }, 300);
            await page.up("ArrowUp");
            score = (await state(page)).Score;
        }
        assert.ok(score > 0, "no game scored");
        const notice = await during(page, "GAME OVER painted", async () => {
            const shot = await painted(page, [80, 168, 281, 65]);
            return shot.view[1] === 1 && shot.colours["255,0,0"] > 500 * 4 && shot;
        });
        for (const colour of Object.keys(notice.colours)) assert.ok(kPalette.has(colour), `blended pixel ${colour}`);
        const best = Math.max(before, score);
        assert.equal(await page.value("#txtHiscore"), String(best));

        await page.click("#cmdStart");
        const next = await during(page, "game after START", async () => {
            const now = await state(page);
            return !now.GameoverFlag && now;
        });
        assert.equal(next.Hiscore, best, "the new game reads the high score from its box");
        assert.equal(await page.value("#txtScore"), "0");
        assert.equal(await page.value("#txtShipleft"), "3");
        assert.equal(await page.value("#txtHiscore"), String(best));
        await during(page, "GAME OVER gone", async () => (await painted(page, [80, 168, 281, 65])).view[1] === 0);
        assert.equal(await page.evaluate(() => document.activeElement.id), "Picture1",
            "a click leaves the focus on the play field");
    } finally {
        await page.close();
    }
});
