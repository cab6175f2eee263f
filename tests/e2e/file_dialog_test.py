#!/usr/bin/env -S python3 -B
"""End-to-end test of the Open command's file dialog in the built viewer under a real X server.

Usage: file_dialog_test.py --executable PATH --example FILE --output DIR
Checks, from the screen and with real key events: the dialog speaks the user's language (Russian
under ru_RU.UTF-8, English under C), it appears horizontally centred on the monitor with a third of
the free height above it wherever the main window stands, it offers the whole path chosen last after
that path failed to open, and listing a folder reads none of its files (so /proc cannot make it
hang). Exit code 0 when every step holds, 1 at the first that fails, 77 when the X tools are
missing and cannot be installed.
"""

import argparse
import ctypes
import os
import re
import shutil
import struct
import sys
import time

from viewer import APPLICATION_TITLE, CAPTION, DIALOG_TIMEOUT, WINDOW_TIMEOUT, Viewer
from xsession import SCREEN_SIZE, StepFailure, run_in_session

# Where the main window is moved to before the dialog is opened again: the dialog must not follow it.
MOVED_WINDOW = (400, 300)
# A path whose folder does not exist, and a valid file at the same path taken relative to the
# program's working folder: a dialog that lost the path's leading '/' would open that one instead.
MISSING_FOLDER_PATH = "/orlivex-missing-folder/sweep.txt"


class FileReadWatch:
    """Reports the files of a folder that anyone opens or reads (Linux inotify, through the C library)."""

    IN_ACCESS = 0x1
    IN_OPEN = 0x20
    IN_NONBLOCK = 0o4000
    EVENT_HEADER = struct.Struct("iIII")

    def __init__(self, folder):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(self.IN_NONBLOCK)
        if self.fd < 0 or self.libc.inotify_add_watch(self.fd, os.fsencode(folder),
                                                      self.IN_OPEN | self.IN_ACCESS) < 0:
            raise StepFailure(f"inotify is not available (errno {ctypes.get_errno()})")

    def files_touched(self):
        names = set()
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return sorted(names)
            offset = 0
            while offset < len(data):
                _, _, _, length = self.EVENT_HEADER.unpack_from(data, offset)
                offset += self.EVENT_HEADER.size
                name = data[offset:offset + length].rstrip(b"\0")
                offset += length
                if name:
                    names.add(os.fsdecode(name))

    def close(self):
        os.close(self.fd)


class ViewerInLocale(Viewer):
    """The viewer started with the user's locale (LANG and LC_ALL) set to locale."""

    def __init__(self, session, executable, log_name, locale):  # pylint: disable=super-init-not-called
        self.session = session
        self.log_name = log_name
        self.process = session.launch([executable], log_name, QT_QPA_PLATFORM="xcb", LANG=locale,
                                      LC_ALL=locale, LANGUAGE="")
        self.window = self._wait_for_titled(re.escape(CAPTION), WINDOW_TIMEOUT,
                                            "the main window with the program's caption")


def step(name, check):
    started = time.monotonic()
    print(f"-- {name}", flush=True)
    try:
        check()
    except StepFailure as error:
        raise StepFailure(f"step '{name}' failed: {error}") from error
    print(f"   ok ({time.monotonic() - started:.1f} s)", flush=True)


def expected_frame_position(frame):
    """Centred horizontally, a third of the free height above: the rule the dialog is placed by."""
    screen_width, screen_height = SCREEN_SIZE
    _, _, width, height = frame
    return (screen_width - width) // 2, (screen_height - height) // 3


def close_dialog(session, dialog):
    session.key("Escape")
    session.wait_until_gone(dialog, DIALOG_TIMEOUT, "the file dialog to close after Esc")


class RussianSession:
    """A run of the viewer under ru_RU.UTF-8: the dialog's language, its place, the path offered."""

    def __init__(self, session, args):
        self.session = session
        self.viewer = ViewerInLocale(session, args.executable, "orlivex-ru.log", "ru_RU.UTF-8")

    def dialog_in_russian(self):
        dialog = self.viewer.choose_open()
        title = dialog.name()
        print(f"   the dialog's title: {title!r}", flush=True)
        close_dialog(self.session, dialog)
        if title != "Открыть":
            raise StepFailure(f"the file dialog's title is {title!r}, not the Russian 'Открыть'")

    def dialog_placed_on_monitor(self):
        for move in (None, MOVED_WINDOW):
            if move is not None:
                self.session.run(["xdotool", "windowmove", "--sync", str(self.viewer.window.frame_id()),
                                  str(move[0]), str(move[1])])
            dialog = self.viewer.choose_open()
            frame = dialog.frame_geometry()
            main = self.viewer.window.frame_geometry()
            close_dialog(self.session, dialog)
            print(f"   main window at {main[:2]}: dialog frame {frame}", flush=True)
            if frame[:2] != expected_frame_position(frame):
                raise StepFailure(f"the dialog's frame stands at {frame[:2]}, not at"
                                  f" {expected_frame_position(frame)} (main window frame {main})")

    def failed_path_offered_again(self):
        self.viewer.open_file(MISSING_FOLDER_PATH)
        self.viewer.dismiss_box(APPLICATION_TITLE, "Invalid filename.")
        dialog = self.viewer.choose_open()
        self.session.key("Return")
        self.session.wait_until_gone(dialog, DIALOG_TIMEOUT, "the file dialog to close after Return")
        self.viewer.dismiss_box(APPLICATION_TITLE, "Invalid filename.")

    def listing_reads_no_file(self, folder):
        """Lists a folder of files whose type only their content tells, and a pipe without a writer."""
        with open(os.path.join(folder, "document"), "wb") as document:
            document.write(b"%PDF-1.4\n")
        os.mkfifo(os.path.join(folder, "pipe"))
        watch = FileReadWatch(folder)
        try:
            self._list_in_dialog(folder + "/")
            touched = watch.files_touched()
        finally:
            watch.close()
        if touched:
            raise StepFailure(f"the dialog opened or read the listed files {touched}")

    def proc_does_not_hang(self):
        self._list_in_dialog("/proc/")

    def _list_in_dialog(self, folder):
        """Types folder into the name box, lets the dialog list it, and closes the dialog with Esc."""
        dialog = self.viewer.choose_open()
        self.session.keyboard_layout("us")
        self.session.key("ctrl+a")
        self.session.type_text(folder)
        time.sleep(2.0)  # time for the dialog to list the folder
        # The first Esc closes the list of completions that typing opened; a dialog whose
        # thread hangs in reading a listed file reacts to neither.
        self.session.key("Escape")
        close_dialog(self.session, dialog)

def dialog_in_english(session, args):
    viewer = Viewer(session, args.executable, "orlivex-c.log")
    dialog = viewer.choose_open()
    title = dialog.name()
    close_dialog(session, dialog)
    if title != "Open":
        raise StepFailure(f"under the C locale the file dialog's title is {title!r}, not 'Open'")
    viewer.choose_exit()
    viewer.wait_for_end("File > Exit")


def plant_decoy(work, example):
    """The file that the relative form of MISSING_FOLDER_PATH names in the working folder."""
    decoy = os.path.join(work, MISSING_FOLDER_PATH.lstrip("/"))
    os.makedirs(os.path.dirname(decoy))
    shutil.copyfile(example, decoy)


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--executable", required=True)
    parser.add_argument("--example", required=True, help="a valid sweep file from the examples")
    parser.add_argument("--output", required=True, help="folder for logs")
    return parser.parse_args()


def run(session, args, work):
    if os.path.exists(os.path.dirname(MISSING_FOLDER_PATH)):
        raise StepFailure(f"{os.path.dirname(MISSING_FOLDER_PATH)} exists; the test needs it missing")
    plant_decoy(work, args.example)
    os.chdir(work)  # the viewer's working folder, where the decoy lies
    russian = RussianSession(session, args)
    step("under ru_RU.UTF-8 the file dialog is titled 'Открыть'", russian.dialog_in_russian)
    step("the dialog stands centred on the monitor, a third of the free height above it,"
         " wherever the main window is", russian.dialog_placed_on_monitor)
    step("after a path in a missing folder failed, Return in the next dialog opens that path"
         " again", russian.failed_path_offered_again)
    listed = os.path.join(work, "listed")
    os.makedirs(listed)
    step("listing a folder, the dialog opens none of its files",
         lambda: russian.listing_reads_no_file(listed))
    step("typing /proc/ into the dialog leaves it responsive", russian.proc_does_not_hang)
    step("under C the file dialog is titled 'Open'", lambda: dialog_in_english(session, args))
    print("all steps passed")


def main():
    args = parse_arguments()
    args.executable = os.path.abspath(args.executable)
    return run_in_session(args.output, "e2e-file-dialog", lambda session, work: run(session, args, work))


if __name__ == "__main__":
    sys.exit(main())
