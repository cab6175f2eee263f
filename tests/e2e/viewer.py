"""The Orlivex viewer as a person drives it: its main window, its File menu and its pages."""

import re
import time

from xsession import StepFailure, wait_until

CAPTION = "Orlivex (by Quenbrik)" + " " * 28 + "Русская версия 0.1 Vastrel-Morhane"
APPLICATION_TITLE = "Orlivex"
WINDOW_TIMEOUT = 20
DIALOG_TIMEOUT = 10
EXIT_TIMEOUT = 15
PAINT_TIMEOUT = 10
# Equal screenshots in a row (about 0.1 s apart) that count as a settled picture.
STABLE_FRAMES = 3

# The key that types Ф opens the File menu; in it, the keys that type О and ы choose Open and Exit.
FILE_MENU_KEY = "alt+Cyrillic_ef"
OPEN_KEY = "Cyrillic_o"
EXIT_KEY = "Cyrillic_yeru"


class Viewer:
    """One run of the viewer on an X session."""

    def __init__(self, session, executable, log_name):
        self.session = session
        self.log_name = log_name
        self.process = session.launch([executable], log_name, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
        self.window = self._wait_for_titled(re.escape(CAPTION), WINDOW_TIMEOUT,
                                            "the main window with the program's caption")

    # --- pictures ---------------------------------------------------------------------------------------

    def client_picture(self, changed_from=None):
        """The window's inside (menu bar, tabs and page) once its painting has settled.

        With changed_from, first waits until the picture differs from that one, so that a
        picture taken before the program reacted to the last input is never mistaken for
        the settled result.
        """
        x, y, width, height = self.window.client_geometry()

        def capture():
            return self.session.screenshot().crop(x, y, width, height)

        if changed_from is not None:
            wait_until(lambda: not capture().same_as(changed_from), PAINT_TIMEOUT,
                       "the window's picture to change", interval=0.05)
        frames = [capture()]
        deadline = time.monotonic() + PAINT_TIMEOUT
        while len(frames) < STABLE_FRAMES or not all(frame.same_as(frames[-1]) for frame in frames):
            if time.monotonic() > deadline:
                raise StepFailure(f"the window's picture did not settle within {PAINT_TIMEOUT} s")
            time.sleep(0.1)
            frames = frames[-(STABLE_FRAMES - 1):] + [capture()]
        return frames[-1]

    # --- commands -----------------------------------------------------------------------------------------

    def open_file_menu(self):
        """Alt with the key that types Ф, on a Cyrillic keyboard map; returns the menu's window."""
        self.session.activate(self.window)
        self.session.keyboard_layout("ru")
        known = {window.id for window in self._visible_windows()}
        self.session.key(FILE_MENU_KEY)
        return wait_until(lambda: self._new_window(known), DIALOG_TIMEOUT, "the File menu to drop down after Alt+Ф")

    def latin_access_key_opens_nothing(self, key):
        """Alt with a key on a Latin keyboard map; True when no menu dropped down within a second."""
        self.session.activate(self.window)
        self.session.keyboard_layout("us")
        known = {window.id for window in self._visible_windows()}
        self.session.key(key)
        time.sleep(1.0)
        opened = self._new_window(known)
        if opened is not None:
            self.session.key("Escape")
        return opened is None

    def choose_open(self):
        """File, Open: returns the file dialog's window."""
        menu = self.open_file_menu()
        known = {self.window.id, menu.id}
        self.session.key(OPEN_KEY)
        return wait_until(lambda: self._new_window(known, titled=True), DIALOG_TIMEOUT,
                          "the file dialog after choosing Open (the key that types О)")

    def open_file(self, path):
        """File, Open, the path typed into the file dialog and confirmed with Return; returns its title."""
        dialog = self.choose_open()
        title = dialog.name()
        self.session.keyboard_layout("us")
        self.session.key("ctrl+a")
        self.session.type_text(path)
        self.session.key("Return")
        self.session.wait_until_gone(dialog, DIALOG_TIMEOUT, f"the file dialog to close after typing {path}")
        return title

    def choose_exit(self):
        self.open_file_menu()
        self.session.key(EXIT_KEY)

    def next_page(self):
        self.session.key("ctrl+Tab")

    def wait_for_end(self, what):
        try:
            return self.process.wait(EXIT_TIMEOUT)
        except Exception as error:
            raise StepFailure(f"the program did not end within {EXIT_TIMEOUT} s after {what}") from error

    def wait_for_box(self, title, what):
        return self._wait_for_titled(re.escape(title), DIALOG_TIMEOUT, what)

    def dismiss_box(self, title, text):
        """Waits for the message box, reads its text from the screen and closes it with Return."""
        box = self.wait_for_box(title, f"the box titled {title!r}")
        shown = self.session.window_text(box)
        print(f"   the box {title!r} reads: {shown!r}", flush=True)
        if text not in shown:
            raise StepFailure(f"the box does not show {text!r}")
        self.session.key("Return")
        self.session.wait_until_gone(box, DIALOG_TIMEOUT, f"the box {title!r} to close after Return")

    def _wait_for_titled(self, title_pattern, timeout, what):
        """A visible window of the program whose whole title matches the regular expression."""
        pattern = re.compile(title_pattern)

        def matching():
            for window in self._visible_windows():
                name = window.name()
                if name is not None and pattern.fullmatch(name):
                    return window
            return None

        return wait_until(matching, timeout, what)

    def _visible_windows(self):
        code = self.process.poll()
        if code is not None:
            raise StepFailure(f"the program ended with exit code {code} (its output: {self.log_name})")
        return self.session.visible_windows(self.process.pid)

    def _new_window(self, known_ids, titled=False):
        for window in self._visible_windows():
            if window.id not in known_ids and (not titled or window.name()):
                return window
        return None
