"""What the program takes from its command line and its environment: nothing
but the way to the display. Qt's own options and scaling variables leave the
window as it is, nothing is written to stderr, and without a display the
program says so in one German line and ends with status 1, even with a
library loaded that writes from its destructor (--exit-writer).

With --dpi N the X server runs at N dots per inch without the Xft.dpi
resource: the window then grows with the X screen's resolution. With
--xft-dpi N the X server stays at 96 and the desktop sets Xft.dpi to N,
which the window follows instead."""

import os
import shlex
import subprocess

from harness import Desktop, Role, WindowTestCase, main

DESIGN_TEXT_HEIGHT = 16
# The window on the X server, (x, y, width, height), by the resolution it
# takes: it stays where it opens at 96 and grows by its font's text height.
WINDOW_AT = {96: (197, 103, 508, 459), 144: (197, 103, 794, 717), 192: (197, 103, 984, 889)}
RESULT_LEVEL_1 = "Verbleibendes Pflegegeld in Pflegestufe 1 bei den eingegebenen Sachleistungen"
NO_DISPLAY = "Kerbolin: Keine grafische Oberfläche erreichbar; das Programm braucht X11 oder Wayland.\n"
# What the library of --exit-writer writes from its destructor.
EXIT_WRITER_LINE = "a library's destructor ran\n"

# Each started on the same X server as a plain start, which it must not
# differ from in any position, size or caption, with one digit typed.
STARTS = [
    ("mirrored layout", ["-reverse"], {}),
    ("window geometry", ["-qwindowgeometry", "300x200+0+0"], {}),
    ("window title", ["-qwindowtitle", "Foo"], {}),
    ("another platform", ["-platform", "offscreen"], {}),
    ("another style", ["-style", "fusion"], {}),
    ("an unknown argument", ["--hilfe", "datei.txt"], {}),
    ("global scale factor", [], {"QT_SCALE_FACTOR": "2"}),
    ("screen scale factors", [], {"QT_SCREEN_SCALE_FACTORS": "1.5"}),
    ("automatic scale factor", [], {"QT_AUTO_SCREEN_SCALE_FACTOR": "1", "QT_ENABLE_HIGHDPI_SCALING": "1"}),
    ("font resolution", [], {"QT_FONT_DPI": "144"}),
    # A locale that is not generated: Qt finds no compose table for it.
    ("ungenerated locale", [], {"LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"}),
]

# The environments without a reachable display, from a plain shell.
NO_DISPLAYS = [
    ("no display at all", {}),
    ("an X display nobody serves", {"DISPLAY": ":4097"}),
    ("a Wayland display nobody serves", {"WAYLAND_DISPLAY": "kerbolin-test-none", "XDG_RUNTIME_DIR": "/tmp"}),
    ("a Wayland display without its runtime directory", {"WAYLAND_DISPLAY": "wayland-0"}),
]


def arguments(parser):
    parser.add_argument("--dpi", type=int, help="the X server's resolution, without Xft.dpi")
    parser.add_argument("--xft-dpi", type=int, help="the Xft.dpi resource on an X server at 96 dpi")
    parser.add_argument("--exit-writer",
                        help=f"a shared library whose destructor writes {EXIT_WRITER_LINE!r} to stderr"
                             " (natively; an emulated program is started without it)")


def looks(program):
    """Everything shown in the window: its caption and place as AT-SPI and
    the X server have them, and each control's role, name and rectangle
    within it."""
    root = program.screen().root
    controls = sorted((n.role, n.name, n.x - root.x, n.y - root.y, n.width, n.height)
                      for n in root.walk() if n is not root and n.showing)
    return (root.name, (root.x, root.y, root.width, root.height),
            program.desktop.window_geometry(program.main_window_id()), controls)


class StartUp(WindowTestCase):

    @classmethod
    def setUpClass(cls):
        if cls.options.dpi is None and cls.options.xft_dpi is None:
            super().setUpClass()
            return
        WindowTestCase.desktop = Desktop(dpi=cls.options.dpi, screen_size="1400x1100x24")
        if cls.options.xft_dpi is None:
            # The X server keeps its resolution; no desktop has set Xft.dpi.
            WindowTestCase.desktop.run(["xprop", "-root", "-remove", "RESOURCE_MANAGER"])
        else:
            WindowTestCase.desktop.set_xft_dpi(cls.options.xft_dpi)

    def start_with(self, name, arguments, environment):
        """Starts the program with arguments and environment, through a
        script that execs it, so that it keeps the process id the harness
        looks for."""
        script = os.path.join(self.desktop.tmp, name.replace(" ", "-") + ".sh")
        command = ["env", *(f"{k}={v}" for k, v in environment.items()), self.options.program, *arguments]
        with open(script, "w") as f:
            f.write("#!/bin/sh\nexec " + " ".join(map(shlex.quote, command)) + "\n")
        os.chmod(script, 0o755)
        self.quit()
        self.desktop.move_mouse_away()
        self.program = self.desktop.launch(script, self.options.title)
        self.wait_for_focus("Edit1")
        # A key typed goes through the keyboard's setup too.
        self.desktop.type("5")
        self.wait_until("the typed digit", "5", lambda s: s.field("Edit1"))
        return looks(self.program)

    def assert_quiet(self):
        self.assertEqual(self.program.log(), "", "the program wrote to stdout or stderr")

    def test_the_window_follows_the_x_screen_resolution(self):
        self.start()
        self.wait_for_focus("Edit1")
        screen = self.screen()
        labels = {n.description: n for n in screen.root.walk() if n.role == Role.LABEL}
        text_height = labels[RESULT_LEVEL_1].height
        dpi = self.options.xft_dpi or self.options.dpi or 96
        self.assertAlmostEqual(text_height / DESIGN_TEXT_HEIGHT, dpi / 96, delta=0.1 * dpi / 96)
        root = screen.root
        self.assertEqual((root.x, root.y, root.width, root.height), WINDOW_AT[dpi])
        self.assertEqual(self.desktop.window_geometry(self.program.main_window_id()), WINDOW_AT[dpi])
        self.assert_quiet()
        self.screenshot(f"start-up-{dpi}-dpi.png")

    def test_arguments_and_scaling_variables_change_nothing(self):
        plain = self.start_with("plain", [], {})
        self.assert_quiet()
        for name, arguments, environment in STARTS:
            with self.subTest(name):
                self.assertEqual(self.start_with(name, arguments, environment), plain)
                self.assert_quiet()

    def test_without_a_display_one_german_line_and_status_1(self):
        plain = {k: v for k, v in os.environ.items()
                 if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM")}
        # A library loaded with the program that writes from its destructor,
        # as one tidying up at exit might: the program ends without running
        # any, so the one line stays alone. At a normal exit it does write.
        if self.options.exit_writer:
            plain["LD_PRELOAD"] = self.options.exit_writer

        def run(program, environment):
            return subprocess.run([program], env=dict(plain, **environment), stdin=subprocess.DEVNULL,
                                  capture_output=True, text=True, timeout=30)
        if self.options.exit_writer:
            self.assertEqual(run("true", {}).stderr, EXIT_WRITER_LINE)
        for name, environment in NO_DISPLAYS:
            with self.subTest(name):
                done = run(self.options.program, environment)
                self.assertEqual((done.returncode, done.stdout, done.stderr), (1, "", NO_DISPLAY))
        # A developer's switch lets Qt's own messages through, before the line.
        with self.subTest("Qt's messages let through"):
            done = run(self.options.program, {"DISPLAY": ":4097", "KERBOLIN_DEBUG_MESSAGES": "1"})
            self.assertEqual(done.returncode, 1)
            self.assertIn("could not connect to display :4097", done.stderr)
            self.assertTrue(done.stderr.endswith("\n" + NO_DISPLAY), done.stderr)


if __name__ == "__main__":
    main(arguments)
