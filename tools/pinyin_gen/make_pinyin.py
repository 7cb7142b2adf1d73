#!/usr/bin/env python3
"""Writes src/records/pinyin_tables.cpp: the syllable table and the reading of
every double-byte GBK code (see README.md)."""

import argparse
import bz2
import ctypes
import sys
import unicodedata

FIRST_LEAD, LAST_LEAD = 0x81, 0xFE
FIRST_TRAIL, LAST_TRAIL = 0x40, 0xFE
TRAILS = LAST_TRAIL - FIRST_TRAIL + 1  # 191

# Syllables 394..405: an empty record, then the ones kept apart from the
# alphabetical run.
TAIL = ["", "ei", "m", "n", "dia", "cen", "nou", "jv", "qv", "xv", "lv", "nv"]
ALPHABETICAL = 393


class GbkDecoder:
    """Double-byte GBK codes to characters through glibc's iconv, the same
    converter the program uses."""

    def __init__(self):
        libc = ctypes.CDLL(None)
        self._open = libc.iconv_open
        self._open.restype = ctypes.c_void_p
        self._open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self._iconv = libc.iconv
        self._iconv.restype = ctypes.c_size_t
        p = ctypes.POINTER
        self._iconv.argtypes = [ctypes.c_void_p, p(ctypes.c_void_p), p(ctypes.c_size_t), p(ctypes.c_void_p),
                                p(ctypes.c_size_t)]
        self._cd = self._open(b"UTF-8", b"GBK")
        if self._cd in (None, ctypes.c_void_p(-1).value):
            sys.exit("iconv cannot convert from GBK")

    def char(self, lead, trail):
        """The one character of the code, or None when GBK has none there."""
        self._iconv(self._cd, None, None, None, None)
        src = ctypes.create_string_buffer(bytes([lead, trail]), 2)
        dst = ctypes.create_string_buffer(16)
        src_ptr, src_left = ctypes.c_void_p(ctypes.addressof(src)), ctypes.c_size_t(2)
        dst_ptr, dst_left = ctypes.c_void_p(ctypes.addressof(dst)), ctypes.c_size_t(16)
        r = self._iconv(self._cd, ctypes.byref(src_ptr), ctypes.byref(src_left), ctypes.byref(dst_ptr),
                        ctypes.byref(dst_left))
        if r == ctypes.c_size_t(-1).value or src_left.value != 0:
            return None
        text = dst.raw[:16 - dst_left.value].decode("utf-8")
        return text if len(text) == 1 and ord(text) >= 0x80 else None


def plain_syllable(reading):
    """A tone-marked reading as table letters: no tone marks, ü written v."""
    s = unicodedata.normalize("NFD", reading).replace("u\u0308", "v")
    return "".join(c for c in s if not unicodedata.combining(c)).lower()


def read_mandarin(path):
    first = {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t")
            if field == "kMandarin":
                first[chr(int(code[2:], 16))] = plain_syllable(value.split()[0])
    return first


def read_overrides(path):
    chars, syllables, section = {}, {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("["):
                section = line
                continue
            key, value = line.split()
            target = {"[characters]": chars, "[syllables]": syllables}.get(section)
            if target is None:
                sys.exit(f"overrides: entry outside a section: {line}")
            target[key] = value
    return chars, syllables


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--unihan", default="/usr/share/unicode/Unihan_Readings.txt.bz2")
    ap.add_argument("--overrides", default="tools/pinyin_gen/overrides.txt")
    ap.add_argument("--out", default="src/records/pinyin_tables.cpp")
    args = ap.parse_args()

    mandarin = read_mandarin(args.unihan)
    char_override, syllable_map = read_overrides(args.overrides)
    decoder = GbkDecoder()

    # The reading of every code, before numbering.
    readings = {}
    used_overrides = set()
    for lead in range(FIRST_LEAD, LAST_LEAD + 1):
        # The symbol rows A2, A3 and A6 are read by code, not by the table.
        if lead in (0xA2, 0xA3, 0xA6):
            continue
        for trail in range(FIRST_TRAIL, LAST_TRAIL + 1):
            ch = decoder.char(lead, trail)
            if ch is None:
                continue
            if ch in char_override:
                reading = char_override[ch]
                used_overrides.add(ch)
            elif ch in mandarin:
                reading = mandarin[ch]
            else:
                continue
            reading = syllable_map.get(reading, reading)
            if reading != "-":
                readings[(lead, trail)] = reading

    unused = set(char_override) - used_overrides
    if unused:
        sys.exit(f"overrides name characters GBK does not hold: {''.join(sorted(unused))}")

    # Syllables 1..393: every reading of a GB2312 character (rows B0..F7,
    # trail bytes A1..FE) in alphabetical order, less those kept in the tail.
    gb2312 = {r for (lead, trail), r in readings.items() if 0xB0 <= lead <= 0xF7 and 0xA1 <= trail <= 0xFE}
    head = sorted(gb2312 - set(TAIL))
    if len(head) != ALPHABETICAL:
        sys.exit(f"{len(head)} alphabetical syllables instead of {ALPHABETICAL}: {head}")
    syllables = head + TAIL
    number = {s: i + 1 for i, s in enumerate(syllables) if s}
    outside = sorted({r for r in readings.values() if r not in number})
    if outside:
        sys.exit(f"readings outside the syllables (add them to [syllables]): {outside}")
    if max(len(s) for s in syllables) > 6:
        sys.exit("a syllable longer than 6 letters")

    table = [0] * ((LAST_LEAD - FIRST_LEAD + 1) * TRAILS)
    for (lead, trail), r in readings.items():
        table[(lead - FIRST_LEAD) * TRAILS + (trail - FIRST_TRAIL)] = number[r]

    out = []
    out.append("// Generated by tools/pinyin_gen/make_pinyin.py from the Unihan readings")
    out.append("// (Unicode data files, Unicode licence) and tools/pinyin_gen/overrides.txt.")
    out.append("// Do not edit: run the generator again.")
    out.append('#include "records/pinyin_tables.h"')
    out.append("")
    out.append("namespace qorvel::pinyin {")
    out.append("")
    out.append("const char kSyllables[kSyllableCount][kSyllableRecord] = {")
    for i in range(0, len(syllables), 10):
        out.append("    " + " ".join(f'"{s}",' for s in syllables[i:i + 10]))
    out.append("};")
    out.append("")
    filled = sum(1 for v in table if v)
    out.append(f"const int kFilledCodes = {filled};")
    out.append("")
    out.append("const uint16_t kCodeSyllables[kLeadCount * kTrailCount] = {")
    for li in range(LAST_LEAD - FIRST_LEAD + 1):
        out.append(f"    // lead byte {FIRST_LEAD + li:02X}")
        row = table[li * TRAILS:(li + 1) * TRAILS]
        for i in range(0, TRAILS, 16):
            out.append("    " + " ".join(f"{v}," for v in row[i:i + 16]))
    out.append("};")
    out.append("")
    out.append("}  // namespace qorvel::pinyin")
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")
    print(f"{len(syllables)} syllables, {filled} codes with a reading, "
          f"{len(gb2312)} syllables in GB2312, "
          f"{sum(1 for (l, t) in readings if 0xB0 <= l <= 0xF7 and 0xA1 <= t <= 0xFE)} GB2312 characters read")


if __name__ == "__main__":
    main()
