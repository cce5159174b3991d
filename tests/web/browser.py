"""Runs the web page in Debian's headless Chromium through chromium-driver
and uses it as a person does: keys and clicks go in through WebDriver's
input actions, and what the page shows is read back from its elements, found
by the layout names of their controls (Edit1, Label5, BitBtn1 ...).

Each test case gets a fresh browser with a new, empty profile folder of its
own, so that nothing of one case (nor of the user's browser) reaches
another. Every wait is on a named condition, bounded.

The public surface, for the test scripts:

- main(): runs the script's test cases; every script gets --page (the
  built kerbolin.html).
- PageTestCase: self.browser, a Browser on the page, opened by start().
  Helpers: wait_until(what, expected, read), wait_for_focus(name),
  wait_for_box(), wait_until_no_box(), field(), results(), focus(),
  page(), box(), type(), key(), click().
- Browser: driver (the selenium WebDriver), page_errors(), requests().
- FULL_MAXIMA, TAB_ROW, CALCULATION_PAGE, INFORMATION_PAGE, MAIN_TITLE.
"""

import argparse
import json
import os
import pathlib
import shutil
import signal
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait
from window_cases import CALCULATION_PAGE, FULL_MAXIMA, INFORMATION_PAGE, MAIN_TITLE, RESULT_LABELS  # noqa: F401

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
# How long anything may take to show up. Generous for a loaded machine;
# nothing waits this long when all is well.
TIMEOUT = 30

TAB_ROW = "tab row"

# WebDriver's names of the keys the desktop tests give xdotool.
KEYS = {
    "Tab": Keys.TAB, "Return": Keys.ENTER, "Escape": Keys.ESCAPE, "space": Keys.SPACE,
    "End": Keys.END, "Home": Keys.HOME, "BackSpace": Keys.BACKSPACE, "Delete": Keys.DELETE,
    "Left": Keys.LEFT, "Right": Keys.RIGHT, "Up": Keys.UP, "Down": Keys.DOWN,
    "Prior": Keys.PAGE_UP, "Next": Keys.PAGE_DOWN, "F1": Keys.F1,
}
MODIFIERS = {"shift": Keys.SHIFT, "ctrl": Keys.CONTROL, "alt": Keys.ALT}


def chromium_options(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-default-apps", "--disable-extensions", "--force-device-scale-factor=1",
                 "--window-size=1024,768", "--lang=de", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    # Chromium's sandbox cannot start as root; as anyone else it stays on.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    # The console (page errors, policy violations) and the network events.
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    options.add_experimental_option("perfLoggingPrefs", {"enableNetwork": True, "enablePage": False})
    return options


class Browser:
    """One headless Chromium with a new profile, on the page."""

    def __init__(self, page):
        self.profile = tempfile.mkdtemp(prefix="kerbolin-web-")
        self.url = pathlib.Path(page).resolve().as_uri()
        service = Service(CHROMEDRIVER, log_output=os.path.join(self.profile, "chromedriver.log")) \
            if "log_output" in Service.__init__.__code__.co_varnames else \
            Service(CHROMEDRIVER, log_path=os.path.join(self.profile, "chromedriver.log"))
        try:
            self.driver = webdriver.Chrome(service=service, options=chromium_options(os.path.join(self.profile, "p")))
        except BaseException:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        self._console = []
        self._performance = []

    def open(self, *scripts):
        """Opens the page; each of scripts runs in it before the page's own."""
        for script in scripts:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        # What the browser did before (its own start page) is not the page's.
        self.driver.get_log("browser")
        self.driver.get_log("performance")
        self.driver.get(self.url)

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def _read_logs(self):
        self._console += self.driver.get_log("browser")
        self._performance += self.driver.get_log("performance")

    def page_errors(self):
        """What the page's console reported as an error: uncaught
        exceptions, refused resources, policy violations."""
        self._read_logs()
        return [entry["message"] for entry in self._console if entry["level"] == "SEVERE"]

    def requests(self):
        """Every URL that the page's document asked the network stack for
        (DevTools' network events), in order, the page itself first."""
        self._read_logs()
        urls = []
        for entry in self._performance:
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent" and \
                    message["params"].get("documentURL") == self.url:
                urls.append(message["params"]["request"]["url"])
        return urls


class PageTestCase(unittest.TestCase):
    options = None

    def setUp(self):
        self.browser = None

    def tearDown(self):
        self.quit()

    def quit(self):
        if self.browser is not None:
            browser, self.browser = self.browser, None
            browser.close()

    def start(self, *scripts, url=None):
        """A fresh browser on the page, once the page is in use: the
        calculation page shown and the focus in Edit1. Each of scripts runs
        in the page before the page's own (to take away what an older
        browser lacks); url is where the page is served, if not from its
        file."""
        self.quit()
        self.browser = Browser(self.options.page)
        self.driver = self.browser.driver
        if url:
            self.browser.url = url
        self.browser.open(*scripts)
        self.wait_for_focus("Edit1")
        return self.browser

    # Reading the page.

    def element(self, name):
        return self.driver.find_element(By.ID, name)

    def run_script(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def field(self, name):
        return self.element(name).get_property("value")

    def selection(self, name):
        start, end = self.run_script(
            "const f = document.getElementById(arguments[0]); return [f.selectionStart, f.selectionEnd];", name)
        return (start, end) if end > start else None

    def results(self, field):
        """The three results shown for the amount in field; what is shown,
        blanks included."""
        return [self.run_script("return document.getElementById(arguments[0]).textContent;", label)
                for label in RESULT_LABELS[field]]

    def focus(self):
        """The layout name of the control with the focus, TAB_ROW for the
        page tabs, or a description of where it is otherwise."""
        return self.run_script("""
            const a = document.activeElement;
            if (!document.hasFocus()) return "(page not focused)";
            if (!a || a === document.body) return "(nothing)";
            if (a.getAttribute("role") === "tab") return arguments[0];
            return a.closest("dialog") ? "(box " + a.closest("dialog").id + ")" : a.id || "(" + a.tagName + ")";
        """, TAB_ROW)

    def page(self):
        """The caption of the notebook page that is shown."""
        return self.run_script("""
            const shown = [...document.querySelectorAll('[role="tabpanel"]')].filter(p => !p.hidden);
            if (shown.length !== 1) return "unclear: " + shown.length + " pages shown";
            return document.getElementById(shown[0].getAttribute("aria-labelledby")).textContent;
        """)

    def box(self):
        """The open message box: (caption, text, button captions), or None."""
        return self.run_script("""
            const box = [...document.querySelectorAll("dialog")].find(d => d.open);
            if (!box) return null;
            return [box.querySelector(".titlebar").textContent, box.querySelector(".text").textContent,
                    [...box.querySelectorAll("button")].map(b => b.textContent)];
        """)

    # Waiting.

    def wait_until(self, what, expected, read):
        seen = []

        def probe(_):
            seen[:] = [read()]
            return seen[0] == expected
        try:
            WebDriverWait(self.driver, TIMEOUT).until(probe)
        except TimeoutException:
            self.assertEqual(seen[0] if seen else None, expected, what)

    def wait_for_focus(self, control):
        self.wait_until(f"the focus on {control}", control, self.focus)

    def wait_for_box(self):
        WebDriverWait(self.driver, TIMEOUT).until(lambda _: self.box() is not None, "a message box")
        return self.box()

    def wait_until_no_box(self):
        try:
            WebDriverWait(self.driver, TIMEOUT).until(lambda _: self.box() is None)
        except TimeoutException:
            self.fail(f"the message box did not close: {self.box()}, the focus on {self.focus()}")

    # What a person does.

    def type(self, text):
        """Types text, one key a character, into whatever has the focus."""
        if text:
            ActionChains(self.driver).send_keys(text).perform()

    def key(self, *keys):
        """Presses keys named as the desktop tests name them ("Tab",
        "shift+Tab", "ctrl+Next", "Return", "7")."""
        chain = ActionChains(self.driver)
        for name in keys:
            *modifiers, key = name.split("+")
            for modifier in modifiers:
                chain.key_down(MODIFIERS[modifier])
            chain.send_keys(KEYS.get(key, key))
            for modifier in reversed(modifiers):
                chain.key_up(MODIFIERS[modifier])
        chain.perform()

    def click(self, name, x=None, y=None):
        """A click on the control, at its centre or at (x, y) from its
        top-left corner."""
        element = self.element(name)
        chain = ActionChains(self.driver)
        if x is None:
            chain.move_to_element(element)
        else:
            size = element.size
            chain.move_to_element_with_offset(element, x - size["width"] // 2, y - size["height"] // 2)
        chain.click().perform()

    def move_mouse_away(self):
        """Off the window, below and right of it, so that no hint shows."""
        window = self.element("Form1")
        size = window.size
        ActionChains(self.driver).move_to_element_with_offset(
            window, size["width"] // 2 + 40, size["height"] // 2 + 40).perform()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, type=os.path.abspath, help="the built kerbolin.html")
    options, rest = parser.parse_known_args()
    PageTestCase.options = options
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    run = unittest.main(module="__main__", argv=[sys.argv[0], *rest], verbosity=2, exit=False)
    sys.exit(0 if run.result.wasSuccessful() else 1)
