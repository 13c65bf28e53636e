#!/usr/bin/env python3
"""The ordinary user's part of scripts/package-check.sh: on a private Xvfb, starts the installed Selvora with
the command given (its menu entry's Exec line), switches to slot 3 on the X keyboard, closes the window as a
window manager does (WM_DELETE_WINDOW) and checks ~/.config/selvora/selvora.ini; a second run must read it
back and keep slot 3."""
import os
import shlex
import stat
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest
from Xlib.protocol import event

TIMEOUT_S = 20


def fail(message):
    print(f"package check: FAILED ({message})")
    sys.exit(1)


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=[write_end],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            fail("Xvfb did not start")
        number += chunk
    return server, ":" + number.decode().strip()


def window_of(x, pid):
    pid_atom = x.intern_atom("_NET_WM_PID")
    deadline = time.time() + TIMEOUT_S
    while time.time() < deadline:
        for child in x.screen().root.query_tree().children:
            try:
                owner = child.get_full_property(pid_atom, X.AnyPropertyType)
                shown = child.get_attributes().map_state == X.IsViewable
                if owner and owner.value[0] == pid and shown and child.get_wm_name() == "Selvora":
                    return child
            except Exception:
                continue
        time.sleep(0.1)
    fail("no Selvora window appeared")


def press(x, window, keysym_name):
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    x.sync()
    keycode = x.keysym_to_keycode(XK.string_to_keysym(keysym_name))
    xtest.fake_input(x, X.KeyPress, keycode)
    xtest.fake_input(x, X.KeyRelease, keycode)
    x.sync()
    time.sleep(1)


def close_as_window_manager(x, window):
    protocols = x.intern_atom("WM_PROTOCOLS")
    delete = x.intern_atom("WM_DELETE_WINDOW")
    message = event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    x.flush()


def settings():
    path = os.path.expanduser("~/.config/selvora/selvora.ini")
    if not os.path.isfile(path):
        fail(f"{path} was not written")
    folder_mode = stat.S_IMODE(os.stat(os.path.dirname(path)).st_mode)
    if folder_mode != 0o700:
        fail(f"~/.config/selvora has mode {oct(folder_mode)}, not 0700")
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, sep, value = line.partition("=")
            if sep:
                values[key.strip()] = value.strip()
    return values


def run_once(command, display_name, runtime, key=None):
    environment = dict(os.environ, DISPLAY=display_name, XDG_RUNTIME_DIR=runtime)
    program = subprocess.Popen(shlex.split(command), env=environment, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT)
    x = xdisplay.Display(display_name)
    window = window_of(x, program.pid)
    if key:
        press(x, window, key)
    close_as_window_manager(x, window)
    try:
        code = program.wait(TIMEOUT_S)
    except subprocess.TimeoutExpired:
        program.kill()
        fail("the program did not end after WM_DELETE_WINDOW")
    x.close()
    if code != 0:
        fail(f"the program ended with {code}: {program.stdout.read().decode(errors='replace')}")


def main():
    command = sys.argv[1]
    server, display_name = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as runtime:
            os.chmod(runtime, 0o700)
            run_once(command, display_name, runtime, key="3")
            first = settings()
            if first.get("cur_folder_no") != "3":
                fail(f"cur_folder_no is {first.get('cur_folder_no')} after switching to slot 3")
            # The second run reads the file: without it, it would start on slot 1 and save that.
            run_once(command, display_name, runtime)
            second = settings()
            if second.get("cur_folder_no") != "3":
                fail("the second run did not start from the saved settings")
    finally:
        server.terminate()
        server.wait()
    print(f"user session: ~/.config/selvora/selvora.ini written and read back ({len(first)} keys)")


if __name__ == "__main__":
    main()
