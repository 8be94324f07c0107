// Headless Chromium for the browser edition's tests and measurements: the chromium found on
// PATH (or in ZELTOR_CHROMIUM), a fresh profile each time, and no traffic of its own.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");

function findChromium() {
    if (process.env.ZELTOR_CHROMIUM) return process.env.ZELTOR_CHROMIUM;
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
        for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
            const candidate = path.join(dir, name);
            try {
                fs.accessSync(candidate, fs.constants.X_OK);
                return candidate;
            } catch {}
        }
    }
    throw new Error("no chromium on PATH; set ZELTOR_CHROMIUM to one");
}

// A browser with its own empty profile, removed again when it closes. Playwright starts it
// with --no-sandbox itself.
// `options` adds to the context's own (a touch screen: { hasTouch: true, isMobile: true }).
async function launch(extraArgs = [], options = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zeltor-chromium-"));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: findChromium(),
        headless: true,
        acceptDownloads: true,
        args: ["--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            ...extraArgs],
        ...options,
    });
    const close = context.close.bind(context);
    context.close = async () => {
        await close();
        fs.rmSync(profile, { recursive: true, force: true });
    };
    return context;
}

module.exports = { launch, findChromium };
