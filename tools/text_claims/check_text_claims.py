#!/usr/bin/env python3
"""Lists the claims of our judgement texts that the chart can deny and checks them.

Four kinds of claim are read from every text of resources/texts and
resources/strings, clause by clause, by what each states:

- strength: a state of the day master, read by its parts (a subject, what it
  holds, a negation, a state: 身旺, 日主之根气甚弱, 日元不可谓弱, 此造从杀,
  日主中和, 能任财, 弃命从财 ...). A text read for every chart of a key (a day
  pillar, an hour, a year stem ...) must word it as a condition ("身旺则…，身弱
  则…"); a text read only when its rule holds may state it outright when every
  strength its own list's rule admits lies in what it states.
- sex: a spouse of one sex (妻, 丈夫, 娶, 嫁, 娘子, 郎君, 公婆 ...). A text shown to
  both sexes may not speak of one unless the sentence names that sex (男命,
  女命) or both spouses, speaks of a parent's, or its rule reads the sex.
- names: 天乙贵人, 禄, 羊刃, growth phases and ten gods of a stem at a stem or a
  branch in any form (午为庚之正官, 甲木以子水为正印, 乙木死于午, 甲禄在寅), and
  nayin names, checked against the engine's tables in src/chartdata; the
  twelve stars of the birth hours and of the life palace must name each
  branch alike.
- place: a ten god placed in a pillar (正官透时, 月透偏财, 七杀在时, 时柱七杀):
  the hour's or the day branch's in the day-hour lines, the one its rule reads
  there in a rule bank.

The check fails closed (claim_vocabulary.py): every sentence holding a word of
the claim vocabularies must say it in a form one of the readers reads, or a
narrow form that states nothing of one chart; else it is an unread claim, a
fault like any other.

With --readings FILE it reads whole readings instead: every strength a
sentence states outright (the day stem's element said strong or weak too) must
lie on the side of the reading's verdict, no sentence may advise what the
verdict marks 忌 or 仇, whether to the strength it gives or with no condition,
and no two sentences may promise one strength riches and poverty. A fixed
wording is known by the bank line the sweep noted it came from.

Usage: check_text_claims.py [repository root] [--list] [--texts DIR] [--fixed FILE]
--list prints every claim with its verdict; without it only the faults and
the totals are printed. --texts reads the banks from DIR/texts and DIR/strings
instead of the repository's resources, and --fixed names the list of fixed
wordings (the test of this checker uses both), --quoted the list of quoted
sentences. The exit status is 1 when a claim contradicts the engine, a claim is
unread, or a fixed wording or quoted sentence stands in no bank.
"""
import argparse
import functools
import glob
import os
import re
import sys
from collections import Counter, defaultdict

import claim_vocabulary

_args = argparse.ArgumentParser(description="Checks the claims of the judgement texts against the engine.")
_args.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
_args.add_argument("--list", action="store_true", help="print every claim with its verdict")
_args.add_argument("--texts", help="folder holding texts/ and strings/ to read instead of resources/")
_args.add_argument("--fixed", help="list of fixed wordings (default tools/text_claims/fixed_wording.txt)")
_args.add_argument("--quoted", help="list of quoted sentences (default tools/text_claims/quoted_wording.txt)")
_args.add_argument("--readings", help="a file of whole readings to check against their strength verdicts")
_args.add_argument("--dictionary", action="append", default=[],
                   help="a further dictionary file read after tools/text_claims/dictionary.txt (may repeat)")
ARGS = _args.parse_args()
ROOT = os.path.abspath(ARGS.root)
LIST = ARGS.list
TEXT_ROOT = os.path.abspath(ARGS.texts) if ARGS.texts else os.path.join(ROOT, "resources")

# ---- the engine's tables --------------------------------------------------------------

def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()

CHART_TABLES = read("src/chartdata/chart_tables.h")
STEM_BRANCH = read("src/chartdata/stem_branch.h")
STAR_TABLES = read("src/chartdata/spirit_star_tables.h")


def names_of(source, table):
    m = re.search(table + r"\s*\{([^}]*)\}", source)
    return re.findall(r'"([^"]*)"', m.group(1))


def ints_of(source, table):
    m = re.search(table + r"\s*\{([^}]*)\}", source)
    return [int(x) for x in re.findall(r"-?\d+", m.group(1))]


STEMS = names_of(CHART_TABLES, r"kStemNames")        # 癸 first
BRANCHES = names_of(CHART_TABLES, r"kBranchNames")   # 亥 first
TEN_GODS = names_of(CHART_TABLES, r"kTenGodNames")
PHASES = names_of(CHART_TABLES, r"kGrowthPhaseNames")
ELEMENTS = names_of(CHART_TABLES, r"kElementNames")
NAYIN = names_of(CHART_TABLES, r"kNayinNames")
PILLARS = names_of(CHART_TABLES, r"kPillarNames")
MAIN_QI = ints_of(CHART_TABLES, r"kMainQiStem")
STEM_ELEMENT = ints_of(CHART_TABLES, r"kStemElement")
HIDDEN = [[int(d) for d in digits] for digits in names_of(CHART_TABLES, r"kHiddenStemDigits")]  # by branch
BIRTH_BRANCH = ints_of(STEM_BRANCH, r"kBirthBranch")
STEM_NO = {s: i for i, s in enumerate(STEMS)}
BRANCH_NO = {b: i for i, b in enumerate(BRANCHES)}
JIA_FIRST = [(i + 1) % 10 for i in range(10)]  # stem numbers 甲 .. 癸


def by_day_stem(table, row=0):
    """A table of spirit_star_tables.h keyed by the day stem: stem number -> branch names."""
    m = re.search(table + r"\s*=?\s*(?:BranchesByDayStem\()?\{", STAR_TABLES)
    rows = re.findall(r'BranchesByDayStem\(\{([^}]*)\}\)', STAR_TABLES[m.start():])
    body = rows[row] if "BranchesByDayStem({" not in STAR_TABLES[m.start():m.end() + 20] or row else None
    if body is None:
        body = re.search(r"\{([^}]*)\}", STAR_TABLES[m.end() - 1:]).group(1)
    cells = re.findall(r'"([^"]*)"', body)
    return {JIA_FIRST[i]: set(cells[i][j:j + 1] for j in range(len(cells[i]))) for i in range(10)}


NOBLE = by_day_stem("kTianYiBranches")
LU = by_day_stem("kLuShenBranches")
BLADE = by_day_stem("kYangRenBranches", 0)  # the default setting: the peak of every stem
# Either setting: a yin stem's 羊刃 is its peak or the branch after its 禄.
ANY_BLADE = {s: BLADE[s] | by_day_stem("kYangRenBranches", 1)[s] for s in BLADE}


def noble_names(s):
    return "".join(b for b in BRANCHES if b in NOBLE[s])


def ten_god(d, x):
    """TenGodRule of stem_branch.h: stem x seen from stem d, both 0..9."""
    if d > x:
        x += 10
    if (d & 1) == 0 and ((x - d) & 1) != 0:
        x += 2
    return (x - d) % 10


def phase(s, b):
    c = BIRTH_BRANCH[s]
    p = b - c if s & 1 else c - b
    return p + 12 if p < 0 else p


def nayin(pillar_no):
    return NAYIN[((pillar_no + 1) // 2) % 30]

# ---- the texts ------------------------------------------------------------------------

class Text:
    def __init__(self, where, text, bank, key):
        self.where, self.text, self.bank, self.key = where, text, bank, key


def texts():
    out = []
    for path in sorted(glob.glob(os.path.join(TEXT_ROOT, "texts/*.txt"))):
        bank = os.path.splitext(os.path.basename(path))[0]
        if bank == "README":
            continue
        lines = open(path, encoding="utf-8").read().split("\n")
        sectioned = any(re.fullmatch(r"\[[^\]]+\]\s*", l) for l in lines[:5])
        key = None
        for n, line in enumerate(lines, 1):
            line = line.rstrip("\r")
            if sectioned:
                m = re.fullmatch(r"\[([^\]]+)\]\s*", line)
                if m:
                    key = None if m.group(1) == "end" else m.group(1)
                    continue
            if line.strip():
                # The help pages hold no claim of one chart: only their names are checked.
                out.append(Text(f"{bank}:{n}", line, "SOURCES" if bank == "HELP" else bank, key if sectioned else n))
    for path in sorted(glob.glob(os.path.join(TEXT_ROOT, "strings/*.txt"))):
        if path.endswith("README.md"):
            continue
        for line in open(path, encoding="utf-8"):
            if line.startswith("#") or not line.strip():
                continue
            parts = line.rstrip("\n").split("\t", 2)
            if len(parts) == 3:
                out.append(Text(f"string {parts[0]} {parts[1]}", parts[2].replace("\\r\\n", "\n"), "strings",
                                int(parts[0])))
    # The tips, glossary and documents the program ships (tools/text_sources): read for every chart
    # alike and holding no claim of one chart, so only their names of stars and nayin are checked.
    if not ARGS.texts:
        for path in sorted(glob.glob(os.path.join(ROOT, "tools/text_sources/**/*.txt"), recursive=True)):
            name = "sources/" + os.path.relpath(path, os.path.join(ROOT, "tools/text_sources"))
            for n, line in enumerate(open(path, encoding="utf-8").read().split("\n"), 1):
                if line.strip():
                    out.append(Text(f"{name}:{n}", line, "SOURCES", n))
    return out

# Banks whose texts are read only when a rule of a list holds: the sources of their rules, and the
# functions whose bodies hold the bank's list where one source holds several lists (the three lists of
# sayings share a file and their numbers).
RULE_SOURCES = {
    "ANCESTRY": ("src/judgement/ancestry_*.cpp",),
    "CAREER": ("src/topics/career_wealth_section.cpp",),
    "CAREER_PIECES": ("src/topics/career_wealth_section.cpp",),
    "CAREER_SAYINGS_1": ("src/topics/career_sayings.cpp", "FirstList"),
    "CAREER_SAYINGS_2": ("src/topics/career_sayings.cpp", "SecondList"),
    "CAREER_SAYINGS_3": ("src/topics/career_sayings.cpp", "ThirdList"),
    "CHARACTER": ("src/judgement/character_*.cpp",),
    "CHARACTER_PIECES": ("src/judgement/character_*.cpp",),
    "CHILD_BARRIERS": ("src/judgement/child_barriers*.cpp",),
    "DAYUN": ("src/judgement/luck_*.cpp",),
    "FAMILY": ("src/judgement/family_*.cpp",),
    "GEJU": ("src/judgement/classical_patterns*.cpp",),
    "GONGMING": ("src/topics/office_fame_*.cpp",),
    "HEALTH": ("src/judgement/health_*.cpp",),
    "HUNYIN": ("src/topics/marriage_section.cpp",),
    "HUNYIN_AGE": ("src/topics/marriage_ages.cpp",),
    "HUNYIN_FEMALE": ("src/topics/female_marriage_*.cpp",),
    "HUNYIN_NAN": ("src/topics/male_marriage_*.cpp",),
    "JINKOU": ("src/topics/quick_*.cpp", "PillarRules", "StrengthRules"),
    "OCCUPATION": ("src/topics/occupation_*.cpp",),
    "SUIYUN": ("src/topics/luck_year_*.cpp",),
    "XINGJIA": ("src/judgement/extra_rules*.cpp",),
}
# Banks read for one sex only.
SEX_BANKS = {"HUNYIN_NAN": "male", "HUNYIN_FEMALE": "female"}
SEX_STRINGS = [(7031, 7999, "male"), (8001, 8059, "female")]

_sources = {}

# Sentences whose wording the rule lists fix word for word: kept as written.
FIXED = set()
_fixed_path = os.path.abspath(ARGS.fixed) if ARGS.fixed else os.path.join(ROOT, "tools/text_claims/fixed_wording.txt")
if os.path.exists(_fixed_path):
    FIXED = {l.rstrip("\n") for l in open(_fixed_path, encoding="utf-8") if l.strip() and not l.startswith("#")}


# The words our banks use, each filed under its kind (tools/text_claims/dictionary.txt, and the files named);
# whole readings are read without it.
import dictionary as _dictionary
DICTIONARY = {} if ARGS.readings else \
    _dictionary.read([_dictionary.DICTIONARY] + [os.path.abspath(p) for p in ARGS.dictionary])


def balanced(src, open_at, limit=4000):
    """The text from the bracket at open_at to its matching bracket (at most limit characters)."""
    depth = 0
    for i in range(open_at, min(len(src), open_at + limit)):
        if src[i] in "({[":
            depth += 1
        elif src[i] in ")}]":
            depth -= 1
            if depth == 0:
                return src[open_at:i + 1]
    return src[open_at:open_at + limit]


def _enclosing(src, at):
    """The position of the bracket that opens the expression holding position at."""
    depth = 0
    for i in range(at - 1, -1, -1):
        if src[i] in ")}]":
            depth += 1
        elif src[i] in "({[":
            if depth == 0:
                return i
            depth -= 1
    return at


def _bank_rules(bank):
    """The bank's list as (number, entry) pairs, in the order of its sources, and the text its
    helpers are looked up in."""
    pattern, *lists = RULE_SOURCES[bank]
    files = sorted(glob.glob(os.path.join(ROOT, pattern)))
    files += [f[:-4] + ".h" for f in files if os.path.exists(f[:-4] + ".h")]
    files += [f for f in sorted(glob.glob(os.path.join(ROOT, pattern.replace("*.cpp", "*terms.h")))) if f not in files]
    src = "\n".join(read(os.path.relpath(p, ROOT)) for p in files)
    regions = [src]
    if lists:
        regions = []
        for name in lists:
            d = re.search(r"\b" + name + r"\(\)\s*\{", src)
            regions.append(balanced(src, d.end() - 1, len(src)) if d else "")
    entries = []
    for region in regions:
        # A number as a rule entry writes it: R("12", …), {"151b", …}, Choice("F0", …), .number = "3",
        # or an argument of a helper that makes the entry, monthCase(0, "5.0.0", …).
        for m in re.finditer(r'(?:[({,]\s*|\.number\s*=\s*)"([\w.]+)"\s*[,}]', region):
            opening = m.start() if region[m.start()] in "({" else _enclosing(region, m.start())
            entries.append((m.group(1), balanced(region, opening)))
    return entries, src


_DEFINITION = re.compile(r"\b(?:bool|int|double)\s+([A-Z][A-Za-z0-9]*)\s*\([^)]*\)\s*(?:const\s*)?\{")


def _definitions(src):
    """name -> position after the opening brace of the first definition of each function of a source."""
    found = {}
    for d in _DEFINITION.finditer(src):
        found.setdefault(d.group(1), d.end())
    return found


@functools.lru_cache(maxsize=None)
def rule_test(bank, key):
    """The rules of its own list that read section `key` of `bank` (the rule of that number, else of
    the number before its last dot, whose choice the key names), or None when the list has none."""
    if bank not in RULE_SOURCES or key is None:
        return None
    if bank not in _sources:
        entries, src = _bank_rules(bank)
        _sources[bank] = entries, src, _definitions(src)
    entries, src, definitions = _sources[bank]
    found = []
    parts = str(key).split(".")
    for number in (".".join(parts[:n]) for n in range(len(parts), 0, -1)):
        found = found or [entry for n, entry in entries if n == number]
    if not found:
        return None
    test = "\n".join(found)
    # One level of helpers: the bodies of the functions the test calls.
    for name in set(re.findall(r"\b([A-Z][A-Za-z0-9]*)\(", test)):
        if name in definitions:
            test += balanced(src, definitions[name] - 1)
    return Rule(found, test)


class Rule:
    """A rule's entries in its list (one number may stand for several entries, each a case of the
    same text) and its test: the entries with the bodies of the helpers they call."""

    def __init__(self, entries, test):
        self.entries, self.entry, self.test = entries, "\n".join(entries), test


STRENGTH_IN_CODE = re.compile(r"Grade\(\)|Degree\(\)|\bS?L\(f\)|StrengthLevel|StrengthClass")
SEX_IN_CODE = re.compile(r"IsMale|Male\(|Female\(|male|female|Sex")

OPS = {"<": lambda a, b: a < b, "<=": lambda a, b: a <= b, ">": lambda a, b: a > b, ">=": lambda a, b: a >= b,
       "==": lambda a, b: a == b, "!=": lambda a, b: a != b}
# The strength class (Degree) by number: 从旺 太弱 偏弱 平和 偏旺 太旺 从弱, read as strong or weak;
# 平和 is neither, and a claim of either side beside it is denied.
DEGREE_SIDE = {0: "strong", 1: "weak", 2: "weak", 3: None, 4: "strong", 5: "strong", 6: "weak"}
# What a fresh cast can give as (StrengthLevel, StrengthClass): levels 1..5 are classes 1..5, level 0
# is 太弱 or 从弱 below the extreme, level 6 太旺 or 从旺 above it.
STATES = [(0, 1), (0, 6), (1, 1), (2, 2), (3, 3), (4, 4), (5, 5), (6, 5), (6, 0)]
LEVEL = r"(?:\w+\.)?Grade\(\)|\bS?L\(f\)|StrengthLevel"
CLASS = r"(?:\w+\.)?Degree\(\)|StrengthClass"
STRENGTH_ATOM = re.compile(rf"^\s*({LEVEL}|{CLASS})\s*(<=|>=|==|!=|<|>)\s*(\d)\s*$")


def _lambda_expression(entry):
    """The condition of a rule entry as one expression: the body of FAMILY_WHEN(...) or the
    expression of the rule lambda's only return at its top level; None when it is written otherwise."""
    m = re.search(r"\b(?:[A-Z_]+_)?WHEN\(|\bon\(", entry)
    if m:
        return balanced(entry, m.end() - 1)[1:-1]
    m = re.search(r"\]\s*\([^)]*\)\s*(?:->\s*\w+\s*)?\{", entry)
    if not m:
        return None
    body = balanced(entry, m.end() - 1)[1:-1]
    depth, returns = 0, []
    for i, ch in enumerate(body):
        if ch in "({[":
            depth += 1
        elif ch in ")}]":
            depth -= 1
        elif depth == 0 and body.startswith("return", i) and (i == 0 or not body[i - 1].isalnum()):
            returns.append(i)
    if len(returns) != 1 or re.search(r"(?:^|[;{}\s])(?:if|for|while|switch)\s*\(", _top_level(body)):
        return None
    rest = body[returns[0] + len("return"):]
    depth = 0
    for i, ch in enumerate(rest):
        if ch in "({[":
            depth += 1
        elif ch in ")}]":
            depth -= 1
        elif ch == ";" and depth == 0:
            return rest[:i]
    return None


def _top_level(body):
    """The text of a block with its nested brackets blanked."""
    out, depth = [], 0
    for ch in body:
        if ch in "({[":
            depth += 1
            out.append(ch if depth == 1 else " ")
        elif ch in ")}]":
            depth -= 1
            out.append(ch if depth == 0 else " ")
        else:
            out.append(ch if depth == 0 else " ")
    return "".join(out)


def _kleene(expr, state):
    """True, False or None (either) for a C++ condition of &&, ||, ! and brackets, where only the
    strength comparisons are known for the (level, class) state and every other term may be either.
    Raises ValueError on a form it does not read (a ternary, a strength read inside a call)."""
    tokens, i = [], 0
    while i < len(expr):
        if expr[i].isspace():
            i += 1
        elif expr.startswith("&&", i) or expr.startswith("||", i):
            tokens.append(expr[i:i + 2])
            i += 2
        elif expr[i] == "!" and not expr.startswith("!=", i):
            tokens.append("!")
            i += 1
        elif expr[i] == "(" and not re.search(r"[\w\]>]\s*$", expr[:i]):
            tokens.append("(")
            i += 1
        elif expr[i] == ")":
            tokens.append(")")
            i += 1
        else:
            j, depth = i, 0
            while j < len(expr):
                if depth == 0 and (expr.startswith("&&", j) or expr.startswith("||", j) or expr[j] == ")" or
                                   (expr[j] == "!" and not expr.startswith("!=", j))):
                    break
                if expr[j] in "({[":
                    depth += 1
                elif expr[j] in ")}]":
                    depth -= 1
                j += 1
            atom = expr[i:j]
            if atom.strip():
                tokens.append(("atom", atom))
            i = j
    level, cls = state

    def atom_value(a):
        m = STRENGTH_ATOM.match(a)
        if m:
            v = level if re.match(LEVEL, m.group(1)) else cls
            return OPS[m.group(2)](v, int(m.group(3)))
        if re.search(rf"{LEVEL}|{CLASS}|\?", a):
            raise ValueError(a)
        return None

    pos = 0

    def primary():
        nonlocal pos
        t = tokens[pos]
        pos += 1
        if t == "!":
            v = primary()
            return None if v is None else not v
        if t == "(":
            v = disjunction()
            pos += 1  # ")"
            return v
        return atom_value(t[1])

    def conjunction():
        nonlocal pos
        v = primary()
        while pos < len(tokens) and tokens[pos] == "&&":
            pos += 1
            w = primary()
            v = False if v is False or w is False else None if v is None or w is None else True
        return v

    def disjunction():
        nonlocal pos
        v = conjunction()
        while pos < len(tokens) and tokens[pos] == "||":
            pos += 1
            w = conjunction()
            v = True if v is True or w is True else None if v is None or w is None else False
        return v

    v = disjunction()
    if pos != len(tokens):
        raise ValueError(expr)
    return v


def strength_range(entry, test):
    """The (level, class) states a rule's condition admits, read from its entry; when its condition
    is not one expression, the states every strength comparison of the test admits at once."""
    expr = _lambda_expression(entry)
    if expr is not None and re.search(rf"{LEVEL}|{CLASS}", expr):
        try:
            return [s for s in STATES if _kleene(expr, s) is not False]
        except (ValueError, IndexError):
            pass
    admitted = list(STATES)
    for m in re.finditer(rf"({LEVEL}|{CLASS})\s*(<=|>=|==|!=|<|>)\s*(\d)", test):
        by_level = re.match(LEVEL, m.group(1))
        admitted = [s for s in admitted if OPS[m.group(2)](s[0] if by_level else s[1], int(m.group(3)))]
    return admitted


def rule_states(rule):
    """The states any of a rule's entries admits."""
    admitted = set()
    for entry in rule.entries:
        admitted.update(strength_range(entry, rule.test))
    return [s for s in STATES if s in admitted]


def range_sides(states):
    """The sides of the classes a range admits: strong, weak, and 平和 for the balanced class."""
    return {DEGREE_SIDE[c] or "平和" for _, c in states}


def sex_side(test):
    """'male' or 'female' when a rule's test reads one sex only (not when it picks a text by the sex)."""
    if re.search(r"Male\(\)\s*\?", test):
        return None
    female = re.search(r"Female\(\)|!\s*\w*\.?Male\(\)|IsMale\s*==\s*0", test)
    male = re.search(r"(?<![!\w])(?:\w+\.)?Male\(\)|IsMale\s*!=\s*0", test)
    return "female" if female and not male else "male" if male and not female else None


# A spouse of one sex, as our texts name one: a man's wife (妻, 老婆, 太太, 娘子, 夫人, 内人, 媳妇, 内助, 妾,
# 偏房 and 续弦, his wife's kin 岳父 岳母 丈人 丈母 妻舅, his marrying 娶 入赘), a woman's husband (夫, 丈夫,
# 老公, 夫君, 郎君, 相公, 官人, her husband's kin 公婆 婆婆 小叔 小姑 妯娌, her marrying 嫁 出阁 于归, her
# widowhood 守寡 寡妇). 夫 of 功夫, 大夫, 农夫, 姐夫, 夫妻, 夫妇 … is none, nor 媳 of 婆媳 (a saying both sexes
# say) and 嫁 of 为他人作嫁 (to toil for others).
_MALE = (r"(?<!夫)妻(?!子女)|娶|贤惠|内助|(?<!婆)媳|老婆|太太|娘子|夫人|内人|贱内|拙荆|浑家|(?<!婢)妾|偏房|续弦|继室|"
         r"正室|侧室|发妻|糟糠|岳父|岳母|岳家|丈人|丈母|妻舅|小舅子|连襟|惧内|红颜|情妇|女友|女朋友|新郎|入赘|赘婿|"
         r"倒插门|鳏|婆娘|舅子|小姨子|姨妹|原配|内子|内眷|贤内助")
_FEMALE = (r"(?<![功工大农渔屠丈匹懦车樵挑纤船马凡士鳏姐妹])夫(?![妻何人妇子唱])|(?<!大)丈夫|(?<!作)嫁|出阁|于归|贤妻良母|"
           r"老公|郎君|情郎|相公|公婆|(?<!外)婆婆|(?<!外)婆家|小叔子?|小姑子?(?!娘)|大伯子|妯娌|男友|男朋友|新娘|"
           r"填房|守寡|寡妇|孀|招婿|招赘|良人|翁姑|外子|夫君|(?<![做当为作升贵高])官人(?!有?(?:提升|升迁|升职|晋升|仕))|夫婿|拙夫")
# The dictionary's words of one sex (主妇, 内兄, 迎亲 | 再醮 …) that the lists above do not hold.
_MALE += "".join("|" + re.escape(w) for w, k in sorted(DICTIONARY.items(), key=lambda x: -len(x[0]))
                 if k == "male" and not re.search(_MALE, w))
_FEMALE += "".join("|" + re.escape(w) for w, k in sorted(DICTIONARY.items(), key=lambda x: -len(x[0]))
                   if k == "female" and not re.search(_FEMALE, w))
MALE_WORDS = re.compile(_MALE)
FEMALE_WORDS = re.compile(_FEMALE)


# ---- strength -------------------------------------------------------------------------

# The day master's strength in the words our texts use for it, read by its parts rather than by listed
# phrases:
# - a subject: the day master by any of its names (日主, 日元, 日干, 身主, 命主, 元神, 身 …), or the chart
#   that stands for it (此造, 此命, 本造 …), the two chained (此造日主, 命局之身);
# - what it holds of itself, between the subject and the state (之根气, 本身, 之势, 之力量 …), where it
#   stands (局中) and a cause ending in 而 (日元泄气而转弱, 日主见杀而弱);
# - degrees and copulas (稍, 太, 甚, 可谓, 实属 …), then an optional negation in any of its forms (不, 并非,
#   不可谓, 算不上, 难言 …: 日主不弱 states "strong or 平和"; 不太旺, 未必弱, 并非十分衰弱 hedge and state nothing);
# - a state (旺 强 旺相 旺盛 有力 得势 … | 弱 衰 虚 轻 无力 无气 孤弱 失势 …; 势孤, 力薄 by what they hold).
# The measure of it (能任财, 不能任财, 难胜官杀); the follow (弃命从财, 舍命从财, 此造从杀, 只得从财,
# 以从弱看: weak; 从旺, 从强: strong), unless negated (不能弃命从财). 身财两停, 身杀俱旺 state a strong day
# master; 中和, 平和 and 不旺不弱 the balanced one.
# Not read as a verdict: a growth phase (日主临衰, 日主帝旺), a root or the season (日主有根, 日元失令),
# a hedge, both sides at once (身之强弱, 旺衰), and the body's health (身体, 身心, 身健).
_ADV = (r"(?:稍微|稍|略微|略|偏于|偏向|偏|较为|较|比较|颇为|颇显|颇|太过|太|过于|过度|过分|过|极其|极为|极|甚为|甚|"
        r"很|十分|非常|异常|特别|格外|尤为|尤其|尤|相当|最|更加|更|又|亦|也|尚且|尚|且|自然|自|已经|已然|已|"
        r"本来|本已|本就|本|乃|实在|实属|实|确实|确|略显|稍显|显然|显|仍然|仍|犹|还|都|均|皆|显得|明显|转而|转|"
        r"渐渐|渐趋|渐|日渐|日趋|趋于|变得|愈发|愈加|愈|益|乘|当|反而|反|却|而|必然|必|因而|故|虽然|虽|固然|"
        r"可谓|堪称|称得上|算得上|算是|属于|属|是|为|可说|可算|可以说|委实|终究|终|总归|总|绝对|处于|处在|处|呈现|呈|"
        r"显出|现出|已呈|一派|丝毫|一点|略嫌|稍嫌|不免|未免|难免|其实|实则|本是|原本|依然|依旧|仍旧|毕竟|到底|究竟)")
# A negation, composed as our texts compose it: an opening (并, 绝, 亦 …), the word (不, 非, 未, 无), a modal
# (可, 能, 得, 至于 …) and a verb of saying or reckoning (谓, 言, 算, 称, 视为 …); or 算不上, 难言.
_NEG = (r"(?:(?:并|绝|决|毫|实|亦|也|却|又|既|已|尚|倒|殊|然)?(?:不|非|未|无|没有|没)"
        r"(?:可以|可|能够|能|得|应|宜|会|曾|至于|至|致|见得?|显|算|属|够|是|为|再)?"
        r"(?:谓之|谓|言|说|称|算|视为|视作|以为|论|作|当)?(?:为|作|是|得)?"
        r"|(?:说|谈|称|算|论)(?:不上|不得)|难(?:以言|言|谓|称|说)|岂(?:可|能|得)?(?:谓|言|说|算|称)?为?)")
# A negation of a negation states what it negates twice: 日元未尝不旺, 日主并非不弱, 日干不是不旺 (未必不 hedges).
_DOUBLE_NEG = (r"(?:未尝|未始|未曾|并非|并不是|绝非|决非|非|不是|不可谓|不能说|不能谓|不可说|难说|无|莫|岂非|岂是|何尝|"
               r"何曾)(?:不|无)")
# A negation or a word that only softens: 不太旺, 未必弱, 或许偏弱 are neither side.
_HEDGE = (r"(?:不太|不甚|不很|不十分|不过于|不算太|不致太|不怎么|不那么|未必不|未必|未见得|不一定|不见得|或许|也许|可能|"
          r"或|恐|似乎|似|好像|大概)")
# Degrees that, after a negation, turn it into a hedge (并非十分衰弱).
_NEG_DEGREE = re.compile(r"太|甚|很|十分|过于|极|特别|非常|相当|过分|格外")
_PROP = (r"(?:本身|自身|根气|根基|根底|元气|气势|本气|底气|底子|气力|力量|力道|能量|势力|身势|身力|身|气|力|势|根)")
_QUAL = rf"(?:[之的]?{_PROP})?"
_STRONG_STATE = (r"(?:旺相|强旺|健旺|旺盛|强健|强盛|强悍|刚强|刚健|强|乘旺|当旺|过旺|偏旺|极旺|旺(?![衰弱])|盛|炽|亢|"
                 r"有力|得力|有气|有余|充足|充沛|坚实|雄厚|太过|得势|得地)(?![衰弱])")
_WEAK_STATE = (r"(?:衰弱|虚弱|柔弱|困弱|孱弱|薄弱|单薄|软弱|羸弱|虚浮|衰微|微弱|衰败|衰竭|衰颓|枯弱|枯槁|孤弱|"
               r"孤立|弱|衰(?!旺)|虚(?!心)|薄|柔|无力|乏力|少力|无气|失势|不足|不及|不振|轻|竭|休囚|无依|无援|无靠|无助|"
               r"(?<=[势力气])(?:孤|单|微|寡|穷))")
_PAIR = r"(?:财|官|杀|印|食|伤)?(?:两|俱|皆|并|同)?"
# 身 of 修身, 出身, 终身 … is not the day master, nor 身 after a verb done to it (克身太过, 生身有力).
_BODY = (r"(?<![修出终全立安本自伤护健强翻动起亲献单贴替纵随置脱上下半卖投容栖藏一切浑周满挺孤只侧分转化搜防保养"
         r"攻克生扶帮助泄耗伐制])身")
_MASTER = r"(?:日主|日元|日干|身主|命主|日身|元神|己身)"
# The chart that stands for its day master: alone (此造太弱) or before the day master (此造身旺, 此命日主).
_CHART_ALONE = r"(?:此造|此命|本造|该造|命造|此局|该命|斯造)"
_CHART = rf"(?:{_CHART_ALONE}|原局|命局|八字|四柱|全局|局中|命中)(?:之|中|的|内)?"
_WHERE = r"(?:(?:于|在)?(?:局中|命局中|原局中?|柱中|四柱之?中|八字之?中))?"
_SUBJECT = (rf"(?:{_CHART})?(?:{_MASTER}(?:(?:[之的与和及、])?{_PROP}){{0,3}}|{_BODY}{_QUAL})|"
            rf"{_CHART_ALONE}(?:[之的]?{_PROP})?")
# A cause between the subject and its state: 日元泄气而转弱, 日主见杀而弱 (no other subject in it).
_CAUSE = r"(?:[^\W\d_a-zA-Z，。；：、！？（）()]{1,4}?(?:而|以致|致|遂))?"
_STATE_AFTER = r"(?!地|之地|之乡|乡|运|之运|方|之时|相|于|之(?![造命极象态势相])|体|健|壮)"
# What a chart follows: 从财, 从杀, 从儿, 从势 (a weak day master), 从旺, 从强 (a strong one).
_FOLLOWS = r"(?:官杀|食伤|财|杀|煞|官|儿|其势|势|众|弱|旺|强)"
# What the day master is said to bear or withstand (能任财, 难敌七杀, 可敌丙火七杀, 能敌时上七杀).
_CAP_OBJECT = (rf"(?:时上|月上|年上|坐下)?(?:[{''.join(STEMS)}][{''.join(ELEMENTS)}]?)?"
               r"(?:七杀|偏官|官杀|财官|财杀|财星|官星|偏财|正财|正官|重财|财|官(?!职)|杀|煞|之|其)")
_FOLLOW_VERB = r"(?:只得|只能|只好|只可|只宜|唯有|惟有|不得不|须|宜|当|乃|而|则|即|便|已|遂|终)"
_STATEMENT = re.compile(
    rf"(?P<balanced>(?:{_CHART})?{_MASTER}{_QUAL}{_ADV}{{0,2}}(?:中和|平和|不旺不弱|不强不弱|"
    rf"不偏不倚)|强弱适中|旺衰适中|不旺不弱|不强不弱)"
    rf"|(?P<follow>(?:弃|舍)(?:命|身|己)(?:而|以)?(?:相|去)?从(?!{_FOLLOWS}?格)(?P<fobj1>{_FOLLOWS})?"
    rf"|(?:{_SUBJECT}){_ADV}{{0,2}}{_FOLLOW_VERB}?从(?P<fobj2>{_FOLLOWS})(?![格务事经政商业军医教艺文学])"
    rf"|(?:以|作|按|当作|视作|视为|论作)(?:弃命)?从(?P<fobj3>{_FOLLOWS})格?(?:而论|来看|论|看|取)"
    rf"|(?:只得|只能|只好|唯有|惟有|不得不)从(?P<fobj4>{_FOLLOWS})(?![格务事经政商业军医教艺文学])"
    rf"|(?:(?:格|局)成|(?:成为|成|入|属|化为)(?=(?:弃命)?从{_FOLLOWS}(?:格|之格|之局|之象)))(?:弃命)?"
    rf"从(?P<fobj5>{_FOLLOWS}))"
    rf"|(?P<subject>{_SUBJECT}){_WHERE}{_CAUSE}{_ADV}{{0,3}}"
    rf"(?:(?P<hedge>{_HEDGE}){_ADV}{{0,2}}|(?P<dneg>{_DOUBLE_NEG}){_ADV}{{0,2}}|(?P<neg>{_NEG})(?P<negadv>{_ADV}{{0,2}}))?"
    rf"(?:(?P<strong>{_STRONG_STATE})|(?P<weak>{_WEAK_STATE})){_STATE_AFTER}"
    rf"|(?P<pair>{_BODY}{_PAIR}(?:(?P<pstrong>旺|强|停)|(?P<pweak>弱|衰))){_STATE_AFTER}"
    rf"|(?P<pair2>{_MASTER}(?:与|和|及|同)(?:财星|官星|官杀|七杀|印星|食伤|财|官|杀|印)(?:皆|俱|均|都|并|两|同)?"
    rf"{_ADV}{{0,2}}(?:(?P<p2strong>{_STRONG_STATE})|(?P<p2weak>{_WEAK_STATE}))){_STATE_AFTER}"
    rf"|(?P<wcap>(?:不能|未能|难以|难|不足以|无力|不堪|不可|无法)(?:胜任|担当|承担|承受|任|胜|担|当|敌|抗)"
    rf"{_CAP_OBJECT})"
    rf"|(?P<wcap2>不胜(?:财|官|杀|夫|其)|任(?:财|官|杀)不起)"
    rf"|(?P<wcap3>(?:{_BODY}|财星|官星|七杀|财|官|杀)(?:亦|更|则|自)?(?:难以|难|不堪|不能|无力)"
    rf"(?:胜任|担当|承担|承受|任|胜|担|当|敌|抗)(?=[，。；、）)]|$))"
    rf"|(?P<scap>(?:力能|足以|足能|能|可以|可|堪)(?:胜任|担当|承担|承受|任|胜|担|敌|抗){_CAP_OBJECT})"
    rf"|{_ADV}{{0,2}}(?:(?P<rstrong>{_STRONG_STATE})|(?P<rweak>{_WEAK_STATE}))(?:极|甚|至极)?[之的]{_MASTER}")
# A follow that is denied (不能弃命从财, 未可从财) states nothing.
_FOLLOW_DENIED = re.compile(r"(?:不|未|非|难|无法|岂|莫)[能可以肯得宜]?$")
SIDES = {"strong": {"strong"}, "weak": {"weak"}, "not strong": {"weak", "平和"}, "not weak": {"strong", "平和"},
         "balanced": {"平和"}}
# 如 opens a condition at the head of its clause (如身弱, 但如…); after a claim it compares (日主衰弱如风中残烛).
IF_LIKE = r"(?:^|(?<=[若假倘但而然且]))如(?![同此何今意愿常实])"
CONDITION = re.compile(IF_LIKE + r"|则|者|若|倘|须|需|方|之人|一旦|假如|假使|即便|纵|遇|逢|喜|忌|怕|时$|"
                       r"或(?:太|过|偏|稍)?(?:旺|强|弱|衰)")
# A claim followed at once by one of these is the condition of what follows (身弱时, 身旺遇财, 身弱亦得…).
CONDITION_AFTER = "时遇逢喜忌怕亦也"
# What follows a claim that heads its clause as the condition of what it brings: 身强可…, 身弱宜…, 身旺者…
_BRINGS = "可宜能则便就当应须需多易反方者时亦也主必忌喜怕要得"
# What may open a clause before the claim that heads it: 若身旺…, 男命身强…
_CLAUSE_OPENING = re.compile(r"(?:[若如而但然且惟唯其凡故]|男命|女命)*")


def _stated(m):
    """What a statement states of the day master: strong, weak, not strong, not weak, balanced; None when
    it only hedges."""
    if m.group("balanced"):
        return "balanced"
    if m.group("follow"):
        side = next((m.group(g) for g in ("fobj1", "fobj2", "fobj3", "fobj4", "fobj5") if m.group(g)), "")
        if side == "儿":
            return None  # 从儿 follows the output, whatever the day master's strength
        return "strong" if side in ("旺", "强") else "weak"
    if m.group("wcap") or m.group("wcap2") or m.group("wcap3"):
        return "weak"
    if m.group("scap") or m.group("rstrong"):
        return "strong"
    if m.group("rweak"):
        return "weak"
    if m.group("pair"):
        return "strong" if m.group("pstrong") else "weak"
    if m.group("pair2"):
        return "strong" if m.group("p2strong") else "weak"
    if m.group("hedge"):
        return None
    side = "strong" if m.group("strong") else "weak"
    if m.group("neg"):
        return None if _NEG_DEGREE.search(m.group("negadv") or "") else "not " + side
    return side


def strength_claims(t):
    """(words, clause, conditional, what it states) for every strength statement of a text, read clause by
    clause. A claim is a condition when its clause says so (则, 者, 若, 喜 …), when it is followed at once by
    what it conditions (身弱时, 身弱亦…), when its clause holds both sides (身强身弱皆…), or when it heads
    its clause beside an opposite claim that heads another clause of the sentence in the same way, each
    followed at once by what it brings (身强可掌威权，身弱宜忍耐; not 日主衰弱而财旺，身强则…). A claim that stands alone in its clause is stated
    outright, whatever conditions other clauses hold (女命日主衰弱，…；身旺者尤须留意)."""
    return [(c.group(0), clause, conditional, stated) for c, clause, conditional, stated, _, _ in read_claims(t.text)]


@functools.lru_cache(maxsize=None)
def read_claims(text):
    """The claims of strength_claims with where they stand: (match, clause, conditional, what it states,
    the side it lies on, the offset of its sentence in the text)."""
    found = []
    at = 0
    for sentence in re.split(r"[。！？\n]", text):
        offset, at = at, at + len(sentence) + 1
        claims = []
        for c in _STATEMENT.finditer(sentence):
            stated = _stated(c)
            if stated is None:
                continue
            if c.group("follow") and _FOLLOW_DENIED.search(sentence[max(0, c.start() - 3):c.start()]):
                continue
            start = max(sentence.rfind(ch, 0, c.start()) for ch in "，；：、（(") + 1
            ends = [i for i in (sentence.find(ch, c.end()) for ch in "，；：、）)") if i >= 0]
            end = min(ends) if ends else len(sentence)
            heads = (_CLAUSE_OPENING.fullmatch(sentence[start:c.start()]) is not None and c.end() < end and
                     sentence[c.end()] in _BRINGS)
            side = None if stated == "balanced" else "strong" if stated in ("strong", "not weak") else "weak"
            claims.append((c, stated, start, end, heads, side))
        for c, stated, start, end, heads, side in claims:
            clause = sentence[start:end]
            before = sentence[max(0, c.start() - 3):c.start()]
            both = any(o[5] not in (None, side) for o in claims if o[2] == start)
            paired = heads and side and any(o[4] and o[5] not in (None, side) for o in claims if o[2] != start)
            conditional = (both or paired or CONDITION.search(clause) or
                           sentence[c.end():c.end() + 1] in CONDITION_AFTER and c.end() < len(sentence) or
                           re.search(r"需$|须$|要$|使$|\($|（$", before))
            found.append((c, clause, bool(conditional), stated, side, offset))
    return found

# ---- sex ------------------------------------------------------------------------------

SEX_WORD = re.compile(f"{_MALE}|{_FEMALE}")
# Words that may speak of the woman or the man herself (女命…妾命, 红颜薄命, 为豪家正室, 女命贤惠): any sex
# named will do, and a bank read by one sex may use them of its own.
SELF_WORDS = re.compile(r"妾|红颜|情妇|偏房|侧室|正室|原配|发妻|糟糠|填房|继室|贤惠|新娘|新郎|入赘|赘婿|倒插门|鳏|守寡|寡妇|孀")
# A sentence names the sex it speaks to: 男命, 女命, 男子, 女性, 乾造, 坤造 … (not 子女, 儿女, 孙女, 之女);
# 男女 names both.
MALE_NAMED = re.compile(r"男女|男命|男子|男人|男性|男士|男方|男儿|乾造|乾命|(?<![子儿孙生])男(?![孩婴童丁])")
FEMALE_NAMED = re.compile(r"男女|女命|女子|女人|女性|女士|女方|坤造|坤命|"
                          r"(?<![子儿孙侄闺美少妇男之生长次幼])女(?![儿孩婴童色婿])")


def parents_spouse(head):
    """Whether the spouse word after head is a parent's: a parent (父, 母, 祖) named before it in its clause,
    or in a clause that the following ones go on with (祖母或为双胞胎所生，或有再嫁之事), with nothing done
    to the parent in between (克父克妻 is the native's wife)."""
    m = re.search(r"(?:父|母|祖)(?!.*(?:父|母|祖))", head)
    if not m:
        return False
    between = head[m.end():]
    if re.search(r"[克刑伤损害妨；：]", between):
        return False
    return all(re.match(r"[或多必亦又且并再]", part) for part in re.split(r"[，、]", between)[1:])


def sex_of_key(t):
    if t.bank in SEX_BANKS:
        return SEX_BANKS[t.bank]
    if t.bank == "strings":
        for lo, hi, sex in SEX_STRINGS:
            if lo <= t.key <= hi:
                return sex
    return None

# ---- names ----------------------------------------------------------------------------

S = "[" + "".join(STEMS) + "]"
B = "[" + "".join(BRANCHES) + "]"
E = "[" + "".join(ELEMENTS) + "]"
TG = "|".join(TEN_GODS)
# The other names of three ten gods.
ALIASES = {"枭神": "偏印", "偏官": "七杀", "印绶": "正印", "杀": "七杀", "枭": "偏印"}
ALIAS = "|".join(ALIASES)
PH = "|".join(sorted(PHASES, key=len, reverse=True))


def reference_stem(t):
    """The stem the text's ten gods are seen from, when the key gives one."""
    if t.bank == "SANMING":
        return STEM_NO[t.text[0]]
    if t.bank == "strings" and 8600 <= t.key <= 9199:
        return (t.key - 8600) // 60
    if t.bank == "strings" and 9200 <= t.key <= 9299:
        return (t.key - 9200) // 10
    return None


def key_pillar(t):
    """The pillar a text is keyed by (year pillar, day pillar), or None."""
    if t.bank in ("JIAZIDUAN", "YIZHU") and t.key is not None:
        return int(t.key)
    if t.bank == "strings" and 1100 <= t.key <= 1159:
        return t.key - 1100
    if t.bank == "strings" and (9300 <= t.key <= 9359 or 9400 <= t.key <= 9459):
        return (t.key - (9299 if t.key < 9400 else 9399)) % 60
    return None


# The short names of the growth phases (庚金旺于酉, 壬水墓于辰) and the other names of 墓 and 羊刃.
_PHASE_SHORT = {"旺": "帝旺", "库": "墓", "浴": "沐浴", "冠": "冠带", "生": "长生"}
_NAME = (f"(?P<name>{TG}|{ALIAS}|{PH}|(?:天乙)?贵人|羊刃|刃|禄(?!神)|(?<=[{''.join(STEMS)}{''.join(ELEMENTS)}])"
         f"(?:旺|库|浴|冠)(?=于|在)|(?:比劫|食伤|官杀|财星|官星|印星|财|才|官|印)(?=[，。；、：！？）)\\s]|$|而|也|者))")
_X = f"(?P<x>{S}|{B})(?:{E})?"
_REF = f"(?P<ref>{S})(?:{E})?(?:日主|日元|日干|日)?"
_NAMING_FORMS = [
    re.compile(f"(?<![{''.join(STEMS)}]){_X}(?:为|是|乃|即)其?{_REF}(?:之|的)?{_NAME}"),
    re.compile(f"(?<![{''.join(STEMS)}{''.join(BRANCHES)}]){_REF}(?:以|用|取|见|逢|遇|得|视|看|临|坐|居|处|至|到|落|在)"
               f"{_X}(?:(?:[，,])?(?:是为|即为|乃为|则为|而为|为|作|是|乃|即))?其?(?:之)?{_NAME}"),
    re.compile(f"(?<![{''.join(STEMS)}{''.join(BRANCHES)}]){_REF}(?:之|的){_NAME}(?:星)?(?:在|于|居|为|是|乃|即)"
               f"{_X}(?![{''.join(BRANCHES)}月日时年])"),
    re.compile(f"(?<![{''.join(STEMS)}{''.join(BRANCHES)}]){_REF}(?:之|的)?(?={PH}|贵人|天乙|羊刃|刃|禄|旺|库|浴|冠)"
               f"{_NAME}(?:星)?(?:在|于|居|为|是|乃|即|到|归|临|落)"
               f"{_X}(?![{''.join(BRANCHES)}月日时年])"),
    # A phase reached: 甲木至午而死, 丙火行至酉地而死, 乙木到亥而生.
    re.compile(f"(?<![{''.join(STEMS)}{''.join(BRANCHES)}]){_REF}(?:行|运|流)?(?:至|到|入|临|逢|遇|居|处|落)于?{_X}"
               f"(?:之?地|之乡|乡|宫|方)?(?:而|则|即|便|乃)(?:为|入|成)?"
               f"(?P<name>长生|沐浴|冠带|临官|帝旺|死|绝|病|墓|库|胎|养|生(?![于在]))"),
]
# A stem named as the one the ten gods of a passage are seen from, apart from what it names: 以甲日论, 就
# 甲木而言, 对庚金来说, 甲木日主， …; what follows in the text is seen from it (以甲日论，辛为七杀，午为伤官).
_STEM_TAKEN = re.compile(
    f"(?:以|就|对于|对|于|凡|论|若以|若论|拿|按|取)(?P<ref>{S})(?:{E})?(?:{B})?(?:日主|日元|日干|日柱|日)?(?:生人)?"
    f"(?:而论|而言|来说|来论|来看|为例|论|言|看|(?:为|作)(?:日主|日元|日干)|(?=[，：；]))"
    f"|(?:日主|日元|日干)(?:为|是|属)(?P<ref3>{S})"
    f"|(?<![{''.join(STEMS)}{''.join(BRANCHES)}])(?P<ref2>{S})(?:{E})?(?:{B})?(?:日主|日元|日干|日)(?:生人|之人|所生)?"
    f"(?=[，：；]|以|见|逢|遇|得|视)")
# What a passage names without its stem: 辛为七杀, 见午为伤官, 其禄在寅, 七杀为庚 (the stem it is seen from
# named before, or given by the text's key).
# What a condition brings may be a fact of the tables (以丙火为日主，则壬水为七杀): read it whatever the condition.
_THEN = r"(?:则|即|便|那么|故|自然)?"
_NAMED_APART = [
    re.compile(f"(?:(?<=[，：；。、])|^){_THEN}(?:见|逢|遇|得|取|用|以)?{_X}"
               f"(?:即为|乃为|则为|便为|便是|就是|是为|即是|为|是|乃|即|作)(?:其|之)?{_NAME}"),
    re.compile(f"(?:(?<=[，：；。、])|^){_THEN}(?:其|之)?(?P<name>{TG}|{ALIAS}|禄(?!神)|羊刃|(?:天乙)?贵人)(?:星)?"
               f"(?:为|是|乃|即|在|于){_X}(?![{''.join(BRANCHES)}月日时年])"),
]
# A ten god, then the stem it names (七杀庚金透出, 正官辛金).
_GOD_THEN_STEM = re.compile(f"(?P<name>{TG})(?:星)?(?P<x>{S})(?:{E})?(?![{''.join(BRANCHES)}])")


# A group named short (甲以己为财, 丁以壬为官): 财 the two wealth gods, 官 正官 or 七杀 …
_GROUP_SHORT = {"比劫": 0, "食伤": 1, "财": 2, "才": 2, "财星": 2, "官": 3, "官杀": 3, "官星": 3, "印": 4, "印星": 4}


def stem_sees(ref, x, named):
    """None when stem ref names stem or branch x as it should (a ten god or its group, a growth phase, 禄,
    羊刃, the noble), the engine's name when it does not, "" when the name says nothing of x."""
    named = ALIASES.get(named, named)
    named = _PHASE_SHORT.get(named, named)
    if named in _GROUP_SHORT:
        g = ten_god(ref, STEM_NO[x] if x in STEM_NO else MAIN_QI[BRANCH_NO[x]])
        return None if g // 2 == _GROUP_SHORT[named] else f"engine: {TEN_GODS[g]}"
    if named in TEN_GODS:
        g = TEN_GODS[ten_god(ref, STEM_NO[x] if x in STEM_NO else MAIN_QI[BRANCH_NO[x]])]
        return None if g == named else f"engine: {g}"
    if x not in BRANCH_NO:
        return ""
    if named in PHASES:
        ph = PHASES[phase(ref, BRANCH_NO[x])]
        return None if ph == named else f"engine: {ph}"
    if named == "禄":
        return None if x in LU[ref] else f"禄 of {STEMS[ref]} is {''.join(b for b in BRANCHES if b in LU[ref])}"
    if named in ("羊刃", "刃"):
        return None if x in ANY_BLADE[ref] else \
            f"羊刃 of {STEMS[ref]} is {''.join(b for b in BRANCHES if b in ANY_BLADE[ref])}"
    if named.endswith("贵人"):
        return None if x in NOBLE[ref] else f"天乙 of {STEMS[ref]} is {noble_names(ref)}"
    return ""


def name_claims(t):
    """(claim, verdict or None when it agrees) for every star, ten god, phase and nayin named."""
    out = []
    text = t.text
    for m in re.finditer(f"({S})临({B})为({PH})", text):
        s, b = STEM_NO[m.group(1)], BRANCH_NO[m.group(2)]
        ok = PHASES[phase(s, b)] == m.group(3)
        out.append((m.group(0), None if ok else f"engine: {PHASES[phase(s, b)]}"))
        line = text[m.start():text.find("\n", m.start()) if "\n" in text[m.start():] else len(text)]
        if "逢天乙贵人" in line:
            out.append((m.group(0) + "…逢天乙贵人", None if m.group(2) in NOBLE[s] else
                        f"天乙 of {m.group(1)} is {noble_names(s)}"))
        lu = re.search(f"逢({S})禄", line)
        if lu:
            out.append((m.group(0) + "…" + lu.group(0), None if m.group(2) in LU[STEM_NO[lu.group(1)]] else "not the 禄"))
        if "逢羊刃" in line:
            out.append((m.group(0) + "…逢羊刃", None if m.group(2) in BLADE[s] else "not the 羊刃"))
    # A stem or a branch named as a ten god, growth phase, 禄, 羊刃 or noble of a stem, in any of the
    # forms our texts use: 午为庚之七杀 (a branch by its main qi), 申为壬水长生, 寅为甲日之禄 (the named one
    # first); 甲木以子水为偏印, 甲日见庚为七杀, 乙木临午为长生之地, 丙火见子水正官 (the stem first, then the
    # named one); 甲木之禄在寅, 乙木死于午, 庚金旺于酉, 丙之七杀为壬 (the stem, the name, then the named one).
    seen = set()
    for form in _NAMING_FORMS:
        for m in form.finditer(text):
            if m.span() in seen:
                continue
            seen.add(m.span())
            x, ref, named = m.group("x"), STEM_NO[m.group("ref")], m.group("name")
            fault = stem_sees(ref, x, named)
            if fault != "":
                out.append((m.group(0), fault))
    # What the text names apart from the stem it is seen from: the stem its key gives, or the one a
    # passage takes before it.
    taken = [(m.start(), STEM_NO[m.group("ref") or m.group("ref2") or m.group("ref3")])
             for m in _STEM_TAKEN.finditer(text)]
    default = reference_stem(t)
    apart = [m for form in _NAMED_APART for m in form.finditer(text)]
    if default is not None or taken:
        apart += list(_GOD_THEN_STEM.finditer(text))
    for m in sorted(apart, key=lambda m: m.start()):
        if any(a < m.end() and m.start() < b for a, b in seen):
            continue
        before = [r for at, r in taken if at < m.start()]
        ref = before[-1] if before else default
        if ref is None:
            continue
        seen.add(m.span())
        fault = stem_sees(ref, m.group("x"), m.group("name"))
        if fault != "":
            out.append((f"{STEMS[ref]}: {m.group(0)}", fault))
    if "天乙" in text:
        # The table as a saying gives it: 甲戊见丑未, 庚辛逢寅午 ...
        for m in re.finditer(f"({S}+)[见逢]({B}+)", text):
            for st in m.group(1):
                ok = set(m.group(2)) == NOBLE[STEM_NO[st]]
                out.append((f"天乙 {m.group(0)}", None if ok else f"天乙 of {st} is {noble_names(STEM_NO[st])}"))
    if t.bank == "SANMING":
        # The day stem, day branch (a pillar line) and hour of the line, from its opening.
        o = re.match(f"({S})({B})?日(?:生于)?({B})时", text)
        if o:
            day, hour = STEM_NO[o.group(1)], o.group(3)
            where = {"日": o.group(2), "时": hour}
            # 禄 and 羊刃 of the day stem at the hour or the day branch: 日禄归时, 时上建禄, 禄在时, 时逢羊刃, 日坐禄 …
            verb = r"(?:支|上|柱|下)?(?:逢|坐|见|带|有|临|值|为|落|得|是|乃)?"
            checks = [(rf"日禄归时|时归(?:\S)?禄|禄(?:在|归|居|临|落)于?时|{_P_HOUR}{verb}建?禄", "时", LU, "禄"),
                      (r"日坐(?:临官)?禄|坐禄而时|日(?:支|下)(?:为|是|逢|坐|见)?建?禄|禄(?:在|居|临|落)于?日支",
                       "日", LU, "禄"),
                      (rf"时坐刃|{_P_HOUR}{verb}羊刃|羊?刃(?:在|居|临|落)于?时", "时", ANY_BLADE, "羊刃"),
                      (r"日坐羊?刃|坐刃而时|日(?:支|下)(?:为|是|逢|坐|见)?羊刃|羊?刃(?:在|居|临|落)于?日支",
                       "日", ANY_BLADE, "羊刃")]
            for pattern, place, table, star in checks:
                for m in re.finditer(pattern, text[o.end():]):
                    b = where[place]
                    if b is None:
                        continue
                    out.append((f"{o.group(0)}: {m.group(0)}", None if b in table[day] else
                                f"{star} of {o.group(1)} is {''.join(x for x in BRANCHES if x in table[day])}"))
            # The day stem's growth phase at the day or the hour branch: 日坐长生, 日支临官, 时临帝旺, 长生在时.
            phases = [(rf"日(?:坐|支|下|临|处|居)(?:正|恰|适|又|乃)?(?:值|逢|临|处|居|为|是|坐)?于?({PH})", "日"),
                      (rf"{_P_HOUR}(?:支|上|柱|下)?(?:正|恰|适|又|乃)?(?:逢|坐|临|值|落|见|为|处|居|是)({PH})", "时"),
                      (rf"({PH})(?:之?地)?(?:在|于|临|居)时", "时")]
            for pattern, place in phases:
                for m in re.finditer(pattern, text[o.end():]):
                    b = where[place]
                    if b is None:
                        continue
                    ph = PHASES[phase(day, BRANCH_NO[b])]
                    out.append((f"{o.group(0)}: {m.group(0)}", None if ph == m.group(1) else f"engine: {ph}"))
    ref = reference_stem(t)
    if ref is not None:
        # A stem, optionally followed by its branch or element, then a ten god: the stem's ten god.
        for m in re.finditer(f"(?<![{''.join(STEMS)}{''.join(BRANCHES)}])({S})(?:{B}|{E})?({TG})", text):
            g = TEN_GODS[ten_god(ref, STEM_NO[m.group(1)])]
            out.append((f"{STEMS[ref]}: {m.group(0)}", None if g == m.group(2) else f"engine: {g}"))
        # A branch with its element, then a ten god: the ten god of the branch's main qi.
        for m in re.finditer(f"(?<![{''.join(STEMS)}])({B})({E})({TG})", text):
            g = TEN_GODS[ten_god(ref, MAIN_QI[BRANCH_NO[m.group(1)]])]
            out.append((f"{STEMS[ref]}: {m.group(0)}", None if g == m.group(3) else f"engine: {g}"))
    for m in re.finditer(f"({S}{B})(?:[，,]\\s*)?纳音(\\S\\S{E})", text):
        want = nayin(PILLARS.index(m.group(1)))
        out.append((m.group(0), None if want == m.group(2) else f"engine: {want}"))
    p = key_pillar(t)
    if p is not None:
        for m in re.finditer(f"(\\S\\S{E})命", text):
            if m.group(1) in NAYIN or any(sum(a != b for a, b in zip(m.group(1), n)) == 1 for n in NAYIN):
                out.append((f"{PILLARS[p]}: {m.group(0)}", None if m.group(1) == nayin(p) else f"engine: {nayin(p)}"))
    for m in re.finditer(f"纳音(\\S\\S{E})|(\\S\\S{E})命", text):
        w = m.group(1) or m.group(2)
        near = [n for n in NAYIN if n != w and n[0] == w[0] and n[2] == w[2] and w not in NAYIN]
        if near:
            out.append((m.group(0), f"misspelt nayin, engine: {near[0]}"))
    return out


# The ten gods and groups in the notation of the rule lists: constants, and numbers in the counts.
_TG_CODE = {"kPeer": 0, "BiJian": 0, "kRob": 1, "JieCai": 1, "kEating": 2, "ShiShen": 2, "kHurting": 3,
            "ShangGuan": 3, "kIndWealth": 4, "PianCai": 4, "kDirWealth": 5, "ZhengCai": 5, "kSeven": 6, "QiSha": 6,
            "kOfficer": 7, "ZhengGuan": 7, "kOwl": 8, "PianYin": 8, "kSeal": 9, "ZhengYin": 9}
_GROUP_CODE = {"gPeers": 0, "Peers": 0, "GPeers": 0, "kPeers": 0, "GBiJie": 0, "gOutput": 1, "Output": 1,
               "GOutput": 1, "GShiShang": 1, "gWealth": 2, "Wealth": 2, "GWealth": 2, "GCai": 2, "gPower": 3,
               "Officer": 3, "GOfficer": 3, "kPower": 3, "GGuanSha": 3, "gSeals": 4, "Seal": 4, "GSeal": 4,
               "kResource": 4, "GYin": 4}
# A ten god placed in a pillar, in any of the forms our texts use: 正官在时, 七杀居时, 偏财透于月干, 伤官坐
#日支 (the god first); 时上七杀, 时柱七杀, 年干伤官, 月支正印, 月透偏财, 时逢七杀, 日坐正财, 月令偏财 (the
# pillar first). 年, 月, 日, 时 of 流年, 正月, 今日, 此时, 身弱时 … are no pillar. A pillar with neither a
# part (干, 支, 柱, 上 …) nor a verb (月偏财) is not read.
_P_YEAR = r"(?<![流当今某每前去明往少幼青中晚早老童成一两三周长逐历多岁行])年"
_P_MONTH = r"(?<![岁正腊本每当数一两三个半满闰逐累年])月"
_P_DAY = r"(?<![今明昨每某当终一白生节假时逐])日(?![主元干身])"
_P_HOUR = r"(?:(?<![之此彼同其何少幼当及有平一随届弱旺衰强运小按准守应暂临即顿])时|(?<=临)时(?=[支干柱上]))"
_P_ANY = f"(?:{_P_YEAR}|{_P_MONTH}|{_P_DAY}|{_P_HOUR})"
_PLACED = re.compile(
    f"(?P<god1>{TG}|{ALIAS})星?(?:(?P<v1透>透出?|透露|出现|现|出|露)|(?P<v1坐>坐|藏|深藏|暗藏)|在|居|临|落|见|位|处)"
    f"(?:于|在)?(?P<p1>{_P_ANY})(?:(?P<s1>干|头)|(?P<b1>支|下|令)|柱|上|元)?|"
    f"(?P<god3>{TG}|{ALIAS})星?(?P<command>当令|司令|秉令|乘令|主令|得令|用事)|"
    f"(?:(?P<p2>{_P_ANY})(?:(?P<s2>干|头)|(?P<b2>支|下|令|建)|(?P<whole>柱|上|元|中|辰))?|(?P<below>[坐座]下)|"
    f"(?P<tigang>提纲))之?"
    f"(?P<verb>(?:所|之中|中|内|里|上|下)?(?:透出?|见|逢|有|带|为|(?P<v2坐>坐|所坐|藏有?|暗藏|深藏|所藏)|值|落|临|现|出|露|是|乃|遇)"
    f"|所|之中|中|内|里)?之?(?:一位|一点|一|两|二)?"
    f"(?P<god2>{TG}|{ALIAS})")


def placed(m):
    """(ten god, pillar 年 月 日 时, "stem" or "branch" or None for either) of a _PLACED match, or None when
    it names no place."""
    g = m.group("god1") or m.group("god2") or m.group("god3")
    if m.group("god3"):
        return ALIASES.get(g, g), "月", "branch"
    if m.group("god1"):
        pillar = m.group("p1")
        part = "stem" if m.group("s1") or m.group("v1透") else "branch" if m.group("b1") or m.group("v1坐") else None
    else:
        pillar = m.group("p2") or "日"
        if m.group("below") or m.group("tigang"):
            return ALIASES.get(g, g), "月" if m.group("tigang") else "日", "branch"
        if not (m.group("s2") or m.group("b2") or m.group("whole") or m.group("verb")):
            return None
        verb = m.group("verb") or ""
        part = ("stem" if m.group("s2") or "透" in verb else
                "branch" if m.group("b2") or m.group("v2坐") or "藏" in verb else None)
        # A god that 透 after its place (时上偏印透出, 月上正官透干) stands on the stem.
        if part is None and m.string.startswith("透", m.end()):
            part = "stem"
    return ALIASES.get(g, g), pillar, part


_PILLAR = {"年": "Y", "月": "M", "日": "D", "时": "H"}
# What a rule's test reads of one pillar: StemTG(H) == 7, Btg(f, M) == kOwl, StemIs(s.pillar, ZhengGuan),
# Grp(f, Y) == gWealth ...
_READ = re.compile(r"\b(StemTG|Tg|StemIs|StemGroup|Grp|StemIsGroup|BranchTG|Btg|BranchIs|BranchGroup|Bgrp|"
                   r"BranchIsGroup)\((?:f,\s*)?([\w.]+)\s*(?:\)\s*==\s*|,\s*)(\w+)")


def pillar_reads(test):
    """(pillar, or None in a pass over the pillars; "stem" or "branch"; "god" or "group"; its number) for
    every ten god or group a rule's test compares in one pillar."""
    reads = []
    for m in _READ.finditer(test):
        fn, where, value = m.groups()
        part = "stem" if fn.startswith(("Stem", "Tg", "Grp")) else "branch"
        group = "Group" in fn or fn in ("Grp", "Bgrp")
        if value.isdigit():
            v = int(value)
        elif group and value in _GROUP_CODE:
            v = _GROUP_CODE[value]
        elif not group and value in _TG_CODE:
            v = _TG_CODE[value]
        else:
            continue
        reads.append((where if where in ("Y", "M", "D", "H") else None, part, "group" if group else "god", v))
    return reads


def placed_ten_gods(t, rule):
    """(claim, verdict or None when it agrees) for a ten god the text places in a pillar: in the day-hour
    lines the hour stem's ten god, in a rule bank a ten god its rule reads."""
    out = []
    if t.bank == "SANMING":
        o = re.match(f"({S})({B})?日(?:生于)?({B})时", t.text)
        if not o:
            return out
        day = STEM_NO[o.group(1)]
        k = (BRANCH_NO[o.group(3)] - 1) % 12               # 子 = 0
        hour_stem = (((day - 1) % 10) % 5 * 2 + k) % 10 + 1  # 甲 = 1 .. 癸 = 10
        hour_stem %= 10
        # The hour pillar: its stem, or its branch by any of its hidden stems; the day pillar's branch
        # when the line names it (the day stem is the day master itself).
        stems = {"时": hour_stem}
        branches = {"时": HIDDEN[BRANCH_NO[o.group(3)]]}
        if o.group(2):
            branches["日"] = HIDDEN[BRANCH_NO[o.group(2)]]
        # The hour or day branch named by itself: 酉中七杀, 午中所藏正财.
        named_branch = {o.group(3): "时"}
        if o.group(2):
            named_branch[o.group(2)] = "日"
        matches = [(m, placed(m)) for m in _PLACED.finditer(t.text, o.end())]
        for m in re.finditer(f"({B})(?:之中|中|内)(?:所藏|暗藏|藏有|藏|所)?之?(?:一位|一点)?({TG}|{ALIAS})",
                             t.text[o.end():]):
            if m.group(1) in named_branch:
                g = m.group(2)
                matches.append((m, (ALIASES.get(g, g), named_branch[m.group(1)], "branch")))
        for m, p in matches:
            if p is None:
                continue
            if p[1] in ("年", "月"):
                # The line is read for every chart of its day and hour: the year and month are not its to name,
                # except as a condition (若月令七杀…, 月透正官者…).
                clause = re.split(r"[，。；：]", t.text[:m.start()])[-1] + re.split(r"[，。；：]", t.text[m.start():])[0]
                if not CONDITION.search(clause):
                    out.append((f"{o.group(0)}: {m.group(0)}", f"its key gives no {p[1]} pillar"))
                continue
            if p[1] not in branches:
                continue
            named, pillar, part = p
            can = ([stems[pillar]] if part != "branch" and pillar in stems else []) + \
                  (branches[pillar] if part != "stem" else [])
            if not can:
                continue
            gods = [TEN_GODS[ten_god(day, x)] for x in can]
            shown = f"{STEMS[hour_stem]}{o.group(3)}" if pillar == "时" else f"{o.group(1)}{o.group(2)}"
            out.append((f"{o.group(0)}: {m.group(0)} ({shown})",
                        None if named in gods else f"engine: {'、'.join(gods)}"))
        return out
    if rule is None:
        return out
    reads = pillar_reads(rule.entry)
    for m in _PLACED.finditer(t.text):
        p = placed(m)
        if p is None:
            continue
        named, where, part = TEN_GODS.index(p[0]), _PILLAR[p[1]], p[2]
        here = [r for r in reads if r[0] in (None, where) and part in (None, r[1])]
        if not here:
            continue
        if any(v == named if kind == "god" else v == named // 2 for _, _, kind, v in here):
            out.append((m.group(0), None))
        else:
            read = "、".join(TEN_GODS[v] if kind == "god" else GROUP_NAMES[v] for _, _, kind, v in here)
            out.append((m.group(0), f"its rule reads {read} there"))
    return out


GROUP_NAMES = ["比劫", "食伤", "财", "官杀", "印"]


def star_lists(all_texts):
    """The stars of the birth hours (1260..1271) and of the life palace (8230..8241) by branch."""
    hours, palace = {}, {}
    for t in all_texts:
        if t.bank != "strings":
            continue
        if 1260 <= t.key <= 1271:
            m = re.match(f"({B})时生人，命值(天.)星", t.text)
            if m:
                hours[m.group(1)] = m.group(2)
        if 8230 <= t.key <= 8241:
            m = re.match(f"命宫在({B})，为(天.)星", t.text)
            if m:
                palace[m.group(1)] = m.group(2)
    return hours, palace

# ---- the report -----------------------------------------------------------------------


def main():
    all_texts = texts()
    faults = []
    tally = defaultdict(Counter)

    def verdict(kind, t, claim, status):
        tally[kind][status] += 1
        if status.startswith("FAULT"):
            faults.append(f"{kind:8} {t.where}: {claim} -- {status}")
        if LIST:
            print(f"{kind:8} {status:42} {t.where}: {claim}")

    for fixed in sorted(FIXED - {t.text for t in all_texts if t.bank != "SOURCES"}):
        faults.append(f"{'fixed':8} {fixed} -- FAULT: a fixed wording that stands in no bank")
    for t in all_texts:
        if t.bank == "SOURCES":
            for claim, fault in name_claims(t):
                verdict("name", t, claim, "agrees with the engine" if fault is None else "FAULT: " + fault)
            continue
        rule = rule_test(t.bank, t.key)
        test = rule.test if rule else None
        for word, clause, conditional, claimed in strength_claims(claim_vocabulary.with_day_master(
                sys.modules[__name__], t)):
            if conditional:
                status = "conditional"
            elif t.text in FIXED:
                status = "fixed wording, kept as written"
            elif test is not None and STRENGTH_IN_CODE.search(test):
                sides = range_sides(rule_states(rule))
                status = ("outright, its rule reads the strength" if sides and sides <= SIDES[claimed] else
                          f"FAULT: says {claimed}, its rule admits {' and '.join(sorted(sides)) or 'neither'}")
            elif t.bank in RULE_SOURCES:
                status = "FAULT: outright, rule does not read it" if test is not None else \
                    "FAULT: outright, rule not found"
            else:
                status = "FAULT: outright in a text every chart of its key reads"
            verdict("strength", t, f"{word} 〔{clause}〕", status)
        for m in SEX_WORD.finditer(t.text):
            head = re.split(r"[。！？\n]", t.text[:m.start()])[-1]
            sentence = head + t.text[m.start():].split("。")[0]
            claimed = "female" if FEMALE_WORDS.fullmatch(m.group(0)) else "male"
            if "贤妻良母" in sentence:
                claimed = "female"  # the woman herself
            named = {"male"} if MALE_NAMED.search(sentence) else set()
            named |= {"female"} if FEMALE_NAMED.search(sentence) else set()
            keyed = sex_of_key(t)
            if keyed and claimed != keyed and not (SELF_WORDS.fullmatch(m.group(0)) or
                                                   MALE_WORDS.search(sentence.replace("贤妻良母", "")) and
                                                   FEMALE_WORDS.search(sentence) or parents_spouse(head)):
                status = f"FAULT: speaks to a {claimed} chart in a bank read by {keyed} charts"
            elif keyed:
                status = f"keyed by sex ({keyed})"
            elif t.text in FIXED:
                status = "fixed wording, kept as written"
            elif MALE_WORDS.search(sentence.replace("贤妻良母", "")) and FEMALE_WORDS.search(sentence):
                status = "names both spouses"
            elif parents_spouse(head):
                status = "a parent's spouse"
            elif claimed in named or named and SELF_WORDS.fullmatch(m.group(0)):
                status = "the sentence names the sex"
            elif named:
                status = f"FAULT: speaks to a {claimed} chart in a sentence of {' and '.join(sorted(named))} charts"
            elif test is not None and SEX_IN_CODE.search(test):
                side = sex_side(test)
                status = ("its rule reads the sex" if side in (None, claimed) else
                          f"FAULT: speaks to a {claimed} chart, its rule reads {side} charts")
            else:
                status = "FAULT: spouse of one sex in a text both sexes read"
            verdict("sex", t, f"{m.group(0)} 〔{sentence[:40]}〕", status)
        for claim, fault in name_claims(t):
            verdict("name", t, claim, "agrees with the engine" if fault is None else "FAULT: " + fault)
        for claim, fault in placed_ten_gods(t, None if t.text in FIXED else rule):
            verdict("place", t, claim, ("agrees with the engine" if t.bank == "SANMING" else "its rule reads it")
                    if fault is None else "FAULT: " + fault)
    faults += claim_vocabulary.check(sys.modules[__name__], all_texts, tally, LIST)
    hours, palace = star_lists(all_texts)
    for b in BRANCHES:
        if b not in hours and b not in palace:
            continue
        status = ("one name" if hours.get(b) == palace.get(b) else
                  "FAULT: hour and life palace differ" if b in hours and b in palace else
                  "FAULT: named in one list only")
        tally["star"][status] += 1
        line = f"{b}: hour {hours.get(b)}星, life palace {palace.get(b)}星"
        if LIST:
            print(f"{'star':8} {status:42} {line}")
        if status.startswith("FAULT"):
            faults.append(f"{'star':8} {line} -- {status}")
    if faults:
        print("\n".join(faults))
    print("-- totals --")
    for kind in ("strength", "sex", "name", "place", "star", "read"):
        print(f"{kind:8} " + ", ".join(f"{s}: {n}" for s, n in sorted(tally[kind].items())))
    print(f"faults: {len(faults)}")
    return 1 if faults else 0


# ---- whole readings -------------------------------------------------------------------

# The verdict of a reading's element balance: 日元偏弱，…喜用木，火(印枭、比劫)。忌仇金，土(官杀、财星)。
_VERDICT = re.compile(r"喜用(\S)，(\S)\((\S+?)、(\S+?)\)。\s*忌仇(\S)，(\S)\((\S+?)、(\S+?)\)")
# The five groups as the verdict names them, and the words our texts use for each.
_GROUP_WORDS = [("印枭", "印星|印绶|正印|偏印|枭神|枭|印"), ("比劫", "比肩|比劫|劫财|比|劫"),
                ("食伤", "食神|伤官|食伤|食|伤"), ("财星", "财星|正财|偏财|财"), ("官杀", "官星|官杀|正官|七杀|官|杀|煞")]
_HELP_WORD = "|".join(w for _, words in _GROUP_WORDS for w in words.split("|"))
# Advice of an element or group to the day master: 宜得火土扶身, 喜印比相助, 宜有财官制化, 喜行水木之运,
# 宜以甲乙木泄秀, 宜得土来堤防, 喜火暖局.
_ADVICE = re.compile(
    rf"(?<![不忌勿莫])(?:最喜|最宜|宜|喜|须|利|赖|需|要|当)(?:得|见|借|用|以|有|行|逢|遇|取)?"
    rf"(?P<what>(?:{S}*[木火土金水]|{_HELP_WORD}|[、与和及或])+?)"
    rf"(?=扶身|生身|帮身|扶助|相助|相扶|相生|生扶|帮扶|扶持|为用|为喜|为财|助身|滋身|来|之助|之扶|之地|之运|运|之乡|乡|"
    rf"制|泄|化|引|暖|调|约|堤|疏|温|润|[，。；（]|${claim_vocabulary.ADVICE_ENDS})")
# What a strength brings of wealth: riches (终可致富, 家道渐丰) or poverty (富屋贫人, 难以聚财); poverty is read
# first, so that 富屋贫人 and 难以致富 are poor.
_POOR = re.compile(r"贫|(?:难|不能|无法|未能|不易|难以)(?:致富|聚财|积财|守财|发财)|不富|为财所累|财多累身" +
                   claim_vocabulary.POOR_TAUGHT)
# What a sentence says of the wealth beside the strength: much (财多身弱, 财星既多) or little (身旺财弱). A
# sentence that says nothing of it speaks of every case; two that say opposite things speak of two.
_MUCH_WEALTH = re.compile(r"财(?:星)?(?:既|甚|太|过|极|颇|又)?(?:多|旺|重|众|盛)|多财|财星重重|重财")
_LITTLE_WEALTH = re.compile(r"财(?:星)?(?:既|甚|太|过|极|颇|又)?(?:弱|轻|浅|少|薄|衰)|无财|财星不现|不见财")
# A sentence that sets the follow apart from what it advises (身弱则宜得火土扶身（从格另论）, …若弃命从财，
# 则反忌火土): its advice is not given to a reading of a follow verdict.
_FOLLOW_APART = re.compile(r"从格|从者|从势|从旺|从强|从弱|弃命|舍命")
_RICH = re.compile(r"致富|富足|富裕|大富|巨富|发财|富贵|财丰|丰足|聚财|积财|渐丰|渐富|财源广进|财源滚滚|家财丰厚|家业兴旺|"
                   r"财运亨通|财源广阔|财源不断|财源不缺|家境殷实|家道殷实|家境宽裕|家业丰厚|财官兼得|名利双收" +
                   claim_vocabulary.RICH_TAUGHT)
# A measure of the strength that is what a condition brings, not a claim of its own: 身弱则宜得火土扶身，
# 方能担财 (the 身弱 clause goes on to what it promises).
_BROUGHT_MEASURE = re.compile(r"(?:方|才|始|乃|则|便|就)$")
# The special pattern as the program names it in the pattern line ("※此命局入正官格。入从杀格（变格）。"): the
# pattern is chosen by the season, the month and the counts of the stems, not by the strength class, so its
# name is a label, never a strength beside the verdict (从杀格 beside 平和, 从旺格 beside 偏弱).
_PATTERN_LABEL = re.compile(
    "入(?:" + "|".join(map(re.escape, names_of(CHART_TABLES, r"kSpecialPatternNames"))) + ")（变格）")


def _helped(words):
    """The elements and verdict groups a piece of advice names (a stem by its element)."""
    out, i = set(), 0
    while i < len(words):
        if words[i] in "木火土金水":
            out.add(words[i])
            i += 1
            continue
        if words[i] in STEM_NO:
            out.add(ELEMENTS[STEM_ELEMENT[STEM_NO[words[i]]]])
            i += 1
            continue
        for group, names in _GROUP_WORDS:
            w = next((w for w in names.split("|") if words.startswith(w, i)), None)
            if w:
                out.add(group)
                i += len(w)
                break
        else:
            i += 1
    return out


@functools.lru_cache(maxsize=None)
def _element_claims(stem):
    """The day stem's element said strong or weak (辛金气弱, 丁火太弱, 木气极旺 in a 甲 reading): the stem with
    its element, or the element with what it holds (气, 势, 根气 …)."""
    s, e = stem, ELEMENTS[STEM_ELEMENT[STEM_NO[stem]]]
    return re.compile(
        rf"(?<![{''.join(BRANCHES)}{''.join(STEMS)}])(?:{s}{e}?(?:[之的]?{_PROP})?|{e}[之的]?{_PROP})"
        rf"{_ADV}{{0,3}}(?:(?P<hedge>{_HEDGE}){_ADV}{{0,2}}|(?P<neg>{_NEG})(?P<negadv>{_ADV}{{0,2}}))?"
        rf"(?:(?P<strong>{_STRONG_STATE})|(?P<weak>{_WEAK_STATE})){_STATE_AFTER}")


def element_claims(line, stem, taken):
    """(match, conditional, stated, side, offset of its sentence) for the day stem's element said strong or weak
    in a line, where no claim of read_claims stands (taken: their spans)."""
    found = []
    if not stem or stem not in line:
        return found
    at = 0
    for sentence in re.split(r"[。！？\n]", line):
        offset, at = at, at + len(sentence) + 1
        for c in _element_claims(stem).finditer(sentence):
            if c.group("hedge") or any(a < offset + c.end() and offset + c.start() < b for a, b in taken) or \
                    "休囚" in c.group(0):  # the season, not the verdict
                continue
            side = "strong" if c.group("strong") else "weak"
            if c.group("neg"):
                if _NEG_DEGREE.search(c.group("negadv") or ""):
                    continue
                stated = "not " + side
                side = "weak" if side == "strong" else "strong"
            else:
                stated = side
            start = max(sentence.rfind(ch, 0, c.start()) for ch in "，；：、（(") + 1
            ends = [i for i in (sentence.find(ch, c.end()) for ch in "，；：、）)") if i >= 0]
            clause = sentence[start:min(ends) if ends else len(sentence)]
            before = sentence[max(0, c.start() - 3):c.start()]
            conditional = bool(CONDITION.search(clause) or "或" in clause or
                               c.end() < len(sentence) and sentence[c.end()] in CONDITION_AFTER or
                               re.search(r"需$|须$|要$|使$|\($|（$", before))
            found.append((c, conditional, stated, side, offset))
    return found


def _unescape(text):
    return text.replace("\\r\\n", "\n").replace("\\n", "\n")


class Sources:
    """Where each part of a reading's lines came from, as the sweep noted it while it composed the reading: a
    line "#from <bank>:<key>\t<text>" (or "#from string <id>\t<text>") for every text of a bank the reading read,
    and "#composed <bank>:<key>\t<text>" for every sentence a rule composed of such texts and words of its own.
    A part of a line is owned by the longest piece of a served text (a sentence or verse line of it) that covers
    it, else by the longest piece of a composed sentence: a fixed wording when the bank line it came from is
    one, ours when it came from any other line of a bank or from a rule's own words, and ours when nothing
    served holds it (a sentence the program composes). So a fixed line that a bank line of ours holds
    ("综观此造：身旺。") is ours, and one a rule sets in its own words ("有早婚倾向(身旺。)") is fixed. A reading
    without any mark is ours throughout."""

    def __init__(self):
        self.pieces, self._by_head = ({}, {}), None

    def add(self, source, text, composed=False):
        pieces = self.pieces[1 if composed else 0]
        for piece, fixed in _pieces(text):
            if piece not in pieces or fixed and not pieces[piece][1]:
                pieces[piece] = (source, fixed)
                self._by_head = None

    def owners(self, line):
        """For every character of a line: (source, fixed) or None when no served text holds it."""
        if self._by_head is None:
            self._by_head = defaultdict(list)
            for tier, pieces in enumerate(self.pieces):
                for piece, owner in pieces.items():
                    self._by_head[piece[:2]].append((tier, piece, owner))
        found = [(tier, -len(piece), i, owner) for i in range(len(line) - 1)
                 for tier, piece, owner in self._by_head.get(line[i:i + 2], ()) if line.startswith(piece, i)]
        own = [None] * len(line)
        for _, n, at, owner in sorted(found, key=lambda f: f[:2]):
            for i in range(at, at - n):
                if own[i] is None:
                    own[i] = owner
        return own


@functools.lru_cache(maxsize=None)
def _pieces(text):
    """The sentences and verse lines of a served text, each with whether the bank line it stands in is fixed."""
    out = []
    for line in _unescape(text).split("\n"):
        line = line.rstrip("\r")
        fixed = line in FIXED
        for piece in re.findall(r"[^。！？]*[。！？]?", line):
            piece = piece.strip(" 　")
            if len(piece) >= 2:
                out.append((piece, fixed))
    return tuple(out)


def _read_by_key(source):
    """Whether a source is a text read for every chart of its key: a day-hour line, a day-pillar text or a
    two-ends text."""
    m = re.match(r"string (\d+)$", source)
    return source.startswith(("SANMING:", "YIZHU:")) or bool(m) and 8600 <= int(m.group(1)) <= 9459


def check_readings(path):
    """Whole readings, each opened by a line "#reading <birth> day=<stem> class=<n>" (n the strength class 0..6
    of its verdict), then the sweep's marks of where its texts came from ("#from …", "#composed …", see
    Sources), then the reading. Three things must hold in each:
    - every strength a sentence of ours states outright lies on the verdict's side (平和 denies both sides),
      the day stem's element said strong or weak included (辛金气弱 beside 日元太旺); a fixed wording is counted
      apart;
    - no sentence advises an element or group the verdict marks 忌 or 仇: neither for the strength of the
      verdict's side (身弱则宜得火土扶身 in a reading of 偏弱 with 忌仇土，火) nor with no condition at all (宜得印星
      化杀 beside 忌仇木，水(比劫、印枭)), unless the sentence sets the follow apart (（从格另论）) and the verdict
      is a follow;
    - no two sentences promise the same strength riches and poverty (…身弱则…中年以后方能担财致富 beside 财多身弱，
      富屋贫人); a sentence that says nothing of the wealth speaks of every wealth, and riches promised with no
      condition beside much wealth (财星重重…主勤劳致富) are promised to the verdict's strength.
    Prints the sentences at fault with where they came from, how often, and the totals."""
    readings = stated = against = fixed_against = neutral = 0
    by_sentence = defaultdict(Counter)
    examples = {}
    label, side, shunned, follows, stem, cls = None, None, set(), False, None, 3
    sources = Sources()
    outcomes = {}

    def finish():
        for s_side in ("strong", "weak"):
            rich = [x for x in outcomes if x[0] == s_side and x[1] == "rich"]
            poor = [x for x in outcomes if x[0] == s_side and x[1] == "poor"]
            for r in rich:
                for q in poor:
                    if r[3] and q[3] and r[3] != q[3] or r[4] and q[4]:
                        continue  # two cases of the wealth, or two fixed wordings
                    key = f"{r[2]}  ‖  {q[2]}"
                    by_sentence["wealth"][key] += 1
                    examples.setdefault(key, label)
        outcomes.clear()

    def where(own, at):
        o = own[at] if 0 <= at < len(own) else None
        return o or ("composed by the program", False)

    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        m = line.startswith("#reading ") and re.match(r"#reading (.*?)(?: day=(\S))? class=(\d)$", line)
        if m:
            if label is not None:
                finish()
            readings += 1
            label, stem, cls = m.group(1), m.group(2), int(m.group(3))
            side = DEGREE_SIDE[cls]
            shunned, follows = set(), cls in (0, 6)
            sources = Sources()
            continue
        m = line.startswith(("#from ", "#composed ")) and re.match(r"#(from|composed) (.+?)\t(.*)$", line)
        if m:
            sources.add(m.group(2), m.group(3), m.group(1) == "composed")
            continue
        v = _VERDICT.search(line)
        if v:
            shunned = set(v.group(5, 6, 7, 8))
            follows = cls in (0, 6) or "以变格论命" in line
            continue
        claims = read_claims(line)
        taken = [(o + c.start(), o + c.end()) for c, _, _, _, _, o in claims]
        extra = element_claims(line, stem, taken)
        if not claims and not extra and not _ADVICE.search(line) and not _RICH.search(line):
            continue
        own = sources.owners(line)
        # The day stem's element said strong or weak, in a text read by its key (in a rule bank a stem with
        # its element may be the score its rule reads: 壬水极弱而金旺).
        extra = [x for x in extra if own[x[4] + x[0].start()] and _read_by_key(own[x[4] + x[0].start()][0])]
        # Every claim as (match, conditional, stated, side, sentence offset, is a measure a condition brings).
        every = [(c, _bracketed(line, c, clause, cond, o, own), st, sd, o,
                  (c.group("scap") or c.group("wcap") or c.group("wcap2")) and
                  _BROUGHT_MEASURE.search(line[max(o, o + c.start() - 1):o + c.start()]))
                 for c, clause, cond, st, sd, o in claims]
        every += [(c, cond, st, sd, o, False) for c, cond, st, sd, o in extra]
        labels = [(m.start(), m.end()) for m in _PATTERN_LABEL.finditer(line)]
        every = [x for x in every if own[x[4] + x[0].start()] is not None or
                 not any(a <= x[4] + x[0].start() < b for a, b in labels)]
        every.sort(key=lambda x: x[4] + x[0].start())
        scopes = defaultdict(list)  # sentence offset -> (start, end, side) of what each claim brings
        for i, (c, conditional, claimed, c_side, offset, brought) in enumerate(every):
            if brought:
                continue
            sentence_end = line.find("。", offset)
            sentence_end = len(line) if sentence_end < 0 else sentence_end
            sentence = line[offset:sentence_end + 1].strip(" 　●★☆")
            source, fixed = where(own, offset + c.start())
            # What the claim brings: the rest of its sentence up to the next claim or 。；
            scope_end = min([offset + o[0].start() for o in every[i + 1:] if o[4] == offset and not o[5]] +
                            [x for x in (line.find(ch, offset + c.end()) for ch in "。；") if x >= 0] + [len(line)])
            scope = line[offset + c.end():scope_end]
            scopes[offset].append((offset + c.start(), scope_end, c_side))
            if c_side is not None and c_side == side and not fixed and \
                    not (follows and not _is_follow(c) and _FOLLOW_APART.search(sentence)) and \
                    not (_is_follow(c) and not follows):
                for a in _ADVICE.finditer(scope):
                    bad = _helped(a.group("what")) & shunned
                    if bad:
                        key = f"{sentence}  〔{c.group(0)}…{a.group(0)}, 忌仇 {'、'.join(sorted(bad))}; {source}〕"
                        by_sentence["advice"][key] += 1
                        examples.setdefault(key, label)
            if c_side is not None and c_side == side:
                wealth = "poor" if _POOR.search(scope) else "rich" if _RICH.search(scope) else None
                if wealth:
                    outcomes[(c_side, wealth, sentence, _wealth_case(sentence), fixed)] = True
            if conditional:
                continue
            stated += 1
            if (side or "平和") in SIDES[claimed]:
                continue
            if side is None:
                neutral += 1
            if fixed:
                fixed_against += 1
                by_sentence["fixed"][f"{sentence}  〔{source}〕"] += 1
                examples.setdefault(f"{sentence}  〔{source}〕", label)
            else:
                against += 1
                by_sentence["ours"][f"{sentence}  〔{source}〕"] += 1
                examples.setdefault(f"{sentence}  〔{source}〕", label)
        # Advice and riches that no claim of strength conditions are given to every strength, in a text read for
        # every chart of its key (a rule bank's text is read when its rule holds, and the climate texts name the
        # climate's own useful gods, which the reading shows apart).
        at = 0
        for sentence in re.split(r"[。！？\n]", line):
            offset, at = at, at + len(sentence) + 1
            inside = scopes.get(offset, [])
            whole = line[offset:offset + len(sentence) + 1].strip(" 　●★☆")
            for a in _ADVICE.finditer(sentence):
                if any(s <= offset + a.start() < e for s, e, _ in inside):
                    continue
                source, fixed = where(own, offset + a.start())
                if fixed or not _read_by_key(source) or follows and _FOLLOW_APART.search(sentence):
                    continue
                bad = _helped(a.group("what")) & shunned
                if bad:
                    key = f"{whole}  〔{a.group(0)} with no condition, 忌仇 {'、'.join(sorted(bad))}; {source}〕"
                    by_sentence["advice"][key] += 1
                    examples.setdefault(key, label)
            if side is not None and _wealth_case(sentence) == "much":
                for r in _RICH.finditer(sentence):
                    source, fixed = where(own, offset + r.start())
                    if not any(s <= offset + r.start() < e for s, e, _ in inside) and \
                            not _POOR.search(sentence) and _read_by_key(source):
                        outcomes[(side, "rich", whole, "much", fixed)] = True
                        break
    if label is not None:
        finish()
    names = {"ours": "FAULT", "fixed": "fixed", "advice": "FAULT advice against the verdict",
             "wealth": "FAULT riches and poverty for one strength"}
    for kind in ("ours", "fixed", "advice", "wealth"):
        for sentence, n in by_sentence[kind].most_common():
            text = sentence if kind in ("advice", "wealth") else sentence[:90]
            print(f"{names[kind]} {n:5}x  {text}  (e.g. {examples[sentence]})")
    advice, wealth = sum(by_sentence["advice"].values()), sum(by_sentence["wealth"].values())
    print(f"readings: {readings}, outright strength claims: {stated}, against the verdict: {against}, "
          f"fixed wordings against the verdict: {fixed_against} (of both, beside 平和: {neutral}), "
          f"advice against the verdict: {advice}, riches and poverty for one strength: {wealth}")
    return 1 if against or advice or wealth else 0


def _bracketed(line, c, clause, conditional, offset, own):
    """Whether a claim is a condition in a reading: a claim that only opens a bracket (（身旺。）) is one in a
    bank, where the rule lists set their fixed lines in brackets; in a reading the source tells those apart,
    and one of ours in a bracket states what it says."""
    at = offset + c.start()
    if not conditional or at == 0 or line[at - 1] not in "（(" or own[at] and own[at][1]:
        return conditional
    sentence_end = offset + len(re.split(r"[。！？\n]", line[offset:])[0])
    return bool(CONDITION.search(clause) or
                offset + c.end() < sentence_end and line[offset + c.end()] in CONDITION_AFTER)


def _is_follow(c):
    return "follow" in c.re.groupindex and bool(c.group("follow"))


def _wealth_case(sentence):
    return "much" if _MUCH_WEALTH.search(sentence) else "little" if _LITTLE_WEALTH.search(sentence) else None


if __name__ == "__main__":
    sys.exit(check_readings(ARGS.readings) if ARGS.readings else main())
