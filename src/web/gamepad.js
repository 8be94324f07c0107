// Gamepads in the page, through the Gamepad API: on the standard mapping the d-pad and the left
// stick (past its dead zone) hold the arrows, the bottom face button holds the space bar and
// Start holds S; every change is the key the keyboard would give, through the page's one way in
// for the player. The browser tells of pads but not of their moves, so the page reads them once
// an animation frame, and only while a pad is connected: with none, it schedules nothing. While
// the page listens for pads Chromium polls them 250 times a second in its own process, so the
// page listens only while no other input is in use: a key or a touch of the page stops the
// listening, and a few seconds without either start it again (a pad in use keeps it).
"use strict";

(() => {
    // The game's keys (left, up, right, down, space, s), as the core's design names them when
    // the page attaches this input.
    const key = {};
    // Half the stick's travel either side of its middle steers nowhere: worn sticks rest
    // off-centre, and a thumb moving along one axis wanders on the other.
    const kDeadZone = 0.5;
    // The standard mapping's buttons.
    const kBottom = 0;
    const kStart = 9;
    // How long after the last key or touch the page listens for pads again.
    const kOtherInputRest = 5000;
    const kDpadUp = 12;
    const kDpadDown = 13;
    const kDpadLeft = 14;
    const kDpadRight = 15;

    // The keys one pad holds now.
    function keysOf(pad) {
        const pressed = (i) => Boolean(pad.buttons[i] && pad.buttons[i].pressed);
        const x = pad.axes[0] || 0;
        const y = pad.axes[1] || 0;
        const keys = [];
        if (pressed(kDpadLeft) || x <= -kDeadZone) keys.push(key.left);
        if (pressed(kDpadUp) || y <= -kDeadZone) keys.push(key.up);
        if (pressed(kDpadRight) || x >= kDeadZone) keys.push(key.right);
        if (pressed(kDpadDown) || y >= kDeadZone) keys.push(key.down);
        if (pressed(kBottom)) keys.push(key.space);
        if (pressed(kStart)) keys.push(key.s);
        return keys;
    }

    function connectedPads() {
        const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
        return pads.filter((pad) => pad && pad.connected);
    }

    window.zeltorInputs = window.zeltorInputs || [];
    window.zeltorInputs.push((press, keys, keysHeld) => {
        Object.assign(key, keys);
        const root = document.documentElement;
        const down = keysHeld(press);
        let frame = 0;

        function poll() {
            frame = 0;
            const pads = connectedPads();
            const wanted = new Set();
            for (const pad of pads) for (const code of keysOf(pad)) wanted.add(code);
            // In use: the touch controls make way.
            if (down.hold(wanted)) root.dataset.gamepad = "in-use";
            if (pads.length) frame = requestAnimationFrame(poll);
            else if (root.dataset.gamepad) delete root.dataset.gamepad;
        }
        function watch() {
            if (!frame) frame = requestAnimationFrame(poll);
        }
        // The last poll lets go of what the pad held, and stops once none is left.
        function gone() {
            if (frame) cancelAnimationFrame(frame);
            poll();
        }
        let listening = false;
        function listen(on) {
            if (on === listening) return;
            listening = on;
            (on ? addEventListener : removeEventListener)("gamepadconnected", watch);
            (on ? addEventListener : removeEventListener)("gamepaddisconnected", gone);
            // A pad connected before the page was ready, or while it did not listen.
            if (on && connectedPads().length) watch();
        }
        let rest = 0;
        function otherInput() {
            if (frame) return;
            listen(false);
            clearTimeout(rest);
            rest = setTimeout(() => listen(true), kOtherInputRest);
        }
        addEventListener("keydown", otherInput, true);
        addEventListener("pointerdown", otherInput, true);
        // The page listens once its first frame is drawn: a listener starts the browser's pad
        // service, which would hold that frame back by a few milliseconds.
        requestAnimationFrame(() => setTimeout(() => rest || listen(true)));
    });
})();
