// node minify-css.js INPUT.css OUTPUT.css: the style sheet without its comments and the spaces
// that mean nothing (around braces, semicolons, commas and child combinators, after a property's
// colon), for the page to load; the readable one stays in src/web. It knows only what the page's
// own style sheets hold: no strings or urls with those characters in them.
"use strict";
const fs = require("fs");

const [input, output] = process.argv.slice(2);
const css = fs.readFileSync(input, "utf8")
    .replace(/\/\*[\s\S]*?\*\//g, "")
    .replace(/\s+/g, " ")
    .replace(/\s*([{};,>])\s*/g, "$1")
    .replace(/:\s+/g, ":")
    .replace(/;}/g, "}")
    .trim();
fs.writeFileSync(output, css + "\n");
