"""The page's window is the desktop's at 96 dpi: every control of the
layout table stands where the table puts it, with its size (a label that
is as wide as its text keeps the edge it grows from, and the height of its
text), shows the colours of the desktop's classic look, and draws every
text in the page's own fonts, whatever fonts the machine has, each in the
face (family and weight) and at the pixel size of the desktop's font
substitutes (layout/form_layout.h): the face as the browser reports the
font file it drew with, the size as the width of a line of text against
the advances of Debian's font file of that face."""

import json
import os
import pathlib
import re

from fontTools.ttLib import TTFont

from selenium.webdriver.common.action_chains import ActionChains

from browser import INFORMATION_PAGE, PageTestCase, main

LAYOUT = json.loads(pathlib.Path(os.environ["KERBOLIN_LAYOUT_JSON"]).read_text(encoding="utf-8"))
TEXT_HEIGHT = LAYOUT["form"]["designTextHeight"]
FACE = "rgb(212, 208, 200)"

# The desktop's font substitutes, read from the table itself rather than
# from what the page's generator was given: layout name -> (family, pixel
# size, bold).
SUBSTITUTES = {
    font: (family, int(size), bold == "true")
    for font, family, size, bold in re.findall(
        r'FontSubstitute\{DesignFont::(\w+), \d+, "([^"]+)", (\d+), (true|false)\}',
        (pathlib.Path(__file__).resolve().parents[2] / "layout" / "form_layout.h").read_text(encoding="utf-8"))}
# Texts not of the layout's controls, and the substitute the desktop shows
# them in: the tabs and hints in the hint font, the explanation box's text
# in it bold.
OTHER_TEXTS = {"TabbedNotebook1-tab0": ("MsSansSerif", False), "TabbedNotebook1-tab1": ("MsSansSerif", False),
               "HintWindow": ("MsSansSerif", False), "MessageDialog-text": ("MsSansSerif", True)}


def postscript_name(family, bold):
    """The PostScript name of a face, as the fonts of fonts-liberation and
    fonts-dejavu-core name theirs: "LiberationSans-Bold", "DejaVuSans"."""
    return family.replace(" ", "") + ("-Bold" if bold else "")


def debian_font_files():
    """Debian's font files by the PostScript name inside them."""
    files = {}
    for path in sorted(pathlib.Path("/usr/share/fonts/truetype").rglob("*.ttf")):
        try:
            files.setdefault(TTFont(path, lazy=True)["name"].getDebugName(6), path)
        except Exception:  # a file fontTools cannot read is no candidate
            pass
    return files


def expected_faces():
    """Each text's element id and the face it is drawn in: (family, pixel
    size, bold), from the substitutes."""
    rows = {row["key"]: row for row in LAYOUT["controls"]}

    def font_of(row):
        while row["font"] == "Parent" and row["parent"] in rows:
            row = rows[row["parent"]]
        return row["font"]
    faces = {row["name"]: SUBSTITUTES[font_of(row)] for row in LAYOUT["controls"] if row["name"] and row["text"]}
    for name, (font, bold) in OTHER_TEXTS.items():
        family, size, _ = SUBSTITUTES[font]
        faces[name] = (family, size, bold)
    return faces


def advance_width(path, text, pixels):
    font = TTFont(path, lazy=True)
    glyphs, metrics = font.getBestCmap(), font["hmtx"]
    return sum(metrics[glyphs[ord(c)]][0] for c in text) * pixels / font["head"].unitsPerEm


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

    def faces_drawn(self, names):
        """The PostScript names of the fonts each of names (element ids) has
        its text drawn in: the text of its own and of what is inside it but
        not inside another of names (a group box's caption, not its labels)."""
        self.driver.execute_cdp_cmd("DOM.enable", {})
        self.driver.execute_cdp_cmd("CSS.enable", {})
        drawn = {}

        def visit(node, owner):
            if node["nodeType"] == 1:
                attributes = dict(zip(node.get("attributes", [])[::2], node.get("attributes", [])[1::2]))
                if attributes.get("id") in names:
                    owner = attributes["id"]
                if owner:
                    fonts = self.driver.execute_cdp_cmd("CSS.getPlatformFontsForNode", {"nodeId": node["nodeId"]})
                    drawn.setdefault(owner, set()).update(f["postScriptName"] for f in fonts["fonts"])
            for child in node.get("children", []):
                visit(child, owner)
        visit(self.driver.execute_cdp_cmd("DOM.getDocument", {"depth": -1})["root"], None)
        return drawn

    def line_of_text(self, name, names):
        """The text of name (as faces_drawn takes it) and its width, if it
        is shown and one line of at least four characters; else None."""
        return self.run_script("""
            const [element, names] = [document.getElementById(arguments[0]), new Set(arguments[1])];
            const owner = node => {
                for (let e = node.parentElement; e; e = e.parentElement) if (names.has(e.id)) return e;
                return null;
            };
            const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
            const parts = [];
            for (let node = walker.nextNode(); node; node = walker.nextNode()) {
                if (owner(node) !== element) continue;
                const range = document.createRange();
                range.selectNodeContents(node);
                parts.push([node.data, [...range.getClientRects()]]);
            }
            const rects = parts.flatMap(([, r]) => r);
            const text = parts.map(([data]) => data).join("");
            const lines = new Set(rects.map(r => Math.round(r.top)));
            if (lines.size !== 1 || text.trim().length < 4) return null;
            return [text, rects.reduce((width, r) => width + r.width, 0)];
        """, name, sorted(names))

    def test_every_text_in_the_desktops_face_and_size(self):
        faces = expected_faces()
        files = debian_font_files()

        def hint():
            ActionChains(self.driver).move_to_element(self.element("Label5")).perform()
            self.wait_until("the hint", False, lambda: self.run_script(
                "return document.getElementById('HintWindow').hidden;"))

        def box():
            self.click("BitBtn2")
            self.wait_for_box()

        def information_page():
            self.click("Label15")
            self.wait_until("the information page", INFORMATION_PAGE, self.page)
        checked = set()
        for state, reach in [("results", hint), ("explanation", box), ("information page", information_page)]:
            self.start()
            self.type("800")
            reach()
            for name, names in self.faces_drawn(set(faces)).items():
                if not names:
                    continue
                family, size, bold = faces[name]
                checked.add(name)
                with self.subTest(state=state, text=name):
                    self.assertEqual(names, {postscript_name(family, bold)})
                    line = self.line_of_text(name, set(faces))
                    if line:
                        text, width = line
                        # Kerning and hinting move a line by well under 2 %;
                        # a pixel more or less in the size moves it by 7 %.
                        expected = advance_width(files[postscript_name(family, bold)], text, size)
                        self.assertAlmostEqual(width, expected, delta=expected * 0.02, msg=f"{text!r} at {size} px")
        # Each kind of text was seen: a result, the hint, a tab, the box's
        # text, the information page's.
        self.assertLessEqual({"Label5", "HintWindow", "TabbedNotebook1-tab0", "MessageDialog-text", "Label16"},
                             checked)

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
