#!/usr/bin/env -S python3 -B
"""End-to-end test: the built viewer stays usable after a load that exhausted its memory.

Usage: out_of_memory_test.py --executable PATH --output DIR
The running viewer's address space is limited (prlimit) to what it holds plus a few hundred
megabytes, and it opens a valid file too large for that: the warning "Invalid file format"
shows, and afterwards the next File > Open shows its dialog and loads a small file, and Exit
ends the program with exit code 0.
Exit code 0 when every check holds, 1 when one fails, 77 when the X tools are missing and
cannot be installed.
"""

import argparse
import os
import re
import subprocess
import sys

from viewer import Viewer
from xsession import StepFailure, run_in_session

HEADROOM = 384 * 1024 * 1024
# Each record takes its table row and a point on each of the six charts: far more than 384 MB.
LARGE_FILE_LINES = 8_000_000
SMALL_FILE_LINES = 10
LOAD_TIMEOUT = 120


def write_large_sweep(path):
    """One point, over and over: every line the same."""
    with open(path, "wb") as file:
        file.write(b"1 2 3 4 5 6 7 8 9\n" * LARGE_FILE_LINES)


def write_small_sweep(path):
    """A rising curve, which looks nothing like the single point of the large file."""
    with open(path, "w") as file:
        file.writelines(f"{n} 1 {n} 1 1 {n} 1 1 1\n" for n in range(1, SMALL_FILE_LINES + 1))


def limit_address_space(pid):
    """Lets the process map at most HEADROOM bytes more than it has mapped now."""
    with open(f"/proc/{pid}/status") as status:
        mapped_kb = int(re.search(r"^VmSize:\s+(\d+) kB", status.read(), re.MULTILINE).group(1))
    limit = mapped_kb * 1024 + HEADROOM
    subprocess.run(["prlimit", "--pid", str(pid), f"--as={limit}:"], check=True)
    print(f"   address space limited to {limit >> 20} MB ({mapped_kb >> 10} MB mapped)")


def dismiss_warning(viewer):
    box = viewer._wait_for_titled("Warning", LOAD_TIMEOUT, "the warning after the load ran out of memory")
    viewer.session.key("Return")
    viewer.session.wait_until_gone(box, 10, "the warning to close after Return")


def run(session, args, work):
    large = os.path.join(work, "large.txt")
    small = os.path.join(work, "small.txt")
    write_large_sweep(large)
    write_small_sweep(small)
    viewer = Viewer(session, args.executable, "orlivex.log")
    limit_address_space(viewer.process.pid)
    print("-- a load that runs out of memory ends with the warning")
    try:
        viewer.open_file(large)
    finally:
        os.remove(large)  # the viewer reads on from the open file
    dismiss_warning(viewer)
    print("-- the next File > Open shows its dialog and loads a small file")
    before = viewer.client_picture()
    viewer.open_file(small)
    viewer.client_picture(changed_from=before)
    print("-- File > Exit ends the program with exit code 0")
    viewer.choose_exit()
    code = viewer.wait_for_end("File > Exit")
    if code != 0:
        raise StepFailure(f"exit code {code} after File > Exit")


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--executable", required=True)
    parser.add_argument("--output", required=True, help="folder for the logs and the files")
    return parser.parse_args()


def main():
    args = parse_arguments()
    return run_in_session(args.output, "out-of-memory-work", lambda session, work: run(session, args, work))


if __name__ == "__main__":
    sys.exit(main())
