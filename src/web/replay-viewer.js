// The page's replay viewer and its links. Under the window while a replay is shown: Pause (or
// Resume), Step, Slower and Faster buttons, a range input for the time reached and a line saying
// where the replay stands, all reachable with the keyboard, each with its accessible name. Beside
// the recording's buttons: "Copy a link to this game", which puts the recording in the address's
// fragment (deflate-raw, then base64url), so it never reaches a server; opening such a link
// replays it. zeltor.js hands it what it needs through attach(); it keeps no game state.
"use strict";

(() => {
    // The longest fragment a link carries; a longer recording is offered as a file instead.
    const kLongestLink = 64 * 1024;
    // The most a link may unpack to, so that a hostile one cannot fill the memory.
    const kLongestRecording = 16 * 1024 * 1024;
    const kPrefix = "#replay=";
    // What a recording from a link is called in the page's messages.
    const kLinkName = "the link";

    function base64url(bytes) {
        let binary = "";
        for (let i = 0; i < bytes.length; i += 0x8000)
            binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
    }

    function unbase64url(text) {
        if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error("not base64url");
        const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
        return Uint8Array.from(binary, (c) => c.charCodeAt(0));
    }

    // The bytes through a compression or decompression stream, at most `limit` of them out.
    async function through(stream, bytes, limit = Infinity) {
        const writer = stream.writable.getWriter();
        writer.write(bytes).catch(() => {});
        writer.close().catch(() => {});
        const reader = stream.readable.getReader();
        const parts = [];
        let length = 0;
        for (;;) {
            const { done, value } = await reader.read();
            if (done) break;
            length += value.length;
            if (length > limit) {
                reader.cancel().catch(() => {});
                throw new Error("too long");
            }
            parts.push(value);
        }
        const out = new Uint8Array(length);
        let at = 0;
        for (const part of parts) {
            out.set(part, at);
            at += part.length;
        }
        return out;
    }

    async function linkOf(bytes) {
        const packed = await through(new CompressionStream("deflate-raw"), bytes);
        const url = new URL(location.href);
        url.hash = kPrefix.slice(1) + base64url(packed);
        return url.href;
    }

    // The recording a link's fragment holds; a fragment that does not unpack is taken as the
    // bytes it is, so the runner's reader refuses it in the words it has for such a file.
    async function recordingOf(fragment) {
        const text = fragment.slice(kPrefix.length);
        try {
            return await through(new DecompressionStream("deflate-raw"), unbase64url(text),
                kLongestRecording);
        } catch {
            let bytes = text;
            try {
                bytes = decodeURIComponent(text);
            } catch {}
            return new TextEncoder().encode(bytes.slice(0, 256));
        }
    }

    function element(tag, properties, parent) {
        const made = Object.assign(document.createElement(tag), properties);
        parent.append(made);
        return made;
    }

    // `page`: core, now(), raise(event), replay(name, bytes), say(text), text(pointer),
    // replayed() (the bytes being replayed, or null), and the form and recording bar to place
    // the controls by.
    window.zeltorReplayViewer = (page) => {
        const bar = document.createElement("section");
        bar.id = "viewer";
        bar.setAttribute("aria-label", "Replay");
        bar.hidden = true;
        page.form.after(bar);
        const pause = element("button", { type: "button", id: "replayPause", textContent: "Pause" }, bar);
        const step = element("button", { type: "button", id: "replayStep", textContent: "Step" }, bar);
        step.setAttribute("aria-label", "Step one tick");
        const slower = element("button", { type: "button", id: "replaySlower", textContent: "Slower" }, bar);
        const faster = element("button", { type: "button", id: "replayFaster", textContent: "Faster" }, bar);
        const seek = element("input", { type: "range", id: "replaySeek", min: 0, max: 0, step: 1000 }, bar);
        seek.setAttribute("aria-label", "Time in the replay");
        const where = element("span", { id: "replayWhere" }, bar);
        const copy = document.createElement("button");
        copy.type = "button";
        copy.id = "copyLink";
        copy.textContent = "Copy a link to this game";
        page.recordingBar.querySelector("#download").after(copy);

        let status = { shown: false };
        let dragging = false;

        const read = () => JSON.parse(page.text(page.core._zeltor_replay_status(page.now())));
        // Runs one action of the viewer as an event of the window; a line that no longer reads
        // is said as the runner says it.
        const act = (action, value = 0) => page.raise(() => {
            const error = page.text(page.core._zeltor_view_replay(action, value, page.now()));
            if (error) page.say(error);
        });

        pause.addEventListener("click", () => act(status.paused ? 1 : 0));
        step.addEventListener("click", () => act(2));
        slower.addEventListener("click", () => act(3, status.speed - 1));
        faster.addEventListener("click", () => act(3, status.speed + 1));
        seek.addEventListener("pointerdown", () => (dragging = true));
        seek.addEventListener("pointerup", () => (dragging = false));
        seek.addEventListener("input", () => act(4, Number(seek.value) * 1000));

        copy.addEventListener("click", async () => {
            // The player's own game ends its recording here, as a download does.
            const replayed = page.replayed();
            const bytes = replayed || new TextEncoder().encode(page.text(page.core._zeltor_recording(1, page.now())));
            const ends = replayed ? "" : " The recording ends here.";
            const link = await linkOf(bytes);
            const fragment = link.length - link.indexOf("#");
            if (fragment > kLongestLink) {
                page.say(`This game is too long for a link (${Math.ceil(fragment / 1024)} kB of address): ` +
                    (replayed ? "share the recording's file instead." : "download the recording and share the file instead."));
                if (!replayed) document.getElementById("download").focus();
                return;
            }
            window.zeltorLastLink = link;
            try {
                await navigator.clipboard.writeText(link);
                page.say(`A link to this game is on the clipboard (${Math.ceil(fragment / 1024)} kB): ` +
                    `opening it replays the game.${ends}`);
            } catch {
                page.say(`The clipboard refused the link; here it is: ${link}`);
            }
        });

        // Sets an element's property only to a new value; whether it did.
        function put(element, property, value) {
            if (element[property] === value) return false;
            element[property] = value;
            return true;
        }

        return {
            // After every event: the controls show where the replay stands. Each is written only
            // when it changes, and with no replay shown nothing is read but two numbers: a
            // write of the same value still makes the browser work out the page's style again.
            update() {
                const shown = page.core._zeltor_replay_shown() === 1;
                put(copy, "disabled", !shown && page.core._zeltor_replaying() === 1);
                put(bar, "hidden", !shown);
                if (!shown) {
                    if (status.shown) status = { shown: false };
                    return;
                }
                status = read();
                put(pause, "textContent", status.paused ? "Resume" : "Pause");
                put(slower, "disabled", status.speed <= -2);
                put(faster, "disabled", status.speed >= 4);
                put(seek, "max", String(Math.floor(status.length / 1000)));
                if (!dragging) put(seek, "value", String(Math.floor(status.reached / 1000)));
                if (put(where, "textContent", status.text)) seek.setAttribute("aria-valuetext", status.text);
            },
            // Opens the link the page was opened with, if any.
            async open() {
                if (!location.hash.startsWith(kPrefix)) return;
                page.replay(kLinkName, await recordingOf(location.hash));
            },
            linkOf,
        };
    };
})();
