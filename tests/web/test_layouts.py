"""The page on every screen it is used on: a desk, a tablet, a phone held in
the hand, a window 320 CSS pixels wide, a desk at 200 % and 400 % zoom; with
the user's text settings (the wider text spacing of WCAG 1.4.12, a minimum
font size), forced colours, dark colours and on paper. In each: an amount
typed gives its three results, nothing scrolls sideways, every control can
be scrolled into view, every target is large enough, no text leaves its
control or lies on another's, and axe-core finds nothing. A screenshot of
each goes to $KERBOLIN_SCREENSHOTS, to be looked at."""

import os
import pathlib

from browser import INFORMATION_PAGE, PageTestCase, main
from test_hints import HINTS
from window_cases import TYPING

AXE = pathlib.Path(os.environ.get("KERBOLIN_AXE", ""))
SCREENSHOTS = pathlib.Path(os.environ.get("KERBOLIN_SCREENSHOTS", "screenshots"))
AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"]

# name: CSS width and height, device pixels per CSS pixel, a phone's touch
# screen, whether the window's own layout fits.
LAYOUTS = {
    "desk": (1280, 1024, 1, False, True),
    "tablet": (768, 1024, 1, False, True),
    "phone": (390, 844, 3, True, False),
    "narrow": (320, 640, 1, False, False),
    "zoom200": (640, 512, 2, False, True),
    "zoom400": (320, 256, 4, False, False),
}
# A case typed into each field (the comma of a decimal keyboard among them).
TYPED = [TYPING[0], next(case for case in TYPING if case[0] == "Edit2" and "," in case[1])]
# The text spacing of WCAG 1.4.12, as a user's style sheet sets it.
TEXT_SPACING = ("* { line-height: 1.5 !important; letter-spacing: 0.12em !important; "
                "word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }")
MINIMUM_FONT_SIZE = {"webkit.webprefs.minimum_font_size": 20}

# The controls a user reads or uses, shown on the page in front or in the
# open box; those that hold others are left to their parts.
SHOWN_CONTROLS = """
    const CONTROL = '#Form1 [data-control], [role="tab"], dialog[open] :is(.titlebar, .text, button), .printed > *';
    const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility === "visible";
    const controls = [...document.querySelectorAll(CONTROL)]
        .filter((e) => shown(e) && !e.matches(".groupbox, .notebook, .panel:has([data-control])"));
"""


class Layouts(PageTestCase):

    def start_in(self, layout, preferences=None):
        width, height, scale, touch, _ = LAYOUTS[layout]
        self.start(preferences=preferences)
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": touch})
        if touch:
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        # Started anew at that size, as the device would open it.
        self.driver.refresh()
        self.wait_for_focus("Edit1")
        self.wait_until("the viewport", [width, height], lambda: self.run_script(
            "return [window.innerWidth, window.innerHeight];"))

    def emulate(self, media="", **features):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "media": media, "features": [{"name": k.replace("_", "-"), "value": v} for k, v in features.items()]})

    def add_user_style(self, text):
        """A style sheet of the user's (through DevTools, as a page's policy
        lets no other in)."""
        self.driver.execute_cdp_cmd("DOM.enable", {})
        self.driver.execute_cdp_cmd("CSS.enable", {})
        frame = self.driver.execute_cdp_cmd("Page.getFrameTree", {})["frameTree"]["frame"]["id"]
        sheet = self.driver.execute_cdp_cmd("CSS.createStyleSheet", {"frameId": frame})["styleSheetId"]
        self.driver.execute_cdp_cmd("CSS.setStyleSheetText", {"styleSheetId": sheet, "text": text})

    def screenshot(self, name):
        SCREENSHOTS.mkdir(parents=True, exist_ok=True)
        self.driver.save_screenshot(str(SCREENSHOTS / f"{name}.png"))

    # What the user sees.

    def sideways_scroll(self):
        return self.run_script("const d = document.documentElement; return d.scrollWidth - d.clientWidth;")

    def out_of_view(self):
        """The controls that scrolling them into view leaves (partly)
        outside the viewport."""
        return self.run_script(SHOWN_CONTROLS + """
            const d = document.documentElement;
            return controls.filter((e) => {
                e.scrollIntoView({block: "nearest", inline: "nearest"});
                const r = e.getBoundingClientRect();
                return r.left < -0.5 || r.top < -0.5 ||
                       r.right > d.clientWidth + 0.5 || r.bottom > d.clientHeight + 0.5;
            }).map((e) => e.id || e.textContent);
        """)

    def small_targets(self, size):
        """The targets smaller than size in either direction, but those with
        room around them (a circle of that size round their centre touches
        no other target)."""
        return self.run_script(SHOWN_CONTROLS + """
            const size = arguments[0];
            const targets = controls.filter((e) => e.matches("input, button, [role=tab], .panel"))
                .map((e) => [e, e.getBoundingClientRect()]);
            const near = (r, x, y) => Math.hypot(Math.max(r.left - x, 0, x - r.right),
                                                 Math.max(r.top - y, 0, y - r.bottom)) < size / 2;
            return targets.filter(([e, r]) => {
                if (r.width >= size - 0.01 && r.height >= size - 0.01) return false;
                const x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
                return targets.some(([o, q]) => o !== e && !o.contains(e) && !e.contains(o) && near(q, x, y));
            }).map(([e, r]) => [e.id, Math.round(r.width), Math.round(r.height)]);
        """, size)

    def misplaced_texts(self):
        """Controls that stand outside their group box or panel, texts that
        stand outside their control, and pairs of controls whose texts lie on
        each other (the rectangles of the texts' words)."""
        return self.run_script(SHOWN_CONTROLS + """
            const lines = controls.map((e) => {
                const walker = document.createTreeWalker(e, NodeFilter.SHOW_TEXT);
                const rects = [];
                for (let node; (node = walker.nextNode());) {
                    if (node.parentElement.closest(CONTROL) !== e) continue;
                    // Word by word: a blank where a line breaks is not drawn.
                    for (const word of node.textContent.matchAll(/\S+/g)) {
                        const range = document.createRange();
                        range.setStart(node, word.index);
                        range.setEnd(node, word.index + word[0].length);
                        rects.push(...[...range.getClientRects()].filter((r) => r.width > 0));
                    }
                }
                return [e, e.getBoundingClientRect(), rects];
            });
            const found = [];
            const inside = (r, box) => r.left >= box.left - 0.5 && r.right <= box.right + 0.5 &&
                                       r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5;
            for (const [e, box] of lines) {
                const parent = e.parentElement.closest(".groupbox, .panel");
                if (parent && !inside(box, parent.getBoundingClientRect())) found.push("outside its box " + e.id);
            }
            const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 &&
                                      Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;
            for (const [e, box, rects] of lines) {
                if (!rects.every((r) => inside(r, box))) found.push("outside " + e.id);
                // A line of a text on the next one: its line height too small
                // for the size the user's settings gave the text.
                if (rects.some((r, i) => rects.slice(i + 1).some((q) => overlap(r, q)))) {
                    found.push("lines on each other in " + e.id);
                }
            }
            lines.forEach(([e, , a], i) => lines.slice(i + 1).forEach(([o, , b]) => {
                if (a.some((r) => b.some((q) => overlap(r, q)))) found.push(e.id + " on " + o.id);
            }));
            return found;
        """)

    def words_on_each_other(self, selector):
        """The words of the text in selector that lie on another of its
        words, as a line does on the next when its height is too small."""
        return self.run_script("""
            const rects = [];
            const text = document.querySelector(arguments[0]);
            const walker = document.createTreeWalker(text, NodeFilter.SHOW_TEXT);
            for (let node; (node = walker.nextNode());) {
                for (const word of node.textContent.matchAll(/\\S+/g)) {
                    const range = document.createRange();
                    range.setStart(node, word.index);
                    range.setEnd(node, word.index + word[0].length);
                    rects.push(...[...range.getClientRects()].filter((r) => r.width > 0).map((r) => [word[0], r]));
                }
            }
            const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 &&
                                      Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;
            return rects.flatMap(([w, r], i) => rects.slice(i + 1).filter(([, q]) => overlap(r, q))
                                                    .map(([v]) => w + " on " + v));
        """, selector)

    def axe_violations(self):
        self.run_script(AXE.read_text(encoding="utf-8"))
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document, {runOnly: {type: "tag", values: arguments[0]}, resultTypes: ["violations"]})
               .then(r => done(r.violations.map(v => [v.id, v.nodes.map(n => n.target.join(" "))])),
                     e => done([["axe failed", [String(e)]]]));
        """, AXE_TAGS)

    def type_and_read(self):
        for field, typed, shown, results in TYPED:
            if self.focus() != field:
                self.click(field)
            self.wait_for_focus(field)
            self.type(typed)
            self.wait_until(f"the results of {typed} in {field}", (shown, results),
                            lambda: (self.field(field), self.results(field)))

    def to_information_page(self):
        self.click("TabbedNotebook1-tab1")
        self.wait_until("the information page", INFORMATION_PAGE, self.page)

    # The cases.

    def test_each_layout_typed_read_and_in_view(self):
        self.assertTrue(AXE.is_file(), f"axe-core not installed: {AXE}")
        for layout, (_, _, _, touch, fits) in LAYOUTS.items():
            with self.subTest(layout=layout):
                self.start_in(layout)
                self.assertEqual(self.run_script("return matchMedia('(pointer: coarse)').matches;"), touch)
                # The window's own layout where it fits: the tabs side by side
                # at their places in it.
                self.assertEqual(self.element("TabbedNotebook1-tab1").rect["x"] == 8 + 162, fits)
                # A touch screen shows its keyboard of digits and separators.
                self.assertEqual([self.element(f).get_attribute("inputmode") for f, *_ in TYPED], ["decimal"] * 2)
                self.type_and_read()
                self.screenshot(layout)
                for page in ("calculation", "information"):
                    if page == "information":
                        self.to_information_page()
                        self.screenshot(f"{layout}-information")
                    with self.subTest(page=page):
                        self.assertLessEqual(self.sideways_scroll(), 0)
                        self.assertEqual(self.out_of_view(), [])
                        self.assertEqual(self.small_targets(44 if touch else 24), [])
                        self.assertEqual(self.misplaced_texts(), [])
                        self.assertEqual(self.axe_violations(), [])

    def test_a_box_fits_the_screen_with_its_caption_in_view(self):
        # At 400 % with a minimum font size, the box is higher than the screen.
        for layout, preferences in (("phone", None), ("zoom400", MINIMUM_FONT_SIZE)):
            with self.subTest(layout=layout):
                self.start_in(layout, preferences)
                # The longest explanation.
                self.type("1000")
                self.key("Tab", "Tab")
                self.wait_for_focus("BitBtn2")
                self.key("space")
                caption, _, _ = self.wait_for_box()
                # Scrolled to its end.
                seen = self.run_script("""
                    const box = [...document.querySelectorAll("dialog")].find((d) => d.open);
                    box.scrollTop = box.scrollHeight;
                    const d = document.documentElement, r = box.getBoundingClientRect();
                    const c = box.querySelector(".titlebar").getBoundingClientRect();
                    const inside = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 &&
                                             a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;
                    return [inside(r, {left: 0, top: 0, right: innerWidth, bottom: innerHeight}), inside(c, r),
                            document.elementFromPoint((c.left + c.right) / 2, (c.top + c.bottom) / 2)?.textContent];
                """)
                self.screenshot(f"{layout}-box")
                self.assertEqual(seen, [True, True, caption])
                self.assertEqual(self.words_on_each_other("dialog[open] .text"), [])
                self.key("Return")
                self.wait_until_no_box()

    def test_a_tap_shows_the_hint_on_a_touch_screen(self):
        self.start_in("phone")
        bounds = self.element("Label5").rect
        point = {"x": bounds["x"] + bounds["width"] / 2, "y": bounds["y"] + bounds["height"] / 2}
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        hint = self.element("HintWindow")
        self.wait_until("the hint", dict(HINTS)["Label5"],
                        lambda: None if hint.get_property("hidden") else hint.get_property("textContent"))
        self.screenshot("phone-hint")
        self.assertLessEqual(hint.rect["x"] + hint.rect["width"], LAYOUTS["phone"][0])

    def test_the_window_grows_with_the_browsers_font_size(self):
        # 24 px instead of the browser's default 16: the window at 150 %.
        self.start_in("desk", {"webkit.webprefs.default_font_size": 24})
        self.type_and_read()
        self.screenshot("desk-font-size-24")
        self.assertEqual(self.run_script("""
            const window = document.getElementById("Form1").getBoundingClientRect();
            const tab = document.getElementById("TabbedNotebook1-tab1").getBoundingClientRect();
            return [window.width, window.height, tab.x];
        """), [508 * 1.5, 459 * 1.5, (8 + 162) * 1.5])
        self.assertEqual(self.misplaced_texts(), [])

    def test_the_users_text_settings_leave_every_text_in_its_control(self):
        settings = [("text spacing", None, TEXT_SPACING), ("minimum font size", MINIMUM_FONT_SIZE, None)]
        for setting, preferences, style in settings:
            for layout in ("desk", "narrow"):
                with self.subTest(setting=setting, layout=layout):
                    self.start_in(layout, preferences)
                    if style:
                        self.add_user_style(style)
                    self.type_and_read()
                    self.screenshot(f"{layout}-{setting.replace(' ', '-')}")
                    self.assertEqual(self.misplaced_texts(), [])
                    self.assertLessEqual(self.sideways_scroll(), 0)
                    self.to_information_page()
                    self.assertEqual(self.misplaced_texts(), [])

    def test_forced_colours_keep_every_edge_and_the_focus(self):
        self.start_in("desk")
        self.emulate(forced_colors="active")
        self.wait_until("forced colours", True, lambda: self.run_script(
            "return matchMedia('(forced-colors: active)').matches;"))
        self.screenshot("desk-forced-colours")
        edgeless = self.run_script("""
            const seen = (style, side) => style[side + "Style"] !== "none" && parseFloat(style[side + "Width"]) > 0 &&
                                          !/rgba\\(.*, 0\\)|transparent/.test(style[side + "Color"]);
            const targets = [...document.querySelectorAll("#Form1 :is(input, button, .panel), [role=tab]")];
            return targets.filter((e) => e.getClientRects().length > 0).filter((e) => {
                const style = getComputedStyle(e);
                const sides = e.matches("[role=tab]") ? ["borderTop", "borderLeft", "borderRight"]
                    : ["borderTop", "borderLeft", "borderRight", "borderBottom"];
                return !sides.every((side) => seen(style, side)) && !seen(style, "outline");
            }).map((e) => e.id);
        """)
        self.assertEqual(edgeless, [])
        for field, _, _, _ in TYPED:
            self.click(field)
            self.wait_for_focus(field)
            with self.subTest(focus=field):
                self.assertTrue(self.run_script("""
                    const style = getComputedStyle(document.activeElement);
                    return style.outlineStyle !== "none" && parseFloat(style.outlineWidth) > 0;
                """))

    def test_dark_colours_where_the_user_chose_them(self):
        for layout in ("desk", "phone"):
            with self.subTest(layout=layout):
                self.start_in(layout)
                self.emulate(prefers_color_scheme="dark")
                self.wait_until("a dark window", True, lambda: self.run_script("""
                    const [r, g, b] = getComputedStyle(document.getElementById("Form1")).backgroundColor
                        .match(/\\d+/g).map(Number);
                    return r + g + b < 3 * 96;"""))
                self.type_and_read()
                self.screenshot(f"{layout}-dark")
                self.assertEqual(self.axe_violations(), [])
                self.key("Tab")
                self.wait_for_focus("BitBtn4")
                self.key("space")
                self.wait_for_box()
                self.screenshot(f"{layout}-dark-box")
                self.assertEqual(self.axe_violations(), [])

    def test_print_shows_the_calculation_and_the_explanation_as_text(self):
        self.start_in("desk")
        self.type("1000")
        self.key("Tab", "Tab")
        self.wait_for_focus("BitBtn2")
        self.key("space")
        caption, text, _ = self.wait_for_box()
        self.emulate("print")
        self.screenshot("print")
        # What is on paper: the amount, its results, the box's caption and text.
        self.assertEqual(self.run_script("""
            const field = document.getElementById("Edit1");
            return field.getClientRects().length > 0 ? field.value : null;"""), "1000")
        printed = " ".join(self.run_script("return document.body.innerText;").split())
        for text in [*self.results("Edit1"), caption, text]:
            self.assertIn(" ".join(text.split()), printed)
        self.assertEqual(self.misplaced_texts(), [])


if __name__ == "__main__":
    main()
