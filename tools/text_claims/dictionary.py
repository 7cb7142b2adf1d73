#!/usr/bin/env python3
"""The dictionary of the words our banks use, each filed under its kind, and the segmenter that cuts a
sentence into them.

Every sentence of ours is cut into words by jieba (packaged by the system as python3-jieba) with our own
terms added: the words of the dictionary filed under a claim kind, the stems and branches with their
elements, and the sixty pillars. A word the dictionary lacks is reported as unread until a writer files it
under its kind in dictionary.txt, one word a line:

    <word><TAB><kind>

The kinds are the vocabularies of docs/style.md: `neutral` (says nothing of one chart) or a claim word of
its kind: `master` (the day master by a name of it), `state` (strength and state said of it), `follow`,
`god` (ten gods and groups), `phase` (growth phases), `lu` (禄 and 刃), `male` and `female` (a spouse, kin or
marriage of one sex: 妻, 主妇, 丈夫, 再醮), `kin` (kin and marriage words both sexes say: 配偶, 婚姻), `star`
(the spirit stars), `wealth` (riches and poverty), `advice` (what should help the day master); `unsettled`
holds a word our banks use in a claim sense and another (才), filed apart for a writer to settle. A claim
word is read by a form of the checker or reported, as the checker's README says.

    python3 tools/text_claims/dictionary.py --unfiled     # words of our banks the dictionary lacks
    python3 tools/text_claims/dictionary.py --unfiled FILE # the same for a list of sentences, one a line

lists each unfiled word with the number of sentences it stands in and one of them, as a line to file (its
kind left as `?`).
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DICTIONARY = os.path.join(HERE, "dictionary.txt")
KINDS = ("neutral", "master", "state", "follow", "god", "phase", "lu", "male", "female", "kin", "star", "wealth",
         "advice", "unsettled")
CLAIM_KINDS = KINDS[1:-1]
# What a sentence may hold beside words: punctuation, digits, Latin letters, spaces and marks.
_NOT_WORD = re.compile(r"[\W\d_a-zA-Z０-９Ａ-Ｚａ-ｚ]+")


class MissingSegmenter(SystemExit):
    pass


def _jieba():
    """The jieba module, from the interpreter's own paths or the system's (a pure-Python package that any
    Python 3 reads); the check fails closed without it."""
    try:
        import jieba
    except ImportError:
        system = "/usr/lib/python3/dist-packages"
        if os.path.isdir(os.path.join(system, "jieba")) and system not in sys.path:
            sys.path.append(system)
        try:
            import jieba
        except ImportError:
            print("text claims: the segmenter jieba is missing; install python3-jieba "
                  "(scripts/ensure_packages.sh does). The check cannot read the texts without it and fails.",
                  file=sys.stderr)
            raise MissingSegmenter(2)
    import logging
    jieba.setLogLevel(logging.WARNING)
    return jieba


def read(paths=None):
    """word -> kind from the dictionary files (the repository's, then any named after it)."""
    words = {}
    for path in paths or [DICTIONARY]:
        with open(path, encoding="utf-8") as f:
            for n, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if not line.strip() or line.startswith("#"):
                    continue
                parts = line.split("\t")
                if len(parts) < 2 or parts[1] not in KINDS:
                    raise SystemExit(f"{path}:{n}: a line must be <word><TAB><kind>, kind one of {', '.join(KINDS)}: "
                                     f"{line}")
                words[parts[0]] = parts[1]
    return words


class Segmenter:
    """jieba with our own terms: the claim words of the dictionary, the stems and branches with their
    elements, the pillars."""

    def __init__(self, words, stems="甲乙丙丁戊己庚辛壬癸", branches="子丑寅卯辰巳午未申酉戌亥", elements="木火土金水"):
        jieba = _jieba()
        self.t = jieba.Tokenizer()
        self.t.initialize()
        terms = {w for w, k in words.items() if k in CLAIM_KINDS and len(w) > 1}
        element = {s: elements[i // 2] for i, s in enumerate(stems)}
        terms |= {s + element[s] for s in stems}
        terms |= {stems[i % 10] + branches[i % 12] for i in range(60)}
        for w in sorted(terms):
            self.t.add_word(w)
        self._cache = {}

    def cut(self, sentence):
        """(word, start, end) of every word of a sentence, punctuation and digits left out."""
        found = self._cache.get(sentence)
        if found is None:
            found = [(w, a, b) for w, a, b in self.t.tokenize(sentence, HMM=True) if not _NOT_WORD.fullmatch(w)]
            self._cache[sentence] = found
        return found


def sentences_of_banks(checker):
    """(text, offset, sentence) of every sentence of ours in the banks: not the help pages and documents
    (names only), not a fixed wording."""
    from claim_vocabulary import sentences
    for t in checker.texts():
        if t.bank == "SOURCES" or t.text in checker.FIXED:
            continue
        for offset, s in sentences(t.text):
            if s.strip():
                yield t, offset, s


def unfiled(segmenter, words, lines):
    """word -> (count, first sentence) of the words of the lines that the dictionary lacks."""
    out = {}
    for line in lines:
        for w, _, _ in segmenter.cut(line):
            if w not in words:
                n, first = out.get(w, (0, line))
                out[w] = (n + 1, first)
    return out


def main():
    args = sys.argv[1:]
    if not args or args[0] != "--unfiled":
        print(__doc__)
        return 2
    words = read()
    seg = Segmenter(words)
    if len(args) > 1:
        with open(args[1], encoding="utf-8") as f:
            lines = [l.rstrip("\n") for l in f if l.strip()]
    else:
        sys.argv = [sys.argv[0], os.path.join(HERE, "..", "..")]
        sys.path.insert(0, HERE)
        import check_text_claims
        lines = [s for _, _, s in sentences_of_banks(check_text_claims)]
    found = unfiled(seg, words, lines)
    for w, (n, first) in sorted(found.items(), key=lambda x: (-x[1][0], x[0])):
        print(f"{w}\t?\t# {n}x: {first}")
    print(f"unfiled: {len(found)}", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
