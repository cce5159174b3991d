"""Text that reaches an input field without being typed: pasted from the
clipboard, dropped onto it, or committed by an input method, checked
against the same table as the desktop window's headless test, through the
browser's own paths (its clipboard and Ctrl+V; DevTools' drag and input
method events)."""

from browser import MAIN_TITLE, PageTestCase, main
from window_cases import input_cases


class TextNotTyped(PageTestCase):

    def put_on_clipboard(self, text):
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        failed = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            navigator.clipboard.writeText(arguments[0]).then(() => done(null), e => done(String(e)));
        """, text)
        self.assertIsNone(failed)

    def drop(self, text):
        box = self.element("Edit1").rect
        x, y = box["x"] + box["width"] / 2, box["y"] + box["height"] / 2
        data = {"items": [{"mimeType": "text/plain", "data": text}], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.driver.execute_cdp_cmd("Input.dispatchDragEvent", {"type": kind, "x": x, "y": y, "data": data})

    def compose(self, text):
        self.driver.execute_cdp_cmd("Input.imeSetComposition",
                                    {"text": text, "selectionStart": len(text), "selectionEnd": len(text)})
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})

    def test_pasted_dropped_and_composed_text_as_the_desktop_takes_it(self):
        for number, (way, text, shown, results, box, on_page) in enumerate(input_cases(), start=1):
            with self.subTest(case=number, way=way, text=text[:12]):
                self.start()
                if way == "paste":
                    self.put_on_clipboard(text)
                    self.key("ctrl+v")
                elif way == "drop":
                    self.drop(text)
                else:
                    self.compose(text)
                if box:
                    self.assertEqual(self.wait_for_box(), [MAIN_TITLE, box, ["OK"]])
                    self.key("Return")
                    self.wait_until_no_box()
                    self.wait_for_focus("Edit1")
                expected = on_page or shown
                self.wait_until("the field's text", expected, lambda: self.field("Edit1"))
                self.assertEqual(self.results("Edit1"), results)
                self.assertIsNone(self.box())
                self.assertEqual(self.browser.page_errors(), [])


if __name__ == "__main__":
    main()
