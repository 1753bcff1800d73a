#!/usr/bin/env python3
"""Writes src/base/unicode_tables.inc, the character tables of src/base/cell_width.cpp, from the
Unicode character database in /usr/share/unicode (Debian's unicode-data, which
scripts/install-deps.sh installs), or in the folder given as the first argument:

- how many cells a terminal draws a character in: the ranges that join the cell before them
  (marks that combine, the zero-width joiner and non-joiner, variation selectors, Hangul medial
  vowels and final consonants), that take two cells (East Asian Wide and Fullwidth, which holds
  the emoji of emoji presentation), and that no terminal draws in a known width (C1 controls,
  format and bidi controls, line and paragraph separators, surrogates, unassigned code points,
  whatever width the database gives their block);
- the characters that words are made of: letters, marks and digits of any script.

The database Python carries is often older than the one the system ships, and each version
assigns new characters: a table from an old one shows them as stand-ins.

Run it from the top of the repository: scripts/cell_width_table.py > src/base/unicode_tables.inc
"""
import os
import re
import sys

JOINS, TWO, STAND_IN = "CellWidth::Joins", "CellWidth::Two", "CellWidth::StandIn"
JOINERS = {0x200C, 0x200D}
LAST_CODE = 0x10FFFF


def fields_of(path):
    """The fields of each data line of a database file, comments and blanks dropped."""
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def code_range(text):
    first, _, last = text.partition("..")
    return int(first, 16), int(last or first, 16)


def general_categories(folder):
    """The general category of every code point; Cn for those the database does not assign."""
    categories = ["Cn"] * (LAST_CODE + 1)
    range_start = None
    for fields in fields_of(os.path.join(folder, "UnicodeData.txt")):
        code, name, category = int(fields[0], 16), fields[1], fields[2]
        if name.endswith(", First>"):
            range_start = code
            continue
        first = range_start if name.endswith(", Last>") else code
        range_start = None
        categories[first:code + 1] = [category] * (code + 1 - first)
    return categories


def east_asian_widths(folder):
    """The East Asian width of every code point; N for those the file does not list."""
    widths = ["N"] * (LAST_CODE + 1)
    for fields in fields_of(os.path.join(folder, "EastAsianWidth.txt")):
        first, last = code_range(fields[0])
        widths[first:last + 1] = [fields[1]] * (last + 1 - first)
    return widths


def database_version(folder):
    with open(os.path.join(folder, "EastAsianWidth.txt"), encoding="utf-8") as lines:
        found = re.search(r"EastAsianWidth-(\d+\.\d+\.\d+)\.txt", lines.readline())
    if not found:
        sys.exit(f"no version in {folder}/EastAsianWidth.txt")
    return found.group(1)


def width_classifier(categories, widths):
    def width_class(code):
        if code < 0x80 or code == 0xA0:
            return None  # C0 controls and DEL show as their code page 437 pictures
        category = categories[code]
        if category in ("Mn", "Me") or code in JOINERS or 0x1160 <= code <= 0x11FF:
            return JOINS
        if category in ("Cc", "Cf", "Zl", "Zp", "Cs", "Cn"):
            return STAND_IN
        if widths[code] in ("W", "F"):
            return TWO
        return None
    return width_class


def word_classifier(categories):
    return lambda code: categories[code][0] in "LMN"


def runs(classify):
    found, start, current = [], 0, classify(0)
    for code in range(1, LAST_CODE + 1):
        value = classify(code)
        if value != current:
            if current:
                found.append((start, code - 1, current))
            start, current = code, value
    if current:
        found.append((start, LAST_CODE, current))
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
    folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
    if not os.path.isfile(os.path.join(folder, "UnicodeData.txt")):
        sys.exit(f"no Unicode character database in {folder}: install unicode-data")
    categories = general_categories(folder)
    widths = east_asian_widths(folder)
    print("// Made by scripts/cell_width_table.py from the Unicode character database "
          f"{database_version(folder)}; do not edit.")
    print()
    print_table("kWidthRanges", "WidthRange", runs(width_classifier(categories, widths)),
                lambda e: f"{{0x{e[0]:05X}, 0x{e[1]:05X}, {e[2]}}},")
    print()
    print_table("kWordRanges", "CharacterRange", runs(word_classifier(categories)),
                lambda e: f"{{0x{e[0]:05X}, 0x{e[1]:05X}}},")


if __name__ == "__main__":
    main()
