"""Support weapons (120x120, eight kinds in eleven tiers) and their bullets (36x36)."""
import math

from svgkit import Svg, darken, lighten, mix, star_points, regular_points, write

TIERS = [1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50]

# Trim material by tier step: iron, bronze, silver, gold, then neon alloys.
TRIM = ["#7b8794", "#b87333", "#cd8d4e", "#b9c3cf", "#dde4ec", "#ffc83a", "#ffd24a", "#49e0ff", "#5ff0ff",
        "#ff5fd2", "#ff7be0"]

# main colour, accent glow
KINDS = [
    ("#4fa3f7", "#7ff7ff"),  # 0 drone
    ("#6cbf5a", "#fff27a"),  # 1 turret
    ("#e8843a", "#ff5a4f"),  # 2 missile pod
    ("#8f6cf0", "#ff7bf2"),  # 3 laser saucer
    ("#3fb8c9", "#bff6ff"),  # 4 tesla tower
    ("#d9534f", "#ffd166"),  # 5 gatling
    ("#f2c14e", "#7fd8ff"),  # 6 satellite
    ("#7d8bb0", "#7dffb2"),  # 7 mini mech
]


class Style:
    def __init__(self, s, kind, t):
        self.s = s
        self.t = t
        self.main, self.glow = KINDS[kind]
        self.trim = TRIM[t]
        self.line = darken(self.main, 0.55)
        self.w = 2.5

    def metal(self, c=None, horizontal=False):
        c = c or self.main
        shine = 0.3 + 0.03 * self.t
        stops = [(0, lighten(c, shine)), (0.55, c), (1, darken(c, 0.25))]
        return self.s.lin(stops, 0, 0, 1, 0) if horizontal else self.s.lin(stops)

    def trimfill(self):
        return self.s.lin([(0, lighten(self.trim, 0.4)), (1, darken(self.trim, 0.2))])

    def lens(self, cx, cy, r):
        s = self.s
        s.circle(cx, cy, r, fill="#1c2238", stroke=self.line, stroke_width=self.w)
        s.circle(cx, cy, r * 0.6, fill=s.rad([(0, "#ffffff"), (0.4, self.glow), (1, darken(self.glow, 0.3))]))
        s.circle(cx - r * 0.25, cy - r * 0.25, r * 0.18, fill="#ffffff")


def drone(st):
    s, t = st.s, st.t
    rotors = [(30, 30), (90, 30)] + ([(20, 54), (100, 54)] if t >= 4 else [])
    for x, y in rotors:
        s.line(60, 60, x, y + 4, stroke=st.line, stroke_width=5, stroke_linecap="round")
    for x, y in rotors:
        s.rect(x - 3, y, 6, 8, fill=st.trimfill(), stroke=st.line, stroke_width=1.5)
        s.ellipse(x, y, 17, 5, fill="#ffffff", opacity=0.55, stroke=st.line, stroke_width=1.5)
        s.circle(x, y, 3, fill=st.line)
    if t >= 6:
        s.line(48, 44, 40, 18, stroke=st.line, stroke_width=3, stroke_linecap="round")
        s.circle(40, 16, 5, fill=st.glow, stroke=st.line, stroke_width=2)
    if t >= 2:
        s.rect(58, 78, 34, 9, rx=4, fill=st.trimfill(), stroke=st.line, stroke_width=st.w)
    s.ellipse(60, 62, 32, 23, fill=st.metal(), stroke=st.line, stroke_width=st.w)
    s.rect(32, 66, 56, 6, rx=3, fill=st.trim)
    st.lens(76, 58, 11)
    if t >= 8:
        s.polygon([(46, 42), (52, 30), (60, 40), (68, 30), (74, 42)], fill=st.trimfill(), stroke=st.line, stroke_width=2,
                  stroke_linejoin="round")


def turret(st):
    s, t = st.s, st.t
    barrels = 2 if t >= 2 else 1
    with s.group(transform="rotate(-28 60 74)"):
        for k in range(barrels):
            y = 70 - (barrels - 1) * 5 + k * 10
            s.rect(60, y - 5, 50, 10, rx=4, fill=st.metal(darken(st.main, 0.2)), stroke=st.line, stroke_width=st.w)
        s.rect(100, 74 - barrels * 5 - 5, 12, barrels * 10 + 10, rx=3, fill=st.trimfill(), stroke=st.line, stroke_width=st.w)
        if t >= 6:
            s.rect(66, 52, 24, 8, rx=4, fill=st.trimfill(), stroke=st.line, stroke_width=2)
            s.circle(88, 56, 3, fill=st.glow)
    s.path("M30 104 L40 86 L80 86 L90 104 Z", fill=st.metal(darken(st.main, 0.3)), stroke=st.line, stroke_width=st.w,
           stroke_linejoin="round")
    s.rect(24, 102, 72, 8, rx=4, fill=st.trimfill(), stroke=st.line, stroke_width=st.w)
    s.path("M30 88 a30 30 0 0 1 60 0 z", fill=st.metal(), stroke=st.line, stroke_width=st.w)
    if t >= 4:
        s.path("M36 88 a24 24 0 0 1 12 -20 l4 20 z", fill=st.trimfill(), stroke=st.line, stroke_width=2)
    st.lens(64, 74, 8)
    if t >= 8:
        for x in (36, 60, 84):
            s.polygon([(x - 5, 60 if x == 60 else 68), (x, 48 if x == 60 else 58), (x + 5, 60 if x == 60 else 68)], fill=st.trim,
                      stroke=st.line, stroke_width=1.5)


def missiles(st):
    s, t = st.s, st.t
    cols = 2 if t < 2 else 3
    rows = 2 if t < 6 else 3
    w, h = 20 + cols * 20, 16 + rows * 18
    x0, y0 = 60 - w / 2, 98 - h
    s.rect(44, 96, 32, 12, rx=3, fill=st.metal(darken(st.main, 0.3)), stroke=st.line, stroke_width=st.w)
    s.rect(x0, y0, w, h, rx=10, fill=st.metal(), stroke=st.line, stroke_width=st.w)
    s.rect(x0 + 4, y0 + 4, w - 8, 6, rx=3, fill="#ffffff", opacity=0.3)
    for r in range(rows):
        for c in range(cols):
            cx, cy = x0 + 20 + c * 20, y0 + 18 + r * 18
            s.circle(cx, cy, 8, fill="#2a2f45", stroke=st.line, stroke_width=1.5)
            s.circle(cx, cy, 5.5, fill=s.rad([(0, "#ffffff"), (0.4, st.glow), (1, darken(st.glow, 0.35))]))
    s.rect(x0 - 4, y0 + h / 2 - 4, w + 8, 8, rx=4, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    if t >= 4:
        for sx in (x0 - 6, x0 + w - 2):
            s.rect(sx, y0 - 6, 8, 16, rx=3, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    if t >= 8:
        s.polygon(star_points(60, y0 - 6, 9, 4), fill=st.trim, stroke=st.line, stroke_width=1.5)


def saucer(st):
    s, t = st.s, st.t
    s.path("M60 76 L84 96 L70 98 L60 84 Z", fill=st.metal(darken(st.main, 0.3)), stroke=st.line, stroke_width=2)
    s.circle(82, 96, 6, fill=st.glow, stroke=st.line, stroke_width=2)
    s.path("M40 58 a20 20 0 0 1 40 0 z", fill=s.lin([(0, "#ffffff", 0.9), (1, st.glow, 0.6)]), stroke=st.line, stroke_width=st.w)
    s.ellipse(60, 64, 46, 14, fill=st.metal(), stroke=st.line, stroke_width=st.w)
    s.ellipse(60, 68, 40, 5, fill=st.trim)
    lights = 3 + t // 2
    for k in range(lights):
        x = 22 + k * (76.0 / max(1, lights - 1))
        s.circle(x, 68, 2.6, fill="#ffffff" if k % 2 else st.glow)
    s.ellipse(54, 50, 6, 3, fill="#ffffff", opacity=0.8)
    if t >= 4:
        for sx in (-1, 1):
            s.path("M%d 62 l%d -14 l%d 4 z" % (60 + sx * 40, sx * 14, -sx * 4), fill=st.trimfill(), stroke=st.line, stroke_width=2)
    if t >= 6:
        s.line(60, 38, 60, 24, stroke=st.line, stroke_width=3)
        s.circle(60, 22, 4.5, fill=st.glow, stroke=st.line, stroke_width=2)


def tesla(st):
    s, t = st.s, st.t
    s.path("M34 108 L44 88 L76 88 L86 108 Z", fill=st.metal(darken(st.main, 0.3)), stroke=st.line, stroke_width=st.w,
           stroke_linejoin="round")
    s.rect(50, 46, 20, 44, rx=4, fill=st.metal(darken(st.main, 0.1), horizontal=True), stroke=st.line, stroke_width=st.w)
    rings = 2 + t // 2
    for k in range(rings):
        y = 86 - k * (36.0 / rings)
        s.ellipse(60, y, 16, 4.5, fill=st.trimfill(), stroke=st.line, stroke_width=1.5)
    s.circle(60, 34, 22, fill=s.rad([(0, st.glow, 0.6), (1, st.glow, 0)]))
    s.circle(60, 34, 13, fill=s.rad([(0, "#ffffff"), (0.5, st.glow), (1, darken(st.glow, 0.4))], 0.4, 0.35, 0.7),
             stroke=st.line, stroke_width=st.w)
    if t >= 2:
        arcs = 1 + t // 3
        for k in range(arcs):
            a = math.radians(-150 + k * (120.0 / max(1, arcs - 1) if arcs > 1 else 0) + (60 if arcs == 1 else 0))
            x1, y1 = 60 + 13 * math.cos(a), 34 + 13 * math.sin(a)
            x2, y2 = 60 + 30 * math.cos(a), 34 + 30 * math.sin(a)
            mx, my = (x1 + x2) / 2 + 5 * math.sin(a), (y1 + y2) / 2 - 5 * math.cos(a)
            s.polyline([(x1, y1), (mx, my), (x2, y2)], fill="none", stroke="#ffffff", stroke_width=2, stroke_linejoin="round")
    if t >= 6:
        for sx in (-1, 1):
            s.rect(60 + sx * 22 - 4, 70, 8, 20, rx=3, fill=st.trimfill(), stroke=st.line, stroke_width=2)
            s.circle(60 + sx * 22, 68, 4, fill=st.glow, stroke=st.line, stroke_width=1.5)


def gatling(st):
    s, t = st.s, st.t
    n = 3 + min(3, t // 3)
    s.rect(30, 84, 36, 22, rx=5, fill=st.metal(darken(st.main, 0.35)), stroke=st.line, stroke_width=st.w)
    s.rect(36, 90, 24, 4, fill=st.trim)
    top = 60 - (n - 1) * 3.5
    for k in range(n):
        y = top + k * 7
        s.rect(58, y - 3, 48, 6, rx=3, fill=st.metal("#9aa4b4"), stroke=st.line, stroke_width=1.5)
    s.rect(78, top - 7, 8, (n - 1) * 7 + 14, rx=3, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    s.rect(100, top - 6, 10, (n - 1) * 7 + 12, rx=4, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    s.circle(44, 60, 26, fill=st.metal(), stroke=st.line, stroke_width=st.w)
    s.circle(44, 60, 16, fill="none", stroke=st.trim, stroke_width=5)
    st.lens(44, 60, 8)
    if t >= 4:
        s.path("M24 44 L14 30 L34 36 Z", fill=st.trimfill(), stroke=st.line, stroke_width=2, stroke_linejoin="round")
    if t >= 8:
        s.path("M30 36 L44 22 L58 36 Z", fill=st.trimfill(), stroke=st.line, stroke_width=2, stroke_linejoin="round")


def satellite(st):
    s, t = st.s, st.t
    cells = 2 + min(2, t // 4)
    pw = 22 + min(t, 8) * 1.5
    for sx in (-1, 1):
        x = 60 + sx * 22 - (pw if sx < 0 else 0)
        s.line(60, 60, 60 + sx * 22, 60, stroke=st.line, stroke_width=4)
        s.rect(x, 46, pw, 28, rx=3, fill=s.lin([(0, "#7fb8ff"), (1, "#2a5fb8")]), stroke=st.line, stroke_width=2)
        for c in range(1, cells):
            s.line(x + c * pw / cells, 46, x + c * pw / cells, 74, stroke="#d7e9ff", stroke_width=1, opacity=0.8)
        s.line(x, 60, x + pw, 60, stroke="#d7e9ff", stroke_width=1, opacity=0.8)
        s.rect(x - 1, 44, pw + 2, 4, fill=st.trim)
    s.polygon(regular_points(60, 62, 20, 8, rot=22.5), fill=st.metal(), stroke=st.line, stroke_width=st.w)
    st.lens(60, 62, 8)
    s.path("M48 40 a14 8 0 0 0 24 0 z", fill=st.trimfill(), stroke=st.line, stroke_width=2)
    s.line(60, 40, 60, 28, stroke=st.line, stroke_width=2.5)
    s.circle(60, 26, 4, fill=st.glow, stroke=st.line, stroke_width=1.5)
    if t >= 4:
        s.path("M52 82 L60 98 L68 82 Z", fill=st.trimfill(), stroke=st.line, stroke_width=2, stroke_linejoin="round")
    if t >= 8:
        s.circle(60, 62, 30, fill="none", stroke=st.glow, stroke_width=2, opacity=0.7)


def mech(st):
    s, t = st.s, st.t
    for x in (44, 66):
        s.rect(x, 86, 12, 16, rx=4, fill=st.metal(darken(st.main, 0.35)), stroke=st.line, stroke_width=2)
        s.rect(x - 4, 100, 20, 8, rx=4, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    s.rect(34, 46, 52, 44, rx=12, fill=st.metal(), stroke=st.line, stroke_width=st.w)
    s.rect(44, 56, 36, 16, rx=8, fill="#1c2238", stroke=st.line, stroke_width=2)
    s.rect(50, 60, 10, 8, rx=3, fill=st.glow)
    s.rect(66, 60, 10, 8, rx=3, fill=st.glow)
    s.rect(40, 78, 40, 5, rx=2.5, fill=st.trim)
    s.rect(66, 30, 40, 12, rx=5, fill=st.metal(darken(st.main, 0.2)), stroke=st.line, stroke_width=2)
    s.rect(100, 28, 8, 16, rx=3, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    s.rect(66, 40, 8, 10, fill=st.line)
    if t >= 2:
        s.rect(20, 56, 14, 26, rx=6, fill=st.metal(darken(st.main, 0.15)), stroke=st.line, stroke_width=2)
    if t >= 4:
        s.line(42, 46, 36, 26, stroke=st.line, stroke_width=3, stroke_linecap="round")
        s.circle(36, 24, 4.5, fill=st.glow, stroke=st.line, stroke_width=1.5)
    if t >= 8:
        s.rect(18, 42, 8, 28, rx=4, fill=st.trimfill(), stroke=st.line, stroke_width=2)


DRAW = [drone, turret, missiles, saucer, tesla, gatling, satellite, mech]


def support_weapon(kind, t):
    s = Svg(120, 120)
    st = Style(s, kind, t)
    if t >= 5:
        strength = 0.25 + 0.06 * (t - 5)
        s.circle(60, 60, 58, fill=s.rad([(0, st.glow, strength), (0.7, st.glow, strength * 0.4), (1, st.glow, 0)]))
    DRAW[kind](st)
    if t >= 1:
        # Rank pips: silver for tiers 5-25, gold for 30-50.
        count = (t - 1) % 5 + 1
        colour = "#e4e9f0" if t <= 5 else "#ffd24a"
        x0 = 60 - (count - 1) * 6
        for k in range(count):
            s.polygon(star_points(x0 + k * 12, 113, 5.5, 2.4), fill=colour, stroke="#3a3f55", stroke_width=1.2)
    if t >= 9:
        for x, y in ((14, 20), (104, 16), (108, 84)):
            s.polygon(star_points(x, y, 6, 1.8, 4), fill="#ffffff")
    return s


def support_bullet(kind):
    main, glow = KINDS[kind]
    s = Svg(36, 36)
    line = darken(main, 0.5)
    s.circle(18, 18, 17, fill=s.rad([(0, glow, 0.55), (1, glow, 0)]))
    if kind == 0:
        s.circle(18, 18, 7, fill=s.rad([(0, "#ffffff"), (1, glow)]), stroke=line, stroke_width=1.5)
    elif kind == 1:
        with s.group(transform="rotate(-35 18 18)"):
            s.path("M8 14 h14 a6 4 0 0 1 0 8 h-14 z", fill=s.lin([(0, "#fff6c0"), (1, "#d8a13a")]), stroke="#6b4a12", stroke_width=1.5)
    elif kind == 2:
        with s.group(transform="rotate(-35 18 18)"):
            s.path("M2 18 L8 14 L8 22 Z", fill="#ffb02e")
            s.rect(8, 14, 18, 8, rx=2, fill="#e9ecf4", stroke=line, stroke_width=1.2)
            s.path("M26 14 q6 4 0 8 z", fill=glow, stroke=line, stroke_width=1.2)
            s.polygon([(9, 14), (12, 10), (15, 14)], fill=glow)
            s.polygon([(9, 22), (12, 26), (15, 22)], fill=glow)
    elif kind == 3:
        with s.group(transform="rotate(-35 18 18)"):
            s.rect(3, 14, 30, 8, rx=4, fill=glow)
            s.rect(6, 16, 24, 4, rx=2, fill="#ffffff")
    elif kind == 4:
        s.polygon(star_points(18, 18, 12, 5, 8), fill=glow)
        s.circle(18, 18, 6, fill="#ffffff")
    elif kind == 5:
        with s.group(transform="rotate(-35 18 18)"):
            s.rect(4, 16, 16, 4, rx=2, fill=glow, opacity=0.7)
            s.path("M18 14 h6 a4 4 0 0 1 0 8 h-6 z", fill="#ffe08a", stroke="#8a5a12", stroke_width=1.2)
    elif kind == 6:
        s.circle(18, 18, 9, fill="none", stroke=glow, stroke_width=4)
        s.circle(18, 18, 9, fill="none", stroke="#ffffff", stroke_width=1.5)
    elif kind == 7:
        s.polygon([(18, 6), (30, 18), (18, 30), (6, 18)], fill=s.lin([(0, "#ffffff"), (1, glow)], 0, 0, 1, 1), stroke=line,
                  stroke_width=1.5)
    return s


def generate(root):
    for kind in range(len(KINDS)):
        for t, tier in enumerate(TIERS):
            write("%s/Weapon/%d_%d.svg" % (root, kind, tier), support_weapon(kind, t))
        write("%s/WeaponBullet/%d.svg" % (root, kind), support_bullet(kind))
