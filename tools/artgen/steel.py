"""Steel sheets, the target (300x340): riveted plates from rusty iron to shining alloys."""
import math

from svgkit import Svg, darken, lighten, mix, star_points, regular_points, write

# light, mid, dark, rivet, accent, in the order of the SteelSheet table's rows
MATERIALS = [
    ("#c98a5a", "#9a5a35", "#5e3320", "#7a4a2e", None),      # 0 rusty iron
    ("#a4a8ae", "#6e737a", "#3a3e44", "#575c63", None),      # 1 cast iron
    ("#d4dde6", "#9aa9b8", "#5a6878", "#7d8c9c", None),      # 2 steel
    ("#bcc6d2", "#7f8c9c", "#424c5a", "#65717f", None),      # 3 thick steel
    ("#ffffff", "#c8d2de", "#6c7888", "#9aa6b6", None),      # 4 chrome
    ("#e4e6ec", "#a3a8b8", "#5c6072", "#858a9c", None),      # 5 titanium
    ("#a8acb2", "#62666d", "#2c3035", "#4a4f56", "#ffd24a"),  # 6 tungsten
    ("#e6fff8", "#9fe0d4", "#3f8a80", "#6ab8ac", "#ffffff"),  # 7 mythril
    ("#d8c8e8", "#7a5a9a", "#3a2458", "#5a3a7a", "#ff5a5a"),  # 8 adamant
    ("#b8a898", "#6a5a50", "#2e2420", "#4a3a32", "#ff8a3d"),  # 9 meteorite alloy
    ("#ffffff", "#d0f0ff", "#7ab8d8", "#a8d8f0", "#ffffff"),  # 10 diamond
    ("#ffe6ff", "#b58cff", "#4a2fa0", "#8a5ae0", "#7dfcff"),  # 11 legendary star alloy
]


def sheet(i):
    light, mid, dark, rivet, accent = MATERIALS[i]
    s = Svg(300, 340)
    x, y, w, h = 24, 16, 252, 276
    # Stand: a post and a foot, so the target stands in the scene.
    s.ellipse(150, 330, 80, 8, fill="#000000", opacity=0.18)
    s.rect(138, 280, 24, 44, rx=4, fill=s.lin([(0, "#8a929e"), (1, "#4a505a")], 0, 0, 1, 0), stroke="#2e333b", stroke_width=3)
    s.path("M96 332 q0 -16 20 -16 h68 q20 0 20 16 z", fill=s.lin([(0, "#9aa2ae"), (1, "#5a616c")]), stroke="#2e333b", stroke_width=3)
    if i >= 8:
        aura = accent
        s.circle(150, 154, 149, fill=s.rad([(0, aura, 0.35), (0.7, aura, 0.12), (1, aura, 0)]))
    # Bevel and face.
    s.rect(x, y, w, h, rx=26, fill=s.lin([(0, lighten(mid, 0.2)), (1, dark)], 0, 0, 1, 1), stroke=darken(dark, 0.4), stroke_width=4)
    s.rect(x + 12, y + 12, w - 24, h - 24, rx=18,
           fill=s.lin([(0, light), (0.45, mid), (0.55, lighten(mid, 0.12)), (1, darken(mid, 0.25))], 0, 0, 1, 1))
    # Shine streaks across the face, stronger on polished metals.
    shine = 0.12 + 0.03 * i
    s.polygon([(x + 40, y + 12), (x + 100, y + 12), (x + 12, y + 130), (x + 12, y + 60)], fill="#ffffff", opacity=min(0.5, shine))
    s.polygon([(x + 130, y + 12), (x + 150, y + 12), (x + 12, y + 200), (x + 12, y + 175)], fill="#ffffff", opacity=min(0.4, shine * 0.7))
    # Target rings pressed into the plate.
    cx, cy = 150, 154
    for r, op in ((86, 0.22), (58, 0.26), (30, 0.3)):
        s.circle(cx, cy, r, fill="none", stroke=darken(dark, 0.2), stroke_width=6, opacity=op)
        s.circle(cx, cy - 2, r, fill="none", stroke="#ffffff", stroke_width=2, opacity=op)
    if i == 0:
        # Rust blotches.
        for px, py, pr in ((70, 80, 16), (220, 230, 20), (200, 70, 10), (90, 240, 12), (240, 150, 8)):
            s.circle(px, py, pr, fill="#7a3a1a", opacity=0.45)
            s.circle(px + pr * 0.3, py - pr * 0.2, pr * 0.5, fill="#b0582a", opacity=0.5)
    if 1 <= i <= 3:
        for (ax, ay, bx, by) in ((60, 210, 100, 196), (200, 90, 236, 110), (180, 250, 214, 240)):
            s.line(ax, ay, bx, by, stroke=darken(dark, 0.3), stroke_width=2, opacity=0.35, stroke_linecap="round")
    # Bolted straps from the fourth metal on.
    if i >= 3:
        for sy in (y + 58, y + h - 58):
            s.rect(x + 4, sy - 9, w - 8, 18, rx=6, fill=s.lin([(0, lighten(rivet, 0.35)), (1, darken(rivet, 0.25))]),
                   stroke=darken(dark, 0.35), stroke_width=2, opacity=0.9)
    # Corner plates on the finer metals.
    if i >= 6:
        for (px, py, sx, sy) in ((x, y, 1, 1), (x + w, y, -1, 1), (x, y + h, 1, -1), (x + w, y + h, -1, -1)):
            s.polygon([(px + sx * 6, py + sy * 6), (px + sx * 50, py + sy * 6), (px + sx * 6, py + sy * 50)],
                   fill=s.lin([(0, "#fff6c0"), (1, "#d8a02a")]), stroke="#7a5410", stroke_width=2, stroke_linejoin="round")
    # Rivets around the rim.
    for k in range(6):
        rx_ = x + 22 + k * (w - 44) / 5.0
        for ry in (y + 22, y + h - 22):
            rivet_at(s, rx_, ry, rivet)
    for k in range(1, 5):
        ry = y + 22 + k * (h - 44) / 5.0
        for rx_ in (x + 22, x + w - 22):
            rivet_at(s, rx_, ry, rivet)
    # Centre boss: a gem on the precious alloys.
    if i >= 8:
        s.polygon(regular_points(cx, cy, 22, 6, rot=0), fill=s.rad([(0, "#ffffff"), (0.45, accent), (1, darken(accent, 0.35))]),
                  stroke=darken(dark, 0.3), stroke_width=3)
        s.polygon(regular_points(cx, cy, 10, 6, rot=0), fill="#ffffff", opacity=0.5)
        for px, py in ((cx - 70, cy - 96), (cx + 96, cy - 50), (cx + 60, cy + 104)):
            s.polygon(star_points(px, py, 10, 2.5, 4), fill="#ffffff", opacity=0.9)
    else:
        rivet_at(s, cx, cy, rivet, 10)
    return s


def rivet_at(s, x, y, colour, r=6.5):
    s.circle(x, y + 1.5, r, fill="#000000", opacity=0.25)
    s.circle(x, y, r, fill=s.rad([(0, lighten(colour, 0.7)), (0.5, colour), (1, darken(colour, 0.35))], 0.35, 0.35, 0.7))


def hit():
    """A small spark burst shown where a bullet strikes."""
    s = Svg(64, 64)
    s.circle(32, 32, 30, fill=s.rad([(0, "#fff6c0", 0.9), (0.4, "#ffc83a", 0.5), (1, "#ff8a3d", 0)]))
    s.polygon(star_points(32, 32, 30, 7, 8, rot=-90), fill="#ffd24a")
    s.polygon(star_points(32, 32, 22, 6, 8, rot=-67.5), fill="#fff6c0")
    s.circle(32, 32, 8, fill="#ffffff")
    for a in range(0, 360, 60):
        r = math.radians(a + 15)
        s.circle(32 + 26 * math.cos(r), 32 + 26 * math.sin(r), 2.2, fill="#ffffff")
    return s


def generate(root):
    for i in range(len(MATERIALS)):
        write("%s/SteelSheet/%d.svg" % (root, i), sheet(i))
    write("%s/SteelSheet/hit.svg" % root, hit())
