#!/usr/bin/env python3
"""Writes every SVG of the game's art into assets/Art (or the folder given as argument)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import hero  # noqa: E402
import lastweapon  # noqa: E402
import steel  # noqa: E402
import support  # noqa: E402
import ui  # noqa: E402
import upgrade  # noqa: E402
import achievements  # noqa: E402
import menu  # noqa: E402
import services  # noqa: E402

FAMILIES = [hero, support, steel, lastweapon, ui, upgrade, achievements, menu, services]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "..", "assets", "Art"))
    for family in FAMILIES:
        family.generate(root)
    print("art written to", root)


if __name__ == "__main__":
    main()
