#!/usr/bin/env bash
# Runs one of the page's tests with node's test runner, against the page built in WEB_BUILD.
# Usage: run-page-test.sh TEST.test.js WEB_BUILD NATIVE_ZELTOR_SIM [PATTERN]
# With PATTERN, only the tests whose names it matches (node's --test-name-pattern).
# Exits 77 (skipped) when the page, playwright-core, puppeteer-core, Chromium or Firefox ESR is
# missing: make test brings all.
set -u
test_file=$1
web_build=$2
zeltor_sim=$3
pattern=(${4:+"--test-name-pattern=$4"})
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$web_build/page/index.html" ] || { echo "no $web_build/page/index.html: make web builds it"; exit 77; }
[ -d "$root/node_modules/playwright-core" ] || { echo "no playwright-core: npm ci installs it"; exit 77; }
[ -d "$root/node_modules/puppeteer-core" ] || { echo "no puppeteer-core: npm ci installs it"; exit 77; }
if [ -z "${ZELTOR_FIREFOX:-}" ] && ! command -v firefox-esr >/dev/null && ! command -v firefox >/dev/null; then
    echo "no firefox-esr on PATH (or in ZELTOR_FIREFOX)"
    exit 77
fi
if [ -z "${ZELTOR_CHROMIUM:-}" ] && ! command -v chromium >/dev/null; then
    echo "no chromium on PATH (or in ZELTOR_CHROMIUM)"
    exit 77
fi
# No terminal and no standard input; a session of its own, so nothing it starts outlives it.
NODE_PATH="$root/node_modules" ZELTOR_WEB_BUILD="$web_build" ZELTOR_SIM="$zeltor_sim" \
    exec setsid node --test "${pattern[@]}" "$test_file" </dev/null
