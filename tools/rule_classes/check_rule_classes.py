#!/usr/bin/env python3
"""Compares the class of every numbered rule with the class column of its rule table.

    build/tools/rule_classes/dump_rule_classes > /tmp/rule_classes.tsv
    tools/rule_classes/check_rule_classes.py TABLES_FOLDER /tmp/rule_classes.tsv

TABLES_FOLDER holds the written rules as Markdown files (*.md): every table
whose header has a column "class" and whose first column is the rule number
("#", "no.", "rule"). The tables of each list are named below by the titles of
their sections. The
classes are read as N neutral, F favourable, U unfavourable (G and B, 吉 and
the words favourable, unfavourable and neutral the same). A row that gives
more than one class ("G / B", "F, N, U") is listed for a check by hand. Prints
one line per mismatch, per rule only one side has, and per mixed row, then a
summary; exits 1 when a class differs.
"""
import collections
import pathlib
import re
import sys

# list of the dump -> the titles of the sections that hold its tables (a title
# matches when it starts with the text; "...:A" keeps only the rules whose
# number starts with A; "...>6." puts "6." before the table's numbers)
LISTS = {
    "ancestry": ["Ancestry and inheritance section"],
    "character": ["Character section"],
    "family": ["Family and children section"],
    "health": ["Health section"],
    "character-extra": ["Character and family extra rules:A"],
    "family-extra": ["Character and family extra rules:B"],
    "luck-pillar": ["Luck-pillar and year judgement texts"],
    "marriage": ["Marriage section"],
    "male-marriage": ["Male marriage rules"],
    "female-marriage": ["Female marriage rules"],
    "luck-year": ["Luck-year judgements"],
    "career-wealth": ["Career and wealth section>6."],
    "occupation": ["Occupation rules"],
    "sayings-1": ["Career and wealth sayings, first list"],
    "sayings-2": ["Career and wealth sayings, second list"],
    "sayings-3": ["Career and wealth sayings, third list"],
    "office-fame": ["Office and fame section"],
    "quick": ["Quick judgements"],
}

CLASS_WORDS = {
    "N": "N", "F": "F", "U": "U", "G": "F", "B": "U",
    "neutral": "N", "favourable": "F", "unfavourable": "U",
}
NUMBER_HEADS = {"#", "no.", "rule"}

# Sentences whose class the written rules give in a sentence rather than a
# table row (read by hand): list, number -> class and where it is said.
PROSE = {
    ("character", "198"): ("U", "the unfavourable sentence between rules 197 and 199"),
    ("family", "311"): ("N", "rule 311 adds the day stem's sentence as N"),
    ("family", "324"): ("N", "rule 324, always one sentence, N"),
    ("family-extra", "B2b"): ("F", "the day-pillar twin of B1 and B3, both F"),
    ("marriage", "6b"): ("F", "the favourable sentence between rules 6 and 7"),
    ("marriage", "166b"): ("U", "the unfavourable sentence between rules 166 and 167"),
    ("marriage", "172b"): ("U", "the unfavourable sentence between rules 172 and 173"),
    ("male-marriage", "139b"): ("N", "the neutral sentence between rules 139 and 140"),
    ("male-marriage", "161b"): ("U", "the unfavourable sentence between rules 161 and 162"),
    ("quick", "B"): ("U", "block B: added once, unfavourable"),
    ("quick", "F"): ("N", "block F: each saying added, neutral"),
    ("quick", "I12a"): ("U", "one more unfavourable sentence between I12 and I13"),
    ("career-wealth", "1"): ("N", "block 1: always two sentences, N"),
    ("career-wealth", "2.1"): ("F", "block 2: wealth wanted, F"),
    ("career-wealth", "2.2"): ("U", "block 2: wealth unwanted, U"),
    ("career-wealth", "3.1"): ("N", "block 3, step 1: the presence lines, N"),
    ("career-wealth", "3.2"): ("N", "block 3, step 2: N"),
    ("career-wealth", "3.3"): ("N", "block 3, step 3: N"),
    ("career-wealth", "3.5"): ("F", "block 3, step 5: F"),
    ("career-wealth", "3.6"): ("F", "block 3, step 6: F"),
    ("career-wealth", "3.7"): ("F", "block 3, step 7: F"),
    ("career-wealth", "4.1"): ("N", "block 4: one sentence, N"),
    ("career-wealth", "4.2"): ("N", "block 4: one sentence, N"),
    ("career-wealth", "4.3"): ("N", "block 4: one sentence, N"),
}
# Rules the code sends without a list entry (checked by hand in the code).
OUTSIDE_LISTS = {
    ("character", "5"), ("character", "5b"), ("character", "6"),  # RunMarkedTenGods: Good / Bad by the role
}


def base_number(number):
    """The table's number of a rule the code splits: '126甲' -> '126', '5.0.1' -> '5', 'F3' -> 'F'."""
    m = re.match(r"([A-Z]?\d+)", number)
    if m and m.group(1) != number:
        return m.group(1)
    m = re.match(r"([A-Z])\d+$", number)
    return m.group(1) if m else None


def classes_of(cell):
    """The classes a cell names: 'U' -> {'U'}; 'G / B' -> {'F', 'U'}; None when a word is unknown."""
    words = [w for w in re.split(r"[,/ ]+", cell) if w]
    found = {CLASS_WORDS.get(w) for w in words}
    return None if not words or None in found else found


def cells_of(line):
    line = line.strip().replace("\\|", "\u00a6")
    return [c.strip() for c in line.strip("|").split("|")]


def expand(number):
    """'12' -> ['12']; '2-5' or '2–5' -> ['2', '3', '4', '5']."""
    m = re.fullmatch(r"([A-Z]?)(\d+)\s*[-–]\s*\1?(\d+)", number)
    if m:
        return [f"{m.group(1)}{k}" for k in range(int(m.group(2)), int(m.group(3)) + 1)]
    return [number]


def rule_tables(folder):
    """{section title: [(number, class cell, line ref)]} over every rule table."""
    rows = collections.defaultdict(list)
    for path in sorted(pathlib.Path(folder).glob("*.md")):
        title = None
        header = None
        for lineno, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = re.match(r"# [^:]+: (.+)$", line)
            if m:
                title, header = m.group(1).strip(), None
                continue
            if not line.startswith("|"):
                header = None
                continue
            cells = cells_of(line)
            if header is None:
                header = cells
                continue
            if set("".join(cells)) <= set("-: "):
                continue
            if header[0] == "case" and len(cells) > 2:
                # a case row: its opening sentence (N), then sub-rules "condition → class, sentence"
                case = re.match(r"\d+", cells[0])
                if case:
                    rows[title].append((f"5.{case.group()}.0", "N", f"{path.name}:{lineno}"))
                    for k, cls in enumerate(re.findall(r"→ ([NFU])\b", cells[2]), 1):
                        rows[title].append((f"5.{case.group()}.{k}", cls, f"{path.name}:{lineno}"))
                continue
            if "class" not in header or header[0] not in NUMBER_HEADS:
                continue
            ci = header.index("class")
            if ci >= len(cells) or not cells[0]:
                continue
            for number in expand(cells[0]):
                rows[title].append((number, cells[ci], f"{path.name}:{lineno}"))
    return rows


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tables = rule_tables(sys.argv[1])
    # A rule that runs in two steps (a choice split by class, two presence
    # lines) is listed once per step; its classes are gathered.
    code = collections.defaultdict(dict)
    for line in pathlib.Path(sys.argv[2]).read_text(encoding="utf-8").splitlines():
        name, number, cls = line.split("\t")
        code[name].setdefault(number, set()).add(cls)

    differ = mixed = only = compared = 0
    for name, titles in LISTS.items():
        written = {}  # number -> (classes, places)
        for ref in titles:
            start, _, prefix = ref.partition(":")
            start, _, renumber = start.partition(">")
            for number, cell, where in (row for t, rs in tables.items() if t.startswith(start) for row in rs):
                if prefix and not number.startswith(prefix):
                    continue
                if renumber and "." not in number:
                    number = renumber + number
                classes, places = written.get(number, (set(), []))
                found = classes_of(cell)
                written[number] = (classes | (found or {"?" + cell}), places + [where])
        for (lst, number), (cls, said) in PROSE.items():
            if lst == name:
                written.setdefault(number, ({cls}, [said]))
        rules = code.get(name, {})
        split = collections.defaultdict(set)  # table number -> classes of the code's parts
        for number, have in rules.items():
            if number in written:
                continue
            base = base_number(number)
            if base in written:
                split[base] |= have
            else:
                print(f"{name} {number}: in the code but not in the tables")
                only += 1
        for number, (want, places) in written.items():
            have = rules.get(number, set()) | split.get(number, set())
            where = ", ".join(places)
            if not have:
                if (name, number) in OUTSIDE_LISTS:
                    print(f"{name} {number}: sent outside the list, table {''.join(sorted(want))} ({where}): check by hand")
                    mixed += 1
                else:
                    print(f"{name} {number}: in the table ({where}) but not in the code")
                    only += 1
                continue
            compared += 1
            if any(c.startswith("?") for c in want):
                print(f"{name} {number}: class cell {sorted(want)} ({where}), code {''.join(sorted(have))}: check by hand")
                mixed += 1
            elif want != have:
                if len(want) > 1 and have <= want:
                    print(f"{name} {number}: table {''.join(sorted(want))} ({where}), code {''.join(sorted(have))}: "
                          "a choice of classes, check by hand")
                    mixed += 1
                else:
                    print(f"{name} {number}: table {''.join(sorted(want))} ({where}), code {''.join(sorted(have))}")
                    differ += 1
    # Every table with a class column belongs to some list, but the star table
    # (吉 and 凶 of each spirit star), which is no rule list.
    claimed = [ref.partition(":")[0].partition(">")[0] for titles in LISTS.values() for ref in titles]
    for title in tables:
        if not any(title.startswith(c) for c in claimed) and not title.startswith("Spirit stars"):
            print(f"rule table of no list: {title}")
            only += 1
    print(f"{compared} rules compared, {differ} classes differ, {mixed} rows to check by hand, "
          f"{only} rules on one side only")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
