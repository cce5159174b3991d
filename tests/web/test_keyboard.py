"""The page from the keyboard alone, with the keys every browser passes on
(no Ctrl): Tab through the controls in the desktop's order and on out of
the page, the page tabs by the arrow keys, the advertising panel and the
way back, every explanation box opened and closed, and a focus that shows
on every control."""

import base64

from browser import CALCULATION_PAGE, INFORMATION_PAGE, TAB_ROW, PageTestCase, main
from window_cases import KNOWN_RESULTS, PAGE_TAB_ORDER

# Once Tab has gone past the page's last control, or Shift+Tab past its
# first, the focus is on nothing of the page: the browser has it (headless,
# with no window of its own, it leaves it on the document or takes it away).
OUT = "(out of the page)"


class KeyboardTestCase(PageTestCase):

    def focus(self):
        where = super().focus()
        return OUT if where in ("(nothing)", "(page not focused)") else where


class TabOrder(KeyboardTestCase):

    def test_tab_goes_through_every_control_and_out_of_the_page(self):
        # Forward from the field the page starts in, to the end and out;
        # backward from the last control, to the tab row and out.
        calculation = ["Edit1", *PAGE_TAB_ORDER]
        for direction, to_start, key, order in [
                ("forward", [], "Tab", [*calculation[1:], OUT]),
                ("backward", ["Tab"] * len(PAGE_TAB_ORDER), "shift+Tab", [*reversed(calculation[:-1]), TAB_ROW, OUT])]:
            with self.subTest(direction=direction):
                self.start()
                self.type("375")
                self.key(*to_start)
                for control in order:
                    self.key(key)
                    self.wait_for_focus(control)
                    if control == "Edit1":
                        # Back in the field from the keyboard: its whole text
                        # is selected, so that the next digit replaces it.
                        self.assertEqual(self.selection("Edit1"), (0, 3))
        # The information page: its tab and its one button.
        self.start()
        self.click("TabbedNotebook1-tab1")
        self.wait_for_focus(TAB_ROW)
        for control in ["Button1", OUT]:
            self.key("Tab")
            self.wait_for_focus(control)

    def focused_tab(self):
        return self.run_script("return document.activeElement.textContent;")

    def test_only_the_selected_tab_is_in_the_tab_order(self):
        # The arrow keys, Home and End on the tab row, from the calculation
        # page's tab; Left and Right stop at the ends.
        self.start()
        self.key("shift+Tab")
        self.wait_for_focus(TAB_ROW)
        for key, page in [("Right", INFORMATION_PAGE), ("Right", INFORMATION_PAGE), ("Home", CALCULATION_PAGE),
                          ("End", INFORMATION_PAGE), ("Left", CALCULATION_PAGE), ("Left", CALCULATION_PAGE)]:
            with self.subTest(key=key, page=page):
                self.key(key)
                self.wait_until(f"the page after {key}", page, self.page)
                self.wait_for_focus(TAB_ROW)
                self.assertEqual(self.focused_tab(), page)
                # Tab from the tab goes into its page and Shift+Tab back to
                # it; before it is nothing of the page, not the other tab.
                self.key("Tab")
                self.wait_for_focus("Edit1" if page == CALCULATION_PAGE else "Button1")
                self.key("shift+Tab")
                self.wait_for_focus(TAB_ROW)
                self.assertEqual(self.focused_tab(), page)
                self.key("shift+Tab")
                self.wait_for_focus(OUT)
                self.click(f"TabbedNotebook1-tab{0 if page == CALCULATION_PAGE else 1}")
                self.wait_for_focus(TAB_ROW)


class Pages(KeyboardTestCase):

    def test_the_information_page_and_back_by_keyboard(self):
        # How the information page is reached from Edit1, and how the
        # calculation page again from its tab row.
        ways = [("Enter on the panel", ["Tab"] * len(PAGE_TAB_ORDER), "Return", ["Tab", "Return"]),
                ("Space on the panel", ["Tab"] * len(PAGE_TAB_ORDER), "space", ["Tab", "space"]),
                ("the arrow keys", ["shift+Tab"], "Right", ["Left"])]
        for way, to_it, key, back in ways:
            with self.subTest(way=way):
                self.start()
                self.type("375")
                self.key(*to_it)
                self.wait_for_focus("Panel1" if to_it[0] == "Tab" else TAB_ROW)
                self.key(key)
                self.wait_until("the information page", INFORMATION_PAGE, self.page)
                self.wait_for_focus(TAB_ROW)
                self.key(*back)
                self.wait_until("the calculation page", CALCULATION_PAGE, self.page)
                self.wait_for_focus(TAB_ROW)
                self.key("Tab")
                self.wait_for_focus("Edit1")
                self.assertEqual(self.field("Edit1"), "375")
                self.assertEqual(self.results("Edit1"), KNOWN_RESULTS["375", "Edit1"])

    def test_every_box_opened_and_closed_by_keyboard(self):
        # Each button reached by Tab from its field, each opening key with
        # each closing key; the focus goes back to the button's field.
        self.start()
        self.type("375")
        self.key(*["Tab"] * 4)
        self.wait_for_focus("Edit2")
        self.type("375")
        self.key(*["shift+Tab"] * 4)
        self.wait_for_focus("Edit1")
        buttons = {"Edit1": ["BitBtn1", "BitBtn2", "BitBtn3"], "Edit2": ["BitBtn4", "BitBtn5", "BitBtn6"]}
        starts = {"Edit1": "375 DM Sachleistungen", "Edit2": "375 DM Pflegegeld"}
        for field, names in buttons.items():
            if field == "Edit2":
                self.key(*["Tab"] * 4)
            for level, button in enumerate(names, start=1):
                for open_key in ("Return", "space"):
                    for close_key in ("Return", "Escape"):
                        with self.subTest(button=button, open_key=open_key, close_key=close_key):
                            self.wait_for_focus(field)
                            self.key(*["Tab"] * level)
                            self.wait_for_focus(button)
                            self.key(open_key)
                            _, text, _ = self.wait_for_box()
                            self.assertTrue(text.startswith(starts[field]), text)
                            self.assertIn(f"Pflegestufe {'I' * level})", text)
                            self.key(close_key)
                            self.wait_until_no_box()
                            self.wait_for_focus(field)
                            self.assertEqual(self.selection(field), (0, 3))


class VisibleFocus(KeyboardTestCase):

    def edge_pixels(self, name, ring_only):
        """Screenshots of the control's edge: the line of pixels just outside
        it on each side and, unless ring_only, the control itself."""
        x, y, width, height = self.run_script("""
            const r = document.getElementById(arguments[0]).getBoundingClientRect();
            return [r.left, r.top, r.width, r.height];
        """, name)
        clips = [(x - 1, y - 1, width + 2, 1), (x - 1, y + height, width + 2, 1),
                 (x - 1, y, 1, height), (x + width, y, 1, height)]
        if not ring_only:
            clips.append((x, y, width, height))
        return [base64.b64decode(self.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "clip": {"x": cx, "y": cy, "width": w, "height": h, "scale": 1}})["data"]) for cx, cy, w, h in clips]

    def test_the_control_with_the_focus_looks_different(self):
        # Each control reached by Tab, against itself once Tab has gone on.
        # The controls after Edit1 and out; then the tab row before it, and
        # Edit1 once it has been left (as the page starts it shows only its
        # caret, as the desktop's does).
        for first, walk in [("Tab", [*PAGE_TAB_ORDER, OUT]), ("shift+Tab", [TAB_ROW, "Edit1", "BitBtn1"])]:
            self.start()
            self.type("375")
            self.key(first)
            previous, focused = None, None
            for name in walk:
                if previous:
                    self.key("Tab")
                self.wait_for_focus(name)
                if previous:
                    with self.subTest(control=previous[0]):
                        self.assertNotEqual(self.edge_pixels(*previous), focused)
                if name != OUT:
                    # A field's caret does not count, only what is round it.
                    previous = ("TabbedNotebook1-tab0" if name == TAB_ROW else name, name.startswith("Edit"))
                    focused = self.edge_pixels(*previous)


if __name__ == "__main__":
    main()
