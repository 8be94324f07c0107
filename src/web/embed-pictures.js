// node embed-pictures.js OUTPUT PICTURE.bmp...: writes a script that gives the page each picture's
// file bytes, base64-encoded, by its name without the extension (window.zeltorPictures.ship).
// The page decodes them itself, so it reads nothing beside its own scripts and plays from disk.
"use strict";
const fs = require("fs");
const path = require("path");

const [output, ...pictures] = process.argv.slice(2);
const entries = pictures.map(
    (file) => `  ${JSON.stringify(path.basename(file, ".bmp"))}: "${fs.readFileSync(file).toString("base64")}"`);
fs.writeFileSync(output, `// The game's pictures, made from assets/*.bmp at build time.\n` +
    `window.zeltorPictures = {\n${entries.join(",\n")}\n};\n`);
