"""The calculator in a real X server: start-up, typing, the key filter and
the tab order, checked by what the window shows."""

from harness import CALCULATION_PAGE, WindowTestCase, main
from window_cases import FULL_MAXIMA, NEXT_AFTER, OTHER_FIELD, TAB_ORDER, TYPING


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
