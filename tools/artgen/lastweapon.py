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
    # A second orbit across the first, so the core reads as an atom of antimatter.
    s.ellipse(180, 180, 140, 40, fill="none", stroke="#ff7be9", stroke_width=5, opacity=0.8, transform="rotate(40 180 180)")
    for x, y in ((300, 136), (86, 248)):
        s.circle(x, y, 9, fill="#ffffff", stroke="#ff7be9", stroke_width=3)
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


def big_bomb(s):
    glow(s, 190, 180, 170, "#ff8a3d", 0.25)
    # A heavy finned bomb: tail fins on the left, its blunt nose on the right.
    for sy in (-1, 1):
        s.polygon([(100, 180 + sy * 30), (48, 180 + sy * 86), (18, 180 + sy * 86), (52, 180 + sy * 12)], fill="#4a5a2e",
                  stroke="#1e2612", stroke_width=5, stroke_linejoin="round")
    s.path("M100 144 L48 166 L48 194 L100 216 Z", fill="#3a4822", stroke="#1e2612", stroke_width=5, stroke_linejoin="round")
    s.rect(14, 164, 40, 32, rx=6, fill="#5a6a3a", stroke="#1e2612", stroke_width=5)
    s.path("M96 138 Q210 112 300 124 Q350 140 352 180 Q350 220 300 236 Q210 248 96 222 Z",
           fill=s.lin([(0, "#a8b87a"), (0.45, "#6a7a42"), (1, "#343e1e")]), stroke="#1e2612", stroke_width=6,
           stroke_linejoin="round")
    for x in (250, 272):
        s.rect(x, 122, 12, 116, fill="#ffd24a", stroke="#1e2612", stroke_width=3)
    s.rect(120, 142, 110, 14, rx=7, fill="#ffffff", opacity=0.35)
    s.polygon(star_points(176, 186, 26, 11, 5), fill="#ffffff", stroke="#1e2612", stroke_width=3, stroke_linejoin="round")
    s.rect(190, 114, 30, 14, rx=4, fill="#8a929e", stroke="#2e333b", stroke_width=4)


def guided_missile(s):
    flame_trail(s, 80, 180, 79, 24)
    for sy in (-1, 1):
        # Tail fins at the back and small steering fins behind the seeker.
        s.polygon([(84, 180 + sy * 18), (70, 180 + sy * 62), (100, 180 + sy * 62), (128, 180 + sy * 18)], fill="#3f7fe0",
                  stroke="#1c3a80", stroke_width=4, stroke_linejoin="round")
        s.polygon([(262, 180 + sy * 18), (256, 180 + sy * 42), (276, 180 + sy * 42), (290, 180 + sy * 18)], fill="#3f7fe0",
                  stroke="#1c3a80", stroke_width=4, stroke_linejoin="round")
    s.path("M80 160 H300 Q320 162 326 180 Q320 198 300 200 H80 Z", fill=s.lin([(0, "#ffffff"), (0.5, "#d8dde6"), (1, "#7d8896")]),
           stroke="#3a414d", stroke_width=5)
    # The seeker: a glass nose with its eye lit.
    s.path("M300 160 Q346 162 352 180 Q346 198 300 200 Z", fill=s.lin([(0, "#bff6ff"), (1, "#2f7fb8")]), stroke="#1c3a80",
           stroke_width=5)
    s.circle(324, 180, 9, fill=s.rad([(0, "#ffffff"), (0.5, "#ff5a4f"), (1, "#8a1c1c")]))
    s.rect(150, 160, 14, 40, fill="#3f7fe0", stroke="#3a414d", stroke_width=3)
    s.rect(100, 166, 120, 7, rx=3.5, fill="#ffffff", opacity=0.6)
    # Its aim: a sight ring ahead of the nose, the path it steers by.
    s.circle(330, 110, 18, fill="none", stroke="#ff5a4f", stroke_width=4, opacity=0.9)
    s.line(330, 86, 330, 134, stroke="#ff5a4f", stroke_width=3, opacity=0.9)
    s.line(306, 110, 354, 110, stroke="#ff5a4f", stroke_width=3, opacity=0.9)


def cruise_missile(s):
    flame_trail(s, 56, 180, 52, 16, "#fff1a0", "#ffb02e")
    # Long swept wings at the middle and a tail cross: a missile that flies like a plane.
    s.polygon([(170, 176), (140, 60), (162, 60), (222, 176)], fill=s.lin([(0, "#c8d2de"), (1, "#6c7888")]), stroke="#2e333b",
              stroke_width=5, stroke_linejoin="round")
    for sy in (-1, 1):
        s.polygon([(60, 180 + sy * 14), (46, 180 + sy * 52), (66, 180 + sy * 52), (96, 180 + sy * 14)], fill="#6c7888",
                  stroke="#2e333b", stroke_width=4, stroke_linejoin="round")
    s.path("M56 164 H300 Q340 166 350 180 Q340 194 300 196 H56 Z", fill=s.lin([(0, "#e8edf5"), (0.5, "#a8b4c8"), (1, "#5f6b82")]),
           stroke="#2e333b", stroke_width=5)
    s.path("M110 196 H170 L160 212 H120 Z", fill="#3a414d", stroke="#2e333b", stroke_width=4, stroke_linejoin="round")
    s.polygon([(170, 184), (140, 300), (162, 300), (222, 184)], fill=s.lin([(0, "#a8b4c8"), (1, "#4c535d")]), stroke="#2e333b",
              stroke_width=5, stroke_linejoin="round")
    s.path("M300 164 Q340 166 350 180 Q340 194 300 196 Z", fill="#3a414d", stroke="#2e333b", stroke_width=4)
    s.rect(80, 170, 200, 6, rx=3, fill="#ffffff", opacity=0.6)
    s.rect(240, 164, 10, 32, fill="#ffd24a", stroke="#2e333b", stroke_width=2)


def thermobaric(s):
    glow(s, 190, 180, 175, "#ff6a2a", 0.45)
    flame_trail(s, 150, 180, 146, 64, "#fff1a0", "#ff4d1f")
    # Flames licking round a fuel-filled casing.
    s.polygon(star_points(250, 180, 108, 64, 12), fill=s.rad([(0, "#ffe066"), (0.6, "#ff8a3d"), (1, "#ff4d1f", 0.6)]))
    s.path("M120 132 H290 Q344 140 348 180 Q344 220 290 228 H120 Q96 228 96 204 V156 Q96 132 120 132 Z",
           fill=s.lin([(0, "#ffb08a"), (0.5, "#d2694a"), (1, "#7e3524")]), stroke="#3a140a", stroke_width=6)
    for k in range(5):
        x = 130 + k * 30
        s.polygon([(x, 132), (x + 14, 132), (x - 6, 228), (x - 20, 228)], fill="#1c1210", opacity=0.55)
    s.rect(126, 150, 140, 60, rx=10, fill="#ffd24a", stroke="#3a140a", stroke_width=4)
    s.path("M196 202 C170 200 166 176 182 160 C184 172 190 174 192 168 C196 178 210 170 206 156 C226 172 222 200 196 202 Z",
           fill="#ff4d1f", stroke="#3a140a", stroke_width=3, stroke_linejoin="round")
    s.rect(120, 138, 150, 8, rx=4, fill="#ffffff", opacity=0.35)


def black_hole(s):
    glow(s, 180, 180, 178, "#8b5cf6", 0.5)
    # Matter streaming in from behind, the disk round the hole, and the hole itself.
    for k, (r, op) in enumerate(((160, 0.35), (130, 0.5))):
        s.path("M%d 180 Q%d %d 180 %d" % (180 - r, 180 - r * 0.6, 180 - r * 0.8, 180 - r * 0.5), fill="none", stroke="#c8a0ff",
               stroke_width=5 - k, stroke_linecap="round", opacity=op)
    s.ellipse(180, 180, 160, 44, fill=s.rad([(0, "#ffffff"), (0.3, "#ffd24a"), (0.65, "#ff6a2a"), (1, "#8b5cf6", 0)]),
              transform="rotate(-15 180 180)")
    s.circle(180, 180, 74, fill="#ffe6a0", opacity=0.9)
    s.circle(180, 180, 68, fill=s.rad([(0, "#000000"), (0.85, "#05030c"), (1, "#2a1650")]))
    # The near side of the disk passes in front of the hole.
    s.path("M38 218 Q180 250 322 142", fill="none", stroke="#ffd24a", stroke_width=14, stroke_linecap="round", opacity=0.85,
           transform="rotate(-4 180 180)")
    s.path("M58 214 Q180 240 304 150", fill="none", stroke="#ffffff", stroke_width=4, stroke_linecap="round", opacity=0.8,
           transform="rotate(-4 180 180)")
    for x, y in ((60, 80), (310, 290), (320, 70), (60, 290)):
        s.polygon(star_points(x, y, 12, 3, 4), fill="#ffffff")


# In the order of the LastWeapon table's rows: bomb, big bomb, rocket, guided missile, cruise missile,
# bunker buster, thermobaric, plasma, electromagnetic pulse, antimatter, black hole, the last judgement.
DRAW = [bomb, big_bomb, missile, guided_missile, cruise_missile, drill, thermobaric, comet, lightning, ion, black_hole,
        starburst]


def generate(root):
    for i, draw in enumerate(DRAW):
        s = Svg(360, 360)
        draw(s)
        write("%s/LastWeapon/%d.svg" % (root, i), s)
