#!/usr/bin/env -S python3 -B
"""End-to-end test: what the built viewer tells the window manager about its main window.

Usage: window_rules_test.py --executable PATH --output DIR
The main window's icon name (the label of task bars and window lists) is the application
title, in both the EWMH and the ICCCM property, and the window asks for no minimum size: the
window manager lets the user shrink it below the size of its menu bar and tabs.
Exit code 0 when every check holds, 1 when one fails, 77 when the X tools are missing and
cannot be installed.
"""

import argparse
import re
import sys

from viewer import APPLICATION_TITLE, Viewer
from xsession import StepFailure, run_in_session, wait_until

# Narrower and lower than the menu bar and the tab row need.
SMALL_CLIENT_SIZE = (60, 20)
RESIZE_TIMEOUT = 5


def text_property(session, window, name):
    """The text of a window property as xprop prints it (quotes removed), or None when unset."""
    output = session.run(["xprop", "-id", str(window.id), name]).stdout.decode("utf-8", "replace")
    match = re.fullmatch(rf'{name}\([A-Z0-9_]+\) = "(.*)"\n', output)
    return match.group(1) if match else None


def check_icon_names(session, window):
    for name in ("_NET_WM_ICON_NAME", "WM_ICON_NAME"):
        value = text_property(session, window, name)
        if value != APPLICATION_TITLE:
            raise StepFailure(f"{name} is {value!r}, not the application title {APPLICATION_TITLE!r}")
        print(f"   {name} = {value!r}")


def check_no_minimum_size(session, window):
    hints = session.run(["xprop", "-id", str(window.id), "WM_NORMAL_HINTS"]).stdout.decode()
    if "minimum size" in hints:
        raise StepFailure(f"the window asks for a minimum size:\n{hints}")
    width, height = SMALL_CLIENT_SIZE
    session.run(["xdotool", "windowsize", str(window.id), str(width), str(height)])
    wait_until(lambda: window.client_geometry()[2:] == SMALL_CLIENT_SIZE, RESIZE_TIMEOUT,
               f"the window to take the size {width} x {height}")


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--executable", required=True)
    parser.add_argument("--output", required=True, help="folder for the logs")
    return parser.parse_args()


def main():
    args = parse_arguments()

    def check(session, _work):
        viewer = Viewer(session, args.executable, "orlivex.log")
        check_icon_names(session, viewer.window)
        check_no_minimum_size(session, viewer.window)
        print("the icon names and the size hints hold")

    return run_in_session(args.output, "window-rules-work", check)


if __name__ == "__main__":
    sys.exit(main())
