#!/usr/bin/env python3
"""Prints the ranges of characters that a terminal does not draw in exactly one cell, as the
table of src/base/cell_width.cpp, from the Unicode character database of this Python.

A character is not drawn in one cell when it is a control, a mark that combines with the one
before it, a format character, a line or paragraph separator, a Hangul medial vowel or final
consonant, or East Asian Wide or Fullwidth. Unassigned code points of the emoji blocks and of
planes 2 and 3 count as wide; unassigned code points between two ranges join them."""
import unicodedata

NOT_DRAWN = {"Mn", "Me", "Cf", "Cc", "Zl", "Zp", "Cs"}


def unassigned(code):
    return unicodedata.category(chr(code)) == "Cn"


def not_one_cell(code):
    if 0x20000 <= code <= 0x3FFFD:
        return True
    if unassigned(code):
        return 0x1F000 <= code <= 0x1FAFF
    if unicodedata.category(chr(code)) in NOT_DRAWN or 0x1160 <= code <= 0x11FF:
        return True
    return unicodedata.east_asian_width(chr(code)) in ("W", "F")


def ranges():
    found, start = [], None
    for code in range(0x110000):
        if not_one_cell(code):
            if start is None:
                start = code
        elif start is not None:
            found.append([start, code - 1])
            start = None
    if start is not None:
        found.append([start, 0x10FFFF])
    joined = []
    for first, last in found:
        if joined and all(unassigned(c) for c in range(joined[-1][1] + 1, first)):
            joined[-1][1] = last
        else:
            joined.append([first, last])
    return joined


def main():
    table = ranges()
    print(f"// Unicode {unicodedata.unidata_version}: {len(table)} ranges.")
    cells = [f"{{0x{first:05X}, 0x{last:05X}}}," for first, last in table]
    for at in range(0, len(cells), 4):
        print("    " + " ".join(cells[at:at + 4]))


if __name__ == "__main__":
    main()
