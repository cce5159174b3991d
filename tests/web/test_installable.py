"""The page served from its folder by a plain web server on this machine:
it is an installable app, it starts and computes with no network once it
has been opened, and a newer build served over it replaces it (its page
on the next load, its cache gone)."""

import functools
import http.server
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import threading

from browser import PageTestCase, main
from window_cases import FULL_MAXIMA, KNOWN_RESULTS

MAKE_PAGE = pathlib.Path(__file__).resolve().parents[2] / "web" / "page" / "make_page.py"
NEWER_TITLE = "Kerbolin 1.2"


class FolderServer(http.server.ThreadingHTTPServer):
    """A static web server of one folder on a free port of this machine,
    noting every path it is asked for."""

    def __init__(self, folder):
        self.asked = []
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def do_GET(self):
                server.asked.append(self.path)
                super().do_GET()

            def log_message(self, *args):
                pass
        super().__init__(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        self.thread = threading.Thread(target=self.serve_forever, daemon=True)
        self.thread.start()
        self.running = True

    def url(self, name):
        return f"http://127.0.0.1:{self.server_address[1]}/{name}"

    def close(self):
        if self.running:
            self.running = False
            self.shutdown()
            self.server_close()


class Installable(PageTestCase):

    def setUp(self):
        super().setUp()
        built = pathlib.Path(self.options.page).parent
        self.files = (built / "page-files.txt").read_text().split()
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="kerbolin-served-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        for name in self.files:
            shutil.copy(built / name, self.folder / name)
        self.server = FolderServer(self.folder)
        self.addCleanup(self.server.close)
        self.page_url = self.server.url(self.files[0])

    def open_served(self):
        self.start(url=self.page_url)
        self.wait_until("the page run by its worker", True,
                        lambda: self.run_script("return navigator.serviceWorker.controller !== null;"))

    def caches(self):
        return sorted(self.driver.execute_async_script(
            "caches.keys().then(arguments[arguments.length - 1]);"))

    def worker_cache(self):
        """The cache name the served worker keeps its files under."""
        text = (self.folder / "kerbolin-sw.js").read_text()
        return re.search(r'KERBOLIN_CACHE = "([^"]+)"', text).group(1)

    def go_offline(self):
        self.server.close()
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def reload(self):
        self.driver.refresh()
        self.wait_for_focus("Edit1")

    def assert_computes(self):
        self.type("375")
        self.key("Tab")
        self.wait_for_focus("BitBtn1")
        self.assertEqual(self.results("Edit1"), KNOWN_RESULTS["375", "Edit1"])
        self.assertEqual(self.results("Edit2"), FULL_MAXIMA["Edit2"])

    def build_newer(self):
        """Another build with another version in its caption, written over
        the served files as a deployment does, the worker last."""
        with tempfile.TemporaryDirectory(prefix="kerbolin-newer-") as newer:
            layout = json.loads(pathlib.Path(os.environ["KERBOLIN_LAYOUT_JSON"]).read_text(encoding="utf-8"))
            layout["form"]["caption"] = NEWER_TITLE
            layout_file = pathlib.Path(newer) / "layout.json"
            layout_file.write_text(json.dumps(layout, ensure_ascii=False), encoding="utf-8")
            manifest = json.loads((self.folder / "kerbolin.webmanifest").read_text(encoding="utf-8"))
            icons = []
            for icon in manifest["icons"]:
                shutil.copy(self.folder / icon["src"], pathlib.Path(newer) / icon["src"])
                icons += ["--icon", str(pathlib.Path(newer) / icon["src"]), icon["sizes"].split("x")[0],
                          icon["purpose"]]
            subprocess.run([sys.executable, str(MAKE_PAGE), "--layout", str(layout_file),
                            "--core", os.environ["KERBOLIN_WEB_CORE"], "--core-wasm", os.environ["KERBOLIN_WEB_WASM"],
                            "--short-name", manifest["short_name"], *icons,
                            "--output", str(pathlib.Path(newer) / self.files[0])], check=True)
            for name in sorted(self.files, key=lambda name: name == "kerbolin-sw.js"):
                shutil.copy(pathlib.Path(newer) / name, self.folder / name)

    def test_installable_from_its_own_folder(self):
        self.open_served()
        manifest = self.driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(manifest["url"], self.server.url("kerbolin.webmanifest"))
        self.assertEqual(manifest["errors"], [])
        self.assertEqual(json.loads(manifest["data"])["name"], self.driver.title)
        errors = self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
        self.assertEqual(errors, [])
        # It asked its own server only, and only for its own files.
        origin = self.server.url("")
        self.assertEqual([url for url in self.browser.requests() if not url.startswith(origin)], [])
        self.assertLessEqual({path.lstrip("/") for path in self.server.asked}, set(self.files) | {"favicon.ico"})
        self.assertEqual(self.browser.page_errors(), [])

    def test_starts_and_computes_without_the_network(self):
        self.open_served()
        self.wait_until("the worker's cache", [self.worker_cache()], self.caches)
        self.go_offline()
        self.reload()
        self.assert_computes()
        self.assertEqual(self.browser.page_errors(), [])

    def test_a_newer_build_replaces_the_old(self):
        self.open_served()
        old_title, old_cache = self.driver.title, self.worker_cache()
        self.wait_until("the worker's cache", [old_cache], self.caches)
        self.build_newer()
        self.assertNotEqual(self.worker_cache(), old_cache)
        # The next load shows the new build; its worker takes over, and
        # the old build's cache goes.
        self.reload()
        self.assertEqual(self.driver.title, NEWER_TITLE)
        self.wait_until("only the newer build's cache", [self.worker_cache()], self.caches)
        # Kept for offline is the newer build too.
        self.go_offline()
        self.reload()
        self.assertEqual(self.driver.title, NEWER_TITLE)
        self.assertNotEqual(old_title, NEWER_TITLE)
        self.assert_computes()


if __name__ == "__main__":
    main()
