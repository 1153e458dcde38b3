#!/usr/bin/python3
"""Waits until the window manager on $DISPLAY manages new windows, and says so.

usage: wm_ready.py LIMIT_SECONDS
openbox announces itself (_NET_SUPPORTING_WM_CHECK) before it handles its first map request, and
a window mapped in between can stay unmapped for ever: SDL then waits for ever for the game's
window to be shown. So a window of our own is mapped and watched until the window manager lists
it among its clients, then destroyed. Exits 1 when that does not happen within the limit.
"""
import sys
import time

from Xlib import X, display


def main():
    limit = float(sys.argv[1])
    d = display.Display()
    root = d.screen().root
    clients = d.intern_atom("_NET_CLIENT_LIST")
    probe = root.create_window(0, 0, 16, 16, 0, X.CopyFromParent)
    probe.set_wm_name("window manager probe")
    probe.map()
    d.flush()
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        listed = root.get_full_property(clients, X.AnyPropertyType)
        if listed is not None and probe.id in listed.value:
            probe.destroy()
            d.flush()
            return 0
        time.sleep(0.1)
    print("the window manager did not take a new window in %g s" % limit, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
