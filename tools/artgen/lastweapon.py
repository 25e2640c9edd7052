"""Last weapons (360x360): one huge strike each. Every object points to +x (its head on the
right, its trail on the left) and is centred, so the game can rotate, fly and scale it in."""
import math

from svgkit import Svg, darken, lighten, mix, star_points, regular_points, write


def glow(s, cx, cy, r, colour, strength=0.6):
    # A glow stays a pixel inside the canvas: even its faint rim on the edge's own pixels would
    # show the sprite's square.
    r = min(r, cx - 1, cy - 1, s.width - cx - 1, s.height - cy - 1)
    s.circle(cx, cy, r, fill=s.rad([(0, colour, strength), (0.55, colour, strength * 0.35), (1, colour, 0)]))


def flame_trail(s, x_head, cy, length, half, inner="#fff1a0", outer="#ff6a2a"):
    # Each layer is a teardrop: a rounded nose at the head and a point at the far end.
    for h, ln, fill in ((half, length, s.lin([(0, outer, 0), (0.6, outer, 0.85), (1, inner)], 0, 0, 1, 0)),
                        (half * 0.55, length * 0.7, s.lin([(0, inner, 0), (1, "#ffffff")], 0, 0, 1, 0))):
        s.path("M%d %d Q%d %d %d %d Q%d %d %d %d Q%d %d %d %d Z" % (
            x_head, cy - h, x_head - ln * 0.5, cy - h * 1.1, x_head - ln, cy, x_head - ln * 0.5, cy + h * 1.1, x_head, cy + h,
            x_head + h * 1.3, cy, x_head, cy - h), fill=fill)


def laser(s):
    glow(s, 180, 180, 178, "#ff4fd8", 0.5)
    s.rect(10, 140, 340, 80, rx=40, fill=s.lin([(0, "#ff4fd8", 0), (0.3, "#ff4fd8", 0.8), (1, "#ff8ae6")], 0, 0, 1, 0))
    s.rect(30, 160, 320, 40, rx=20, fill=s.lin([(0, "#ffffff", 0), (0.4, "#ffd6f6"), (1, "#ffffff")], 0, 0, 1, 0))
    s.circle(330, 180, 29, fill=s.rad([(0, "#ffffff"), (0.6, "#ffd6f6"), (1, "#ff4fd8", 0)]))
    for x, y in ((120, 130), (220, 236), (280, 120), (80, 224)):
        s.polygon(star_points(x, y, 12, 3, 4), fill="#ffffff")


def missile(s):
    flame_trail(s, 90, 180, 89, 34)
    s.path("M100 150 L60 110 L90 110 L140 150 Z", fill="#d8434a", stroke="#5a1a1e", stroke_width=5, stroke_linejoin="round")
    s.path("M100 210 L60 250 L90 250 L140 210 Z", fill="#d8434a", stroke="#5a1a1e", stroke_width=5, stroke_linejoin="round")
    s.path("M90 146 H270 Q340 150 350 180 Q340 210 270 214 H90 Z", fill=s.lin([(0, "#ffffff"), (0.45, "#d8dde6"), (1, "#7d8896")]),
           stroke="#3a414d", stroke_width=5)
    s.path("M270 146 Q340 150 350 180 Q340 210 270 214 Z", fill="#d8434a", stroke="#5a1a1e", stroke_width=5)
    s.rect(200, 146, 18, 68, fill="#ffd24a", stroke="#3a414d", stroke_width=3)
    s.rect(110, 156, 70, 8, rx=4, fill="#ffffff", opacity=0.6)
    s.path("M150 180 L190 170 L190 190 Z", fill="#d8434a", stroke="#5a1a1e", stroke_width=4, stroke_linejoin="round")


def meteor(s):
    flame_trail(s, 250, 180, 240, 80)
    glow(s, 250, 180, 120, "#ff8a3d", 0.5)
    s.polygon([(190, 140), (230, 110), (290, 118), (322, 160), (316, 218), (272, 250), (214, 240), (184, 200)],
              fill=s.rad([(0, "#b07a58"), (0.7, "#7a4a32"), (1, "#4a2a1c")], 0.6, 0.4, 0.7), stroke="#2e1a10", stroke_width=6,
              stroke_linejoin="round")
    for cx, cy, r in ((246, 150, 18), (286, 200, 14), (226, 206, 10), (290, 146, 8)):
        s.circle(cx, cy, r, fill="#5a3422", stroke="#3a2014", stroke_width=3)
        s.circle(cx - r * 0.25, cy - r * 0.3, r * 0.35, fill="#c89a78", opacity=0.7)
    s.path("M196 150 Q200 210 244 246", fill="none", stroke="#ffb02e", stroke_width=8, stroke_linecap="round", opacity=0.9)


def bomb(s):
    glow(s, 170, 200, 170, "#ffd24a", 0.3)
    s.circle(168, 206, 120, fill=s.rad([(0, "#6a7088"), (0.6, "#2e3246"), (1, "#15172a")], 0.38, 0.35, 0.7), stroke="#0c0d18",
             stroke_width=6)
    s.ellipse(128, 160, 36, 22, fill="#ffffff", opacity=0.3)
    s.rect(238, 80, 50, 42, rx=8, fill="#8a929e", stroke="#2e333b", stroke_width=5, transform="rotate(40 263 101)")
    s.path("M282 84 Q306 46 330 52", fill="none", stroke="#c8a070", stroke_width=8, stroke_linecap="round")
    s.polygon(star_points(332, 50, 26, 9, 8), fill="#ffd24a")
    s.polygon(star_points(332, 50, 14, 6, 8, rot=-67), fill="#ffffff")
    s.polygon(star_points(168, 206, 40, 16, 5), fill="#ff4f4f", stroke="#ffffff", stroke_width=5, stroke_linejoin="round")


def lightning(s):
    glow(s, 180, 180, 178, "#7ff7ff", 0.55)
    bolt = [(30, 240), (150, 160), (140, 200), (250, 110), (238, 150), (340, 90), (240, 200), (252, 166), (150, 240), (160, 208)]
    s.polygon(bolt, fill=s.lin([(0, "#4fc3ff"), (1, "#ffffff")], 0, 100, 100, 0), stroke="#1f6fd0", stroke_width=6,
              stroke_linejoin="round")
    inner = [(70, 226), (156, 172), (150, 196), (246, 128), (236, 158), (310, 112), (248, 184), (256, 162), (160, 222), (166, 200)]
    s.polygon(inner, fill="#ffffff", opacity=0.8)
    for x, y in ((90, 150), (300, 200), (200, 80), (110, 280)):
        s.polygon(star_points(x, y, 12, 3, 4), fill="#ffffff")


def hammer(s):
    glow(s, 260, 180, 110, "#ffd24a", 0.45)
    s.rect(20, 164, 220, 32, rx=14, fill=s.lin([(0, "#c8864a"), (1, "#6a3a1c")]), stroke="#3a1e0c", stroke_width=5)
    for x in (50, 80, 110):
        s.rect(x, 162, 12, 36, rx=4, fill="#ffd24a", stroke="#7a5410", stroke_width=3)
    s.rect(210, 90, 120, 180, rx=24, fill=s.lin([(0, "#ffffff"), (0.4, "#c8d2de"), (1, "#6c7888")], 0, 0, 1, 0), stroke="#2e333b",
           stroke_width=6)
    s.rect(224, 104, 92, 16, rx=8, fill="#ffffff", opacity=0.6)
    s.rect(204, 150, 132, 60, rx=10, fill="#ffd24a", stroke="#7a5410", stroke_width=5)
    s.polygon(star_points(270, 180, 22, 9, 5), fill="#ff4f4f", stroke="#ffffff", stroke_width=3)
    for y in (110, 250):
        s.line(310, y, 352, y + (y - 180) * 0.6, stroke="#ffffff", stroke_width=6, stroke_linecap="round", opacity=0.8)


def fist(s):
    flame_trail(s, 160, 180, 150, 70, "#fff1a0", "#ff4f4f")
    s.rect(70, 140, 110, 80, rx=16, fill=s.lin([(0, "#8a929e"), (1, "#3a414d")]), stroke="#1c2028", stroke_width=5)
    s.rect(90, 150, 12, 60, rx=4, fill="#ffd24a")
    s.rect(160, 100, 150, 160, rx=46, fill=s.rad([(0, "#ff8a8a"), (0.6, "#e0403f"), (1, "#8a1c1c")], 0.4, 0.35, 0.75),
           stroke="#4a0c0c", stroke_width=6)
    for k in range(4):
        y = 120 + k * 34
        s.rect(262, y, 56, 30, rx=15, fill=s.lin([(0, "#ff9a9a"), (1, "#c02828")]), stroke="#4a0c0c", stroke_width=5)
    s.rect(196, 214, 84, 30, rx=15, fill=s.lin([(0, "#ff9a9a"), (1, "#c02828")]), stroke="#4a0c0c", stroke_width=5)
    s.ellipse(206, 134, 30, 14, fill="#ffffff", opacity=0.4)


def sword(s):
    glow(s, 220, 180, 150, "#7dfcff", 0.45)
    s.polygon([(120, 158), (320, 158), (356, 180), (320, 202), (120, 202)], fill=s.lin([(0, "#ffffff"), (0.5, "#bff6ff"), (1, "#3fb8c9")]),
              stroke="#1c6a80", stroke_width=5, stroke_linejoin="round")
    s.polygon([(130, 176), (330, 176), (350, 180), (330, 184), (130, 184)], fill="#ffffff")
    s.rect(100, 110, 26, 140, rx=12, fill=s.lin([(0, "#fff6c0"), (1, "#d8a02a")]), stroke="#7a5410", stroke_width=5)
    s.rect(24, 164, 80, 32, rx=12, fill=s.lin([(0, "#8a5ae0"), (1, "#3a1f80")]), stroke="#1e0e48", stroke_width=5)
    s.circle(22, 180, 18, fill="#ffd24a", stroke="#7a5410", stroke_width=5)
    s.polygon(regular_points(113, 180, 11, 4), fill="#ff4fd8", stroke="#ffffff", stroke_width=2)
    for x, y in ((200, 130), (290, 230), (330, 130)):
        s.polygon(star_points(x, y, 12, 3, 4), fill="#ffffff")


def comet(s):
    flame_trail(s, 260, 180, 250, 70, "#e6ffff", "#3f7fe0")
    glow(s, 260, 180, 110, "#7fd8ff", 0.7)
    s.circle(260, 180, 62, fill=s.rad([(0, "#ffffff"), (0.45, "#bff6ff"), (1, "#2fb5ff")]), stroke="#ffffff", stroke_width=4)
    s.circle(242, 162, 18, fill="#ffffff", opacity=0.8)
    for x, y in ((110, 120), (150, 250), (60, 180), (330, 96)):
        s.polygon(star_points(x, y, 12, 3, 4), fill="#ffffff")


def drill(s):
    flame_trail(s, 100, 180, 96, 40)
    s.rect(80, 120, 120, 120, rx=24, fill=s.lin([(0, "#ffd24a"), (1, "#c07a10")]), stroke="#5a3a08", stroke_width=5)
    s.rect(94, 134, 40, 92, rx=14, fill="#3a414d")
    s.circle(114, 160, 10, fill="#7dffb2")
    s.circle(114, 200, 10, fill="#ff5a4f")
    s.polygon([(196, 112), (352, 180), (196, 248)], fill=s.lin([(0, "#ffffff"), (0.45, "#b9c3cf"), (1, "#5a6878")]), stroke="#2e333b",
              stroke_width=5, stroke_linejoin="round")
    for k in range(4):
        x = 214 + k * 34
        top = 112 + (x - 196) * 68 / 156
        s.line(x, top, x + 26, 360 - top - 20, stroke="#2e333b", stroke_width=4, opacity=0.6)


def ion(s):
    glow(s, 180, 180, 178, "#8b5cf6", 0.55)
    for r, op in ((150, 0.5), (120, 0.7)):
        s.ellipse(180, 180, r, r * 0.3, fill="none", stroke="#7dfcff", stroke_width=6, opacity=op, transform="rotate(-20 180 180)")
    s.circle(180, 180, 80, fill=s.rad([(0, "#ffffff"), (0.35, "#e0d0ff"), (0.75, "#8b5cf6"), (1, "#3a1f80")]), stroke="#ffffff",
             stroke_width=4)
    s.ellipse(180, 180, 150, 45, fill="none", stroke="#ffffff", stroke_width=3, transform="rotate(-20 180 180)")
    s.circle(156, 150, 20, fill="#ffffff", opacity=0.7)
    for x, y in ((60, 80), (310, 290), (320, 70), (40, 280)):
        s.polygon(star_points(x, y, 14, 3, 4), fill="#ffffff")


def starburst(s):
    colours = ["#ff4f6a", "#ffb020", "#ffe066", "#6ee66e", "#3fd3ff", "#8b5cf6"]
    glow(s, 180, 180, 178, "#ffffff", 0.6)
    for k, c in enumerate(colours):
        a = math.radians(k * 60 - 90)
        tip = (180 + 170 * math.cos(a), 180 + 170 * math.sin(a))
        l = (180 + 40 * math.cos(a - 0.5), 180 + 40 * math.sin(a - 0.5))
        r = (180 + 40 * math.cos(a + 0.5), 180 + 40 * math.sin(a + 0.5))
        s.polygon([l, tip, r, (180, 180)], fill=c, opacity=0.85)
    s.polygon(star_points(180, 180, 130, 56, 6, rot=-60), fill=s.rad([(0, "#ffffff"), (0.5, "#fff6c0"), (1, "#ffc83a")]),
              stroke="#ffffff", stroke_width=5, stroke_linejoin="round")
    s.polygon(star_points(180, 180, 60, 26, 6), fill="#ffffff")
    s.circle(180, 180, 22, fill="#7dfcff")


DRAW = [laser, missile, meteor, bomb, lightning, hammer, fist, sword, comet, drill, ion, starburst]


def generate(root):
    for i, draw in enumerate(DRAW):
        s = Svg(360, 360)
        draw(s)
        write("%s/LastWeapon/%d.svg" % (root, i), s)
