#!/usr/bin/env python3
"""Checks that every SVG under assets/Art stays inside what the game's rasteriser draws:
allowed elements only, explicit size and viewBox, gradients referenced only from <defs>, and no
shape painting past the canvas (see bleed.py)."""
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bleed  # noqa: E402

ALLOWED = {"svg", "defs", "g", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon",
           "linearGradient", "radialGradient", "stop"}
NS = "{http://www.w3.org/2000/svg}"
# A drawing as large as the screen is a backdrop: its edge is the screen's, so shapes may run past it.
SCREEN = (720, 1280)
# The looks drawn loose on the play field stay a pixel inside their canvas: a faint glow on the
# edge's own pixels already shows the sprite's square there. Buttons and panels fill theirs.
FIELD_LOOKS = {"HeroBullet", "HeroCostume", "HeroWeapon", "Weapon", "WeaponBullet", "SteelSheet",
               "LastWeapon", "Item", "Effect"}
FIELD_MARGIN = 1.0


def check(path):
    problems = []
    root = ET.parse(path).getroot()
    for k in ("width", "height", "viewBox"):
        if k not in root.attrib:
            problems.append("missing %s" % k)
    ids = set()
    refs = set()
    for el in root.iter():
        tag = el.tag.replace(NS, "")
        if tag not in ALLOWED:
            problems.append("element <%s>" % tag)
        if "id" in el.attrib:
            ids.add(el.attrib["id"])
        for k, v in el.attrib.items():
            if k in ("style", "class", "filter", "mask", "clip-path") or "href" in k:
                problems.append("attribute %s" % k)
            refs.update(re.findall(r"url\(#([^)]+)\)", v))
    for r in sorted(refs - ids):
        problems.append("dangling url(#%s)" % r)
    if (root.get("width"), root.get("height")) != tuple(str(v) for v in SCREEN):
        folder = os.path.basename(os.path.dirname(path))
        problems.extend(bleed.bleeds(path, FIELD_MARGIN if folder in FIELD_LOOKS else 0.0))
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "..", "assets", "Art"))
    bad = 0
    count = 0
    largest = (0, "")
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(".svg"):
                continue
            path = os.path.join(folder, name)
            count += 1
            largest = max(largest, (os.path.getsize(path), path))
            for p in check(path):
                print("%s: %s" % (path, p))
                bad += 1
    print("%d files checked, %d problems, largest %d bytes (%s)" % (count, bad, largest[0], largest[1]))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
