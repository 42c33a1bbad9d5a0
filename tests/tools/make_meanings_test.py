#!/usr/bin/env python3
"""Which sense tools/make_meanings.py takes for a word, on a small WordNet written for the test.

Run from anywhere: python3 tests/tools/make_meanings_test.py (the test suite runs it)."""

from __future__ import annotations

import importlib.util
import sys
import tempfile
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
_spec = importlib.util.spec_from_file_location("make_meanings", REPO / "tools" / "make_meanings.py")
make_meanings = importlib.util.module_from_spec(_spec)
sys.modules["make_meanings"] = make_meanings
_spec.loader.exec_module(make_meanings)

PART_FILES = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}

# lemma -> its senses in the index's order: (part of speech, gloss, indexes of the lemma's other senses it points
# to). The usage domains every WordNet has are added by the builder.
SENSES = {
    # The tree's gloss tells where it grows, never what it is; it points to its fruit, which comes after a sense
    # that is no fruit at all.
    "peach": [("n", "cultivated in temperate regions", [2]), ("n", "a very attractive or seductive looking woman", []),
              ("n", "downy juicy fruit with sweet yellowish or whitish flesh", [])],
    "larch": [("n", "any of several trees of the pine family that resemble larches", []),
              ("n", "a tall tree of the pine family that sheds its needles each autumn", [])],
    "apple": [("n", "fruit of the apple tree; round and firm", []),
              ("n", "a round fruit with crisp white flesh and red or green skin", [])],
    "goose": [("n", "a bird of the kind of the geese", []),
              ("n", "a large web-footed water bird with a long neck", [])],
    "swing": [("n", "in baseball", []), ("n", "a seat hung on ropes that moves back and forth", [])],
    "drink": [("v", "take in liquids", []), ("v", "propose a toast to someone at a gathering", [])],
    "jacket": [("n", "a short coat", []), ("n", "an outer wrapping or casing of a book", [])],
    "dose": [("n", "as much as a cup will hold", []), ("n", "a measured amount of a medicine taken at one time", [])],
    "page": [("n", "in medieval times a youth acting as a knight's attendant", [])],
    "venue": [("n", "in law: the place where a trial will be held", [])],
    "milk": [("n", "produced by glands of female mammals for feeding their young", []),
             ("n", "a white liquid that female mammals feed their young on", [])],
    "herb": [("n", "grown widely in gardens for its scent", []), ("n", "a small plant used to flavour food", [])],
    "wisdom": [("n", "accumulated or gathered knowledge of what is right", [])],
    "hash": [("n", "chopped meat mixed with potatoes and browned", [])],
    "villa": [("n", "detached or semidetached suburban house with a garden", [])],
    "husky": [("n", "breed of heavy-coated Arctic sled dog", [])],
    "quilt": [("n", "bedding of two layers of cloth filled with stuffing", [])],
    "pip": [("n", "seed of a fleshy fruit such as an apple", [])],
    "dusty": [("a", "covered with a layer of dust", [])],
    "slowly": [("r", "without haste (`slowly' is sometimes said as `slow')", [])],
    "ever": [("r", "at any time", []), ("r", "at all times", [])],
    "alas": [("r", "by bad luck", [])],
    "ala": [("n", "a flat wing-shaped part of an organism", [])],
    "cedar": [("n", "any of numerous trees that resemble cedars", []), ("n", "the wood of a cedar tree", [])],
    "gizmo": [("n", "a gizmo of any kind or size", [])],
    # Nouns and verbs the glosses above use.
    "breed": [("n", "a special variety of domesticated animals", [])],
    "seed": [("n", "a small part of a plant from which a new one grows", [])],
    "see": [("v", "perceive by sight", [])],
    "cultivate": [("v", "foster the growth of", [])],
    "produce": [("v", "bring forth or yield", [])],
    "grow": [("v", "become larger or greater over time", [])],
    "accumulate": [("v", "collect or gather", [])],
    "chop": [("v", "cut into pieces", [])],
    "detach": [("v", "cause to become detached or separated", [])],
    "bed": [("v", "put to bed", []), ("n", "a piece of furniture to sleep on", [])],
}
DOMAINS = ("obscenity", "vulgarism", "ethnic_slur")
EXCEPTIONS = {"noun.exc": ["geese goose"], "verb.exc": ["grown grow", "bedding bed", "bedded bed"]}


def write_wordnet(folder: Path) -> None:
    offsets: dict[tuple[str, int], str] = {}
    for lemma, senses in SENSES.items():
        for k, _ in enumerate(senses):
            offsets[(lemma, k)] = f"{len(offsets) + 1:08d}"
    data = {letter: [] for letter in PART_FILES}
    index = {letter: {} for letter in PART_FILES}
    for lemma, senses in SENSES.items():
        for k, (letter, gloss, related) in enumerate(senses):
            offset = offsets[(lemma, k)]
            pointers = [f"+ {offsets[(lemma, j)]} {senses[j][0]} 0000" for j in related]
            data[letter].append(f"{offset} 13 {letter} 01 {lemma} 0 {len(pointers):03d} {' '.join(pointers)} | {gloss}")
            index[letter].setdefault(lemma, []).append(offset)
    for k, domain in enumerate(DOMAINS):
        data["n"].append(f"9000000{k} 10 n 01 {domain} 0 001 -u 00000001 n 0000 | a usage domain")
    for letter, name in PART_FILES.items():
        (folder / f"data.{name}").write_text("".join(line + "\n" for line in data[letter]))
        lines = [f"{lemma} {letter} {len(o)} 0 {len(o)} 0 {' '.join(o)}" for lemma, o in sorted(index[letter].items())]
        (folder / f"index.{name}").write_text("".join(line + "\n" for line in lines))
    for name, lines in EXCEPTIONS.items():
        (folder / name).write_text("".join(line + "\n" for line in lines))
    (folder / "cntlist.rev").write_text("")


class SenseChoice(unittest.TestCase):
    @classmethod
    def setUpClass(cls) -> None:
        cls.folder = tempfile.TemporaryDirectory()
        write_wordnet(Path(cls.folder.name))
        cls.wordnet = make_meanings.WordNet(Path(cls.folder.name))

    @classmethod
    def tearDownClass(cls) -> None:
        cls.folder.cleanup()

    def test_takes_the_first_sense_that_reads_as_a_definition(self) -> None:
        own = make_meanings.OWN_MEANINGS["cedar"][1]
        cases = [
            # A gloss that says something of a thing it never names hands on to the sense it points to.
            ("peach", "downy juicy fruit with sweet yellowish or whitish flesh"),
            # One that names its word or its plural, regular or irregular, explains nothing.
            ("larch", "a tall tree of the pine family that sheds its needles each autumn"),
            ("apple", "a round fruit with crisp white flesh and red or green skin"),
            ("goose", "a large web-footed water bird with a long neck"),
            # Too short to tell anything: a noun's label that names no thing.
            ("swing", "a seat hung on ropes that moves back and forth"),
            # A short gloss that tells an action, or names a thing, is a definition all the same.
            ("drink", "take in liquids"),
            ("jacket", "a short coat"),
            # A noun's gloss that opens with a preposition needs a head noun after its opening phrase.
            ("dose", "a measured amount of a medicine taken at one time"),
            ("page", "in medieval times a youth acting as a knight's attendant"),
            ("venue", "in law: the place where a trial will be held"),
            # One that opens with a past participle, regular or irregular, needs a noun for it to describe.
            ("milk", "a white liquid that female mammals feed their young on"),
            ("herb", "a small plant used to flavour food"),
            ("wisdom", "accumulated or gathered knowledge of what is right"),
            ("hash", "chopped meat mixed with potatoes and browned"),
            ("villa", "detached or semidetached suburban house with a garden"),
            # Nouns ending as a participle does are no participles, nor is an -ing form.
            ("husky", "breed of heavy-coated Arctic sled dog"),
            ("quilt", "bedding of two layers of cloth filled with stuffing"),
            ("pip", "seed of a fleshy fruit such as an apple"),
            # An adjective is rightly defined by a participle's phrase.
            ("dusty", "covered with a layer of dust"),
            # The word quoted in a usage note is mentioned, not used to explain itself.
            ("slowly", "without haste (`slowly' is sometimes said as `slow')"),
            # A word with only short definitions takes the first, its own before a base form's.
            ("ever", "at any time"),
            ("alas", "by bad luck"),
            # A word none of whose senses reads as a definition takes our own meaning, or none.
            ("cedar", own),
            ("gizmo", None),
        ]
        for word, expected in cases:
            with self.subTest(word=word):
                found = self.wordnet.meaning(word)
                self.assertEqual(found.definition if found else None, expected)


if __name__ == "__main__":
    unittest.main()
