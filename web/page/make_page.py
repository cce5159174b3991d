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

# What the layout's font names are shown in on the page: the family,
# pixel size and weight of its substitute.
# The text height of each as the desktop measures it (FreeType's hinted
# ascent and descent at that size), which is the height of one line: the
# window font's 16 is the layout's own, the tab font's 13 makes the tab row
# 26 high, and the advertising text's lines are 19 apart.
TEXT_HEIGHTS = {"Parent": 16, "TimesNewRoman": 13, "ArialBold": 19, "MsSansSerif": 13}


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

    def tab_chain(self, key):
        """The focus chain below key as the desktop sets it: each parent's
        controls but labels by tab order, depth first; pages are passed
        through, group boxes and panels are in it without taking Tab."""
        chain = []
        for row in sorted((r for r in self.children(key) if r["kind"] != "Label"),
                          key=lambda r: r["tabOrder"]):
            if row["kind"] != "TabPage":
                chain.append(row)
            chain.extend(self.tab_chain(row["key"]))
        return chain

    def siblings(self, key):
        """The controls of one parent that the arrow keys move between."""
        return [r["name"] for r in sorted((r for r in self.children(key) if r["kind"] not in ("Label", "TabPage")),
                                          key=lambda r: r["tabOrder"])]

    def line_height(self, key):
        return TEXT_HEIGHTS[key]

    def font_css(self, key):
        font = self.fonts[key]
        return (f"font-family:{css_string(font['family'])};font-size:{font['pixelSize']}px;"
                f"font-weight:{700 if font['bold'] else 400}")

    def place(self, row, element_id):
        rule = [f"top:{row['top']}px"]
        parent = self.by_key.get(row["parent"])
        grows_left = row["kind"] == "Label" and row["alignment"] == "right" and not row["wordWrap"]
        if grows_left:
            # Sized to its text, which grows to the left: the right edge stays.
            rule.append(f"right:{parent['width'] - row['left'] - row['width']}px")
        else:
            rule.append(f"left:{row['left']}px")
        if row["kind"] == "Label" and not row["wordWrap"]:
            # A label takes the height of its text when its caption is set.
            if row["width"] > 0 and not grows_left:
                rule.append(f"width:{row['width']}px")
        else:
            rule += [f"width:{row['width']}px", f"height:{row['height']}px"]
        font = self.font_of(row)
        rule.append(f"line-height:{self.line_height(font)}px")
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
        inner = "".join(self.element(child) for child in self.children(row["key"]))
        if kind == "GroupBox":
            return (f'<div {common} class="groupbox" role="group" aria-labelledby="{name}-caption">'
                    f'<span class="caption" id="{name}-caption">{text}</span>{inner}</div>')
        if kind == "Label":
            classes = "label wrapped" if row["wordWrap"] else "label"
            return f'<span {common} class="{classes}"{self.described(row)}>{text}</span>'
        if kind == "Edit":
            return (f'<input {common} class="edit" type="text" value="{html.escape(row["text"])}" '
                    f'autocomplete="off" spellcheck="false" maxlength="{MAX_FIELD_LENGTH}"'
                    f'{self.described(row)}>')
        if kind in ("BitBtn", "Button"):
            return (f'<button {common} class="button" type="button"{self.described(row)}>'
                    f'<span class="face">{text}</span></button>')
        if kind == "Panel":
            # Reached by the arrow keys, not by Tab.
            return (f'<div {common} class="panel {row["bevel"]}" tabindex="-1"{self.described(row)}>'
                    f'{inner}</div>')
        raise ValueError(f"no element for the control class {kind}")

    def notebook(self, row, common):
        name = row["name"]
        tabs = []
        pages = []
        tab_width = self.form["tabWidth"]
        for index, page in enumerate(self.children(row["key"])):
            selected = index == self.form["initialPageIndex"]
            tab_id, page_id = f"{name}-tab{index}", f"{name}-page{index}"
            self.css.append(f"#{tab_id}{{left:{index * tab_width}px}}")
            tabs.append(f'<div id="{tab_id}" class="tab" role="tab" tabindex="-1" '
                        f'aria-selected="{str(selected).lower()}" aria-controls="{page_id}" '
                        f'data-page="{index}">{html.escape(page["text"], quote=False)}</div>')
            inner = "".join(self.element(child) for child in self.children(page["key"]))
            pages.append(f'<div id="{page_id}" class="page" role="tabpanel" aria-labelledby="{tab_id}"'
                         f'{"" if selected else " hidden"}>{inner}</div>')
        tab_height = TEXT_HEIGHTS["MsSansSerif"] + self.form["tabPadding"]
        margin = self.form["pageMargin"]
        self.css.append(f"#{name} .tabrow{{height:{tab_height}px;{self.font_css('MsSansSerif')}}}"
                        f"#{name} .page{{left:{margin}px;top:{tab_height}px;"
                        f"width:{row['width'] - 2 * margin}px;height:{row['height'] - tab_height - margin}px}}"
                        f"#{name} .frame{{top:{tab_height - 2}px}}"
                        # An unselected tab leaves two pixels free on its right.
                        f"#{name} .tab{{width:{tab_width - 2}px}}"
                        f"#{name} .tab[aria-selected=\"true\"]{{width:{tab_width}px}}")
        return (f'<div {common} class="notebook"><div class="frame"></div>'
                f'<div class="tabrow" role="tablist">{"".join(tabs)}</div>{"".join(pages)}</div>')

    def window(self):
        form = self.form
        self.css.append(f"#Form1{{width:{form['clientWidth']}px;height:{form['clientHeight']}px;"
                        f"{self.font_css('Parent')}}}")
        inner = "".join(self.element(row) for row in self.children("Form1"))
        return f'<div id="Form1" class="form">{inner}</div>'

    def behaviour(self):
        """What the page script needs of the table: the fields and their
        results, the tab chain of each page, the hint and dialog settings."""
        pages = []
        for page in self.pages:
            chain = self.tab_chain(page["key"])
            pages.append({"caption": page["text"],
                          "tabStops": [r["name"] for r in chain if r["kind"] in ("Edit", "BitBtn", "Button")]})
        arrow_groups = [self.siblings(r["key"]) for r in self.rows if r["kind"] in ("TabPage", "GroupBox", "Panel")]
        arrow_groups = [group for group in arrow_groups if group]
        return {"form": self.form, "pages": pages, "arrowGroups": arrow_groups, "hints": self.layout["hints"],
                "status": self.layout["status"], "dialog": self.layout["dialog"],
                "pageCaptions": self.layout["pages"]}


MAX_FIELD_LENGTH = 32767  # what a desktop input field holds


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


def palette_colour(name):
    """A colour of the page's palette (the custom properties of page.css's
    :root), for the browser's frame around the installed app."""
    match = re.search(r"--" + name + r":\s*(#[0-9a-fA-F]{6})\s*;", (HERE / "page.css").read_text())
    if not match:
        raise ValueError(f"page.css has no colour --{name}")
    return match.group(1).lower()


def manifest(title, short_name, icons):
    """The web app manifest: the window's caption as the app's name, its
    face colour around it, the program icon in the sizes the browsers ask
    for. icons: (file name, side in pixels, purpose)."""
    face = palette_colour("face")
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
    style = (HERE / "page.css").read_text() + f"body{{{page.font_css('Parent')}}}" + "".join(page.css)
    script = ("const KERBOLIN_LAYOUT = " + json.dumps(page.behaviour(), ensure_ascii=False, sort_keys=True)
              + ";\n" + (HERE / "page.js").read_text())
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
        f'<meta name="theme-color" content="{palette_colour("face")}">\n'
        # The core and the fonts first, from bytes in an element that is
        # read but never run, so that they are there before the first
        # layout.
        f'<script type="application/octet-stream" id="kerbolin-embedded">{embedded}</script>\n'
        f"<script>{core}</script>\n<script>{register}</script>\n<style>{style}</style>\n</head>\n<body>\n"
        # The window's title is the page's heading, for those who read it.
        f'<main><h1 class="unseen">{html.escape(title)}</h1>{window}</main>\n'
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
            MANIFEST: manifest(title, options.short_name, [(png.name, side, purpose) for png, side, purpose in icons])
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
