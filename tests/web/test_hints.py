"""Hints in the browser: the pale yellow box with the control's hint (or its
panel's) left-aligned with the control and 6 pixels below it, gone at a key
press and back while the mouse stays, gone over a control without one."""

from selenium.webdriver.common.action_chains import ActionChains

from browser import PageTestCase, main

# The control under the mouse and the hint it shows.
HINTS = [
    ("Edit1", "Geben Sie hier die Geldsumme der benötigten Pflegeleistungen ein"),
    ("Label5", "Hier sehen Sie wieviel Pflegegeld in der Pflegestufe I bei den eingegeben "
               "Pflegeleistungen übrigbleibt."),
    ("BitBtn4", "Erklärt ausführlich die Berechnung der linksstehenden Sachleistungen"),
    ("Label14", "Hier sehen Sie, wieviel in der Stufe III für die Sachleistungen übrigbleibt "),
    # The advertising text has none of its own and shows its panel's.
    ("Label15", "Klick' mich !"),
]


class Hints(PageTestCase):

    def hint(self):
        """What the hint box shows and where: (text, left, top, colour), or None."""
        return self.run_script("""
            const box = document.getElementById("HintWindow");
            if (box.hidden) return null;
            const r = box.getBoundingClientRect();
            return [box.textContent, r.left, r.top, getComputedStyle(box).backgroundColor];
        """)

    def test_a_hint_shows_below_the_control_under_the_mouse(self):
        self.start()
        for control, text in HINTS:
            with self.subTest(control=control):
                self.move_mouse_away()
                self.wait_until("no hint", None, self.hint)
                ActionChains(self.driver).move_to_element(self.element(control)).perform()
                bounds = self.element(control).rect
                # A label as wide as its text may start between two pixels.
                where = [text, round(bounds["x"]), round(bounds["y"] + bounds["height"]) + 6,
                         "rgb(255, 255, 128)"]
                self.wait_until("the hint", where, self.hint)
                # A key press hides it; with the mouse still there it returns.
                self.key("shift")
                self.wait_until("the hint to go", None, self.hint)
                self.wait_until("the hint to return", where, self.hint)
        # Onto a label without a hint: none.
        ActionChains(self.driver).move_to_element(self.element("Label1")).perform()
        self.wait_until("no hint over Label1", None, self.hint)


if __name__ == "__main__":
    main()
