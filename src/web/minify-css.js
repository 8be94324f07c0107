// node minify-css.js OUTPUT.css INPUT.css...: the style sheets, in their order, as one sheet
// without their comments and the spaces that mean nothing (around braces, semicolons, commas and
// child combinators, after a property's colon), for the page to load; the readable ones stay in
// src/web. It knows only what the page's own style sheets hold: no strings or urls with those
// characters in them.
"use strict";
const fs = require("fs");

const [output, ...inputs] = process.argv.slice(2);
const css = inputs.map((input) => fs.readFileSync(input, "utf8")).join("\n")
    .replace(/\/\*[\s\S]*?\*\//g, "")
    .replace(/\s+/g, " ")
    .replace(/\s*([{};,>])\s*/g, "$1")
    .replace(/:\s+/g, ":")
    .replace(/;}/g, "}")
    .trim();
fs.writeFileSync(output, css + "\n");
