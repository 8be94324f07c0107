#!/usr/bin/python3
"""What a screen reader can do to the three score boxes of the running game over AT-SPI: read
them, and not rewrite them. Each box must report read-only and not editable, offer no
EditableText interface, and show the same text after a SetTextContents and an InsertText sent
to it all the same (Qt's bridge answers such a call true whatever the box does with it).
Run on the session bus the game uses; prints one line a box, exits 1 on the first fault."""

import sys
import time

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"
TEXT = "org.a11y.atspi.Text"
EDITABLE_TEXT = "org.a11y.atspi.EditableText"
STATE_EDITABLE = 7
STATE_READ_ONLY = 43
BOXES = ("HIGH SCORE", "SCORE", "LEFT")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


session = dbus.SessionBus()
address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(
    dbus_interface="org.a11y.Bus")
bus = dbus.bus.BusConnection(str(address))


def proxy(ref):
    return bus.get_object(ref[0], ref[1], introspect=False)


def children(ref):
    return [(str(name), str(path)) for name, path in
            proxy(ref).GetChildren(dbus_interface=ACCESSIBLE)]


def name_of(ref):
    return str(proxy(ref).Get(ACCESSIBLE, "Name",
                              dbus_interface="org.freedesktop.DBus.Properties"))


def text_boxes():
    """The game's text boxes by their names, once the game has shown them."""
    found = {}
    pending = [app for app in children(("org.a11y.atspi.Registry",
                                        "/org/a11y/atspi/accessible/root"))
               if name_of(app) == "zeltor"]
    while pending:
        ref = pending.pop()
        if str(proxy(ref).GetRoleName(dbus_interface=ACCESSIBLE)) == "text":
            found[name_of(ref)] = ref
        pending.extend(children(ref))
    return found


deadline = time.monotonic() + 60
boxes = {}
while time.monotonic() < deadline:
    try:
        boxes = text_boxes()
    except dbus.DBusException:
        boxes = {}
    if all(name in boxes for name in BOXES):
        break
    time.sleep(0.2)
else:
    fail("the game's boxes never reached the accessibility bus: %s" % sorted(boxes))


def attempt(call):
    try:
        call()
    except dbus.DBusException:
        pass


for name in BOXES:
    box = proxy(boxes[name])
    words = box.GetState(dbus_interface=ACCESSIBLE)
    states = {bit for bit in range(64) if int(words[bit // 32]) >> (bit % 32) & 1}
    if STATE_EDITABLE in states:
        fail(name + " reports editable")
    if STATE_READ_ONLY not in states:
        fail(name + " does not report read-only")
    interfaces = [str(i) for i in box.GetInterfaces(dbus_interface=ACCESSIBLE)]
    if EDITABLE_TEXT in interfaces:
        fail(name + " offers " + EDITABLE_TEXT)

    shown = str(box.GetText(0, -1, dbus_interface=TEXT))
    attempt(lambda: box.SetTextContents("zzabc", dbus_interface=EDITABLE_TEXT))
    attempt(lambda: box.InsertText(0, "zz", 2, dbus_interface=EDITABLE_TEXT))
    after = str(box.GetText(0, -1, dbus_interface=TEXT))
    if after != shown:
        fail('%s showed "%s", after the edits "%s"' % (name, shown, after))
    print('%s: "%s", read-only, edits refused' % (name, shown))
