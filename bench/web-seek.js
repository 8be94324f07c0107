// Seeking in the page's replay of a busy 10-minute game, as a player drags the range under the
// window: the time from the range's input event to the seek's state shown (the session played
// again from its seed on the virtual clock, then the boxes and the view brought up to date), in
// headless Chromium. Beside it in the same run, its peer: the runner built to WebAssembly playing
// the same recording through under node. Then the address of a link to a busy minute's game, as
// "Copy a link to this game" makes it (CompressionStream deflate-raw, then base64url).
//   node bench/web-seek.js TEN_MINUTES.zsim ONE_MINUTE.zsim ROUNDS
// Needs make web (build-web/) and the playwright-core of package.json (NODE_PATH=node_modules).
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { open, until } = require("../tests/web/page.js");

const [tenMinutes, oneMinute, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

(async () => {
    const { page, close } = await open();
    try {
        await page.evaluate((script) => zeltorPage.replay("ten-minutes.zsim", script), fs.readFileSync(tenMinutes, "utf8"));
        await until("the viewer", () => page.isVisible("#viewer"));
        await page.click("#replayPause");
        // Each seek as the range's input event, timed in the page around it; the last frame shows
        // with the next animation frame.
        const seek = (fraction) => page.evaluate((fraction) => {
            const range = document.getElementById("replaySeek");
            range.value = String(Math.round(Number(range.max) * fraction));
            const start = performance.now();
            range.dispatchEvent(new Event("input"));
            return performance.now() - start;
        }, fraction);
        const figures = { "on, from the start to the end": [], "back, from the end to 99 %": [],
            "back, from the end to 50 %": [], "back, from the end to 1 %": [] };
        for (let round = 0; round < rounds; round++) {
            await seek(0);
            figures["on, from the start to the end"].push(await seek(1));
            for (const [name, fraction] of [["99", 0.99], ["50", 0.5], ["1", 0.01]]) {
                await seek(1);
                figures[`back, from the end to ${name} %`].push(await seek(fraction));
            }
        }
        const peers = [];
        const wasm = path.join(__dirname, "../build-web/zeltor-sim.js");
        for (let round = 0; round < rounds; round++) {
            const start = process.hrtime.bigint();
            execFileSync("node", [wasm, tenMinutes]);
            peers.push(Number(process.hrtime.bigint() - start) / 1e6);
        }
        console.log(`seek in a ${fs.statSync(tenMinutes).size / 1024 | 0} kB recording of 10 minutes, ${rounds} rounds, ms (median, max):`);
        for (const [name, values] of Object.entries(figures))
            console.log(`  ${name}: ${median(values).toFixed(1)}, ${Math.max(...values).toFixed(1)}`);
        console.log(`  peer, node zeltor-sim.js plays it through (with node's start): ${median(peers).toFixed(1)}, ${Math.max(...peers).toFixed(1)}`);

        const link = await page.evaluate(async (script) => {
            const stream = new Blob([script]).stream().pipeThrough(new CompressionStream("deflate-raw"));
            const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
            let binary = "";
            for (const byte of bytes) binary += String.fromCharCode(byte);
            return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
        }, fs.readFileSync(oneMinute, "utf8"));
        console.log(`a link to a busy minute: ${fs.statSync(oneMinute).size} bytes of recording, ` +
            `${link.length + "#replay=".length} bytes of fragment`);
    } finally {
        await close();
    }
})();
