#!/usr/bin/env python3
"""Checks that the committed art and scene files are what their generators write.

    python3 tools/templategen/check_generated.py

Runs tools/artgen/generate.py and tools/templategen/generate.py into scratch folders and compares
every file they write with the repository's, byte for byte. A file edited by hand in assets/
would be undone by the next run of its generator: change the generator instead.
"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
GENERATORS = [
    (os.path.join(REPO, "tools", "artgen", "generate.py"), os.path.join(REPO, "assets", "Art")),
    (os.path.join(REPO, "tools", "templategen", "generate.py"), os.path.join(REPO, "assets")),
]


def differences(generator, committed):
    """The files the generator writes that the repository lacks or holds otherwise."""
    with tempfile.TemporaryDirectory(prefix="tarvolin-generated-") as scratch:
        subprocess.run([sys.executable, generator, scratch], check=True, stdout=subprocess.DEVNULL)
        found = []
        for folder, _, files in os.walk(scratch):
            for name in files:
                made = os.path.join(folder, name)
                relative = os.path.relpath(made, scratch)
                kept = os.path.join(committed, relative)
                if not os.path.exists(kept):
                    found.append("not committed: " + os.path.relpath(kept, REPO))
                elif not filecmp.cmp(made, kept, shallow=False):
                    found.append("differs from its generator: " + os.path.relpath(kept, REPO))
        return sorted(found)


def main():
    problems = []
    for generator, committed in GENERATORS:
        problems += differences(generator, committed)
    for problem in problems:
        print(problem)
    if problems:
        print("%d generated files do not match; run the generators (see their READMEs)" % len(problems))
        return 1
    print("every generated file matches its generator")
    return 0


if __name__ == "__main__":
    sys.exit(main())
