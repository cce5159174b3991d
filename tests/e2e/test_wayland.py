"""The program on a Wayland desktop: a real compositor (weston, headless,
drawing in software so that it can take screenshots), with and without
XWayland. Where XWayland is there the program runs through it, as an X11
window of its designed size, unless the user chose the platform; where only
Wayland is there it opens as a Wayland window. Nothing reaches stderr.
There a hint shows below its control, as on X11. Screenshots of each case
are saved for a look."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from harness import TIMEOUT, Desktop, WindowTestCase, end, main, wait_for

SOCKET = "kerbolin-wayland"
DESIGN_SIZE = (508, 459)
# The window's background in the program's own palette, which Qt's
# client-side frame on Wayland also takes.
WINDOW_COLOUR = "rgb(212,208,200)"
# Qt's client-side frame: a title bar and a thin border around the window.
WAYLAND_BORDER, WAYLAND_TITLE_BAR = 3, 30
WAYLAND_FRAME = (2 * WAYLAND_BORDER, WAYLAND_TITLE_BAR + WAYLAND_BORDER)
HINT_COLOUR = "rgb(255,255,128)"
# In the window at 96 dpi: the input field's centre, and the inside of its
# hint's box, left-aligned with it and 6 pixels below, where X11 shows it.
EDIT1_CENTRE = (89, 94)
EDIT1_HINT = (54, 114)


class Compositor:
    """weston on its headless backend, in a runtime directory of its own; or
    in a window at the top left of the X server x11_display, so that xdotool
    can move its pointer."""

    def __init__(self, tmp, xwayland, x11_display=None):
        self.tmp = tmp
        runtime = os.path.join(tmp, "runtime")
        os.mkdir(runtime, 0o700)
        # What a Wayland session sets; Qt on its own would then pick Wayland.
        self.env = {"PATH": os.environ["PATH"], "HOME": tmp, "XDG_RUNTIME_DIR": runtime,
                    "XDG_SESSION_TYPE": "wayland"}
        backend = "x11-backend.so" if x11_display else "headless-backend.so"
        argv = ["weston", f"--backend={backend}", "--use-pixman", "--width=1024",
                "--height=768", f"--socket={SOCKET}", "--idle-time=0",
                "--debug"]  # lets weston-screenshooter take pictures
        if xwayland:
            argv.append("--xwayland")
            # Where X servers put their sockets; made at boot on a real
            # system, missing in a fresh root, and without it weston 14
            # crashes. Made here only where missing, as an X server makes
            # it; one that is there belongs to the system and stays as it is.
            try:
                os.mkdir("/tmp/.X11-unix")
                os.chmod("/tmp/.X11-unix", 0o1777)
            except FileExistsError:
                pass
        self.log_path = os.path.join(tmp, "weston.log")
        with open(self.log_path, "wb") as log:
            weston_env = dict(self.env, DISPLAY=x11_display) if x11_display else self.env
            self.process = subprocess.Popen(argv, env=weston_env, stdin=subprocess.DEVNULL, stdout=log,
                                            stderr=log, start_new_session=True)
        try:
            wait_for("weston's socket", lambda: self.running() and os.path.exists(os.path.join(runtime, SOCKET)))
            self.env["WAYLAND_DISPLAY"] = SOCKET
            if xwayland:
                # weston picks a free X display and says which.
                number = wait_for("XWayland's display", lambda: self.running() and re.search(
                    r"xserver listening on display :(\d+)", self.log()))
                self.env["DISPLAY"] = ":" + number.group(1)
        except BaseException:
            self.close()
            raise

    def running(self):
        if self.process.poll() is not None:
            raise AssertionError(f"weston ended with status {self.process.returncode}:\n{self.log()}")
        return True

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def screenshot(self, name):
        for old in glob.glob(os.path.join(self.tmp, "wayland-screenshot-*.png")):
            os.remove(old)
        subprocess.run(["weston-screenshooter"], cwd=self.tmp, env=self.env, check=True, timeout=TIMEOUT,
                       stdin=subprocess.DEVNULL, capture_output=True)
        shot, = glob.glob(os.path.join(self.tmp, "wayland-screenshot-*.png"))
        # A copy to look at afterwards; the test reads its own, which a run
        # beside it in the same build folder cannot overwrite.
        screenshots = WindowTestCase.options.screenshots
        os.makedirs(screenshots, exist_ok=True)
        part = os.path.join(screenshots, f"{name}.{os.getpid()}.part.png")
        shutil.copy(shot, part)
        os.replace(part, os.path.join(screenshots, name))
        return shot

    def close(self):
        end(self.process)


def colour_box(shot, colour):
    """Bounding box (x, y, width, height) of the pixels of that colour."""
    box = subprocess.run(["convert", shot, "-fill", "black", "+opaque", colour, "-format", "%@", "info:"],
                         capture_output=True, text=True, check=True, timeout=TIMEOUT).stdout
    width, height, x, y = (int(n) for n in re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", box.strip()).groups())
    return (x, y, width, height) if width and height else None


def x11_windows(env):
    """Sizes of the shown X11 windows titled like this build's window."""
    if "DISPLAY" not in env:
        return []
    title = f"^{re.escape(WindowTestCase.options.title)}$"
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                           env=env, capture_output=True, text=True, timeout=TIMEOUT).stdout.split()
    sizes = []
    for window in found:
        geometry = subprocess.run(["xdotool", "getwindowgeometry", window], env=env,
                                  capture_output=True, text=True, timeout=TIMEOUT).stdout
        match = re.search(r"Geometry: (\d+)x(\d+)", geometry)
        if match:
            sizes.append((int(match.group(1)), int(match.group(2))))
    return sizes


# The desktop, what the user set, and the platform the program must be on.
CASES = [
    ("xwayland", True, {}, "xcb"),
    ("wayland-chosen", True, {"QT_QPA_PLATFORM": "wayland"}, "wayland"),
    ("wayland-only", False, {}, "wayland"),
]


class WaylandDesktops(unittest.TestCase):

    def test_the_window_opens_on_the_platform_it_should(self):
        for name, xwayland, chosen, platform in CASES:
            with self.subTest(name):
                tmp = tempfile.mkdtemp(prefix="kerbolin-wayland-")
                compositor = Compositor(tmp, xwayland)
                program = None
                try:
                    log_path = os.path.join(tmp, "program.log")
                    with open(log_path, "wb") as log:
                        program = subprocess.Popen([WindowTestCase.options.program], env=dict(compositor.env, **chosen),
                                                   stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                                   start_new_session=True)

                    def shown():
                        if program.poll() is not None:
                            with open(log_path, errors="replace") as f:
                                raise AssertionError(f"the program ended with {program.returncode}: {f.read()}")
                        return colour_box(compositor.screenshot(f"wayland-{name}.png"), WINDOW_COLOUR)
                    box = wait_for("the window on the screen", shown)
                    if platform == "xcb":
                        self.assertEqual(wait_for("the X11 window", lambda: x11_windows(compositor.env)),
                                         [DESIGN_SIZE])
                    else:
                        # A Wayland window in Qt's own frame, and none through XWayland.
                        self.assertEqual(box[2:], (DESIGN_SIZE[0] + WAYLAND_FRAME[0],
                                                   DESIGN_SIZE[1] + WAYLAND_FRAME[1]))
                        self.assertEqual(x11_windows(compositor.env), [])
                    with open(log_path, errors="replace") as f:
                        self.assertEqual(f.read(), "", "the program wrote to stdout or stderr")
                finally:
                    if program is not None:
                        end(program)
                    compositor.close()
                    shutil.rmtree(tmp, ignore_errors=True)

    def test_a_hint_shows_below_its_control(self):
        # Only a box that is the window's own is placed relative to it.
        # Larger than weston's output, so that the pointer can come in from outside.
        desktop = Desktop(screen_size="1280x1024x24")
        tmp = tempfile.mkdtemp(prefix="kerbolin-wayland-")
        program = None
        try:
            compositor = Compositor(tmp, False, x11_display=desktop.display)
            try:
                program = subprocess.Popen([WindowTestCase.options.program], env=compositor.env,
                                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL, start_new_session=True)
                # weston places the window where it likes.
                x, y, _, _ = wait_for("the window on the screen", lambda: colour_box(
                    compositor.screenshot("wayland-window.png"), WINDOW_COLOUR))
                x, y = x + WAYLAND_BORDER, y + WAYLAND_TITLE_BAR
                # In from outside, and a click on the title bar makes it the active window.
                desktop.move_mouse_away()
                desktop.click(x + EDIT1_CENTRE[0], y - WAYLAND_TITLE_BAR // 2)
                desktop.move_mouse(x + EDIT1_CENTRE[0], y + EDIT1_CENTRE[1])
                hint = wait_for("a hint", lambda: colour_box(compositor.screenshot("wayland-hint.png"), HINT_COLOUR))
                self.assertEqual(hint[:2], (x + EDIT1_HINT[0], y + EDIT1_HINT[1]))
            finally:
                if program is not None:
                    end(program)
                compositor.close()
        finally:
            desktop.close()
            shutil.rmtree(tmp, ignore_errors=True)



if __name__ == "__main__":
    main()
