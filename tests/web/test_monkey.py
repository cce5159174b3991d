"""The page used at random: keys, clicks and pastes, in a sequence fixed by
a seed (KERBOLIN_MONKEY_SEED, fixed unless told; "random" for a new one),
for a number of actions (KERBOLIN_WEB_MONKEY_ACTIONS). Boxes that open are
closed as a person would. After every key, click and paste each field holds
a text cut to two decimals, and its labels show the results the core
computes for that text, or, while the text is beyond range (the error box
came), the results they showed before it. At the end the page has reported
no error."""

import os
import random

from browser import RESULT_LABELS, PageTestCase, main

SEED = os.environ.get("KERBOLIN_MONKEY_SEED", "3")
ACTIONS = int(os.environ.get("KERBOLIN_WEB_MONKEY_ACTIONS", "300"))

TYPED = "0123456789,.-ea ä€\u2713"
KEYS = ["BackSpace", "Delete", "Home", "End", "Left", "Right", "Tab", "shift+Tab", "Return", "Escape", "space",
        "Up", "Down", "ctrl+a", "ctrl+Tab", "ctrl+shift+Tab", "ctrl+Next", "ctrl+Prior", "shift+Home", "F1"]
CONTROLS = ["Edit1", "Edit2", "BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5", "BitBtn6", "Panel1",
            "Label15", "Label5", "Label12", "TabbedNotebook1-tab0", "TabbedNotebook1-tab1", "Button1", "Label30"]
PASTED = ["12,5", "1.23456", "9" * 45, "1\n2", "7\u2713", "0" * 3000 + "5", " -3", "1e5000", "abc", "\t8"]
CLOSE = ["Return", "Escape", "space", "alt+o"]


class Monkey(PageTestCase):

    def visible(self, name):
        return self.run_script("return document.getElementById(arguments[0]).offsetParent !== null;", name)

    def paste(self, text):
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            navigator.clipboard.writeText(arguments[0]).then(() => done(), () => done());
        """, text)
        self.key("ctrl+v")

    def fields(self):
        """For Edit1 and Edit2: the text, the labels' texts, and what the core
        makes of the text: whether it is cut to two decimals, whether it is
        beyond range, and its results."""
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const labels = arguments[0];
            const text = id => document.getElementById(id).value;
            kerbolinCoreStarting.then(core => done(["Edit1", "Edit2"].map((field, direction) => {
                const results = core.resultTexts(direction, text(field));
                return [text(field), labels[field].map(id => document.getElementById(id).textContent),
                        core.cutToTwoDecimals(text(field)) === text(field), results.overflow, results.texts];
            })));
        """, {field: list(labels) for field, labels in RESULT_LABELS.items()})

    def test_random_use_shows_the_cores_results_throughout(self):
        seed = random.randrange(1 << 30) if SEED == "random" else int(SEED)
        print(f"seed {seed}, {ACTIONS} actions")
        chance = random.Random(seed)
        self.start()
        texts, shown = {}, {}

        def check(action):
            for field, (text, labels, cut, overflow, results) in zip(("Edit1", "Edit2"), self.fields()):
                where = f"seed {seed}, {field} after {action!r}"
                self.assertTrue(cut, f"{where}: {text!r}")
                # One key, click or paste changes a field's text at most once.
                if texts.get(field) != text and not overflow:
                    shown[field] = results
                texts[field] = text
                self.assertEqual(labels, shown.get(field), f"{where}: {text!r}, beyond range: {overflow}")
        check("the start")
        for _ in range(ACTIONS):
            if self.box():
                key = chance.choice(CLOSE)
                self.key(key)
                self.wait_until_no_box()
                check(key)
                continue
            what = chance.random()
            if what < 0.45:
                for character in "".join(chance.choice(TYPED) for _ in range(chance.randint(1, 4))):
                    self.type(character)
                    check(character)
            elif what < 0.7:
                key = chance.choice(KEYS)
                self.key(key)
                check(key)
            elif what < 0.9:
                name = chance.choice(CONTROLS)
                if self.visible(name):
                    self.click(name)
                    check(f"a click on {name}")
            else:
                text = chance.choice(PASTED)
                self.paste(text)
                check(f"pasting {text[:50]}")
        while self.box():
            self.key("Return")
            self.wait_until_no_box()
        check("Return")
        self.assertEqual(self.browser.page_errors(), [], f"seed {seed}")

if __name__ == "__main__":
    main()
