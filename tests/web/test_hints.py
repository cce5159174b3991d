"""Hints in the browser: the pale yellow box with the control's hint (or its
panel's) left-aligned with the control and 6 pixels below it, not before
the layout's hint delay has passed since the mouse came onto the control,
gone at a key press and back while the mouse stays, again only after the
delay, gone over a control without one. The delay is measured on the
page's own clock (performance.now() when the mouse came over, the key went
down and the hint showed), so nothing here waits on a clock."""

import json
import os
import pathlib

from selenium.webdriver.common.action_chains import ActionChains

from browser import PageTestCase, main

LAYOUT = json.loads(pathlib.Path(os.environ["KERBOLIN_LAYOUT_JSON"]).read_text(encoding="utf-8"))
DELAY = LAYOUT["hints"]["delayMilliseconds"]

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

    def record_times(self, control):
        """From now on the page notes when the mouse comes over control, when
        a key goes down and each time the hint box shows."""
        self.run_script("""
            const control = document.getElementById(arguments[0]);
            const box = document.getElementById("HintWindow");
            const times = window.hintTimes = {over: null, key: null, shown: []};
            // On the window, before the page's own listeners see the event.
            window.addEventListener("mouseover", (event) => {
                if (times.over === null && control.contains(event.target)) times.over = performance.now();
            }, true);
            window.addEventListener("keydown", () => { times.key = performance.now(); }, true);
            new MutationObserver(() => { if (!box.hidden) times.shown.push(performance.now()); })
                .observe(box, {attributes: true, attributeFilter: ["hidden"]});
        """, control)

    def times(self):
        """(when the mouse came over, when the key went down, when the hint
        showed, how long ago the mouse came over), in milliseconds."""
        return self.run_script(
            "const t = window.hintTimes; return [t.over, t.key, t.shown, performance.now() - t.over];")

    def test_a_hint_shows_below_the_control_under_the_mouse(self):
        self.start()
        for control, text in HINTS:
            with self.subTest(control=control):
                self.move_mouse_away()
                self.wait_until("no hint", None, self.hint)
                self.record_times(control)
                ActionChains(self.driver).move_to_element(self.element(control)).perform()
                # Seen before the delay has passed, there is no hint yet.
                hint, (_, _, shown, since_over) = self.hint(), self.times()
                if since_over < DELAY:
                    self.assertEqual((hint, shown), (None, []), f"{since_over:.0f} ms after the mouse came")
                bounds = self.element(control).rect
                # A label as wide as its text may start between two pixels.
                where = [text, round(bounds["x"]), round(bounds["y"] + bounds["height"]) + 6,
                         "rgb(255, 255, 128)"]
                self.wait_until("the hint", where, self.hint)
                # A key press hides it; with the mouse still there it returns.
                self.key("shift")
                self.wait_until("the hint to go", None, self.hint)
                self.wait_until("the hint to return", where, self.hint)
                over, key, shown, _ = self.times()
                self.assertEqual(len(shown), 2, shown)
                # The page's clock is coarsened to a tenth of a millisecond.
                self.assertGreaterEqual(shown[0] - over, DELAY - 0.2, "the hint after the mouse came")
                self.assertGreaterEqual(shown[1] - key, DELAY - 0.2, "the hint after the key")
        # Onto a label without a hint: none.
        ActionChains(self.driver).move_to_element(self.element("Label1")).perform()
        self.wait_until("no hint over Label1", None, self.hint)


if __name__ == "__main__":
    main()
