#!/usr/bin/env python3
"""Draws the program icon: writes program_icon.xpm next to this script.

The picture below is the icon, one character a pixel, 32 by 32, in the
standard 16-colour palette: on a white ground a cook in a tall cap holding a
long loaf across his body, and beside him a man in a white coat. Edit the
picture, run this script and commit both files.
"""

from pathlib import Path

# The standard 16-colour palette in its usual order; the XPM declares all of
# it, so the image is a 16-colour image even though the picture uses seven.
PALETTE = [
    ("#", "black", "#000000"),
    ("m", "maroon", "#800000"),
    ("g", "green", "#008000"),
    ("o", "olive", "#808000"),
    ("n", "navy", "#000080"),
    ("p", "purple", "#800080"),
    ("t", "teal", "#008080"),
    (":", "light grey", "#C0C0C0"),
    ("d", "dark grey", "#808080"),
    ("r", "red", "#FF0000"),
    ("l", "lime", "#00FF00"),
    ("y", "yellow", "#FFFF00"),
    ("b", "blue", "#0000FF"),
    ("f", "fuchsia", "#FF00FF"),
    ("c", "cyan", "#00FFFF"),
    (".", "white", "#FFFFFF"),
]

PICTURE = """
....#####.......................
..##.....##.....................
.#........:#....................
.#........:#....................
..##.....:#.....................
...#.....:#..........######.....
...#.....:#.........#oyyyoo#....
...#######.........#oyyooooo#...
..#oyyooo#.........#yooooooo#...
..#y#oo#o#.........#oo#oo#oo#...
..#oooooo#..........#oooooo#....
...#o##o#...........#oo##oo#....
....#oo#.............#oooo#.....
.####oo#####......####.oo.####..
.#........:#.....#....#oo#...:#.
.#..#..#..:#.yy#.#.....##....:#.
.#........:#yy#..#..#...#.:#.:#.
.#..#..#..:yy#...#..#...#.:#.:#.
.#.......ooy#....#..#..##.:#.:#.
.#......#oo#.....#..#...#.:#.:#.
.#......yy:#.....#..#...#.:#.:#.
.#.....yy#:#.....#..#..##.:#.:#.
.#....yy#.:#.....#..#...#.:#.:#.
.#...yy#..:#.....#oo#...#.:#oo#.
.#.ooy#...:#.....#oo#...#.:#oo#.
.##oo#....:#......###...#.:###..
.#yy#.....:#........#...#.:#....
.yy#......:#........#...#.:#....
yy##########........########....
##.#.:##.:#...bbbb..#.:##.:#....
...#.:##.:#...bccb..#.:##.:#....
..#####.####..bccb.####..####...
"""

SIZE = 32
USED = {"black", "white", "olive", "yellow", "light grey", "blue", "cyan"}


def main():
    rows = PICTURE.split()
    assert len(rows) == SIZE and all(len(row) == SIZE for row in rows), "the picture must be 32 by 32"
    names = {char: name for char, name, _ in PALETTE}
    used = {names[char] for row in rows for char in row}
    assert used == USED, f"the picture uses {sorted(used)}"

    lines = ["/* XPM */", "static const char* const program_icon[] = {", f'"{SIZE} {SIZE} {len(PALETTE)} 1",']
    lines += [f'"{char} c {rgb}",' for char, _, rgb in PALETTE]
    lines += [f'"{row}",' for row in rows[:-1]] + [f'"{rows[-1]}"', "};", ""]
    Path(__file__).with_name("program_icon.xpm").write_text("\n".join(lines))


if __name__ == "__main__":
    main()
