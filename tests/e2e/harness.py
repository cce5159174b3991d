"""Runs the real Kerbolin window in a private X server and uses it the way a
person does: keys and clicks go in through xdotool, and what the window shows
is read back through AT-SPI, the accessibility interface a screen reader uses.

Everything started here (X server, D-Bus session, accessibility bus, the
program) belongs to one Desktop and is ended by it, also when a test fails or
the run is interrupted. Nothing reaches outside it: the X display is the one
the X server picked, the buses, runtime and home folders are its own. Every
wait is on a named condition and bounded; when one runs out it says what it
waited for and what it saw last, and a failing test prints what the desktop
showed (a screenshot, the accessibility tree, every log of the desktop).

Controls are told apart by role and name. Roles are compared as Atspi.Role
values (Role.PUSH_BUTTON), never as role-name texts, which differ between
releases of the accessibility stack ("push button" became "button"). An
interface's methods are called through the interface, as in
Atspi.Text.get_text(accessible, 0, -1): newer libatspi gives Accessible
methods of the same names that do something else.

The public surface, for the test scripts:

- main(add_arguments=None): runs the script's test cases. Every script gets
  --program, --title (the build's window title, by which the harness finds
  the window) and --screenshots; add_arguments(parser) adds the script's own
  options. All options are in WindowTestCase.options (an argparse.Namespace).
- WindowTestCase: one Desktop for the run (WindowTestCase.desktop, made in
  setUpClass; a subclass may make its own there instead) and a fresh program
  per start(). Helpers: screen(), wait_until(), wait_for_focus(),
  wait_for_dialog(), wait_until_no_dialog(), click(node), screenshot(name).
- Desktop: type(), key(), click(), move_mouse(), move_mouse_away(),
  run(argv), spawn(argv, log_name) for another process on this desktop,
  start_session_bus(log_name) for another session bus (its address),
  logs() (the end of each of its logs),
  set_xft_dpi(dpi),
  window_ids(title, pid=None), input_focus(), window_geometry(window_id),
  transient_for(window_id), ask_to_close(window_id), screenshot(path),
  colour_box(rgb); its directory for scratch files is Desktop.tmp.
- Program (WindowTestCase.program): process, title, main_window(),
  main_window_id(), windows(), dialogs(), screen(), wait_for(), close(),
  close_main_window().
- Node, one accessible object read once: role, name, description, states,
  x, y, width, height, centre, showing, text, selection, parent, children,
  walk(), find(role=, name=, name_prefix=), find_one(what, ...), path.
- MainWindow (Program.screen()): controls by their layout names (Edit1,
  BitBtn1 ... Button1), groups, tabs, advertising, advertising_panel,
  field(), selection(), results(), focus(), page().
- Focus: what focus() returns when no control of the window has the focus.
- known_results(): the table of known results that the unit and headless UI
  tests read too, as {(amount, field): [three results]}.
- StartupNotices(display): the start-up notification messages on the display.
- wait_for(what, probe, describe=None), end(process), dialog_contents(dialog),
  read_as_one_text(text), accessibility_tree(), HarnessError, and the
  constants Role, Atspi,
  TIMEOUT, MAIN_TITLE (the caption a user reads, for expected texts),
  CALCULATION_PAGE, INFORMATION_PAGE, TAB_ROW.
"""

import argparse
import contextlib
import ctypes
import enum
import os
import pathlib
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
import unittest

import gi

# The window's title and page captions are shared with the web page's tests.
from window_cases import CALCULATION_PAGE, INFORMATION_PAGE, MAIN_TITLE, known_results, read_as_one_text  # noqa: F401

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

Role = Atspi.Role

# How long anything may take to show up on the screen. Generous, because a
# loaded build machine can be slow; nothing waits this long when all is well.
TIMEOUT = 20.0
POLL = 0.05
# Pause between two keystrokes, about what a quick typist leaves.
KEY_DELAY_MS = 40

SCREEN_SIZE = "1024x768x24"

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1
_PR_SET_CHILD_SUBREAPER = 36


# How long libatspi waits for one answer of the program. Its own default,
# 0.8 s once a program has run 15 s, is short enough for a loaded machine to
# miss; a late answer is still an answer.
ATSPI_CALL_TIMEOUT_MS = int(TIMEOUT * 1000)


class HarnessError(AssertionError):
    """Something the harness waited for did not happen."""


def _die_with_us():
    # Runs in each child before exec: if this process is killed outright
    # (no chance to clean up), the children are told to end. SIGTERM, not
    # SIGKILL, so that the accessibility bus launcher takes its own bus
    # daemon down with it.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def wait_for(what, probe, timeout=TIMEOUT, describe=None):
    """Polls probe() until it returns something true and returns that. When
    the time runs out, the error names what was waited for and what was seen
    last: describe() if given, else the last value of probe()."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            seen = describe() if describe is not None else repr(value)
            raise HarnessError(f"timed out after {timeout:.0f} s waiting for {what}; "
                               f"saw last: {seen}")
        time.sleep(POLL)


def _accessibility_bus_launcher():
    """The accessibility bus launcher, as D-Bus would start it: the Exec line
    of its service file names it (the folder differs between distributions
    and releases); else where at-spi2-core puts it."""
    data_dirs = os.environ.get("XDG_DATA_DIRS") or "/usr/local/share:/usr/share"
    for data_dir in data_dirs.split(":"):
        try:
            service = pathlib.Path(data_dir, "dbus-1", "services", "org.a11y.Bus.service").read_text()
        except OSError:
            continue
        exec_line = re.search(r"^Exec=(\S+)", service, re.MULTILINE)
        if exec_line and os.access(exec_line.group(1), os.X_OK):
            return exec_line.group(1)
    for place in ("/usr/libexec", "/usr/lib/at-spi2-core"):
        launcher = shutil.which("at-spi-bus-launcher", path=place)
        if launcher:
            return launcher
    raise HarnessError("at-spi-bus-launcher not found (Debian: the package at-spi2-core)")


def _read_line(fd, what, timeout=TIMEOUT):
    """Reads one line that a starting child writes to fd, bounded in time."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise HarnessError(f"timed out waiting for {what}")
        chunk = os.read(fd, 256)
        if not chunk:
            raise HarnessError(f"{what}: the process ended before telling")
        data += chunk
    return data.decode().strip()


class Desktop:
    """A private X server with its own D-Bus session and accessibility bus.

    AT-SPI can be initialised once per process, so a process has one Desktop;
    programs come and go on it. With a dpi other than 96 the program scales
    its window itself, in screen pixels (it turns Qt's own scaling off), so
    AT-SPI, xdotool and screenshots all count the same pixels.
    """

    def __init__(self, dpi=None, screen_size=SCREEN_SIZE, display=None):
        # display: an X server that is already there (xvfb-run's, say) for
        # this desktop instead of one of its own.
        self.screen_size = screen_size
        self._given_display = display
        self._children = []
        self.tmp = tempfile.mkdtemp(prefix="kerbolin-e2e-")
        self.env = dict(os.environ)
        # Whatever a program of the desktop writes for the user (settings,
        # caches) lands here, not in the user's own folders.
        for var in ("HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"):
            path = os.path.join(self.tmp, var.lower())
            os.mkdir(path, 0o700)
            self.env[var] = path
        for var in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "AT_SPI_BUS_ADDRESS"):
            self.env.pop(var, None)
        # Orphans of our children (the accessibility bus daemon and registry)
        # are handed to us, so that we can reap them.
        _libc.prctl(_PR_SET_CHILD_SUBREAPER, 1)
        try:
            self._start_x(dpi)
            self._start_session_bus()
            self._start_accessibility_bus()
            self._init_atspi()
        except BaseException:
            self.close()
            raise

    def spawn(self, argv, log_name, extra_env=None, **kwargs):
        """Starts a process on this desktop, logging to log_name in tmp; it
        is ended with the desktop, or earlier by end(process)."""
        log = open(os.path.join(self.tmp, log_name), "wb")
        child = subprocess.Popen(argv, env=dict(self.env, **(extra_env or {})),
                                 stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                 start_new_session=True, preexec_fn=_die_with_us, **kwargs)
        log.close()
        self._children.append(child)
        return child

    def _start_x(self, dpi):
        if self._given_display:
            self.display = self._given_display
            self.env["DISPLAY"] = self.display
            if dpi:
                self.set_xft_dpi(dpi)
            return
        read_end, write_end = os.pipe()
        try:
            argv = ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen_size,
                    "-nolisten", "tcp", "-noreset"]
            # The program takes the X screen's resolution when Xft.dpi is
            # unset: 96 as a desktop's X server reports it, not Xvfb's 100.
            argv += ["-dpi", str(dpi or 96)]
            self.spawn(argv, "xvfb.log", pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            self.display = ":" + _read_line(read_end, "the X server's display number")
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.env["DISPLAY"] = self.display
        if dpi:
            self.set_xft_dpi(dpi)

    def set_xft_dpi(self, dpi):
        """Sets the Xft.dpi resource, as a desktop does; Qt takes the
        logical resolution from it."""
        self.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s",
                  "-set", "RESOURCE_MANAGER", f"Xft.dpi:\t{dpi}\n"])

    def _start_session_bus(self):
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.start_session_bus("dbus.log")

    def start_session_bus(self, log_name):
        """Starts a D-Bus session bus of this desktop; returns its address."""
        read_end, write_end = os.pipe()
        try:
            self.spawn(["dbus-daemon", "--session", "--nofork",
                         f"--print-address={write_end}"], log_name, pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            return _read_line(read_end, "the D-Bus session address")
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)

    def _start_accessibility_bus(self):
        self._launcher = self.spawn([_accessibility_bus_launcher(), "--launch-immediately"],
                                     "at-spi.log")
        probe = ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                 "/org/a11y/bus", "org.a11y.Bus.GetAddress"]
        wait_for("the accessibility bus",
                 lambda: subprocess.run(probe, env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, timeout=TIMEOUT).returncode == 0)

    def _init_atspi(self):
        # libatspi finds the buses through the environment of this process
        # when it is initialised.
        for var in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[var] = self.env[var]
        Atspi.init()
        Atspi.set_timeout(ATSPI_CALL_TIMEOUT_MS, ATSPI_CALL_TIMEOUT_MS)

    def run(self, argv):
        """Runs a short command on this desktop (xdotool, import, ...)."""
        done = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=TIMEOUT)
        if done.returncode != 0:
            raise HarnessError(f"{' '.join(argv)} failed: {done.stderr.strip()}")
        return done.stdout

    # What a person does.

    def type(self, text, delay_ms=KEY_DELAY_MS):
        """Types text, one key every delay_ms."""
        # xdotool type (3.x) presses a key every half of its --delay (a
        # quarter of it between press and release, as xev shows), where
        # xdotool key presses one every --delay: told twice the gap, type
        # keeps it.
        self.run(["xdotool", "type", "--delay", str(2 * delay_ms), "--", text])

    def key(self, *keys, delay_ms=KEY_DELAY_MS):
        """Presses keys (xdotool's names) one after the other, delay_ms apart."""
        self.run(["xdotool", "key", "--delay", str(delay_ms), "--", *keys])

    def click(self, x, y):
        self.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])

    def move_mouse_away(self):
        # Bottom-right corner, off the window, so that no hint pops up.
        width, height = (int(n) for n in self.screen_size.split("x")[:2])
        self.run(["xdotool", "mousemove", str(width - 1), str(height - 1)])

    def window_ids(self, title, pid=None):
        """X window ids of the shown windows with exactly that title (any
        title if None), of process pid if given."""
        argv = ["xdotool", "search", "--onlyvisible"]
        if pid is not None:
            argv += ["--pid", str(pid)]
        if title is not None:
            argv += ["--name", "^" + re.escape(title) + "$"]
        # xdotool exits 1 when it finds no window; that is an answer too.
        found = subprocess.run(argv, env=self.env, capture_output=True, text=True,
                               timeout=TIMEOUT)
        return [int(line) for line in found.stdout.split()]

    def input_focus(self):
        """The X window that has the keyboard's input focus: its id, or 0
        for none and 1 for the window under the pointer (xdotool fails on
        both)."""
        with _x_display(self.display) as (x11, display):
            focus, revert_to = ctypes.c_ulong(), ctypes.c_int()
            x11.XGetInputFocus(display, ctypes.byref(focus), ctypes.byref(revert_to))
            return focus.value

    def window_geometry(self, window_id):
        """Where the X server has the window: (x, y, width, height) on the
        screen, whatever the window tells AT-SPI."""
        shown = self.run(["xdotool", "getwindowgeometry", str(window_id)])
        x, y = re.search(r"Position: (-?\d+),(-?\d+)", shown).groups()
        width, height = re.search(r"Geometry: (\d+)x(\d+)", shown).groups()
        return int(x), int(y), int(width), int(height)

    def transient_for(self, window_id):
        """The window that window_id is transient for (WM_TRANSIENT_FOR), or None."""
        shown = self.run(["xprop", "-id", str(window_id), "WM_TRANSIENT_FOR"])
        match = re.search(r"window id # (0x[0-9a-f]+)", shown)
        return int(match.group(1), 16) if match else None

    def ask_to_close(self, window_id):
        """Sends what a window manager sends when the user closes a window."""
        _send_delete_window(self.display, window_id)

    def screenshot(self, path):
        """The screen as a PNG file at path. Written beside it and then
        renamed, so that a run beside this one, in the same build folder,
        never reads it half written."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        part = f"{path}.{os.getpid()}.part.png"
        self.run(["import", "-display", self.display, "-window", "root", part])
        os.replace(part, path)

    def colour_box(self, rgb):
        """Where the screen shows the colour rgb: the bounding box (x, y,
        width, height) of all its pixels, or None."""
        shot = os.path.join(self.tmp, "look.png")
        self.screenshot(shot)
        colour = "rgb({},{},{})".format(*rgb)
        box = self.run(["convert", shot, "-fill", "black", "+opaque", colour,
                        "-format", "%@", "info:"])
        width, height, x, y = (int(n) for n in re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)",
                                                            box.strip()).groups())
        return (x, y, width, height) if width and height else None

    def move_mouse(self, x, y):
        self.run(["xdotool", "mousemove", str(x), str(y)])

    def launch(self, executable, title):
        """Starts executable, whose main window has that title."""
        return Program(self, executable, title)

    def logs(self, lines=80):
        """The end of each log and speech file of this desktop, as text."""
        shown = []
        for name in sorted(os.listdir(self.tmp)):
            path = os.path.join(self.tmp, name)
            if not name.endswith((".log", ".txt")) or not os.path.isfile(path):
                continue
            with open(path, errors="replace") as f:
                tail = f.read().splitlines()[-lines:]
            shown.append(f"--- {name} (its last {lines} lines) ---")
            shown.extend(tail or ["(empty)"])
        return "\n".join(shown)

    def close(self):
        """Ends everything this desktop started, newest first."""
        for child in reversed(self._children):
            end(child)
        self._children.clear()
        _reap_orphans()
        shutil.rmtree(self.tmp, ignore_errors=True)


def end(child, grace=5.0):
    """Ends a process started by Desktop.spawn and every process of its group."""
    if child.poll() is None:
        try:
            # The child alone first: the accessibility bus launcher takes its
            # bus daemon down with it when it can.
            child.terminate()
            child.wait(grace)
        except subprocess.TimeoutExpired:
            pass
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(child.pid, sig)
        except ProcessLookupError:
            break
        time.sleep(0.1)
    try:
        child.wait(grace)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait(grace)


_CLIENT_MESSAGE = 33  # the X event type


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                ("pad", ctypes.c_long * 24)]  # an XEvent is 24 longs


@contextlib.contextmanager
def _x_display(display_name):
    """libX11 and a connection of its own to the X display, for what
    xdotool cannot do."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                               ctypes.c_long, ctypes.c_void_p]
    x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        raise HarnessError(f"cannot open the X display {display_name}")
    try:
        yield x11, display
    finally:
        x11.XCloseDisplay(display)


def _send_delete_window(display_name, window_id):
    # xdotool can only destroy a window; closing it politely takes a
    # WM_DELETE_WINDOW client message, as from the close button of a frame.
    with _x_display(display_name) as (x11, display):
        message = _ClientMessage(type=_CLIENT_MESSAGE, send_event=1, display=display, window=window_id,
                                 message_type=x11.XInternAtom(display, b"WM_PROTOCOLS", 0),
                                 format=32)
        message.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(display, window_id, 0, 0, ctypes.byref(message))
        x11.XFlush(display)


class StartupNotices:
    """The start-up notification messages sent on the X display from now on,
    as a desktop's launcher sees them: a program started with
    DESKTOP_STARTUP_ID=ID says "remove: ID=..." once it has started."""

    _PROPERTY_CHANGE_MASK = 1 << 22  # what the messages are sent to

    def __init__(self, display_name):
        self._display = _x_display(display_name)
        self._x11, self._connection = self._display.__enter__()
        x11, connection = self._x11, self._connection
        self._types = (x11.XInternAtom(connection, b"_NET_STARTUP_INFO_BEGIN", 0),
                       x11.XInternAtom(connection, b"_NET_STARTUP_INFO", 0))
        x11.XSelectInput(connection, x11.XDefaultRootWindow(connection), self._PROPERTY_CHANGE_MASK)
        x11.XFlush(connection)
        self._parts = {}  # a message comes in pieces of 20 bytes, per sending window
        self.messages = []

    def read(self):
        """Takes in what has arrived; returns every whole message so far."""
        event = _ClientMessage()
        while self._x11.XPending(self._connection):
            self._x11.XNextEvent(self._connection, ctypes.byref(event))
            if event.type != _CLIENT_MESSAGE or event.message_type not in self._types:
                continue
            if event.message_type == self._types[0]:
                self._parts[event.window] = b""
            piece = ctypes.string_at(ctypes.addressof(event.data), 20)
            whole = self._parts.get(event.window, b"") + piece
            if b"\0" in whole:
                self.messages.append(whole.split(b"\0")[0].decode(errors="replace"))
                self._parts.pop(event.window, None)
            else:
                self._parts[event.window] = whole
        return self.messages

    def started(self, startup_id):
        return any(re.match(rf'remove: .*\bID="?{re.escape(startup_id)}"?(\s|$)', m) for m in self.read())

    def close(self):
        self._display.__exit__(None, None, None)


def _failed_reads(failures):
    """The note that goes with a lookup when AT-SPI reads had failed."""
    if not failures:
        return ""
    return f" (and {len(failures)} AT-SPI read(s) failed, the first: {failures[0]})"


def _path_of(acc):
    try:
        return acc.path
    except (AttributeError, GLib.Error):
        return "an object"


def accessibility_tree():
    """Every application on this process's accessibility bus with its tree,
    as text; what could not be read is said."""
    lines = []
    try:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            failures = []
            app = Node.of(desktop.get_child_at_index(i), failures)
            if app is None:
                lines.append(f"application {i}: could not be read{_failed_reads(failures)}")
                continue
            app.tree()
            lines.append(f"application {app.name!r}, process {app._acc.get_process_id()}:")
            lines.append(app.as_text(1))
            lines.extend(f"  failed read: {failure}" for failure in app.failed_reads)
    except GLib.Error as error:
        lines.append(f"the accessibility bus could not be read: {error.message}")
    return "\n".join(lines)


def _reap_orphans():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


class Program:
    """One run of the program on a Desktop, read through AT-SPI."""

    def __init__(self, desktop, executable, title):
        self.desktop = desktop
        self.title = title
        # Qt joins the accessibility bus only on the xcb platform, and only
        # when told to (no screen reader announces itself here).
        self.process = desktop.spawn(
            [executable], "program.log",
            {"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
             "QT_ACCESSIBILITY": "1"})
        self.app = wait_for("the program on the accessibility bus", self._find_app)
        # Started means on the screen: X has mapped the window (viewable),
        # not only Qt has said that it shows it.
        seen = []

        def mapped():
            seen[:] = [w for w in desktop.window_ids(title, self.process.pid)
                       if desktop.transient_for(w) is None]
            return len(seen) == 1
        self.wait_for(f"X to map one window titled {title!r} of process {self.process.pid}", mapped,
                      describe=lambda: f"viewable windows of that title: {seen}")
        self.wait_for("its main window showing on the accessibility bus",
                      lambda: self.main_window() is not None,
                      describe=lambda: f"the program's windows there: {self._window_list()}")

    def _find_app(self):
        if self.process.poll() is not None:
            raise HarnessError(f"the program ended with exit code {self.process.returncode}:\n"
                               + self.log())
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def log(self):
        with open(os.path.join(self.desktop.tmp, "program.log"), errors="replace") as f:
            return f.read()[-4000:]

    def wait_for(self, what, probe, timeout=TIMEOUT, describe=None):
        def checked():
            if self.process.poll() is not None:
                raise HarnessError(f"the program ended (exit code {self.process.returncode}) "
                                   f"while waiting for {what}:\n{self.log()}")
            return probe()
        return wait_for(what, checked, timeout, describe)

    def _window_list(self):
        failures = []
        found = [Node.of(self.app.get_child_at_index(i), failures)
                 for i in range(self.app.get_child_count())]
        return f"{found}{_failed_reads(failures)}"

    def close(self):
        """Ends the program, whatever state it is in."""
        end(self.process)
        return self.process.returncode

    def main_window_id(self):
        """The X window of the main window: the hint box has its title too,
        but belongs to it."""
        ids = [w for w in self.desktop.window_ids(self.title, self.process.pid)
               if self.desktop.transient_for(w) is None]
        if len(ids) != 1:
            raise HarnessError(f"expected one X window titled {self.title!r}, found {ids}")
        return ids[0]

    def close_main_window(self):
        """Closes the main window as its close button would; returns the exit code."""
        self.desktop.ask_to_close(self.main_window_id())
        try:
            return self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise HarnessError("the program did not end after its window was closed") from None

    # Reading the screen.

    def windows(self, failures=None):
        """The program's top-level windows that are on the screen; a window
        whose read failed is left out and the failure noted in failures."""
        shown = []
        for i in range(self.app.get_child_count()):
            window = Node.of(self.app.get_child_at_index(i), failures)
            if window is not None and "showing" in window.states:
                shown.append(window)
        return shown

    def main_window(self, failures=None):
        for window in self.windows(failures):
            if window.name == self.title and window.role in (Role.FRAME, Role.FILLER, Role.WINDOW):
                return window
        return None

    def dialogs(self):
        """Open message boxes: every shown top-level window but the main one."""
        return [w for w in self.windows() if w.role in (Role.ALERT, Role.DIALOG)]

    def screen(self):
        """A snapshot of what the main window shows right now."""
        failures = []
        window = self.main_window(failures)
        if window is None:
            raise HarnessError(f"the main window is not on the screen{_failed_reads(failures)}")
        return MainWindow(window.tree())


class Node:
    """One accessible object, read once: what a screen reader would get."""

    def __init__(self, acc, failures=None):
        self._acc = acc
        # The reads that failed in this node's tree, shared by all its nodes.
        self.failed_reads = [] if failures is None else failures
        self.path = acc.path
        self.role = acc.get_role()
        self.name = acc.get_name() or ""
        self.description = acc.get_description() or ""
        self.states = {s.value_nick for s in acc.get_state_set().get_states()}
        # Interface methods are called through their interface: newer
        # libatspi gives Accessible methods of the same names (get_text()
        # returns the Text interface itself).
        interfaces = acc.get_interfaces()
        self.x = self.y = self.width = self.height = 0
        if "Component" in interfaces:  # not an application's own object
            box = Atspi.Component.get_extents(acc, Atspi.CoordType.SCREEN)
            self.x, self.y, self.width, self.height = box.x, box.y, box.width, box.height
        self.parent = None
        self.children = []
        self.text = None
        self.selection = None
        if "Text" in interfaces:
            self.text = Atspi.Text.get_text(acc, 0, -1) or ""
            if Atspi.Text.get_n_selections(acc) > 0:
                chosen = Atspi.Text.get_selection(acc, 0)
                if chosen.end_offset > chosen.start_offset:
                    self.selection = (chosen.start_offset, chosen.end_offset)

    @classmethod
    def of(cls, acc, failures=None):
        """The node of acc, or None if acc is None or could not be read: it
        went away, or the program did not answer; failures, if given, notes
        which read failed and why, so that a missing control is not taken
        for a failed read."""
        try:
            return cls(acc, failures) if acc is not None else None
        except GLib.Error as error:
            if failures is not None:
                failures.append(f"{_path_of(acc)}: {error.message}")
            return None

    def tree(self, depth=0):
        """Reads the whole subtree below this node."""
        if depth < 20:
            try:
                count = self._acc.get_child_count()
            except GLib.Error as error:
                self.failed_reads.append(f"children of {self!r}: {error.message}")
                count = 0
            for i in range(count):
                try:
                    acc = self._acc.get_child_at_index(i)
                except GLib.Error as error:
                    self.failed_reads.append(f"child {i} of {self!r}: {error.message}")
                    continue
                child = Node.of(acc, self.failed_reads)
                if child is not None:
                    child.parent = self
                    child.tree(depth + 1)
                    self.children.append(child)
        return self

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    @property
    def showing(self):
        return "showing" in self.states

    @property
    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def find(self, role=None, name=None, name_prefix=None):
        return [n for n in self.walk()
                if (role is None or n.role == role)
                and (name is None or n.name == name)
                and (name_prefix is None or n.name.startswith(name_prefix))]

    def find_one(self, what, **criteria):
        found = self.find(**criteria)
        if len(found) != 1:
            raise HarnessError(f"expected exactly one {what}, found {len(found)}"
                               + _failed_reads(self.failed_reads))
        return found[0]

    def as_text(self, indent=0):
        """The tree as a screen reader's developer would list it, one line a node."""
        states = sorted(self.states & {"showing", "focused", "active", "enabled", "selected"})
        line = f"{'  ' * indent}{self.role.value_nick} {self.name!r}"
        if self.text is not None:
            line += f" text={self.text!r}"
        line += f" {','.join(states)} @{self.x},{self.y} {self.width}x{self.height}"
        return "\n".join([line] + [child.as_text(indent + 1) for child in self.children])

    def __repr__(self):
        return f"<{self.role.value_nick} {self.name!r}>"


# The two groups of the calculation page, found by their captions, with the
# names by which the tests refer to their controls.
GROUPS = (
    ("Umrechnung Sachleistungen -> Pflegegeld", "Edit1", ("BitBtn1", "BitBtn2", "BitBtn3")),
    ("Umrechnung Pflegegeld -> Sachleistungen", "Edit2", ("BitBtn4", "BitBtn5", "BitBtn6")),
)
LEVEL_CAPTION = "-> Pflegestufe {}:"
ADVERTISING_START = "Tolle Verwaltungs-"
INFORMATION_FIRST_LINE = "Wenn Sie Interesse an Software für"
TAB_ROW = "tab row"


class Focus(enum.Enum):
    """Where the keyboard focus is when no control of the window has it."""
    WINDOW_INACTIVE = "the main window is not the active window"
    NOWHERE = "nothing in the main window has the focus"
    ELSEWHERE = "something that is no control of the layout has the focus"


class MainWindow:
    """The main window as a person sees it, at one moment.

    Controls are found as a person finds them: the group by its caption, the
    input field inside it, the explanation buttons from top to bottom, the
    result on the row of "-> Pflegestufe n:".
    """

    def __init__(self, root):
        self.root = root
        # A control that is not found fails only the reading that asks for
        # it: a test about Edit1 does not depend on the other page.
        self.controls = _Controls()
        self.groups = _Controls()
        for caption, field, buttons in GROUPS:
            try:
                group = root.find_one(f"group {caption!r}", role=Role.PANEL, name_prefix=caption)
            except HarnessError as error:
                for name in (field, *buttons):
                    self.controls.missing[name] = str(error)
                self.groups.missing[field] = str(error)
                continue
            self.groups[field] = group
            self.controls.look_up(field, lambda: group.find_one(f"input field in {caption!r}",
                                                                role=Role.TEXT))
            pushed = sorted(group.find(role=Role.PUSH_BUTTON), key=lambda n: n.y)
            if len(pushed) == len(buttons):
                self.controls.update(zip(buttons, pushed))
            else:
                for name in buttons:
                    self.controls.missing[name] = (f"{caption!r} has {len(pushed)} buttons, not "
                                                   f"{len(buttons)}{_failed_reads(root.failed_reads)}")
        self.controls.look_up("Button1", lambda: root.find_one("button 'Zurück'", role=Role.PUSH_BUTTON,
                                                               name_prefix="Zurück"))
        self.controls.look_up("Label15", lambda: root.find_one("advertising text", role=Role.LABEL,
                                                               name_prefix=ADVERTISING_START))
        self.tabs = root.find(role=Role.PAGE_TAB)

    @property
    def advertising(self):
        return self.controls["Label15"]

    @property
    def advertising_panel(self):
        return self.advertising.parent

    @staticmethod
    def _result_on_row(group, level):
        caption = group.find_one(f"label {LEVEL_CAPTION.format(level)!r}", role=Role.LABEL,
                                 name=LEVEL_CAPTION.format(level))
        row = caption.y + caption.height / 2
        beside = [n for n in group.find(role=Role.LABEL)
                  if n.x > caption.x + caption.width / 2 and abs(n.y + n.height / 2 - row) <= 4]
        if len(beside) != 1:
            raise HarnessError(f"expected one result beside {caption.name!r}, found {beside}")
        return beside[0]

    def field(self, name):
        return self.controls[name].text

    def selection(self, name):
        return self.controls[name].selection

    def results(self, field):
        """The three results a person reads for the amount in field."""
        return [self._result_on_row(self.groups[field], level).name for level in (1, 2, 3)]

    def focus(self):
        """Name of the control with the keyboard focus (TAB_ROW for the page
        tabs), or the Focus that says why no control has it."""
        if "active" not in self.root.states:
            return Focus.WINDOW_INACTIVE
        # Qt marks the current page tab as focused whether or not the tab
        # row has the focus; the tab row itself tells the truth.
        focused = [n for n in self.root.walk() if "focused" in n.states and n.role != Role.PAGE_TAB]
        for node in focused:
            for name, control in self.controls.items():
                if node.path == control.path:
                    return name
            if node.role == Role.PAGE_TAB_LIST:
                return TAB_ROW
        return Focus.ELSEWHERE if focused else Focus.NOWHERE

    def page(self):
        """The caption of the notebook page whose contents are shown."""
        calculation = self.controls["Edit1"].showing
        information = bool([n for n in self.root.find(role=Role.LABEL, name=INFORMATION_FIRST_LINE)
                            if n.showing])
        if calculation == information:
            return f"unclear (calculation page shown: {calculation}, information: {information})"
        return CALCULATION_PAGE if calculation else INFORMATION_PAGE


class _Controls(dict):
    """Controls by name; one that was not found raises, when asked for, why."""

    def __init__(self):
        super().__init__()
        self.missing = {}

    def look_up(self, name, find):
        try:
            self[name] = find()
        except HarnessError as error:
            self.missing[name] = str(error)

    def __missing__(self, name):
        raise HarnessError(self.missing.get(name, f"no control named {name}"))


# Running the tests: one Desktop for the whole test run, one fresh program
# per test (or per data row), so that no case sees another's typing.


class WindowTestCase(unittest.TestCase):
    desktop = None
    # The command line's options, set by main() before any test runs.
    options = None

    @classmethod
    def setUpClass(cls):
        if WindowTestCase.desktop is None:
            WindowTestCase.desktop = Desktop()

    def setUp(self):
        self.program = None

    def tearDown(self):
        self.quit()

    def start(self):
        """Starts a fresh program and waits until its window is in use."""
        self.quit()
        self.desktop.move_mouse_away()
        self.program = self.desktop.launch(self.options.program, self.options.title)
        return self.program

    def quit(self):
        if self.program is not None:
            program, self.program = self.program, None
            program.close()

    # What a failing test saw, in its output: CI's log alone must tell why.

    def _callTestMethod(self, method):
        try:
            return super()._callTestMethod(method)
        except unittest.SkipTest:
            raise
        except Exception:
            self.report_what_was_seen()
            raise

    @contextlib.contextmanager
    def subTest(self, *args, **params):
        with super().subTest(*args, **params):
            try:
                yield
            except unittest.SkipTest:
                raise
            except Exception:
                self.report_what_was_seen()
                raise

    _reports = 0

    def report_what_was_seen(self):
        """Prints, while the failure is fresh: the error, a screenshot's path,
        the accessibility tree and the desktop's logs."""
        WindowTestCase._reports += 1
        lines = [f"===== {self.id()} failed; what it saw =====",
                 "".join(traceback.format_exc(limit=-3)).rstrip()]
        desktop = self.desktop
        if desktop is not None:
            path = os.path.join(self.options.screenshots, "failures",
                                f"{self.id()}-{WindowTestCase._reports}.png")
            try:
                desktop.screenshot(path)
                lines.append(f"screenshot: {path}")
            except Exception as error:  # noqa: BLE001 - the report goes on without it
                lines.append(f"no screenshot: {error}")
            lines.append("--- the accessibility tree ---")
            lines.append(accessibility_tree())
            lines.append(desktop.logs())
        lines.append(f"===== end of what {self.id()} saw =====")
        print("\n".join(lines), file=sys.stderr, flush=True)

    def screenshot(self, name):
        path = os.path.join(self.options.screenshots, name)
        self.desktop.screenshot(path)
        return path

    # Waiting for the window to show something.

    def screen(self):
        return self.program.screen()

    def wait_until(self, what, expected, read):
        """Waits until read(screen) equals expected; fails showing the last value."""
        seen = []

        def probe():
            try:
                seen[:] = [read(self.screen())]
            except HarnessError as error:  # the window is still being built
                seen[:] = [f"<{error}>"]
                return False
            return seen[0] == expected
        try:
            self.program.wait_for(what, probe)
            return
        except HarnessError:
            if self.program.process.poll() is not None:
                raise  # the program's end and its log say more
        self.assertEqual(seen[0] if seen else None, expected,
                         f"timed out after {TIMEOUT:.0f} s waiting for {what}; "
                         "first what it saw last, then what it waited for")

    def wait_for_focus(self, control):
        self.wait_until(f"the focus on {control}", control, lambda s: s.focus())

    def wait_for_dialog(self):
        return self.program.wait_for("a message box", lambda: self.program.dialogs())[0]

    def wait_until_no_dialog(self):
        self.program.wait_for("the message box to close", lambda: not self.program.dialogs())

    # What a person does, on the window's terms.

    def click(self, node):
        self.desktop.click(*node.centre)
        self.desktop.move_mouse_away()


def dialog_contents(dialog):
    """Caption, text and button captions of a message box, as read aloud."""
    tree = dialog.tree()
    labels = [n for n in tree.walk() if n.role == Role.LABEL and n.name]
    buttons = [n.name for n in tree.walk() if n.role == Role.PUSH_BUTTON]
    text = max((n.name for n in labels), key=len, default="")
    return tree.name, text, buttons


def main(add_arguments=None):
    """Runs the test cases of the calling script; add_arguments(parser), if
    given, adds the script's own options. What is left of the command line
    goes to unittest (test names, -k ...)."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True, type=os.path.abspath,
                        help="the kerbolin executable")
    parser.add_argument("--title", required=True, help="the window title of this build")
    parser.add_argument("--screenshots", required=True, type=os.path.abspath,
                        help="directory for the screenshots")
    if add_arguments is not None:
        add_arguments(parser)
    options, rest = parser.parse_known_args()
    WindowTestCase.options = options
    # A terminated run still cleans up: SIGTERM unwinds like Ctrl+C.
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    try:
        run = unittest.main(module="__main__", argv=[sys.argv[0], *rest], verbosity=2, exit=False)
    finally:
        if WindowTestCase.desktop is not None:
            WindowTestCase.desktop.close()
    sys.exit(0 if run.result.wasSuccessful() else 1)
