#!/usr/bin/env -S python3 -B
"""Makes the README's picture: the viewer under Xvfb with an example file on its first page.

Usage: make_readme_screenshot.py --executable PATH --example FILE --picture PNG --output DIR
"""

import argparse
import os
import sys

from viewer import Viewer
from xsession import SKIP_RETURN_CODE, XSession, end_cleanly_on_signals, install_missing_tools


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--executable", required=True)
    parser.add_argument("--example", required=True, help="the sweep file to show")
    parser.add_argument("--picture", required=True, help="where to write the PNG")
    parser.add_argument("--output", required=True, help="folder for the logs of the X session")
    return parser.parse_args()


def main():
    args = parse_arguments()
    end_cleanly_on_signals()
    if not install_missing_tools():
        return SKIP_RETURN_CODE
    work = os.path.join(os.path.abspath(args.output), "screenshot-work")
    os.makedirs(work, exist_ok=True)
    with XSession(work) as session:
        viewer = Viewer(session, args.executable, "orlivex-screenshot.log")
        before = viewer.client_picture()
        viewer.open_file(args.example)
        viewer.client_picture(changed_from=before)
        # The whole window as the window manager frames it: title bar, menu, tabs and chart.
        x, y, width, height = viewer.window.frame_geometry()
        session.screenshot().crop(x, y, width, height).save_png(args.picture)
        viewer.choose_exit()
        viewer.wait_for_end("File > Exit")
    print(f"wrote {args.picture}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
