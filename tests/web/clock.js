// A clock of the test's own for the page, the same in every browser: installed before the page's
// first script (browsers.js's `init`), it stands in for performance.now, Date.now, the timers and
// the animation frames, and stands still until the test moves it on with runFor. Timers then run
// in the order of their due times (those due together in the order they were set), animation
// frames at 60 Hz of the clock's time, and a seeded game takes the same path however busy the
// machine and whichever the browser.
"use strict";

// Runs in the page, before any of its scripts: window.zeltorClock.runFor(ms) moves the clock on.
function installClock() {
    const kFrame = 1000 / 60;
    const start = Date.now();
    const post = (() => {
        // A task of the browser's own between two callbacks, so that what a callback left to its
        // promises runs before the next one, as between two real tasks.
        const channel = new MessageChannel();
        const waiting = [];
        channel.port1.onmessage = () => waiting.shift()();
        return () => new Promise((resolve) => {
            waiting.push(resolve);
            channel.port2.postMessage(0);
        });
    })();
    let now = 0;
    let nextId = 1;
    let order = 0;
    let frameAt = kFrame;
    // The first frame after `time`, on the 60 Hz grid from 0.
    const frameAfter = (time) => {
        let i = Math.floor(time / kFrame);
        while (i * kFrame <= time) ++i;
        return i * kFrame;
    };
    // A callback that throws is reported, as the browser reports it, and the clock goes on.
    const call = (callback, ...args) => {
        try {
            callback(...args);
        } catch (error) {
            queueMicrotask(() => {
                throw error;
            });
        }
    };
    const timers = new Map(); // id: { at, order, callback, args, every }
    const frames = new Map(); // id: callback, for the next frame

    const setTimer = (every) => (callback, delay = 0, ...args) => {
        const id = nextId++;
        const wait = Math.max(0, Number(delay) || 0);
        timers.set(id, { at: now + wait, order: order++, callback, args, every: every ? Math.max(1, wait) : 0 });
        return id;
    };
    const clear = (id) => void timers.delete(id);
    window.setTimeout = setTimer(false);
    window.setInterval = setTimer(true);
    window.clearTimeout = clear;
    window.clearInterval = clear;
    window.requestAnimationFrame = (callback) => {
        const id = nextId++;
        if (frames.size === 0) frameAt = frameAfter(now);
        frames.set(id, callback);
        return id;
    };
    window.cancelAnimationFrame = (id) => void frames.delete(id);
    performance.now = () => now;
    Date.now = () => start + now;

    // The earliest due timer, if any is due by `until`.
    function nextTimer(until) {
        let first = null;
        for (const [id, timer] of timers) {
            if (timer.at > until) continue;
            if (!first || timer.at < first[1].at || (timer.at === first[1].at && timer.order < first[1].order))
                first = [id, timer];
        }
        return first;
    }

    window.zeltorClock = {
        now: () => now,
        // Moves the clock on by `ms`, running every timer and frame that falls due on the way,
        // each at its own time; resolves once all have run.
        async runFor(ms) {
            const until = now + ms;
            for (;;) {
                const timer = nextTimer(until);
                const frame = frames.size > 0 && frameAt <= until;
                if (!timer && !frame) break;
                if (timer && (!frame || timer[1].at <= frameAt)) {
                    const [id, { at, callback, args, every }] = timer;
                    now = Math.max(now, at);
                    if (every) timer[1].at = now + every;
                    else timers.delete(id);
                    if (typeof callback === "function") call(callback, ...args);
                } else {
                    now = Math.max(now, frameAt);
                    const due = [...frames.values()];
                    frames.clear();
                    for (const callback of due) call(callback, now);
                }
                await post();
            }
            now = until;
        },
    };
}

// Moves the clock of the page behind `handle` (browsers.js's) on by `ms`.
const runFor = (handle, ms) => handle.evaluate((ms) => window.zeltorClock.runFor(ms), ms);

module.exports = { installClock, runFor };
