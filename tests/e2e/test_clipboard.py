"""Ctrl+C in an open explanation box or error box puts its caption and text
on the clipboard of the real X server, line by line as the box shows them,
and leaves the box open. Read back as another program reads it (xclip)."""

import subprocess

import window_cases as dialog_texts
from harness import MAIN_TITLE, WindowTestCase, dialog_contents, main, read_as_one_text

OVERFLOW = dialog_texts.OVERFLOW_MESSAGE

# The texts are those the dialog test expects the boxes to show.
# What is typed into Edit1, the keys that then open the box, and the
# caption and text (line breaks undone) that the clipboard must hold.
BOXES = [
    ("375", ("Tab", "space"), "Information", dialog_texts.EXPLANATION_375_LEVEL_1),
    ("800", ("Tab", "Return"), "Warnung", dialog_texts.OVER_LIMIT_800_LEVEL_1),
    ("9" * 39, (), MAIN_TITLE, OVERFLOW),
]


class CopyFromBoxes(WindowTestCase):

    def clipboard(self):
        """The clipboard's text, or None while nobody holds the clipboard."""
        shown = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.desktop.env,
                               stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=20)
        return shown.stdout if shown.returncode == 0 else None

    def test_ctrl_c_copies_caption_and_text_and_the_box_stays(self):
        for typed, keys, caption, text in BOXES:
            with self.subTest(caption=caption, typed=typed[:6]):
                self.start()
                self.wait_for_focus("Edit1")
                # The program before ended, and the clipboard with it.
                self.assertIsNone(self.clipboard())
                self.desktop.type(typed)
                if keys:
                    self.desktop.key(*keys)
                shown_caption, shown_text, _ = dialog_contents(self.wait_for_dialog())
                self.assertEqual(shown_caption, caption)

                self.desktop.key("ctrl+c")
                copied = self.program.wait_for("the box's text on the clipboard", self.clipboard)
                # Caption, an empty line, then the lines as the box shows them.
                self.assertEqual(copied, f"{caption}\n\n{shown_text}\n")
                self.assertEqual(read_as_one_text(copied.split("\n\n", 1)[1].rstrip("\n")), text)
                # Still open, and still closed by its OK button's key.
                self.assertEqual(len(self.program.dialogs()), 1)
                self.desktop.key("Return")
                self.wait_until_no_dialog()
                self.wait_for_focus("Edit1")


if __name__ == "__main__":
    main()
