"""The upgrade screen: its panel, tabs, list cards, buttons and the result popups' fanfare.

Every picture is drawn at the size the scene shows it (the game has no nine-slice stretching),
so the sizes below are shared with tools/templategen/upgrade_view.py, which places them.
Buttons that carry the colour-set labels (red affordable, black short of steel, blue equipped
or finished) are light, so all three colours read on them.
"""

import screenparts
from screenparts import NAVY, NAVY_LIGHT, PAY_FACE, PAY_LIP, PAY_RIM, raised_button
from svgkit import Svg, darken, lighten, star_points, regular_points, write

# Sizes in canvas pixels; the scene generator imports these.
PANEL = (704, 1248)
HEADER_H = 116
CLOSE = (84, 84)
STEEL_PILL = (372, 58)
TAB_BASE = (108, 112)
TAB_FACE = (104, 104)
TAB_ICON = (54, 54)
LIST_W = 660
ROW = (220, 480)              # a collection row; three show in the list at once
WEAPON_ROW = (300, 976)       # a support-weapon row: the tab has no upgrade panel below
ROW_STAGE_SHARE = 0.58        # a collection card's light stage, where the look stands
WEAPON_STAGE_SHARE = 0.4      # the tall card's light stage: name, picture and level badge
CARD_MARGIN = 6               # gap between a row's edge and its card
LOCK_ART = (150, 150)
INDEX_PILL = (84, 36)
EQUIP_BUTTON = (176, 68)
BUY_BUTTON = (340, 104)
ROW_BUY_BUTTON = (260, 92)
UPGRADE_CARD = (660, 480)
LEVEL_BADGE = (230, 58)
STAT_BOX = (600, 60)
STAT_ICON = (44, 44)
WEAPON_STAT_BOX = (268, 112)
WEAPON_LEVEL_BADGE = (220, 54)
ROW_STAGE_GLOW = (190, 190)
POPUP_CARD = (600, 840)
SHOWCASE = (540, 430)
RAYS = (520, 520)
POPUP_GLOW = (340, 340)
TITLE_RIBBON = (520, 116)
POPUP_BADGE = (170, 66)

KINDS = ["bullet", "costume", "weapon", "support", "sheet", "last"]


def card_size(row):
    return (row[0] - 2 * CARD_MARGIN, row[1] - 2 * CARD_MARGIN)


# --- the screen -------------------------------------------------------------------------------
def steel_pill():
    w, h = STEEL_PILL
    s = Svg(w, h)
    s.rect(2, 2, w - 4, h - 4, rx=(h - 4) / 2, fill="#0f1730", opacity=0.75, stroke="#4f6aa8", stroke_width=3)
    return s


def tab_base():
    w, h = TAB_BASE
    s = Svg(w, h)
    s.rect(2, 6, w - 4, h - 6, rx=20, fill="#14203e", opacity=0.55)
    return s


def tab_face():
    # Drawn near white so that the tint the code moves between tabs shows as the tab's colour.
    w, h = TAB_FACE
    s = Svg(w, h)
    s.rect(2, 2, w - 4, h - 4, rx=18, fill=s.lin([(0, "#ffffff"), (1, "#e4ebf4")]), stroke="#9fb1cc", stroke_width=3)
    s.rect(10, 8, w - 20, 22, rx=11, fill="#ffffff", opacity=0.8)
    return s


# --- tab icons (54x54) --------------------------------------------------------------------------
def icon_bullet():
    s = Svg(*TAB_ICON)
    with s.group(transform="rotate(40 27 27)"):
        s.path("M20 18 Q27 -2 34 18 Z", fill=s.lin([(0, "#ffe9a0"), (1, "#e0a020")]), stroke="#7a5410", stroke_width=2.5,
               stroke_linejoin="round")
        s.rect(20, 18, 14, 24, fill=s.lin([(0, "#ffd27a"), (1, "#c07a18")], 0, 0, 1, 0), stroke="#7a5410", stroke_width=2.5)
        s.rect(18, 40, 18, 6, rx=2, fill="#a86a18", stroke="#7a5410", stroke_width=2.5)
        s.path("M22 48 L27 58 L32 48 Z", fill="#ff8a3d")
    return s


def icon_costume():
    s = Svg(*TAB_ICON)
    s.rect(12, 30, 30, 20, rx=8, fill=s.lin([(0, "#c8d6e6"), (1, "#7d8fa6")]), stroke="#2e3a50", stroke_width=2.5)
    s.circle(27, 22, 16, fill=s.lin([(0, "#e2ebf5"), (1, "#8a9cb4")]), stroke="#2e3a50", stroke_width=2.5)
    s.rect(15, 16, 24, 12, rx=6, fill="#1c2238", stroke="#2e3a50", stroke_width=2)
    s.circle(22, 22, 2.6, fill="#62f0ff")
    s.circle(32, 22, 2.6, fill="#62f0ff")
    s.line(27, 6, 27, 2, stroke="#2e3a50", stroke_width=2.5, stroke_linecap="round")
    s.circle(27, 3, 3, fill="#f0524f")
    return s


def icon_weapon():
    s = Svg(*TAB_ICON)
    s.rect(6, 16, 40, 13, rx=4, fill=s.lin([(0, "#dfe6ee"), (1, "#7d8896")]), stroke="#2e333b", stroke_width=2.5)
    s.rect(42, 19, 8, 7, rx=2, fill="#4f8ff7", stroke="#2e333b", stroke_width=2)
    s.path("M12 28 L26 28 L22 46 L10 46 Z", fill=s.lin([(0, "#8a5a2a"), (1, "#5a3a18")]), stroke="#2e333b", stroke_width=2.5,
           stroke_linejoin="round")
    s.path("M24 28 Q30 36 24 38", fill="none", stroke="#2e333b", stroke_width=2.5)
    s.rect(10, 19, 28, 3, rx=1.5, fill="#ffffff", opacity=0.6)
    return s


def icon_support():
    s = Svg(*TAB_ICON)
    for x in (13, 41):
        s.line(27, 30, x, 14, stroke="#1f3f7a", stroke_width=4, stroke_linecap="round")
        s.ellipse(x, 12, 11, 3.5, fill="#ffffff", stroke="#1f3f7a", stroke_width=1.8)
    s.ellipse(27, 32, 18, 13, fill=s.lin([(0, "#9cc8ff"), (1, "#2f6fd0")]), stroke="#1f3f7a", stroke_width=2.5)
    s.circle(33, 31, 6, fill="#1c2238")
    s.circle(33, 31, 3.5, fill="#7ff7ff")
    s.rect(17, 42, 20, 5, rx=2.5, fill="#ffd24a", stroke="#1f3f7a", stroke_width=1.8)
    return s


def icon_sheet():
    s = Svg(*TAB_ICON)
    s.rect(25, 40, 4, 10, fill="#5f6b82")
    s.rect(16, 48, 22, 4, rx=2, fill="#5f6b82")
    s.rect(9, 4, 36, 38, rx=5, fill=s.lin([(0, "#d0905a"), (1, "#8a4a22")], 0, 0, 1, 1), stroke="#4a2410", stroke_width=2.5)
    for r in (12, 6):
        s.circle(27, 23, r, fill="none", stroke="#5a2a10", stroke_width=2, opacity=0.7)
    s.circle(27, 23, 2.5, fill="#5a2a10")
    for x, y in ((14, 9), (40, 9), (14, 37), (40, 37)):
        s.circle(x, y, 1.8, fill="#f0c090")
    return s


def icon_last():
    s = Svg(*TAB_ICON)
    with s.group(transform="rotate(-40 27 27)"):
        s.path("M4 27 Q12 20 18 22 L18 32 Q12 34 4 27 Z", fill=s.lin([(0, "#fff1a0"), (1, "#ff6a2a")], 0, 0, 1, 0))
        s.path("M16 20 H38 Q50 22 52 27 Q50 32 38 34 H16 Z", fill=s.lin([(0, "#ffffff"), (1, "#b9c3cf")]), stroke="#2e333b",
               stroke_width=2.5, stroke_linejoin="round")
        s.path("M40 21 Q50 23 52 27 Q50 31 40 33 Z", fill="#f0524f", stroke="#2e333b", stroke_width=2, stroke_linejoin="round")
        for dy in (-1, 1):
            s.polygon([(16, 27 + dy * 7), (24, 27 + dy * 7), (16, 27 + dy * 15)], fill="#f0524f", stroke="#2e333b",
                      stroke_width=2, stroke_linejoin="round")
        s.circle(32, 27, 3.5, fill="#4f8ff7", stroke="#2e333b", stroke_width=1.5)
    return s


TAB_ICONS = [icon_bullet, icon_costume, icon_weapon, icon_support, icon_sheet, icon_last]


# --- the list ------------------------------------------------------------------------------------
def clip_to_box(points, box):
    """The part of a convex polygon inside an axis-aligned box (nanosvg has no clip paths)."""
    x0, y0, x1, y1 = box
    edges = [(lambda p: p[0] >= x0, lambda a, b: (x0, a[1] + (b[1] - a[1]) * (x0 - a[0]) / (b[0] - a[0]))),
             (lambda p: p[0] <= x1, lambda a, b: (x1, a[1] + (b[1] - a[1]) * (x1 - a[0]) / (b[0] - a[0]))),
             (lambda p: p[1] >= y0, lambda a, b: (a[0] + (b[0] - a[0]) * (y0 - a[1]) / (b[1] - a[1]), y0)),
             (lambda p: p[1] <= y1, lambda a, b: (a[0] + (b[0] - a[0]) * (y1 - a[1]) / (b[1] - a[1]), y1))]
    for inside, cut in edges:
        out = []
        for i, cur in enumerate(points):
            prev = points[i - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(cut(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cut(prev, cur))
        points = out
        if not points:
            break
    return points


def row_card(size, locked, stage_share=ROW_STAGE_SHARE):
    w, h = size
    if not locked:
        return screenparts.staged_card(size, h * stage_share, ("#d6e8ff", "#eef5ff"), "#b9cbe6")
    s = Svg(w, h)
    s.rect(3, 8, w - 6, h - 8, rx=20, fill="#0f1730", opacity=0.18)
    s.rect(3, 3, w - 6, h - 9, rx=20, fill=s.lin([(0, "#b4c0d2"), (1, "#97a5bb")]), stroke="#7d8ca4", stroke_width=3)
    # Hatching says "not yours yet" without any text.
    with s.group(opacity=0.12):
        box = (11, 11, w - 11, h - 17)
        for k in range(-h // 40 - 1, w // 40 + 2):
            x = k * 40
            stripe = clip_to_box([(x, 0), (x + 16, 0), (x + 16 + h * 0.3, h), (x + h * 0.3, h)], box)
            if len(stripe) >= 3:
                s.polygon(stripe, fill="#ffffff")
    s.rect(3, 3, w - 6, h - 9, rx=20, fill="none", stroke="#7d8ca4", stroke_width=3)
    return s


def index_pill():
    w, h = INDEX_PILL
    s = Svg(w, h)
    s.rect(1, 1, w - 2, h - 2, rx=(h - 2) / 2, fill=s.lin([(0, NAVY_LIGHT), (1, NAVY)]), stroke="#ffffff", stroke_width=2)
    return s


def silhouette(kind):
    """A dark outline of the kind of thing the card will hold, with a question mark on it."""
    w, h = LOCK_ART
    s = Svg(w, h)
    ink = "#4e5a72"
    s.circle(75, 75, 70, fill=s.rad([(0, "#ffffff", 0.35), (1, "#ffffff", 0)]))
    if kind == "bullet":
        with s.group(transform="rotate(40 75 75)"):
            s.path("M55 50 Q75 0 95 50 Z", fill=ink)
            s.rect(55, 50, 40, 56, fill=ink)
            s.rect(50, 104, 50, 14, rx=4, fill=ink)
    elif kind == "costume":
        s.circle(75, 50, 34, fill=ink)
        s.rect(42, 80, 66, 48, rx=18, fill=ink)
        s.rect(48, 122, 20, 22, rx=6, fill=ink)
        s.rect(82, 122, 20, 22, rx=6, fill=ink)
        s.line(75, 16, 75, 6, stroke=ink, stroke_width=6, stroke_linecap="round")
    elif kind == "weapon":
        s.rect(14, 52, 116, 32, rx=8, fill=ink)
        s.rect(124, 58, 16, 20, rx=4, fill=ink)
        s.path("M34 80 L70 80 L60 124 L26 124 Z", fill=ink)
    elif kind == "support":
        for x in (34, 116):
            s.line(75, 80, x, 40, stroke=ink, stroke_width=10, stroke_linecap="round")
            s.ellipse(x, 36, 28, 8, fill=ink)
        s.ellipse(75, 86, 46, 34, fill=ink)
        s.rect(50, 112, 50, 12, rx=6, fill=ink)
    elif kind == "sheet":
        s.rect(30, 14, 90, 100, rx=12, fill=ink)
        s.rect(68, 112, 14, 22, fill=ink)
        s.rect(46, 132, 58, 10, rx=5, fill=ink)
    else:  # last weapon: a rocket
        with s.group(transform="rotate(-35 75 75)"):
            s.path("M30 60 H104 Q136 64 142 75 Q136 86 104 90 H30 Z", fill=ink)
            s.polygon([(30, 60), (54, 60), (30, 36)], fill=ink)
            s.polygon([(30, 90), (54, 90), (30, 114)], fill=ink)
            s.path("M8 75 Q18 62 30 64 L30 86 Q18 88 8 75 Z", fill=ink, opacity=0.6)
    return s


def lock_icon():
    s = Svg(40, 46)
    s.path("M11 20 V14 A9 9 0 0 1 29 14 V20", fill="none", stroke="#4e5a72", stroke_width=5, stroke_linecap="round")
    s.rect(5, 19, 30, 25, rx=6, fill=s.lin([(0, "#ffe58a"), (1, "#e0a020")]), stroke="#7a5410", stroke_width=2.5)
    s.circle(20, 30, 3.5, fill="#7a5410")
    s.rect(18.5, 31, 3, 7, rx=1.5, fill="#7a5410")
    return s


# --- buttons ---------------------------------------------------------------------------------------
# Pale, so that a red, near-black or blue label reads on them.
def button_equip():
    return raised_button(EQUIP_BUTTON, ("#ffffff", "#dbe8fa"), "#7fa6dc", "#5a7fb8", min(28, EQUIP_BUTTON[1] * 0.36))


def button_buy(size):
    return raised_button(size, PAY_FACE, PAY_RIM, PAY_LIP, min(28, size[1] * 0.36))


# --- the upgrade panel -------------------------------------------------------------------------------
def upgrade_card():
    w, h = UPGRADE_CARD
    s = Svg(w, h)
    s.rect(3, 8, w - 6, h - 8, rx=26, fill="#0f1730", opacity=0.16)
    s.rect(3, 3, w - 6, h - 9, rx=26, fill="#ffffff", stroke="#a9bcd8", stroke_width=3)
    s.path("M6 30 Q6 6 30 6 H%d Q%d 6 %d 30 V84 H6 Z" % (w - 30, w - 6, w - 6), fill=s.lin([(0, "#e3efff"), (1, "#f3f8ff")]))
    s.rect(6, 84, w - 12, 3, fill="#c9d7ea")
    return s


def level_badge(size):
    w, h = size
    s = Svg(w, h)
    s.rect(2, 6, w - 4, h - 6, rx=(h - 6) / 2, fill="#1f4fa8")
    s.rect(2, 2, w - 4, h - 6, rx=(h - 6) / 2, fill=s.lin([(0, "#7fb2ff"), (1, "#3f7fe8")]), stroke="#ffffff", stroke_width=3)
    s.rect(16, 7, w - 32, (h - 6) * 0.3, rx=(h - 6) * 0.15, fill="#ffffff", opacity=0.35)
    return s


def stat_box(size):
    w, h = size
    s = Svg(w, h)
    s.rect(1.5, 1.5, w - 3, h - 3, rx=min(18, h / 3), fill="#f2f6fc", stroke="#d3deee", stroke_width=2)
    return s


def stat_power():
    s = Svg(*STAT_ICON)
    s.polygon(star_points(22, 22, 20, 9, 8), fill=s.lin([(0, "#fff1a0"), (1, "#ff8a3d")]), stroke="#a8400c", stroke_width=2,
              stroke_linejoin="round")
    s.circle(22, 22, 6, fill="#ffffff")
    return s


def stat_speed():
    s = Svg(*STAT_ICON)
    s.circle(22, 24, 18, fill=s.lin([(0, "#ffffff"), (1, "#cfe2ff")]), stroke="#2f5fb8", stroke_width=3)
    s.rect(18, 1, 8, 5, rx=2, fill="#2f5fb8")
    s.line(22, 24, 22, 12, stroke="#1e2a4a", stroke_width=3, stroke_linecap="round")
    s.line(22, 24, 31, 28, stroke="#f0524f", stroke_width=3, stroke_linecap="round")
    s.circle(22, 24, 2.5, fill="#1e2a4a")
    return s


def stat_critical():
    s = Svg(*STAT_ICON)
    s.circle(22, 22, 18, fill="none", stroke="#f0524f", stroke_width=3.5)
    s.circle(22, 22, 9, fill="none", stroke="#f0524f", stroke_width=3)
    for x1, y1, x2, y2 in ((22, 2, 22, 10), (22, 34, 22, 42), (2, 22, 10, 22), (34, 22, 42, 22)):
        s.line(x1, y1, x2, y2, stroke="#9c1f2a", stroke_width=3.5, stroke_linecap="round")
    s.circle(22, 22, 3.5, fill="#9c1f2a")
    return s


def stat_chance():
    s = Svg(*STAT_ICON)
    s.polygon(regular_points(22, 23, 20, 6, rot=-90), fill=s.lin([(0, "#b9ffd0"), (1, "#2fae5a")]), stroke="#0e6a30",
              stroke_width=2.5, stroke_linejoin="round")
    s.path("M13 23 L20 30 L32 15", fill="none", stroke="#ffffff", stroke_width=4.5, stroke_linecap="round",
           stroke_linejoin="round")
    return s


def stat_multiplier():
    s = Svg(*STAT_ICON)
    s.path("M6 36 L16 12 L22 26 L30 6 L38 36 Z", fill=s.lin([(0, "#ffe0a0"), (1, "#f08a2a")]), stroke="#8a3a0a", stroke_width=2.5,
           stroke_linejoin="round")
    s.line(12, 20, 20, 28, stroke="#ffffff", stroke_width=3, stroke_linecap="round")
    s.line(20, 20, 12, 28, stroke="#ffffff", stroke_width=3, stroke_linecap="round")
    return s


# --- result popups -------------------------------------------------------------------------------
def popup_card():
    w, h = POPUP_CARD
    sw, sh = SHOWCASE
    s = screenparts.popup_frame(POPUP_CARD)
    # The showcase: a deep blue stage that the golden rays light up.
    x, y = (w - sw) / 2, 60
    screenparts.showcase(s, x, y, sw, sh)
    s.ellipse(w / 2, y + sh - 52, sw * 0.34, 20, fill="#0a1030", opacity=0.35)
    return s


def popup_glow():
    w, h = POPUP_GLOW
    s = Svg(w, h)
    s.circle(w / 2, h / 2, w / 2, fill=s.rad([(0, "#ffffff", 0.95), (0.35, "#fff3b0", 0.7), (1, "#ffd24a", 0)]))
    return s


def sparkles():
    w, h = SHOWCASE
    s = Svg(w, h)
    for x, y, r, col in ((60, 70, 14, "#ffffff"), (480, 90, 11, "#fff3b0"), (92, 330, 9, "#fff3b0"), (455, 340, 15, "#ffffff"),
                         (150, 40, 7, "#ffffff"), (400, 230, 7, "#ffffff"), (40, 210, 8, "#ffd24a"), (505, 200, 9, "#ffd24a"),
                         (300, 30, 6, "#ffffff"), (250, 395, 7, "#fff3b0")):
        s.polygon(star_points(x, y, r, r * 0.3, 4), fill=col)
    for x, y, col in ((120, 140, "#ff8fc8"), (430, 150, "#7fd8ff"), (170, 300, "#9bf28a"), (380, 310, "#ffb02e"),
                      (510, 300, "#ff8fc8"), (30, 120, "#7fd8ff")):
        s.rect(x, y, 10, 6, rx=2, fill=col, transform="rotate(%d %d %d)" % ((x * 7) % 90 - 45, x, y))
    return s


def popup_badge(colour):
    w, h = POPUP_BADGE
    s = Svg(w, h)
    s.polygon([(0, 6), (w, 6), (w - 18, h / 2 + 3), (w, h), (0, h), (18, h / 2 + 3)], fill=darken(colour, 0.35))
    # Inset by the white outline's half width, so the outline is not cut at the canvas edge.
    s.polygon([(1.5, 1.5), (w - 1.5, 1.5), (w - 18, h / 2 - 3), (w - 1.5, h - 6), (1.5, h - 6), (18, h / 2 - 3)],
              fill=s.lin([(0, lighten(colour, 0.3)), (1, colour)]), stroke="#ffffff", stroke_width=3, stroke_linejoin="round")
    return s


def generate(root):
    out = "%s/Upgrade" % root
    write(out + "/panel.svg", screenparts.panel(PANEL, HEADER_H))
    write(out + "/close.svg", screenparts.close_button(CLOSE))
    write(out + "/steel_pill.svg", steel_pill())
    write(out + "/tab_base.svg", tab_base())
    write(out + "/tab_face.svg", tab_face())
    for kind, icon in zip(KINDS, TAB_ICONS):
        write("%s/tab_%s.svg" % (out, kind), icon())
        write("%s/locked_%s.svg" % (out, kind), silhouette(kind))
    write(out + "/trough.svg", screenparts.trough(LIST_W, ROW[1]))
    write(out + "/trough_tall.svg", screenparts.trough(LIST_W, WEAPON_ROW[1]))
    write(out + "/list_frame.svg", screenparts.list_frame(LIST_W + 20, ROW[1] + 20))
    write(out + "/list_frame_tall.svg", screenparts.list_frame(LIST_W + 20, WEAPON_ROW[1] + 20))
    write(out + "/card.svg", row_card(card_size(ROW), False))
    write(out + "/card_locked.svg", row_card(card_size(ROW), True))
    write(out + "/card_tall.svg", row_card(card_size(WEAPON_ROW), False, WEAPON_STAGE_SHARE))
    write(out + "/card_tall_locked.svg", row_card(card_size(WEAPON_ROW), True))
    write(out + "/stage_glow.svg", screenparts.stage_glow(ROW_STAGE_GLOW, 0.9, 0.75, "#fff3b0", 0.45, floor=True))
    write(out + "/index_pill.svg", index_pill())
    write(out + "/lock.svg", lock_icon())
    write(out + "/button_equip.svg", button_equip())
    write(out + "/button_buy.svg", button_buy(BUY_BUTTON))
    write(out + "/button_row_buy.svg", button_buy(ROW_BUY_BUTTON))
    write(out + "/upgrade_card.svg", upgrade_card())
    write(out + "/level_badge.svg", level_badge(LEVEL_BADGE))
    write(out + "/level_badge_small.svg", level_badge(WEAPON_LEVEL_BADGE))
    write(out + "/stat_box.svg", stat_box(STAT_BOX))
    write(out + "/stat_box_tall.svg", stat_box(WEAPON_STAT_BOX))
    write(out + "/stat_power.svg", stat_power())
    write(out + "/stat_speed.svg", stat_speed())
    write(out + "/stat_critical.svg", stat_critical())
    write(out + "/stat_chance.svg", stat_chance())
    write(out + "/stat_multiplier.svg", stat_multiplier())
    write(out + "/popup_card.svg", popup_card())
    write(out + "/rays.svg", screenparts.golden_rays(RAYS, (0.95, 0.45)))
    write(out + "/popup_glow.svg", popup_glow())
    write(out + "/sparkles.svg", sparkles())
    write(out + "/title_ribbon.svg", screenparts.title_ribbon(TITLE_RIBBON))
    write(out + "/badge_new.svg", popup_badge("#f0524f"))
    write(out + "/badge_evolution.svg", popup_badge("#9d6bf0"))
