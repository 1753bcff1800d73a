#!/usr/bin/env python3
"""Writes src/base/unicode_tables.inc, the character tables of src/base/cell_width.cpp, from the
Unicode character database of this Python:

- how many cells a terminal draws a character in: the ranges that join the cell before them
  (marks that combine, the zero-width joiner and non-joiner, variation selectors, Hangul medial
  vowels and final consonants), that take two cells (East Asian Wide and Fullwidth, which holds
  the emoji of emoji presentation), and that no terminal draws in a known width (C1 controls,
  format and bidi controls, line and paragraph separators, surrogates, unassigned code points);
  every other character takes one cell;
- the characters that words are made of: letters, marks and digits of any script.

Run it from the top of the repository: scripts/cell_width_table.py > src/base/unicode_tables.inc
"""
import unicodedata

JOINS, TWO, STAND_IN = "CellWidth::Joins", "CellWidth::Two", "CellWidth::StandIn"
JOINERS = {0x200C, 0x200D}


def width_class(code):
    if code < 0x80 or code == 0xA0:
        return None  # C0 controls and DEL show as their code page 437 pictures
    category = unicodedata.category(chr(code))
    if category in ("Mn", "Me") or code in JOINERS or 0x1160 <= code <= 0x11FF:
        return JOINS
    if category in ("Cc", "Cf", "Zl", "Zp", "Cs", "Cn"):
        return STAND_IN
    if unicodedata.east_asian_width(chr(code)) in ("W", "F"):
        return TWO
    return None


def in_word(code):
    return unicodedata.category(chr(code))[0] in "LMN"


def runs(classify):
    found, start, current = [], 0, classify(0)
    for code in range(1, 0x110000):
        value = classify(code)
        if value != current:
            if current:
                found.append((start, code - 1, current))
            start, current = code, value
    if current:
        found.append((start, 0x10FFFF, current))
    return found


def print_table(name, element, table, cell):
    print(f"// {len(table)} ranges.")
    print(f"constexpr {element} {name}[] = {{")
    cells = [cell(entry) for entry in table]
    per_line = 2 if element == "WidthRange" else 3
    for at in range(0, len(cells), per_line):
        print("    " + " ".join(cells[at:at + per_line]))
    print("};")


def main():
    print("// Made by scripts/cell_width_table.py from the Unicode character database "
          f"{unicodedata.unidata_version}; do not edit.")
    print()
    print_table("kWidthRanges", "WidthRange", runs(width_class),
                lambda e: f"{{0x{e[0]:05X}, 0x{e[1]:05X}, {e[2]}}},")
    print()
    print_table("kWordRanges", "CharacterRange", runs(in_word),
                lambda e: f"{{0x{e[0]:05X}, 0x{e[1]:05X}}},")


if __name__ == "__main__":
    main()
