"""The calculator in a real X server: start-up, typing, the key filter and
the tab order, checked by what the window shows."""

from harness import CALCULATION_PAGE, WindowTestCase, known_results, main

KNOWN_RESULTS = known_results()

FULL_MAXIMA = {
    "Edit1": ["400.00 DM", "800.00 DM", "1300.00 DM"],
    "Edit2": ["750.00 DM", "1800.00 DM", "2800.00 DM"],
}
OTHER_FIELD = {"Edit1": "Edit2", "Edit2": "Edit1"}
# Where Tab goes from each field.
NEXT_AFTER = {"Edit1": "BitBtn1", "Edit2": "BitBtn4"}

# field, what the person types, what the field then shows, the three results.
TYPING = [
    ("Edit1", "1,5", "1.5", ["399.20 DM", "799.33 DM", "1299.30 DM"]),
    ("Edit1", "10.789", "10.78", ["394.25 DM", "795.21 DM", "1295.00 DM"]),
    ("Edit1", "800", "800", ["nicht möglich", "444.44 DM", "928.57 DM"]),
    ("Edit1", "750", "750", ["  0.00 DM", "466.67 DM", "951.79 DM"]),
    ("Edit1", "3a7 -5ä", "375", KNOWN_RESULTS["375", "Edit1"]),
    ("Edit1", "1.2.3", "1.2.", FULL_MAXIMA["Edit1"]),
    ("Edit2", "375", "375", KNOWN_RESULTS["375", "Edit2"]),
    ("Edit2", "0,04", "0.04", ["749.92 DM", "1799.91 DM", "2799.91 DM"]),
    ("Edit2", "x-8 00", "800", ["nicht möglich", "  0.00 DM", "1076.92 DM"]),
]

TAB_ORDER = ["BitBtn1", "BitBtn2", "BitBtn3", "Edit2", "BitBtn4", "BitBtn5", "BitBtn6", "Edit1"]


class Calculation(WindowTestCase):

    def test_after_start_the_calculation_page_shows_the_full_maxima(self):
        self.start()
        self.wait_for_focus("Edit1")
        screen = self.screen()
        self.assertEqual(screen.page(), CALCULATION_PAGE)
        for field, maxima in FULL_MAXIMA.items():
            self.assertEqual(screen.field(field), "", field)
            self.assertEqual(screen.results(field), maxima, field)
        self.screenshot("after-start.png")

    def test_typing_shows_the_results_of_the_field(self):
        for field, typed, shown, results in TYPING:
            with self.subTest(field=field, typed=typed):
                self.start()
                self.wait_for_focus("Edit1")
                if field != "Edit1":
                    self.click(self.screen().controls[field])
                    self.wait_for_focus(field)
                self.desktop.type(typed)
                # Tab comes after every typed key, so once the focus has
                # moved on, the field has seen all of them.
                self.desktop.key("Tab")
                self.wait_for_focus(NEXT_AFTER[field])
                screen = self.screen()
                self.assertEqual(screen.field(field), shown)
                self.assertEqual(screen.results(field), results)
                other = OTHER_FIELD[field]
                self.assertEqual(screen.field(other), "")
                self.assertEqual(screen.results(other), FULL_MAXIMA[other])
                if typed == "375":
                    self.screenshot("calculation-page.png")

    def test_tab_runs_through_fields_and_buttons_and_wraps(self):
        self.start()
        self.wait_for_focus("Edit1")
        self.desktop.type("375")
        for control in TAB_ORDER:
            self.desktop.key("Tab")
            self.wait_for_focus(control)
        # Back in the field by Tab: the whole amount is selected, so the
        # next digit replaces it.
        self.assertEqual(self.screen().selection("Edit1"), (0, 3))
        self.desktop.key("shift+Tab")
        self.wait_for_focus("BitBtn6")
        self.desktop.key("shift+Tab")
        self.wait_for_focus("BitBtn5")
        self.assertEqual(self.screen().field("Edit1"), "375")


HINT_COLOUR = (255, 255, 128)


class Hints(WindowTestCase):

    def test_a_hint_shows_below_the_control_under_the_mouse(self):
        # The input field has a hint of its own; the advertising text shows
        # the one of its panel.
        for control in ("Edit1", "advertising text"):
            with self.subTest(control=control):
                self.start()
                self.wait_for_focus("Edit1")
                screen = self.screen()
                node = screen.controls.get(control) or screen.advertising
                self.desktop.move_mouse(*node.centre)
                # The pale yellow inside the one-pixel border, left-aligned
                # with the control and 6 pixels below its lower edge.
                box = self.program.wait_for(
                    "a hint", lambda: self.desktop.colour_box(HINT_COLOUR))
                self.assertEqual(box[:2], (node.x + 1, node.y + node.height + 6 + 1))
                # The box is the main window's own, not one of Qt's hidden
                # leader window, so a window system keeps it with the window.
                main_window = self.program.main_window_id()
                boxes = [w for w in self.desktop.window_ids(None, self.program.process.pid) if w != main_window]
                self.assertEqual([self.desktop.transient_for(w) for w in boxes], [main_window])
                if control == "Edit1":
                    self.screenshot("hint.png")
                # A key press hides it; with the mouse still there it returns.
                self.desktop.key("shift")
                self.program.wait_for(
                    "the hint to go", lambda: not self.desktop.colour_box(HINT_COLOUR))
                self.assertEqual(self.program.wait_for(
                    "the hint to return", lambda: self.desktop.colour_box(HINT_COLOUR)), box)
                self.desktop.move_mouse_away()


class Closing(WindowTestCase):

    def test_closing_the_window_ends_the_program_with_exit_code_0(self):
        self.start()
        self.wait_for_focus("Edit1")
        self.desktop.type("375")
        self.desktop.key("Tab")
        self.wait_for_focus("BitBtn1")
        # Nothing to save, no question asked: the window closes at once.
        self.assertEqual(self.program.close_main_window(), 0)


if __name__ == "__main__":
    main()
