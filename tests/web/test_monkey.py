"""The page used at random: keys, clicks and pastes, in a sequence fixed by
a seed (KERBOLIN_MONKEY_SEED, fixed unless told; "random" for a new one),
for a number of actions (KERBOLIN_WEB_MONKEY_ACTIONS). Boxes that open are
closed as a person would. At the end the page has reported no error, and
each field shows the results the core computes for the text it holds."""

import os
import random

from browser import CALCULATION_PAGE, PageTestCase, main

SEED = os.environ.get("KERBOLIN_MONKEY_SEED", "26")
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

    def core(self, function, *arguments):
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const [name, args] = [arguments[0], arguments[1]];
            kerbolinCoreStarting.then(core => done(core[name](...args)));
        """, function, list(arguments))

    def test_random_use_ends_with_the_cores_results(self):
        seed = random.randrange(1 << 30) if SEED == "random" else int(SEED)
        print(f"seed {seed}, {ACTIONS} actions")
        chance = random.Random(seed)
        self.start()
        for _ in range(ACTIONS):
            if self.box():
                self.key(chance.choice(CLOSE))
                self.wait_until_no_box()
                continue
            what = chance.random()
            if what < 0.45:
                self.type("".join(chance.choice(TYPED) for _ in range(chance.randint(1, 4))))
            elif what < 0.7:
                self.key(chance.choice(KEYS))
            elif what < 0.9:
                name = chance.choice(CONTROLS)
                if self.visible(name):
                    self.click(name)
            else:
                self.paste(chance.choice(PASTED))
        while self.box():
            self.key("Return")
            self.wait_until_no_box()
        self.assertEqual(self.browser.page_errors(), [], f"seed {seed}")
        if self.page() != CALCULATION_PAGE:
            self.click("TabbedNotebook1-tab0")
        for direction, field in enumerate(("Edit1", "Edit2")):
            with self.subTest(field=field, seed=seed):
                text = self.field(field)
                self.assertEqual(self.core("cutToTwoDecimals", text), text)
                computed = self.core("resultTexts", direction, text)
                if not computed["overflow"]:
                    self.assertEqual(self.results(field), computed["texts"])


if __name__ == "__main__":
    main()
