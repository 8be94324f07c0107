// Touch alone plays a game on a phone, portrait and landscape: the controls show beside or
// below the whole window, each a thumb's size; taps and holds sent as the touch screen's own
// (held, moved, released, cancelled, two fingers at once) start a game, steer to both bounds,
// hold a diagonal, fire and score. A page on a desktop shows no touch controls. In Chromium
// (a phone as its DevTools emulate one) and in Firefox ESR (browsers.js's closest to a phone;
// the cancel, which WebDriver BiDi cannot send, comes as the pointercancel a system sends).
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { kinds } = require("./browsers.js");
const { openGame, shipComesToRest, state, until } = require("./page.js");

// A tap: a finger pressed at `at` and lifted.
async function tap(screen, at) {
    await screen.press(99, at);
    await screen.lift(99);
}

// The same enemies every run: the page's game seeded with 45 instead of the browser's randomness.
function seeded() {
    crypto.getRandomValues = (array) => array.fill(45);
}

// Where the controls are: the d-pad's middle and radius, the buttons' middles, in CSS pixels.
async function layout(page) {
    return page.evaluate(() => {
        const box = (id) => {
            const b = document.getElementById(id).getBoundingClientRect();
            return { left: b.left, top: b.top, right: b.right, bottom: b.bottom, width: b.width, height: b.height };
        };
        return {
            view: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
            scroll: { x: scrollX, y: scrollY },
            form: box("frmZeltor"), pad: box("touchPad"), fire: box("touchFire"), start: box("touchStart"),
        };
    });
}
const middle = (b) => [b.left + b.width / 2, b.top + b.height / 2];
// A point of the d-pad, dx and dy from its middle as shares of its radius.
const onPad = (pad, dx, dy) => [pad.left + pad.width / 2 * (1 + dx), pad.top + pad.height / 2 * (1 + dy)];
const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// Holds the finger at `at` on the d-pad until the ship's `axis` stops changing; then lets go.
// A crash (the ship back at its start) or a lost game means again.
async function steerToBound(page, screen, at, axis) {
    return until(`the ship at a bound by touch, ${axis}`, async () => {
        const now = await state(page);
        if (now.CrushFlag) return false;
        if (now.GameoverFlag) {
            await tap(screen, middle((await layout(page)).start));
            return false;
        }
        await screen.press(1, at);
        const rest = await shipComesToRest(page, axis);
        await screen.lift(1);
        return rest;
    }, 120);
}

for (const kind of kinds) for (const viewport of [{ width: 360, height: 640 }, { width: 844, height: 390 }]) {
    test(`${kind}: a game by touch alone at ${viewport.width}x${viewport.height}`, { timeout: 600_000 }, async () => {
        const page = await openGame(kind, { viewport, touch: true, init: seeded });
        try {
            const screen = await page.touch();
            const where = await layout(page);
            // The whole window on the screen, unscrolled, and no control over it.
            assert.deepEqual(where.view, viewport, "the page is laid out at the phone's width");
            assert.ok(where.form.left >= 0 && where.form.top >= 0 && where.form.right <= viewport.width &&
                where.form.bottom <= viewport.height, `the window is cut off: ${JSON.stringify(where)}`);
            for (const name of ["pad", "fire", "start"]) {
                const b = where[name];
                assert.ok(b.width >= 44 && b.height >= 44, `${name} is smaller than a thumb`);
                assert.ok(b.left >= 0 && b.top >= 0 && b.right <= viewport.width && b.bottom <= viewport.height,
                    `${name} is off the screen`);
                assert.ok(!overlap(b, where.form), `${name} covers the window`);
            }
            assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("touchPad")).touchAction), "none");

            await tap(screen, middle(where.start));
            await until("a game after the touch START", async () => !(await state(page)).GameoverFlag);

            // The bounds the rules keep the ship within, from its start at 2880, 5040 in steps of 200.
            const pad = where.pad;
            assert.equal(await steerToBound(page, screen, onPad(pad, -0.8, 0), "Left"), 80);
            assert.equal(await steerToBound(page, screen, onPad(pad, 0.8, 0), "Left"), 5280);
            assert.equal(await steerToBound(page, screen, onPad(pad, 0, -0.8), "Top"), 40);
            assert.equal(await steerToBound(page, screen, onPad(pad, 0, 0.8), "Top"), 5240);

            // A finger held on the left, slid to the upper right (a diagonal holds both arrows),
            // then cancelled by the system: the ship stops.
            await until("a diagonal after a slide", async () => {
                const now = await state(page);
                if (now.CrushFlag || now.GameoverFlag) return false;
                await screen.press(1, onPad(pad, -0.8, 0));
                const left = await until("left", async () => (await state(page)).ShipDX === -200, 10);
                await screen.move(1, onPad(pad, 0.6, -0.6));
                const diagonal = await until("up and right", async () => {
                    const s = await state(page);
                    return s.ShipDX === 200 && s.ShipDY === -200;
                }, 10).catch(() => false);
                await screen.cancel();
                return left && diagonal;
            });
            // The d-pad lets go at once (the ship alone could have stopped at a bound).
            await until("the d-pad let go by the cancel", () =>
                page.evaluate(() => document.getElementById("touchPad").dataset.holding === ""), 10);
            await until("the ship stopped by the cancel", async () => {
                const s = await state(page);
                return s.ShipDX === 0 && s.ShipDY === 0;
            });

            // Two fingers: one holds down on the d-pad while the other fires.
            await until("a beam while steering", async () => {
                const now = await state(page);
                if (now.CrushFlag || now.GameoverFlag) return false;
                await screen.press(1, onPad(pad, 0, 0.8));
                await tap(screen, middle(where.fire));
                const both = await until("a beam", async () => {
                    const s = await state(page);
                    return s.BeemFlag && s.ShipDY === 200;
                }, 5).catch(() => false);
                await screen.lift(1);
                return both;
            });

            // Firing from low down until a hit; a lost game means the touch START again.
            await until("a score by touch", async () => {
                const now = await state(page);
                if (now.Score > 0) return true;
                if (now.GameoverFlag) await tap(screen, middle(where.start));
                else if (!now.BeemFlag) await tap(screen, middle(where.fire));
                return false;
            }, 300);
            assert.ok(Number(await page.value("#txtScore")) > 0);
            assert.equal((await layout(page)).scroll.y, where.scroll.y, "the touches scrolled the page");
        } finally {
            await page.close();
        }
    });
}

for (const kind of kinds) test(`${kind}: a desktop page shows no touch controls`, { timeout: 300_000 }, async () => {
    const page = await openGame(kind);
    try {
        assert.equal(await page.evaluate(() => document.getElementById("touchControls").hidden), true);
        assert.equal(await page.evaluate(() => document.getElementById("frmZeltor").style.zoom), "");
    } finally {
        await page.close();
    }
});
