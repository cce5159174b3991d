"""Explanation dialogs, the error box and the page switches in a real X
server, checked by what the window and its message boxes show."""

from harness import (CALCULATION_PAGE, INFORMATION_PAGE, MAIN_TITLE, TAB_ROW,
                     WindowTestCase, dialog_contents, main, read_as_one_text)
from window_cases import EXPLANATIONS, KNOWN_RESULTS, OVERFLOW_MESSAGE, RESULTS


class ExplanationDialogs(WindowTestCase):

    def test_an_explanation_opened_and_closed_by_keyboard(self):
        for typed, open_key, caption, text, close_key, shot in EXPLANATIONS:
            with self.subTest(typed=typed, open_key=open_key, close_key=close_key):
                self.start()
                self.wait_for_focus("Edit1")
                self.desktop.type(typed)
                self.desktop.key("Tab")
                self.wait_for_focus("BitBtn1")
                self.desktop.key(open_key)
                shown_caption, shown_text, buttons = dialog_contents(self.wait_for_dialog())
                self.assertEqual(shown_caption, caption)
                self.assertEqual(read_as_one_text(shown_text), text)
                self.assertEqual(buttons, ["OK"])
                if shot:
                    self.screenshot(shot)
                self.desktop.key(close_key)
                self.wait_until_no_dialog()
                # Back in the field with the amount unchanged and selected
                # as a whole, so that the next digit replaces it.
                self.wait_for_focus("Edit1")
                screen = self.screen()
                self.assertEqual(screen.field("Edit1"), typed)
                self.assertEqual(screen.selection("Edit1"), (0, len(typed)) if typed else None)
                self.assertEqual(screen.results("Edit1"), RESULTS[typed])
                self.desktop.type("7")
                self.desktop.key("Tab")
                self.wait_for_focus("BitBtn1")
                self.assertEqual(self.screen().field("Edit1"), "7")
                self.assertEqual(self.program.dialogs(), [])

    def test_an_overflowing_amount_shows_the_error_box_at_each_keystroke(self):
        self.start()
        self.wait_for_focus("Edit1")
        self.desktop.type("9" * 38)
        # Selecting the text shows that every digit has arrived; still no box.
        self.desktop.key("shift+Home")
        self.wait_until("38 nines selected", (0, 38), lambda s: s.selection("Edit1"))
        self.assertEqual(self.program.dialogs(), [])
        self.assertEqual(self.screen().results("Edit1"), ["nicht möglich"] * 3)
        self.desktop.key("End")
        for attempt in (1, 2):
            with self.subTest(attempt=attempt):
                self.desktop.type("9")
                caption, text, buttons = dialog_contents(self.wait_for_dialog())
                self.assertEqual((caption, text, buttons),
                                 (MAIN_TITLE, OVERFLOW_MESSAGE, ["OK"]))
                if attempt == 1:
                    self.screenshot("error-box.png")
                self.desktop.key("Return")
                self.wait_until_no_dialog()
                self.wait_for_focus("Edit1")
                screen = self.screen()
                self.assertEqual(screen.field("Edit1"), "9" * (38 + attempt))
                self.assertEqual(screen.results("Edit1"), ["nicht möglich"] * 3)
                self.desktop.key("End")


class PageSwitching(WindowTestCase):

    def type_both_amounts(self):
        self.desktop.type("375")
        self.click(self.screen().controls["Edit2"])
        self.wait_for_focus("Edit2")
        self.desktop.type("375")
        self.desktop.key("Tab")
        self.wait_for_focus("BitBtn4")

    def test_advertising_panel_and_back(self):
        # A click on the panel's free strip above the text, and one on the text.
        targets = {
            "panel strip": lambda s: (s.advertising.centre[0],
                                      (s.advertising_panel.y + s.advertising.y) // 2),
            "advertising text": lambda s: s.advertising.centre,
        }
        for target, where in targets.items():
            with self.subTest(click_on=target):
                self.start()
                self.wait_for_focus("Edit1")
                self.type_both_amounts()
                self.desktop.click(*where(self.screen()))
                self.desktop.move_mouse_away()
                self.wait_until("the information page", INFORMATION_PAGE, lambda s: s.page())
                self.wait_for_focus(TAB_ROW)
                if target == "panel strip":
                    self.screenshot("information-page.png")
                # The focus is on the tab row: a digit goes nowhere.
                self.desktop.type("5")
                self.click(self.screen().controls["Button1"])
                self.wait_until("the calculation page", CALCULATION_PAGE, lambda s: s.page())
                self.wait_for_focus(TAB_ROW)
                self.desktop.type("5")
                self.desktop.key("Tab")
                self.wait_for_focus("Edit1")
                screen = self.screen()
                self.assertEqual((screen.field("Edit1"), screen.field("Edit2")), ("375", "375"))
                self.assertEqual(screen.results("Edit1"), RESULTS["375"])
                self.assertEqual(screen.results("Edit2"), KNOWN_RESULTS["375", "Edit2"])


if __name__ == "__main__":
    main()
