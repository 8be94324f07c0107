// The two browsers every test of the page around the window runs in, behind one small interface:
// Debian's Chromium driven by playwright-core, and Debian's Firefox ESR driven by puppeteer-core
// over WebDriver BiDi. Each page keeps the page errors, console errors, requests and failed
// requests it saw. ZELTOR_BROWSERS (e.g. "firefox") picks some of them.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");
const puppeteer = require("puppeteer-core");
const { findChromium } = require("./browser.js");

const kChromiumFlags = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];

function findFirefox() {
    if (process.env.ZELTOR_FIREFOX) return process.env.ZELTOR_FIREFOX;
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
        for (const name of ["firefox-esr", "firefox"]) {
            const candidate = path.join(dir, name);
            if (fs.existsSync(candidate)) return candidate;
        }
    }
    throw new Error("no firefox-esr on PATH; set ZELTOR_FIREFOX to one");
}

const kinds = (process.env.ZELTOR_BROWSERS || "chromium firefox").split(/[\s,]+/).filter(Boolean);

// "Shift+Tab" as puppeteer presses it.
async function chord(keyboard, key, press) {
    const keys = key.split("+");
    const last = keys.pop();
    for (const modifier of keys) await keyboard.down(modifier);
    await press(last);
    for (const modifier of keys.reverse()) await keyboard.up(modifier);
}

// Firefox as a phone, the closest it comes without a phone's emulation of its own (WebDriver BiDi
// has no touch override yet): a coarse primary pointer that cannot hover, one touch point, and
// scrollbars over the page as a phone draws them, instead of beside it.
const kFirefoxPhone = { "ui.primaryPointerCapabilities": 1, "ui.allPointerCapabilities": 1,
    "dom.maxtouchpoints.testing.value": 1, "ui.useOverlayScrollbars": 1 };
// Headless Firefox reports no pointer at all; a desktop has a mouse, fine and hovering, as
// headless Chromium reports.
const kFirefoxDesktop = { "ui.primaryPointerCapabilities": 6, "ui.allPointerCapabilities": 6 };
// The page may read back what it put on the clipboard without a paste prompt.
const kFirefoxPrefs = { "dom.events.testing.asyncClipboard": true };

// The fingers on Chromium's touch screen, each by id at x, y in CSS pixels: its DevTools protocol
// takes every event with all the points still down, so a finger missing from one has lifted.
function chromiumTouch(cdp) {
    const down = new Map();
    const send = (type) => cdp.send("Input.dispatchTouchEvent", {
        type, touchPoints: [...down].map(([id, [x, y]]) => ({ id, x, y, radiusX: 4, radiusY: 4, force: 1 })),
    });
    return {
        async press(id, at) {
            down.set(id, at);
            await send("touchStart");
        },
        async move(id, at) {
            down.set(id, at);
            await send("touchMove");
        },
        async lift(id) {
            down.delete(id);
            await send(down.size ? "touchMove" : "touchEnd");
        },
        async cancel() {
            down.clear();
            await send("touchCancel");
        },
    };
}

// WebDriver BiDi's input actions, a touch pointer for each finger. BiDi has no cancel: the page
// is sent the pointercancel a system sends (to where each finger went down), and each cancelled
// finger lifts only when it next goes down (a release the page must then ignore).
async function firefoxTouch(page) {
    const down = new Set();
    const cancelled = new Set();
    const act = (id, actions) => page.mainFrame().browsingContext.performActions([{
        type: "pointer", id: `finger${id}`, parameters: { pointerType: "touch" }, actions,
    }]);
    await page.evaluate(() => {
        window.zeltorFingers = new Map();
        addEventListener("pointerdown", (e) => zeltorFingers.set(e.pointerId, e.target), true);
        for (const type of ["pointerup", "pointercancel"])
            addEventListener(type, (e) => zeltorFingers.delete(e.pointerId), true);
    });
    const at = ([x, y]) => ({ x: Math.round(x), y: Math.round(y) });
    const touching = { width: 8, height: 8, pressure: 1 };
    return {
        async press(id, where) {
            if (cancelled.delete(id)) await act(id, [{ type: "pointerUp", button: 0 }]);
            down.add(id);
            await act(id, [{ type: "pointerMove", ...at(where) }, { type: "pointerDown", button: 0, ...touching }]);
        },
        move: (id, where) => act(id, [{ type: "pointerMove", ...at(where), ...touching }]),
        async lift(id) {
            down.delete(id);
            await act(id, [{ type: "pointerUp", button: 0 }]);
        },
        async cancel() {
            await page.evaluate(() => {
                for (const [pointerId, target] of zeltorFingers)
                    target.dispatchEvent(new PointerEvent("pointercancel", { pointerId, pointerType: "touch", isPrimary: true, bubbles: true }));
            });
            for (const id of down) cancelled.add(id);
            down.clear();
        },
    };
}

// The page's errors, console errors, requests and failed requests into `seen`: Playwright and
// puppeteer name these events and their parts alike.
function watch(page, seen) {
    page.on("pageerror", (error) => seen.errors.push(error.message));
    page.on("console", (message) => message.type() === "error" && seen.errors.push(message.text()));
    page.on("request", (request) => seen.requests.push(request.url()));
    page.on("requestfailed", (request) => seen.failed.push(request.url()));
    page.on("response", (response) => response.status() >= 400 && seen.failed.push(response.url()));
}

// A fresh browser with one page of `viewport` at `ratio`, as a phone with `mobile` (Chromium's
// emulation of one: touch, and the page's viewport meta; Firefox's closest, kFirefoxPhone); `init` (a function, or a list of them run
// in order) runs before every document.
async function openPage(kind, { viewport = { width: 800, height: 600 }, ratio = 1, mobile = false, init = null } = {}) {
    const inits = [init].flat().filter(Boolean);
    const seen = { errors: [], requests: [], failed: [] };
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), `zeltor-${kind}-`));
    const files = fs.mkdtempSync(path.join(os.tmpdir(), "zeltor-files-"));
    let browser;
    let page;
    let driver;
    if (kind === "chromium") {
        browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: kChromiumFlags });
        const context = await browser.newContext({ viewport, deviceScaleFactor: ratio, isMobile: mobile, hasTouch: mobile });
        page = await context.newPage();
        watch(page, seen);
        for (const script of inits) await page.addInitScript(script);
        driver = {
            touch: async () => chromiumTouch(await context.newCDPSession(page)),
            allowClipboard: () => context.grantPermissions(["clipboard-read", "clipboard-write"]),
            press: (key) => page.keyboard.press(key),
            click: (selector) => page.click(selector),
            chooseFile: (selector, file) => page.setInputFiles(selector, file),
            close: () => browser.close(),
        };
    } else {
        browser = await puppeteer.launch({ browser: "firefox", executablePath: findFirefox(), headless: true,
            userDataDir: profile, extraPrefsFirefox: { ...kFirefoxPrefs, ...(mobile ? kFirefoxPhone : kFirefoxDesktop) } });
        page = await browser.newPage();
        await page.setViewport({ ...viewport, deviceScaleFactor: ratio, isMobile: mobile, hasTouch: mobile });
        watch(page, seen);
        for (const script of inits) await page.evaluateOnNewDocument(script);
        driver = {
            touch: () => firefoxTouch(page),
            allowClipboard: async () => {},
            press: (key) => chord(page.keyboard, key, (k) => page.keyboard.press(k)),
            click: (selector) => page.click(selector),
            // A file by its path, or { name, buffer } written to a file of that name first.
            chooseFile: async (selector, file) => {
                let where = file;
                if (typeof file !== "string") {
                    where = path.join(files, file.name);
                    fs.writeFileSync(where, file.buffer);
                }
                await (await page.$(selector)).uploadFile(where);
            },
            close: () => browser.close(),
        };
    }
    return {
        kind,
        seen,
        page,
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        press: driver.press,
        down: (key) => page.keyboard.down(key),
        up: (key) => page.keyboard.up(key),
        click: driver.click,
        focus: (selector) => page.focus(selector),
        mouse: (x, y) => page.mouse.click(x, y),
        chooseFile: driver.chooseFile,
        // The touch screen, for the page loaded now: press(id, [x, y]), move(id, [x, y]), lift(id),
        // cancel() (every finger).
        touch: driver.touch,
        // navigator.clipboard's reads and writes, without asking.
        allowClipboard: driver.allowClipboard,
        // The ids of the elements of `role` whose accessible name is `name`, as the browser's
        // accessibility tree has them.
        byRole: async (role, name) => {
            const found = kind === "chromium"
                ? await page.getByRole(role, { name, exact: true }).elementHandles()
                : await page.$$(`::-p-aria([name="${name}"][role="${role}"])`);
            return Promise.all(found.map((element) => element.evaluate((e) => e.id)));
        },
        value: (selector) => page.evaluate((s) => document.querySelector(s).value, selector),
        disabled: (selector) => page.evaluate((s) => document.querySelector(s).disabled, selector),
        visible: (selector) => page.evaluate((s) => {
            const e = document.querySelector(s);
            return !!e && !e.closest("[hidden]") && e.getClientRects().length > 0;
        }, selector),
        text: (selector) => page.evaluate((s) => document.querySelector(s)?.textContent ?? null, selector),
        screenshot: (file) => page.screenshot({ path: file }),
        close: async () => {
            await driver.close();
            fs.rmSync(profile, { recursive: true, force: true });
            fs.rmSync(files, { recursive: true, force: true });
        },
    };
}

module.exports = { kinds, openPage };
