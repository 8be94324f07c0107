// node make-icons.js ICON.ico PAGE-FOLDER: writes the PNGs that let the page be added to a home
// screen, made from the window's own icon: every PNG that PAGE-FOLDER/manifest.webmanifest lists,
// and apple-touch-icon.png (180 x 180) for iOS. The icon's richest image is enlarged by the
// largest whole multiple that fits, each pixel repeated (pixel art stays sharp), and centred:
// - purpose "any": on a transparent ground, as the desktop's icons are;
// - purpose "maskable": on the manifest's background_color, with every pixel of the picture in
//   the circle of 40 % of the side around the centre that any mask leaves whole;
// - the apple-touch-icon: on the background colour too, since iOS shows no transparency.
// Each file is rewritten only when its bytes change.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const kAppleTouchIcon = { src: "apple-touch-icon.png", side: 180 };
// The radius of the circle a mask may not cut, as a share of the side.
const kSafeRadius = 0.4;

// The image of a .ico file with the most pixels, then the most colours: { side, rgba } with its
// rows top first and alpha 0 wherever the mask lets the screen through.
function readIco(bytes) {
    if (bytes.length < 6 || bytes.readUInt16LE(0) !== 0 || bytes.readUInt16LE(2) !== 1)
        throw new Error("not an icon file");
    const entries = [];
    for (let i = 0; i < bytes.readUInt16LE(4); ++i) {
        const at = 6 + 16 * i;
        entries.push({ side: bytes[at] || 256, offset: bytes.readUInt32LE(at + 12),
            bits: bytes.readUInt16LE(bytes.readUInt32LE(at + 12) + 14) });
    }
    const best = entries.reduce((a, b) => (b.side > a.side || (b.side === a.side && b.bits > a.bits) ? b : a));
    const { side, offset, bits } = best;
    const header = bytes.readUInt32LE(offset);
    if (bytes.readInt32LE(offset + 4) !== side || bytes.readInt32LE(offset + 8) !== 2 * side ||
        ![1, 4, 8].includes(bits) || bytes.readUInt32LE(offset + 16) !== 0)
        throw new Error(`an icon image of ${side} pixels that is not a plain palette bitmap`);
    const colours = bytes.readUInt32LE(offset + 32) || 1 << bits;
    const palette = offset + header;
    const stride = (bits * side + 31) >> 5 << 2;
    const xor = palette + 4 * colours;
    const and = xor + stride * side;
    const maskStride = (side + 31) >> 5 << 2;
    if (and + maskStride * side > bytes.length) throw new Error("the icon file is cut short");
    const rgba = Buffer.alloc(side * side * 4);
    for (let y = 0; y < side; ++y) {
        const row = side - 1 - y; // stored bottom first
        for (let x = 0; x < side; ++x) {
            const bit = x * bits;
            const index = (bytes[xor + row * stride + (bit >> 3)] >> (8 - bits - (bit & 7))) & ((1 << bits) - 1);
            const clear = (bytes[and + row * maskStride + (x >> 3)] >> (7 - (x & 7))) & 1;
            const out = 4 * (y * side + x);
            rgba[out] = bytes[palette + 4 * index + 2];
            rgba[out + 1] = bytes[palette + 4 * index + 1];
            rgba[out + 2] = bytes[palette + 4 * index];
            rgba[out + 3] = clear ? 0 : 255;
        }
    }
    return { side, rgba };
}

// The largest whole multiple of the picture that `fits(scale, offset)` in `side`, and where it goes.
function placement(icon, side, fits) {
    for (let scale = Math.floor(side / icon.side); scale >= 1; --scale) {
        const offset = Math.floor((side - scale * icon.side) / 2);
        if (fits(scale, offset)) return { scale, offset };
    }
    throw new Error(`the icon does not fit in ${side} pixels`);
}

// Whether every shown pixel of the picture, enlarged by `scale` at `offset`, lies in the circle
// no mask cuts.
function inSafeZone(icon, side, scale, offset) {
    const centre = side / 2;
    const radius = kSafeRadius * side;
    for (let y = 0; y < icon.side; ++y) {
        for (let x = 0; x < icon.side; ++x) {
            if (icon.rgba[4 * (y * icon.side + x) + 3] === 0) continue;
            // The pixel's corner farthest from the centre.
            const dx = Math.max(Math.abs(offset + x * scale - centre), Math.abs(offset + (x + 1) * scale - centre));
            const dy = Math.max(Math.abs(offset + y * scale - centre), Math.abs(offset + (y + 1) * scale - centre));
            if (dx * dx + dy * dy > radius * radius) return false;
        }
    }
    return true;
}

// The picture enlarged into a `side`-pixel square of `ground` (RGBA), as RGBA rows top first.
function render(icon, side, ground, safe) {
    const { scale, offset } = placement(icon, side, (s, o) => !safe || inSafeZone(icon, side, s, o));
    const out = Buffer.alloc(side * side * 4);
    for (let y = 0; y < side; ++y) {
        for (let x = 0; x < side; ++x) {
            const sx = Math.floor((x - offset) / scale);
            const sy = Math.floor((y - offset) / scale);
            const inside = x >= offset && y >= offset && sx < icon.side && sy < icon.side;
            const from = inside ? 4 * (sy * icon.side + sx) : -1;
            const pixel = from >= 0 && icon.rgba[from + 3] !== 0 ? icon.rgba.subarray(from, from + 4) : ground;
            pixel.copy(out, 4 * (y * side + x));
        }
    }
    return out;
}

function chunk(type, data) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, "latin1");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(zlib.crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
}

// RGBA rows as a PNG of 8-bit palette indexes (the picture has few colours), with the
// transparency of each palette entry when any is not opaque.
function encodePng(rgba, side) {
    const colours = new Map();
    const rows = Buffer.alloc(side * (side + 1));
    for (let y = 0; y < side; ++y) {
        rows[y * (side + 1)] = 0; // no filter: each row repeats the one `scale` above it
        for (let x = 0; x < side; ++x) {
            const key = rgba.readUInt32BE(4 * (y * side + x));
            if (!colours.has(key)) colours.set(key, colours.size);
            rows[y * (side + 1) + 1 + x] = colours.get(key);
        }
    }
    if (colours.size > 256) throw new Error("more than 256 colours");
    const keys = [...colours.keys()];
    const plte = Buffer.alloc(3 * keys.length);
    keys.forEach((key, i) => plte.writeUIntBE(key >>> 8, 3 * i, 3));
    const alpha = Buffer.from(keys.map((key) => key & 0xff));
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(side, 0);
    ihdr.writeUInt32BE(side, 4);
    ihdr.set([8, 3, 0, 0, 0], 8); // 8 bits, palette, deflate, no filter choice, no interlace
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk("IHDR", ihdr),
        chunk("PLTE", plte),
        ...(alpha.every((a) => a === 255) ? [] : [chunk("tRNS", alpha)]),
        chunk("IDAT", zlib.deflateSync(rows, { level: 9 })),
        chunk("IEND", Buffer.alloc(0)),
    ]);
}

function colour(hex) {
    const match = /^#([0-9a-f]{6})$/i.exec(hex || "");
    if (!match) throw new Error(`background_color ${hex} is not #rrggbb`);
    return Buffer.from(match[1] + "ff", "hex");
}

function main() {
    const [icoPath, folder] = process.argv.slice(2);
    if (!icoPath || !folder) throw new Error("usage: node make-icons.js ICON.ico PAGE-FOLDER");
    const icon = readIco(fs.readFileSync(icoPath));
    const manifest = JSON.parse(fs.readFileSync(path.join(folder, "manifest.webmanifest"), "utf8"));
    const background = colour(manifest.background_color);
    const clear = Buffer.alloc(4);
    const wanted = [{ ...kAppleTouchIcon, ground: background, safe: false }];
    for (const entry of manifest.icons || []) {
        if (entry.type !== "image/png") continue;
        const match = /^(\d+)x\1$/.exec(entry.sizes || "");
        if (!match) throw new Error(`${entry.src}: sizes ${entry.sizes} is not one square size`);
        const maskable = (entry.purpose || "any") === "maskable";
        if (!maskable && (entry.purpose || "any") !== "any")
            throw new Error(`${entry.src}: purpose ${entry.purpose} is neither any nor maskable`);
        wanted.push({ src: entry.src, side: Number(match[1]), ground: maskable ? background : clear, safe: maskable });
    }
    for (const { src, side, ground, safe } of wanted) {
        const png = encodePng(render(icon, side, ground, safe), side);
        const output = path.join(folder, src);
        if (!fs.existsSync(output) || !fs.readFileSync(output).equals(png)) fs.writeFileSync(output, png);
    }
}

try {
    main();
} catch (error) {
    console.error(`make-icons.js: ${error.message}`);
    process.exit(1);
}
