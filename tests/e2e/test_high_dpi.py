"""The window on a display of higher resolution (--dpi, 144 or 192): an X
server at that resolution, with the Xft.dpi resource a desktop sets. The
window font grows with the resolution; every position and size then follows
the text height the font really comes out at, in whole pixels, and the window
stays where it was designed to open. Screenshots of the calculation page,
the information page and an explanation dialog are saved for a look."""

from harness import Desktop, Role, WindowTestCase, main

DESIGN_TEXT_HEIGHT = 16
WINDOW_POSITION = (197, 103)
# Room for the window at 192 dpi, which is about twice its design size.
SCREEN_SIZE = "1400x1100x24"
RESULT_LEVEL_1 = "Verbleibendes Pflegegeld in Pflegestufe 1 bei den eingegebenen Sachleistungen"
RESULT_LEVEL_2_ALLOWANCE = "Verbleibende Sachleistungen in Pflegestufe 2 beim eingegebenen Pflegegeld"


def mul_div(a, b, c):
    """a * b / c rounded to the nearest integer, halves away from zero."""
    return (a * b + c // 2) // c


class Scale:
    def __init__(self, text_height):
        self.text_height = text_height

    def __call__(self, value):
        return mul_div(value, self.text_height, DESIGN_TEXT_HEIGHT)

    def rect(self, left, top, width, height):
        """Edges scale, so that controls that touched still touch."""
        x, y = self(left), self(top)
        return x, y, self(left + width) - x, self(top + height) - y


def within(node, parent):
    """node's rectangle counted from parent's top-left corner."""
    return node.x - parent.x, node.y - parent.y, node.width, node.height


def dpi_argument(parser):
    parser.add_argument("--dpi", type=int, required=True, help="the X server's resolution")


class HighResolution(WindowTestCase):

    @classmethod
    def setUpClass(cls):
        WindowTestCase.desktop = Desktop(dpi=cls.options.dpi, screen_size=SCREEN_SIZE)

    def labels(self, screen):
        return {n.description: n for n in screen.root.walk() if n.role == Role.LABEL}

    def test_the_window_follows_its_text_height(self):
        dpi = self.options.dpi
        self.start()
        self.wait_for_focus("Edit1")
        screen = self.screen()
        # A result label takes the height of its text: the measured height
        # of the window font on this display.
        text_height = self.labels(screen)[RESULT_LEVEL_1].height
        self.assertAlmostEqual(text_height / DESIGN_TEXT_HEIGHT, dpi / 96, delta=0.1 * dpi / 96)
        scale = Scale(text_height)

        root = screen.root
        self.assertEqual((root.x, root.y), WINDOW_POSITION)
        self.assertEqual((root.width, root.height), (scale(508), scale(459)))
        controls = screen.controls
        group1, group2 = screen.groups["Edit1"], screen.groups["Edit2"]
        expected = [
            ("GroupBox1", group1, group1.parent, (24, 16, 433, 113)),
            ("GroupBox2", group2, group2.parent, (24, 144, 433, 113)),
            ("Edit1", controls["Edit1"], group1, (16, 32, 73, 25)),
            ("Edit2", controls["Edit2"], group2, (16, 24, 73, 24)),
            ("BitBtn1", controls["BitBtn1"], group1, (344, 32, 73, 25)),
            ("BitBtn2", controls["BitBtn2"], group1, (344, 56, 73, 25)),
            ("BitBtn6", controls["BitBtn6"], group2, (344, 72, 73, 25)),
            ("Panel1", screen.advertising_panel, screen.advertising_panel.parent, (24, 280, 433, 113)),
            ("Label15", screen.advertising, screen.advertising_panel, (1, 17, 424, 80)),
        ]
        for name, node, parent, design in expected:
            with self.subTest(control=name):
                self.assertEqual(within(node, parent), scale.rect(*design))
        with self.subTest(control="Label13, right-justified"):
            label13 = self.labels(screen)[RESULT_LEVEL_2_ALLOWANCE]
            x, y, width, height = within(label13, group2)
            self.assertEqual((x + width, y), (scale(336), scale(56)))
        with self.subTest(control="tabs"):
            # Wider with the layout; the tab font keeps its design size.
            self.assertEqual([(t.width, t.height) for t in screen.tabs], [(scale(162), 26)] * 2)

        # The widest result stays clear of the caption on its left and the
        # button on its right.
        self.desktop.type("1000")
        self.wait_until("Label5 over its maximum", "nicht möglich",
                        lambda s: self.labels(s)[RESULT_LEVEL_1].name)
        screen = self.screen()
        result = self.labels(screen)[RESULT_LEVEL_1]
        caption = screen.groups["Edit1"].find_one("caption of level 1", role=Role.LABEL,
                                                  name="-> Pflegestufe 1:")
        self.assertLessEqual(caption.x + caption.width, result.x)
        self.assertEqual(result.x + result.width - screen.groups["Edit1"].x, scale(337))
        self.assertLess(result.x + result.width, screen.controls["BitBtn1"].x)
        self.screenshot(f"high-dpi-{dpi}-calculation.png")

        self.desktop.key("Tab")
        self.wait_for_focus("BitBtn1")
        self.desktop.key("space")
        self.wait_for_dialog()
        self.screenshot(f"high-dpi-{dpi}-explanation.png")
        self.desktop.key("Return")
        self.wait_until_no_dialog()

        # Positions read through AT-SPI are where the mouse clicks.
        self.click(screen.advertising)
        self.wait_until("the information page", "Infos für soz. Dienste", lambda s: s.page())
        screen = self.screen()
        # The maker's lines are as wide as their texts, and inside the
        # bevel of their panel.
        for line in ("Tel. + Fax: ", "Software für "):
            with self.subTest(line=line):
                label = screen.root.find_one(line, role=Role.LABEL, name_prefix=line)
                x, y, width, height = within(label, label.parent)
                self.assertEqual(x, scale(16))
                self.assertLess(x + width, label.parent.width - 1)
        self.screenshot(f"high-dpi-{dpi}-information.png")


if __name__ == "__main__":
    main(dpi_argument)
