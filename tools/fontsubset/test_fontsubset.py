#!/usr/bin/env python3
"""Checks that the subset fonts can draw every text of the game.

The asset walk here is written apart from the tool's own, so a kind of text file the tool forgets
fails the check. With TARVOLIN_FONT_SUBSET_DIR set, the fonts of a finished build are checked;
otherwise a fresh subset is made into a temporary folder.
"""
import json
import os
import re
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import fontsubset  # noqa: E402  (re-executes under Debian's python when fontTools is elsewhere)
from fontTools.ttLib import TTFont  # noqa: E402

REPO = Path(__file__).resolve().parent.parent.parent
ASSETS = REPO / "assets"
# Every kind of file in assets/; a new kind must be added here, and to the tool if it holds text.
KNOWN_SUFFIXES = {".json": "text", ".csv": "text", ".svg": "art", ".md": "notes for authors"}
HANGUL = re.compile("[\uac00-\ud7a3\u3131-\u318e]")


def needs_glyph(ch):
    return ch not in "\n\r\t" and ord(ch) >= 0x20


def asset_texts():
    """(file, character) for every character of every text file in assets/."""
    for path in sorted(ASSETS.rglob("*")):
        if path.is_file() and KNOWN_SUFFIXES.get(path.suffix) == "text":
            raw = path.read_text(encoding="utf-8")
            texts = [raw]
            if path.suffix == ".json":
                texts.append(json.dumps(json.loads(raw), ensure_ascii=False))
            for text in texts:
                for ch in text:
                    if needs_glyph(ch):
                        yield path.relative_to(REPO), ch


def hangul_in_game_literals():
    """(file, character) for Hangul inside quotes on the code lines of game/."""
    for path in sorted((REPO / "game").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        for line in path.read_text(encoding="utf-8").splitlines():
            code = line.strip()
            if code.startswith(("//", "*", "/*")):
                continue
            code = code.split("  // ")[0]
            for quoted in re.findall(r'"((?:\\.|[^"\\])*)"', code):
                for ch in HANGUL.findall(quoted):
                    yield path.relative_to(REPO), ch


class SubsetCoversTheGame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        folder = os.environ.get("TARVOLIN_FONT_SUBSET_DIR")
        cls._tmp = None
        if not folder:
            cls._tmp = tempfile.TemporaryDirectory()
            folder = cls._tmp.name
            with open(os.devnull, "w") as quiet:
                stdout, sys.stdout = sys.stdout, quiet
                try:
                    fontsubset.main(["--output", folder])
                finally:
                    sys.stdout = stdout
        cls.cmaps = {}
        for names in fontsubset.FONT_CHOICES:
            path = next((Path(folder) / n for n in names if (Path(folder) / n).is_file()), None)
            if path is None:
                raise AssertionError("no %s in %s" % (names[0], folder))
            cls.cmaps[path.name] = set(TTFont(str(path)).getBestCmap())

    @classmethod
    def tearDownClass(cls):
        if cls._tmp:
            cls._tmp.cleanup()

    def assertCovered(self, pairs, what):
        for font, cmap in self.cmaps.items():
            missing = {}
            for where, ch in pairs:
                if ord(ch) not in cmap:
                    missing.setdefault(ch, str(where))
            self.assertFalse(missing, "%s lacks %s: %s" % (font, what, ", ".join(
                "%r (U+%04X, first in %s)" % (ch, ord(ch), where) for ch, where in missing.items())))

    def test_assets_hold_only_known_kinds_of_file(self):
        unknown = sorted({str(p.relative_to(REPO)) for p in ASSETS.rglob("*")
                          if p.is_file() and p.suffix not in KNOWN_SUFFIXES})
        self.assertFalse(unknown, "files of a kind the font check does not know: %s" % unknown)

    def test_every_asset_text_is_drawable(self):
        pairs = list(asset_texts())
        self.assertGreater(sum(1 for _, ch in pairs if HANGUL.match(ch)), 1000,
                           "the asset walk found hardly any Korean text")
        self.assertCovered(pairs, "characters of the assets")

    def test_korean_literals_of_the_game_are_drawable(self):
        pairs = list(hangul_in_game_literals())
        self.assertTrue(pairs, "no Korean string literal found in game/")
        self.assertCovered(pairs, "characters of game/ literals")

    def test_ascii_and_number_characters_are_drawable(self):
        pairs = [("ASCII", chr(c)) for c in range(0x20, 0x7F)] + [("numbers", c) for c in "0123456789,-"]
        self.assertCovered(pairs, "ASCII")

    def test_the_subset_is_a_subset(self):
        # A glyph beyond the game's own (a Hangul syllable no text uses) must be gone, or the
        # subset did nothing.
        for font, cmap in self.cmaps.items():
            self.assertNotIn(ord("똠"), cmap, font)
            self.assertLess(len(cmap), 1000, font)


class StringLiteralsOfSources(unittest.TestCase):
    CASES = [
        # (source text, literals expected)
        ('auto a = "장착";', ["장착"]),
        ('// "주석" is not shown\nauto b = "보기";', ["보기"]),
        ('/* "블록" */ f("열기");', ["열기"]),
        ('auto c = u8"구매" + std::string("판매");', ["구매", "판매"]),
        (r'auto d = "say \"안녕\" now";', ['say "안녕" now']),
        ('auto e = R"x(원시 "문자열")x";', ['원시 "문자열"']),
        (r'auto f = "\uAC00\n";', ["가\n"]),
        # A digit separator is not the start of a character literal that would swallow a string.
        ("int g = 1'000'000; auto h = \"백만\";", ["백만"]),
        ("char q = '\"'; auto i = \"따옴표\";", ["따옴표"]),
    ]

    def test_cases(self):
        for source, expected in self.CASES:
            with self.subTest(source=source):
                self.assertEqual(list(fontsubset.cpp_string_literals(source)), expected)


if __name__ == "__main__":
    unittest.main()
