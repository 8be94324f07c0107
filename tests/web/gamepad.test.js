// A pad alone plays a game in the page: a stand-in for navigator.getGamepads, on the standard
// mapping, starts it with Start, steers to both bounds with the left stick and the d-pad (the
// stick's dead zone steering nowhere), fires with the bottom face button and scores; while it is
// in use the touch controls make way; unplugged while it holds an arrow it lets go; the page
// reads a connected pad each frame, and once it is gone schedules nothing for it. A key or a
// click stops the page's listening for pads (Chromium polls them while a page listens) until a
// rest from them, and a pad connected after the rest plays. In Chromium and in Firefox ESR.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { kinds } = require("./browsers.js");
const { openGame, shipComesToRest, state, until } = require("./page.js");

// One stand-in pad, disconnected until the test connects it; a count of the animation frames
// the page asks for and of its listeners for a pad's connection; and the same enemies every run
// (the game seeded with 45).
function standInPad() {
    window.padListeners = 0;
    const add = window.addEventListener.bind(window);
    const remove = window.removeEventListener.bind(window);
    window.addEventListener = (type, ...rest) => {
        if (type === "gamepadconnected") ++window.padListeners;
        return add(type, ...rest);
    };
    window.removeEventListener = (type, ...rest) => {
        if (type === "gamepadconnected") --window.padListeners;
        return remove(type, ...rest);
    };
    crypto.getRandomValues = (array) => array.fill(45);
    const button = () => ({ pressed: false, touched: false, value: 0 });
    window.standIn = {
        id: "Stand-in pad (STANDARD GAMEPAD)", index: 0, connected: false, mapping: "standard",
        timestamp: 0, axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, button),
    };
    navigator.getGamepads = () => [window.standIn.connected ? window.standIn : null, null, null, null];
    window.padEvent = (type) => {
        window.standIn.connected = type === "gamepadconnected";
        const event = new Event(type);
        event.gamepad = window.standIn;
        window.dispatchEvent(event);
    };
    window.frames = 0;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => {
        ++window.frames;
        return request(callback);
    };
}

const setButton = (page, index, pressed) => page.evaluate(([index, pressed]) => {
    window.standIn.buttons[index] = { pressed, touched: pressed, value: pressed ? 1 : 0 };
}, [index, pressed]);
const setAxes = (page, x, y) => page.evaluate(([x, y]) => {
    window.standIn.axes[0] = x;
    window.standIn.axes[1] = y;
}, [x, y]);
const kBottom = 0;
const kStart = 9;
const kDpadUp = 12;
const kDpadRight = 15;

async function pressButton(page, index) {
    await setButton(page, index, true);
    // Held for a few frames, so that a poll sees it.
    await new Promise((resolve) => setTimeout(resolve, 100));
    await setButton(page, index, false);
}

// Holds `hold` (a function that moves the pad) until the ship's `axis` stops changing, then
// `release`s; a crash or a lost game means again.
async function steerToBound(page, hold, release, axis) {
    return until(`the ship at a bound by pad, ${axis}`, async () => {
        const now = await state(page);
        if (now.CrushFlag) return false;
        if (now.GameoverFlag) {
            await pressButton(page, kStart);
            return false;
        }
        await hold();
        const rest = await shipComesToRest(page, axis);
        await release();
        return rest;
    }, 120);
}

for (const kind of kinds) test(`${kind}: a game by a pad alone`, { timeout: 600_000 }, async () => {
    const page = await openGame(kind, { init: standInPad, viewport: { width: 844, height: 390 }, touch: true });
    try {
        // No pad: no frame asked for beyond the first paint's.
        const framesBefore = await page.evaluate(() => window.frames);
        await new Promise((resolve) => setTimeout(resolve, 500));
        assert.equal(await page.evaluate(() => window.frames), framesBefore, "frames asked for with no pad");
        assert.equal(await page.evaluate(() => document.getElementById("touchControls").hidden), false);

        await page.evaluate(() => window.padEvent("gamepadconnected"));
        await pressButton(page, kStart);
        await until("a game after the pad's Start", async () => !(await state(page)).GameoverFlag);
        assert.equal(await page.evaluate(() => document.getElementById("touchControls").hidden), true,
            "the touch controls show while the pad is in use");

        // Within the dead zone the stick steers nowhere.
        await setAxes(page, -0.4, 0.4);
        await new Promise((resolve) => setTimeout(resolve, 300));
        const resting = await state(page);
        assert.equal(resting.ShipDX, 0);
        assert.equal(resting.ShipDY, 0);

        // The bounds the rules keep the ship within, from its start at 2880, 5040 in steps of 200.
        const stick = (x, y) => [() => setAxes(page, x, y), () => setAxes(page, 0, 0)];
        const dpad = (index) => [() => setButton(page, index, true), () => setButton(page, index, false)];
        assert.equal(await steerToBound(page, ...stick(-1, 0), "Left"), 80);
        assert.equal(await steerToBound(page, ...dpad(kDpadRight), "Left"), 5280);
        assert.equal(await steerToBound(page, ...dpad(kDpadUp), "Top"), 40);
        assert.equal(await steerToBound(page, ...stick(0.2, 0.9), "Top"), 5240);

        // The stick to the lower left holds both arrows.
        await until("a diagonal", async () => {
            await setAxes(page, -0.8, 0.8);
            const s = await state(page);
            return s.ShipDX === -200 && s.ShipDY === 200;
        });
        await setAxes(page, 0, 0);

        // Firing from low down until a hit; a lost game means Start again.
        await until("a score by pad", async () => {
            const now = await state(page);
            if (now.Score > 0) return true;
            if (now.GameoverFlag) await pressButton(page, kStart);
            else if (!now.BeemFlag) await pressButton(page, kBottom);
            return false;
        }, 300);
        assert.ok(Number(await page.value("#txtScore")) > 0);

        // Unplugged while it holds left: the ship stops, and no frame is asked for after.
        // Pressed afresh each time: a crash resets the field, which forgets a key held through it,
        // and a game lost on the way is started again.
        await until("the ship going left", async () => {
            const now = await state(page);
            if (now.GameoverFlag) await pressButton(page, kStart);
            if (now.CrushFlag || now.GameoverFlag) return false;
            await setAxes(page, 0, 0);
            await new Promise((resolve) => setTimeout(resolve, 50));
            await setAxes(page, -1, 0);
            await new Promise((resolve) => setTimeout(resolve, 50));
            return (await state(page)).ShipDX === -200;
        });
        await page.evaluate(() => window.padEvent("gamepaddisconnected"));
        await until("the ship stopped", async () => (await state(page)).ShipDX === 0, 10);
        assert.equal(await page.evaluate(() => document.getElementById("touchControls").hidden), false,
            "the touch controls come back with the pad gone");

        // With the game closed, a connected pad is still read every frame; once it is gone,
        // nothing is scheduled at all.
        await page.evaluate(() => window.padEvent("gamepadconnected"));
        await page.click("#cmdClose");
        await until("the end", async () => !(await page.evaluate(() => zeltorPage.running())));
        const frames = () => page.evaluate(() => window.frames);
        const polling = await frames();
        await new Promise((resolve) => setTimeout(resolve, 500));
        assert.ok(await frames() - polling > 5, "a connected pad is not read");
        await page.evaluate(() => window.padEvent("gamepaddisconnected"));
        await new Promise((resolve) => setTimeout(resolve, 100));
        const gone = await frames();
        await new Promise((resolve) => setTimeout(resolve, 500));
        assert.equal(await frames(), gone, "the page went on polling a pad that is gone");
    } finally {
        await page.close();
    }
});

for (const kind of kinds) test(`${kind}: the page listens for pads while no other input is in use`, { timeout: 300_000 }, async () => {
    const page = await openGame(kind, { init: standInPad });
    try {
        const listeners = () => page.evaluate(() => window.padListeners);
        assert.equal(await listeners(), 1, "no listener for pads at the start");
        for (const use of [() => page.press("KeyA"), () => page.click("#title")]) {
            await use();
            assert.equal(await listeners(), 0, "still listening for pads with other input in use");
            await until("the page listening for pads again", async () => (await listeners()) === 1);
        }
        await page.evaluate(() => window.padEvent("gamepadconnected"));
        await pressButton(page, kStart);
        await until("a game after the pad's Start", async () => !(await state(page)).GameoverFlag);
    } finally {
        await page.close();
    }
});
