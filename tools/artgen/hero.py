"""Hero costumes (220x260), hero weapons (200x90) and hero bullets (48x48, two frames)."""
import math

from svgkit import Svg, darken, lighten, mix, star_points, regular_points, hsl, write

# name, body, trim, visor glow, helmet style, extras (cape colour or None), aura colour or None
COSTUMES = [
    ("rookie", "#a9bccf", "#5d7388", "#62f0ff", "ridge", None, None),
    ("ranger", "#6cc56a", "#2f7d3b", "#fff27a", "antenna", None, None),
    ("spark", "#ffa040", "#b85a12", "#7ff7ff", "crest", None, None),
    ("ocean", "#4f8ff7", "#1f4fa8", "#ffe066", "ears", None, None),
    ("blaze", "#f0524f", "#9c1f2a", "#ffd166", "horns", None, None),
    ("mystic", "#9d6bf0", "#5b34a8", "#7dffb2", "wings", None, None),
    ("jade", "#2ec4b6", "#14776e", "#fff27a", "crown", "#ff6b6b", None),
    ("paladin", "#f2f3f8", "#d4a531", "#4fc3ff", "unicorn", "#3b5bdb", None),
    ("shadow", "#454b6b", "#23273b", "#ff4fd8", "plume", "#7b2ff7", "#ff4fd8"),
    ("idol", "#ff8fc8", "#d44b91", "#ffffff", "halo", "#ffd24a", "#ffb3e0"),
    ("inferno", "#ff6a2a", "#8a1c0a", "#fff1a0", "flame", "#ffd24a", "#ff8a3d"),
    ("cosmic", "#3a3d9a", "#ffd24a", "#7dfcff", "star", "#8b5cf6", "#8fe8ff"),
]

GOLD = "#ffd24a"


def metal(svg, base, vertical=True):
    """A soft two-tone fill that reads as painted metal."""
    stops = [(0, lighten(base, 0.35)), (0.55, base), (1, darken(base, 0.22))]
    return svg.lin(stops, 0, 0, 0, 1) if vertical else svg.lin(stops, 0, 0, 1, 0)


def costume(i):
    name, body, trim, glow, style, cape, aura = COSTUMES[i]
    s = Svg(220, 260)
    outline = darken(trim, 0.35)
    # The figure is drawn on a 220x260 grid and shrunk a little so crests and halos fit.
    s.body.append('<g transform="translate(11 24) scale(0.9)">')
    ow = 3
    fancy = i >= 6
    if aura:
        s.circle(110, 140, 108, fill=s.rad([(0, aura, 0.55), (0.6, aura, 0.18), (1, aura, 0)]))
    s.ellipse(110, 248, 68, 9, fill="#000000", opacity=0.18)
    if cape:
        s.path("M84 140 C60 170 44 210 36 240 L100 232 L112 150 Z", fill=s.lin([(0, lighten(cape, 0.15)), (1, darken(cape, 0.25))]),
               stroke=darken(cape, 0.4), stroke_width=ow, stroke_linejoin="round")
    # Legs and boots, back leg first.
    for x, shade in ((82, 0.18), (112, 0.0)):
        s.rect(x, 196, 26, 34, rx=8, fill=darken(trim, shade), stroke=outline, stroke_width=ow)
        s.path("M%d 222 h30 a9 9 0 0 1 9 9 v6 a4 4 0 0 1 -4 4 h-35 a4 4 0 0 1 -4 -4 v-11 a4 4 0 0 1 4 -4 z" % (x - 2),
               fill=darken(body, 0.25 + shade), stroke=outline, stroke_width=ow)
    # Back arm.
    s.rect(62, 150, 24, 44, rx=12, fill=darken(body, 0.25), stroke=outline, stroke_width=ow)
    # Torso.
    s.rect(70, 136, 82, 76, rx=26, fill=metal(s, body), stroke=outline, stroke_width=ow)
    s.path("M84 150 Q111 140 138 150 L134 182 Q111 192 88 182 Z", fill=lighten(body, 0.45), opacity=0.85)
    s.rect(72, 194, 78, 12, rx=5, fill=trim, stroke=outline, stroke_width=2)
    s.rect(104, 192, 16, 16, rx=4, fill=GOLD if fancy else lighten(trim, 0.5), stroke=outline, stroke_width=2)
    # Chest emblem.
    if i >= 8:
        s.polygon(regular_points(111, 166, 11, 6, rot=0), fill=s.rad([(0, "#ffffff"), (0.4, glow), (1, darken(glow, 0.3))]),
                  stroke=GOLD, stroke_width=2.5)
    elif i >= 3:
        s.polygon(star_points(111, 166, 11, 5), fill=GOLD if fancy else lighten(trim, 0.55), stroke=outline, stroke_width=2)
    else:
        s.circle(111, 166, 8, fill=glow, stroke=outline, stroke_width=2)
    # Front arm reaching forward to hold the weapon.
    s.path("M128 156 h30 a13 13 0 0 1 0 26 h-30 z", fill=metal(s, body), stroke=outline, stroke_width=ow)
    s.circle(164, 169, 13, fill=lighten(trim, 0.15), stroke=outline, stroke_width=ow)
    # Shoulder pads on the fancier suits.
    if i >= 4:
        pad = mix(body, trim, 0.35)
        s.path("M122 168 a20 16 0 0 1 40 0 z", fill=metal(s, pad), stroke=outline, stroke_width=ow, stroke_linejoin="round")
        if fancy:
            s.rect(126, 163, 32, 5, rx=2.5, fill=GOLD)
    helmet(s, i, body, trim, glow, style, outline)
    s.body.append("</g>")
    return s


def helmet(s, i, body, trim, glow, style, outline):
    cx, cy, r = 112, 88, 62
    fancy = i >= 6
    accent = GOLD if fancy else trim
    # Decorations that sit behind the dome.
    if style == "wings":
        for sx in (-1, 1):
            s.path("M%d 80 q%d -38 %d -50 q-4 26 %d 52 z" % (cx + sx * 40, sx * 28, sx * 46, -sx * 30),
                   fill=lighten(glow, 0.5), stroke=outline, stroke_width=3)
    if style == "halo":
        s.ellipse(cx, 20, 40, 10, fill="none", stroke=GOLD, stroke_width=6)
        s.ellipse(cx, 20, 40, 10, fill="none", stroke="#fff6c0", stroke_width=2)
    if style == "plume":
        s.path("M%d 40 C%d 0 %d -6 %d 6 C%d 10 %d 26 %d 44 Z" % (cx - 10, cx - 20, cx - 70, cx - 92, cx - 60, cx - 40, cx - 30),
               fill=glow, stroke=outline, stroke_width=3)
    if style == "flame":
        s.path("M%d 44 C%d 10 %d 4 %d -2 C%d 18 %d 10 %d 0 C%d 24 %d 26 %d 44 Z" % (
            cx - 40, cx - 48, cx - 20, cx - 12, cx - 4, cx + 10, cx + 16, cx + 30, cx + 40, cx + 34),
            fill=s.lin([(0, "#fff1a0"), (0.5, "#ffb02e"), (1, "#ff4d1f")], 0, 0, 0, 1), stroke="#b8320f", stroke_width=3)
    if style == "ears":
        for ex in (cx - 40, cx + 18):
            s.polygon([(ex, 48), (ex + 10, 12), (ex + 26, 40)], fill=body, stroke=outline, stroke_width=3, stroke_linejoin="round")
            s.polygon([(ex + 6, 42), (ex + 11, 24), (ex + 19, 38)], fill=lighten(glow, 0.4))
    # The dome.
    s.circle(cx, cy, r, fill=s.rad([(0, lighten(body, 0.55)), (0.55, body), (1, darken(body, 0.2))], 0.38, 0.3, 0.75),
             stroke=outline, stroke_width=3.5)
    s.path("M%d %d a%d %d 0 0 1 %d %d" % (cx - 44, cy - 16, 50, 50, 58, -30), fill="none", stroke="#ffffff",
           stroke_width=6, stroke_linecap="round", opacity=0.55)
    # Ear disc on the side of the helmet.
    s.circle(cx - 26, cy + 10, 14, fill=s.lin([(0, lighten(accent, 0.3)), (1, darken(accent, 0.2))]), stroke=outline, stroke_width=3)
    s.circle(cx - 26, cy + 10, 6, fill=glow if i >= 3 else lighten(accent, 0.5))
    # Visor facing right, with two big friendly eyes.
    s.rect(cx - 4, cy - 22, 70, 46, rx=22, fill=s.lin([(0, "#2a3350"), (1, "#10162a")]), stroke=outline, stroke_width=3)
    s.rect(cx + 2, cy - 18, 36, 8, rx=4, fill="#ffffff", opacity=0.18)
    for ex in (cx + 18, cx + 44):
        s.ellipse(ex, cy + 2, 7, 10, fill=glow)
        s.ellipse(ex + 2, cy - 2, 2.5, 3.5, fill="#ffffff")
    s.path("M%d %d q8 6 16 0" % (cx + 24, cy + 16), fill="none", stroke=glow, stroke_width=2.5, stroke_linecap="round", opacity=0.9)
    # Decorations on top of the dome.
    top = cy - r
    if style == "ridge":
        s.rect(cx - 8, top - 6, 16, 26, rx=8, fill=trim, stroke=outline, stroke_width=3)
    elif style == "antenna":
        s.line(cx + 10, top + 6, cx + 24, top - 22, stroke=outline, stroke_width=4, stroke_linecap="round")
        s.circle(cx + 25, top - 24, 8, fill=glow, stroke=outline, stroke_width=3)
    elif style == "crest":
        s.path("M%d %d C%d %d %d %d %d %d L%d %d Z" % (cx - 30, top + 14, cx - 40, top - 26, cx + 6, top - 34, cx + 26, top - 12, cx + 8, top + 8),
               fill=trim, stroke=outline, stroke_width=3, stroke_linejoin="round")
    elif style == "horns":
        for sx, hx in ((-1, cx - 30), (1, cx + 30)):
            s.path("M%d %d q%d -40 %d -50 q-6 22 %d 46 z" % (hx - 10, top + 22, sx * 6, sx * 26, -sx * 8),
                   fill="#fff3d6", stroke=outline, stroke_width=3, stroke_linejoin="round")
    elif style == "crown":
        s.polygon([(cx - 36, top + 16), (cx - 30, top - 14), (cx - 14, top + 2), (cx, top - 22), (cx + 14, top + 2),
                   (cx + 30, top - 14), (cx + 36, top + 16)], fill=GOLD, stroke=darken(GOLD, 0.45), stroke_width=3,
                  stroke_linejoin="round")
        for gx in (cx - 30, cx, cx + 30):
            s.circle(gx, top - 14 if gx != cx else top - 22, 4.5, fill=glow)
    elif style == "unicorn":
        s.polygon([(cx + 8, top + 12), (cx + 40, top - 40), (cx + 26, top + 20)], fill=s.lin([(0, "#fff7d6"), (1, GOLD)]),
                  stroke=darken(GOLD, 0.45), stroke_width=3, stroke_linejoin="round")
        s.rect(cx - 16, top - 2, 32, 12, rx=6, fill=GOLD, stroke=darken(GOLD, 0.45), stroke_width=2.5)
    elif style == "plume":
        s.rect(cx - 18, top - 4, 24, 14, rx=7, fill=GOLD, stroke=darken(GOLD, 0.45), stroke_width=2.5)
    elif style == "halo":
        s.polygon(star_points(cx, top + 4, 14, 6), fill=GOLD, stroke=darken(GOLD, 0.45), stroke_width=2.5)
    elif style == "flame":
        s.circle(cx, top + 6, 9, fill=GOLD, stroke=darken(GOLD, 0.45), stroke_width=2.5)
    elif style == "star":
        s.polygon([(cx - 40, top + 18), (cx - 34, top - 16), (cx - 16, top + 2), (cx, top - 30), (cx + 16, top + 2),
                   (cx + 34, top - 16), (cx + 40, top + 18)], fill=s.lin([(0, "#fff6c0"), (1, GOLD)]),
                  stroke=darken(GOLD, 0.45), stroke_width=3, stroke_linejoin="round")
        s.polygon(star_points(cx, top - 6, 11, 5), fill="#7dfcff", stroke="#ffffff", stroke_width=1.5)
        for px, py, pr in ((cx - 34, cy + 6, 3), (cx - 22, cy - 28, 2.5), (cx - 44, cy - 12, 2)):
            s.polygon(star_points(px, py, pr * 2, pr * 0.7, 4), fill="#ffffff", opacity=0.9)
    elif style == "wings":
        s.polygon(regular_points(cx, top + 6, 10, 4), fill=glow, stroke=outline, stroke_width=2.5)
    elif style == "ears":
        pass


# --- hero weapons ------------------------------------------------------------------------------
# body colour, accent (energy), barrel count, muzzle style, fin, gold trim
WEAPONS = [
    ("#8d99a6", "#5fe3ff", 1, "ring", False, False),
    ("#5fb35c", "#fff27a", 1, "ring", True, False),
    ("#e88b2e", "#7ff7ff", 1, "flare", False, False),
    ("#3f7fe0", "#ffe066", 2, "ring", False, False),
    ("#d8434a", "#ffd166", 1, "wide", True, False),
    ("#7f58d6", "#7dffb2", 2, "flare", True, False),
    ("#27a99d", "#fff27a", 3, "ring", True, True),
    ("#e9ecf4", "#4fc3ff", 1, "crystal", True, True),
    ("#3b4060", "#ff4fd8", 2, "crystal", True, True),
    ("#f27db8", "#ffffff", 3, "flare", True, True),
    ("#ff6a2a", "#fff1a0", 2, "wide", True, True),
    ("#34368c", "#7dfcff", 3, "crystal", True, True),
]


# How far each muzzle style drawn below reaches past the end of the barrels.
MUZZLE_REACH = {"ring": 14, "flare": 18, "wide": 16, "crystal": 30}


def barrel_length(muzzle):
    return 150 + (10 if muzzle == "wide" else 0)


def muzzle_tip_x(i):
    """The x of weapon i's muzzle tip in its 200x90 art, where its bullets start."""
    muzzle = WEAPONS[i][3]
    return barrel_length(muzzle) + MUZZLE_REACH[muzzle]


def weapon(i):
    body, accent, barrels, muzzle, fin, gold = WEAPONS[i]
    s = Svg(200, 90)
    outline = darken(body, 0.55)
    trim = "#ffd24a" if gold else darken(body, 0.3)
    # Grip.
    s.path("M42 46 L70 46 L63 80 a4 4 0 0 1 -4 3 h-18 a4 4 0 0 1 -4 -4 z", fill=darken(body, 0.35), stroke=outline, stroke_width=3,
           stroke_linejoin="round")
    # Barrels (behind the body), stacked vertically and centred on the muzzle line y=38.
    spacing = 10
    ys = [38 + (k - (barrels - 1) / 2.0) * spacing for k in range(barrels)]
    length = barrel_length(muzzle)
    for y in ys:
        h = 12 if barrels > 1 else 16
        s.rect(96, y - h / 2, length - 96, h, rx=h / 2, fill=s.lin([(0, lighten(body, 0.5)), (1, darken(body, 0.25))]),
               stroke=outline, stroke_width=2.5)
    # Muzzle.
    mx = length
    if muzzle == "ring":
        s.rect(mx - 6, 22, 20, 32, rx=8, fill=trim, stroke=outline, stroke_width=3)
        s.rect(mx + 8, 30, 6, 16, rx=3, fill=accent)
    elif muzzle == "flare":
        s.path("M%d 28 L%d 16 L%d 60 L%d 48 Z" % (mx - 8, mx + 18, mx + 18, mx - 8), fill=trim, stroke=outline, stroke_width=3,
               stroke_linejoin="round")
        s.rect(mx + 12, 24, 6, 28, rx=3, fill=accent)
    elif muzzle == "wide":
        s.rect(mx - 14, 16, 30, 44, rx=10, fill=trim, stroke=outline, stroke_width=3)
        s.circle(mx + 8, 38, 11, fill=s.rad([(0, "#ffffff"), (0.5, accent), (1, darken(accent, 0.4))]), stroke=outline, stroke_width=2)
    elif muzzle == "crystal":
        s.rect(mx - 10, 24, 16, 28, rx=6, fill=trim, stroke=outline, stroke_width=3)
        s.polygon([(mx + 4, 26), (mx + 30, 38), (mx + 4, 50), (mx + 10, 38)], fill=s.lin([(0, "#ffffff"), (0.5, accent), (1, darken(accent, 0.3))], 0, 0, 1, 1),
                  stroke=outline, stroke_width=2.5, stroke_linejoin="round")
    # Main body.
    s.path("M14 30 a14 14 0 0 1 14 -14 h70 a18 18 0 0 1 18 18 v12 a14 14 0 0 1 -14 14 h-74 a14 14 0 0 1 -14 -14 z",
           fill=s.lin([(0, lighten(body, 0.45)), (0.5, body), (1, darken(body, 0.2))]), stroke=outline, stroke_width=3)
    s.rect(24, 20, 64, 6, rx=3, fill="#ffffff", opacity=0.35)
    # Energy window.
    s.rect(40, 30, 46, 16, rx=8, fill=darken(body, 0.6))
    s.rect(43, 33, 40, 10, rx=5, fill=s.lin([(0, lighten(accent, 0.5)), (1, accent)], 0, 0, 1, 0))
    for k in range(1 + i // 3):
        s.circle(50 + k * 10, 38, 2.2, fill="#ffffff", opacity=0.8)
    # Rear cap and trim stripe.
    s.rect(8, 26, 14, 24, rx=5, fill=trim, stroke=outline, stroke_width=2.5)
    if gold:
        s.rect(96, 18, 6, 40, rx=3, fill=trim, stroke=outline, stroke_width=2)
    if fin:
        s.path("M60 17 L73 6 L94 6 L88 17 Z", fill=trim, stroke=outline, stroke_width=2.5, stroke_linejoin="round")
    if i >= 9:
        s.circle(mx + 14, 38, 20, fill=s.rad([(0, accent, 0.7), (1, accent, 0)]))
    return s


# --- hero bullets ------------------------------------------------------------------------------
# shape, core colour, outer colour
BULLETS = [
    ("orb", "#ffffff", "#ffd23f"), ("orb", "#ffffff", "#4fc3ff"), ("star", "#fff6a0", "#ffb020"),
    ("flame", "#fff1a0", "#ff6a2a"), ("crystal", "#e8fbff", "#36c5f0"),
    ("orb", "#ffffff", "#6ee66e"), ("star", "#ffffff", "#ff6fb5"), ("ring", "#ffffff", "#b37dff"),
    ("flame", "#e6ffff", "#2fb5ff"), ("crystal", "#fff0ff", "#e04fd8"),
    ("plasma", "#ffffff", "#ff4f6a"), ("star", "#ffffff", "#36e0c0"), ("flame", "#fff6d0", "#a34fff"),
    ("crystal", "#fffbe0", "#ffc21f"), ("ring", "#ffffff", "#ff8a3d"),
    ("plasma", "#ffffff", "#3fd3ff"), ("comet", "#ffffff", "#ffd23f"), ("star", "#fff6fa", "#ff3f8e"),
    ("crystal", "#f0fff4", "#2fe07a"), ("flame", "#ffffff", "#ff3f3f"),
    ("comet", "#ffffff", "#7d7dff"), ("plasma", "#ffffff", "#ffb020"), ("star", "#ffffff", "#8fe8ff"),
    ("crystal", "#ffffff", "#ff5ad1"), ("plasma", "#ffffff", "#c86bff"),
]


HALO_MAX = 23.5  # half the bullet canvas, less a margin for the rasteriser's edge


def bullet(i, frame):
    shape, core, outer = BULLETS[i]
    s = Svg(48, 48)
    level = i // 5  # 0..4: later bullets get glow, sparkles and more layers
    pulse = 1.0 if frame == 0 else 1.12
    rot = 0 if frame == 0 else (36 if shape == "star" else 45 if shape == "crystal" else 20)
    # The halo grows with the level up to the canvas edge (past it the sprite's square would cut
    # it); beyond that, later bullets glow stronger rather than wider.
    glow_r = min(HALO_MAX, (14 + 2.5 * level) * pulse + 6)
    strength = 0.6 + 0.08 * level
    s.circle(24, 24, glow_r, fill=s.rad([(0, outer, strength), (0.5, outer, strength * 0.45), (1, outer, 0)]))
    dark = darken(outer, 0.35)
    with s.group(transform="rotate(%d 24 24)" % rot):
        if shape == "orb":
            s.circle(24, 24, 11 * pulse, fill=s.rad([(0, core), (0.45, lighten(outer, 0.3)), (1, outer)], 0.4, 0.38, 0.65),
                     stroke=dark, stroke_width=1.5)
            s.ellipse(20, 19.5, 4, 2.5, fill="#ffffff", opacity=0.8)
        elif shape == "star":
            s.polygon(star_points(24, 24, 15 * pulse, 7 * pulse), fill=s.rad([(0, core), (0.5, lighten(outer, 0.2)), (1, outer)]),
                      stroke=dark, stroke_width=1.5, stroke_linejoin="round")
            s.circle(24, 24, 4, fill="#ffffff", opacity=0.9)
        elif shape == "flame":
            # Flight goes up and to the right, so the tail trails down-left.
            s.body.append('<g transform="translate(24 24) scale(0.85) translate(-24 -24)">')
            s.path("M34 14 C40 24 36 36 25 38 C14 40 8 34 6 42 C4 30 10 22 16 20 C14 26 18 28 20 26 C20 18 28 18 34 14 Z",
                   fill=s.lin([(0, core), (0.45, lighten(outer, 0.25)), (1, outer)], 1, 0, 0, 1), stroke=dark, stroke_width=1.5,
                   stroke_linejoin="round")
            s.circle(26, 27, 6 * pulse, fill=core, opacity=0.9)
            s.body.append("</g>")
        elif shape == "crystal":
            s.polygon([(24, 6), (36, 20), (24, 42), (12, 20)], fill=s.lin([(0, core), (0.5, lighten(outer, 0.2)), (1, outer)], 0, 0, 1, 1),
                      stroke=dark, stroke_width=1.5, stroke_linejoin="round")
            s.polygon([(24, 6), (28, 20), (24, 42), (20, 20)], fill="#ffffff", opacity=0.35)
            s.line(12, 20, 36, 20, stroke="#ffffff", stroke_width=1, opacity=0.6)
        elif shape == "ring":
            s.circle(24, 24, 12 * pulse, fill="none", stroke=outer, stroke_width=6)
            s.circle(24, 24, 12 * pulse, fill="none", stroke=core, stroke_width=2)
            s.circle(24, 24, 5, fill=s.rad([(0, core), (1, outer)]))
        elif shape == "plasma":
            s.circle(24, 24, 12 * pulse, fill=s.rad([(0, core), (0.35, core), (0.7, outer), (1, dark)]))
            for k in range(3):
                a = math.radians(rot * 2 + k * 120)
                x, y = 24 + 14 * math.cos(a), 24 + 14 * math.sin(a)
                s.path("M24 24 Q%.1f %.1f %.1f %.1f" % (24 + 10 * math.cos(a + 0.6), 24 + 10 * math.sin(a + 0.6), x, y), fill="none",
                       stroke=core, stroke_width=1.8, stroke_linecap="round", opacity=0.9)
        elif shape == "comet":
            s.path("M32 16 L6 38 L10 42 Z", fill=s.lin([(0, core, 0.9), (1, outer, 0)], 1, 0, 0, 1))
            s.path("M30 14 L4 30 L6 34 Z", fill=outer, opacity=0.45)
            s.circle(30, 18, 9 * pulse, fill=s.rad([(0, core), (0.5, lighten(outer, 0.3)), (1, outer)]), stroke=dark, stroke_width=1.2)
    if level >= 2:
        # Orbiting sparkles; their places alternate between the two frames.
        n = level
        for k in range(n):
            a = math.radians((k * 360.0 / n) + (0 if frame == 0 else 180.0 / n) - 45)
            x, y = 24 + 19 * math.cos(a), 24 + 19 * math.sin(a)
            s.polygon(star_points(x, y, 3.6, 1.2, 4), fill="#ffffff")
    return s


def generate(root):
    for i in range(len(COSTUMES)):
        write("%s/HeroCostume/%d.svg" % (root, i), costume(i))
    for i in range(len(WEAPONS)):
        write("%s/HeroWeapon/%d.svg" % (root, i), weapon(i))
    for i in range(len(BULLETS)):
        for f in (0, 1):
            write("%s/HeroBullet/%d_%d.svg" % (root, i, f), bullet(i, f))
