"""The achievements screen: its panel, the record card, the achievement cards with their trophy,
stars, reward slots and gauge, the claim and video buttons, and the reward popup.

Every picture is drawn at the size the scene shows it, so the sizes below are shared with
tools/templategen/achievements_view.py, which places them. The stars are drawn near white: the
scene tints the unclaimed ones grey and the code tints the claimed ones with the colour set's sky.
The claim button is pale so that both its red label and the blue "finished" label read on it.
"""
import math

from svgkit import Svg, darken, lighten, star_points, write

NAVY = "#1e2a4a"
NAVY_LIGHT = "#2f4070"
GOLD = "#ffd24a"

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
def panel():
    w, h = PANEL
    s = Svg(w, h)
    s.rect(4, 10, w - 8, h - 10, rx=40, fill="#000000", opacity=0.25)
    s.rect(2, 2, w - 4, h - 8, rx=38, fill=s.lin([(0, "#eef4fc"), (1, "#dce6f3")]), stroke="#ffffff", stroke_width=4)
    # The header band, in the colours of the game screen's top bar, with a gold rule under it.
    s.path("M2 40 Q2 2 40 2 H%d Q%d 2 %d 40 V%d H2 Z" % (w - 40, w - 2, w - 2, HEADER_H),
           fill=s.lin([(0, NAVY_LIGHT), (1, NAVY)]))
    s.rect(2, HEADER_H, w - 4, 5, fill="#e0a020")
    s.rect(2, HEADER_H + 5, w - 4, 5, fill="#000000", opacity=0.12)
    s.rect(24, 14, w - 48, 10, rx=5, fill="#ffffff", opacity=0.12)
    s.rect(2, 2, w - 4, h - 8, rx=38, fill="none", stroke="#b9c8de", stroke_width=4)
    return s


def close_button():
    w, h = CLOSE
    s = Svg(w, h)
    c = w / 2
    s.circle(c, c + 3, c - 4, fill="#8a1c1c")
    s.circle(c, c, c - 4, fill=s.lin([(0, "#ff8a7a"), (1, "#e0403a")]), stroke="#ffffff", stroke_width=4)
    s.ellipse(c, c - 20, 22, 8, fill="#ffffff", opacity=0.35)
    arm = 15
    for sx in (-1, 1):
        s.line(c - arm, c - arm * sx, c + arm, c + arm * sx, stroke="#7a1010", stroke_width=11, stroke_linecap="round")
        s.line(c - arm, c - arm * sx, c + arm, c + arm * sx, stroke="#ffffff", stroke_width=7, stroke_linecap="round")
    return s


def trough(w, h):
    s = Svg(w, h)
    s.rect(0, 0, w, h, rx=22, fill=s.lin([(0, "#c9d7ea"), (1, "#d8e3f1")]))
    s.rect(0, 0, w, 10, rx=5, fill="#000000", opacity=0.08)
    return s


def list_frame(w, h):
    s = Svg(w, h)
    s.rect(2, 2, w - 4, h - 4, rx=28, fill="#ffffff", stroke="#b9c8de", stroke_width=4)
    return s


# --- cards -----------------------------------------------------------------------------------------
def achievement_card():
    w, h = card_size()
    s = Svg(w, h)
    stage = h * STAGE_SHARE
    s.rect(3, 8, w - 6, h - 8, rx=20, fill="#0f1730", opacity=0.18)
    s.rect(3, 3, w - 6, h - 9, rx=20, fill="#ffffff", stroke="#a9bcd8", stroke_width=3)
    s.path("M6 23 Q6 6 23 6 H%s Q%s 6 %s 23 V%s H6 Z" % (w - 23, w - 6, w - 6, stage),
           fill=s.lin([(0, "#fff2c8"), (1, "#fffaf0")]))
    s.rect(6, stage - 2, w - 12, 3, fill="#ecd7a0")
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


def stage_glow():
    w, h = STAGE_GLOW
    s = Svg(w, h)
    c = w / 2
    for k in range(12):
        a0 = math.radians(k * 30)
        a1 = math.radians(k * 30 + 13)
        s.polygon([(c, c), (c + c * math.cos(a0), c + c * math.sin(a0)), (c + c * math.cos(a1), c + c * math.sin(a1))],
                  fill=s.rad([(0, "#ffffff", 0.95), (1, "#ffffff", 0)], c, c, c, user=True))
    s.circle(c, c, c * 0.7, fill=s.rad([(0, "#fffbe0", 0.95), (0.55, "#ffe98a", 0.4), (1, "#ffe98a", 0)]))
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


def gauge_frame():
    w, h = GAUGE_FRAME
    s = Svg(w, h)
    s.rect(1.5, 1.5, w - 3, h - 3, rx=(h - 3) / 2, fill="#2e3550", stroke="#ffffff", stroke_width=3)
    s.rect(4, 4, w - 8, h - 8, rx=(h - 8) / 2, fill="#151a2c")
    return s


def gauge_fill():
    w, h = GAUGE_FILL
    s = Svg(w, h)
    s.rect(0, 0, w, h, rx=h / 2 - 2, fill=s.lin([(0, "#b8ff8a"), (0.5, "#4fd25a"), (1, "#1f9a3a")]))
    s.rect(10, 4, w - 20, 7, rx=3.5, fill="#ffffff", opacity=0.45)
    return s


def claim_button():
    w, h = CLAIM_BUTTON
    s = Svg(w, h)
    r = 30
    s.rect(3, 10, w - 6, h - 10, rx=r, fill="#a8700c")
    s.rect(3, 3, w - 6, h - 11, rx=r, fill=s.lin([(0, "#fffdf2"), (1, "#ffe596")]), stroke="#d9a520", stroke_width=3)
    s.rect(18, 9, w - 36, (h - 11) * 0.32, rx=(h - 11) * 0.16, fill="#ffffff", opacity=0.7)
    return s


# --- record icons (52x52) ----------------------------------------------------------------------------
def icon_touch():
    s = Svg(*INFO_ICON)
    for r, op in ((22, 0.25), (15, 0.45)):
        s.circle(22, 18, r, fill="none", stroke="#4f8ff7", stroke_width=3, opacity=op)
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
    s = Svg(w, h)
    s.rect(4, 12, w - 8, h - 12, rx=40, fill="#000000", opacity=0.3)
    s.rect(3, 3, w - 6, h - 12, rx=38, fill=s.lin([(0, "#ffffff"), (1, "#e6eef9")]), stroke=GOLD, stroke_width=6)
    s.rect(14, 14, w - 28, h - 34, rx=30, fill="none", stroke="#ffe9a8", stroke_width=3)
    # The stage the paid items stand on.
    x, y, sw, sh = 30, 84, w - 60, 330
    s.rect(x - 4, y - 4, sw + 8, sh + 8, rx=30, fill="#c9a43a")
    s.rect(x, y, sw, sh, rx=26, fill=s.rad([(0, "#4f7fe0"), (0.6, "#2a3f86"), (1, "#16204a")], 0.5, 0.5, 0.7))
    for px, py, r, col in ((62, 120, 10, "#ffffff"), (w - 70, 130, 8, "#fff3b0"), (80, 380, 7, "#fff3b0"),
                           (w - 84, 372, 11, "#ffffff"), (w / 2 - 150, 104, 6, "#ffffff"), (w / 2 + 160, 400, 6, "#ffd24a")):
        s.polygon(star_points(px, py, r, r * 0.3, 4), fill=col)
    return s


def title_ribbon():
    w, h = TITLE_RIBBON
    s = Svg(w, h)
    body = s.lin([(0, "#ff8a7a"), (1, "#d8342f")])
    for sx in (0, 1):
        x0 = 0 if sx == 0 else w
        d = 1 if sx == 0 else -1
        s.polygon([(x0, 34), (x0 + d * 70, 34), (x0 + d * 70, h - 6), (x0, h - 6), (x0 + d * 24, (34 + h - 6) / 2)],
                  fill="#9c1f2a")
        s.polygon([(x0 + d * 50, h - 6), (x0 + d * 70, h - 6), (x0 + d * 70, h - 22)], fill="#5a0e14")
    s.rect(50, 8, w - 100, h - 30, rx=18, fill=body, stroke="#ffffff", stroke_width=4)
    s.rect(66, 14, w - 132, 16, rx=8, fill="#ffffff", opacity=0.35)
    return s


def rays():
    w, h = RAYS
    s = Svg(w, h)
    c = w / 2
    fade = s.rad([(0, "#fff6c0", 0.9), (0.55, "#ffd24a", 0.4), (1, "#ffd24a", 0)], c, c, c * 0.82, user=True)
    for k in range(16):
        a0 = math.radians(k * 22.5)
        a1 = math.radians(k * 22.5 + 10)
        s.polygon([(c, c), (c + c * math.cos(a0), c + c * math.sin(a0)), (c + c * math.cos(a1), c + c * math.sin(a1))],
                  fill=fade)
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
    write(out + "/panel.svg", panel())
    write(out + "/close.svg", close_button())
    write(out + "/trough.svg", trough(LIST_W, ROW[1]))
    write(out + "/list_frame.svg", list_frame(LIST_W + 20, ROW[1] + 20))
    write(out + "/card.svg", achievement_card())
    write(out + "/reward_tray.svg", reward_tray())
    write(out + "/info_card.svg", info_card())
    write(out + "/info_tile.svg", info_tile())
    write(out + "/stage_glow.svg", stage_glow())
    write(out + "/trophy.svg", trophy())
    write(out + "/star.svg", star())
    write(out + "/slot.svg", slot())
    write(out + "/gauge_frame.svg", gauge_frame())
    write(out + "/gauge_fill.svg", gauge_fill())
    write(out + "/button_claim.svg", claim_button())
    write(out + "/icon_touch.svg", icon_touch())
    write(out + "/icon_items.svg", icon_items())
    write(out + "/icon_steel.svg", icon_steel())
    write(out + "/icon_clock.svg", icon_clock())
    write(out + "/button_video.svg", video_button())
    write(out + "/icon_video.svg", icon_video())
    write(out + "/popup_card.svg", popup_card())
    write(out + "/title_ribbon.svg", title_ribbon())
    write(out + "/rays.svg", rays())
    write(out + "/popup_tile.svg", popup_tile())
