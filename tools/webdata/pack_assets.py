#!/usr/bin/env python3
"""Copies the game's asset folders into the web page's data folder, smaller.

The page downloads every byte before the game starts, so text that only authors read goes:
JSON is written without indentation, SVG without the blank space between its tags, and notes for
authors (.md) are left out. What the game reads is unchanged: the same JSON values, the same
drawing.

    pack_assets.py --out build-web/web-data/assets assets build-web/assets
"""
import argparse
import json
import re
import shutil
import sys
from pathlib import Path

BETWEEN_TAGS = re.compile(rb">\s+<")
LEFT_OUT = {".md"}


def pack_file(source: Path, target: Path) -> None:
    suffix = source.suffix.lower()
    if suffix == ".json":
        value = json.loads(source.read_text(encoding="utf-8"))
        target.write_text(json.dumps(value, ensure_ascii=False, separators=(",", ":")),
                          encoding="utf-8")
    elif suffix == ".svg":
        target.write_bytes(BETWEEN_TAGS.sub(b"><", source.read_bytes()).strip())
    else:
        shutil.copyfile(source, target)


def pack(roots, out: Path) -> int:
    total = 0
    for root in roots:
        for source in sorted(p for p in root.rglob("*") if p.is_file()):
            if source.suffix.lower() in LEFT_OUT:
                continue
            target = out / source.relative_to(root)
            target.parent.mkdir(parents=True, exist_ok=True)
            pack_file(source, target)
            total += target.stat().st_size
    return total


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("roots", nargs="+", type=Path, help="asset folders, later ones on top")
    args = parser.parse_args()
    if args.out.exists():
        shutil.rmtree(args.out)
    args.out.mkdir(parents=True)
    try:
        total = pack(args.roots, args.out)
    except (OSError, ValueError) as error:
        print(f"pack_assets: {error}", file=sys.stderr)
        return 1
    print(f"pack_assets: {total} bytes in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
