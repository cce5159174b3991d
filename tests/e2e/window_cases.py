"""The cases that the end-to-end tests of both editions run, the desktop
window (tests/e2e) and the web page (tests/web), with what a person must see:
one table each, read by both, so that a case and its expected texts are
written once. Plain data and the reader of the shared table of known
results; nothing here drives a window."""

import json
import pathlib
import re

KNOWN_RESULTS_TABLE = pathlib.Path(__file__).resolve().parent.parent / "data" / "known_results.tsv"
WINDOW_TEXTS = json.loads(KNOWN_RESULTS_TABLE.with_name("window_texts.json").read_text(encoding="utf-8"))
FIELD_OF_DIRECTION = WINDOW_TEXTS["fieldOfDirection"]
MAIN_TITLE = WINDOW_TEXTS["title"]
CALCULATION_PAGE = WINDOW_TEXTS["calculationPage"]
INFORMATION_PAGE = WINDOW_TEXTS["informationPage"]
# field -> the labels of its three results, level I to III.
RESULT_LABELS = {field: tuple(labels) for field, labels in WINDOW_TEXTS["resultLabels"].items()}


def known_results():
    """The table of known results shared with the unit and headless UI
    tests: (amount, field typed into) -> the three results."""
    known = {}
    for line in KNOWN_RESULTS_TABLE.read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            amount, direction, *results = line.split("\t")
            known[amount, FIELD_OF_DIRECTION[direction]] = results
    return known


KNOWN_RESULTS = known_results()

# What each field's results are while it is empty.
FULL_MAXIMA = WINDOW_TEXTS["fullMaxima"]
OTHER_FIELD = {"Edit1": "Edit2", "Edit2": "Edit1"}
# Where Tab goes from each field.
NEXT_AFTER = {"Edit1": "BitBtn1", "Edit2": "BitBtn4"}

# field, what the person types, what the field then shows, the three results.
TYPING = [
    ("Edit1", "1,5", "1.5", ["399.20 DM", "799.33 DM", "1299.30 DM"]),
    ("Edit1", "10.789", "10.78", ["394.25 DM", "795.21 DM", "1295.00 DM"]),
    ("Edit1", "800", "800", ["nicht möglich", "444.44 DM", "928.57 DM"]),
    ("Edit1", "750", "750", ["  0.00 DM", "466.67 DM", "951.79 DM"]),
    ("Edit1", "3a7 -5ä", "375", KNOWN_RESULTS["375", "Edit1"]),
    ("Edit1", "1.2.3", "1.2.", FULL_MAXIMA["Edit1"]),
    ("Edit2", "375", "375", KNOWN_RESULTS["375", "Edit2"]),
    ("Edit2", "0,04", "0.04", ["749.92 DM", "1799.91 DM", "2799.91 DM"]),
    ("Edit2", "x-8 00", "800", ["nicht möglich", "  0.00 DM", "1076.92 DM"]),
]

# The web page: Tab from Edit1, control by control, then the advertising
# panel (a button there), after which Tab leaves the page rather than
# wrapping. Read by the Firefox test too.
PAGE_TAB_ORDER = WINDOW_TEXTS["pageTabOrder"]
# The desktop: the same controls from Edit1, round to Edit1 again.
TAB_ORDER = [*PAGE_TAB_ORDER[:-1], "Edit1"]

CR = "\r"
EXPLANATION_375_LEVEL_1 = (
    "375 DM Sachleistungen (von maximal 750 DM in Pflegestufe I) entsprechen "
    " 50.00 % der möglichen Sachleistungen." + CR + CR
    + "Daher verbleiben noch 100% - 50.00% =  50.00 % des Pflegegelds. " + CR + CR
    + " 50.00 % Pflegegeld (vom maximal 400 DM in Stufe I) betragen   200.00 DM.")
OVER_LIMIT_800_LEVEL_1 = (
    "800 DM Sachleistungen überschreiten das erlaubte Maximum von 750 DM in Pflegestufe I."
    + CR + CR + "Daher ist eine Berechnung des Pflegegeldes nicht möglich.")
EXPLANATION_EMPTY_LEVEL_1 = (
    "0 DM Sachleistungen (von maximal 750 DM in Pflegestufe I) entsprechen "
    "  0.00 % der möglichen Sachleistungen." + CR + CR
    + "Daher verbleiben noch 100% -  0.00% = 100.00 % des Pflegegelds. " + CR + CR
    + "100.00 % Pflegegeld (vom maximal 400 DM in Stufe I) betragen   400.00 DM.")

# Typed into Edit1, then Tab to the first explanation button: the key that
# opens the dialog, its caption and text, the key that closes it, and the
# name of the screenshot taken of it.
EXPLANATIONS = [
    ("375", "space", "Information", EXPLANATION_375_LEVEL_1, "Escape", "dialog-information.png"),
    ("800", "Return", "Warnung", OVER_LIMIT_800_LEVEL_1, "Return", "dialog-warning.png"),
    ("", "space", "Information", EXPLANATION_EMPTY_LEVEL_1, "space", None),
]
# What Edit1's results are for the amounts of the explanations.
RESULTS = {
    "": FULL_MAXIMA["Edit1"],
    "375": KNOWN_RESULTS["375", "Edit1"],
    "800": ["nicht möglich", "444.44 DM", "928.57 DM"],
}

OVERFLOW_MESSAGE = "Überlauf bei Gleitkomma-Operation."

# What a screen reader says the controls are.
FIELDS = {"Edit1": "Sachleistungen in DM", "Edit2": "Pflegegeld in DM"}
BUTTONS = [f"Erklärung Pflegestufe {level}: {direction}"
           for direction in ("Sachleistungen in Pflegegeld", "Pflegegeld in Sachleistungen")
           for level in (1, 2, 3)]
# What each result is said to be, and what it shows once 1000 DM of
# benefits in kind have been typed (the other direction still empty).
RESULTS_AFTER_1000 = [
    ("Verbleibendes Pflegegeld in Pflegestufe 1 bei den eingegebenen Sachleistungen", "nicht möglich"),
    ("Verbleibendes Pflegegeld in Pflegestufe 2 bei den eingegebenen Sachleistungen", "355.56 DM"),
    ("Verbleibendes Pflegegeld in Pflegestufe 3 bei den eingegebenen Sachleistungen", "835.71 DM"),
    ("Verbleibende Sachleistungen in Pflegestufe 1 beim eingegebenen Pflegegeld", "750.00 DM"),
    ("Verbleibende Sachleistungen in Pflegestufe 2 beim eingegebenen Pflegegeld", "1800.00 DM"),
    ("Verbleibende Sachleistungen in Pflegestufe 3 beim eingegebenen Pflegegeld", "2800.00 DM"),
]
LEAVING_THE_FIELD_TABLE = KNOWN_RESULTS_TABLE.with_name("leaving_the_field.tsv")


def leaving_the_field():
    """The table of what the user does after typing 1000 into Edit1, before
    the pause ends, read by the desktop's status-message test too: (case,
    the keys by the desktop's names, whether the results are said)."""
    cases = []
    for line in LEAVING_THE_FIELD_TABLE.read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            case, keys, said = line.split("\t")
            cases.append((case, keys.split(", ") if keys else [], said == "said"))
    return cases


LEAVING_THE_FIELD = leaving_the_field()
EXPLANATION_1000_LEVEL_2 = (
    "1000 DM Sachleistungen (von maximal 1800 DM in Pflegestufe II) entsprechen "
    " 55.56 % der möglichen Sachleistungen." + CR + CR
    + "Daher verbleiben noch 100% - 55.56% =  44.44 % des Pflegegelds. " + CR + CR
    + " 44.44 % Pflegegeld (vom maximal 800 DM in Stufe II) betragen   355.56 DM.")

INPUT_CASES_TABLE = KNOWN_RESULTS_TABLE.with_name("input_cases.tsv")


def unescape_case(cell):
    """A text of the input cases with its escapes undone: \\n, \\r, \\t, \\\\,
    \\uXXXX, and \\R{N}c for N times c."""
    out, i = [], 0
    while i < len(cell):
        if cell[i] == "\\" and i + 1 < len(cell):
            kind = cell[i + 1]
            if kind in "nrt\\":
                out.append({"n": "\n", "r": "\r", "t": "\t", "\\": "\\"}[kind])
                i += 2
            elif kind == "u":
                out.append(chr(int(cell[i + 2:i + 6], 16)))
                i += 6
            elif kind == "R":
                close = cell.index("}", i)
                out.append(cell[close + 1] * int(cell[i + 3:close]))
                i = close + 2
            else:
                raise ValueError(f"unknown escape in {cell!r}")
        else:
            out.append(cell[i])
            i += 1
    return "".join(out)


def input_cases():
    """The table of text that reaches Edit1 without being typed, read by the
    headless window test too: (way, text, what Edit1 holds on the desktop,
    the three results, the box's text or "", what the page's Edit1 holds
    where it differs or "")."""
    cases = []
    for line in INPUT_CASES_TABLE.read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            way, text, shown, *results, box, page = line.split("\t")
            cases.append((way, unescape_case(text), unescape_case(shown), results, box, unescape_case(page)))
    return cases


def read_as_one_text(shown):
    """Undoes the dialog's line breaking so that the text can be compared with
    what the program meant to say: an empty line is a paragraph break (two CR),
    any other line break stands for the blank at which the line was broken."""
    paragraphs = re.split(r"(?:\r\n?|\n){2}", shown)
    joined = []
    for paragraph in paragraphs:
        lines = re.split(r"\r\n?|\n", paragraph)
        text = lines[0]
        for line in lines[1:]:
            text += line if text.endswith(" ") or line.startswith(" ") else " " + line
        joined.append(text)
    return "\r\r".join(joined)
