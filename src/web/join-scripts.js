// node join-scripts.js OUTPUT.js GLUE.js PART.js...: the page's one script, which the browser
// fetches and runs in one go: the core's glue as it is (its factory, createZeltorCore, a global),
// then each part in its order, each in a function of its own so that its "use strict" still
// holds for it alone.
"use strict";
const fs = require("fs");

const [output, glue, ...parts] = process.argv.slice(2);
const text = [fs.readFileSync(glue, "utf8").trim()]
    .concat(parts.map((part) => `(function(){${fs.readFileSync(part, "utf8").trim()}\n})();`))
    .join("\n");
fs.writeFileSync(output, text + "\n");
