"""A monkey on the real window for a bounded time: random keys, random clicks
anywhere on the window and Ctrl+V of random clipboard texts (long ones and
non-Latin ones among them), closing every message box that opens. The
program must stay alive and keep answering, and afterwards typing a known
amount must still show the right six results.

The random choices come from one seed, printed at the start, so that a
failing run can be repeated with KERBOLIN_MONKEY_SEED."""

import os
import random
import time

from harness import CALCULATION_PAGE, HarnessError, WindowTestCase, known_results, main

KEYS = (list("0123456789") + ["comma", "period", "minus", "space", "Tab", "Return", "Escape",
                              "BackSpace", "a", "e", "E", "x", "Z", "adiaeresis"])
CLIPBOARD_TEXTS = (
    lambda r: "".join(r.choice("0123456789.,-+ eE$") for _ in range(r.randint(1, 40))),
    lambda r: "9" * 100_000,
    lambda r: "".join(r.choice("1234567890.abc ") for _ in range(100_000)),
    lambda r: "Пфлегегельд 中文 ✓ 😀 " * r.randint(1, 50),
    lambda r: r.choice(["1E4932", "-1" + "0" * 37, "1E-40", "-100", "750.01", "\t12", "12\n34"]),
)
# The amount typed into each field after the monkey is done, and the
# results the window must show for it.
KNOWN_AMOUNT = "375"
KNOWN = {field: shown for (amount, field), shown in known_results().items() if amount == KNOWN_AMOUNT}

_seconds = float(os.environ.get("KERBOLIN_MONKEY_SECONDS", "60"))
# A fixed seed unless told otherwise, so that a failure in CI repeats;
# KERBOLIN_MONKEY_SEED=random explores further.
_seed_setting = os.environ.get("KERBOLIN_MONKEY_SEED", "20261222")
_seed = random.SystemRandom().randrange(1 << 32) if _seed_setting == "random" else int(_seed_setting)


class Monkey(WindowTestCase):

    def close_message_boxes(self):
        """Closes whatever message box is open, as often as boxes come up."""
        for _ in range(20):
            if not self.program.dialogs():
                return
            self.desktop.key("Return")
            time.sleep(0.05)
        self.fail("message boxes keep coming up")

    def set_clipboard(self, text):
        path = os.path.join(self.desktop.tmp, "clipboard.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        # xclip stays in the background, serving the text until the next one
        # takes its place; its output must not hold on to our pipes.
        self.desktop.run(["sh", "-c", 'xclip -selection clipboard -i "$0" >/dev/null 2>&1', path])

    def test_random_use_leaves_the_program_working(self):
        rng = random.Random(_seed)
        print(f"monkey: seed {_seed}, {_seconds:.0f} s", flush=True)
        self.start()
        window = self.program.main_window()
        actions = {"keys": 0, "clicks": 0, "pastes": 0, "message boxes": 0}
        deadline = time.monotonic() + _seconds
        while time.monotonic() < deadline:
            kind = rng.choices(["keys", "clicks", "pastes"], weights=[6, 3, 1])[0]
            if kind == "keys":
                self.desktop.key(*(rng.choice(KEYS) for _ in range(rng.randint(1, 8))))
            elif kind == "clicks":
                self.desktop.click(window.x + rng.randrange(window.width),
                                   window.y + rng.randrange(window.height))
            else:
                self.set_clipboard(rng.choice(CLIPBOARD_TEXTS)(rng))
                self.desktop.key("ctrl+v")
            actions[kind] += 1
            # Alive and answering: the accessibility interface is served by
            # the program's own event loop.
            self.assertIsNone(self.program.process.poll(), f"the program ended; seed {_seed}")
            try:
                if self.program.dialogs():
                    actions["message boxes"] += 1
                    self.close_message_boxes()
            except HarnessError as error:
                self.fail(f"the program stopped answering ({error}); seed {_seed}")
        print("monkey: " + ", ".join(f"{n} {kind}" for kind, n in actions.items()), flush=True)

        # Back to a known state as a person would get there, then a known amount.
        self.close_message_boxes()
        self.desktop.move_mouse_away()
        tab = [t for t in self.screen().tabs if t.name == CALCULATION_PAGE]
        self.assertEqual(len(tab), 1, "one tab for the calculation page")
        self.click(tab[0])
        self.wait_until("the calculation page", CALCULATION_PAGE, lambda s: s.page())
        self.assertEqual(sorted(KNOWN), ["Edit1", "Edit2"], f"the known results of {KNOWN_AMOUNT}")
        for field, results in KNOWN.items():
            self.click(self.screen().controls[field])
            self.desktop.key("ctrl+a", "BackSpace")
            self.desktop.type(KNOWN_AMOUNT)
            self.wait_until(f"the results of {KNOWN_AMOUNT} in {field}", results,
                            lambda s: s.results(field))
        self.screenshot("after-monkey.png")


if __name__ == "__main__":
    main()
