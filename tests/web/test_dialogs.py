"""Explanation dialogs, the error box and the page switches in the browser,
from the same cases as the desktop window's end-to-end tests."""

from selenium.webdriver.common.action_chains import ActionChains

from browser import CALCULATION_PAGE, INFORMATION_PAGE, MAIN_TITLE, TAB_ROW, PageTestCase, main
from window_cases import (EXPLANATION_375_LEVEL_1, EXPLANATIONS, KNOWN_RESULTS, OVER_LIMIT_800_LEVEL_1,
                          OVERFLOW_MESSAGE, RESULTS, read_as_one_text)


def as_typed(shown):
    """The box's text with its line ends as the program wrote them (CR)."""
    return shown.replace("\n", "\r")


class ExplanationDialogs(PageTestCase):

    def test_an_explanation_opened_and_closed_by_keyboard(self):
        for typed, open_key, caption, text, close_key, _ in EXPLANATIONS:
            with self.subTest(typed=typed, open_key=open_key, close_key=close_key):
                self.start()
                self.type(typed)
                self.key("Tab")
                self.wait_for_focus("BitBtn1")
                self.key(open_key)
                shown_caption, shown_text, buttons = self.wait_for_box()
                self.assertEqual(shown_caption, caption)
                self.assertEqual(as_typed(shown_text), text)
                self.assertEqual(buttons, ["OK"])
                # The box holds the focus: Tab stays on its button.
                self.key("Tab")
                self.wait_for_focus("(box MessageDialog)")
                self.key(close_key)
                self.wait_until_no_box()
                # Back in the field with the amount unchanged and selected
                # as a whole, so that the next digit replaces it.
                self.wait_for_focus("Edit1")
                self.assertEqual(self.field("Edit1"), typed)
                self.assertEqual(self.selection("Edit1"), (0, len(typed)) if typed else None)
                self.assertEqual(self.results("Edit1"), RESULTS[typed])
                self.type("7")
                self.key("Tab")
                self.wait_for_focus("BitBtn1")
                self.assertEqual(self.field("Edit1"), "7")
                self.assertIsNone(self.box())

    def test_each_button_explains_its_level_and_direction(self):
        # Level 2 of the same amount is within its maximum; the other
        # direction explains the care allowance's side.
        self.start()
        self.type("800")
        for button, caption, start in [("BitBtn1", "Warnung", "800 DM Sachleistungen überschreiten"),
                                       ("BitBtn2", "Information", "800 DM Sachleistungen (von maximal 1800 DM"),
                                       ("BitBtn4", "Information", "0 DM Pflegegeld")]:
            with self.subTest(button=button):
                self.click(button)
                shown_caption, shown_text, _ = self.wait_for_box()
                self.assertEqual(shown_caption, caption)
                self.assertTrue(shown_text.startswith(start), shown_text)
                self.key("alt+o")
                self.wait_until_no_box()
                self.wait_for_focus("Edit1" if button < "BitBtn4" else "Edit2")

    def test_an_overflowing_amount_shows_the_error_box_at_each_keystroke(self):
        self.start()
        self.type("9" * 38)
        self.wait_until("38 nines", "9" * 38, lambda: self.field("Edit1"))
        self.assertIsNone(self.box())
        self.assertEqual(self.results("Edit1"), ["nicht möglich"] * 3)
        for attempt in (1, 2):
            with self.subTest(attempt=attempt):
                self.key("End")
                self.type("9")
                self.assertEqual(self.wait_for_box(), [MAIN_TITLE, OVERFLOW_MESSAGE, ["OK"]])
                self.key("Return")
                self.wait_until_no_box()
                self.wait_for_focus("Edit1")
                self.assertEqual(self.field("Edit1"), "9" * (38 + attempt))
                self.assertEqual(self.results("Edit1"), ["nicht möglich"] * 3)
        # An explanation of it stops with the same box and opens none.
        self.key("Tab")
        self.wait_for_focus("BitBtn1")
        self.key("space")
        self.assertEqual(self.wait_for_box(), [MAIN_TITLE, OVERFLOW_MESSAGE, ["OK"]])
        self.key("Escape")
        self.wait_until_no_box()
        self.wait_for_focus("BitBtn1")
        # Deleting a digit leaves 39 nines, still too many; the page goes on.
        self.click("Edit1")
        self.key("End", "BackSpace")
        self.assertEqual(self.wait_for_box(), [MAIN_TITLE, OVERFLOW_MESSAGE, ["OK"]])
        self.key("Return")
        self.wait_until_no_box()
        self.wait_for_focus("Edit1")
        self.key("ctrl+a")
        self.type("375")
        self.wait_until("the results of 375", RESULTS["375"], lambda: self.results("Edit1"))
        self.assertIsNone(self.box())
        self.assertEqual(self.browser.page_errors(), [])


class Copying(PageTestCase):

    def grant_the_clipboard(self):
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            navigator.clipboard.writeText("(nothing copied)").then(() => done(), () => done());
        """)

    def clipboard(self):
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            navigator.clipboard.readText().then(done, (e) => done("(unreadable: " + e + ")"));
        """)

    def test_ctrl_c_in_a_box_copies_caption_and_text_and_the_box_stays(self):
        # As on the desktop: what is typed into Edit1, the keys that then
        # open the box, its caption and text (line breaks undone).
        boxes = [("375", ("Tab", "space"), "Information", EXPLANATION_375_LEVEL_1),
                 ("800", ("Tab", "Return"), "Warnung", OVER_LIMIT_800_LEVEL_1),
                 ("9" * 39, (), MAIN_TITLE, OVERFLOW_MESSAGE)]
        for typed, keys, caption, text in boxes:
            with self.subTest(caption=caption, typed=typed[:6]):
                self.start()
                self.grant_the_clipboard()
                self.type(typed)
                self.key(*keys)
                self.wait_for_box()
                self.key("ctrl+c")
                self.wait_until("the box on the clipboard", True, lambda: self.clipboard() != "(nothing copied)")
                copied = self.clipboard()
                # Caption, an empty line, then the lines as the box shows them.
                head, _, body = copied.partition("\n\n")
                self.assertEqual(head, caption)
                self.assertTrue(body.endswith("\n"), repr(copied))
                self.assertEqual(read_as_one_text(body[:-1]), text)
                shown_lines = self.run_script("""
                    const text = [...document.querySelectorAll("dialog")].find(d => d.open).querySelector(".text");
                    const lineHeight = parseFloat(getComputedStyle(text).lineHeight);
                    return Math.round(text.getBoundingClientRect().height / lineHeight);
                """)
                self.assertEqual(len(body[:-1].split("\n")), shown_lines, body)
                # Still open, and still closed by its OK button's key.
                self.assertIsNotNone(self.box())
                self.key("Return")
                self.wait_until_no_box()
                self.wait_for_focus("Edit1")

    def test_a_result_can_be_selected_and_copied(self):
        # Dragged across with the mouse from its first character to its
        # last, then Ctrl+C.
        self.start()
        self.grant_the_clipboard()
        self.type("800")
        for label, shown in [("Label5", "nicht möglich"), ("Label7", "928.57 DM"), ("Label13", "1800.00 DM")]:
            with self.subTest(label=label):
                element = self.element(label)
                width = element.size["width"]
                ActionChains(self.driver).move_to_element_with_offset(element, -width // 2 + 1, 0).click_and_hold() \
                    .move_by_offset(width - 2, 0).release().perform()
                self.key("ctrl+c")
                self.wait_until("the result on the clipboard", shown, self.clipboard)


class PageSwitching(PageTestCase):

    def type_both_amounts(self):
        self.type("375")
        self.click("Edit2")
        self.wait_for_focus("Edit2")
        self.type("375")
        self.key("Tab")
        self.wait_for_focus("BitBtn4")

    def assert_amounts_kept(self):
        self.assertEqual((self.field("Edit1"), self.field("Edit2")), ("375", "375"))
        self.assertEqual(self.results("Edit1"), RESULTS["375"])
        self.assertEqual(self.results("Edit2"), KNOWN_RESULTS["375", "Edit2"])

    def test_advertising_panel_and_back(self):
        # A click on the panel's free strip above the text, and one on the text.
        targets = {"panel strip": ("Panel1", 200, 8), "advertising text": ("Label15", None, None)}
        for target, (name, x, y) in targets.items():
            with self.subTest(click_on=target):
                self.start()
                self.type_both_amounts()
                self.click(name, x, y)
                self.wait_until("the information page", INFORMATION_PAGE, self.page)
                self.wait_for_focus(TAB_ROW)
                # The focus is on the tab row: a digit goes nowhere.
                self.type("5")
                self.key("Tab")
                self.wait_for_focus("Button1")
                self.click("Button1")
                self.wait_until("the calculation page", CALCULATION_PAGE, self.page)
                self.wait_for_focus(TAB_ROW)
                self.type("5")
                self.key("Tab")
                self.wait_for_focus("Edit1")
                self.assert_amounts_kept()

    def test_page_keys_switch_pages_from_anywhere(self):
        # Each key from the field, and back from the information page;
        # the arrow keys on the tab row, which do not wrap.
        for forward, backward in [("ctrl+Tab", "ctrl+shift+Tab"), ("ctrl+Next", "ctrl+Prior"),
                                  ("ctrl+shift+Tab", "ctrl+Tab"), ("Right", "Left")]:
            with self.subTest(forward=forward):
                self.start()
                self.type_both_amounts()
                if forward == "Right":
                    self.click("TabbedNotebook1-tab0")
                    self.wait_for_focus(TAB_ROW)
                self.key(forward)
                self.wait_until("the information page", INFORMATION_PAGE, self.page)
                self.wait_for_focus(TAB_ROW)
                if forward == "Right":
                    self.key("Right")
                    self.assertEqual(self.page(), INFORMATION_PAGE)
                self.key(backward)
                self.wait_until("the calculation page", CALCULATION_PAGE, self.page)
                self.wait_for_focus(TAB_ROW)
                self.key("Tab")
                self.wait_for_focus("Edit1")
                self.assert_amounts_kept()

    def test_arrow_keys_move_within_the_group(self):
        # From the button Tab reaches: (key, the control it moves to).
        moves = [(1, "Down", "BitBtn2"), (3, "Down", "Edit1"), (1, "Up", "Edit1"),
                 (5, "Left", "Edit2"), (7, "Right", "Edit2")]
        for tabs, key, expected in moves:
            with self.subTest(tabs=tabs, key=key):
                self.start()
                self.type("12")
                self.key(*["Tab"] * tabs)
                self.key(key)
                self.wait_for_focus(expected)
                if expected.startswith("Edit"):
                    field = expected
                    self.assertEqual(self.selection(field), (0, len(self.field(field))) if self.field(field) else None)


if __name__ == "__main__":
    main()
