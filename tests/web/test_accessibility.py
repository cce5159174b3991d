"""The page as assistive technology reads it: the accessibility tree that
Chromium builds (the names, roles and descriptions a screen reader is
given), the results said as a polite status message once the typing
pauses, and axe-core run inside the page on both notebook pages and in each
kind of message box."""

import os
import pathlib

from browser import TAB_ROW, PageTestCase, main
from window_cases import BUTTONS, EXPLANATION_1000_LEVEL_2, FIELDS, LEAVING_THE_FIELD, RESULTS_AFTER_1000

AXE = pathlib.Path(os.environ.get("KERBOLIN_AXE", ""))
# The desktop's names of the keys in the table of where the user goes next,
# as the browser test presses them.
KEY_NAMES = {"Tab": "Tab", "Shift+Tab": "shift+Tab", "Ctrl+Tab": "ctrl+Tab", "Ctrl+Page Down": "ctrl+Next",
             "Ctrl+Page Up": "ctrl+Prior", "Space": "space", "Enter": "Return"}


def heard_as(text):
    return " ".join(text.split())


class Accessibility(PageTestCase):

    def tree(self):
        """The accessibility tree's shown objects but their texts: (role,
        name, description, node)."""
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        return [(n.get("role", {}).get("value"), n.get("name", {}).get("value", ""),
                 n.get("description", {}).get("value", ""), n) for n in nodes
                if not n.get("ignored") and n.get("role", {}).get("value") not in ("StaticText", "InlineTextBox")]

    def text_of(self, node):
        """The text a node's static text children show."""
        nodes = {n["nodeId"]: n for n in self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]}
        return "".join(nodes[c].get("name", {}).get("value", "") for c in node.get("childIds", [])
                       if c in nodes and nodes[c].get("role", {}).get("value") == "StaticText")

    def axe_violations(self):
        self.run_script(AXE.read_text(encoding="utf-8"))
        result = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document, {resultTypes: ["violations"]})
               .then(r => done(r.violations.map(v => [v.id, v.nodes.map(n => n.target.join(" "))])),
                     e => done([["axe failed", [String(e)]]]));
        """)
        return result

    def test_controls_are_named_and_described(self):
        self.start()
        names = {name: role for role, name, _, _ in self.tree()}
        for name in list(FIELDS.values()) + BUTTONS:
            with self.subTest(control=name):
                found = [(role, description) for role, n, description, _ in self.tree() if n == name]
                self.assertEqual([role for role, _ in found],
                                 ["textbox" if name in FIELDS.values() else "button"], names)
                self.assertTrue(found[0][1], f"{name!r} has no description")
        self.key("ctrl+Tab")
        self.wait_for_focus(TAB_ROW)
        found = [(role, description) for role, n, description, _ in self.tree() if n == "Zurück"]
        self.assertEqual(found, [("button", "Zurück zur Seite DM-Berechnung")])
        self.assertEqual([(role, name) for role, name, _, _ in self.tree() if role == "tab"],
                         [("tab", "DM-Berechnung"), ("tab", "Infos für soz. Dienste")])

    def test_results_read_and_said_once_the_typing_pauses(self):
        self.start()
        self.type("1000")
        described = lambda: {d: self.text_of(node) for _, _, d, node in self.tree() if d}
        self.wait_until("the results for 1000 DM", RESULTS_AFTER_1000,
                        lambda: [(d, described().get(d)) for d, _ in RESULTS_AFTER_1000])
        said = " ".join(f"Pflegestufe {level}: {shown}."
                        for level, (_, shown) in enumerate(RESULTS_AFTER_1000[:3], start=1))
        status = self.element("StatusMessage")
        self.wait_until("the status message", said, lambda: status.get_property("textContent"))
        self.assertEqual((status.get_attribute("role"), status.get_attribute("aria-live")), ("status", "polite"))
        self.key("Tab", "Tab")
        self.wait_for_focus("BitBtn2")
        self.key("space")
        self.wait_for_box()
        dialogs = [(role, name, heard_as(description)) for role, name, description, _ in self.tree()
                   if role in ("dialog", "alertdialog")]
        self.assertEqual(dialogs, [("dialog", "Information", heard_as(EXPLANATION_1000_LEVEL_2))])
        self.key("Return")
        self.wait_until_no_box()
        self.wait_for_focus("Edit1")

    def status_log(self):
        """From now on, the keys the page is given and each status message
        it says, in order, in window.heard."""
        self.run_script("""
            window.heard = [];
            addEventListener("keydown", (e) => heard.push(["key", e.key]), true);
            new MutationObserver(() => heard.push(["said", document.getElementById("StatusMessage").textContent]))
                .observe(document.getElementById("StatusMessage"),
                         {childList: true, characterData: true, subtree: true});
        """)

    def wait_for_the_pause(self):
        """Until the pause after the last key is over: a timer of the
        page's pause, set now, fires after the page's own set before."""
        self.run_script("window.pauseOver = false;"
                        "setTimeout(() => { window.pauseOver = true; }, KERBOLIN_LAYOUT.status.pauseMilliseconds);")
        self.wait_until("the pause over", True, lambda: self.run_script("return window.pauseOver;"))

    def test_the_results_are_said_only_to_a_user_still_in_the_field(self):
        said = " ".join(f"Pflegestufe {level}: {shown}."
                        for level, (_, shown) in enumerate(RESULTS_AFTER_1000[:3], start=1))
        for case, keys, said_then in LEAVING_THE_FIELD:
            with self.subTest(case=case):
                if keys == ["another window"]:
                    # Headless, each window of the browser keeps a focus of
                    # its own: another one takes nothing from the page.
                    self.skipTest("no window takes the focus from another in headless Chromium")
                # Typed and left in one go; should the machine be so slow
                # that the pause ended before the first key of leaving, the
                # run says nothing of the rule and is made again.
                for _ in range(3):
                    self.start()
                    self.status_log()
                    self.key(*"1000", *(KEY_NAMES[key] for key in keys))
                    if any(key in ("Space", "Enter") for key in keys):
                        self.wait_for_box()
                        self.wait_for_the_pause()
                        self.assertEqual(self.run_script("return heard.filter(h => h[0] === 'said');"), [],
                                         "said in the box")
                        self.key("Return")
                        self.wait_until_no_box()
                        self.wait_for_focus("Edit1")
                    self.wait_for_the_pause()
                    heard = self.run_script("return heard;")
                    typed = max(i for i, (kind, what) in enumerate(heard) if kind == "key" and what == "0")
                    left = next((i for i, (kind, _) in enumerate(heard) if i > typed and kind == "key"), len(heard))
                    if keys and ["said", said] in heard[typed:left]:
                        continue
                    self.assertEqual([what for kind, what in heard[typed:] if kind == "said"],
                                     [said] if said_then else [], heard)
                    break
                else:
                    self.fail("the pause ended before the user left, three times")

    def test_axe_finds_no_violation(self):
        self.assertTrue(AXE.is_file(), f"axe-core not installed: {AXE}")
        self.start()
        self.assertEqual(self.axe_violations(), [], "calculation page")
        # Each kind of box: information, warning, error.
        for typed, button, kind in [("375", "BitBtn1", "information"), ("800", "BitBtn1", "warning"),
                                    ("9" * 40, "BitBtn4", "error")]:
            with self.subTest(box=kind):
                field = "Edit1" if button == "BitBtn1" else "Edit2"
                self.click(field)
                self.key("ctrl+a")
                self.type(typed)
                if kind != "error":
                    self.click(button)
                self.wait_for_box()
                self.assertEqual(self.axe_violations(), [], kind)
                self.key("Return")
                self.wait_until_no_box()
                if kind == "error":
                    # The box came at the 39th digit; the 40th went to it.
                    self.key("ctrl+a", "BackSpace")
        self.click("Panel1", 200, 8)
        self.wait_until("the information page", "Infos für soz. Dienste", self.page)
        self.assertEqual(self.axe_violations(), [], "information page")


if __name__ == "__main__":
    main()
