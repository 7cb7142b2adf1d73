#!/usr/bin/env python3
"""Writes the program's GBK text files in resources/program/dat/ from their
UTF-8 sources in this folder.

    python3 tools/text_sources/make_dat.py

bzpingyu.txt -> dat/bzpingyu.dat: "[category]" lines open a category, every
other non-empty line is one phrase; each category gets `tol` and keys 1..tol.
tips.txt -> dat/tips.ini: one tip per line, written as [text] t1..tN after
[set] hide=0.
explain/*.txt (in name order) -> dat/explain.ini: items separated by blank
lines, first line the key ("term-term-"), the rest the explanation.
rtf_docs/<folder>/<name>.txt -> doc/<folder>/<name>.rtf: "# " heads the
document, "## " a section, every other line is a paragraph.
The dat files are GBK with CR LF line ends; a character GBK cannot hold stops
the run.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DAT = os.path.join(HERE, "..", "..", "resources", "program", "dat")


def write_gbk(name, lines):
    data = "\r\n".join(lines) + "\r\n"
    path = os.path.join(DAT, name)
    with open(path, "wb") as out:
        out.write(data.encode("gbk"))  # raises on a character GBK lacks
    print("wrote", os.path.normpath(path))


def phrases():
    out, count, current, body = [], {}, None, {}
    for line in open(os.path.join(HERE, "bzpingyu.txt"), encoding="utf-8"):
        line = line.strip()
        if not line:
            continue
        if line.startswith("[") and line.endswith("]"):
            current = line[1:-1]
            body[current] = []
            continue
        body[current].append(line)
    for category, items in body.items():
        out.append("[%s]" % category)
        out.append("tol=%d" % len(items))
        out += ["%d=%s" % (n, text) for n, text in enumerate(items, 1)]
        out.append("")
    write_gbk("bzpingyu.dat", out[:-1])


def tips():
    items = [l.strip() for l in open(os.path.join(HERE, "tips.txt"), encoding="utf-8") if l.strip()]
    out = ["[set]", "hide=0", "", "[text]"]
    out += ["t%d=%s" % (n, text) for n, text in enumerate(items, 1)]
    write_gbk("tips.ini", out)


def glossary():
    blocks = []
    folder = os.path.join(HERE, "explain")
    for name in sorted(os.listdir(folder)):
        text = open(os.path.join(folder, name), encoding="utf-8").read()
        blocks += [b.strip().split("\n") for b in text.split("\n\n") if b.strip()]
    out = ["[head]", "total=%d" % len(blocks), ""]
    for n, block in enumerate(blocks):
        key, text = block[0].strip(), "".join(l.strip() for l in block[1:])
        out += ["[item%d]" % n, "key=" + key, "explain=" + text, ""]
    write_gbk("explain.ini", out[:-1])


def rtf_text(text):
    out = []
    for ch in text:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ord(ch) < 0x80:
            out.append(ch)
        else:
            out.append("".join("\\'%02x" % b for b in ch.encode("gbk")))
    return "".join(out)


def rtf_docs():
    root = os.path.join(HERE, "rtf_docs")
    for folder in sorted(os.listdir(root)):
        for name in sorted(os.listdir(os.path.join(root, folder))):
            lines = [l.rstrip("\n") for l in open(os.path.join(root, folder, name), encoding="utf-8")]
            body = []
            for line in lines:
                if not line.strip():
                    continue
                if line.startswith("## "):
                    body.append("\\pard\\sb240\\sa120\\b\\fs28\\cf2 " + rtf_text(line[3:]) + "\\b0\\fs24\\cf1\\par")
                elif line.startswith("# "):
                    body.append("\\pard\\qc\\sa240\\b\\fs36\\cf2 " + rtf_text(line[2:]) + "\\b0\\fs24\\cf1\\par")
                else:
                    body.append("\\pard\\fi480\\sa120\\fs24 " + rtf_text(line) + "\\par")
            doc = ("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}"
                   "{\\colortbl;\\red0\\green0\\blue0;\\red122\\green42\\blue18;}\r\n\\f0\\cf1\\fs24\r\n"
                   + "\r\n".join(body) + "\r\n}\r\n")
            target = os.path.join(HERE, "..", "..", "resources", "program", "doc", folder,
                                  os.path.splitext(name)[0] + ".rtf")
            with open(target, "wb") as out:
                out.write(doc.encode("ascii"))
            print("wrote", os.path.normpath(target))


if __name__ == "__main__":
    phrases()
    tips()
    glossary()
    rtf_docs()
    sys.exit(0)
