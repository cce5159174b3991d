"""A start that cannot happen says why, in German, in the page: a browser
without WebAssembly, a page whose calculation core does not compile, a
browser with scripts off. What is shown is read from the accessibility tree
(the texts the browser lays out and shows), which needs no script in the
page."""

import pathlib
import shutil
import tempfile

from selenium.common.exceptions import TimeoutException
from selenium.webdriver.support.ui import WebDriverWait

from browser import CALCULATION_PAGE, INFORMATION_PAGE, TIMEOUT, Browser, PageTestCase, main

FAILED = "Kerbolin kann nicht starten"
EMBEDDED = 'id="kerbolin-embedded">'
WASM_MAGIC = "AGFzbQ"  # "\0asm" in base64: the embedded bytes start with the core's


class FailedStart(PageTestCase):

    def corrupted_copy(self):
        """A copy of the page whose embedded WebAssembly starts with zeros
        where its magic number is: a module no browser compiles."""
        folder = pathlib.Path(tempfile.mkdtemp(prefix="kerbolin-page-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        text = pathlib.Path(self.options.page).read_text(encoding="utf-8")
        self.assertIn(EMBEDDED + WASM_MAGIC, text)
        copy = folder / "kerbolin.html"
        copy.write_text(text.replace(EMBEDDED + WASM_MAGIC, EMBEDDED + "A" * len(WASM_MAGIC), 1), encoding="utf-8")
        return copy

    def shown_texts(self):
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        return [n["name"]["value"] for n in nodes
                if not n.get("ignored") and n.get("role", {}).get("value") == "StaticText"]

    def open(self, page, before):
        self.quit()
        self.browser = Browser(page)
        self.driver = self.browser.driver
        before(self.driver)
        self.browser.open()

    def test_a_start_that_cannot_happen_says_why(self):
        # How the start is kept from happening, and what the page then says
        # (None: the window, no message).
        cases = [
            ("as built", lambda: self.options.page, lambda driver: None, None),
            ("WebAssembly removed", lambda: self.options.page,
             lambda driver: driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                                   {"source": "delete globalThis.WebAssembly;"}),
             "Dieser Browser führt kein WebAssembly aus"),
            ("a module that does not compile", self.corrupted_copy, lambda driver: None,
             "Der Rechenkern in dieser Seite lässt sich nicht laden"),
            ("scripts off", lambda: self.options.page,
             lambda driver: driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True}),
             "In diesem Browser ist JavaScript für diese Seite ausgeschaltet"),
        ]
        for case, page, before, said in cases:
            with self.subTest(case=case):
                self.open(page(), before)
                shown = []

                def started_or_failed(_):
                    shown[:] = self.shown_texts()
                    return CALCULATION_PAGE in shown if said is None else any(FAILED in t for t in shown)
                try:
                    WebDriverWait(self.driver, TIMEOUT).until(started_or_failed)
                except TimeoutException:
                    self.fail(f"neither the window nor a message: {shown}")
                message = [text for text in shown if FAILED in text]
                if said is None:
                    self.assertEqual(message, [])
                    continue
                # One message, what is missing and what to do; nothing of
                # the window that cannot work.
                self.assertEqual(len(message), 1, shown)
                self.assertIn(said, message[0])
                self.assertRegex(message[0], r"(Schalten|Erlauben|Laden) Sie")
                self.assertEqual([t for t in shown if t in (CALCULATION_PAGE, INFORMATION_PAGE)], [])


if __name__ == "__main__":
    main()
