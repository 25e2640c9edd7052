#!/usr/bin/env python3
"""Cuts the two Nanum Gothic fonts down to the characters Tarvolin can show.

The web build ships its fonts inside the page's data file, and the full fonts are most of it. Every
text the game shows comes from the assets (scenes, tables), from string literals in its sources or
from numbers, so those are collected and everything else is dropped. The output keeps the file names
the game looks for, so the subset folder stands in for the system font folder.

    fontsubset.py --assets assets --sources game --sources engine --output build/web-fonts
"""
import argparse
import json
import os
import re
import sys
import unicodedata
from pathlib import Path


def _reexec_with_debian_python():
    # Debian's fonttools lives in the system interpreter; a pyenv or venv python3 first on PATH
    # does not see it.
    system_python = "/usr/bin/python3"
    if os.path.realpath(sys.executable) != os.path.realpath(system_python) and os.path.exists(
            system_python) and not os.environ.get("TARVOLIN_FONTSUBSET_REEXEC"):
        os.environ["TARVOLIN_FONTSUBSET_REEXEC"] = "1"
        os.execv(system_python, [system_python] + sys.argv)
    sys.exit("fontsubset: fontTools is missing; install the Debian package python3-fonttools")


try:
    from fontTools import subset as ft_subset
    from fontTools.ttLib import TTFont
except ImportError:
    _reexec_with_debian_python()

# The weights the game loads, by the names its font finder looks for; ExtraBold stands in for Bold.
FONT_CHOICES = (("NanumGothic.ttf",), ("NanumGothicBold.ttf", "NanumGothicExtraBold.ttf"))
DEFAULT_FONT_FOLDERS = ("/usr/share/fonts/truetype/nanum", "/usr/share/fonts/nanum",
                        "/usr/share/fonts/TTF", "/usr/local/share/fonts",
                        "/usr/local/share/fonts/nanum")

# Files under assets/ whose text can reach the screen. Art (.svg) is drawn without fonts and the
# README files are for authors.
TEXT_SUFFIXES = {".json", ".csv", ".txt"}
SOURCE_SUFFIXES = {".cpp", ".h", ".hpp", ".cc", ".inl"}

ASCII_PRINTABLE = "".join(chr(c) for c in range(0x20, 0x7F))
# Numbers are built at run time: digits, the thousands comma, a sign, a decimal point, percent and
# the multiplication sign of boosts.
NUMBER_CHARACTERS = "0123456789,.-+%x×"


def shown(ch):
    """True for a character that needs a glyph (control characters such as line feeds do not)."""
    return unicodedata.category(ch) not in ("Cc", "Cf", "Cs")


def _json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from _json_strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from _json_strings(item)


def asset_text_files(assets_dir):
    return sorted(p for p in Path(assets_dir).rglob("*")
                  if p.is_file() and p.suffix.lower() in TEXT_SUFFIXES)


def asset_characters(assets_dir):
    chars = set()
    for path in asset_text_files(assets_dir):
        text = path.read_text(encoding="utf-8")
        chars.update(text)
        if path.suffix.lower() == ".json":
            # Escaped characters (\uXXXX) only show up once decoded.
            for s in _json_strings(json.loads(text)):
                chars.update(s)
    return chars


_CPP_TOKEN = re.compile(
    r"""//[^\n]*
      | /\*.*?\*/
      | (?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\((?P<raw>.*?)\)(?P=delim)"
      | (?:u8|u|U|L)?"(?P<str>(?:\\.|[^"\\\n])*)"
      | \.?\d(?:[\w.]|'(?=\w)|[eEpP][+-])*
      | '(?:\\.|[^'\\\n])*'
    """, re.VERBOSE | re.DOTALL)
_ESCAPE = re.compile(r"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|x[0-9A-Fa-f]+|[0-7]{1,3}|.)", re.DOTALL)
_SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "a": "\a", "b": "\b", "f": "\f",
                   "v": "\v"}


def _unescape(body):
    def one(m):
        e = m.group(1)
        if e[0] in "uU":
            return chr(int(e[1:], 16))
        if e[0] == "x" or e[0].isdigit():
            return ""  # single bytes of an encoding, never a whole character the game shows
        return _SIMPLE_ESCAPES.get(e, e)
    return _ESCAPE.sub(one, body)


def cpp_string_literals(source_text):
    """The string literals of a C++ source, comments and character literals left out."""
    for m in _CPP_TOKEN.finditer(source_text):
        if m.group("raw") is not None:
            yield m.group("raw")
        elif m.group("str") is not None:
            yield _unescape(m.group("str"))


def source_characters(source_dirs):
    chars = set()
    for folder in source_dirs:
        for path in sorted(Path(folder).rglob("*")):
            if path.is_file() and path.suffix in SOURCE_SUFFIXES:
                for literal in cpp_string_literals(path.read_text(encoding="utf-8")):
                    chars.update(literal)
    return chars


def game_characters(assets_dir, source_dirs):
    chars = asset_characters(assets_dir) | source_characters(source_dirs)
    chars.update(ASCII_PRINTABLE)
    chars.update(NUMBER_CHARACTERS)
    return {c for c in chars if shown(c)}


def find_fonts(folders):
    """(file name, path) of each weight, the first folder holding it winning."""
    found = []
    for names in FONT_CHOICES:
        path = next((Path(f) / n for n in names for f in folders if (Path(f) / n).is_file()), None)
        if path is None:
            sys.exit("fontsubset: %s not found in %s; install the Debian package fonts-nanum"
                     % (names[0], " ".join(map(str, folders))))
        found.append(path)
    return found


def subset_font(source, target, chars, keep_hinting=True):
    """Writes the glyphs of chars (and what their layout needs) from source to target; returns the
    characters the source font does not have."""
    options = ft_subset.Options()
    options.notdef_outline = True  # a missing glyph still shows as a box
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.hinting = keep_hinting
    # Visual TrueType's sources: an authoring tool's tables that no renderer reads.
    options.drop_tables += ["TSI0", "TSI1", "TSI2", "TSI3", "TSI5"]
    # The source's timestamp is kept so that the same inputs give the same bytes.
    font = TTFont(str(source), recalcTimestamp=False)
    cmap = font.getBestCmap()
    missing = sorted(c for c in chars if ord(c) not in cmap)
    subsetter = ft_subset.Subsetter(options=options)
    subsetter.populate(unicodes=sorted(ord(c) for c in chars))
    subsetter.subset(font)
    Path(target).parent.mkdir(parents=True, exist_ok=True)
    font.save(str(target))
    return missing


def main(argv=None):
    here = Path(__file__).resolve().parent
    repo = here.parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=str(repo / "assets"), help="the game's assets folder")
    parser.add_argument("--sources", action="append",
                        help="a source folder whose string literals are shown (repeatable; "
                             "default: game and engine)")
    parser.add_argument("--fonts", action="append",
                        help="a folder holding the Nanum fonts (repeatable; default: the system's)")
    parser.add_argument("--output", required=True, help="folder for the subset fonts")
    parser.add_argument("--no-hinting", action="store_true",
                        help="drop the TrueType hinting instructions too (smaller, softer text)")
    args = parser.parse_args(argv)

    sources = args.sources or [str(repo / "game"), str(repo / "engine")]
    chars = game_characters(args.assets, sources)
    fonts = find_fonts(args.fonts or DEFAULT_FONT_FOLDERS)
    total_before = total_after = 0
    print("fontsubset: %d characters (%d Hangul syllables)"
          % (len(chars), sum(1 for c in chars if "\uac00" <= c <= "\ud7a3")))
    for source in fonts:
        target = Path(args.output) / source.name
        missing = subset_font(source, target, chars, keep_hinting=not args.no_hinting)
        before, after = source.stat().st_size, target.stat().st_size
        total_before += before
        total_after += after
        print("fontsubset: %s %d -> %d bytes" % (source.name, before, after))
        if missing:
            # The desktop build shows the same boxes; the test names the texts that need them.
            print("fontsubset: %s has no glyph for %s" % (
                source.name, " ".join("U+%04X" % ord(c) for c in missing)), file=sys.stderr)
    print("fontsubset: total %d -> %d bytes (%.1f%%)"
          % (total_before, total_after, 100.0 * total_after / total_before))
    return 0


if __name__ == "__main__":
    sys.exit(main())
