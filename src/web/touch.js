// Touch controls beside the window, for a phone or a tablet: a d-pad that holds the arrows
// (two at once on a diagonal, and the thumb may slide from one direction to another), a fire
// button for the space bar and a start button for S. Every press is the key the keyboard would
// give, through the page's one way in for the player, so the game and its recordings cannot
// tell them apart. Shown where the primary pointer is coarse or the device can touch, hidden
// while a gamepad is in use; several fingers at once each hold their own control.
"use strict";

(() => {
    // The game's keys (left, up, right, down, space, s), as the core's design names them when
    // the page attaches this input.
    const key = {};
    // The d-pad's middle, as a share of its radius, steers nowhere: a resting thumb.
    const kPadDeadZone = 0.2;

    // The arrows a point of the d-pad holds, x and y from its middle as shares of its radius:
    // eight sectors of 45 degrees, so the diagonals hold two.
    function arrowsAt(x, y) {
        if (Math.hypot(x, y) < kPadDeadZone) return [];
        const sector = Math.round(Math.atan2(y, x) / (Math.PI / 4));
        // From the right, clockwise on the screen (y grows downwards).
        const bySector = {
            0: [key.right], 1: [key.right, key.down], 2: [key.down], 3: [key.down, key.left],
            4: [key.left], "-4": [key.left], "-3": [key.left, key.up], "-2": [key.up], "-1": [key.up, key.right],
        };
        return bySector[sector];
    }

    function build(held) {
        const panel = document.createElement("div");
        panel.id = "touchControls";
        panel.hidden = true;
        panel.setAttribute("aria-hidden", "true");

        const pad = document.createElement("div");
        pad.id = "touchPad";
        pad.className = "touch-control";
        for (const [name, label] of [["up", "▲"], ["left", "◀"], ["right", "▶"], ["down", "▼"]]) {
            const mark = document.createElement("span");
            mark.className = `touch-arrow touch-${name}`;
            mark.textContent = label;
            pad.append(mark);
        }
        const buttons = document.createElement("div");
        buttons.id = "touchButtons";
        const fire = document.createElement("div");
        fire.id = "touchFire";
        fire.className = "touch-control touch-button";
        fire.textContent = "FIRE";
        const start = document.createElement("div");
        start.id = "touchStart";
        start.className = "touch-control touch-button";
        start.textContent = "START";
        buttons.append(start, fire);
        panel.append(pad, buttons);

        // Which keys each finger holds, by pointer; a key is down while any finger holds it.
        const fingers = new Map();
        const down = held;
        function update() {
            const wanted = new Set();
            for (const keys of fingers.values()) for (const code of keys) wanted.add(code);
            down.hold(wanted);
            pad.dataset.holding = [key.left, key.up, key.right, key.down].filter((c) => down.has(c)).join(" ");
            fire.classList.toggle("held", down.has(key.space));
            start.classList.toggle("held", down.has(key.s));
        }
        function padKeys(e) {
            const box = pad.getBoundingClientRect();
            const radius = box.width / 2;
            return arrowsAt((e.clientX - box.left - radius) / radius, (e.clientY - box.top - box.height / 2) / radius);
        }
        function follow(element, keysOf) {
            element.addEventListener("pointerdown", (e) => {
                e.preventDefault();
                // Its moves and its release come here even once the finger leaves the control.
                element.setPointerCapture?.(e.pointerId);
                fingers.set(e.pointerId, keysOf(e));
                update();
            });
            element.addEventListener("pointermove", (e) => {
                if (!fingers.has(e.pointerId)) return;
                fingers.set(e.pointerId, keysOf(e));
                update();
            });
            const lift = (e) => {
                if (!fingers.delete(e.pointerId)) return;
                update();
            };
            // A cancelled touch (the system took it: a call, a gesture) lets go as a release.
            for (const type of ["pointerup", "pointercancel", "lostpointercapture"])
                element.addEventListener(type, lift);
            element.addEventListener("contextmenu", (e) => e.preventDefault());
        }
        follow(pad, padKeys);
        follow(fire, () => [key.space]);
        follow(start, () => [key.s]);
        // Hidden, or the page put away: nothing stays held.
        const releaseAll = () => {
            fingers.clear();
            update();
        };
        return { panel, releaseAll };
    }

    // A device whose primary pointer is coarse, or that can touch at all.
    const coarse = matchMedia("(pointer: coarse)");
    const canTouch = () => coarse.matches || navigator.maxTouchPoints > 0;

    window.zeltorInputs = window.zeltorInputs || [];
    window.zeltorInputs.push((press, keys, keysHeld) => {
        Object.assign(key, keys);
        const { panel, releaseAll } = build(keysHeld(press));
        // Into the slot the page leaves for it, if any; otherwise after the window.
        const slot = document.getElementById("touchSlot");
        if (slot) slot.append(panel);
        else document.getElementById("frmZeltor").after(panel);
        const root = document.documentElement;
        function show() {
            const shown = canTouch() && root.dataset.gamepad !== "in-use";
            if (panel.hidden === !shown) return;
            if (!shown) releaseAll();
            panel.hidden = !shown;
            root.classList.toggle("touch-controls", shown);
            portrait();
        }
        // The controls below the window in portrait, on either side in landscape; the page then
        // fits the window into the room they leave (shell.js's fit, which reads the body's
        // padding).
        function portrait() {
            root.classList.toggle("touch-portrait", root.clientHeight >= root.clientWidth);
            window.zeltorShell?.fit();
        }
        coarse.addEventListener("change", show);
        addEventListener("resize", portrait);
        // A finger on the screen shows the controls again after a gamepad.
        addEventListener("pointerdown", (e) => {
            if (e.pointerType !== "touch" || root.dataset.gamepad !== "in-use") return;
            delete root.dataset.gamepad;
            show();
        }, true);
        new MutationObserver(show).observe(root, { attributes: true, attributeFilter: ["data-gamepad"] });
        addEventListener("blur", releaseAll);
        document.addEventListener("visibilitychange", () => {
            if (document.hidden) releaseAll();
        });
        show();
    });
})();
