// The page is the window: titled "Zeltor", every control a real page element at its stored place,
// the focus going round them in the stored tab order, keys read as on the desktop, the
// arrows and Space neither scrolling the page nor moving the focus, held keys let go when the
// page loses the focus, and CLOSE ending the game with an offer to start it again. In Chromium
// and in Firefox ESR.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("path");
const { kinds, openPage } = require("./browsers.js");
const { open, pageFolder, state, until } = require("./page.js");

for (const kind of kinds) test(`${kind}: the window's controls, focus and keys`, { timeout: 300_000 }, async () => {
    // Small enough that the page could scroll.
    const handle = await openPage(kind, { viewport: { width: 420, height: 300 } });
    const page = handle.page;
    try {
        await handle.goto("file://" + path.join(pageFolder, "index.html"));
        await until("the page's first frame", () => handle.evaluate(() =>
            document.documentElement.dataset.ready === "true" && zeltorPage.shown() !== null));
        assert.equal(await page.title(), "Zeltor");
        // In the window's own pixels: the page scales the whole window to fit the viewport.
        const places = await page.evaluate(() => {
            const zoom = zeltorShell.zoom();
            const rect = (e) => {
                const r = e.getBoundingClientRect();
                return { left: r.left / zoom, top: r.top / zoom, width: Math.round(r.width / zoom), height: Math.round(r.height / zoom) };
            };
            const form = rect(document.getElementById("frmZeltor"));
            const place = (id) => {
                const r = rect(document.getElementById(id));
                return [Math.round(r.left - form.left), Math.round(r.top - form.top), r.width, r.height];
            };
            const canvas = document.getElementById("Picture1");
            return {
                form: [form.width, form.height],
                field: place("Picture1"),
                box: (() => {
                    const r = rect(canvas.parentElement);
                    return [Math.round(r.left - form.left), Math.round(r.top - form.top), r.width, r.height];
                })(),
                ...Object.fromEntries(["lblHiscore", "txtHiscore", "lblScore", "txtScore", "lblShipleft",
                    "txtShipleft", "cmdStart", "cmdClose"].map((id) => [id, place(id)])),
                kinds: ["lblHiscore", "txtHiscore", "cmdStart"].map((id) => {
                    const e = document.getElementById(id);
                    return [e.tagName, e.readOnly ?? null, e.textContent || e.value];
                }),
                labelFor: document.getElementById("lblScore").control?.id,
            };
        });
        assert.deepEqual(places.form, [502, 448]);
        assert.deepEqual(places.box, [16, 8, 409, 409]);
        assert.deepEqual(places.field, [18, 10, 405, 405]);
        assert.deepEqual(places.lblHiscore, [440, 24, 57, 41]);
        assert.deepEqual(places.txtHiscore, [440, 64, 57, 25]);
        assert.deepEqual(places.lblScore, [440, 112, 57, 25]);
        assert.deepEqual(places.txtScore, [440, 136, 57, 25]);
        assert.deepEqual(places.lblShipleft, [440, 200, 57, 25]);
        assert.deepEqual(places.txtShipleft, [440, 224, 57, 25]);
        assert.deepEqual(places.cmdStart, [440, 352, 57, 33]);
        assert.deepEqual(places.cmdClose, [440, 400, 57, 33]);
        assert.deepEqual(places.kinds, [["LABEL", null, "HIGH SCORE"], ["INPUT", true, "0"], ["BUTTON", null, "START"]]);
        assert.equal(places.labelFor, "txtScore");

        // Tab goes round the controls in their stored order, from the play field.
        const focused = () => page.evaluate(() => document.activeElement.id);
        assert.equal(await focused(), "Picture1");
        const order = [];
        for (let i = 0; i < 5; ++i) {
            await handle.press("Tab");
            order.push(await focused());
        }
        assert.deepEqual(order, ["txtHiscore", "txtScore", "txtShipleft", "cmdStart", "cmdClose"]);
        await handle.press("Shift+Tab");
        assert.equal(await focused(), "cmdStart");

        // On a button, the arrows and Space move neither the focus nor the page (Tab itself
        // scrolled the button into sight). The arrows do not press it; Space does, as on the
        // desktop: START starts a game.
        const scrolled = await page.evaluate(() => [scrollX, scrollY]);
        for (const key of ["ArrowDown", "ArrowRight", "ArrowUp", "ArrowLeft", "Space"]) {
            assert.equal((await state(page)).GameoverFlag, true, `a game before ${key}`);
            await page.keyboard.press(key);
            assert.equal(await focused(), "cmdStart", key);
            assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), scrolled, key);
        }
        await until("a game after Space on START", async () => !(await state(page)).GameoverFlag);

        // With the focus in a text box the arrows still steer, and the text stays.
        await page.focus("#txtScore");
        await page.keyboard.down("ArrowLeft");
        await until("the ship steering left", async () => (await state(page)).ShipDX === -200);
        await page.keyboard.type("99");
        assert.equal(await handle.evaluate(() => document.getElementById("txtScore").value), "0");
        // Losing the focus lets go of the held key, and the ship stops.
        await page.evaluate(() => window.dispatchEvent(new Event("blur")));
        assert.equal((await state(page)).ShipDX, 0);
        await page.keyboard.up("ArrowLeft");

        // CLOSE: the game is gone, nothing more is scheduled, and the page offers a new start.
        await page.click("#cmdClose");
        await until("the page to say Zeltor has ended", () => handle.visible("#ended"));
        assert.match(await handle.text("#ended"), /Zeltor has ended\./);
        assert.equal(await handle.visible("#frmZeltor"), false);
        assert.equal(await page.evaluate(() => zeltorPage.running()), false);
        assert.equal(await handle.text("#restart"), "Start Zeltor again");
        await page.click("#restart");
        await until("a new run", () => handle.visible("#frmZeltor"));
        const fresh = await state(page);
        assert.equal(fresh.GameoverFlag, true);
        assert.equal(fresh.Hiscore, 0);
        assert.equal(await handle.evaluate(() => document.getElementById("txtShipleft").value), "3");
        assert.equal(await focused(), "Picture1");

        // S by its place: on a Russian layout the key gives 'ы', and still starts a game.
        if (kind === "chromium") {
            const cdp = await page.context().newCDPSession(page);
            for (const type of ["keyDown", "keyUp"])
                await cdp.send("Input.dispatchKeyEvent", { type, code: "KeyS", key: "ы", text: type === "keyDown" ? "ы" : undefined, windowsVirtualKeyCode: 0x53 });
        } else {
            // WebDriver BiDi sends keys by their character: the same event, made in the page.
            await page.evaluate(() => {
                for (const type of ["keydown", "keyup"])
                    document.activeElement.dispatchEvent(new KeyboardEvent(type, { code: "KeyS", key: "ы", bubbles: true }));
            });
        }
        await until("a game after S on another layout", async () => !(await state(page)).GameoverFlag);
        assert.deepEqual(handle.seen.errors, [], "the page threw");
    } finally {
        await handle.close();
    }
});

// Keys read as the desktop reads them (the cases of UiVirtualKeyMap): a Latin letter or digit by
// the layout's symbol wherever its key lies, any other key by its place; the key labelled S on a
// Dvorak layout (the US semicolon's place) is S, as it once was not in the page.
test("keys read by the layout's letter first, then by their place", { timeout: 300_000 }, async () => {
    const { page, close } = await open();
    try {
        const cases = [
            // [key, code, on the number pad, virtual key or null]
            ["s", "KeyS", false, 83],
            ["S", "KeyS", false, 83],          // Shift or Caps Lock
            ["s", "Semicolon", false, 83],     // Dvorak's S
            ["o", "KeyS", false, 79],          // Dvorak's O on the S place
            ["a", "KeyQ", false, 65],          // AZERTY's A
            ["ы", "KeyS", false, 83],          // Russian, on the S place
            ["σ", "KeyS", false, 83],          // Greek
            ["й", "KeyQ", false, 81],          // the first letter key
            ["ь", "KeyM", false, 77],          // the last
            ["&", "Digit1", false, 49],        // French digit keys
            ["é", "Digit2", false, 50],
            ["!", "Digit1", false, 49],        // Shift+1 of a US layout
            ["ж", "Semicolon", false, null],   // no letter key of its own
            ["5", "Numpad5", true, 0x65],      // the number pad's own code
            ["ArrowLeft", "ArrowLeft", false, 37],
            [" ", "Space", false, 32],
            ["Escape", "Escape", false, 27],
            ["Delete", "Delete", false, 46],
            ["F12", "F12", false, 123],
            ["Enter", "NumpadEnter", true, 13],
            ["Shift", "ShiftRight", false, 16],
        ];
        const cdp = await page.context().newCDPSession(page);
        const before = (await page.evaluate(() => zeltorPage.recording())).split("\n").length;
        for (const [key, code, isKeypad] of cases)
            for (const type of ["rawKeyDown", "keyUp"])
                await cdp.send("Input.dispatchKeyEvent", { type, key, code, isKeypad });
        const lines = (await page.evaluate(() => zeltorPage.recording())).split("\n").slice(before - 1);
        const downs = lines.filter((line) => line.startsWith("keydown ")).map((line) => Number(line.slice(8)));
        assert.deepEqual(downs, cases.map((c) => c[3]).filter((code) => code !== null));
        // And a game started by Dvorak's S.
        await until("a game after Dvorak's S", async () => !(await state(page)).GameoverFlag);
    } finally {
        await close();
    }
});
