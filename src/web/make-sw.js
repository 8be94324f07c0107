// node make-sw.js PAGE-FOLDER: writes PAGE-FOLDER/sw.js, the service worker that keeps the page's
// files for offline play, in a cache named by a hash of their contents: a new build has a new
// name, so the browser installs it on the next visit and drops the old cache. Every file of the
// folder and of its folders is kept but the worker itself and the copies that only a page opened
// from disk reads (zeltor-core.wasm.js, zeltor-pictures.bmp.js: a worker never runs there).
// sw.js is rewritten only when it changes.
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");

const folder = process.argv[2];
// The folder's files by their addresses within it, "pictures/ship.bmp" for one in a folder.
function filesOf(at) {
    return fs.readdirSync(path.join(folder, at), { withFileTypes: true }).flatMap((entry) => {
        const address = at ? `${at}/${entry.name}` : entry.name;
        return entry.isDirectory() ? filesOf(address) : entry.isFile() ? [address] : [];
    });
}
const files = filesOf("").filter((name) => name !== "sw.js" && !/\.(wasm|bmp)\.js$/.test(name)).sort();
const hash = crypto.createHash("sha256");
for (const name of files) hash.update(name + "\0").update(fs.readFileSync(path.join(folder, name)));
const cache = "zeltor-" + hash.digest("hex").slice(0, 16);

const worker = `// Zeltor's page offline: made at build time by make-sw.js.
"use strict";
const kCache = ${JSON.stringify(cache)};
const kFiles = ${JSON.stringify(["./", ...files])};

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

// The new build's cache replaces every older one.
self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name.startsWith("zeltor-") && name !== kCache)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The page's own files from the cache, anything else from the network.
self.addEventListener("fetch", (event) => {
    const url = new URL(event.request.url);
    if (event.request.method !== "GET" || url.origin !== location.origin) return;
    event.respondWith(caches.open(kCache)
        .then((cache) => cache.match(event.request, { ignoreSearch: true }))
        .then((kept) => kept || fetch(event.request)));
});
`;
const output = path.join(folder, "sw.js");
if (!fs.existsSync(output) || fs.readFileSync(output, "utf8") !== worker) fs.writeFileSync(output, worker);
