"""The page's window is the desktop's at 96 dpi: every control of the
layout table stands where the table puts it, with its size (a label that
is as wide as its text keeps the edge it grows from, and the height of its
text), shows the colours of the desktop's classic look, and draws every
text in the page's own fonts, whatever fonts the machine has."""

import json
import os
import pathlib

from selenium.webdriver.common.action_chains import ActionChains

from browser import INFORMATION_PAGE, PageTestCase, main

LAYOUT = json.loads(pathlib.Path(os.environ["KERBOLIN_LAYOUT_JSON"]).read_text(encoding="utf-8"))
TEXT_HEIGHT = LAYOUT["form"]["designTextHeight"]
FACE = "rgb(212, 208, 200)"


def design_rectangles():
    """Each named control's rectangle in the window's client area, from the
    table: (name, left, top, width, height, how it sizes itself)."""
    rows = {row["key"]: row for row in LAYOUT["controls"]}

    def origin(key):
        if key == "Form1":
            return 0, 0
        row = rows[key]
        x, y = origin(row["parent"])
        return x + row["left"], y + row["top"]
    shown = []
    for row in LAYOUT["controls"]:
        if not row["name"]:
            continue
        x, y = origin(row["parent"])
        sizing = "fixed"
        if row["kind"] == "Label" and not row["wordWrap"]:
            sizing = "grows left" if row["alignment"] == "right" else "grows right" if row["width"] == 0 else "fixed"
        shown.append((row["name"], x + row["left"], y + row["top"], row["width"], row["height"], sizing))
    return shown


class Look(PageTestCase):

    def rectangle(self, name):
        return self.run_script("""
            const r = document.getElementById(arguments[0]).getBoundingClientRect();
            return [r.left, r.top, r.width, r.height];
        """, name)

    def test_every_control_where_the_table_puts_it(self):
        self.start()
        self.type("800")  # "nicht möglich", the widest result
        page = "calculation"
        for name, left, top, width, height, sizing in design_rectangles():
            if page == "calculation" and name.startswith(("Label16", "Button1")):
                self.click("TabbedNotebook1-tab1")
                self.wait_until("the information page", INFORMATION_PAGE, self.page)
                page = "information"
            if not self.run_script("return document.getElementById(arguments[0]).offsetParent !== null;", name):
                continue
            with self.subTest(control=name):
                x, y, w, h = self.rectangle(name)
                if sizing == "fixed":
                    self.assertEqual((x, y, w, h), (left, top, width, height))
                elif sizing == "grows left":
                    self.assertEqual((x + w, y, h), (left + width, top, TEXT_HEIGHT))
                    self.assertGreater(w, 0)
                else:
                    self.assertEqual((x, y, h), (left, top, TEXT_HEIGHT))
                    self.assertGreater(w, 0)
        self.assertEqual(page, "information", "the information page's controls were not reached")

    def test_the_classic_colours(self):
        self.start()
        colours = self.run_script("""
            const style = id => getComputedStyle(document.getElementById(id));
            return [style("Form1").backgroundColor, style("Panel1").backgroundColor,
                    style("Edit1").backgroundColor, style("BitBtn1").backgroundColor,
                    style("Panel1").boxShadow];
        """)
        # The lowered panel: dark above and left, light below and right.
        self.assertEqual(colours, [FACE, FACE, "rgb(255, 255, 255)", FACE,
                                   "rgb(106, 104, 100) 1px 1px 0px 0px inset, rgb(255, 255, 255) -1px -1px 0px 0px inset"])

    def texts_in_system_fonts(self):
        """Every element whose text (its own, or its ::before's) is drawn,
        wholly or in part, in a font of the machine rather than one of the
        page's: its id (or tag) and those fonts."""
        self.driver.execute_cdp_cmd("DOM.enable", {})
        self.driver.execute_cdp_cmd("CSS.enable", {})
        found = []

        def visit(node, name):
            if node["nodeType"] == 1:
                fonts = self.driver.execute_cdp_cmd("CSS.getPlatformFontsForNode", {"nodeId": node["nodeId"]})
                system = sorted({f["postScriptName"] for f in fonts["fonts"] if not f["isCustomFont"]})
                if system:
                    found.append((name, system))
            for child in node.get("children", []) + node.get("pseudoElements", []):
                attributes = dict(zip(child.get("attributes", [])[::2], child.get("attributes", [])[1::2]))
                visit(child, attributes.get("id") or f"{name} {child['nodeName'].lower()}")
        visit(self.driver.execute_cdp_cmd("DOM.getDocument", {"depth": -1})["root"], "document")
        return found

    def test_every_text_in_the_pages_own_fonts(self):
        def box(button):
            def show():
                self.click(button)
                self.wait_for_box()
            return show

        def hint():
            ActionChains(self.driver).move_to_element(self.element("Label5")).perform()
            self.wait_until("the hint", False, lambda: self.run_script(
                "return document.getElementById('HintWindow').hidden;"))

        def overflow():
            self.click("Edit1")
            self.type("9" * 39)
            self.wait_for_box()

        def information_page():
            self.click("Label15")
            self.wait_until("the information page", INFORMATION_PAGE, self.page)
        # Each state from a new start with amounts typed: "nicht möglich"
        # among the results; warning and information boxes; the error box.
        states = [("results", lambda: None), ("hint", hint), ("warning", box("BitBtn1")),
                  ("information", box("BitBtn2")), ("error", overflow), ("information page", information_page)]
        for state, reach in states:
            with self.subTest(state=state):
                self.start()
                self.type("800")
                self.key("Tab", "Tab", "Tab", "Tab")
                self.wait_for_focus("Edit2")
                self.type("375")
                reach()
                self.assertEqual(self.texts_in_system_fonts(), [])


if __name__ == "__main__":
    main()
