// node embed-core.js CORE.wasm OUTPUT.js: writes a script that gives the page the core's bytes,
// base64-encoded, as window.zeltorCoreWasm, for a page opened from disk, where the browser
// fetches no file beside it. The page decodes them itself (nothing is fetched from a data: URL).
"use strict";
const fs = require("fs");

const [input, output] = process.argv.slice(2);
fs.writeFileSync(output, "// zeltor-core.wasm for a page opened from disk, made at build time.\n" +
    `window.zeltorCoreWasm = "${fs.readFileSync(input).toString("base64")}";\n`);
