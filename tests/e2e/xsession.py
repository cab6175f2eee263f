"""A private X display with a window manager, driven by real input events.

Everything the end-to-end scripts start (Xvfb, openbox, the viewer) runs in a
process group of its own and is told to die with this Python process, so a
failing or killed test leaves nothing behind.
"""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

from picture import Picture

# The tools the scripts call, and the Debian packages that bring each one.
REQUIRED_TOOLS = {
    "Xvfb": "xvfb",
    "openbox": "openbox",
    "xdotool": "xdotool",
    "import": "imagemagick",
    "setxkbmap": "x11-xkb-utils",
    "xwininfo": "x11-utils",
    "xprop": "x11-utils",
    "tesseract": "tesseract-ocr tesseract-ocr-eng",
}

SKIP_RETURN_CODE = 77
COMMAND_TIMEOUT = 20
SCREEN_SIZE = (1024, 768)


class StepFailure(Exception):
    """A check of the scripted session did not hold."""


def install_missing_tools():
    """Installs the Debian packages of missing tools; returns False when that is impossible."""
    missing = sorted({package for tool, packages in REQUIRED_TOOLS.items() if shutil.which(tool) is None
                      for package in packages.split()})
    if not missing:
        return True
    if os.geteuid() != 0 or shutil.which("apt-get") is None:
        print(f"SKIPPED: the end-to-end test needs the Debian packages {' '.join(missing)};"
              f" install them as root: apt-get install {' '.join(missing)}")
        return False
    print(f"Installing {' '.join(missing)}", flush=True)
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    quiet = {"stdin": subprocess.DEVNULL, "env": env}
    subprocess.run(["apt-get", "update", "-qq"], check=True, **quiet)
    subprocess.run(["apt-get", "install", "-y", "-qq", "--no-install-recommends", *missing],
                   check=True, **quiet)
    return True


def _die_with_parent():
    """Runs in the child before exec: own process group, killed when the test process dies."""
    os.setpgid(0, 0)
    libc = ctypes.CDLL(None, use_errno=True)
    pr_set_pdeathsig = 1
    libc.prctl(pr_set_pdeathsig, signal.SIGKILL)


def end_cleanly_on_signals():
    """Turns SIGTERM and SIGHUP into an ordinary exit, so that every started process is stopped."""
    for sig in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, lambda number, _frame: sys.exit(128 + number))


def wait_until(condition, timeout, what, interval=0.1):
    """Polls condition() until it returns something true; raises StepFailure naming what after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise StepFailure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


class Window:
    """One top-level X window of a client, as the window manager framed it."""

    def __init__(self, session, window_id):
        self.session = session
        self.id = window_id

    def name(self):
        result = self.session.run(["xdotool", "getwindowname", str(self.id)], check=False)
        return result.stdout.decode("utf-8", "replace").rstrip("\n") if result.returncode == 0 else None

    def client_geometry(self):
        """(x, y, width, height) of the client area on the screen."""
        return self.session.geometry_of(self.id)

    def frame_id(self):
        """The ancestor that the window manager made a child of the root: the whole framed window."""
        current = self.id
        while True:
            parent = self.session.parent_of(current)
            if parent is None or parent == self.session.root_id():
                return current
            current = parent

    def frame_geometry(self):
        return self.session.geometry_of(self.frame_id())

    def frame_extents(self):
        """(left, right, top, bottom) that the window manager announces for its decoration."""
        text = self.session.run(["xprop", "-id", str(self.id), "_NET_FRAME_EXTENTS"]).stdout.decode()
        numbers = re.findall(r"\d+", text.partition("=")[2])
        return tuple(int(n) for n in numbers) if len(numbers) == 4 else None

    def close_button_centre(self):
        """Screen point of the close button: the rightmost small button window in the title bar."""
        frame_x, frame_y, frame_width, _ = self.frame_geometry()
        title_height = self.client_geometry()[1] - frame_y
        buttons = []
        for child in self.session.descendants_of(self.frame_id()):
            x, y, width, height = self.session.geometry_of(child)
            in_title = y - frame_y < title_height and y + height <= frame_y + title_height + 1
            small_square = 4 < width <= 40 and abs(width - height) <= 4
            if in_title and small_square and x + width <= frame_x + frame_width and self.session.is_viewable(child):
                buttons.append((x + width // 2, y + height // 2))
        if not buttons:
            raise StepFailure("no close button found in the window frame")
        return max(buttons)


class XSession:
    """Xvfb plus openbox on a free display number; use as a context manager."""

    def __init__(self, work_dir):
        self.work_dir = work_dir
        self.processes = []
        self.logs = []
        self.display = None
        self._root = None
        self.config_home = tempfile.mkdtemp(prefix="xdg-config-", dir=work_dir)
        self.runtime_dir = tempfile.mkdtemp(prefix="xdg-runtime-", dir=work_dir)

    # --- life cycle -------------------------------------------------------------------------------------

    def __enter__(self):
        try:
            self._start_server()
            self._start_window_manager()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        for process in reversed(self.processes):
            self._stop(process)
        self.processes.clear()
        for log in self.logs:
            log.close()
        self.logs.clear()

    def _log(self, name):
        log = open(os.path.join(self.work_dir, name), "wb")
        self.logs.append(log)
        return log

    def _stop(self, process, grace=3.0):
        if process.poll() is not None:
            return
        for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, grace)):
            try:
                os.killpg(process.pid, sig)
            except ProcessLookupError:
                return
            try:
                process.wait(wait)
                return
            except subprocess.TimeoutExpired:
                continue

    def _start_server(self):
        read_end, write_end = os.pipe()
        log = self._log("Xvfb.log")
        width, height = SCREEN_SIZE
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-dpi", "96", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
            preexec_fn=_die_with_parent)
        self.processes.append(server)
        os.close(write_end)
        number = self._read_display_number(read_end, server)
        self.display = f":{number}"

    @staticmethod
    def _read_display_number(read_end, server):
        deadline = time.monotonic() + 15
        text = b""
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            os.set_blocking(read_end, False)
            while not text.endswith(b"\n"):
                if server.poll() is not None:
                    raise StepFailure("Xvfb ended at start-up (see Xvfb.log)")
                if time.monotonic() > deadline:
                    raise StepFailure("Xvfb did not report its display number")
                try:
                    chunk = pipe.read(16)
                except BlockingIOError:
                    chunk = None
                if chunk:
                    text += chunk
                else:
                    time.sleep(0.05)
        return int(text.strip())

    def _start_window_manager(self):
        log = self._log("openbox.log")
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.environment(),
                                   stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                   preexec_fn=_die_with_parent)
        self.processes.append(manager)
        wait_until(self._window_manager_ready, 15, "openbox to manage the screen")

    def _window_manager_ready(self):
        text = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False).stdout
        return b"window id" in text

    def environment(self, **extra):
        """The environment for a client of this display, isolated from the user's desktop settings."""
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("XDG_", "DESKTOP_", "GNOME_", "KDE_", "QT_", "WAYLAND"))}
        env.update(DISPLAY=self.display, XDG_CONFIG_HOME=self.config_home, XDG_CACHE_HOME=self.config_home,
                   XDG_RUNTIME_DIR=self.runtime_dir)
        env.update(extra)
        return env

    def launch(self, command, log_name, **extra_env):
        """Starts a client on the display; the session stops it at the end if it still runs."""
        log = self._log(log_name)
        process = subprocess.Popen(command, env=self.environment(**extra_env), stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        self.processes.append(process)
        return process

    # --- X queries ----------------------------------------------------------------------------------------

    def run(self, command, check=True):
        result = subprocess.run(command, env=self.environment(), stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=COMMAND_TIMEOUT)
        if check and result.returncode != 0:
            raise StepFailure(f"{' '.join(command)} failed: {result.stderr.decode(errors='replace').strip()}")
        return result

    def root_id(self):
        if self._root is None:
            text = self.run(["xwininfo", "-root"]).stdout.decode()
            self._root = int(re.search(r"Window id: (0x[0-9a-f]+)", text).group(1), 16)
        return self._root

    def parent_of(self, window_id):
        text = self.run(["xwininfo", "-tree", "-id", str(window_id)], check=False).stdout.decode()
        match = re.search(r"Parent window id: (0x[0-9a-f]+)", text)
        return int(match.group(1), 16) if match else None

    def descendants_of(self, window_id):
        text = self.run(["xwininfo", "-tree", "-children", "-id", str(window_id)]).stdout.decode()
        ids = [int(m, 16) for m in re.findall(r"^\s+(0x[0-9a-f]+)", text, re.MULTILINE)]
        found = []
        for child in ids:
            found.append(child)
            found.extend(self.descendants_of(child))
        return found

    def geometry_of(self, window_id):
        text = self.run(["xwininfo", "-id", str(window_id)]).stdout.decode()

        def field(label):
            return int(re.search(label + r":\s+(-?\d+)", text).group(1))

        return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"))

    def visible_windows(self, pid):
        """The mapped windows that the process with this id owns (by _NET_WM_PID)."""
        result = self.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], check=False)
        return [Window(self, int(line)) for line in result.stdout.split()]

    def wait_until_gone(self, window, timeout, what):
        wait_until(lambda: not self.is_viewable(window.id), timeout, what)

    def is_viewable(self, window_id):
        """Whether the window exists and is mapped with all its ancestors."""
        result = self.run(["xwininfo", "-id", str(window_id)], check=False)
        return result.returncode == 0 and b"IsViewable" in result.stdout

    def screenshot(self):
        """The whole screen as the X server holds it (the pointer is not part of it)."""
        data = self.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "ppm:-"]).stdout
        return Picture.from_ppm(data)

    def window_text(self, window):
        """The words that a window shows, read from its picture by optical character recognition."""
        x, y, width, height = window.client_geometry()
        path = os.path.join(self.work_dir, "ocr-input.png")
        # Screen text is about 12 pixels high; the recogniser wants it three times larger.
        self.screenshot().crop(x, y, width, height).scaled(3).save_png(path)
        result = self.run(["tesseract", path, "stdout", "--psm", "11"], check=False)
        return " ".join(result.stdout.decode("utf-8", "replace").split())

    # --- input --------------------------------------------------------------------------------------------

    def keyboard_layout(self, layout):
        """Switches the X keyboard map, e.g. to 'ru' so that the keys type Cyrillic letters."""
        self.run(["setxkbmap", "-display", self.display, layout])
        # Clients learn of the new map through an event; give them a moment to reload it.
        time.sleep(0.3)

    def key(self, *keys):
        """Presses key combinations (xdotool names, e.g. 'alt+Cyrillic_ef') on the focused window."""
        self.run(["xdotool", "key", "--delay", "80", *keys])

    def type_text(self, text):
        self.run(["xdotool", "type", "--delay", "20", text])

    def activate(self, window):
        self.run(["xdotool", "windowactivate", "--sync", str(window.id)], check=False)
        wait_until(lambda: self._active_window() == window.id, 5, "the window to get the focus")

    def _active_window(self):
        result = self.run(["xdotool", "getactivewindow"], check=False)
        return int(result.stdout) if result.returncode == 0 and result.stdout.strip() else None

    def click(self, x, y):
        self.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"])

    def drag(self, start, end, steps=8):
        """Presses the left button at start, moves in steps to end and releases it there."""
        self.run(["xdotool", "mousemove", "--sync", str(start[0]), str(start[1]), "mousedown", "1"])
        for step in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * step // steps
            y = start[1] + (end[1] - start[1]) * step // steps
            self.run(["xdotool", "mousemove", "--sync", str(x), str(y)])
            time.sleep(0.02)
        self.run(["xdotool", "mouseup", "1"])


def run_in_session(output, work_name, body):
    """The frame of an end-to-end script: body(session, work) on a fresh X session; the exit code.

    The work folder (logs, files) is made afresh under output; a StepFailure is printed and
    gives 1, missing X tools that cannot be installed give SKIP_RETURN_CODE.
    """
    end_cleanly_on_signals()
    if not install_missing_tools():
        return SKIP_RETURN_CODE
    work = os.path.join(os.path.abspath(output), work_name)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    try:
        with XSession(work) as session:
            body(session, work)
    except StepFailure as failure:
        traceback.print_exc()
        print(f"FAILED: {failure}\n(logs in {work})", flush=True)
        return 1
    return 0
