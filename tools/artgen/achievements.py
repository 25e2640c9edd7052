"""The achievements screen: its panel, the record card, the achievement cards with their trophy,
stars, reward slots and gauge, the claim and video buttons, and the reward popup.

Every picture is drawn at the size the scene shows it, so the sizes below are shared with
tools/templategen/achievements_view.py, which places them. The stars are drawn near white: the
scene tints the unclaimed ones grey and the code tints the claimed ones with the colour set's sky.
The claim button is pale so that both its red label and the blue "finished" label read on it.
"""
import math

import screenparts
from screenparts import GOLD, NAVY, NAVY_LIGHT, PAY_FACE, PAY_LIP, PAY_RIM
from svgkit import Svg, darken, lighten, star_points, write

# Sizes in canvas pixels; the scene generator imports these.
PANEL = (704, 1248)
HEADER_H = 116
CLOSE = (84, 84)
LIST_W = 660
ROW = (264, 780)              # one achievement card, and the record card before them
CARD_MARGIN = 6
STAGE_SHARE = 0.41            # the card's light stage at the top: subject, trophy, stars
REWARD_TRAY = (228, 150)
REWARD_TRAY_Y = -62           # the tray's centre below the card's centre, canvas y up
PROGRESS_TRAY_H = 166         # the progress tray, this high and this far above the card's foot
PROGRESS_TRAY_BOTTOM = 26
TROPHY = (150, 140)
STAGE_GLOW = (220, 220)
STAR = (44, 44)
SLOT = (72, 72)
GAUGE_FRAME = (224, 40)
GAUGE_FILL = (216, 32)
CLAIM_BUTTON = (228, 96)
INFO_TILE = (232, 156)
INFO_ICON = (52, 52)
VIDEO_BUTTON = (600, 124)
VIDEO_ICON = (76, 76)
POPUP_CARD = (580, 660)
TITLE_RIBBON = (500, 112)
RAYS = (320, 320)          # inside the popup's stage, behind the middle item
POPUP_TILE = (150, 168)


def card_size(row=ROW):
    return (row[0] - 2 * CARD_MARGIN, row[1] - 2 * CARD_MARGIN)


# --- the screen ----------------------------------------------------------------------------------
# --- cards -----------------------------------------------------------------------------------------
def achievement_card():
    w, h = card_size()
    s = screenparts.staged_card((w, h), h * STAGE_SHARE, ("#fff2c8", "#fffaf0"), "#ecd7a0")
    # Under the reward tray: a wreath around a check, seen once the tray has gone with the last step.
    done_emblem(s, w / 2, h / 2 - REWARD_TRAY_Y)
    # The tray of the progress, where the claim button takes the gauge's place.
    top, bottom = h - PROGRESS_TRAY_BOTTOM - PROGRESS_TRAY_H, h - PROGRESS_TRAY_BOTTOM
    s.rect(14, top, w - 28, bottom - top, rx=18, fill="#eef3fa", stroke="#dbe4f1", stroke_width=2)
    return s


def done_emblem(s, cx, cy):
    leaf = s.lin([(0, "#9be29a"), (1, "#3f9a4a")])
    for side in (-1, 1):
        for k in range(7):
            a = math.radians(200 - k * 24) if side < 0 else math.radians(-20 + k * 24)
            x, y = cx + 52 * math.cos(a), cy + 50 * math.sin(a)
            turn = math.degrees(a) + (90 if side > 0 else -90)
            s.ellipse(x, y, 11, 5.5, fill=leaf, stroke="#2f7a3a", stroke_width=1.5,
                      transform="rotate(%.1f %.1f %.1f)" % (turn, x, y))
    s.circle(cx, cy + 3, 36, fill="#1f4fa8")
    s.circle(cx, cy, 36, fill=s.lin([(0, "#7fb2ff"), (1, "#2f7bea")]), stroke="#ffffff", stroke_width=4)
    s.path("M%.1f %.1f l12 12 l22 -24" % (cx - 17, cy + 1), fill="none", stroke="#ffffff", stroke_width=8,
           stroke_linecap="round", stroke_linejoin="round")
    s.path("M%.1f %.1f q30 16 60 0 v14 l-8 -6 l-8 8 q-14 4 -28 0 l-8 -8 l-8 6 Z" % (cx - 30, cy + 38),
           fill=s.lin([(0, "#ff8a7a"), (1, "#d8342f")]), stroke="#9c1f2a", stroke_width=2, stroke_linejoin="round")


def reward_tray():
    """The tray behind the next step's rewards; it goes with them when the achievement is done."""
    w, h = REWARD_TRAY
    s = Svg(w, h)
    s.rect(1, 1, w - 2, h - 2, rx=18, fill="#f2f6fc", stroke="#dbe4f1", stroke_width=2)
    return s


def info_card():
    """The record card: dark, so it reads as the player's own page ahead of the achievements."""
    w, h = card_size()
    s = Svg(w, h)
    s.rect(3, 8, w - 6, h - 8, rx=20, fill="#0f1730", opacity=0.22)
    s.rect(3, 3, w - 6, h - 9, rx=20, fill=s.lin([(0, NAVY_LIGHT), (1, NAVY)]), stroke="#4f6aa8", stroke_width=3)
    s.rect(16, 12, w - 32, 12, rx=6, fill="#ffffff", opacity=0.1)
    return s


def info_tile():
    w, h = INFO_TILE
    s = Svg(w, h)
    s.rect(2, 5, w - 4, h - 5, rx=18, fill="#0a1024", opacity=0.35)
    s.rect(2, 2, w - 4, h - 7, rx=18, fill=s.lin([(0, "#ffffff"), (1, "#e4ecf7")]), stroke="#9fb1cc", stroke_width=2)
    s.rect(10, 8, w - 20, 16, rx=8, fill="#ffffff", opacity=0.8)
    return s


def trophy():
    w, h = TROPHY
    s = Svg(w, h)
    gold = s.lin([(0, "#fff6c0"), (0.45, "#ffd24a"), (1, "#d08a10")], 0, 0, 1, 1)
    ink = "#7a5410"
    # Handles, then the cup, the stem and the plinth.
    for sx in (-1, 1):
        x = 75 + sx * 40
        s.path("M%d 30 Q%d 30 %d 52 Q%d 76 %d 82" % (x, x + sx * 26, x + sx * 26, x + sx * 22, x - sx * 10),
               fill="none", stroke=ink, stroke_width=11, stroke_linecap="round")
        s.path("M%d 30 Q%d 30 %d 52 Q%d 76 %d 82" % (x, x + sx * 26, x + sx * 26, x + sx * 22, x - sx * 10),
               fill="none", stroke="#f0b429", stroke_width=6, stroke_linecap="round")
    s.path("M32 18 H118 V44 Q118 92 75 98 Q32 92 32 44 Z", fill=gold, stroke=ink, stroke_width=4, stroke_linejoin="round")
    s.path("M42 24 H58 V50 Q58 78 72 90 Q44 84 42 50 Z", fill="#ffffff", opacity=0.45)
    s.rect(66, 96, 18, 14, fill="#e0a020", stroke=ink, stroke_width=3)
    s.path("M50 110 H100 L106 122 H44 Z", fill=gold, stroke=ink, stroke_width=3.5, stroke_linejoin="round")
    s.rect(36, 120, 78, 16, rx=4, fill=s.lin([(0, "#8a5a2a"), (1, "#5a3a18")]), stroke="#3a2410", stroke_width=3)
    s.rect(60, 124, 30, 7, rx=2, fill=GOLD)
    s.polygon(star_points(75, 52, 20, 8.5), fill="#ffffff", stroke=ink, stroke_width=2.5, stroke_linejoin="round")
    return s


def star():
    w, h = STAR
    s = Svg(w, h)
    c = w / 2
    s.polygon(star_points(c, c + 2, c - 2, (c - 2) * 0.46), fill="#000000", opacity=0.18)
    s.polygon(star_points(c, c, c - 2, (c - 2) * 0.46), fill=s.lin([(0, "#ffffff"), (1, "#dfe6ef")]), stroke="#ffffff",
              stroke_width=2.5, stroke_linejoin="round")
    s.polygon(star_points(c, c - 2, (c - 2) * 0.5, (c - 2) * 0.22), fill="#ffffff", opacity=0.75)
    return s


def slot():
    w, h = SLOT
    s = Svg(w, h)
    c = w / 2
    s.circle(c, c + 3, c - 3, fill="#9fb1cc")
    s.circle(c, c, c - 3, fill=s.rad([(0, "#ffffff"), (1, "#e2eaf6")]), stroke="#b9c8de", stroke_width=3)
    return s


def gauge_fill():
    w, h = GAUGE_FILL
    s = Svg(w, h)
    s.rect(0, 0, w, h, rx=h / 2 - 2, fill=s.lin([(0, "#b8ff8a"), (0.5, "#4fd25a"), (1, "#1f9a3a")]))
    s.rect(10, 4, w - 20, 7, rx=3.5, fill="#ffffff", opacity=0.45)
    return s


def claim_button():
    # The upgrade screen's buy button with rounder ends: pale, so the red and blue labels read.
    return screenparts.raised_button(CLAIM_BUTTON, PAY_FACE, PAY_RIM, PAY_LIP, 30, gloss=(18, 9, 0.32, 0.7))


# --- record icons (52x52) ----------------------------------------------------------------------------
def icon_touch():
    s = Svg(*INFO_ICON)
    for r, op in ((20, 0.25), (14, 0.45)):
        s.circle(22, 21.5, r, fill="none", stroke="#4f8ff7", stroke_width=3, opacity=op)
    # A pointing finger pressing the centre of the ripples.
    s.path("M18 18 Q18 12 23 12 Q28 12 28 18 V30 L37 28 Q44 28 44 35 L42 46 Q40 50 35 50 H24 Q19 50 17 45 L12 36 "
           "Q10 31 15 30 L18 32 Z", fill=s.lin([(0, "#ffe8d2"), (1, "#f2c49c")]), stroke="#7a3a1a", stroke_width=2.5,
           stroke_linejoin="round")
    s.line(28, 30, 28, 38, stroke="#7a3a1a", stroke_width=2, stroke_linecap="round")
    s.line(35, 29, 35, 38, stroke="#7a3a1a", stroke_width=2, stroke_linecap="round")
    return s


def icon_items():
    s = Svg(*INFO_ICON)
    for (x, y), colour in zip(((15, 32), (37, 32), (26, 16)), ("#f0524f", "#3f8ff0", "#3fbf5a")):
        s.circle(x, y + 2, 12, fill=darken(colour, 0.4))
        s.circle(x, y, 12, fill=s.rad([(0, lighten(colour, 0.5)), (1, colour)], 0.4, 0.35, 0.7), stroke="#ffffff", stroke_width=2.5)
        s.ellipse(x - 3, y - 5, 5, 2.5, fill="#ffffff", opacity=0.6)
    return s


def icon_steel():
    s = Svg(*INFO_ICON)
    s.polygon([(8, 40), (26, 48), (44, 40), (26, 32)], fill="#5f6b82")
    for k, y in enumerate((34, 26, 18)):
        s.polygon([(8, y), (26, y + 8), (44, y), (26, y - 8)], fill=s.lin([(0, "#f2f5fa"), (1, "#9aa6ba")], 0, 0, 1, 1),
                  stroke="#3a414d", stroke_width=2, stroke_linejoin="round")
        s.polygon([(8, y), (8, y + 5), (26, y + 13), (26, y + 8)], fill="#7d8896", stroke="#3a414d", stroke_width=1.5,
                  stroke_linejoin="round")
        s.polygon([(44, y), (44, y + 5), (26, y + 13), (26, y + 8)], fill="#5f6b82", stroke="#3a414d", stroke_width=1.5,
                  stroke_linejoin="round")
    s.polygon(star_points(40, 10, 7, 3, 4), fill=GOLD)
    return s


def icon_clock():
    s = Svg(*INFO_ICON)
    s.rect(21, 2, 10, 6, rx=2, fill="#2f5fb8")
    s.circle(26, 29, 21, fill="#2f5fb8")
    s.circle(26, 28, 20, fill=s.lin([(0, "#ffffff"), (1, "#cfe2ff")]), stroke="#2f5fb8", stroke_width=3.5)
    for k in range(12):
        a = math.radians(k * 30)
        r0 = 14 if k % 3 else 12
        s.line(26 + r0 * math.cos(a), 28 + r0 * math.sin(a), 26 + 16 * math.cos(a), 28 + 16 * math.sin(a),
               stroke="#56657f", stroke_width=2 if k % 3 else 3, stroke_linecap="round")
    s.line(26, 28, 26, 16, stroke="#1e2a4a", stroke_width=3.5, stroke_linecap="round")
    s.line(26, 28, 35, 32, stroke="#f0524f", stroke_width=3, stroke_linecap="round")
    s.circle(26, 28, 3, fill="#1e2a4a")
    return s


# --- the video button ----------------------------------------------------------------------------------
def video_button():
    w, h = VIDEO_BUTTON
    s = Svg(w, h)
    colour = "#4fc25a"
    s.rect(4, 14, w - 8, h - 14, rx=36, fill=darken(colour, 0.4))
    s.rect(4, 4, w - 8, h - 16, rx=36, fill=s.lin([(0, lighten(colour, 0.35)), (1, colour)]), stroke=darken(colour, 0.3),
           stroke_width=3)
    s.rect(26, 12, w - 52, 28, rx=14, fill="#ffffff", opacity=0.3)
    return s


def icon_video():
    w, h = VIDEO_ICON
    s = Svg(w, h)
    s.rect(4, 12, 68, 54, rx=12, fill="#14532d")
    s.rect(4, 8, 68, 54, rx=12, fill=s.lin([(0, "#ffffff"), (1, "#dff5e3")]), stroke="#14532d", stroke_width=3.5)
    for x in (14, 30, 46, 62):
        s.rect(x - 4, 12, 8, 6, rx=2, fill="#14532d", opacity=0.35)
        s.rect(x - 4, 52, 8, 6, rx=2, fill="#14532d", opacity=0.35)
    s.polygon([(30, 24), (30, 46), (50, 35)], fill="#f0524f", stroke="#8a1c1c", stroke_width=3, stroke_linejoin="round")
    return s


# --- the reward popup ----------------------------------------------------------------------------------
def popup_card():
    w, h = POPUP_CARD
    s = screenparts.popup_frame(POPUP_CARD)
    # The stage the paid items stand on.
    screenparts.showcase(s, 30, 84, w - 60, 330)
    for px, py, r, col in ((62, 120, 10, "#ffffff"), (w - 70, 130, 8, "#fff3b0"), (80, 380, 7, "#fff3b0"),
                           (w - 84, 372, 11, "#ffffff"), (w / 2 - 150, 104, 6, "#ffffff"), (w / 2 + 160, 400, 6, "#ffd24a")):
        s.polygon(star_points(px, py, r, r * 0.3, 4), fill=col)
    return s


def popup_tile():
    w, h = POPUP_TILE
    s = Svg(w, h)
    s.rect(3, 8, w - 6, h - 8, rx=24, fill="#0a1030", opacity=0.45)
    s.rect(3, 3, w - 6, h - 10, rx=24, fill=s.lin([(0, "#ffffff", 0.28), (1, "#ffffff", 0.1)]), stroke="#ffe08a",
           stroke_width=3)
    s.circle(w / 2, 62, 52, fill=s.rad([(0, "#fff6c0", 0.85), (0.6, "#ffd24a", 0.3), (1, "#ffd24a", 0)]))
    return s


def generate(root):
    out = "%s/Achievements" % root
    write(out + "/panel.svg", screenparts.panel(PANEL, HEADER_H, gold_rule=True))
    write(out + "/close.svg", screenparts.close_button(CLOSE))
    write(out + "/trough.svg", screenparts.trough(LIST_W, ROW[1]))
    write(out + "/list_frame.svg", screenparts.list_frame(LIST_W + 20, ROW[1] + 20))
    write(out + "/card.svg", achievement_card())
    write(out + "/reward_tray.svg", reward_tray())
    write(out + "/info_card.svg", info_card())
    write(out + "/info_tile.svg", info_tile())
    write(out + "/stage_glow.svg", screenparts.stage_glow(STAGE_GLOW, 0.95, 0.7, "#ffe98a", 0.4))
    write(out + "/trophy.svg", trophy())
    write(out + "/star.svg", star())
    write(out + "/slot.svg", slot())
    write(out + "/gauge_frame.svg", screenparts.gauge_frame(GAUGE_FRAME, 4))
    write(out + "/gauge_fill.svg", gauge_fill())
    write(out + "/button_claim.svg", claim_button())
    write(out + "/icon_touch.svg", icon_touch())
    write(out + "/icon_items.svg", icon_items())
    write(out + "/icon_steel.svg", icon_steel())
    write(out + "/icon_clock.svg", icon_clock())
    write(out + "/button_video.svg", video_button())
    write(out + "/icon_video.svg", icon_video())
    write(out + "/popup_card.svg", popup_card())
    write(out + "/title_ribbon.svg", screenparts.title_ribbon(TITLE_RIBBON))
    write(out + "/rays.svg", screenparts.golden_rays(RAYS, (0.9, 0.4)))
    write(out + "/popup_tile.svg", popup_tile())
