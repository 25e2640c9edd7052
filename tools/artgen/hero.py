"""Hero costumes (220x260), hero weapons (200x90) and hero bullets (48x48, two frames)."""
import math

from svgkit import Svg, darken, lighten, mix, star_points, regular_points, hsl, write

# name, body, trim, visor glow, helmet style, extras (cape colour or None), aura colour or None,
# in the order of the HeroCostume table's rows
COSTUMES = [
    ("apprentice", "#8fa8c0", "#5d7388", "#62f0ff", "ridge", None, None),
    ("smith", "#a4acb6", "#5a3a22", "#ffb02e", "ridge", None, None),
    ("leather", "#b07848", "#6a4424", "#fff27a", "ridge", None, None),
    ("chain", "#a8b0ba", "#5f6874", "#7ff7ff", "ridge", None, None),
    ("plate", "#d4dde6", "#7d8c9c", "#4fc3ff", "crest", None, None),
    ("mechanic", "#ff9a3a", "#3f5f8a", "#7ff7ff", "antenna", None, None),
    ("desert", "#d8b878", "#8a6a3a", "#fff27a", "antenna", None, None),
    ("snow", "#f2f5fa", "#8fb0cc", "#4fc3ff", "ridge", None, None),
    ("night", "#3e4a3e", "#1e261e", "#7dff7a", "antenna", None, None),
    ("exo", "#8a929e", "#ffb020", "#7dfcff", "ridge", None, None),
    ("knight", "#ffd24a", "#a8741a", "#ff4f4f", "plume", "#c0282c", "#ffe066"),
    ("legend", "#3a3d9a", "#ffd24a", "#7dfcff", "star", "#8b5cf6", "#8fe8ff"),
]

# Camouflage blotches (colour, then where) on the three field suits.
CAMO = {"desert": ("#9a7a48", "#f0dca8"), "snow": ("#c8d6e4", "#9fb4c8"), "night": ("#222a22", "#5a6a50")}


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
    wear(s, name, body, trim, outline)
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


def wear(s, name, body, trim, outline):
    """What each suit adds over the common torso: an apron, mail rings, camouflage, a frame."""
    if name == "smith":
        s.line(92, 146, 100, 136, stroke="#3a2414", stroke_width=3)
        s.line(130, 146, 122, 136, stroke="#3a2414", stroke_width=3)
        s.path("M88 146 h46 v76 a6 6 0 0 1 -6 6 h-34 a6 6 0 0 1 -6 -6 z", fill=s.lin([(0, "#a0683a"), (1, "#5a3a22")]),
               stroke="#2e1a0c", stroke_width=3)
        s.rect(98, 196, 26, 14, rx=3, fill="#7a4a26", stroke="#2e1a0c", stroke_width=2)
    elif name == "leather":
        for y in (150, 168, 186):
            s.line(80, y, 142, y, stroke=darken(body, 0.35), stroke_width=1.5, opacity=0.8)
        s.line(82, 144, 140, 200, stroke=trim, stroke_width=7, stroke_linecap="round")
    elif name == "chain":
        for row in range(6):
            for col in range(8):
                x, y = 80 + col * 9 + (row % 2) * 4.5, 146 + row * 8
                s.circle(x, y, 3.4, fill="none", stroke=darken(body, 0.4), stroke_width=1.4)
    elif name == "mechanic":
        s.rect(84, 150, 54, 40, rx=6, fill=darken(body, 0.08), stroke=outline, stroke_width=2)
        s.rect(104, 156, 14, 10, rx=2, fill=trim)
        s.line(92, 146, 92, 150, stroke=outline, stroke_width=3)
        s.line(130, 146, 130, 150, stroke=outline, stroke_width=3)
        s.path("M86 204 l10 -6 l4 4 l-6 10 z", fill="#b9c3cf", stroke=outline, stroke_width=1.5)
    elif name in CAMO:
        dark, light = CAMO[name]
        for cx, cy, rx, ry, c in ((88, 150, 10, 6, dark), (124, 160, 12, 7, light), (100, 180, 11, 6, dark), (136, 186, 8, 5, dark),
                                  (90, 214, 7, 5, light), (122, 222, 8, 5, dark), (74, 170, 6, 8, light)):
            s.ellipse(cx, cy, rx, ry, fill=c, opacity=0.85)
    elif name == "exo":
        for x in (86, 116):
            s.rect(x, 196, 18, 6, rx=3, fill=trim, stroke=outline, stroke_width=2)
            s.line(x + 9, 200, x + 9, 226, stroke=trim, stroke_width=4)
            s.circle(x + 9, 212, 4, fill="#3a414d", stroke=trim, stroke_width=2)
        s.rect(74, 142, 8, 52, rx=3, fill=trim, stroke=outline, stroke_width=2)
        s.rect(140, 142, 8, 52, rx=3, fill=trim, stroke=outline, stroke_width=2)
        s.rect(82, 154, 58, 6, rx=3, fill="#3a414d")
        s.rect(82, 176, 58, 6, rx=3, fill="#3a414d")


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
# body colour, accent (energy), barrel count, muzzle style, fin, gold trim, in the order of the
# HeroWeapon table's rows
WEAPONS = [
    ("#8a8276", "#ffd166", 1, "ring", False, False),     # 0 old pistol
    ("#8d99a6", "#fff27a", 1, "ring", True, False),      # 1 revolver
    ("#5c6470", "#7ff7ff", 1, "flare", False, False),    # 2 two pistols
    ("#9a6a3a", "#ffe066", 2, "ring", False, False),     # 3 shotgun
    ("#6a7a42", "#ffd166", 1, "wide", True, False),      # 4 rifle
    ("#4a5466", "#7dffb2", 1, "flare", False, False),    # 5 sniper rifle
    ("#4f6a7a", "#fff27a", 1, "ring", True, True),       # 6 submachine gun
    ("#8a929e", "#ffb02e", 3, "rotary", True, True),     # 7 gatling gun
    ("#3b4060", "#7dfcff", 2, "crystal", True, True),    # 8 railgun
    ("#7f58d6", "#ff7bf2", 1, "flare", True, True),      # 9 plasma rifle
    ("#d8434a", "#ff5a4f", 1, "wide", True, True),       # 10 laser cannon
    ("#ffc83a", "#ffffff", 1, "crystal", True, True),    # 11 legendary golden gun
]

# What some weapons carry besides the common body.
WEAPON_PARTS = {1: "cylinder", 2: "pair", 5: "scope", 6: "magazine", 7: "drum"}


# How far each muzzle style drawn below reaches past the end of the barrels.
MUZZLE_REACH = {"ring": 14, "flare": 18, "wide": 16, "crystal": 30, "rotary": 30}


def barrel_length(muzzle):
    return 150 + (10 if muzzle == "wide" else 0)


def muzzle_tip_x(i):
    """The x of weapon i's muzzle tip in its 200x90 art, where its bullets start."""
    muzzle = WEAPONS[i][3]
    return barrel_length(muzzle) + MUZZLE_REACH[muzzle]


def weapon(i):
    s = Svg(200, 90)
    if WEAPON_PARTS.get(i) == "pair":
        # The second pistol, held a little higher and further on, behind the first.
        with s.group(transform="translate(16 -10)"):
            draw_weapon(s, i)
    draw_weapon(s, i)
    return s


def draw_weapon(s, i):
    body, accent, barrels, muzzle, fin, gold = WEAPONS[i]
    part = WEAPON_PARTS.get(i)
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
    if part == "magazine":
        s.rect(74, 50, 14, 34, rx=3, fill=darken(body, 0.4), stroke=outline, stroke_width=2.5)
    # Muzzle.
    mx = length
    if muzzle == "rotary":
        s.rect(mx - 14, 20, 14, 36, rx=5, fill=trim, stroke=outline, stroke_width=3)
        for y in ys:
            s.rect(mx, y - 4, 30, 8, rx=3, fill=s.lin([(0, lighten(body, 0.5)), (1, darken(body, 0.25))]), stroke=outline,
                   stroke_width=2)
            s.circle(mx + 27, y, 2, fill="#1c2238")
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
    if part == "cylinder":
        s.rect(94, 22, 26, 32, rx=8, fill=s.lin([(0, lighten(body, 0.4)), (1, darken(body, 0.3))]), stroke=outline, stroke_width=2.5)
        for y in (30, 38, 46):
            s.line(98, y, 116, y, stroke=outline, stroke_width=1.5, opacity=0.7)
    elif part == "scope":
        s.rect(60, 10, 8, 8, fill=outline)
        s.rect(84, 10, 8, 8, fill=outline)
        s.rect(50, 3, 52, 10, rx=5, fill=darken(body, 0.3), stroke=outline, stroke_width=2.5)
        s.rect(98, 2, 8, 12, rx=3, fill=trim, stroke=outline, stroke_width=2)
        s.circle(103, 8, 3, fill=accent)
    elif part == "drum":
        s.circle(80, 60, 14, fill=s.rad([(0, lighten(body, 0.4)), (1, darken(body, 0.3))]), stroke=outline, stroke_width=2.5)
        s.circle(80, 60, 5, fill=trim)
    if i >= 9:
        s.circle(mx + 14, 38, 20, fill=s.rad([(0, accent, 0.7), (1, accent, 0)]))


# --- hero bullets ------------------------------------------------------------------------------
# shape, core colour, outer colour, in the order of the HeroBullet table's rows
BULLETS = [
    ("orb", "#ffffff", "#ffd23f"),       # 0 basic
    ("orb", "#ffffff", "#7d8896"),       # 1 steel
    ("orb", "#ffe6d0", "#d2764a"),       # 2 copper
    ("orb", "#ffffff", "#d8e0ea"),       # 3 silver
    ("star", "#fff6c0", "#ffb400"),      # 4 gold
    ("flame", "#fff1a0", "#ff6a2a"),     # 5 flame
    ("crystal", "#ffffff", "#8fe8ff"),   # 6 ice
    ("bolt", "#ffffff", "#ffe033"),      # 7 lightning
    ("needle", "#f0ffe0", "#7ee03a"),    # 8 poison sting
    ("swirl", "#ffffff", "#9ff0d0"),     # 9 wind
    ("rock", "#e8c898", "#8a5a2e"),      # 10 earth
    ("crystal", "#ffffff", "#c9a8ff"),   # 11 quartz
    ("crystal", "#ffe0e8", "#e0203a"),   # 12 ruby
    ("crystal", "#e0ecff", "#2058e8"),   # 13 sapphire
    ("crystal", "#e0ffe8", "#10b050"),   # 14 emerald
    ("crystal", "#9a90b0", "#2a2438"),   # 15 obsidian
    ("plasma", "#ffffff", "#ff4fd8"),    # 16 plasma
    ("beam", "#ffffff", "#ff3f3f"),      # 17 laser
    ("comet", "#ffffff", "#4fc3ff"),     # 18 comet
    ("meteor", "#ffd8a0", "#ff6a2a"),    # 19 meteor
    ("sun", "#fff6c0", "#ffa020"),       # 20 sun
    ("moon", "#ffffff", "#ffe9a0"),      # 21 moonlight
    ("star", "#ffffff", "#8fe8ff"),      # 22 starlight
    ("galaxy", "#ffffff", "#7d6bff"),    # 23 galaxy
    ("plasma", "#ffffff", "#c86bff"),    # 24 legendary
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
        elif shape == "bolt":
            s.polygon([(31, 4), (13, 27), (23, 27), (16, 44), (36, 19), (26, 19), (35, 4)],
                      fill=s.lin([(0, core), (1, outer)], 0, 0, 1, 1), stroke=dark, stroke_width=1.5, stroke_linejoin="round")
        elif shape == "needle":
            with s.group(transform="rotate(-45 24 24)"):
                s.polygon([(6, 24), (14, 19), (44, 24), (14, 29)], fill=s.lin([(0, outer), (1, core)], 0, 0, 1, 0), stroke=dark,
                          stroke_width=1.5, stroke_linejoin="round")
                s.circle(11 * pulse, 24, 5, fill=outer, stroke=dark, stroke_width=1.2)
                s.circle(10, 22.5, 1.6, fill="#ffffff", opacity=0.9)
        elif shape == "swirl":
            for w, c in ((5, outer), (2, core)):
                s.path("M10 30 Q10 12 26 12 Q38 14 36 26 Q32 34 24 30 Q20 26 26 22", fill="none", stroke=c, stroke_width=w,
                       stroke_linecap="round")
            for y in (34, 39):
                s.line(8, y, 22, y - 2, stroke=outer, stroke_width=2.5, stroke_linecap="round")
        elif shape == "rock":
            s.polygon([(14, 14), (26, 9), (36, 15), (38, 28), (30, 37), (17, 36), (10, 26)],
                      fill=s.rad([(0, core), (0.6, outer), (1, dark)], 0.4, 0.35, 0.7), stroke=dark, stroke_width=1.5,
                      stroke_linejoin="round")
            s.circle(28, 20, 3.5, fill=dark, opacity=0.6)
            s.circle(19, 28, 2.5, fill=dark, opacity=0.6)
        elif shape == "beam":
            with s.group(transform="rotate(-45 24 24)"):
                s.rect(3, 19, 42, 10, rx=5, fill=outer)
                s.rect(7, 21.5, 34, 5, rx=2.5, fill=core)
        elif shape == "meteor":
            s.path("M32 16 L6 38 L10 42 Z", fill=s.lin([(0, core, 0.9), (1, outer, 0)], 1, 0, 0, 1))
            s.path("M30 14 L4 30 L6 34 Z", fill=outer, opacity=0.45)
            s.polygon([(24, 14), (31, 9), (39, 13), (40, 22), (34, 28), (25, 26)], fill=s.rad([(0, "#b07a58"), (1, "#5a3422")]),
                      stroke="#2e1a10", stroke_width=1.5, stroke_linejoin="round")
            s.circle(33, 17, 2.5, fill="#3a2014", opacity=0.7)
        elif shape == "sun":
            s.polygon(star_points(24, 24, 17 * pulse, 11, 12), fill=outer, stroke=dark, stroke_width=1, stroke_linejoin="round")
            s.circle(24, 24, 10, fill=s.rad([(0, "#ffffff"), (0.5, core), (1, lighten(outer, 0.2))]), stroke=dark, stroke_width=1.2)
        elif shape == "moon":
            s.path("M28 8 A16 16 0 1 0 40 30 A12.5 12.5 0 1 1 28 8 Z", fill=s.rad([(0, core), (1, outer)], 0.35, 0.5, 0.7),
                   stroke=darken(outer, 0.45), stroke_width=1.5, stroke_linejoin="round")
            s.circle(16, 28, 2, fill=darken(outer, 0.2), opacity=0.6)
        elif shape == "galaxy":
            s.ellipse(24, 24, 17, 8, fill=s.rad([(0, core, 0.9), (0.5, outer, 0.7), (1, outer, 0)]), transform="rotate(-30 24 24)")
            for k in (0, 180):
                with s.group(transform="rotate(%d 24 24)" % k):
                    s.path("M24 24 Q34 16 38 26", fill="none", stroke=core, stroke_width=2, stroke_linecap="round", opacity=0.9)
            s.circle(24, 24, 5 * pulse, fill=s.rad([(0, "#ffffff"), (1, lighten(outer, 0.4))]))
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
