#!/usr/bin/env python3
"""Builds resources/meanings.txt, the meaning a win panel shows for its answer, from WordNet 3.0.

Run from anywhere, after `apt-get install wordnet-base`:

    tools/make_meanings.py            # rewrite resources/meanings.txt
    tools/make_meanings.py --check    # fail if the committed file differs from a fresh build

The game never needs WordNet: the generated file is committed and shipped as it is, with WordNet's
licence beside it in resources/licenses/wordnet.txt.  Standard library only.

Which words: every word a board can hide, that is the hidden five-letter words
(official_glimra_common) and the 365 daily words of each length (fourletter, five_letter_word,
six_letter_word, seven_letter_word).  The accepted-only guesses never win a game and get nothing.

Which sense: the first usable sense of the word's most frequent part of speech.  A part of
speech's frequency is the sum of the tag counts (cntlist.rev, how often WordNet's sense-tagged
texts used the word in that part of speech); ties, most often between untagged words, go to the
part of speech with more senses, then to the order noun, verb, adjective, adverb.  Within a part
of speech the senses are taken in the index file's order, which is WordNet's own frequency order.
When every sense of that part of speech is unusable, the next part of speech is tried.

A sense is unusable when it names a person or a place rather than telling what the word means:
- its synset spells the word with a capital ("Crane", the poet; "March", the month is fine as
  WordNet spells it "March" too, and is skipped for the same reason: a proper noun's gloss reads
  badly as the meaning of a lower-case answer);
- it is an instance (its synset has an instance hypernym, "@i": one particular river, one city);
- it is in noun.location with a gloss that starts with a capitalised word (a named region), or
  in noun.person with such a gloss (a named people or a follower of a named teacher);
- WordNet marks its usage as obscene, vulgar or an ethnic slur (a ";u" pointer to those
  synsets): a win panel is no place for them.
A sense whose gloss cuts down to nothing is unusable too, and so is one whose definition does not read as a
definition (see reads_as_definition):
- it is a noun's, has fewer than MIN_WORDS words (not counting a leading label such as "(botany)") and does not
  open with an article, so it names no thing: "in baseball", "witty remark"; a short gloss that does ("a short
  coat"), and a verb's, an adjective's or an adverb's ("take in liquids", "at any time"), is a definition;
- it is a noun's, and opens with a past participle or a preposition without coming to a head noun, so that it
  only says something about a thing it never names: peach's first sense, the tree, reads "cultivated in temperate
  regions", and "as much as a spoon will hold" never says what it is.  An adjective's or a verb's definition is
  rightly a phrase of that kind ("covered with a layer of dust"), so only nouns are held to it;
- it names its own word or its plural, and explains the word by itself: "any of numerous trees ... that resemble
  cedars" for "cedar".

The definition is the gloss up to its first ';' outside parentheses (the examples and further
glosses follow it), or up to a quoted example outside parentheses, trimmed.  One longer than MAX_DEFINITION characters is cut at the last space
that leaves room for "...", and "..." is added.

A word that WordNet does not list itself may take the meaning of its base form: first the
exception lists (noun.exc, verb.exc, adj.exc: "geese goose", "ran run"), then WordNet's own
suffix rules for regular plurals, third persons, past tenses, -ing forms and comparatives, each
checked against that part of speech's index.  Such a line carries the base form in its fourth
field.  A word found neither way is left out of the file.

File format (UTF-8, LF line ends): '#' starts a comment line; every other line is
    word<TAB>part of speech<TAB>definition[<TAB>base form]
with the word lower-case a-z, the part of speech one of PARTS_OF_SPEECH, lines sorted by word.

WordNet has no pronouns, determiners, prepositions or conjunctions, and a few of those are daily
words ("their", "would", "because"); and a few words have no sense whose definition reads as one
("cedar": every sense names a cedar).  Every daily word must have a meaning, so OWN_MEANINGS gives
those words meanings written for this game; they are used only where WordNet has none that reads as a
definition.  A hidden word with neither is left without a meaning.
"""

from __future__ import annotations

import argparse
import os
import re
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
DEFAULT_WORDNET = Path("/usr/share/wordnet")
RESOURCES = REPO / "resources"
OUT_NAME = "meanings.txt"

HIDDEN_FILES = ("official_glimra_common",)
DAILY_FILES = {4: "fourletter", 5: "five_letter_word", 6: "six_letter_word", 7: "seven_letter_word"}

MAX_DEFINITION = 90
MIN_WORDS = 4
# How far a definition may fall short of reading as one: not at all, by being shorter than MIN_WORDS, or in any way.
READS, SHORT, ANY_GLOSS = 0, 1, 2
ELLIPSIS = "..."

# WordNet's part-of-speech letters: file suffix, the name a panel shows, sense-key number(s).
POS = {
    "n": ("noun", "noun", ("1",)),
    "v": ("verb", "verb", ("2",)),
    "a": ("adj", "adjective", ("3", "5")),
    "r": ("adv", "adverb", ("4",)),
}
POS_ORDER = ("n", "v", "a", "r")

LEX_NOUN_LOCATION = 15
LEX_NOUN_PERSON = 18

# Words a board can hide that WordNet leaves out, since it lists only nouns, verbs, adjectives and adverbs:
# pronouns, determiners, prepositions, conjunctions and the helping verbs; and the few words whose every sense
# in WordNet names the word itself. Their meanings are our own words.
# A word here is used only when WordNet has nothing for it that reads as a definition; the build tells of one that
# WordNet now covers.
OWN_MEANINGS = {
    "because": ("conjunction", "for the reason that"),
    "behave": ("verb", "act in a certain way, or act in a proper and polite way"),
    "buddy": ("noun", "a close friend, or a partner who goes along with you"),
    "cacao": ("noun", "a tropical tree whose seeds are ground to make cocoa and chocolate"),
    "cedar": ("noun", "a tall evergreen tree with needles and cones, or its fragrant, lasting wood"),
    "dairy": ("noun", "a farm or a building where milk is kept and made into butter and cheese"),
    "gable": ("noun", "the three-cornered top of an end wall, between the two slopes of a roof"),
    "mucus": ("noun", "the slippery fluid that coats and guards the inside of the nose, throat and gut"),
    "opium": ("noun", "an addictive drug made from the dried juice of the seed heads of a poppy"),
    "parch": ("verb", "make or become very dry, as strong sun does to land"),
    "circa": ("preposition", "about, roughly: used before a date or a number that is not exact"),
    "could": ("verb", "was able to, or might: the past of can"),
    "during": ("preposition", "all through, or at some time in, a stretch of time"),
    "else": ("adverb", "other, besides or instead"),
    "himself": ("pronoun", "that same man or boy, used after a verb or to stress who"),
    "keyword": ("noun", "a word that stands for what a text is about, or that a search looks for"),
    "lest": ("conjunction", "so that not, or for fear that"),
    "onto": ("preposition", "to a place on top of or upon"),
    "ought": ("verb", "should: used to say what is right, wise or likely"),
    "should": ("verb", "used to say what is right, wise or expected"),
    "that": ("pronoun", "the one there, further off, or already spoken of"),
    "their": ("determiner", "belonging to them"),
    "thee": ("pronoun", "an old form of you, as the object of a verb"),
    "these": ("determiner", "the ones here, or the ones just spoken of"),
    "this": ("pronoun", "the one here, near, or just spoken of"),
    "those": ("determiner", "the ones there, further off, or already spoken of"),
    "toward": ("preposition", "in the direction of"),
    "unless": ("conjunction", "except if"),
    "unto": ("preposition", "an old word for to or until"),
    "versus": ("preposition", "against, as one side against the other in a match or a case"),
    "what": ("pronoun", "which thing or things, used in asking"),
    "where": ("adverb", "in, at or to which place"),
    "whereas": ("conjunction", "while on the other hand, or seeing that"),
    "whereby": ("adverb", "by which, or through which"),
    "whether": ("conjunction", "if: used where there are two or more choices"),
    "whoever": ("pronoun", "any person who, or no matter who"),
    "would": ("verb", "the past of will, used for what is wished, asked or imagined"),
}

# The parts of speech a line may name: WordNet's four, and those of our own meanings.
PARTS_OF_SPEECH = ("noun", "verb", "adjective", "adverb", "pronoun", "determiner", "preposition", "conjunction")

# The usage domains whose senses are left out, by one lemma of their synset.
UNSHOWN_USAGES = ("obscenity", "vulgarism", "ethnic_slur")

# WordNet's detachment rules (its "morphy") for nouns and verbs: ending -> replacement.
SUFFIX_RULES = {
    "n": (("s", ""), ("ses", "s"), ("xes", "x"), ("zes", "z"), ("ches", "ch"), ("shes", "sh"), ("men", "man"),
          ("ies", "y")),
    "v": (("s", ""), ("ies", "y"), ("es", "e"), ("es", ""), ("ed", "e"), ("ed", ""), ("ing", "e"), ("ing", "")),
    # The lists hold no comparatives, and "lest" is no form of "l", nor "sizer" of "size": none for adjectives.
    "a": (),
    "r": (),
}

# The prepositions a noun's gloss may open with; WordNet lists none, so they are ours.
PREPOSITIONS = frozenset(
    "about above across after against along among around as at before behind below beneath beside besides "
    "between beyond by down during for from in inside into like near of off on onto out outside over per since "
    "through to toward towards under until up upon via with within without".split())
ARTICLES = ("a", "an", "the")

WORD = re.compile(r"[a-z]+")
# A word of a gloss, hyphens and apostrophes inside it ("web-footed", "knight's"), or the comma or colon between
# its phrases.
GLOSS_TOKEN = re.compile(r"[A-Za-z]+(?:['-][A-Za-z]+)*|[,:]")
LEADING_LABELS = re.compile(r"^(\s*\([^)]*\))+")


class MeaningError(Exception):
    """A fault in the sources or in the built file; the message says which and why."""


@dataclass
class Synset:
    lex_file: int
    words: list[str]  # as WordNet spells them, markers such as "(a)" removed
    instance: bool
    usages: list[tuple[str, str]]  # (offset, pos letter) of ";u" pointers: the usage domains it belongs to
    has_members: bool  # whether it is a usage domain itself ("-u" pointers to its members)
    gloss: str
    related: list[str]  # offsets of the synsets of its own part of speech that it points to, in pointer order


@dataclass
class Meaning:
    pos: str  # the name a panel shows
    definition: str
    base: str = ""


def read_lines(path: Path) -> list[str]:
    if not path.is_file():
        raise MeaningError(f"{path} is missing: is Debian's wordnet-base installed (apt-get install wordnet-base)?")
    # WordNet 3.0 is ASCII; a stray byte must not stop the build.
    return path.read_text(encoding="utf-8", errors="replace").split("\n")


def read_index(wordnet: Path, letter: str) -> dict[str, list[str]]:
    """lemma -> its synset offsets in sense order."""
    index: dict[str, list[str]] = {}
    for line in read_lines(wordnet / f"index.{POS[letter][0]}"):
        if not line or line.startswith(" "):
            continue  # the licence header
        fields = line.split()
        pointer_count = int(fields[3])
        sense_count = int(fields[2])
        offsets = fields[6 + pointer_count:6 + pointer_count + sense_count]
        index[fields[0]] = offsets
    return index


def read_data(wordnet: Path, letter: str) -> dict[str, Synset]:
    synsets: dict[str, Synset] = {}
    for line in read_lines(wordnet / f"data.{POS[letter][0]}"):
        if not line or line.startswith(" "):
            continue
        head, _, gloss = line.partition("|")
        fields = head.split()
        offset, lex_file = fields[0], int(fields[1])
        word_count = int(fields[3], 16)
        words = [re.sub(r"\([a-z]+\)$", "", fields[4 + 2 * k]) for k in range(word_count)]
        at = 4 + 2 * word_count
        pointer_count = int(fields[at])
        instance = False
        has_members = False
        usages = []
        related = []
        for k in range(pointer_count):
            symbol, target, target_pos = fields[at + 1 + 4 * k:at + 4 + 4 * k]
            instance |= symbol == "@i"
            has_members |= symbol == "-u"
            if symbol == ";u":
                usages.append((target, "a" if target_pos == "s" else target_pos))
            if (target_pos if target_pos != "s" else "a") == letter:
                related.append(target)
        synsets[offset] = Synset(lex_file, words, instance, usages, has_members, gloss.strip(), related)
    return synsets


def read_tag_counts(wordnet: Path) -> dict[tuple[str, str, int], int]:
    """(lemma, pos letter, sense number) -> how often the sense-tagged texts used that sense."""
    by_number = {number: letter for letter, (_, _, numbers) in POS.items() for number in numbers}
    counts: dict[tuple[str, str, int], int] = {}
    for line in read_lines(wordnet / "cntlist.rev"):
        fields = line.split()
        if len(fields) != 3:
            continue
        lemma, _, rest = fields[0].partition("%")
        letter = by_number.get(rest[:1])
        if letter:
            key = (lemma, letter, int(fields[1]))
            counts[key] = counts.get(key, 0) + int(fields[2])
    return counts


def read_exceptions(wordnet: Path, letter: str) -> dict[str, list[str]]:
    exceptions: dict[str, list[str]] = {}
    path = wordnet / f"{POS[letter][0]}.exc"
    if not path.is_file():
        return exceptions
    for line in read_lines(path):
        fields = line.split()
        if len(fields) >= 2:
            exceptions.setdefault(fields[0], []).extend(fields[1:])
    return exceptions


def first_clause(gloss: str) -> str:
    """The gloss up to its first ';' or quoted example outside parentheses, trimmed."""
    depth = 0
    for i, c in enumerate(gloss):
        if c == "(":
            depth += 1
        elif c == ")":
            depth = max(0, depth - 1)
        elif c in ';"' and depth == 0:
            # A few glosses bring in their example with a colon instead: "a complete range: "a gamut of...""
            return gloss[:i].strip().rstrip(":,").strip()
    return gloss.strip()


def shortened(definition: str) -> str:
    if len(definition) <= MAX_DEFINITION:
        return definition
    room = MAX_DEFINITION - len(ELLIPSIS)
    cut = definition.rfind(" ", 0, room + 1)
    if cut <= 0:
        cut = room
    return definition[:cut].rstrip(" ,:(-") + ELLIPSIS


def starts_capitalised(gloss: str) -> bool:
    """Whether the gloss starts with a capitalised word, after any label such as "(Islam)"."""
    gloss = re.sub(r"^(\s*\([^)]*\))+", "", gloss)
    match = re.search(r"[A-Za-z]", gloss)
    return bool(match) and gloss[match.start()].isupper()


def gloss_tokens(definition: str, parentheses: bool = True) -> list[str]:
    """The definition's words, lower-case, and its commas and colons, after any leading label such as
    "(heraldry)"; without `parentheses`, what is in parentheses is left out too."""
    definition = LEADING_LABELS.sub("", definition)
    if not parentheses:
        definition = re.sub(r"\([^()]*\)", " ", definition)
    return [t.lower() for t in GLOSS_TOKEN.findall(definition)]


def comes_to_a_head(tokens: list[str], is_participle) -> bool:
    """Whether a noun's gloss that opens with a past participle or a preposition still names the thing it
    defines: "shaped and dried dough" does, "cultivated in temperate regions" and "as much as a tank will hold"
    do not."""
    if tokens[0] in PREPOSITIONS:
        # The opening phrase sets a scene; a head comes after it, past a comma or colon ("in law: the
        # jurisdiction where ...") or as a new article that is not the object of a preposition ("in medieval
        # times a youth ...").
        for before, token in zip(tokens, tokens[1:]):
            if before in (",", ":") and token not in (",", ":"):
                return True
            if token in ARTICLES and before not in PREPOSITIONS:
                return True
        return False
    # Past the participles and the adverbs and conjunctions between them ("detached or semidetached", "grown
    # widely"), a word other than a preposition starts the noun phrase.
    rest = [t for t in tokens if t not in (",", ":")]
    k = 0
    while k < len(rest) and (is_participle(rest[k]) or rest[k].endswith("ly") or rest[k] in ("and", "or", "not")):
        k += 1
    return k < len(rest) and rest[k] not in PREPOSITIONS


def names_itself(definition: str, forms: set[str]) -> bool:
    """Whether the definition uses one of the forms (the word, its plurals) as a word of its own; a form quoted
    as a word ("`slow' is sometimes used informally for `slowly'") is only mentioned, not used."""
    used = re.sub(r"`[^`']*'", " ", definition.lower())
    return bool(set(re.findall(r"[a-z]+", used)) & forms)


def reads_as_definition(definition: str, letter: str, forms: set[str], is_participle, short: bool = False) -> bool:
    """Whether a sense's definition tells what its word means: long enough (unless `short` ones may pass), a
    noun's naming a thing, and not explaining the word by itself (its `forms`). `is_participle` tells a past
    participle ("cultivated")."""
    words = [t for t in gloss_tokens(definition) if t not in (",", ":")]
    if names_itself(definition, forms):
        return False
    # A short gloss reads as a definition when it names a thing ("a short coat") or tells an action or a quality
    # ("take in liquids"); a noun's short label that names nothing ("in baseball") does not.
    if len(words) < MIN_WORDS and not short and letter == "n" and (not words or words[0] not in ("a", "an", "the")):
        return False
    if letter == "n":
        opening = gloss_tokens(definition, parentheses=False)
        if opening and (opening[0] in PREPOSITIONS or is_participle(opening[0])):
            return comes_to_a_head(opening, is_participle)
    return True


class WordNet:
    def __init__(self, wordnet: Path) -> None:
        if not wordnet.is_dir():
            raise MeaningError(f"{wordnet} not found: install Debian's wordnet-base (apt-get install wordnet-base)")
        self.index = {letter: read_index(wordnet, letter) for letter in POS_ORDER}
        self.data = {letter: read_data(wordnet, letter) for letter in POS_ORDER}
        self.exceptions = {letter: read_exceptions(wordnet, letter) for letter in POS_ORDER}
        self.tags = read_tag_counts(wordnet)
        self.unshown = {(offset, "n")
                        for offset, synset in self.data["n"].items()
                        if synset.has_members and any(w.lower() in UNSHOWN_USAGES for w in synset.words)}
        named = {w.lower() for offset, _ in self.unshown for w in self.data["n"][offset].words}
        if not set(UNSHOWN_USAGES) <= named:
            raise MeaningError("WordNet's usage domains for obscene, vulgar and slur senses were not found")
        self.plurals: dict[str, set[str]] = {}
        for plural, bases in self.exceptions["n"].items():
            for base in bases:
                self.plurals.setdefault(base, set()).add(plural)
        # The irregular forms of verbs.exc, but for the -ing forms it lists as well ("bedding").
        self.participles = {form for form, bases in self.exceptions["v"].items()
                            if not form.endswith("ing") and any(b in self.index["v"] for b in bases)}

    def is_participle(self, word: str) -> bool:
        """Whether a gloss's word is a verb's past participle that is no noun itself: an irregular one ("grown"),
        or a regular -ed form ("cultivated", "chopped"; not "breed", "seed" or "bed")."""
        if word in self.index["n"]:
            return False
        if word in self.participles:
            return True
        if not word.endswith("ed"):
            return False
        stems = [word[:-1], word[:-2]]
        if len(word) > 4 and word[-3] == word[-4]:
            stems.append(word[:-3])  # chopped
        if word.endswith("ied"):
            stems.append(word[:-3] + "y")  # dried
        return any(len(stem) > 2 and stem in self.index["v"] for stem in stems)

    def forms(self, lemma: str) -> set[str]:
        """The lemma and its plurals, regular and WordNet's irregular ones."""
        forms = {lemma, lemma + "s", lemma + "es"} | self.plurals.get(lemma, set())
        if lemma.endswith("y"):
            forms.add(lemma[:-1] + "ies")
        return forms

    def usable_definition(self, lemma: str, letter: str, offset: str, capitals: bool = False,
                          reading: int = 0) -> str:
        """The sense's one-line definition, or "" when the sense is not fit to show; with `capitals`, a sense
        that WordNet spells only with a capital may be shown; `reading` is how far a definition may fall short
        of reading as one (READS, SHORT or ANY_GLOSS)."""
        synset = self.data[letter].get(offset)
        if synset is None:
            return ""
        forms = [w for w in synset.words if w.lower() == lemma]
        if not forms or (not capitals and all(w != w.lower() for w in forms)):
            return ""
        if synset.instance or any(u in self.unshown for u in synset.usages):
            return ""
        if letter == "n" and synset.lex_file in (LEX_NOUN_LOCATION, LEX_NOUN_PERSON) and \
                starts_capitalised(synset.gloss):
            return ""
        definition = shortened(first_clause(synset.gloss))
        if not definition:
            return ""
        if reading != ANY_GLOSS and not reads_as_definition(definition, letter, self.forms(lemma),
                                                            self.is_participle, short=reading == SHORT):
            return ""
        return definition

    def ranked_parts(self, lemma: str) -> list[str]:
        present = [letter for letter in POS_ORDER if lemma in self.index[letter]]

        def weight(letter: str) -> tuple[int, int, int]:
            senses = len(self.index[letter][lemma])
            tagged = sum(self.tags.get((lemma, letter, n), 0) for n in range(1, senses + 1))
            return (-tagged, -senses, POS_ORDER.index(letter))

        return sorted(present, key=weight)

    def first_sense(self, lemma: str, letter: str, capitals: bool = False, reading: int = 0) -> str:
        senses = self.index[letter].get(lemma, [])
        waiting = list(senses)
        tried: set[str] = set()
        while waiting:
            offset = waiting.pop(0)
            if offset in tried:
                continue
            tried.add(offset)
            definition = self.usable_definition(lemma, letter, offset, capitals, reading)
            if definition:
                return definition
            # A sense passed over only because its definition does not read as one hands on to the senses of the
            # same word it points to before the next in line: the peach tree, "cultivated in temperate regions",
            # to its fruit rather than to the index's next sense.
            if reading != ANY_GLOSS and self.usable_definition(lemma, letter, offset, capitals, ANY_GLOSS):
                waiting[:0] = [o for o in self.data[letter][offset].related if o in senses and o not in tried]
        return ""

    def own_meaning(self, word: str, capitals: bool = False, reading: int = 0) -> Meaning | None:
        for letter in self.ranked_parts(word):
            definition = self.first_sense(word, letter, capitals, reading)
            if definition:
                return Meaning(POS[letter][1], definition)
        return None

    def base_meaning(self, word: str, reading: int = 0) -> Meaning | None:
        for letter in POS_ORDER:
            candidates = list(self.exceptions[letter].get(word, []))
            for ending, replacement in SUFFIX_RULES[letter]:
                if word.endswith(ending) and len(word) > len(ending):
                    candidates.append(word[:-len(ending)] + replacement)
            for base in candidates:
                if base == word or len(base) < 2 or not WORD.fullmatch(base):
                    continue
                definition = self.first_sense(base, letter, reading=reading)
                if definition:
                    return Meaning(POS[letter][1], definition, base)
        return None

    def meaning(self, word: str) -> Meaning | None:
        # Senses spelt with a capital come after the base form ("lent" is the past of "lend" before it is
        # "Lent"), and are still better than none: "french" is a word of the lists only as WordNet's "French".
        # Each way takes a short definition when it has no longer one ("ever": "at any time"; "alas" is "by bad
        # luck" before it is the plural of "ala").
        finders = (lambda r: self.own_meaning(word, reading=r), lambda r: self.base_meaning(word, r),
                   lambda r: self.own_meaning(word, capitals=True, reading=r))
        for find in finders:
            found = find(READS) or find(SHORT)
            if found:
                return found
        if word in OWN_MEANINGS:
            return Meaning(*OWN_MEANINGS[word])
        return None


def read_list(resources: Path, name: str) -> list[str]:
    path = resources / f"{name}.txt"
    if not path.is_file():
        raise MeaningError(f"{path} is missing: build the word lists first (tools/make_wordlists.py)")
    words = [line.strip() for line in path.read_text(encoding="ascii").split("\n")]
    return [w for w in words if WORD.fullmatch(w)]


def build(wordnet: WordNet, resources: Path) -> tuple[dict[str, Meaning], dict[str, list[str]], dict[int, list[str]]]:
    """The meanings by word, the daily words without one by list, and the other hidden words without one by
    length."""
    daily = {name: read_list(resources, name) for name in DAILY_FILES.values()}
    hidden = {name: read_list(resources, name) for name in HIDDEN_FILES}
    meanings: dict[str, Meaning] = {}
    wanted = sorted({w for words in [*daily.values(), *hidden.values()] for w in words})
    for word in wanted:
        found = wordnet.meaning(word)
        if found:
            meanings[word] = found
    daily_missing = {name: [w for w in words if w not in meanings] for name, words in daily.items()}
    daily_words = {w for words in daily.values() for w in words}
    hidden_missing: dict[int, list[str]] = {}
    for words in hidden.values():
        for w in words:
            if w not in meanings and w not in daily_words:
                hidden_missing.setdefault(len(w), []).append(w)
    return meanings, daily_missing, hidden_missing


def file_text(meanings: dict[str, Meaning]) -> str:
    lines = [
        "# The meaning a win panel shows for each word a board can hide: word, part of speech, definition and,",
        "# for a form such as a plural, the base word whose meaning it is. Built by tools/make_meanings.py from",
        "# WordNet 3.0, Copyright 2006 by Princeton University, under the licence in licenses/wordnet.txt;",
        "# the few words WordNet leaves out (pronouns, prepositions, conjunctions) have meanings of our own.",
    ]
    for word in sorted(meanings):
        m = meanings[word]
        fields = [word, m.pos, m.definition] + ([m.base] if m.base else [])
        lines.append("\t".join(fields))
    return "".join(line + "\n" for line in lines)


def check_text(text: str) -> list[str]:
    """Every broken rule of the file's text, empty when all hold."""
    problems = []
    for number, line in enumerate(text.split("\n")[:-1], start=1):
        if line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) not in (3, 4):
            problems.append(f"line {number}: {len(fields)} fields")
            continue
        if not WORD.fullmatch(fields[0]):
            problems.append(f"line {number}: {fields[0]!r} is not a word a-z")
        if fields[1] not in PARTS_OF_SPEECH:
            problems.append(f"line {number}: part of speech {fields[1]!r}")
        if not fields[2] or len(fields[2]) > MAX_DEFINITION:
            problems.append(f"line {number}: definition of {len(fields[2])} characters")
        if any(ord(c) < 0x20 or ord(c) == 0x7F for c in line.replace("\t", "")):
            problems.append(f"line {number}: control character")
    if not text.endswith("\n"):
        problems.append("no final newline")
    return problems


def write(path: Path, text: str) -> None:
    # Written beside the target and renamed, so a failed run never leaves half a file behind.
    fd, tmp = tempfile.mkstemp(dir=path.parent, prefix=f".{path.name}.", suffix=".tmp")
    with os.fdopen(fd, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
    os.chmod(tmp, 0o644)
    os.replace(tmp, path)


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description="Build Glimra's word meanings from Debian's wordnet-base.")
    parser.add_argument("--wordnet", type=Path, default=DEFAULT_WORDNET, help="folder of WordNet's data files")
    parser.add_argument("--resources", type=Path, default=RESOURCES, help="folder of the word lists and the output")
    parser.add_argument("--check", action="store_true", help="write nothing; fail if the file differs from a build")
    parser.add_argument("--verbose", action="store_true", help="list the hidden words left without a meaning")
    args = parser.parse_args(argv)

    try:
        wordnet = WordNet(args.wordnet)
        meanings, daily_missing, hidden_missing = build(wordnet, args.resources)
    except MeaningError as error:
        print(f"make_meanings: {error}", file=sys.stderr)
        return 1

    text = file_text(meanings)
    problems = check_text(text)
    for word, (pos, definition) in OWN_MEANINGS.items():
        if pos not in PARTS_OF_SPEECH or not definition or len(definition) > MAX_DEFINITION:
            problems.append(f"our own meaning of {word!r} breaks the line rules")
        if meanings.get(word) != Meaning(pos, definition):
            print(f"  note: our own meaning of {word!r} is not used: WordNet has one, or no list holds it")
    problems += [f"daily list {name}: no meaning for {', '.join(words)}" for name, words in daily_missing.items() if words]
    if problems:
        print("make_meanings: the built file breaks its rules, nothing written:", file=sys.stderr)
        for problem in problems:
            print(f"  {problem}", file=sys.stderr)
        return 1

    target = args.resources / OUT_NAME
    if args.check:
        if not target.is_file() or target.read_text(encoding="utf-8") != text:
            print(f"make_meanings: {target} differs from a fresh build: run tools/make_meanings.py", file=sys.stderr)
            return 1
    else:
        write(target, text)

    with_base = sum(1 for m in meanings.values() if m.base)
    print(f"  {OUT_NAME}: {len(meanings)} words ({with_base} through a base form), {len(text.encode())} bytes")
    for length in sorted(hidden_missing):
        words = hidden_missing[length]
        print(f"  {len(words)} hidden {length}-letter words without a meaning" +
              (f": {', '.join(words)}" if args.verbose else ""))
    print("  the file " + ("matches a fresh build" if args.check else f"is written to {target}"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
