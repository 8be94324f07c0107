// The page draws every picture with the stored bitmap's pixels: the run-length encoded copies,
// decoded by the browser from their files over http and from their disk copy's bytes from disk,
// give each pixel its palette colour at its place (a row read the wrong way up, a run one pixel
// short or a palette entry's bytes swapped all show). In Chromium and in Firefox ESR.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { kinds, openPage } = require("./browsers.js");
const { pageFolder, serve, until } = require("./page.js");

const kAssets = path.join(__dirname, "../../assets");

// The stored bitmap (8 bits a pixel, uncompressed, the bottom row first) as RGBA rows, top first.
function storedPixels(name) {
    const bmp = fs.readFileSync(path.join(kAssets, `${name}.bmp`));
    const offset = bmp.readUInt32LE(10);
    const width = bmp.readInt32LE(18);
    const height = bmp.readInt32LE(22);
    assert.equal(bmp.readUInt16LE(28), 8, `${name}: 8 bits a pixel`);
    const stride = (width + 3) & ~3;
    const rgba = Buffer.alloc(4 * width * height);
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            const entry = 54 + 4 * bmp[offset + (height - 1 - y) * stride + x];
            rgba.set([bmp[entry + 2], bmp[entry + 1], bmp[entry], 255], 4 * (y * width + x));
        }
    }
    return { width, height, rgba };
}

// Every picture of the page drawn on a canvas of its size, read back as base64 RGBA.
function drawnPixels() {
    const out = {};
    for (const name of zeltorPage.design().pictures) {
        const picture = zeltorPage.picture(name);
        const canvas = document.createElement("canvas");
        canvas.width = picture.width;
        canvas.height = picture.height;
        const context = canvas.getContext("2d");
        context.drawImage(picture, 0, 0);
        const bytes = context.getImageData(0, 0, canvas.width, canvas.height).data;
        let binary = "";
        for (let i = 0; i < bytes.length; i += 0x8000)
            binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        out[name] = { width: canvas.width, height: canvas.height, rgba: btoa(binary) };
    }
    return out;
}

for (const kind of kinds) test(`${kind}: every picture has the stored bitmap's pixels`, { timeout: 300_000 }, async () => {
    const server = await serve();
    for (const url of [server.url, "file://" + path.join(pageFolder, "index.html")]) {
    const handle = await openPage(kind);
    try {
        await handle.goto(url);
        await until("the page", () => handle.evaluate(() => document.documentElement.dataset.ready === "true"));
        const drawn = await handle.evaluate(drawnPixels);
        const names = Object.keys(drawn);
        assert.deepEqual(names.slice().sort(), fs.readdirSync(kAssets).filter((f) => f.endsWith(".bmp"))
            .map((f) => f.slice(0, -4)).sort(), "the pictures");
        for (const name of names) {
            const stored = storedPixels(name);
            const { width, height } = drawn[name];
            assert.deepEqual({ width, height }, { width: stored.width, height: stored.height }, name);
            const rgba = Buffer.from(drawn[name].rgba, "base64");
            const wrong = [];
            for (let i = 0; i < rgba.length && wrong.length < 5; i += 4) {
                if (rgba.compare(stored.rgba, i, i + 4, i, i + 4) === 0) continue;
                const at = i / 4;
                wrong.push(`(${at % width}, ${Math.floor(at / width)}): ${[...rgba.subarray(i, i + 4)]} ` +
                    `for ${[...stored.rgba.subarray(i, i + 4)]}`);
            }
            assert.deepEqual(wrong, [], `${name}'s pixels from ${url}`);
        }
        assert.deepEqual(handle.seen.errors, []);
    } finally {
        await handle.close();
    }
    }
    server.close();
});
