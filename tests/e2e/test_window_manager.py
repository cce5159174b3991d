"""The calculator under a real window manager: what the frame offers, and that
minimizing, restoring and going to another application and back leave the
calculator as it was, down to the focused field. Closing by Alt+F4 ends the
program cleanly."""

import re
import subprocess

from harness import (CALCULATION_PAGE, INFORMATION_PAGE, MAIN_TITLE, TAB_ROW, TIMEOUT, Focus,
                     HarnessError, WindowTestCase, end, main, wait_for)

# A small window manager from the distribution, run with its stock settings
# (which bind Alt+F4 to closing the active window).
WINDOW_MANAGER = ["openbox", "--sm-disable"]
OTHER_TITLE = "Kerbolin-Test: eine andere Anwendung"
PROBE_TITLE = "Kerbolin-Test: das erste Fenster"

# Where the person leaves the calculator before it goes out of sight: the
# amounts typed, then the control clicked last (a field, or the tab of the
# information page).
SITUATIONS = [
    ("Edit1", CALCULATION_PAGE),
    ("Edit2", CALCULATION_PAGE),
    (TAB_ROW, INFORMATION_PAGE),
]
AMOUNTS = {"Edit1": "1,5", "Edit2": "375"}
SHOWN = {"Edit1": "1.5", "Edit2": "375"}
RESULTS = {
    "Edit1": ["399.20 DM", "799.33 DM", "1299.30 DM"],
    "Edit2": [" 46.88 DM", "956.25 DM", "1992.31 DM"],
}


class WindowManager(WindowTestCase):
    window_manager = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if WindowManager.window_manager is None:
            desktop = cls.desktop
            WindowManager.window_manager = desktop.spawn(WINDOW_MANAGER, "window-manager.log")
            # A window manager announces itself on the root window once it
            # has taken over the screen,
            wait_for("the window manager",
                     lambda: re.search(r"window id # 0x[0-9a-f]+",
                                       desktop.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])))
            # but Openbox drops a window's request to be shown that comes
            # before it has read its theme and fonts: on a busy machine the
            # first window the tests started stayed unshown. A window of
            # another program, shown again until it is managed, and closed,
            # tells that the window manager takes requests.
            probe = desktop.spawn(["xmessage", "-title", PROBE_TITLE, "Das erste Fenster"], "probe.log")
            try:
                def managed():
                    found = subprocess.run(["xdotool", "search", "--name", "^" + re.escape(PROBE_TITLE) + "$"],
                                           env=desktop.env, capture_output=True, text=True, timeout=TIMEOUT)
                    windows = found.stdout.split()
                    if any("window state:" in desktop.run(["xprop", "-id", window, "WM_STATE"]) for window in windows):
                        return True
                    for window in windows:
                        desktop.run(["xdotool", "windowmap", window])
                    return False
                wait_for("the window manager to manage a first window", managed)
            finally:
                end(probe)

    # Reading what the window manager knows about a window.

    def properties(self, window_id, *names):
        """The named X properties of a window as xprop shows them, by name;
        a missing property maps to None."""
        shown = self.desktop.run(["xprop", "-id", str(window_id), "-notype", *names])
        found = {}
        for name in names:
            match = re.search(rf"^{name}(?: = |:)(.*?)(?=^\S|\Z)", shown, re.M | re.S)
            value = match.group(1).strip() if match else None
            found[name] = None if value is None or "not found" in value else value
        return found

    def main_window_id(self):
        """The X window of the calculator, once the window manager manages it."""
        def managed():
            ids = self.desktop.window_ids(self.options.title, self.program.process.pid)
            if len(ids) == 1 and self.properties(ids[0], "WM_STATE")["WM_STATE"]:
                return ids[0]
            return None
        return self.program.wait_for(f"one managed window titled {self.options.title!r}", managed)

    def window_state(self, window_id):
        state = self.properties(window_id, "WM_STATE", "_NET_WM_STATE")
        iconic = "window state: Iconic" in (state["WM_STATE"] or "")
        hidden = "_NET_WM_STATE_HIDDEN" in (state["_NET_WM_STATE"] or "")
        return iconic, hidden

    def start_other_application(self):
        """Starts a small X client of another application; returns its window."""
        other = self.desktop.spawn(["xmessage", "-title", OTHER_TITLE, "-center",
                                     "Eine andere Anwendung"], "other.log")
        self.addCleanup(end, other)
        found = wait_for("the other application's window",
                         lambda: self.desktop.window_ids(OTHER_TITLE))
        self.assertEqual(len(found), 1, "windows of the other application")
        return other, found[0]

    def geometry(self, window_id):
        """Where a window's contents are on the screen: x, y, width, height."""
        shown = self.desktop.run(["xwininfo", "-id", str(window_id)])
        return tuple(int(re.search(rf"{label}:\s+(-?\d+)", shown).group(1))
                     for label in ("Absolute upper-left X", "Absolute upper-left Y",
                                   "Width", "Height"))

    def double_click_title_bar(self, window_id):
        x, y, width, _ = self.geometry(window_id)
        extents = self.properties(window_id, "_NET_FRAME_EXTENTS")["_NET_FRAME_EXTENTS"]
        top = int(extents.split(",")[2])
        self.desktop.run(["xdotool", "mousemove", str(x + width // 2), str(y - top // 2),
                          "click", "--repeat", "2", "--delay", "100", "1"])
        self.desktop.move_mouse_away()

    def drag_to_resize(self, window_id):
        # Alt and the right mouse button drag the window's size in this
        # window manager, from anywhere in the window. The hand moves at a
        # person's pace: the window manager takes the mouse over on the press.
        x, y, width, height = self.geometry(window_id)
        self.desktop.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                          "keydown", "alt", "mousedown", "3", "sleep", "0.2",
                          "mousemove_relative", "40", "30", "sleep", "0.2",
                          "mousemove_relative", "40", "30", "sleep", "0.2",
                          "mouseup", "3", "keyup", "alt"])
        self.desktop.move_mouse_away()

    def active_window(self):
        shown = self.desktop.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"])
        match = re.search(r"window id # (0x[0-9a-f]+)", shown)
        return int(match.group(1), 16) if match else None

    # What the person sees of the calculator.

    def calculator(self, screen):
        page = screen.page()
        seen = {"page": page, "focus": screen.focus(),
                "fields": {field: screen.field(field) for field in AMOUNTS}}
        # Results are read by where they stand, so only on their own page.
        if page == CALCULATION_PAGE:
            seen["results"] = {field: screen.results(field) for field in AMOUNTS}
        return seen

    def expected(self, page, focus):
        seen = {"page": page, "focus": focus, "fields": SHOWN}
        if page == CALCULATION_PAGE:
            seen["results"] = RESULTS
        return seen

    def check_unchanged(self, expected):
        """The calculator shows what it showed before; from the information
        page the person goes back to look at the results too."""
        self.wait_until("the calculator as it was", expected, self.calculator)
        if expected["page"] == INFORMATION_PAGE:
            self.click(self.screen().controls["Button1"])
            self.wait_until("the results as they were", self.expected(CALCULATION_PAGE, TAB_ROW),
                            self.calculator)

    def fill_in(self, last_control, page):
        """Types both amounts and leaves the focus on last_control."""
        self.start()
        self.wait_for_focus("Edit1")
        self.desktop.type(AMOUNTS["Edit1"])
        self.click(self.screen().controls["Edit2"])
        self.wait_for_focus("Edit2")
        self.desktop.type(AMOUNTS["Edit2"])
        if last_control == "Edit1":
            self.click(self.screen().controls["Edit1"])
        elif page == INFORMATION_PAGE:
            tab = [t for t in self.screen().tabs if t.name == INFORMATION_PAGE]
            self.assertEqual(len(tab), 1, "the tab of the information page")
            self.click(tab[0])
            self.wait_until("the information page", INFORMATION_PAGE, lambda s: s.page())
        expected = self.expected(page, last_control)
        self.wait_until(f"the amounts typed and the focus on {last_control}", expected,
                        self.calculator)
        return expected

    def test_the_frame_offers_no_maximize_and_no_resize(self):
        self.start()
        window = self.main_window_id()
        shown = self.properties(window, "WM_NAME", "_NET_WM_NAME", "WM_ICON_NAME",
                                "_NET_WM_ICON_NAME", "_NET_WM_ALLOWED_ACTIONS",
                                "WM_NORMAL_HINTS")
        self.assertEqual(shown["WM_NAME"], f'"{MAIN_TITLE}"')
        self.assertEqual(shown["_NET_WM_NAME"], f'"{MAIN_TITLE}"')
        # The caption under the program icon: either name will do for a
        # window manager, and whichever is set must be the title.
        icon_names = [shown[n] for n in ("WM_ICON_NAME", "_NET_WM_ICON_NAME") if shown[n]]
        self.assertTrue(icon_names, "the window has an icon name")
        self.assertEqual(set(icon_names), {f'"{MAIN_TITLE}"'})

        actions = set(re.split(r",\s*", shown["_NET_WM_ALLOWED_ACTIONS"] or ""))
        self.assertTrue({"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"} <= actions, actions)
        self.assertFalse({"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                          "_NET_WM_ACTION_MAXIMIZE_VERT"} & actions, actions)
        hints = shown["WM_NORMAL_HINTS"] or ""
        minimum = re.search(r"minimum size: (\d+) by (\d+)", hints)
        maximum = re.search(r"maximum size: (\d+) by (\d+)", hints)
        self.assertTrue(minimum and maximum, hints)
        self.assertEqual(minimum.groups(), maximum.groups())
        geometry = self.desktop.run(["xdotool", "getwindowgeometry", str(window)])
        self.assertIn("Geometry: {}x{}".format(*minimum.groups()), geometry)

        # The program icon: a 32 x 32 image, no pixel of it transparent.
        icon = self.desktop.run(["xprop", "-id", str(window), "-notype", "32c", "_NET_WM_ICON"])
        numbers = [int(n) for n in re.findall(r"\d+", icon.partition("=")[2])]
        images = {}
        while len(numbers) >= 2:
            width, height = numbers[:2]
            images[(width, height)] = numbers[2:2 + width * height]
            numbers = numbers[2 + width * height:]
        self.assertIn((32, 32), images)
        self.assertEqual(len(images[(32, 32)]), 32 * 32)
        self.assertEqual({pixel >> 24 for pixel in images[(32, 32)]}, {0xFF})
        self.screenshot("window-manager-frame.png")

    def test_the_window_manager_neither_maximizes_nor_resizes_it(self):
        self.start()
        window = self.main_window_id()
        before = self.geometry(window)
        self.double_click_title_bar(window)
        self.drag_to_resize(window)
        # The same gestures on a window of another application do change it.
        # Once they have, the window manager has dealt with those on the
        # calculator too: it handles what the mouse does in order.
        _, other_window = self.start_other_application()
        self.desktop.run(["xdotool", "windowactivate", "--sync", str(other_window)])
        other_before = self.geometry(other_window)
        self.drag_to_resize(other_window)
        wait_for("the other window resized",
                 lambda: self.geometry(other_window)[2:] != other_before[2:])
        self.double_click_title_bar(other_window)
        wait_for("the other window maximized", lambda: "_NET_WM_STATE_MAXIMIZED_VERT" in (
            self.properties(other_window, "_NET_WM_STATE")["_NET_WM_STATE"] or ""))
        self.assertEqual(self.geometry(window)[2:], before[2:])
        state = self.properties(window, "_NET_WM_STATE")["_NET_WM_STATE"] or ""
        self.assertNotIn("MAXIMIZED", state)

    def test_minimizing_and_restoring_keep_everything(self):
        for last_control, page in SITUATIONS:
            with self.subTest(focus=last_control, page=page):
                expected = self.fill_in(last_control, page)
                window = self.main_window_id()
                self.desktop.run(["xdotool", "windowminimize", "--sync", str(window)])
                self.program.wait_for("the window minimized",
                                      lambda: self.window_state(window) == (True, True))
                self.assertEqual(self.properties(window, "_NET_WM_ICON_NAME")["_NET_WM_ICON_NAME"],
                                 f'"{MAIN_TITLE}"')
                if last_control == "Edit2":
                    self.screenshot("window-manager-minimized.png")
                # Keys typed now reach no hidden field.
                self.desktop.type("9")
                self.desktop.run(["xdotool", "windowactivate", "--sync", str(window)])
                self.program.wait_for("the window restored",
                                      lambda: self.window_state(window) == (False, False))
                self.check_unchanged(expected)

    def test_another_application_and_back_keeps_everything(self):
        for last_control, page in SITUATIONS:
            with self.subTest(focus=last_control, page=page):
                expected = self.fill_in(last_control, page)
                window = self.main_window_id()
                other, other_window = self.start_other_application()
                try:
                    self.desktop.run(["xdotool", "windowactivate", "--sync", str(other_window)])
                    wait_for("the other application active",
                             lambda: self.active_window() == other_window)
                    self.wait_until("the calculator inactive",
                                    Focus.WINDOW_INACTIVE,
                                    lambda s: s.focus())
                    # Typing now goes to the other application, not the calculator.
                    self.desktop.type("9")
                    self.desktop.run(["xdotool", "windowactivate", "--sync", str(window)])
                    wait_for("the calculator active again",
                             lambda: self.active_window() == window)
                    self.check_unchanged(expected)
                finally:
                    end(other)

    def test_alt_f4_ends_the_program_with_exit_code_0(self):
        for page in (CALCULATION_PAGE, INFORMATION_PAGE):
            with self.subTest(page=page):
                self.fill_in(TAB_ROW if page == INFORMATION_PAGE else "Edit2", page)
                window = self.main_window_id()
                wait_for("the calculator active", lambda: self.active_window() == window)
                self.desktop.key("alt+F4")
                try:
                    code = self.program.process.wait(TIMEOUT)
                except subprocess.TimeoutExpired:
                    raise HarnessError("the program did not end after Alt+F4") from None
                self.assertEqual(code, 0)


if __name__ == "__main__":
    main()
