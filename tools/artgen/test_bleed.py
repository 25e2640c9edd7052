#!/usr/bin/env python3
"""Cases for bleed.py: shapes inside a 48x48 canvas pass, shapes reaching past it are named."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bleed  # noqa: E402

CASES = [
    # (shape, paints past the edge)
    ('<circle cx="24" cy="24" r="23.5" fill="red"/>', False),
    ('<circle cx="24" cy="24" r="30" fill="red"/>', True),
    ('<circle cx="24" cy="24" r="30" fill="none"/>', False),  # paints nothing at all
    ('<circle cx="24" cy="24" r="23" fill="none" stroke="red" stroke-width="4"/>', True),
    ('<rect x="4" y="4" width="40" height="40" transform="rotate(45 24 24)"/>', True),
    ('<rect x="10" y="10" width="28" height="28" transform="rotate(45 24 24)"/>', False),
    ('<g transform="translate(30 0)"><rect x="0" y="0" width="20" height="10"/></g>', True),
    ('<g transform="translate(24 24) scale(0.5)"><circle cx="0" cy="0" r="40"/></g>', False),
    ('<g stroke="red" stroke-width="6"><line x1="2" y1="24" x2="46" y2="24" fill="none"/></g>', True),
    # A half circle on a chord near the top: bulging upwards it crosses the edge, though both its
    # ends lie inside; bulging downwards it does not.
    ('<path d="M4 10 A20 20 0 0 1 44 10 Z"/>', True),
    ('<path d="M4 10 A20 20 0 0 0 44 10 Z"/>', False),
    ('<path d="M4 10 A22 14 0 1 1 44 10 Z"/>', True),
    # A cubic whose control points leave the canvas but whose curve does not reach the edge.
    ('<path d="M4 20 C4 -2 44 -2 44 20 Z"/>', False),
    ('<path d="M4 20 C4 -30 44 -30 44 20 Z"/>', True),
    ('<path d="m4 20 q20 -40 40 0 z"/>', False),  # its peak touches y = 0
    ('<path d="m4 20 q20 -50 40 0 z"/>', True),
]


class BleedTest(unittest.TestCase):
    def test_shapes(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "case.svg")
            for shape, past in CASES:
                with open(path, "w") as f:
                    f.write('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">%s</svg>'
                            % shape)
                with self.subTest(shape=shape):
                    self.assertEqual(bool(bleed.bleeds(path)), past, bleed.bleeds(path))


if __name__ == "__main__":
    unittest.main()
