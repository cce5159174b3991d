"""The calculator in the browser: start-up, typing and the key filter, from
the same cases as the desktop window's end-to-end tests (the tab order is
test_keyboard.py's)."""

from browser import CALCULATION_PAGE, MAIN_TITLE, PageTestCase, main
from window_cases import FULL_MAXIMA, NEXT_AFTER, OTHER_FIELD, TYPING


class Calculation(PageTestCase):

    def test_after_start_the_calculation_page_shows_the_full_maxima(self):
        self.start()
        self.assertEqual(self.driver.title, MAIN_TITLE)
        self.assertEqual(self.page(), CALCULATION_PAGE)
        for field, maxima in FULL_MAXIMA.items():
            self.assertEqual(self.field(field), "", field)
            self.assertEqual(self.results(field), maxima, field)
        self.assertEqual(self.browser.page_errors(), [])

    def test_a_browser_without_base64_decoding_of_its_own_starts_and_computes(self):
        # Firefox before 133 and Safari before 18.2 have no
        # Uint8Array.fromBase64: the page decodes its core and fonts itself.
        field, typed, shown, results = TYPING[0]
        self.start("delete Uint8Array.fromBase64;")
        self.assertFalse(self.run_script("return 'fromBase64' in Uint8Array;"))
        self.assertEqual(self.results("Edit2"), FULL_MAXIMA["Edit2"])
        self.type_into(field, typed)
        self.assertEqual((self.field(field), self.results(field)), (shown, results))
        self.assertEqual(self.browser.page_errors(), [])

    def type_into(self, field, typed):
        """Types into field as a person does, then leaves it with Tab."""
        if field != "Edit1":
            self.click(field)
            self.wait_for_focus(field)
        self.type(typed)
        # Tab comes after every typed key, so once the focus has moved on,
        # the field has seen all of them.
        self.key("Tab")
        self.wait_for_focus(NEXT_AFTER[field])

    def test_typing_shows_the_results_of_the_field(self):
        for field, typed, shown, results in TYPING:
            with self.subTest(field=field, typed=typed):
                self.start()
                self.type_into(field, typed)
                self.assertEqual(self.field(field), shown)
                self.assertEqual(self.results(field), results)
                other = OTHER_FIELD[field]
                self.assertEqual(self.field(other), "")
                self.assertEqual(self.results(other), FULL_MAXIMA[other])


if __name__ == "__main__":
    main()
