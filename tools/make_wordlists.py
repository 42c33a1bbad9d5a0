#!/usr/bin/env python3
"""Builds Glimra's word lists from the SCOWL lists that Debian's scowl package installs.

Run from anywhere, after `apt-get install scowl`:

    tools/make_wordlists.py            # rewrite resources/*.txt
    tools/make_wordlists.py --check    # fail if the committed files differ from a fresh build

The game never needs scowl: the generated files are committed and shipped as they are.
Standard library only.

Sources and size levels (SCOWL's "final" lists, /usr/share/dict/scowl/<category>-words.<level>):

- Hidden words ("official_glimra_common") come from the english-words lists at levels 10, 20
  and 35, SCOWL's "small" size: spellings shared by every variety of English, words a player
  knows.  Inflected forms are left out: plurals, past tenses, -ing forms and comparatives
  (see `is_inflected`), so that an answer is never "games" when "game" exists.
- The 365 daily words of each length come from the same filtered words, narrowed to levels 10
  and 20, the most common of them.  The five-letter daily words are thus hidden words too.
- Accepted guesses ("official_glimra_all" and the *_all lists) merge the english, american
  and british words lists up to level 80, the size SCOWL describes as every word found in
  dictionaries plus the unusual ones word-game players like to use.  Inflected forms are
  accepted here.

Every list drops words with capitals (proper names), anything outside a-z (possessives,
contractions, accents, hyphens), SCOWL's abbreviations, and every word of
tools/wordlist_blocklist.txt.

Daily order: the eligible words of a length are sorted by the SHA-256 of "glimra-daily-<n>:"
plus the word and the first 365 are kept in that order; line k is the word of day k of the
year.  The order depends on nothing but the words, looks random (no alphabetical runs across
neighbouring days), and a word that a later SCOWL adds or drops changes the year by that one
word, leaving the others in their order.

Encoding: upstream SCOWL writes ISO-8859-1; Debian's package has shipped UTF-8 since 2019.
A file is decoded as UTF-8 and falls back to ISO-8859-1 when it is not valid UTF-8; either way
accented words fall out with the a-z rule.
"""

from __future__ import annotations

import argparse
import hashlib
import os
import re
import sys
import tempfile
from collections import Counter
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
DEFAULT_SCOWL = Path("/usr/share/dict/scowl")
BLOCKLIST = REPO / "tools" / "wordlist_blocklist.txt"
RESOURCES = REPO / "resources"

LEVELS = (10, 20, 35, 40, 50, 55, 60, 70, 80, 95)
HIDDEN_LEVELS = (10, 20, 35)
DAILY_LEVELS = (10, 20)
ACCEPTED_MAX_LEVEL = 80
ACCEPTED_CATEGORIES = ("english", "american", "british")
DAYS = 365
LENGTHS = (4, 5, 6, 7)

HIDDEN_FILE = "official_glimra_common"
ACCEPTED_FILES = {4: "fourletter_all", 5: "official_glimra_all", 6: "six_letter_all", 7: "seven_letter_all"}
DAILY_FILES = {4: "fourletter", 5: "five_letter_word", 6: "six_letter_word", 7: "seven_letter_word"}

LOWER_AZ = re.compile(r"[a-z]+")


class WordListError(Exception):
    """A fault in the sources or in a built list; the message says which and why."""


def read_scowl(scowl: Path, name: str, required: bool = True) -> list[str]:
    """Returns the entries of one SCOWL list, decoded."""
    path = scowl / name
    if not path.is_file():
        if required:
            raise WordListError(f"{path} is missing: is Debian's scowl package installed (apt-get install scowl)?")
        return []
    data = path.read_bytes()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        # Upstream SCOWL and Debian releases before 2019 ship ISO-8859-1; every byte decodes there.
        text = data.decode("iso-8859-1")
    return [line.rstrip("\r") for line in text.split("\n") if line.strip()]


def read_words(scowl: Path, categories: tuple[str, ...], levels: tuple[int, ...]) -> set[str]:
    """Returns the a-z words of the given words lists; capitals, apostrophes and accents fall out here."""
    words: set[str] = set()
    for category in categories:
        for level in levels:
            words.update(w for w in read_scowl(scowl, f"{category}-words.{level}") if LOWER_AZ.fullmatch(w))
    return words


def read_abbreviations(scowl: Path) -> set[str]:
    """Returns every lower-case entry that SCOWL files as an abbreviation, at any size."""
    found: set[str] = set()
    for category in ACCEPTED_CATEGORIES:
        for level in LEVELS:
            found.update(w for w in read_scowl(scowl, f"{category}-abbreviations.{level}", required=False)
                         if LOWER_AZ.fullmatch(w))
    return found


def read_blocklist(path: Path) -> set[str]:
    """Returns the blocked words; the file must be plain a-z words of 4 to 7 letters, one a line."""
    if not path.is_file():
        raise WordListError(f"{path} is missing")
    words: set[str] = set()
    for number, line in enumerate(path.read_text(encoding="ascii").split("\n")[:-1], start=1):
        if not re.fullmatch(r"[a-z]{4,7}", line):
            raise WordListError(f"{path}:{number}: {line!r} is not a word of 4 to 7 letters a-z")
        if line in words:
            raise WordListError(f"{path}:{number}: {line!r} is listed twice")
        words.add(line)
    if not words:
        raise WordListError(f"{path} is empty")
    return words


def bases(stem: str) -> list[str]:
    """Returns the words an ending may have been added to: "lat" -> late, "tini" -> tiny, "bigg" -> big."""
    found = [stem, stem + "e"]
    if stem.endswith("i"):
        found.append(stem[:-1] + "y")
    if len(stem) >= 3 and stem[-1] == stem[-2]:
        found.append(stem[:-1])
    return found


def is_inflected(word: str, stems: set[str]) -> bool:
    """True when the word looks like an inflected form of a listed stem, never fit to be an answer.

    SCOWL does not tag inflections, so they are recognised by shape against the stems:
    - plurals and third persons: -s, -es, -ies (from -y), -ves (from -f or -fe); a word ending in
      "ss" is never a plural;
    - past tenses: -ed, -d, -ied, a doubled consonant before -ed.  A bare "d" counts only in "-ed":
      elsewhere it would take out "card" for "car" and "herd" for "her";
    - present participles (-ing) and comparatives and superlatives (-er with its -est, -est with
      its -er), unless the word has a plural of its own: then it is also a noun, as "evening",
      "number" and "lighter" are.
    A few real words share a shape with an inflection ("tweed", "news"); losing them from the
    hidden words costs nothing, since they stay accepted guesses.
    """
    if word.endswith("s") and not word.endswith("ss"):
        if word[:-1] in stems:
            return True
        if word.endswith("es") and word[:-2] in stems:
            return True
        if word.endswith("ies") and word[:-3] + "y" in stems:
            return True
        if word.endswith("ves") and (word[:-3] + "f" in stems or word[:-3] + "fe" in stems):
            return True
    if word.endswith("ed") and any(base in stems for base in [word[:-1], *bases(word[:-2])]):
        return True
    if word + "s" in stems:
        return False
    if word.endswith("ing"):
        stem = word[:-3]
        if any(base in stems for base in bases(stem)) or (stem.endswith("y") and stem[:-1] + "ie" in stems):
            return True
    if word.endswith("est") and word[:-3] + "er" in stems and any(base in stems for base in bases(word[:-3])):
        return True
    if word.endswith("er") and word[:-2] + "est" in stems and any(base in stems for base in bases(word[:-2])):
        return True
    return False


def daily_key(length: int, word: str) -> bytes:
    return hashlib.sha256(f"glimra-daily-{length}:{word}".encode("ascii")).digest()


def build(scowl: Path, blocklist: set[str]) -> tuple[dict[str, list[str]], dict[str, int]]:
    """Returns the lists by resource name, and how many words the blocklist took from each."""
    if not scowl.is_dir():
        raise WordListError(f"{scowl} not found: install Debian's scowl package (apt-get install scowl)")
    abbreviations = read_abbreviations(scowl)
    accepted_levels = tuple(level for level in LEVELS if level <= ACCEPTED_MAX_LEVEL)

    accepted_raw = read_words(scowl, ACCEPTED_CATEGORIES, accepted_levels) - abbreviations
    accepted = accepted_raw - blocklist

    # Stems are looked up among all common words of every length and spelling (so "axed" finds
    # the American "ax") and among abbreviations (so "pends" finds "pend"), but not the short
    # ones: "sl" and "fl" would take out "sled" and "fled".
    stems = read_words(scowl, ACCEPTED_CATEGORIES, HIDDEN_LEVELS) | {a for a in abbreviations if len(a) >= 3}
    daily_pool = read_words(scowl, ("english",), DAILY_LEVELS)
    common_raw = {w for w in read_words(scowl, ("english",), HIDDEN_LEVELS) - abbreviations
                  if not is_inflected(w, stems)}
    common = common_raw - blocklist

    lists: dict[str, list[str]] = {}
    removed: dict[str, int] = {}
    lists[HIDDEN_FILE] = sorted(w for w in common if len(w) == 5)
    removed[HIDDEN_FILE] = sum(1 for w in common_raw & blocklist if len(w) == 5)
    for n in LENGTHS:
        lists[ACCEPTED_FILES[n]] = sorted(w for w in accepted if len(w) == n)
        removed[ACCEPTED_FILES[n]] = sum(1 for w in accepted_raw & blocklist if len(w) == n)
        eligible = [w for w in common if len(w) == n and w in daily_pool]
        if len(eligible) < DAYS:
            raise WordListError(f"only {len(eligible)} common {n}-letter words at levels {DAILY_LEVELS}, "
                                f"{DAYS} needed")
        lists[DAILY_FILES[n]] = sorted(eligible, key=lambda w, n=n: daily_key(n, w))[:DAYS]
        removed[DAILY_FILES[n]] = sum(1 for w in common_raw & blocklist if len(w) == n and w in daily_pool)
    return lists, removed


def check(lists: dict[str, list[str]], blocklist: set[str]) -> list[str]:
    """Returns every broken rule of a set of lists, empty when all hold."""
    problems: list[str] = []
    lengths = {HIDDEN_FILE: 5, **{name: n for n, name in ACCEPTED_FILES.items()},
               **{name: n for n, name in DAILY_FILES.items()}}
    for name, n in lengths.items():
        words = lists.get(name)
        if not words:
            problems.append(f"{name}: missing or empty")
            continue
        for word in words:
            if not re.fullmatch(r"[a-z]+", word):
                problems.append(f"{name}: {word!r} is not lower-case a-z")
            elif len(word) != n:
                problems.append(f"{name}: {word!r} is not {n} letters")
            if word in blocklist:
                problems.append(f"{name}: {word!r} is blocklisted")
        repeats = sorted(w for w, count in Counter(words).items() if count > 1)
        if repeats:
            problems.append(f"{name}: repeated {', '.join(repeats[:10])}")

    def contained(small: str, large: str) -> None:
        missing = sorted(set(lists.get(small, [])) - set(lists.get(large, [])))
        if missing:
            problems.append(f"{small}: {len(missing)} words not in {large}, e.g. {', '.join(missing[:10])}")

    for n in LENGTHS:
        daily = lists.get(DAILY_FILES[n], [])
        if len(daily) != DAYS:
            problems.append(f"{DAILY_FILES[n]}: {len(daily)} words, one per day means exactly {DAYS}")
        contained(DAILY_FILES[n], ACCEPTED_FILES[n])
    contained(HIDDEN_FILE, ACCEPTED_FILES[5])
    contained(DAILY_FILES[5], HIDDEN_FILE)
    return problems


def file_text(words: list[str]) -> str:
    return "".join(w + "\n" for w in words)


def read_committed(directory: Path, names: list[str]) -> tuple[dict[str, list[str]], list[str]]:
    """Reads the resource files back, with the checks that only the bytes can show."""
    lists: dict[str, list[str]] = {}
    problems: list[str] = []
    for name in names:
        path = directory / f"{name}.txt"
        if not path.is_file():
            problems.append(f"{path}: missing")
            continue
        data = path.read_bytes()
        if b"\r" in data:
            problems.append(f"{path}: carriage return found, lines must end with LF alone")
        if not data.endswith(b"\n"):
            problems.append(f"{path}: no final newline")
        lines = data.decode("ascii", errors="replace").split("\n")[:-1] if data.endswith(b"\n") else \
            data.decode("ascii", errors="replace").split("\n")
        if any(line == "" for line in lines):
            problems.append(f"{path}: empty line")
        lists[name] = lines
    return lists, problems


def write(directory: Path, lists: dict[str, list[str]]) -> None:
    directory.mkdir(parents=True, exist_ok=True)
    for name, words in lists.items():
        target = directory / f"{name}.txt"
        # Written beside the target and renamed, so a failed run never leaves half a list behind.
        fd, tmp = tempfile.mkstemp(dir=directory, prefix=f".{name}.", suffix=".tmp")
        with os.fdopen(fd, "w", encoding="ascii", newline="\n") as out:
            out.write(file_text(words))
        os.chmod(tmp, 0o644)
        os.replace(tmp, target)


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description="Build Glimra's word lists from Debian's scowl package.")
    parser.add_argument("--scowl", type=Path, default=DEFAULT_SCOWL, help="folder of SCOWL's final lists")
    parser.add_argument("--out", type=Path, default=RESOURCES, help="folder the .txt lists are written to")
    parser.add_argument("--blocklist", type=Path, default=BLOCKLIST, help="words never to ship")
    parser.add_argument("--check", action="store_true", help="write nothing; fail if the files differ from a build")
    args = parser.parse_args(argv)

    try:
        blocklist = read_blocklist(args.blocklist)
        lists, removed = build(args.scowl, blocklist)
    except WordListError as error:
        print(f"make_wordlists: {error}", file=sys.stderr)
        return 1

    problems = check(lists, blocklist)
    if problems:
        print("make_wordlists: the built lists break their rules, nothing written:", file=sys.stderr)
        for problem in problems:
            print(f"  {problem}", file=sys.stderr)
        return 1

    if not args.check:
        write(args.out, lists)
    committed, problems = read_committed(args.out, list(lists))
    problems += check(committed, blocklist)
    stale = [name for name in lists if name in committed and committed[name] != lists[name]]
    problems += [f"{args.out / name}.txt differs from a fresh build: run tools/make_wordlists.py" for name in stale]
    if problems:
        print(f"make_wordlists: the files in {args.out} are wrong:", file=sys.stderr)
        for problem in problems:
            print(f"  {problem}", file=sys.stderr)
        return 1

    print(f"hidden words: english-words levels {', '.join(map(str, HIDDEN_LEVELS))}; daily words: levels "
          f"{', '.join(map(str, DAILY_LEVELS))}; accepted guesses: {', '.join(ACCEPTED_CATEGORIES)} up to level "
          f"{ACCEPTED_MAX_LEVEL}")
    for name, words in lists.items():
        print(f"  {name + '.txt':<28} {len(words):>6} words  ({removed[name]} blocklisted)")
    print("  all files " + ("match a fresh build" if args.check else f"written to {args.out}"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
