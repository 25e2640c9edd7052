"""Finds shapes that paint past their drawing's canvas: on the field such a shape is cut off by
the sprite's rectangle, so a round glow shows as a square.

Works on the SVG text itself: every shape's painted extent (stroke included, under every group
transform) is measured by sampling its outline, then compared with the canvas."""
import math
import re
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"
SHAPES = {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"}
TOLERANCE = 0.5  # numbers are written with one decimal, and half a pixel cuts nothing visible
SAMPLES = 24  # points per curve or arc segment; the error is far below the tolerance


# --- affine transforms as (a, b, c, d, e, f): x' = a x + c y + e, y' = b x + d y + f ---------
IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def compose(m, n):
    """The transform that applies n first, then m."""
    a, b, c, d, e, f = m
    A, B, C, D, E, F = n
    return (a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D, a * E + c * F + e, b * E + d * F + f)


def apply(m, x, y):
    a, b, c, d, e, f = m
    return a * x + c * y + e, b * x + d * y + f


def numbers(text):
    return [float(v) for v in re.findall(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?", text)]


def parse_transform(text):
    m = IDENTITY
    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", text or ""):
        v = numbers(args)
        if name == "translate":
            t = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
        elif name == "scale":
            t = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif name == "rotate":
            r = math.radians(v[0])
            cx, cy = (v[1], v[2]) if len(v) > 2 else (0, 0)
            t = compose((1, 0, 0, 1, cx, cy), compose((math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0, 0),
                                                      (1, 0, 0, 1, -cx, -cy)))
        elif name == "matrix":
            t = tuple(v[:6])
        else:
            raise ValueError("transform %s is not measured" % name)
        m = compose(m, t)
    return m


# --- outlines ----------------------------------------------------------------------------------
def ellipse_points(cx, cy, rx, ry):
    return [(cx + rx * math.cos(2 * math.pi * k / (4 * SAMPLES)), cy + ry * math.sin(2 * math.pi * k / (4 * SAMPLES)))
            for k in range(4 * SAMPLES)]


def arc_points(x1, y1, rx, ry, phi_deg, large, sweep, x2, y2):
    """Samples an SVG elliptical arc (endpoint form) after finding its centre."""
    if rx == 0 or ry == 0:
        return [(x2, y2)]
    phi = math.radians(phi_deg)
    cos_p, sin_p = math.cos(phi), math.sin(phi)
    dx, dy = (x1 - x2) / 2, (y1 - y2) / 2
    xp, yp = cos_p * dx + sin_p * dy, -sin_p * dx + cos_p * dy
    rx, ry = abs(rx), abs(ry)
    grow = xp * xp / (rx * rx) + yp * yp / (ry * ry)
    if grow > 1:
        rx, ry = rx * math.sqrt(grow), ry * math.sqrt(grow)
    num = rx * rx * ry * ry - rx * rx * yp * yp - ry * ry * xp * xp
    den = rx * rx * yp * yp + ry * ry * xp * xp
    k = math.sqrt(max(0.0, num / den)) if den else 0.0
    if large == sweep:
        k = -k
    cxp, cyp = k * rx * yp / ry, -k * ry * xp / rx
    cx = cos_p * cxp - sin_p * cyp + (x1 + x2) / 2
    cy = sin_p * cxp + cos_p * cyp + (y1 + y2) / 2

    def angle(ux, uy, vx, vy):
        return math.atan2(ux * vy - uy * vx, ux * vx + uy * vy)

    t1 = angle(1, 0, (xp - cxp) / rx, (yp - cyp) / ry)
    dt = angle((xp - cxp) / rx, (yp - cyp) / ry, (-xp - cxp) / rx, (-yp - cyp) / ry)
    if not sweep and dt > 0:
        dt -= 2 * math.pi
    elif sweep and dt < 0:
        dt += 2 * math.pi
    out = []
    for i in range(1, SAMPLES + 1):
        t = t1 + dt * i / SAMPLES
        ex, ey = rx * math.cos(t), ry * math.sin(t)
        out.append((cx + cos_p * ex - sin_p * ey, cy + sin_p * ex + cos_p * ey))
    return out


def bezier(points):
    out = []
    for i in range(1, SAMPLES + 1):
        t = i / SAMPLES
        p = list(points)
        while len(p) > 1:
            p = [(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t) for a, b in zip(p, p[1:])]
        out.append(p[0])
    return out


def path_points(d):
    tokens = re.findall(r"[MmLlHhVvCcSsQqTtAaZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?", d)
    pos = 0
    out = []
    x = y = sx = sy = 0.0
    cmd = None
    last_ctrl = None  # the previous curve's second control point, for S and T

    def take(n):
        nonlocal pos
        vals = [float(t) for t in tokens[pos:pos + n]]
        pos += n
        return vals

    while pos < len(tokens):
        if re.match(r"[A-Za-z]", tokens[pos]):
            cmd = tokens[pos]
            pos += 1
            if cmd in "Zz":
                x, y = sx, sy
                last_ctrl = None
                continue
        rel = cmd.islower()
        ox, oy = (x, y) if rel else (0.0, 0.0)
        c = cmd.upper()
        if c == "M":
            x, y = [v + o for v, o in zip(take(2), (ox, oy))]
            sx, sy = x, y
            out.append((x, y))
            cmd = "l" if rel else "L"
            last_ctrl = None
        elif c == "L":
            x, y = [v + o for v, o in zip(take(2), (ox, oy))]
            out.append((x, y))
            last_ctrl = None
        elif c == "H":
            x = take(1)[0] + ox
            out.append((x, y))
            last_ctrl = None
        elif c == "V":
            y = take(1)[0] + oy
            out.append((x, y))
            last_ctrl = None
        elif c in "CSQT":
            if c == "C":
                v = take(6)
                ctrl = [(v[0] + ox, v[1] + oy), (v[2] + ox, v[3] + oy)]
                end = (v[4] + ox, v[5] + oy)
            elif c == "S":
                v = take(4)
                first = (2 * x - last_ctrl[0], 2 * y - last_ctrl[1]) if last_ctrl else (x, y)
                ctrl = [first, (v[0] + ox, v[1] + oy)]
                end = (v[2] + ox, v[3] + oy)
            elif c == "Q":
                v = take(4)
                ctrl = [(v[0] + ox, v[1] + oy)]
                end = (v[2] + ox, v[3] + oy)
            else:
                v = take(2)
                ctrl = [(2 * x - last_ctrl[0], 2 * y - last_ctrl[1]) if last_ctrl else (x, y)]
                end = (v[0] + ox, v[1] + oy)
            out.extend(bezier([(x, y)] + ctrl + [end]))
            last_ctrl = ctrl[-1]
            x, y = end
        elif c == "A":
            rx, ry, phi, large, sweep, ex, ey = take(7)
            out.extend(arc_points(x, y, rx, ry, phi, int(large), int(sweep), ex + ox, ey + oy))
            x, y = ex + ox, ey + oy
            last_ctrl = None
    return out


def outline(tag, a):
    f = lambda k, default=0.0: float(a.get(k, default))  # noqa: E731
    if tag == "rect":
        x, y, w, h = f("x"), f("y"), f("width"), f("height")
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    if tag == "circle":
        return ellipse_points(f("cx"), f("cy"), f("r"), f("r"))
    if tag == "ellipse":
        return ellipse_points(f("cx"), f("cy"), f("rx"), f("ry"))
    if tag == "line":
        return [(f("x1"), f("y1")), (f("x2"), f("y2"))]
    if tag in ("polygon", "polyline"):
        v = numbers(a.get("points", ""))
        return list(zip(v[0::2], v[1::2]))
    return path_points(a.get("d", ""))


def painted_extent(tag, attrs, inherited, matrix):
    """The box (x0, y0, x1, y1) a shape paints in canvas pixels, or None if it paints nothing."""
    style = dict(inherited)
    style.update({k: v for k, v in attrs.items() if k in ("fill", "stroke", "stroke-width", "opacity")})
    if float(style.get("opacity", 1)) <= 0:
        return None
    stroke = style.get("stroke", "none") != "none"
    if style.get("fill", "black") == "none" and not stroke:
        return None
    half = float(style.get("stroke-width", 1)) / 2 if stroke else 0.0
    points = outline(tag, attrs)
    if not points:
        return None
    # The stroke's half-width is added around every outline point before the transform, which
    # bounds round and mitred joins alike (mitres are kept short by the generator's round joins).
    spread = [(0, 0)] if half == 0 else [(half * math.cos(k * math.pi / 4), half * math.sin(k * math.pi / 4)) for k in range(8)]
    xs, ys = [], []
    for px, py in points:
        for ox, oy in spread:
            cx, cy = apply(matrix, px + ox, py + oy)
            xs.append(cx)
            ys.append(cy)
    return min(xs), min(ys), max(xs), max(ys)


def bleeds(path, inside=0.0):
    """Lists the shapes of one SVG file that paint past its canvas (or, with `inside`, closer to its
    edge than that many pixels), as readable lines."""
    root = ET.parse(path).getroot()
    width, height = float(root.get("width")), float(root.get("height"))
    problems = []

    def walk(el, inherited, matrix):
        tag = el.tag.replace(NS, "")
        if tag == "defs":
            return
        here = compose(matrix, parse_transform(el.get("transform")))
        if tag in SHAPES:
            box = painted_extent(tag, el.attrib, inherited, here)
            low, high_x, high_y = inside - TOLERANCE, width - inside + TOLERANCE, height - inside + TOLERANCE
            if box and (box[0] < low or box[1] < low or box[2] > high_x or box[3] > high_y):
                where = "past the %gx%g canvas" % (width, height) if not inside else \
                    "within %g px of the %gx%g canvas's edge" % (inside, width, height)
                problems.append("<%s> paints over (%.1f, %.1f)-(%.1f, %.1f), %s" % (
                    tag, box[0], box[1], box[2], box[3], where))
            return
        style = dict(inherited)
        style.update({k: v for k, v in el.attrib.items() if k in ("fill", "stroke", "stroke-width")})
        for child in el:
            walk(child, style, here)

    walk(root, {}, IDENTITY)
    return problems
