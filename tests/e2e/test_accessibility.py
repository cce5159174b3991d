"""The window read the way a screen reader reads it: controls found by their
accessible names and roles, results by what they are said to be, changes
heard as they happen, and an explanation read out of its dialog."""

import time

from gi.repository import GLib

from harness import Atspi, HarnessError, Role, WindowTestCase, dialog_contents, main
from window_cases import BUTTONS, EXPLANATION_1000_LEVEL_2, FIELDS, RESULTS_AFTER_1000

def heard_as(text):
    return " ".join(text.split())


class ScreenReader(WindowTestCase):
    """Listens on the accessibility bus for changed names, as a screen reader
    does to announce what changed."""

    def setUp(self):
        super().setUp()
        self._context = GLib.MainContext.default()
        self.heard = []
        self._listener = Atspi.EventListener.new(self._note)
        self._listener.register("object:property-change:accessible-name")

    def tearDown(self):
        self._listener.deregister("object:property-change:accessible-name")
        super().tearDown()

    def _note(self, event):
        try:
            self.heard.append((event.source.path, event.source.get_name()))
        except GLib.Error:  # the object went away
            pass

    def listen(self, seconds):
        """Takes in the events that arrive within the next seconds."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while self._context.iteration(False):
                pass
            time.sleep(0.02)

    def root(self):
        return self.program.main_window().tree()

    def focused(self):
        """Name and role of what has the keyboard focus, as read aloud."""
        for node in self.root().walk():
            if "focused" in node.states and node.role in (Role.TEXT, Role.PUSH_BUTTON):
                return node.role, node.name
        return None

    def wait_for_focus_on(self, role, name):
        try:
            self.program.wait_for(f"the focus on {role.value_nick} {name!r}",
                                  lambda: self.focused() == (role, name))
        except HarnessError:
            self.assertEqual(self.focused(), (role, name))

    def results(self):
        """The result labels, found by their descriptions: (description, name)."""
        described = {n.description: n for n in self.root().walk() if n.role == Role.LABEL}
        return [(d, described[d].name if d in described else None) for d, _ in RESULTS_AFTER_1000]

    def test_a_calculation_heard_and_an_explanation_read(self):
        self.start()
        root = self.root()
        for name in list(FIELDS.values()) + BUTTONS + ["Zurück"]:
            with self.subTest(control=name):
                found = root.find(name=name)
                self.assertEqual([n.role for n in found],
                                 [Role.TEXT if name in FIELDS.values() else Role.PUSH_BUTTON])
                self.assertTrue(found[0].description, f"{name!r} has no description")
        self.wait_for_focus_on(Role.TEXT, FIELDS["Edit1"])

        self.listen(0.5)
        self.heard.clear()
        self.desktop.type("1000")
        self.program.wait_for("the results for 1000 DM",
                              lambda: self.results() == RESULTS_AFTER_1000)
        self.listen(1.0)
        # Each result of the typed direction told of its change, the last
        # time with what it shows now; the other direction kept quiet.
        labels = {n.description: n for n in self.root().walk() if n.role == Role.LABEL}
        for description, shown in RESULTS_AFTER_1000:
            with self.subTest(result=description):
                said = [name for path, name in self.heard if path == labels[description].path]
                if description.startswith("Verbleibendes Pflegegeld"):
                    self.assertTrue(said, "no change was announced")
                    self.assertEqual(said[-1], shown)
                else:
                    self.assertEqual(said, [])

        self.desktop.key("Tab", "Tab")
        self.wait_for_focus_on(Role.PUSH_BUTTON, BUTTONS[1])
        self.desktop.key("space")
        caption, text, buttons = dialog_contents(self.wait_for_dialog())
        # Heard, not seen: line breaks and runs of blanks are not read out.
        self.assertEqual((caption, heard_as(text), buttons),
                         ("Information", heard_as(EXPLANATION_1000_LEVEL_2), ["OK"]))
        self.desktop.key("Return")
        self.wait_until_no_dialog()
        self.wait_for_focus_on(Role.TEXT, FIELDS["Edit1"])


if __name__ == "__main__":
    main()
