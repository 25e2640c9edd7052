#!/usr/bin/env python3
"""Makes the page's PNG icons from the game's emblem with rsvg-convert (Debian's librsvg2-bin).

  make_icons.py --emblem assets/Art/Logo/emblem.svg --out <site folder> [--rsvg-convert PATH]

Writes icon-192.png and icon-512.png (the emblem alone on a clear background), icon-maskable-512.png
(the emblem inside the maskable safe zone on a full-bleed background, which launchers cut to their
own shape) and apple-touch-icon.png (180 px, opaque: iOS paints clear pixels black anyway).
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

BACKGROUND = "#000000"  # the page's own background and theme colour

# The emblem's drawing reaches about 235 of its 360 units from its centre (the flame's tail); a
# maskable icon keeps everything inside a circle of 40% of its size, so the emblem takes 0.6 of it.
MASKABLE_EMBLEM_FRACTION = 0.6
APPLE_EMBLEM_FRACTION = 0.8

# (file, size in pixels, background or None, emblem's share of the side)
ICONS = [
    ("icon-192.png", 192, None, 1.0),
    ("icon-512.png", 512, None, 1.0),
    ("icon-maskable-512.png", 512, BACKGROUND, MASKABLE_EMBLEM_FRACTION),
    ("apple-touch-icon.png", 180, BACKGROUND, APPLE_EMBLEM_FRACTION),
]


def framed(emblem, size, background, fraction):
    """The emblem as a nested picture, centred on a square of the given size."""
    inner = size * fraction
    offset = (size - inner) / 2
    # The nested <svg> takes the emblem's own viewBox; its width and height are set here.
    body = re.sub(r"^\s*<\?xml[^>]*>\s*", "", emblem)
    body = re.sub(r"<svg\b([^>]*?)\s(width|height)=\"[^\"]*\"", r"<svg\1", body, count=1)
    body = re.sub(r"<svg\b([^>]*?)\s(width|height)=\"[^\"]*\"", r"<svg\1", body, count=1)
    body = body.replace("<svg", f'<svg x="{offset:g}" y="{offset:g}" width="{inner:g}" height="{inner:g}"', 1)
    fill = f'<rect width="{size}" height="{size}" fill="{background}"/>' if background else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}">{fill}{body}</svg>')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--emblem", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--rsvg-convert", default="rsvg-convert")
    args = parser.parse_args()
    with open(args.emblem, encoding="utf-8") as f:
        emblem = f.read()
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        for name, size, background, fraction in ICONS:
            source = os.path.join(scratch, name + ".svg")
            with open(source, "w", encoding="utf-8") as f:
                f.write(framed(emblem, size, background, fraction))
            target = os.path.join(args.out, name)
            try:
                subprocess.run([args.rsvg_convert, "--width", str(size), "--height", str(size),
                                "--format", "png", "--output", target, source], check=True)
            except FileNotFoundError:
                sys.exit("make_icons: rsvg-convert is missing: apt-get install librsvg2-bin "
                         "(scripts/web-deps installs it)")


if __name__ == "__main__":
    main()
