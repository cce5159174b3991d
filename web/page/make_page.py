#!/usr/bin/python3
"""Writes the web edition, one self-contained HTML file: the window of the
layout table (the JSON of layout/layout_json), its styles, the page script,
the calculation core (kerbolin-core-page.js and its WebAssembly) and the
fonts the desktop lays the window out with, cut down to the characters the
program can show. Beside it, what a web server needs to make it an app: the
web app manifest and the service worker that keeps the page, the manifest
and the icons (made by CMake from the program icon) for use offline.

Every position, size, caption, hint and accessible text comes from the
table; this script only turns rows into elements. The output depends on
nothing but its inputs, so the same inputs give the same bytes."""

import argparse
import base64
import hashlib
import html
import io
import json
import pathlib
import re

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = pathlib.Path(__file__).resolve().parent

# The font files Debian installs for the families the layout's substitutes
# name (fonts-liberation, fonts-dejavu-core), by family and weight.
FONT_FILES = {
    ("Liberation Sans", False): "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    ("Liberation Sans", True): "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    ("Liberation Serif", False): "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf",
    ("Liberation Serif", True): "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf",
    ("DejaVu Sans", False): "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    # The explanation dialog's text is the hint font in bold.
    ("DejaVu Sans", True): "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
}
FONT_LICENCES = {
    "Liberation": "Liberation fonts: Copyright (C) 2007 Red Hat, Inc.; GNU General Public License v2 "
                  "with the font exception (a document that embeds the font or unaltered portions "
                  "of it is not thereby covered by the GPL). Debian package fonts-liberation.",
    "DejaVu": "DejaVu fonts: Copyright (c) 2003 Bitstream, Inc. (Bitstream Vera licence), "
              "DejaVu changes in the public domain. Debian package fonts-dejavu-core.",
}

# What each font must be able to show beyond the layout's own texts in it:
# an input field shows what is typed or pasted (so every printable ASCII
# character, which holds every key that passes the key filter), a result
# label "nicht möglich" and amounts; the explanation boxes repeat the amount
# as typed in German sentences; the boxes' icons are letters (page.css). A
# character beyond these is shown in the browser's own font.
PRINTABLE_ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
GERMAN = "ÄÖÜäöüß"
EXTRA_TEXT = {
    ("Liberation Sans", False): PRINTABLE_ASCII + GERMAN,
    ("DejaVu Sans", True): PRINTABLE_ASCII + GERMAN,
    ("Liberation Serif", True): "i!",
    ("Liberation Sans", True): "X",
}

# Sizes are in rem, so that they follow the font size the user gave the
# browser; at its default of 16 px one design pixel is one CSS pixel.
DEFAULT_FONT_SIZE = 16


def rem(pixels):
    return f"{pixels / DEFAULT_FONT_SIZE:.10g}rem" if pixels else "0"


# The page flows in one column at the screen's width where the window does
# not fit (in em, which media queries take from the user's font size), on
# a touch screen, on paper, and where the page script found the user's text
# settings need more room than the window has (the class "flow").
FLOW_MEDIA = "(width < {width}), (pointer: coarse), print"
FLOW_CLASS = "html.flow"
# Targets in the flowing page: at least 24 px, 44 px for a finger.
TARGET_SIZE = 24
TOUCH_TARGET_SIZE = 44
# Controls whose left edges are this close stand in one column.
COLUMN_TOLERANCE = 4


def subset_font(path, text):
    """The font cut to the characters of text, as TrueType. The glyphs stay
    as they are; their hinting instructions go, which neither the desktop
    (FreeType's slight hinting) nor the browser uses."""
    options = subset.Options()
    options.hinting = False
    options.notdef_outline = True
    options.recalc_timestamp = False
    options.drop_tables += ["FFTM", "MATH"]
    font = TTFont(path, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def css_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Page:
    def __init__(self, layout):
        self.layout = layout
        self.form = layout["form"]
        self.rows = layout["controls"]
        self.by_key = {row["key"]: row for row in self.rows}
        self.fonts = {font["font"]: font for font in layout["fonts"]}
        self.pages = [row for row in self.rows if row["kind"] == "TabPage"]
        self.css = []
        self.flow_css = []
        self.descriptions = []

    # --- what the desktop derives from the table -------------------------

    def children(self, key):
        return [row for row in self.rows if row["parent"] == key]

    def ancestors(self, row):
        """The row and its parents up to the window."""
        while row is not None:
            yield row
            row = self.by_key.get(row["parent"])

    def hint_of(self, row):
        """The hint the control shows: its own, or its nearest parent's,
        when it or a parent has ShowHint on."""
        chain = list(self.ancestors(row))
        if not any(r["showHint"] for r in chain):
            return ""
        return next((r["hint"] for r in chain if r["hint"]), "")

    def font_of(self, row):
        for r in self.ancestors(row):
            if r["font"] != "Parent":
                return r["font"]
        return "Parent"

    def in_tab_order(self, key):
        """The children of key in the order of the document: its labels as
        the table has them, then its other controls by tab order, as the
        desktop chains them. Tab follows the document, so it goes through
        the controls in the desktop's order (depth first), and on out of the
        page."""
        children = self.children(key)
        return ([r for r in children if r["kind"] == "Label"]
                + sorted((r for r in children if r["kind"] != "Label"), key=lambda r: r["tabOrder"]))

    def siblings(self, key):
        """The controls of one parent that the arrow keys move between."""
        return [r["name"] for r in sorted((r for r in self.children(key) if r["kind"] not in ("Label", "TabPage")),
                                          key=lambda r: r["tabOrder"])]

    def line_height(self, key):
        """The height of one line of the font, as the desktop measures it."""
        return self.fonts[key]["textHeight"]

    def font_css(self, key):
        font = self.fonts[key]
        return (f"font-family:{css_string(font['family'])};font-size:{rem(font['pixelSize'])};"
                f"font-weight:{700 if font['bold'] else 400}")

    def place(self, row, element_id):
        rule = [f"top:{rem(row['top'])}"]
        parent = self.by_key.get(row["parent"])
        grows_left = row["kind"] == "Label" and row["alignment"] == "right" and not row["wordWrap"]
        if grows_left:
            # Sized to its text, which grows to the left: the right edge stays.
            rule.append(f"right:{rem(parent['width'] - row['left'] - row['width'])}")
        else:
            rule.append(f"left:{rem(row['left'])}")
        if row["kind"] == "Label" and not row["wordWrap"]:
            # A label takes the height of its text when its caption is set.
            if row["width"] > 0 and not grows_left:
                rule.append(f"width:{rem(row['width'])}")
        else:
            rule += [f"width:{rem(row['width'])}", f"height:{rem(row['height'])}"]
        font = self.font_of(row)
        rule.append(f"line-height:{rem(self.line_height(font))}")
        if row["font"] != "Parent":
            rule.append(self.font_css(row["font"]))
        if row["kind"] == "Label":
            rule.append(f"text-align:{row['alignment']}")
        self.css.append(f"#{element_id}{{{';'.join(rule)}}}")

    # --- elements ------------------------------------------------------------

    def described(self, row):
        """aria attributes for the control's accessible name and description:
        the layout's, else its hint."""
        attributes = ""
        if row["accessibleName"]:
            attributes += f' aria-label="{html.escape(row["accessibleName"])}"'
        description = row["accessibleDescription"] or self.hint_of(row)
        if description:
            description_id = f"{row['name']}-description"
            self.descriptions.append(f'<span id="{description_id}">{html.escape(description)}</span>')
            attributes += f' aria-describedby="{description_id}"'
        return attributes

    def element(self, row):
        name = row["name"]
        common = f'id="{name}" data-control="{name}"'
        hint = self.hint_of(row)
        if hint:
            common += f' data-hint="{html.escape(hint)}"'
        self.place(row, name)
        kind = row["kind"]
        text = html.escape(row["text"], quote=False)
        if kind == "TabbedNotebook":
            return self.notebook(row, common)
        inner = "".join(self.element(child) for child in self.in_tab_order(row["key"]))
        if kind in ("GroupBox", "Panel"):
            # A group box's caption is its first row.
            self.flow_css.append(self.flow_grid(f"#{name}", row["key"], 2 if kind == "GroupBox" else 1))
        if kind == "GroupBox":
            return (f'<div {common} class="groupbox" role="group" aria-labelledby="{name}-caption">'
                    f'<span class="caption" id="{name}-caption">{text}</span>{inner}</div>')
        if kind == "Label":
            classes = "label wrapped" if row["wordWrap"] else f"label {row['alignment']}"
            return f'<span {common} class="{classes}"{self.described(row)}>{text}</span>'
        if kind == "Edit":
            # Amounts: a touch screen offers its keyboard of digits and the
            # decimal separator (a comma, which the key filter takes as a point).
            return (f'<input {common} class="edit" type="text" inputmode="decimal" value="{html.escape(row["text"])}" '
                    f'autocomplete="off" spellcheck="false" maxlength="{self.layout["look"]["fieldMaxLength"]}"'
                    f'{self.described(row)}>')
        if kind in ("BitBtn", "Button"):
            return (f'<button {common} class="button" type="button"{self.described(row)}>'
                    f'<span class="face">{text}</span></button>')
        if kind == "Panel":
            return f'<div {common} class="panel {row["bevel"]}"{self.described(row)}>{inner}</div>'
        raise ValueError(f"no element for the control class {kind}")

    def notebook(self, row, common):
        name = row["name"]
        tabs = []
        pages = []
        tab_width = self.form["tabWidth"]
        for index, page in enumerate(self.children(row["key"])):
            selected = index == self.form["initialPageIndex"]
            tab_id, page_id = f"{name}-tab{index}", f"{name}-page{index}"
            self.css.append(f"#{tab_id}{{left:{rem(index * tab_width)}}}")
            # Only the selected tab is in the Tab order (page.js moves it).
            tabs.append(f'<div id="{tab_id}" class="tab" role="tab" tabindex="{0 if selected else -1}" '
                        f'aria-selected="{str(selected).lower()}" aria-controls="{page_id}" '
                        f'data-page="{index}">{html.escape(page["text"], quote=False)}</div>')
            inner = "".join(self.element(child) for child in self.in_tab_order(page["key"]))
            pages.append(f'<div id="{page_id}" class="page" role="tabpanel" aria-labelledby="{tab_id}"'
                         f'{"" if selected else " hidden"}>{inner}</div>')
            self.flow_css.append(self.flow_grid(f"#{page_id}", page["key"]))
        tab_height = self.line_height("MsSansSerif") + self.form["tabPadding"]
        margin = self.form["pageMargin"]
        self.css.append(f"#{name} .tabrow{{height:{rem(tab_height)};{self.font_css('MsSansSerif')}}}"
                        f"#{name} .page{{left:{rem(margin)};top:{rem(tab_height)};"
                        f"width:{rem(row['width'] - 2 * margin)};height:{rem(row['height'] - tab_height - margin)}}}"
                        f"#{name} .frame{{top:{rem(tab_height - 2)}}}"
                        # The selected tab fills its place; another leaves two
                        # pixels free on its side away from the selected one.
                        f"#{name} .tab{{width:{rem(tab_width - 2)}}}"
                        f"#{name} .tab[aria-selected=\"true\"]{{width:{rem(tab_width)}}}"
                        f"#{name} .tab:has(~ .tab[aria-selected=\"true\"]){{margin-left:{rem(2)}}}")
        return (f'<div {common} class="notebook"><div class="frame"></div>'
                f'<div class="tabrow" role="tablist">{"".join(tabs)}</div>{"".join(pages)}</div>')

    # --- the flowing page ------------------------------------------------------

    def lines(self, key):
        """The controls of one parent as the eye reads them, for the page
        that flows: lines by their middles (within half a text height), top
        to bottom, each left to right. A control whose column (its left edge,
        within a few pixels) holds nothing on another line, such as a field
        and its unit, gets a line of its own before the line it shares."""
        rows = [r for r in self.children(key) if r["kind"] != "TabPage"]
        middle = lambda r: r["top"] + r["height"] / 2
        lines = []
        for row in sorted(rows, key=lambda r: (middle(r), r["left"])):
            if lines and middle(row) - middle(lines[-1][0]) <= self.form["designTextHeight"] / 2:
                lines[-1].append(row)
            else:
                lines.append([row])
        lefts = sorted({r["left"] for r in rows})
        column_of = {}
        for left in lefts:
            near = [c for c in set(column_of.values()) if abs(left - c) <= COLUMN_TOLERANCE]
            column_of[left] = near[0] if near else left
        column = lambda r: column_of[r["left"]]
        lines_in = {c: sum(any(column(r) == c for r in line) for line in lines) for c in set(column_of.values())}
        result = []
        for line in lines:
            line.sort(key=lambda r: r["left"])
            alone = [r for r in line if lines_in[column(r)] == 1]
            if alone and len(alone) < len(line):
                result.append(("own", alone))
                line = [r for r in line if r not in alone]
            result.append(("shared", line))
        shared_columns = sorted({column(r) for kind, line in result if kind == "shared" and len(line) > 1
                                 for r in line})
        return result, shared_columns, column

    def flow_grid(self, selector, key, first_row=1):
        """The parent as a grid: its lines as rows from first_row on, the
        columns that its lines share as columns; a control alone on its line
        spans them."""
        lines, columns, column = self.lines(key)
        width = max([len(line) for _, line in lines] + [1])
        rules = [f"{selector}{{display:grid;grid-template-columns:repeat({width},auto)}}"]
        # The reading order, for where the grid stacks its cells (flow.css).
        order = 0
        for number, (kind, line) in enumerate(lines, start=first_row):
            for index, row in enumerate(line, start=1):
                if len(line) == 1:
                    place = "1/-1"
                elif kind == "shared" and len(columns) == width:
                    place = str(columns.index(column(row)) + 1)
                else:
                    place = str(index)
                order += 1
                rules.append(f"#{row['name']}{{grid-row:{number};grid-column:{place};order:{order}}}")
        return "".join(rules)

    def window(self):
        form = self.form
        self.css.append(f"#Form1{{width:{rem(form['clientWidth'])};height:{rem(form['clientHeight'])};"
                        f"{self.font_css('Parent')}}}")
        inner = "".join(self.element(row) for row in self.in_tab_order("Form1"))
        return f'<div id="Form1" class="form">{inner}{self.probes()}</div>'

    def probes(self):
        """One hidden text in each font with the font's size and line height
        in the window, which the page script compares with what the user's
        settings make of them (reflow.js)."""
        spans = []
        for key, font in self.fonts.items():
            # Two words of a text shown in the font, so that the font has
            # their characters.
            shown = next(r["text"] for r in self.rows if r["text"] and
                         (key == "MsSansSerif" if r["kind"] == "TabPage" else self.font_of(r) == key))
            words = html.escape(" ".join(shown.split()[:2]), quote=False)
            self.css.append(f".probe-{key}{{{self.font_css(key)};line-height:{rem(self.line_height(key))}}}")
            spans.append(f'<span class="probe probe-{key}" aria-hidden="true" '
                         f'data-font-size="{rem(font["pixelSize"])[:-3]}" '
                         f'data-line-height="{rem(self.line_height(key))[:-3]}">{words}</span>')
        return "".join(spans)

    def flow_style(self):
        """The rules of the flowing page, under the media where it flows and
        under the class the page script sets."""
        rules = (HERE / "flow.css").read_text() + "".join(self.flow_css)
        media = FLOW_MEDIA.format(width=f"{self.form['clientWidth'] / DEFAULT_FONT_SIZE:.10g}em")
        return f"@media {media}{{{rules}}}\n" + f"{FLOW_CLASS}{{{rules}}}\n"

    def behaviour(self):
        """What the page script needs of the table: the pages' captions,
        the arrow keys' groups, the fields with their result labels and
        buttons, the hint, status and dialog settings."""
        pages = [{"caption": page["text"]} for page in self.pages]
        arrow_groups = [self.siblings(r["key"]) for r in self.rows if r["kind"] in ("TabPage", "GroupBox", "Panel")]
        arrow_groups = [group for group in arrow_groups if group]
        return {"form": self.form, "pages": pages, "arrowGroups": arrow_groups, "fields": self.layout["fields"], "hints": self.layout["hints"],
                "status": self.layout["status"], "dialog": self.layout["dialog"],
                "pageCaptions": self.layout["pages"]}


# What the page says when it cannot start, in place of the window: what is
# missing and what the user can do. Without scripts the browser shows the
# first; the page script shows one of the others.
NO_SCRIPTS = ("Kerbolin kann nicht starten: In diesem Browser ist JavaScript für diese Seite ausgeschaltet, "
              "und Kerbolin rechnet damit. Schalten Sie JavaScript für diese Seite ein (in einem verwalteten "
              "Browser kann das Ihre IT-Abteilung) und laden Sie die Seite neu.")
START_FAILURES = {
    "webassembly": "Kerbolin kann nicht starten: Dieser Browser führt kein WebAssembly aus (es ist ausgeschaltet "
                   "oder wird nicht unterstützt), und Kerbolin rechnet damit. Erlauben Sie WebAssembly für diese "
                   "Seite (in einem verwalteten Browser kann das Ihre IT-Abteilung) oder öffnen Sie die Seite in "
                   "einem aktuellen Browser.",
    "core": "Kerbolin kann nicht starten: Der Rechenkern in dieser Seite lässt sich nicht laden; die Datei ist "
            "vielleicht beschädigt oder unvollständig. Laden Sie die Seite neu oder holen Sie sich die Datei "
            "noch einmal.",
}


def start_failures():
    paragraphs = "".join(f'<p data-reason="{reason}" hidden>{html.escape(text)}</p>'
                         for reason, text in START_FAILURES.items())
    return (f'<noscript><p class="failure">{html.escape(NO_SCRIPTS)}</p></noscript>\n'
            f'<div id="StartFailure" class="failure" role="alert" hidden>{paragraphs}</div>\n')


def font_faces(page):
    """The fonts, each cut to the texts shown in it: (family, weight, the
    font's bytes)."""
    texts = {}
    for row in page.rows:
        # A page's caption is on its tab, in the tab font.
        font = page.fonts["MsSansSerif" if row["kind"] == "TabPage" else page.font_of(row)]
        texts.setdefault((font["family"], font["bold"]), []).append(row["text"])
        if page.hint_of(row):
            hint_font = page.fonts["MsSansSerif"]
            texts.setdefault((hint_font["family"], hint_font["bold"]), []).append(page.hint_of(row))
    dialog = page.layout["dialog"]
    tab_font = page.fonts["MsSansSerif"]
    texts.setdefault((tab_font["family"], tab_font["bold"]), []).extend(
        [dialog["warningCaption"], dialog["informationCaption"], page.form["caption"]])
    faces = []
    for family, bold in sorted(set(texts) | set(EXTRA_TEXT)):
        text = "".join(texts.get((family, bold), [])) + EXTRA_TEXT.get((family, bold), "")
        faces.append((family, 700 if bold else 400, subset_font(FONT_FILES[family, bold], text)))
    return faces


def embedded_parts(core_wasm, faces):
    """The bytes the page carries, one after the other, as base64 for an
    inert element, and where each part is in them: the core's WebAssembly
    and the fonts."""
    data = bytearray()

    def part(content):
        start = len(data)
        data.extend(content)
        return [start, len(data)]
    where = {"wasm": part(core_wasm),
             "fonts": [{"family": family, "weight": weight, "bytes": part(content)}
                       for family, weight, content in faces]}
    return base64.b64encode(bytes(data)).decode(), where


def sha256(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


# The files beside the page, by the names the page and the worker use.
MANIFEST = "kerbolin.webmanifest"
WORKER = "kerbolin-sw.js"
# The worker's caches are this and a digest of what they keep, so that the
# worker knows its own among the origin's caches.
CACHE_PREFIX = "kerbolin-"


def palette_css(look):
    """The custom properties of the window's colours, which page.css draws
    with; its dark colours come after and replace them."""
    colours = {**look["palette"], "hint": look["hintBackground"]}
    return ":root{" + "".join(f"--{name}:{value};" for name, value in colours.items()) + "}"


def manifest(title, short_name, face, icons):
    """The web app manifest: the window's caption as the app's name, its
    face colour around it, the program icon in the sizes the browsers ask
    for. icons: (file name, side in pixels, purpose)."""
    return json.dumps({
        "name": title, "short_name": short_name, "lang": "de", "dir": "ltr",
        "start_url": "kerbolin.html", "scope": "./", "display": "standalone",
        "background_color": face, "theme_color": face,
        "icons": [{"src": name, "sizes": f"{side}x{side}", "type": "image/png", "purpose": purpose}
                  for name, side, purpose in icons],
    }, ensure_ascii=False, indent=2) + "\n"


def worker(kept):
    """The service worker for the files in kept (name -> bytes), the page
    first: its cache is named by a digest of all of them."""
    digest = hashlib.sha256()
    for name, content in kept.items():
        digest.update(name.encode() + b"\0" + hashlib.sha256(content).digest())
    return (f"const KERBOLIN_CACHE_PREFIX = {json.dumps(CACHE_PREFIX)};\n"
            f"const KERBOLIN_CACHE = {json.dumps(CACHE_PREFIX + digest.hexdigest()[:16])};\n"
            f"const KERBOLIN_FILES = {json.dumps(list(kept))};\n"
            + (HERE / "service_worker.js").read_text())


def build(layout, core_js, core_wasm, title, icon):
    """The page; icon: the file name of the icon a served page shows in
    its tab."""
    page = Page(layout)
    window = page.window()
    descriptions = "".join(page.descriptions)
    embedded, where = embedded_parts(core_wasm, font_faces(page))
    # Every text is in one of the page's own fonts: the window's font is
    # the document's too, for the texts that only a screen reader reads
    # (the heading), so that no font of the system is looked up.
    style = (palette_css(layout["look"]) + (HERE / "page.css").read_text() + f"body{{{page.font_css('Parent')}}}" + "".join(page.css)
             + page.flow_style())
    script = ("const KERBOLIN_LAYOUT = " + json.dumps(page.behaviour(), ensure_ascii=False, sort_keys=True)
              + ";\n" + (HERE / "page.js").read_text() + (HERE / "reflow.js").read_text())
    # The core is one script of its own, so that its hash is its own, with
    # what starts it and the fonts as soon as it is read.
    core = (core_js.rstrip() + "\nconst KERBOLIN_EMBEDDED = " + json.dumps(where, sort_keys=True) + ";\n"
            + (HERE / "start_core.js").read_text())
    register = (f"const KERBOLIN_MANIFEST = {json.dumps(MANIFEST)};\nconst KERBOLIN_WORKER = {json.dumps(WORKER)};\n"
                f"const KERBOLIN_ICON = {json.dumps(icon)};\n" + (HERE / "register_worker.js").read_text())
    for part in (style, script, core, register):
        if re.search(r"</(script|style)", part, re.IGNORECASE):
            raise ValueError("an embedded part would end its element early")
    # Served, the page asks its own server for its manifest, worker and
    # the manifest's icons (which the browser loads as the page's images);
    # nothing else.
    policy = ("default-src 'none'; "
              f"script-src {sha256(core)} {sha256(script)} {sha256(register)} 'wasm-unsafe-eval'; "
              f"style-src {sha256(style)}; manifest-src 'self'; worker-src 'self'; img-src 'self'; "
              "base-uri 'none'; form-action 'none'")
    licences = "\n".join(FONT_LICENCES.values())
    return (
        "<!DOCTYPE html>\n"
        f"<!-- {html.escape(title)}, web edition. Embedded fonts, cut to the characters the page shows:\n"
        f"{licences}\n-->\n"
        '<html lang="de" class="starting">\n<head>\n<meta charset="utf-8">\n'
        f'<meta http-equiv="Content-Security-Policy" content="{policy}">\n'
        '<meta name="referrer" content="no-referrer">\n'
        '<meta name="viewport" content="width=device-width">\n'
        f"<title>{html.escape(title)}</title>\n"
        f'<meta name="theme-color" content="{layout["look"]["palette"]["face"]}">\n'
        # The core and the fonts first, from bytes in an element that is
        # read but never run, so that they are there before the first
        # layout.
        f'<script type="application/octet-stream" id="kerbolin-embedded">{embedded}</script>\n'
        f"<script>{core}</script>\n<script>{register}</script>\n<style>{style}</style>\n</head>\n<body>\n"
        # Why the page could not start, if it cannot, comes first; the
        # window's title is the page's heading, for those who read it; the
        # open box's caption and text follow, for a print (reflow.js).
        + start_failures()
        + f'<main><h1 class="unseen">{html.escape(title)}</h1>{window}'
        '<section id="PrintedBox" class="printed"></section></main>\n'
        f'<div id="descriptions" hidden>{descriptions}</div>\n'
        '<div id="HintWindow" role="tooltip" hidden></div>\n'
        '<div id="StatusMessage" role="status" aria-live="polite" aria-atomic="true" class="unseen"></div>\n'
        + dialog("MessageDialog") + dialog("ErrorBox") +
        f"<script>{script}</script>\n</body>\n</html>\n")


def dialog(name):
    return (f'<dialog id="{name}" class="box" aria-labelledby="{name}-caption" '
            f'aria-describedby="{name}-text">'
            f'<div class="titlebar" id="{name}-caption"></div>'
            f'<div class="content"><span class="icon" aria-hidden="true"></span>'
            f'<p class="text" id="{name}-text"></p></div>'
            f'<div class="buttons"><button type="button" class="button ok" id="{name}-ok">'
            f'<span class="face"><span class="check" aria-hidden="true"></span>'
            f'<span class="okcaption"></span></span></button></div></dialog>\n')


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--layout", required=True, help="the JSON of layout/layout_json")
    parser.add_argument("--core", required=True, help="kerbolin-core-page.js, the core's glue")
    parser.add_argument("--core-wasm", required=True, help="kerbolin-core-page.wasm, the core's WebAssembly")
    parser.add_argument("--short-name", required=True, help="the app's name where there is little room")
    parser.add_argument("--icon", nargs=3, action="append", default=[], metavar=("PNG", "SIDE", "PURPOSE"),
                        help="an icon of the app, in the output's folder: its file, side in pixels, "
                             "manifest purpose (any, maskable)")
    parser.add_argument("--output", required=True, help="the page; manifest and worker go beside it")
    options = parser.parse_args()
    layout = json.loads(pathlib.Path(options.layout).read_text(encoding="utf-8"))
    core = pathlib.Path(options.core).read_text(encoding="utf-8")
    title = layout["form"]["caption"]
    output = pathlib.Path(options.output)
    icons = [(pathlib.Path(png), int(side), purpose) for png, side, purpose in options.icon]
    for png, _, _ in icons:
        if png.resolve().parent != output.resolve().parent:
            raise ValueError(f"the icon {png} is not beside the page")
    if not icons:
        raise ValueError("the page needs an icon")
    kept = {output.name: build(layout, core, pathlib.Path(options.core_wasm).read_bytes(), title,
                               icons[0][0].name).encode(),
            MANIFEST: manifest(title, options.short_name, layout["look"]["palette"]["face"],
                               [(png.name, side, purpose) for png, side, purpose in icons])
            .encode()}
    kept.update({png.name: png.read_bytes() for png, _, _ in icons})
    files = {**kept, WORKER: worker(kept).encode()}
    output.parent.mkdir(parents=True, exist_ok=True)
    # The worker last: a server never offers a worker whose files are not there.
    for name, content in sorted(files.items(), key=lambda item: item[0] == WORKER):
        target = output.with_name(name)
        temporary = target.with_name(target.name + ".tmp")
        temporary.write_bytes(content)
        temporary.replace(target)


if __name__ == "__main__":
    main()
