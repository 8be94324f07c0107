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

// A fresh browser with one page of `viewport` at `ratio`, as a phone (`mobile`: touch, and the
// page's viewport meta) where the browser emulates one; `init` runs before every document.
async function openPage(kind, { viewport = { width: 800, height: 600 }, ratio = 1, mobile = false, init = null } = {}) {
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
        page.on("pageerror", (error) => seen.errors.push(error.message));
        page.on("console", (message) => message.type() === "error" && seen.errors.push(message.text()));
        page.on("request", (request) => seen.requests.push(request.url()));
        page.on("requestfailed", (request) => seen.failed.push(request.url()));
        page.on("response", (response) => response.status() >= 400 && seen.failed.push(response.url()));
        if (init) await page.addInitScript(init);
        driver = {
            press: (key) => page.keyboard.press(key),
            click: (selector) => page.click(selector),
            chooseFile: (selector, file) => page.setInputFiles(selector, file),
            close: () => browser.close(),
        };
    } else {
        browser = await puppeteer.launch({ browser: "firefox", executablePath: findFirefox(), headless: true,
            userDataDir: profile });
        page = await browser.newPage();
        await page.setViewport({ ...viewport, deviceScaleFactor: ratio, isMobile: mobile, hasTouch: mobile });
        page.on("pageerror", (error) => seen.errors.push(error.message));
        page.on("console", (message) => message.type() === "error" && seen.errors.push(message.text()));
        page.on("request", (request) => seen.requests.push(request.url()));
        page.on("requestfailed", (request) => seen.failed.push(request.url()));
        page.on("response", (response) => response.status() >= 400 && seen.failed.push(response.url()));
        if (init) await page.evaluateOnNewDocument(init);
        driver = {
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
