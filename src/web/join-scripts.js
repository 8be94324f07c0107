// node join-scripts.js OUTPUT.js GLUE.js PART.js...: the page's one script, which the browser
// fetches and runs in one go: the core's glue as it is (its factory, createZeltorCore, a global),
// then each part in its order, each in a function of its own so that its "use strict" still
// holds for it alone. A part that does not parse (a name declared twice, which the minifier lets
// through) fails the build here, by its file's name, rather than the page in every browser.
"use strict";
const fs = require("fs");
const vm = require("vm");

const [output, glue, ...parts] = process.argv.slice(2);
const parsed = (file, source) => {
    try {
        new vm.Script(source, { filename: file });
    } catch (error) {
        console.error(`join-scripts: ${file}: ${error.message}`);
        process.exit(1);
    }
    return source;
};
const text = [parsed(glue, fs.readFileSync(glue, "utf8").trim())]
    .concat(parts.map((part) => parsed(part, `(function(){${fs.readFileSync(part, "utf8").trim()}\n})();`)))
    .join("\n");
fs.writeFileSync(output, text + "\n");
