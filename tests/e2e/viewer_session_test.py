#!/usr/bin/env -S python3 -B
"""End-to-end test: the built viewer under a real X server, driven by key and mouse events only.

Usage: viewer_session_test.py --executable PATH --example FILE --fixtures DIR --output DIR
Exit code 0 when every step holds, 1 at the first step that fails (its screenshot is saved in
the output folder), 77 when the X tools are missing and cannot be installed.
"""

import argparse
import os
import re
import shutil
import sys
import time
import traceback
from contextlib import contextmanager

from chart_checks import check_gaps, check_points_drawn, tab_strip, zoom_target
from chart_reading import ChartView
from sweep_data import PAGES, read_rows
from viewer import APPLICATION_TITLE, Viewer
from xsession import SKIP_RETURN_CODE, StepFailure, XSession, end_cleanly_on_signals, install_missing_tools

WINDOW_GEOMETRY = (252, 110, 639, 453)
ZOOM_DRAG = 40
BAD_FILE_GOOD_LINES = 10
RED = PAGES[0][2]


class Steps:
    """Runs named steps; a failing one leaves a screenshot behind and stops the test."""

    def __init__(self, output):
        self.output = output
        self.session = None
        self.passed = 0

    @contextmanager
    def step(self, name):
        started = time.monotonic()
        print(f"-- {name}", flush=True)
        try:
            yield
        except Exception as error:
            self._save_failure_picture(name)
            raise StepFailure(f"step '{name}' failed: {error}") from error
        self.passed += 1
        print(f"   ok ({time.monotonic() - started:.1f} s)", flush=True)

    def keep(self, picture, name):
        """Saves a picture that the checks looked at, for a person to compare with the verdict."""
        picture.save_png(os.path.join(self.output, f"{name}.png"))

    def _save_failure_picture(self, name):
        if self.session is None or self.session.display is None:
            return
        slug = re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-")
        path = os.path.join(self.output, f"failure-{slug}.png")
        try:
            self.session.screenshot().save_png(path)
            print(f"   screenshot of the failure: {path}", flush=True)
        except Exception as error:  # the picture is a help only; the step's own failure matters
            print(f"   (no screenshot: {error})", flush=True)


def expect_exit_code_zero(viewer, what):
    code = viewer.wait_for_end(what)
    if code != 0:
        raise StepFailure(f"exit code {code} after {what}")


class FirstRun:
    """One run of the viewer through all its commands, each checked from the screen."""

    def __init__(self, steps, session, args, work):
        self.steps = steps
        self.session = session
        self.args = args
        self.work = work
        self.example_rows = read_rows(args.example)
        self.gap_file = os.path.join(args.fixtures, "missing-values.txt")
        self.gap_rows = read_rows(self.gap_file)
        self.bad_file = os.path.join(args.fixtures, "bad-line.txt")
        self.viewer = None
        self.picture = None  # the last settled picture of the window's inside
        self.start_strip = None  # menu bar and tab row as the window first showed them
        self.unzoomed = None  # the first page before the zoom

    def run(self):
        for name, check in (
                ("the main window appears with its caption", self.start),
                ("the window stands at 252,110 with an outer size of 639x453", self.geometry),
                ("at start the charts are empty", self.empty_at_start),
                ("on a Latin keyboard map Alt+F and Alt+A (the key of Ф) open no menu", self.latin_keys),
                (f"File > Open (Alt+Ф, О) loads {os.path.basename(self.args.example)}", self.open_example),
                ("the six pages show their curves, starting with \"КСВ\" (Ctrl+Tab between them)", self.pages),
                ("a line with missing values leaves a gap on every page", self.gaps),
                (f"a drag of {ZOOM_DRAG} pixels right and down zooms the chart", self.zoom),
                (f"a drag of {ZOOM_DRAG} pixels up and left unzooms it", self.unzoom),
                ("a file with a bad line shows the warning \"Invalid file format\"", self.bad_line),
                ("after the warning the records before the bad line are on the charts", self.after_warning),
                ("a name that does not exist gives the error box \"File not found.\"", self.not_found),
                ("after the error box the window is usable: a valid file opens", self.usable_after_error),
                ("File > Exit (Alt+Ф, ы) ends the program with exit code 0", self.exit_from_menu)):
            with self.steps.step(name):
                check()

    def start(self):
        self.viewer = Viewer(self.session, self.args.executable, "orlivex-run1.log")

    def geometry(self):
        frame = self.viewer.window.frame_geometry()
        if frame != WINDOW_GEOMETRY:
            raise StepFailure(f"frame x,y,w,h = {frame} (client {self.viewer.window.client_geometry()},"
                              f" frame extents l,r,t,b = {self.viewer.window.frame_extents()})")

    def empty_at_start(self):
        self.picture = self.viewer.client_picture()
        view = ChartView(self.picture)
        coloured = {caption: view.coloured_pixel_count(colour) for caption, _, colour in PAGES
                    if view.coloured_pixel_count(colour)}
        if coloured:
            raise StepFailure(f"series colours on the first page before any file was opened: {coloured}")
        self.start_strip = tab_strip(self.picture, view)

    def latin_keys(self):
        for key in ("alt+f", "alt+a"):
            if not self.viewer.latin_access_key_opens_nothing(key):
                raise StepFailure(f"{key} dropped a menu down; the access key of File is the Cyrillic Ф")

    def open_example(self):
        print(f"   the file dialog's title: {self.viewer.open_file(self.args.example)!r}", flush=True)

    def pages(self):
        """Each page in turn shows its own quantity; the tab row at start is the one of "КСВ"."""
        strips = []
        for page in range(len(PAGES)):
            self.picture = self.viewer.client_picture(changed_from=self.picture)
            self.steps.keep(self.picture, f"example-page-{page}")
            strips.append(tab_strip(self.picture, check_points_drawn(self.picture, self.example_rows, page)))
            self.viewer.next_page()
        if not strips[0].same_as(self.start_strip):
            raise StepFailure("the tab row at start differs from the tab row of page \"КСВ\"")
        if strips[1].same_as(self.start_strip):
            raise StepFailure("the tab row does not change when Ctrl+Tab selects the next page")
        self.picture = self.viewer.client_picture(changed_from=self.picture)
        if not tab_strip(self.picture, ChartView(self.picture)).same_as(strips[0]):
            raise StepFailure("Ctrl+Tab on the last page does not return to \"КСВ\"")

    def gaps(self):
        self.viewer.open_file(self.gap_file)
        for page in range(len(PAGES)):
            self.picture = self.viewer.client_picture(changed_from=self.picture)
            self.steps.keep(self.picture, f"missing-values-page-{page}")
            check_gaps(check_points_drawn(self.picture, self.gap_rows, page), self.gap_rows, page)
            self.viewer.next_page()
        self.picture = self.viewer.client_picture(changed_from=self.picture)

    def zoom(self):
        """A 40 x 40 rectangle around one point fills the plotting area: that point alone, in the middle."""
        before = self.picture
        view = ChartView(before)
        target = zoom_target(view, self.gap_rows, 0, ZOOM_DRAG)
        half = ZOOM_DRAG // 2
        self.session.drag(self._on_screen(target[0] - half, target[1] - half),
                          self._on_screen(target[0] + half, target[1] + half))
        self.picture = self.viewer.client_picture(changed_from=before)
        self.steps.keep(self.picture, "zoomed")
        zoomed = ChartView(self.picture)
        labels = (0, view.top, view.left - 2, view.bottom - view.top)
        if self.picture.crop(*labels).same_as(before.crop(*labels)):
            raise StepFailure("the labels of the left axis did not change")
        markers_before, markers_after = view.marker_fills(RED), zoomed.marker_fills(RED)
        if not 1 <= markers_after <= 2 or markers_before < 10:
            raise StepFailure(f"markers visible before/after the zoom: {markers_before}/{markers_after};"
                              " expected many before and only the one zoomed around after")
        if not zoomed.has_colour_near(RED, zoomed.centre(), 12):
            raise StepFailure("the point zoomed around is not in the middle of the plotting area")
        self.unzoomed = before

    def unzoom(self):
        centre_x, centre_y = ChartView(self.picture).centre()
        half = ZOOM_DRAG // 2
        self.session.drag(self._on_screen(centre_x + half, centre_y + half),
                          self._on_screen(centre_x - half, centre_y - half))
        self.picture = self.viewer.client_picture(changed_from=self.picture)
        if not self.picture.same_as(self.unzoomed):
            changed = self.picture.differing_pixels(self.unzoomed)
            raise StepFailure(f"{changed} pixels differ from the picture before the zoom")

    def bad_line(self):
        self.viewer.open_file(self.bad_file)
        self._dismiss_box("Warning", "Invalid file format")

    def after_warning(self):
        self.picture = self.viewer.client_picture()
        self.steps.keep(self.picture, "after-warning")
        check_points_drawn(self.picture, read_rows(self.bad_file, BAD_FILE_GOOD_LINES), 0)

    def not_found(self):
        self.viewer.open_file(os.path.join(self.work, "no-such-sweep.txt"))
        self._dismiss_box(APPLICATION_TITLE, "File not found.")

    def usable_after_error(self):
        self.viewer.open_file(self.gap_file)
        check_points_drawn(self.viewer.client_picture(changed_from=self.picture), self.gap_rows, 0)

    def exit_from_menu(self):
        self.viewer.choose_exit()
        expect_exit_code_zero(self.viewer, "File > Exit")

    def _dismiss_box(self, title, text):
        self.viewer.dismiss_box(title, text)

    def _on_screen(self, x, y):
        left, top, _, _ = self.viewer.window.client_geometry()
        return left + x, top + y


def second_run(steps, session, args):
    with steps.step("second run: the window's close box ends the program with exit code 0"):
        viewer = Viewer(session, args.executable, "orlivex-run2.log")
        session.click(*viewer.window.close_button_centre())
        expect_exit_code_zero(viewer, "a click on the close box")


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--executable", required=True)
    parser.add_argument("--example", required=True, help="a valid sweep file from the examples")
    parser.add_argument("--fixtures", required=True, help="folder with missing-values.txt and bad-line.txt")
    parser.add_argument("--output", required=True, help="folder for logs and pictures of failures")
    return parser.parse_args()


def main():
    args = parse_arguments()
    end_cleanly_on_signals()
    if not install_missing_tools():
        return SKIP_RETURN_CODE
    work = os.path.join(os.path.abspath(args.output), "e2e-work")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    steps = Steps(work)
    started = time.monotonic()
    try:
        with XSession(work) as session:
            steps.session = session
            FirstRun(steps, session, args, work).run()
            second_run(steps, session, args)
    except StepFailure as failure:
        if not isinstance(failure.__cause__, StepFailure):
            traceback.print_exc()
        print(f"FAILED: {failure}\n(logs and pictures in {work})", flush=True)
        return 1
    print(f"all {steps.passed} steps passed in {time.monotonic() - started:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
