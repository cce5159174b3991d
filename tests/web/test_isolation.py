"""The page talks to nothing: used as a person uses it, it asks the network
for nothing but its own file (everything else it needs is inside it), it
keeps no cookies and stores nothing; and its
Content-Security-Policy refuses every way a script could reach out, checked
against web servers of the test's own: one that serves the page and must
see no request but for the page's own files (its own origin is refused
too, but for an image: the installed app's icons are images of the page's
origin), and another that must see none."""

import http.server
import pathlib
import threading

from browser import INFORMATION_PAGE, PageTestCase, main

PAGE_PATH = "/kerbolin.html"

# Ways a page can reach a server, each tried from inside the page, with the
# directive of the policy that must refuse it.
ATTEMPTS = {
    "fetch": ("fetch(url + 'fetch').catch(() => {});", "connect-src"),
    "beacon": ("navigator.sendBeacon(url + 'beacon', 'x');", "connect-src"),
    "image": ("new Image().src = url + 'image';", "img-src"),
    "script": ("const s = document.createElement('script'); s.src = url + 'script'; document.body.append(s);",
               "script-src-elem"),
    "style": ("const l = document.createElement('link'); l.rel = 'stylesheet'; l.href = url + 'style';"
              " document.head.append(l);", "style-src-elem"),
    "frame": ("const f = document.createElement('iframe'); f.src = url + 'frame'; document.body.append(f);",
              "frame-src"),
    "font": ("new FontFace('x', 'url(' + url + 'font)').load().catch(() => {});", "font-src"),
}


class CountingServer(http.server.ThreadingHTTPServer):
    """A server on a free port of this machine that counts what it is asked;
    given the page's bytes, it serves them at PAGE_PATH."""

    def __init__(self, page=None):
        self.asked = []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                server.asked.append(self.path)
                if page is not None and self.path == PAGE_PATH:
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html; charset=utf-8")
                    self.send_header("Content-Length", str(len(page)))
                    self.end_headers()
                    self.wfile.write(page)
                    return
                self.send_response(204)
                self.end_headers()

            do_POST = do_GET

            def log_message(self, *args):
                pass
        super().__init__(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.serve_forever, daemon=True)
        self.thread.start()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.server_address[1]}/"

    def close(self):
        self.shutdown()
        self.server_close()


class Isolation(PageTestCase):

    def use_the_page(self):
        self.type("375")
        self.key("Tab", "space")
        self.wait_for_box()
        self.key("Return")
        self.wait_until_no_box()
        self.click("Label15")
        self.wait_until("the information page", INFORMATION_PAGE, self.page)

    def test_no_request_beyond_its_own_file_no_cookie_no_storage(self):
        self.start()
        self.use_the_page()
        requests = self.browser.requests()
        self.assertEqual(requests[0], self.browser.url)
        self.assertEqual(requests[1:], [])
        self.assertEqual(self.driver.get_cookies(), [])
        stored = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const databases = indexedDB.databases ? indexedDB.databases() : Promise.resolve([]);
            databases.then(d => done([document.cookie, localStorage.length, sessionStorage.length, d.length]));
        """)
        self.assertEqual(stored, ["", 0, 0, 0])
        self.assertEqual(self.browser.page_errors(), [])

    def test_the_policy_refuses_every_way_out(self):
        own = CountingServer(pathlib.Path(self.options.page).read_bytes())
        self.addCleanup(own.close)
        other = CountingServer()
        self.addCleanup(other.close)
        self.start(url=own.url.rstrip("/") + PAGE_PATH)
        # Each attempt once to the page's own origin, once to another.
        self.run_script("""
            window.refused = [];
            const urls = arguments[0];
            // Which server a refused request was for: its index in urls.
            const server = blocked => urls.findIndex(u => blocked === u.slice(0, -1) || blocked.startsWith(u));
            document.addEventListener("securitypolicyviolation",
                e => window.refused.push([e.effectiveDirective, server(e.blockedURI)]));
        """ + "".join(f"{{ const url = urls[{origin}]; try {{ {code} }} catch (e) {{}} }}\n"
                     for origin in (0, 1) for code, _ in ATTEMPTS.values()), [own.url, other.url])
        expected = sorted([directive, origin] for _, directive in ATTEMPTS.values() for origin in (0, 1)
                          if (directive, origin) != ("img-src", 0))
        self.wait_until("every attempt refused", expected,
                        lambda: sorted(self.run_script("return window.refused;")))
        # What the page's origin may be asked for: the page, the files that
        # make it an app (its manifest, worker and icons) and the image.
        served = {"/" + name for name in
                  (pathlib.Path(self.options.page).parent / "page-files.txt").read_text().split()}
        self.assertEqual(own.asked[0], PAGE_PATH)
        self.assertEqual(sorted(set(own.asked) - served), ["/image"])
        self.assertEqual(other.asked, [])
        policy = self.run_script(
            "return document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]').content;")
        self.assertTrue(policy.startswith("default-src 'none';"), policy)


if __name__ == "__main__":
    main()
