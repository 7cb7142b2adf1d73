"""The closed claim vocabularies and the forms that read them: the checker's fail-closed pass.

Every sentence of our texts that holds a word of a claim vocabulary (the day master and the stem or
element standing for it, strength and state, the follow, ten gods and their groups, growth phases,
禄 and 刃, spouse and kin, riches and poverty, advice of what should help the day master) must be read:
each such word must lie in a claim one of the checker's readers understands (and so checks against
the engine, the rule or the key), or in a narrow form that states nothing of one chart (a ten god
defined in general, both sides at once, the body's health). A word no form consumes is an unread
claim, and an unread claim fails the check like any other fault.
"""
import os
import re

# ---- the vocabularies ---------------------------------------------------------------------

# The day master by its names, and the chart that stands for it.
MASTER = r"(?:日主|日元|日干|身主|命主|日身|元神|己身|此造|此命|本造|该造|命造|斯造)"
# Strength and state, as said of the day master (a closed list: a new word is added here first).
STATE = (r"(?:中和|平和|不旺不弱|不强不弱|旺相|强旺|健旺|旺盛|强健|强盛|偏旺|偏强|偏弱|偏衰|衰弱|虚弱|柔弱|孱弱|"
         r"薄弱|软弱|羸弱|衰微|微弱|孤弱|有力|无力|乏力|少力|有气|无气|得势|失势|休囚|太过|不及|"
         r"力薄|旺|强|弱|衰|虚|轻)")
FOLLOW = r"(?:(?:弃|舍)(?:命|身|己)|从(?:财|杀|煞|官|儿|势|旺|强|弱|化|格|众|气|象|局)(?![务会经政商业军医教艺文学解]))"
# Ten gods, their other names and their groups.
GODS = (r"(?<!破)(?:比肩|劫财|食神|伤官|偏财|正财|七杀|正官|偏印|正印|偏官|枭神|印绶|比劫|食伤|财星|官星|官杀|印星|杀星|"
        r"财官|杀印|官印|财印|食伤|枭印|比劫)")
PHASE_LONG = r"(?:长生|沐浴|冠带|临官|帝旺)"
PHASE = (rf"(?:{PHASE_LONG}|(?<=[临坐为入逢居处到至落在])(?:衰|病|死|墓|绝|胎|养)(?![养亡去人者性生成老育家心身损败退]|$)|"
         r"(?:衰|病|死|绝|胎|养)(?=地|之地|乡|之乡|于))")
# 禄 of the chart (建禄, 日禄, 禄在寅, 禄神 …), not the emolument of 福禄, 衣禄, 财禄, 禄厚 ….
LU_BLADE = r"(?:(?<![福俸利爵食天衣财官寿])禄(?![位米厚薄寿丰]|之[鼠牛虎兔龙蛇马羊猴鸡狗猪])|羊刃|阳刃|(?<![兵利天])刃)"
KIN = r"(?:[妻夫嫁娶婆翁岳媳婿妾郎嫂孀鳏寡赘]|姑(?!娘))"
# Kin words both sexes say alike, and words that only hold a kin character.
NEUTRAL_KIN = re.compile(r"夫妻|夫妇|寡宿|孤寡|鳏寡|寡言|寡欢|寡合|多寡|[功工大农渔屠匹懦车樵挑纤船马凡士姐妹]夫|夫子|外婆|"
                         r"姑嫂|婆媳|作嫁|渔翁|老翁|富翁|富家翁|郎中|女郎|优柔寡断")
# Riches and poverty said of the native (a closed list; the readings check pairs what these say).
RICH_POOR = (r"(?:(?<!丰)富(?![于有])|富有(?=家|钱|资|财)|贫|(?<![无])穷(?![通尽究追])|万贯|腰缠|巨万|金玉|致富|发财|聚财|"
             r"积财|殷实|丰厚|丰足|丰盈|渐丰|潦倒|落魄|拮据|困顿|窘迫|乞)")
ADVICE = (r"(?:(?:最喜|最宜|宜|喜|须|利(?!金)|赖|需|当|要)(?:得|见|借|用|以|有|行|逢|遇|取)?"
          r"(?=[甲乙丙丁戊己庚辛壬癸]*[木火土金水](?![星])|比劫|比肩|劫财|食伤|食神|伤官|财星|偏财|正财|官星|官杀|七杀|正官|印星|印绶|"
          r"正印|偏印|枭|印比|财官|杀印|官印|食神|[比劫食伤财官杀印](?=[比劫食伤财官杀印星])))")

_BODY = (r"(?<![修出终全立安本自伤护健强翻动起亲献单贴替纵随置脱上下半卖投容栖藏一切浑周满挺孤只侧分转化搜防保养"
         r"攻克生扶帮助泄耗伐制])身(?![体心子躯])")
# What else a state word may be said of: a ten god or group, a stem, branch or element, a star.
_OTHER_SUBJECT = re.compile(r"[比劫食伤财官杀煞印枭甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥木火土金水]|"
                            r"星|神|运|岁|令|局|家|父|母|妻|夫|子|女|兄|弟|心|志|体|脾|胃|肾|肝|肺|情|缘")
_MASTER_SUBJECT = re.compile(f"{MASTER}|{_BODY}")
_STATE_RX = re.compile(f"(?<!帝){STATE}")
_CLAUSE_END = re.compile(r"[，；：、（）()“”]")

VOCABULARIES = [("follow", re.compile(FOLLOW)),
                ("god", re.compile(GODS)),
                ("phase", re.compile(PHASE)),
                ("lu", re.compile(LU_BLADE)),
                ("kin", re.compile(KIN)),
                ("wealth", re.compile(RICH_POOR)),
                ("advice", re.compile(ADVICE))]


def master_states(sentence):
    """(start, end) of every strength or state word said of the day master: the nearest subject before it
    in its clause is the day master by one of its names (日主, 身, 此造 …), or the clause names none and
    asks (何弱之有, 岂可言弱)."""
    out = []
    for m in _STATE_RX.finditer(sentence):
        start = max([x.end() for x in _CLAUSE_END.finditer(sentence, 0, m.start())] + [0])
        head = sentence[start:m.start()]
        masters = [x.end() for x in _MASTER_SUBJECT.finditer(head)]
        others = [x.end() for x in _OTHER_SUBJECT.finditer(head)]
        if masters and max(masters) >= max(others + [0]) or not masters and not others and re.search("[何岂焉]", head):
            out.append((m.start(), m.end()))
    return out


def clause_text(sentence, at):
    """The sentence cut at the end of the clause that holds position at (the part before it kept, so
    that positions stay)."""
    ends = [i for i in (sentence.find(ch, at) for ch in "，；：、）)") if i >= 0]
    return sentence[:min(ends) if ends else len(sentence)]


def sentences(text):
    """(offset, sentence) for every sentence of a text."""
    at = 0
    for s in re.split(r"[。！？\n]", text):
        yield at, s
        at += len(s) + 1


def hits(text):
    """(kind, start, end) of every vocabulary word in a text."""
    out = [("master", a, b) for a, b in master_states(text)]
    for kind, rx in VOCABULARIES:
        for m in rx.finditer(text):
            out.append((kind, m.start(), m.end()))
    return out

# A clause that names a ten god as a condition of what it brings (若见七杀, 逢财星则…, 偏印为忌者).
GOD_CONDITION = re.compile(r"(?:^|(?<=[若假倘但而然且]))如(?![同此何今意愿常实])|若|倘|假如|假使|一旦|凡|逢|遇|者|则|之人|喜|忌|怕|假令|譬如|宜不|不宜")
# Classical patterns named by the day pillar or the day stem and hour pillar they hold: 禄马同乡 of 壬午 and
# 癸巳, 合禄 of 戊 or 癸 days at a 庚申 hour.
NAMED_PATTERNS = {"禄马同乡": {"壬午", "癸巳"}, "合禄": {"戊庚申", "癸庚申"}}
# A ten god named as what a luck should run through (要行财旺及食伤之乡), and a pattern's label ([弃命从财格]：).
LUCK_THROUGH = re.compile(f"行[^，；：、]{{0,6}}?{GODS}[^，；：、]{{0,4}}?之?(?:乡|运|地)")
PATTERN_LABEL = re.compile(r"^\[[^\]]*格\]：")

# A state word that is a growth phase (日主临衰), the rules that read a phase, 禄 or 刃, the caveat that sets
# the follow apart, riches and poverty as the readings check reads them.
PHASE_WORD = re.compile(r"衰")
PHASE_VERB = re.compile(r"[临坐为入逢居处到至落在]")
# After a state word: the season it names (生于旺相之月), a place (处衰弱之地).
SEASON_AFTER = re.compile(r"之(?:月|令|时令|季)")
PLACE_AFTER = re.compile(r"之(?:地|乡)")
# A clause that places what it names in the year or month, which no key of ours gives.
YEAR_MONTH = re.compile(r"月令|司令|当令|提纲|人元|年干|年支|月干|月支|年柱|月柱|年上|月上|年月")
PHASE_IN_CODE = re.compile(r"Phase\w*\(|GrowthPhase|Season\(|LuShen|YangRen|Blade|\bLu\(|Tomb")
FOLLOW_APART = re.compile(r"（从格另论）")
# Riches and poverty the readings check reads beside its own list (致富, 富足, 贫 …): the checker adds these
# to it, so that a word read here is a word it pairs.
RICH_TAUGHT = (r"|富翁|富家翁|豪富|富有|富厚|殷实|丰厚|丰盈|腰缠万贯|万贯|"
               r"(?<!换取)(?<!追求)(?<!积累)(?<!创造)(?<!看重)(?<!获取)财富(?!难)|"
               r"(?<=[主可必定亦乃而则且])富(?![屋于有])")
POOR_TAUGHT = r"|富屋贫人|(?<![无])穷(?![通尽究追])|潦倒|落魄|拮据|困顿|窘迫|乞|财富难以久留"
# What may follow the elements or groups a piece of advice names, beside the readings check's own list
# (宜借印比之力, 宜得水来润泽, 宜得财星调和, 宜得火土温养, 宜得印星护身).
ADVICE_ENDS = r"|之力|来|调和|调节|约束|温养|暖|润|护身|培根|疏通|相济|为佐|生财|滋养|（"
# A wealth word that holds no promise: wealth as what one seeks or trades for (以学识换取财富).
NEUTRAL_WEALTH = re.compile(r"(?:换取|追求|积累|创造|看重|获取)财富")

# ---- reading them ---------------------------------------------------------------------------

GOD_NAMES = ["比肩", "劫财", "食神", "伤官", "偏财", "正财", "七杀", "正官", "偏印", "正印"]
# Other names of a ten god, and the groups a two-character word names (by the five groups 0..4).
GOD_ALIASES = {"偏官": "七杀", "枭神": "偏印", "印绶": "正印", "枭": "偏印"}
GROUP_WORDS = {"比劫": {0}, "食伤": {1}, "财星": {2}, "官星": {3}, "官杀": {3}, "杀星": {3}, "印星": {4},
               "财": {2}, "才": {2}, "官": {3}, "杀": {3}, "煞": {3}, "印": {4}, "食": {1}, "伤": {1},
               "财官": {2, 3}, "杀印": {3, 4}, "官印": {3, 4}, "财印": {2, 4}, "枭印": {4}}
# A string's name says which ten god it is written for: CharacterTenGodSeven, PeerOverDirectSeal …
_NAME_GODS = [("Peer|Companion", 0), ("RobWealth|Rob|Rival", 1), ("EatingGod|Eating", 2),
              ("HurtingOfficer|Hurting", 3), ("IndirectWealth", 4), ("DirectWealth", 5),
              ("SevenKillings|Seven", 6), ("DirectOfficer|Officer", 7), ("IndirectSeal|Owl", 8),
              ("DirectSeal|Seal", 9)]
# Ten gods and groups as more of the rule lists read them (f.GS(GGuan), Of(f).officer).
_MORE_GOD_CODE = {r"\bGGuan\b": {6, 7}, r"\bGShi\b": {2, 3}, r"\.officer\b": {7}, r"\bgPower\b": {6, 7}}
# Banks keyed by the constants of an enum in a source (the sentences of a year in a luck).
ENUM_KEYED = {"YUNNIAN": "src/judgement/luck_section.cpp"}
_NAME_PHASES = [("Growth", "长生"), ("Bath", "沐浴"), ("Cap", "冠带"), ("Office", "临官"), ("Peak", "帝旺"),
                ("Decline", "衰"), ("Sickness", "病"), ("Death", "死"), ("Tomb", "墓"), ("Cutoff|Cut", "绝"),
                ("Womb", "胎"), ("Nourish|Nurture", "养")]
_NAME_GOD_RX = re.compile("|".join(f"(?P<g{n}>{words})" for words, n in _NAME_GODS))


def named_gods(word):
    """(ten gods, groups) a god or group word names."""
    word = GOD_ALIASES.get(word, word)
    if word in GOD_NAMES:
        g = GOD_NAMES.index(word)
        return {g}, {g // 2}
    groups = GROUP_WORDS.get(word, set())
    return {g for g in range(10) if g // 2 in groups}, groups


def _name_gods(where):
    """The ten gods a string's name says it is written for."""
    name = where.split(" ")[-1]
    return {n for m in _NAME_GOD_RX.finditer(name) for n in range(10) if m.group(f"g{n}")}


def read_quoted(path):
    """The quoted sentences of quoted_wording.txt as (bank and line or key, sentence): a line
    "<where><TAB><sentence>", where as the checker names a text (HUNYIN:[16], SANMING:12, string 9203 Name)."""
    if not os.path.exists(path):
        return set()
    out = set()
    with open(path, encoding="utf-8") as f:
        for n, l in enumerate(f, 1):
            if not l.strip() or l.startswith("#"):
                continue
            where, tab, sentence = l.rstrip("\n").partition("\t")
            if not tab:
                raise SystemExit(f"{path}:{n}: a quoted sentence is written <bank:line><TAB><sentence>")
            out.add((where, sentence))
    return out


# The vocabulary kind whose forms read a claim word of the dictionary that no vocabulary word covers.
_AS_HIT = {"state": "master", "god": "god", "phase": "phase", "lu": "lu", "follow": "follow"}
# The god, phase or 禄 a claim word of the dictionary holds.
_CORE = {"god": re.compile(f"{GODS}|用神|喜神|忌神|仇神|闲神|喜用|[财官杀煞印枭才]"),
         "phase": re.compile(f"{PHASE_LONG}|墓|库|死|病|绝|胎|养|浴|冠|衰"),
         "lu": re.compile(r"禄|羊刃|阳刃|刃")}
# A god named as what another god of its clause does (伤官生财, 贪财坏印, 财能生官): what the first one
# generates or harms, not a god the chart is said to hold; and 财 as the money one seeks or loses (比劫争财,
# 多分财).
_ACTING = re.compile(r"(?:生|坏|破|制|化|克|泄|耗|夺|能生|可生|不能生|难生)$")
_MONEY_VERB = re.compile(r"[争分求理聚守散耗贪]$")


def table_fact(c, clause):
    """Whether a clause states a fact of the tables: a stem or branch named as a ten god, growth phase, 禄 or
    刃 (壬水为七杀, 午即为正官, 申为其长生), or one of these placed at a stem or branch (禄在寅, 七杀为庚)."""
    names = f"(?:{GODS}|{PHASE_LONG}|[衰病死墓绝胎养](?:地|之地)?|禄|羊刃|阳刃|刃)"
    return bool(re.search(f"[{''.join(c.STEMS)}{''.join(c.BRANCHES)}](?:[{''.join(c.ELEMENTS)}])?"
                          f"(?:即为|乃为|则为|便为|便是|就是|是为|即是|为|是|乃|即|作)(?:其|之)?{names}", clause) or
                re.search(f"{names}(?:星)?(?:为|是|乃|即|在|于)[{''.join(c.STEMS)}{''.join(c.BRANCHES)}]", clause))


def acted_on(sentence, word, at):
    """Whether the god word at position at is what another god before it in its clause acts on, or 财 as
    money."""
    start = max([x.end() for x in _CLAUSE_END.finditer(sentence, 0, at)] + [0])
    verb = re.match(r"(?:不能|难|能|可)?[生坏破制化克泄耗夺]", word)
    head = sentence[start:at] + (word[:verb.end()] if verb and verb.end() < len(word) else "")
    if word in ("财", "财多") and _MONEY_VERB.search(sentence[start:at]):
        return True
    if not (_ACTING.search(head)):
        return False
    giver = sentence[:start] + head[:_ACTING.search(head).start()]
    return bool(re.search(f"{GODS}|[财官杀煞印枭食伤比劫]", giver))


# The useful gods of a chart, and a rule or a string that reads them.
USEFUL_WORDS = re.compile(r"用神|喜神|忌神|仇神|闲神|喜用|忌仇")
USEFUL_IN_CODE = re.compile(r"\bFc[SB]\(|Favourable|Useful|Harm(?!ony)|Class\(")
# A root or the season said of the day master: not a verdict of its strength.
ROOT_OR_SEASON = re.compile(r"根|令|[得失]时|得地|气势")

# The kinds of the dictionary whose words a form must read. A word of one sex (male, female) is read by the
# sex reader, whose lists hold every word the dictionary files so; kin words both sexes say, the stars,
# riches and advice are read by the forms of the vocabularies above; a subject is read with its state.
CHECKED_KINDS = ("state", "follow", "god", "phase", "lu")


class Words:
    """The dictionary and its segmenter."""

    def __init__(self, kinds):
        import dictionary
        self.kinds = kinds
        self.segmenter = dictionary.Segmenter(kinds)

    def cut(self, sentence):
        return self.segmenter.cut(sentence)


class Reader:
    """The fail-closed pass over the texts, with the checker's readers (the module check_text_claims),
    the sentences the rule lists quote word for word at their bank and line, and the dictionary."""

    def __init__(self, checker, quoted, words=None):
        self.c = checker
        self.quoted = quoted
        self.words = words
        self._enums = {}

    def said_of_master(self, sentence, words, a, b):
        """Whether the state word at a..b is said of the day master: it holds the subject itself (身弱), or
        the nearest subject before it in its clause is the day master by one of its names (a word of the
        dictionary's kind master or a name the checker knows), or the clause names none and asks
        (何弱之有)."""
        word = sentence[a:b]
        if _MASTER_SUBJECT.match(sentence, a) or any(word.startswith(w) and k == "master" and w != word
                                              for w, k in ((x, self.words.kinds.get(x)) for x, _, _ in words)):
            return True
        start = max([x.end() for x in _CLAUSE_END.finditer(sentence, 0, a)] + [0])
        head = sentence[start:a]
        # A name of the day master may run into the word as the segmenter cut it (日 | 主能担).
        masters = [min(x.end(), a - start) for x in _MASTER_SUBJECT.finditer(sentence[start:b]) if x.start() < a - start]
        masters += [y - start for w, x, y in words if start <= x and y <= a and self.words.kinds.get(w) == "master"]
        others = [x.end() for x in _OTHER_SUBJECT.finditer(head)]
        return bool(masters and max(masters) >= max(others + [0]) or
                    not masters and not others and re.search("[何岂焉]", head))

    def day_stem(self, t):
        """The day stem a text is keyed by (0..9 as the engine numbers stems), or None."""
        c = self.c
        if t.bank == "SANMING":
            return c.STEM_NO.get(t.text[0])
        if t.bank == "YIZHU" or (t.bank == "strings" and 9300 <= t.key <= 9459):
            p = c.key_pillar(t)
            return None if p is None else c.STEM_NO[c.PILLARS[p][0]]
        return None

    def as_master(self, t):
        """The text with the day stem, as the key gives it, written 日主 (丁火太弱 in a 丁-day line reads
        as 日主太弱), offsets kept."""
        s = self.day_stem(t)
        if s is None:
            return t.text
        c = self.c
        stem, element = c.STEMS[s], c.ELEMENTS[c.STEM_ELEMENT[s]]
        return re.sub(f"(?<![{''.join(c.STEMS)}{''.join(c.BRANCHES)}]){stem}{element}(?![{''.join(c.BRANCHES)}])",
                      "日主", t.text)

    def key_gods(self, t):
        """The ten gods the key of a day-hour, day-pillar or two-ends text gives (of its hour stem, its hour
        branch and day branch by their hidden stems, seen from its day or year stem), or None."""
        c = self.c
        if t.bank == "SANMING":
            o = re.match(f"({c.S})({c.B})?日(?:生于)?({c.B})时", t.text)
            if not o:
                return None
            day = c.STEM_NO[o.group(1)]
            stems = [self.hour_stem(t)] + c.HIDDEN[c.BRANCH_NO[o.group(3)]]
            if o.group(2):
                stems += c.HIDDEN[c.BRANCH_NO[o.group(2)]]
            return {c.ten_god(day, x) for x in stems}
        climate = self.climate_key(t)
        if climate:
            stem, month = climate
            return {c.ten_god(stem, x) for x in c.HIDDEN[c.BRANCH_NO[month]]}
        s = self.day_stem(t)
        if s is not None:
            branch = c.PILLARS[c.key_pillar(t)][1]
            return {c.ten_god(s, x) for x in c.HIDDEN[c.BRANCH_NO[branch]]}
        if t.bank == "strings" and 8600 <= t.key <= 9299:
            ref, hour = c.reference_stem(t), self.hour_stem(t)
            if hour is None:
                return None
            head = re.match(f"({c.S})年({c.S})({c.B})时", t.text)
            stems = [hour] + (c.HIDDEN[c.BRANCH_NO[head.group(3)]] if head else [])
            return {c.ten_god(ref, x) for x in stems} | ({0} if hour == ref else set())
        return None

    def climate_key(self, t):
        """(day stem, month branch) of a climate line (its text opens 戊土生于寅月, or its id says them), or
        None."""
        c = self.c
        if t.bank == "strings" and 8280 <= t.key <= 8479:
            return ((t.key - 8280) // 20) % 10, c.BRANCHES[((t.key - 8280) % 20 + 3) % 12]
        if t.bank in ("QT01", "QT02") and t.key and str(t.key).isdigit():
            return int(str(t.key)[0]), c.BRANCHES[int(str(t.key)[1:]) % 12]  # [%d%d]: the stem, 癸 = 0; the month, 亥 = 0
        opening = re.match(f"({c.S})(?:{c.E})?(?:日)?生于({c.B})月", t.text)
        if opening:
            return c.STEM_NO[opening.group(1)], opening.group(2)
        return None

    def rule_gods(self, rule):
        """The ten gods a rule's test reads (by a constant of a god or a group, or in a pillar)."""
        if rule is None:
            return set()
        c, gods = self.c, set()
        for name, g in c._TG_CODE.items():
            if re.search(rf"\b{name}\b", rule.test):
                gods.add(g)
        for name, grp in c._GROUP_CODE.items():
            if re.search(rf"\b{name}\b", rule.test):
                gods |= {2 * grp, 2 * grp + 1}
        for _, _, kind, v in c.pillar_reads(rule.test):
            gods |= {v} if kind == "god" else {2 * v, 2 * v + 1}
        for m in re.finditer(r"\bluckGroup\((\d)\)|Group(?:Grades|Counts)\[(\d)\]", rule.test):
            g = int(m.group(1) or m.group(2))
            gods |= {2 * g, 2 * g + 1}
        for name, g in _MORE_GOD_CODE.items():
            if re.search(name, rule.test):
                gods |= g
        # A group by its number (f.GS(2), Wanted(2), AnyStemGroup(f, 2), EitherGroup(f, 3)), a ten god by its
        # number (AnyStemTG(f, 6), CountSaying<5>).
        for m in re.finditer(r"\b(?:GS|GL|GC|SG|Wanted|Unwanted|EitherGroup|AnyStemGroup|AnyBranchGroup)\((?:f,\s*)?([0-4])\)",
                             rule.test):
            g = int(m.group(1))
            gods |= {2 * g, 2 * g + 1}
        for m in re.finditer(r"\b(?:AnyStemTG|TC|SC|TS)\((?:f,\s*)?(\d)\)|\bCountSaying<(\d)>", rule.test):
            gods.add(int(m.group(1) or m.group(2)))
        for pillar in self.rule_pillars(rule):
            gods |= {self.c.ten_god(self.c.STEM_NO[pillar[0]], x) for x in self.c.HIDDEN[self.c.BRANCH_NO[pillar[1]]]}
        return gods

    def rule_pillars(self, rule):
        """The day pillars a rule admits when it reads the day pillar by number (Num(f, D) == 55,
        In(Pillar(f, D), {3, 15, 9})), else none."""
        if rule is None:
            return []
        c = self.c
        numbers = []
        for m in re.finditer(r"\bNum\(f, D\)\s*==\s*(\d+)|In\(Pillar\(f, D\), \{([\d, ]+)\}\)", rule.test):
            numbers += [int(x) for x in (m.group(1) or m.group(2)).split(",")]
        return [c.PILLARS[n % 60] for n in numbers]

    def _located(self, text, claims):
        """The spans in text of the claims a reader of the checker returned (its claim strings carry the
        stem or pillar they are seen from before ": ", the pillar shown after " (", parts joined by "…")."""
        spans = []
        for claim, _ in claims:
            claim = claim.split(": ", 1)[-1].split(" (")[0]
            if claim.startswith("天乙 "):
                claim = claim[3:]
            for part in claim.split("…"):
                at = text.find(part)
                while at >= 0 and part:
                    spans.append((at, at + len(part)))
                    at = text.find(part, at + 1)
        return spans

    def read_spans(self, t, rule):
        """Where the checker's readers read a claim in a text: (start, end, what reads it)."""
        c = self.c
        spans = []
        master = self.as_master(t)
        # Every statement the strength reader parses, those it finds to state nothing (a hedge, a follow
        # denied) among them.
        for offset, sentence in sentences(master):
            spans += [(offset + m.start(), offset + m.end(), "strength") for m in c._STATEMENT.finditer(sentence)]
        spans += [(a, b, "name") for a, b in self._located(t.text, c.name_claims(t))]
        spans += [(a, b, "place") for a, b in self._located(t.text, c.placed_ten_gods(t, rule))]
        spans += [(m.start(), m.end(), "sex") for m in c.SEX_WORD.finditer(t.text)]
        spans += [(m.start(), m.end(), "wealth") for rx in (c._RICH, c._POOR) for m in rx.finditer(t.text)]
        spans += [(m.start(), m.end(), "advice") for m in c._ADVICE.finditer(t.text)]
        return spans

    def unread(self, t, rule):
        """(sentences holding a vocabulary word, sentences read whole, the unread words as (kind, word,
        sentence)) of a text: a word the dictionary lacks (kind "unfiled"), a claim word of the dictionary
        no form reads, a word of the claim vocabularies no form reads."""
        if t.text in self.c.FIXED:
            return 0, 0, []
        spans = self.read_spans(t, rule)
        gods = self.key_gods(t)
        keyed = gods is not None and self.climate_key(t) is None
        if gods is None and t.bank == "strings":
            gods = _name_gods(t.where) or None
        if gods is None and rule is not None:
            gods = self.rule_gods(rule)
        holding = read = 0
        out = []
        master = self.as_master(t)
        for offset, sentence in sentences(master):
            own = t.text[offset:offset + len(sentence)]
            if (t.where, own) in self.quoted:
                holding += 1
                read += 1
                continue  # the rule list quotes it at this line word for word: its claims are still read
            words = self.words.cut(own) if self.words else []
            missed = [("unfiled", w) for w, _, _ in words if w not in self.words.kinds]
            found = hits(sentence)
            claim_words = [(k, w, a, b) for w, a, b in words for k in [self.words.kinds.get(w)]
                           if k in CHECKED_KINDS]
            if not found and not missed and not claim_words:
                continue
            holding += 1
            taken = []
            for kind, a, b in found:
                if kind == "advice" and keyed and not self.advice_conditioned(sentence, a):
                    missed.append((kind, t.text[offset + a:offset + b]))
                    continue
                if any(x < b + offset and a + offset < y for x, y, _ in spans):
                    taken.append((a, b))
                    continue
                if self.consumed(t, rule, kind, sentence, a, b, gods, keyed):
                    taken.append((a, b))
                    continue
                missed.append((kind, t.text[offset + a:offset + b]))
            # A claim word of the dictionary is read when a form reads a claim over it: a reader's claim, or
            # a vocabulary word a form consumed (a state word only when it is said of the day master).
            for kind, w, a, b in claim_words:
                if any(x < b + offset and a + offset < y for x, y, _ in spans) or \
                        any(x < b and a < y for x, y in taken) or any(x < b and a < y for _, x, y in found):
                    continue
                if kind == "state" and not self.said_of_master(sentence, words, a, b):
                    continue
                if kind == "state" and ROOT_OR_SEASON.search(w):
                    continue  # a root or the season (日主有根, 日元失令), not a verdict
                if kind == "state" and re.search("[方才始乃]得?$", sentence[max([x.end() for x in _CLAUSE_END.finditer(
                        sentence, 0, a)] + [0]):a]):
                    continue  # what the measures before it bring (…戊土制水护火，日元方得支撑)
                if kind == "state" and re.fullmatch(r"身(?:衰|病|死|墓|绝|胎|养)", w) and \
                        self.keyed_phase(t, sentence, a + 1, w[1:]):
                    continue  # the day master's growth phase at a branch of its key (杀旺身绝 at 乙 and 酉)
                if kind == "god" and (self.branch_god_read(t, sentence, w, a) or acted_on(sentence, w, a)):
                    continue
                if kind == "phase" and re.search("库|[辰戌丑未]墓", w) and self.store_read(t, sentence, w, a):
                    continue
                # The forms of the vocabulary's own kind read it (a condition, the key's gods, its rule …), by
                # the god, phase or 禄 the word holds (制杀 by 杀, 财库 by 库).
                if kind in _AS_HIT:
                    core = _CORE.get(kind)
                    m = core.search(w) if core else None
                    x, y = (a + m.start(), a + m.end()) if m else (a, b)
                    if self.consumed(t, rule, _AS_HIT[kind], sentence, x, y, gods, keyed):
                        continue
                missed.append((kind, w))
            if missed:
                out += [(kind, word, t.text[offset:offset + len(sentence)]) for kind, word in missed]
            else:
                read += 1
        return holding, read, out

    def consumed(self, t, rule, kind, sentence, a, b, gods, keyed):
        """Whether a vocabulary word no reader took is read by a form of this pass."""
        word = sentence[a:b]
        start = max(sentence.rfind(ch, 0, a) for ch in "，；：、（(") + 1
        ends = [i for i in (sentence.find(ch, b) for ch in "，；：、）)") if i >= 0]
        clause = sentence[start:min(ends) if ends else len(sentence)]
        c = self.c
        # A fact of the tables (壬水为七杀, 禄在寅) is checked whatever condition its clause or sentence holds.
        conditional = (bool(GOD_CONDITION.search(clause)) or self.under_if(sentence, a)) and \
            not table_fact(c, clause)
        if t.bank == "strings" and 900 <= t.key <= 999 and sentence.startswith("提示：") and kind in ("god", "wealth"):
            return True  # a tip explains the terms and states nothing of one chart
        if kind == "god" and self.stem_named(t, rule, sentence, a, b):
            return True
        if kind == "advice" and self.climate_key(t):
            return True  # a climate line names the climate gods of its stem and month (取庚金为先)
        if kind == "god" and self.in_advice(sentence, a):
            return not keyed or self.advice_conditioned(sentence, a)  # 宜有官杀制刃或财星泄耗
        if kind == "god" and any(x.start() <= a and b <= x.end() for x in LUCK_THROUGH.finditer(sentence)):
            return True  # what a luck should run through, not what the chart holds
        if kind in ("god", "follow") and any(b <= x.end() for x in PATTERN_LABEL.finditer(sentence)):
            return True  # the pattern's own name in its label, read when its rule finds it
        if kind == "lu" and self.named_pattern(t, sentence, a):
            return True
        if kind == "lu" and "Blade" in self.enum_name(t):
            return True  # a text the program picks for a 羊刃 it found (kArrowBladeLuck)
        if kind == "master" and SEASON_AFTER.match(sentence, b):
            return True  # the season (生于旺相之月), not the day master's strength
        if kind == "master" and PLACE_AFTER.match(sentence, b):
            kind = "phase"  # a place (处衰弱之地), as a growth phase
        if kind == "phase" and self.rule_pillars(rule) and all(
                c.PHASES[c.phase(c.STEM_NO[p[0]], c.BRANCH_NO[p[1]])] == c._PHASE_SHORT.get(word, word)
                for p in self.rule_pillars(rule)):
            return True
        if kind == "god" and USEFUL_WORDS.fullmatch(word):
            # The useful gods: the climate gods of a climate line, what a rule or a string reads by them.
            return bool(self.climate_key(t) or rule and USEFUL_IN_CODE.search(rule.test) or
                        t.bank == "strings" and USEFUL_IN_CODE.search(t.where)) or conditional
        if kind == "god":
            named, _ = named_gods(word)
            return bool(gods and named & gods and not (keyed and YEAR_MONTH.search(clause))) or conditional
        if kind == "master" and any(start <= x.start() < a for x in
                                    self.c._STATEMENT.finditer(clause_text(sentence, a))):
            return True  # what a claim read at the head of its clause brings (身旺则嫌太过)
        if kind == "phase" and t.bank == "strings" and self.name_phase(t.where) == c._PHASE_SHORT.get(word, word):
            return True  # a text written for the phase its name says (CharacterPhaseTomb: 为墓地，…)
        if kind in ("phase", "lu", "master"):
            if kind == "master" and not (PHASE_WORD.fullmatch(word) and a > 0 and PHASE_VERB.match(sentence, a - 1)):
                return False
            if self.keyed_phase(t, sentence, a, word):
                return True
            return kind != "master" and (conditional or bool(rule and PHASE_IN_CODE.search(rule.test)))
        if kind == "kin":
            return any(x.start() <= a and b <= x.end() for x in NEUTRAL_KIN.finditer(sentence))
        if kind == "follow":
            return any(x.start() <= a and b <= x.end() for x in FOLLOW_APART.finditer(sentence))
        if kind == "wealth":
            return any(x.start() <= a and b <= x.end() for x in NEUTRAL_WEALTH.finditer(sentence))
        return False

    def branch_god_read(self, t, sentence, word, at):
        """Whether a god word names a branch (or stem) it stands with as the stem before it in its clause, or
        the stem of the text's key, sees it: 戊土食神坐子水之财, 己土伤官坐亥财地, 丙火伤官制申金之杀."""
        c = self.c
        start = max([x.end() for x in _CLAUSE_END.finditer(sentence, 0, at)] + [0])
        m = re.search(f"({c.B}|{c.S})(?:{c.E})?之?$", sentence[start:at]) or re.match(f"[^{''.join(c.BRANCHES)}]*?({c.B})",
                                                                                         word)
        core = _CORE["god"].search(word)
        if not m or not core:
            return False
        x = m.group(1)
        refs = [c.STEM_NO[s] for s in re.findall(c.S, sentence[start:at - (len(m.group(0)) if m.string is not word else 0)])]
        ref = self.day_stem(t)
        if ref is None and t.bank == "strings" and 8600 <= t.key <= 9299:
            ref = c.reference_stem(t)
        refs += [ref] if ref is not None else []
        named, groups = named_gods(core.group(0))
        for r in refs[-1:] + refs[:-1]:
            g = c.ten_god(r, c.STEM_NO[x] if x in c.STEM_NO else c.MAIN_QI[c.BRANCH_NO[x]])
            if g in named or g // 2 in groups:
                return True
        return False

    def store_read(self, t, sentence, word, at):
        """Whether a storehouse (库) at position at is the branch its words name: an element's (火库 is 戌,
        水库 辰, 木库 未, 金库 丑, 土库 辰 or 戌), a group's of the key's stem (财库 of a 丙 day is 金's, 丑), or
        辰 戌 丑 未 unnamed (入库, 坐库, 四库): a branch of its key or one the sentence names before it, or
        in it, is that branch."""
        c = self.c
        branches = set(self.key_branches(t)) | set(re.findall(c.B, sentence[:at + len(word)]))
        head = re.search(f"([{''.join(c.ELEMENTS)}]|{GODS}|[财官杀印枭食伤比劫])库", word)
        if not head or re.search("[辰戌丑未][墓库]", word):
            # 四库 and 墓库 name the four storehouse branches themselves.
            return bool(branches & set("辰戌丑未")) or word in ("四库", "墓库")
        x = head.group(1)
        if x in c.ELEMENTS:
            element = c.ELEMENTS.index(x)
        else:
            ref = self.day_stem(t)
            if ref is None and (climate := self.climate_key(t)):
                ref = climate[0]
            _, groups = named_gods(x)
            if ref is None:
                return bool(branches & set("辰戌丑未"))  # no stem to see it from: the branch named is one
            if len(groups) != 1:
                return False
            # A storehouse branch that holds the group among its stems (乙丑日坐财库: 丑 holds 己, 乙's 财).
            if any(c.ten_god(ref, x) // 2 in groups for b in branches & set("辰戌丑未") for x in c.HIDDEN[c.BRANCH_NO[b]]):
                return True
            element = (c.STEM_ELEMENT[ref] + next(iter(groups))) % 5
        return bool(branches & set({"水": "辰", "木": "未", "火": "戌", "土": "辰戌", "金": "丑"}[c.ELEMENTS[element]]))

    def named_pattern(self, t, sentence, at):
        """Whether 禄 at position at names a classical pattern its key holds (壬午坐禄马同乡之地 in a 壬午
        line, 戊日庚申时为合禄之格 in a 戊-day 庚申-hour line)."""
        c = self.c
        o = re.match(f"({c.S})({c.B})?日(?:生于)?({c.B})时", t.text) if t.bank == "SANMING" else None
        held = set()
        if o:
            day, hour = o.group(1), o.group(3)
            held = {day + c.STEMS[self.hour_stem(t)] + hour}
            if o.group(2):
                held.add(day + o.group(2))
        elif self.day_stem(t) is not None:
            held = {c.PILLARS[c.key_pillar(t)]}
        return any(sentence.find(name, max(0, at - len(name) + 1)) in range(at - len(name) + 1, at + 1) and
                   held & pillars for name, pillars in NAMED_PATTERNS.items())

    def enum_name(self, t):
        """The name of the constant a bank keyed by an enum is read with (YUNNIAN [2]: kArrowBladeLuck), or ""."""
        source = ENUM_KEYED.get(t.bank)
        if not source or t.key is None:
            return ""
        if source not in self._enums:
            text = self.c.read(source)
            body = re.search(r"enum \w+ \{([^}]*)\}", text).group(1)
            names, n = {}, 0
            for item in re.findall(r"(k\w+)(?:\s*=\s*(\d+))?", body):
                n = int(item[1]) if item[1] else n + 1
                names[n] = item[0]
            self._enums[source] = names
        return self._enums[source].get(int(t.key), "")

    def in_advice(self, sentence, at):
        """Whether a ten god at position at is one more thing a piece of advice before it names: in the
        advice's clause (宜有官杀制刃或财星泄耗, 宜以食伤泄秀、财星为用) or a clause that goes on with 或
        (宜以食伤泄秀，或以财官为用)."""
        start = max([x.end() for x in re.finditer(r"[，；：]", sentence[:at])] + [0])
        if any(start <= m.start() < at for m in self.c._ADVICE.finditer(sentence)):
            return True
        before = sentence[:start]
        return sentence.startswith("或", start) and bool(self.c._ADVICE.search(re.split(r"[；：]", before)[-1]))

    def advice_conditioned(self, sentence, at):
        """Whether advice in a text every chart of its key reads is given under a strength the sentence
        states before it (身弱则宜得印比扶持): the key knows no strength, so the advice must say whose it is."""
        return any(m.end() <= at for m in self.c._STATEMENT.finditer(sentence))

    @staticmethod
    def under_if(sentence, at):
        """Whether position at lies inside a condition that runs over several clauses: after 若, 如, 倘,
        假如 or 一旦 and before the 则 that closes it (若八字清纯，七杀化印而制羊刃，则…)."""
        head = re.split(r"[；：]", sentence[:at])[-1]
        if re.search(r"且如|假令|譬如", head):
            return True  # an example a pattern's text gives (且如丙日，支见巳酉丑，…，比劫又少)
        return bool(re.search(r"若|倘|假如|如若|一旦", head)) and "则" in re.split(r"[；。]", sentence[at:])[0]

    def stem_named(self, t, rule, sentence, a, b):
        """Whether a ten god is named of the stems written with it, seen from the stem of the text's key:
        壬、癸比劫 or 壬水比肩 in a climate line, 伤官为癸水 in a text whose key names 癸."""
        c = self.c
        word = sentence[a:b]
        key = str(t.key or "")
        if key[-1:] in c.STEM_NO and re.match(f"(?:为|是|乃){key[-1]}", sentence[b:]):
            return True
        climate = self.climate_key(t)
        ref = climate[0] if climate else self.day_stem(t)
        if ref is None:
            return False
        named, _ = named_gods(word)
        before = re.search(f"((?:{c.S}(?:{c.E})?[、和与及]?)+)$", sentence[:a])
        after = re.match(f"((?:{c.S}(?:{c.E})?[、和与及]?)+)", sentence[b:])
        stems = re.findall(c.S, (before.group(1) if before else "") or (after.group(1) if after else ""))
        return bool(stems) and all(c.ten_god(ref, c.STEM_NO[x]) in named for x in stems)

    def keyed_phase(self, t, sentence, at, word):
        """Whether a growth phase, 禄 or 刃 the text names at its key is so. It is the phase of the stem
        its clause names before it (丙火正财坐长生, 甲寅伤官坐禄: at its own branch or the key's), of the
        key's hour stem when a ten god stands for it (官坐禄), else of the key's stem (the day stem, the
        year stem of the two ends, the stem of a climate line) at a branch of the key or one the sentence
        names before it (日主临死地, 寅为壬水之食神，又为病地)."""
        c = self.c
        ref = self.day_stem(t)
        if ref is None and t.bank == "strings" and 8600 <= t.key <= 9299:
            ref = c.reference_stem(t)
        opening = re.match(f"({c.S})(?:{c.E})?(?:日)?生于({c.B})月", t.text)
        if ref is None and opening:
            ref = c.STEM_NO[opening.group(1)]
        if ref is None and t.bank == "strings" and 8280 <= t.key <= 8479:
            ref = ((t.key - 8280) // 20) % 10  # a climate line: its day stem, 甲 = 1 .. 癸 = 10 read as 0
        if ref is None:
            return False
        keyed = set(self.key_branches(t))
        branches = keyed | set(re.findall(c.B, sentence[:at]))
        start = max([x.end() for x in re.finditer(r"[，；：、（）()]", sentence[:at])] + [0])
        head = sentence[start:at]
        # A clause that names the pillar (生时正值帝旺之地, 日支临死地, 坐下为长生) speaks of that pillar's branch.
        pillar = self.pillar_branch(t, head)
        if pillar is not None:
            keyed = branches = {pillar}
        # The stem or ten god the word is said of, when it stands just before it (丙火正财坐长生, 官坐禄).
        subject = re.search(f"(?<!天)(?:({c.S})({c.B})?(?:{c.E})?)?({GODS}|[比劫食伤财官杀印枭])?"
                            f"(?:坐|临|得|入|居|之|为|逢|在)?(?:({c.B})(?:{c.E})?(?:为|之|是)?)?$", head)
        seen = [(ref, branches)]
        if subject.group(1):
            at_own = {b for b in subject.group(2, 4) if b}
            seen = [(c.STEM_NO[subject.group(1)], keyed | at_own)]
        elif subject.group(3) and self.hour_stem(t) is not None:
            seen.append((self.hour_stem(t), keyed))  # 官坐禄: the hour stem that is the 官
        word = {"阳刃": "羊刃", "刃": "羊刃"}.get(word, word)
        for stem, at_branches in seen:
            for b in at_branches:
                if word == "禄" and b in c.LU[stem] or word == "羊刃" and b in c.ANY_BLADE[stem]:
                    return True
                if c.PHASES[c.phase(stem, c.BRANCH_NO[b])] == c._PHASE_SHORT.get(word, word):
                    return True
        return False

    def pillar_branch(self, t, head):
        """The branch of the hour or day pillar a clause names (时支, 生时, 时上 | 日支, 日坐, 坐下) in a day-hour
        line, or None."""
        c = self.c
        o = re.match(f"({c.S})({c.B})?日(?:生于)?({c.B})时", t.text) if t.bank == "SANMING" else None
        if not o:
            return None
        verb = r"(?:正|恰|适|又|乃|便)?(?:逢|临|值|落|坐|处|居|为|是|入|至)?于?$"
        hour = re.search(r"(?:生时|时(?:支|上|柱|辰|下)|(?<![日之])时)" + verb, head)
        day = re.search(r"(?:日(?:支|下)|日坐|坐下)" + verb, head)
        if hour and not day:
            return o.group(3)
        if day and not hour:
            return o.group(2)
        return None

    @staticmethod
    def name_phase(where):
        """The growth phase a string's name says it is written for (CharacterPhaseTomb, LuckPhaseCutoff)."""
        name = where.split(" ")[-1]
        if "Phase" not in name:
            return None
        tail = name.split("Phase", 1)[1]
        return next((p for words, p in _NAME_PHASES if re.fullmatch(words, tail)), None)

    def hour_stem(self, t):
        """The hour stem a day-hour or two-ends text is keyed by, or None."""
        c = self.c
        if t.bank == "strings" and 9200 <= t.key <= 9299:
            return t.key % 10
        head = re.match(f"({c.S})年({c.S})({c.B})?时", t.text)
        if head and t.bank == "strings":
            return c.STEM_NO[head.group(2)]
        o = re.match(f"({c.S})({c.B})?日(?:生于)?({c.B})时", t.text) if t.bank == "SANMING" else None
        if o:
            day, k = c.STEM_NO[o.group(1)], (c.BRANCH_NO[o.group(3)] - 1) % 12
            return ((((day - 1) % 10) % 5 * 2 + k) % 10 + 1) % 10
        return None

    def key_branches(self, t):
        """The branches a text's key gives: the day and hour of a day-hour line, the day of a day pillar,
        the hour of the two ends, the month of a climate line."""
        c = self.c
        o = re.match(f"({c.S})({c.B})?日(?:生于)?({c.B})时", t.text) if t.bank == "SANMING" else None
        if o:
            return [b for b in o.group(2, 3) if b]
        if self.day_stem(t) is not None:
            return [c.PILLARS[c.key_pillar(t)][1]]
        head = re.match(f"({c.S})年({c.S})({c.B})时", t.text)
        if head and t.bank == "strings":
            return [head.group(3)]
        opening = re.match(f"({c.S})(?:{c.E})?(?:日)?生于({c.B})月", t.text)
        if t.bank == "strings" and 8280 <= t.key <= 8479:
            return [c.BRANCHES[((t.key - 8280) % 20 + 3) % 12]]  # its month, 寅 first
        return [opening.group(2)] if opening else []


def with_day_master(checker, t):
    """The text as the strength reader should read it: the day stem its key gives written 日主 (丁火太弱 in
    a 丁-day line states the day master weak)."""
    text = Reader(checker, set()).as_master(t)
    return t if text == t.text else checker.Text(t.where, text, t.bank, t.key)


def check(checker, all_texts, tally, listing):
    """The fail-closed pass over every text of ours: the faults (an unread claim, a quoted sentence that
    stands in no bank), with the sentences holding a vocabulary word and those read whole counted in
    tally["read"]."""
    args = checker.ARGS
    # The repository's list, or the one named; a folder of other texts (--texts) has none unless named.
    if args.quoted:
        quoted = read_quoted(os.path.abspath(args.quoted))
    elif args.texts:
        quoted = set()
    else:
        quoted = read_quoted(os.path.join(checker.ROOT, "tools/text_claims/quoted_wording.txt"))
    reader = Reader(checker, quoted, Words(checker.DICTIONARY))
    faults = []
    standing = set()
    for t in all_texts:
        if t.bank == "SOURCES":
            continue
        standing.update((t.where, t.text[o:o + len(s)]) for o, s in sentences(t.text))
        rule = checker.rule_test(t.bank, t.key)
        holding, read, unread = reader.unread(t, rule)
        tally["read"]["sentences holding a claim word"] += holding
        tally["read"]["read whole"] += read
        for kind, word, sentence in unread:
            line = (f"unread word: {t.where}: {word} in {sentence} -- not in the dictionary" if kind == "unfiled" else
                    f"unread claim: {t.where}: {word} in {sentence}")
            faults.append(line)
            if listing:
                print(line)
    for where, q in sorted(quoted - standing):
        faults.append(f"{'quoted':8} {where}: {q} -- FAULT: a quoted sentence that stands not at its bank and line")
    return faults
