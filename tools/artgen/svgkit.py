"""Tiny SVG writer limited to what the game's rasteriser (nanosvg) draws.

Only plain shapes, <g> groups with transform/opacity, and linear/radial gradients in <defs>
are produced; numbers are rounded so files stay small and diffs stay readable.
"""
import colorsys
import math


def num(v):
    """Formats a number with at most one decimal, without trailing zeros."""
    if isinstance(v, str):
        return v
    r = round(float(v), 1)
    if r == int(r):
        return str(int(r))
    return ("%.1f" % r)


def pts(points):
    return " ".join("%s,%s" % (num(x), num(y)) for x, y in points)


def _attrs(attrs):
    out = []
    for k, v in attrs.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (name, num(v) if not isinstance(v, str) else v))
    return (" " + " ".join(out)) if out else ""


class Svg:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []
        self._next_id = 0
        self._gradients = {}

    # --- gradients -------------------------------------------------------------------------
    def _stops(self, stops):
        parts = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else None
            parts.append('<stop offset="%s" stop-color="%s"%s/>' % (
                num(off), col, ' stop-opacity="%s"' % num(op) if op is not None and op != 1 else ""))
        return "".join(parts)

    def _gid(self, key):
        if key in self._gradients:
            return self._gradients[key], False
        i = self._next_id
        self._next_id += 1
        gid = ""
        while True:
            gid = chr(ord("a") + i % 26) + gid
            i //= 26
            if i == 0:
                break
        self._gradients[key] = gid
        return gid, True

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """Linear gradient; coordinates are fractions of the shape's box unless user=True."""
        key = ("l", tuple(map(tuple, stops)), x1, y1, x2, y2, user)
        gid, new = self._gid(key)
        if new:
            units = ' gradientUnits="userSpaceOnUse"' if user else ""
            self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>' % (
                gid, _frac(x1, user), _frac(y1, user), _frac(x2, user), _frac(y2, user), units,
                self._stops(stops)))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        """Radial gradient; coordinates are fractions of the shape's box unless user=True."""
        key = ("r", tuple(map(tuple, stops)), cx, cy, r, fx, fy, user)
        gid, new = self._gid(key)
        if new:
            units = ' gradientUnits="userSpaceOnUse"' if user else ""
            focus = ""
            if fx is not None:
                focus = ' fx="%s" fy="%s"' % (_frac(fx, user), _frac(fy, user))
            self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>' % (
                gid, _frac(cx, user), _frac(cy, user), _frac(r, user), focus, units, self._stops(stops)))
        return "url(#%s)" % gid

    # --- shapes ----------------------------------------------------------------------------
    def el(self, tag, **attrs):
        self.body.append("<%s%s/>" % (tag, _attrs(attrs)))

    def rect(self, x, y, w, h, rx=None, **a):
        self.el("rect", x=x, y=y, width=w, height=h, rx=rx, **a)

    def circle(self, cx, cy, r, **a):
        self.el("circle", cx=cx, cy=cy, r=r, **a)

    def ellipse(self, cx, cy, rx, ry, **a):
        self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **a)

    def line(self, x1, y1, x2, y2, **a):
        self.el("line", x1=x1, y1=y1, x2=x2, y2=y2, **a)

    def polygon(self, points, **a):
        self.el("polygon", points=pts(points), **a)

    def polyline(self, points, **a):
        self.el("polyline", points=pts(points), **a)

    def path(self, d, **a):
        self.el("path", d=d, **a)

    def group(self, transform=None, opacity=None):
        return _Group(self, transform, opacity)

    def render(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (
            self.width, self.height, self.width, self.height)
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return head + defs + "\n" + "\n".join(self.body) + "\n</svg>\n"


def _frac(v, user):
    return num(v) if user else num_exact(v)


def num_exact(v):
    """Box fractions are written as percentages: nanosvg reads a bare number as user space."""
    r = round(float(v) * 100.0, 1)
    s = ("%.1f" % r).rstrip("0").rstrip(".")
    return (s if s not in ("", "-0") else "0") + "%"


class _Group:
    def __init__(self, svg, transform, opacity):
        self.svg = svg
        self.transform = transform
        self.opacity = opacity

    def __enter__(self):
        self.svg.body.append("<g%s>" % _attrs({"transform": self.transform, "opacity": self.opacity}))
        return self.svg

    def __exit__(self, *exc):
        self.svg.body.append("</g>")
        return False


# --- colours ---------------------------------------------------------------------------------
def rgb(hexcol):
    h = hexcol.lstrip("#")
    if len(h) == 3:
        h = "".join(c * 2 for c in h)
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in (r, g, b))


def mix(a, b, t):
    ra, rb = rgb(a), rgb(b)
    return hexc(*(ra[i] + (rb[i] - ra[i]) * t for i in range(3)))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


def hsl(h, s, l):
    r, g, b = colorsys.hls_to_rgb((h % 360) / 360.0, l, s)
    return hexc(r * 255, g * 255, b * 255)


# --- geometry helpers --------------------------------------------------------------------------
def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def regular_points(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360.0 / n)),
             cy + r * math.sin(math.radians(rot + i * 360.0 / n))) for i in range(n)]


def write(path, svg):
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(svg.render())
