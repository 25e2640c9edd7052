"""Support weapons (120x120, eight kinds in eleven tiers) and their bullets (36x36)."""
import math

from svgkit import Svg, darken, lighten, mix, star_points, regular_points, write

TIERS = [1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50]

# Trim material by tier step: iron, bronze, silver, gold, then neon alloys.
TRIM = ["#7b8794", "#b87333", "#cd8d4e", "#b9c3cf", "#dde4ec", "#ffc83a", "#ffd24a", "#49e0ff", "#5ff0ff",
        "#ff5fd2", "#ff7be0"]

# main colour, accent glow, in the order of the Weapon table's rows
KINDS = [
    ("#7d8bb0", "#ffd166"),  # 0 hammer robot
    ("#6cbf5a", "#fff27a"),  # 1 crossbow turret
    ("#e8843a", "#ff5a4f"),  # 2 flamethrower
    ("#7f9a4e", "#ffd166"),  # 3 mortar
    ("#d9534f", "#ffb02e"),  # 4 missile battery
    ("#4fa3f7", "#7ff7ff"),  # 5 combat drone
    ("#f2c14e", "#ff7be9"),  # 6 laser satellite
    ("#8f6cf0", "#7dffb2"),  # 7 orbital bomber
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
    # The gun slung under the body, doubled from the third look on.
    for k in range(2 if t >= 2 else 1):
        y = 80 + k * 8
        s.rect(56, y, 40, 7, rx=3, fill=st.metal("#9aa4b4"), stroke=st.line, stroke_width=1.8)
        s.rect(92, y - 1, 8, 9, rx=2, fill=st.trimfill(), stroke=st.line, stroke_width=1.5)
    s.ellipse(60, 62, 32, 23, fill=st.metal(), stroke=st.line, stroke_width=st.w)
    s.rect(32, 66, 56, 6, rx=3, fill=st.trim)
    st.lens(76, 58, 11)
    if t >= 8:
        s.polygon([(46, 42), (52, 30), (60, 40), (68, 30), (74, 42)], fill=st.trimfill(), stroke=st.line, stroke_width=2,
                  stroke_linejoin="round")


def missiles(st):
    s, t = st.s, st.t
    rows = 2 if t < 2 else (3 if t < 6 else 4)
    h = 10 + rows * 10
    s.path("M34 106 L42 88 L78 88 L86 106 Z", fill=st.metal(darken(st.main, 0.3)), stroke=st.line, stroke_width=st.w,
           stroke_linejoin="round")
    s.rect(28, 102, 64, 7, rx=3.5, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    # A tilted launcher whose missiles stick out of their tubes.
    with s.group(transform="rotate(-30 56 80)"):
        top = 80 - h / 2
        for r in range(rows):
            y = top + 10 + r * 10
            s.rect(76, y - 3.5, 22, 7, rx=2, fill=s.lin([(0, "#ffffff"), (1, "#b9c3cf")]), stroke=st.line, stroke_width=1.2)
            s.polygon([(98, y - 3.5), (108, y), (98, y + 3.5)], fill=st.glow if t >= 6 else "#ff5a4f", stroke=st.line,
                      stroke_width=1.2, stroke_linejoin="round")
        s.rect(26, top, 56, h, rx=6, fill=st.metal(), stroke=st.line, stroke_width=st.w)
        for r in range(rows):
            s.circle(80, top + 10 + r * 10, 4.5, fill="#2a2f45", stroke=st.line, stroke_width=1.2)
        s.rect(30, top + 4, 36, 5, rx=2.5, fill="#ffffff", opacity=0.3)
        s.rect(40, top - 2, 8, h + 4, rx=3, fill=st.trimfill(), stroke=st.line, stroke_width=2)
        if t >= 4:
            s.rect(52, top - 8, 18, 8, rx=3, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    s.circle(56, 84, 8, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    if t >= 8:
        s.polygon(star_points(30, 40, 8, 3.5), fill=st.trim, stroke=st.line, stroke_width=1.5)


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
    # The laser emitter under the body, its lens lit.
    s.path("M50 80 L56 96 L64 96 L70 80 Z", fill=st.trimfill(), stroke=st.line, stroke_width=2, stroke_linejoin="round")
    s.circle(60, 98, 5, fill=s.rad([(0, "#ffffff"), (0.5, st.glow), (1, darken(st.glow, 0.3))]), stroke=st.line, stroke_width=1.5)
    if t >= 8:
        s.circle(60, 62, 30, fill="none", stroke=st.glow, stroke_width=2, opacity=0.7)


def hammer_robot(st):
    s, t = st.s, st.t
    # The hammer goes behind the raised arm, its head over the robot's shoulder.
    s.rect(93, 22, 7, 46, rx=3, fill=s.lin([(0, "#d8a070"), (1, "#7a4a22")], 0, 0, 1, 0), stroke=st.line, stroke_width=2)
    s.rect(76, 8, 40, 20, rx=4, fill=st.metal("#9aa4b4"), stroke=st.line, stroke_width=st.w)
    s.rect(76, 8, 8, 20, rx=3, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    s.rect(108, 8, 8, 20, rx=3, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    for x in (44, 66):
        s.rect(x, 86, 12, 16, rx=4, fill=st.metal(darken(st.main, 0.35)), stroke=st.line, stroke_width=2)
        s.rect(x - 4, 100, 20, 8, rx=4, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    s.rect(30, 46, 52, 44, rx=12, fill=st.metal(), stroke=st.line, stroke_width=st.w)
    s.rect(38, 56, 36, 16, rx=8, fill="#1c2238", stroke=st.line, stroke_width=2)
    s.rect(44, 60, 10, 8, rx=3, fill=st.glow)
    s.rect(60, 60, 10, 8, rx=3, fill=st.glow)
    s.rect(36, 78, 40, 5, rx=2.5, fill=st.trim)
    # Raised arm, fist round the handle.
    s.line(78, 60, 96, 48, stroke=st.line, stroke_width=11, stroke_linecap="round")
    s.line(78, 60, 96, 48, stroke=darken(st.main, 0.1), stroke_width=7, stroke_linecap="round")
    s.circle(96, 46, 7, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    if t >= 2:
        s.rect(18, 56, 14, 26, rx=6, fill=st.metal(darken(st.main, 0.15)), stroke=st.line, stroke_width=2)
    if t >= 4:
        s.line(40, 46, 34, 26, stroke=st.line, stroke_width=3, stroke_linecap="round")
        s.circle(34, 24, 4.5, fill=st.glow, stroke=st.line, stroke_width=1.5)
    if t >= 8:
        s.rect(64, 42, 22, 10, rx=5, fill=st.trimfill(), stroke=st.line, stroke_width=2)


def crossbow(st):
    s, t = st.s, st.t
    with s.group(transform="rotate(-28 60 74)"):
        s.rect(52, 70, 52, 8, rx=3, fill=st.metal(darken(st.main, 0.25)), stroke=st.line, stroke_width=st.w)
        # Bow limbs across the front of the stock, the string drawn back to the latch.
        s.polyline([(92, 44), (72, 74), (92, 104)], fill="none", stroke="#f4f0e0", stroke_width=1.8)
        s.path("M92 44 Q104 58 100 74 Q104 90 92 104", fill="none", stroke=st.line, stroke_width=8, stroke_linecap="round")
        s.path("M92 44 Q104 58 100 74 Q104 90 92 104", fill="none", stroke=st.trim, stroke_width=4, stroke_linecap="round")
        bolts = 2 if t >= 2 else 1
        for k in range(bolts):
            y = 68 - k * 7
            s.rect(70, y - 1.5, 38, 3, fill="#c8864a", stroke=darken("#c8864a", 0.5), stroke_width=0.8)
            s.polygon([(106, y - 4), (114, y), (106, y + 4)], fill="#dde4ec", stroke=st.line, stroke_width=1.2,
                      stroke_linejoin="round")
            s.polygon([(70, y - 1.5), (64, y - 5), (68, y)], fill=st.glow)
        if t >= 6:
            s.rect(74, 80, 20, 6, rx=3, fill=st.trimfill(), stroke=st.line, stroke_width=1.5)
    s.path("M30 104 L40 86 L80 86 L90 104 Z", fill=st.metal(darken(st.main, 0.3)), stroke=st.line, stroke_width=st.w,
           stroke_linejoin="round")
    s.rect(24, 102, 72, 8, rx=4, fill=st.trimfill(), stroke=st.line, stroke_width=st.w)
    s.path("M30 88 a30 30 0 0 1 60 0 z", fill=st.metal(), stroke=st.line, stroke_width=st.w)
    if t >= 4:
        s.path("M36 88 a24 24 0 0 1 12 -20 l4 20 z", fill=st.trimfill(), stroke=st.line, stroke_width=2)
    st.lens(62, 76, 7)
    if t >= 8:
        for x in (36, 84):
            s.polygon([(x - 5, 68), (x, 58), (x + 5, 68)], fill=st.trim, stroke=st.line, stroke_width=1.5)


def flamethrower(st):
    s, t = st.s, st.t
    tanks = 2 if t >= 4 else 1
    s.path("M26 106 L34 90 L86 90 L94 106 Z", fill=st.metal(darken(st.main, 0.35)), stroke=st.line, stroke_width=st.w,
           stroke_linejoin="round")
    s.rect(22, 102, 76, 7, rx=3.5, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    for k in range(tanks):
        x = 22 + k * 20
        s.rect(x, 38, 22, 54, rx=11, fill=st.metal(horizontal=True), stroke=st.line, stroke_width=st.w)
        s.rect(x, 52, 22, 5, fill=st.trim)
        s.rect(x, 74, 22, 5, fill=st.trim)
        s.rect(x + 7, 32, 8, 8, rx=2, fill=st.trimfill(), stroke=st.line, stroke_width=1.5)
    hx = 22 + tanks * 20
    s.path("M%d 80 Q%d 90 60 76" % (hx, hx + 6), fill="none", stroke=st.line, stroke_width=4, stroke_linecap="round")
    # The gun, its nozzle and the jet of fire it throws.
    s.path("M84 66 Q98 50 116 58 Q106 64 116 68 Q106 72 116 78 Q98 82 84 70 Z",
           fill=s.lin([(0, "#ffffff"), (0.3, "#ffe066"), (0.7, "#ff8a3d"), (1, st.glow, 0.7)], 0, 0, 1, 0))
    s.path("M84 66 Q96 58 106 63 Q100 68 106 72 Q96 76 84 70 Z", fill="#fff6c0")
    s.rect(50, 60, 28, 14, rx=5, fill=st.metal(darken(st.main, 0.2)), stroke=st.line, stroke_width=st.w)
    s.rect(76, 63, 12, 8, rx=2, fill=st.trimfill(), stroke=st.line, stroke_width=1.5)
    s.rect(56, 72, 8, 12, rx=2, fill=st.line)
    if t >= 6:
        s.rect(56, 54, 16, 6, rx=3, fill=st.trimfill(), stroke=st.line, stroke_width=1.5)
    if t >= 8:
        s.circle(88, 80, 3.5, fill=st.glow, stroke=st.line, stroke_width=1.2)


def mortar(st):
    s, t = st.s, st.t
    s.rect(22, 98, 76, 9, rx=4.5, fill=st.trimfill(), stroke=st.line, stroke_width=st.w)
    # Two legs from the tube's middle down to the plate.
    s.line(70, 66, 82, 99, stroke=st.line, stroke_width=4, stroke_linecap="round")
    s.line(70, 66, 94, 99, stroke=st.line, stroke_width=4, stroke_linecap="round")
    with s.group(transform="rotate(-58 46 92)"):
        s.rect(42, 81, 62, 22, rx=5, fill=st.metal(horizontal=False), stroke=st.line, stroke_width=st.w)
        s.rect(46, 84, 52, 4, rx=2, fill="#ffffff", opacity=0.35)
        s.rect(96, 78, 11, 28, rx=4, fill=st.trimfill(), stroke=st.line, stroke_width=2)
        s.rect(64, 80, 6, 24, rx=2, fill=st.trim)
        if t >= 6:
            s.rect(76, 80, 6, 24, rx=2, fill=st.trim)
    s.circle(46, 92, 9, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    s.circle(46, 92, 3, fill=st.line)
    # A shell rising out of the muzzle.
    with s.group(transform="rotate(-58 84 22)"):
        s.ellipse(84, 22, 9, 5.5, fill=s.lin([(0, "#e9ecf4"), (1, "#7d8896")]), stroke=st.line, stroke_width=1.5)
        s.polygon([(74, 22), (70, 18), (70, 26)], fill=st.line)
    if t >= 2:
        s.polyline([(78, 34), (76, 40)], fill="none", stroke=st.glow, stroke_width=2.5, stroke_linecap="round")
    if t >= 4:
        s.rect(14, 80, 22, 18, rx=3, fill=st.metal(darken(st.main, 0.3)), stroke=st.line, stroke_width=2)
        s.rect(14, 86, 22, 4, fill=st.trim)
    if t >= 8:
        s.polygon(star_points(28, 64, 8, 3.5), fill=st.trim, stroke=st.line, stroke_width=1.5)


def bomber(st):
    s, t = st.s, st.t
    # An orbit line behind the craft, and the bombs it drops below.
    s.ellipse(60, 58, 54, 14, fill="none", stroke=st.glow, stroke_width=2, opacity=0.55)
    s.path("M20 58 Q12 50 6 58 Q12 66 20 58 Z", fill=st.glow, opacity=0.85)
    s.polygon([(44, 52), (66, 52), (46, 28), (32, 28)], fill=st.metal(darken(st.main, 0.2)), stroke=st.line, stroke_width=2,
              stroke_linejoin="round")
    s.path("M18 50 L82 48 Q106 50 114 58 Q106 66 82 68 L18 66 Z", fill=st.metal(), stroke=st.line, stroke_width=st.w,
           stroke_linejoin="round")
    s.ellipse(92, 55, 11, 5, fill=s.lin([(0, "#ffffff"), (1, st.glow)]), stroke=st.line, stroke_width=1.5)
    s.rect(18, 46, 10, 24, rx=3, fill=st.trimfill(), stroke=st.line, stroke_width=2)
    s.polygon([(44, 64), (68, 64), (50, 86), (34, 86)], fill=st.metal(darken(st.main, 0.3)), stroke=st.line, stroke_width=2,
              stroke_linejoin="round")
    s.rect(30, 60, 60, 4, rx=2, fill=st.trim)
    bombs = [(68, 80)] + ([(58, 98)] if t >= 2 else [])
    for bx, by in bombs:
        s.polygon([(bx - 12, by - 5), (bx - 7, by), (bx - 12, by + 5)], fill=st.line)
        s.ellipse(bx, by, 9, 5.5, fill=s.lin([(0, "#6a7088"), (1, "#1c2238")]), stroke="#0c0d18", stroke_width=1.5)
        s.rect(bx - 1, by - 5.5, 3, 11, fill=st.glow)
    if t >= 4:
        s.polygon([(26, 50), (18, 36), (30, 36), (38, 49)], fill=st.trimfill(), stroke=st.line, stroke_width=2,
                  stroke_linejoin="round")
    if t >= 8:
        for y in (44, 72):
            s.circle(100, y, 3, fill=st.glow, stroke=st.line, stroke_width=1.2)


DRAW = [hammer_robot, crossbow, flamethrower, mortar, missiles, drone, satellite, bomber]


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
    if kind == 0:    # the hammer's shock spark
        s.polygon(star_points(18, 18, 12, 5, 8), fill=glow)
        s.circle(18, 18, 6, fill="#ffffff")
    elif kind == 1:  # a crossbow bolt
        with s.group(transform="rotate(-35 18 18)"):
            s.rect(5, 16.5, 22, 3, fill="#c8864a", stroke="#5a3a18", stroke_width=0.8)
            s.polygon([(26, 13), (33, 18), (26, 23)], fill="#dde4ec", stroke=line, stroke_width=1.2)
            s.polygon([(5, 16.5), (2, 12), (9, 16.5)], fill=glow)
            s.polygon([(5, 19.5), (2, 24), (9, 19.5)], fill=glow)
    elif kind == 2:  # a ball of fire
        with s.group(transform="rotate(-35 18 18)"):
            s.path("M4 18 Q12 10 22 11 Q30 13 30 18 Q30 23 22 25 Q12 26 4 18 Z", fill=s.lin([(0, glow, 0), (0.5, "#ff8a3d"), (1, "#ffe066")], 0, 0, 1, 0))
            s.circle(23, 18, 5, fill="#fff6c0")
    elif kind == 3:  # a mortar shell
        with s.group(transform="rotate(-35 18 18)"):
            s.polygon([(6, 18), (2, 13), (2, 23)], fill=line)
            s.ellipse(18, 18, 12, 7, fill=s.lin([(0, "#e9ecf4"), (1, "#6c7888")]), stroke=line, stroke_width=1.5)
            s.rect(12, 11.5, 3, 13, fill=glow)
    elif kind == 4:  # a missile
        with s.group(transform="rotate(-35 18 18)"):
            s.path("M2 18 L8 14 L8 22 Z", fill="#ffb02e")
            s.rect(8, 14, 18, 8, rx=2, fill="#e9ecf4", stroke=line, stroke_width=1.2)
            s.path("M26 14 q6 4 0 8 z", fill="#ff5a4f", stroke=line, stroke_width=1.2)
            s.polygon([(9, 14), (12, 10), (15, 14)], fill=main)
            s.polygon([(9, 22), (12, 26), (15, 22)], fill=main)
    elif kind == 5:  # the drone gun's tracer round
        with s.group(transform="rotate(-35 18 18)"):
            s.rect(4, 16, 16, 4, rx=2, fill=glow, opacity=0.7)
            s.path("M18 14 h6 a4 4 0 0 1 0 8 h-6 z", fill="#ffe08a", stroke="#8a5a12", stroke_width=1.2)
    elif kind == 6:  # a laser bolt
        with s.group(transform="rotate(-35 18 18)"):
            s.rect(3, 14, 30, 8, rx=4, fill=glow)
            s.rect(6, 16, 24, 4, rx=2, fill="#ffffff")
    elif kind == 7:  # a falling bomb
        with s.group(transform="rotate(60 18 18)"):
            s.polygon([(6, 18), (2, 12), (2, 24)], fill=line)
            s.ellipse(18, 18, 12, 8, fill=s.lin([(0, "#6a7088"), (1, "#1c2238")]), stroke="#0c0d18", stroke_width=1.5)
            s.rect(17, 10, 3, 16, fill=glow)
    return s


def generate(root):
    for kind in range(len(KINDS)):
        for t, tier in enumerate(TIERS):
            write("%s/Weapon/%d_%d.svg" % (root, kind, tier), support_weapon(kind, t))
        write("%s/WeaponBullet/%d.svg" % (root, kind), support_bullet(kind))
