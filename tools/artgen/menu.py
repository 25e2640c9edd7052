"""The menu screen, its reward popup and the stand-alone reward popup ("Art/Menu/*").

Every picture is drawn at the size the scene shows it (the game has no nine-slice stretching);
tools/templategen/menu_view.py imports the sizes below and places the pictures.
"""
import math

import screenparts
from screenparts import GOLD, NAVY, NAVY_LIGHT
from svgkit import Svg, darken, lighten, star_points, write

# Sizes in canvas pixels; the scene generator imports these.
PANEL = (640, 1000)
HEADER_H = 112
CLOSE = (76, 76)
ROW = (560, 96)            # the sound switch and the exit button
REWARD_ROW = (560, 120)    # rate and share: a title and a line under it
HALF = (272, 96)           # the games-service and store buttons, two to a line
ICON = (60, 60)
SMALL_ICON = (40, 40)
BUBBLE = (340, 60)         # the share reward note that sits on the share button's edge
NOTE_PILL = (360, 34)
POPUP_CARD = (560, 580)
RIBBON = (460, 104)
SLOT = (140, 170)
OK_BUTTON = (260, 96)
PRIZE = (200, 200)

# Button faces: top, bottom, rim.
FACES = {
    "sound": ("#ffffff", "#dce8f7", "#7fa6dc"),
    "rate": ("#ffe27a", "#f5a623", "#c27a0e"),
    "share": ("#7fd4ff", "#2f9be8", "#1f6fb8"),
    "achievements": ("#8ee08a", "#37a845", "#1f7a2e"),
    "leaderboard": ("#c7a2ff", "#7a4fe0", "#5232a8"),
    "quillet": ("#7fe6d6", "#1fae9a", "#14786a"),
    "vantor": ("#ffb07a", "#f0682a", "#b8461a"),
    "exit": ("#ff8a7a", "#e0403a", "#a8281e"),
    "ok": ("#8ee08a", "#37a845", "#1f7a2e"),
}


# --- frames -------------------------------------------------------------------------------------
def panel():
    w, h = PANEL
    s = Svg(w, h)
    s.rect(4, 12, w - 8, h - 12, rx=44, fill="#000000", opacity=0.28)
    s.rect(2, 2, w - 4, h - 10, rx=42, fill=s.lin([(0, "#f4f8fd"), (1, "#dfe8f4")]), stroke="#ffffff", stroke_width=4)
    # The header band, in the colours of the game screen's top bar.
    s.path("M2 44 Q2 2 44 2 H%d Q%d 2 %d 44 V%d H2 Z" % (w - 44, w - 2, w - 2, HEADER_H),
           fill=s.lin([(0, NAVY_LIGHT), (1, NAVY)]))
    s.rect(2, HEADER_H, w - 4, 6, fill="#000000", opacity=0.15)
    s.rect(28, 14, w - 56, 10, rx=5, fill="#ffffff", opacity=0.12)
    # Two gears flank the title, echoing the game screen's menu icon.
    for cx in (w / 2 - 104, w / 2 + 104):
        gear(s, cx, HEADER_H / 2 + 2, 18, "#3c4f85")
    s.rect(2, 2, w - 4, h - 10, rx=42, fill="none", stroke="#b9c8de", stroke_width=4)
    return s


def gear(s, cx, cy, r, colour):
    s.polygon(star_points(cx, cy, r, r * 0.76, 8, rot=-90), fill=colour, stroke_linejoin="round")
    s.circle(cx, cy, r * 0.42, fill=NAVY)


def face_button(size, kind):
    """A raised, glossy button: a darker lip under a gradient face with a light rim."""
    top, bottom, rim = FACES[kind]
    return screenparts.raised_button(size, (top, bottom), rim, darken(rim, 0.25), min(30, size[1] * 0.34),
                                     gloss=(18, 8, 0.3, 0.45))


def bubble():
    """A speech bubble with its tail at the lower right, pointing down at the share button."""
    w, h = BUBBLE
    s = Svg(w, h)
    body = h - 12
    tail = w - 64
    s.rect(2, 4, w - 4, body, rx=body / 2, fill="#a8281e")
    s.rect(2, 2, w - 4, body - 2, rx=(body - 2) / 2, fill=s.lin([(0, "#ff6a5a"), (1, "#e0302a")]), stroke="#ffffff",
           stroke_width=3)
    s.polygon([(tail, body - 1), (tail + 18, body - 1), (tail + 22, h - 1)], fill="#e0302a", stroke="#ffffff",
              stroke_width=3, stroke_linejoin="round")
    s.rect(tail, body - 5, 19, 5, fill="#e0302a")
    s.rect(20, 7, w - 40, 9, rx=4.5, fill="#ffffff", opacity=0.35)
    return s


def note_pill():
    w, h = NOTE_PILL
    s = Svg(w, h)
    s.rect(1, 1, w - 2, h - 2, rx=(h - 2) / 2, fill="#5a3406", opacity=0.28)
    return s


# --- icons (60x60) --------------------------------------------------------------------------------
def icon_sound():
    s = Svg(*ICON)
    s.path("M8 23 H20 L34 10 V50 L20 37 H8 Z", fill=s.lin([(0, "#7fb2ff"), (1, "#2f6fd0")]), stroke="#1e2a4a", stroke_width=3,
           stroke_linejoin="round")
    for r in (10, 19):
        a = math.radians(40)
        x0, y0 = 36 + r * math.cos(-a), 30 + r * math.sin(-a)
        x1, y1 = 36 + r * math.cos(a), 30 + r * math.sin(a)
        s.path("M%.1f %.1f A%d %d 0 0 1 %.1f %.1f" % (x0, y0, r, r, x1, y1), fill="none", stroke="#1e2a4a", stroke_width=4,
               stroke_linecap="round")
    s.rect(11, 26, 8, 4, rx=2, fill="#ffffff", opacity=0.5)
    return s


def icon_sound_off():
    """The same speaker with a cross where its waves were: the sound is off."""
    s = Svg(*ICON)
    s.path("M8 23 H20 L34 10 V50 L20 37 H8 Z", fill=s.lin([(0, "#c9cfdb"), (1, "#7d8596")]), stroke="#1e2a4a", stroke_width=3,
           stroke_linejoin="round")
    for x0, y0, x1, y1 in ((40, 22, 54, 38), (54, 22, 40, 38)):
        s.path("M%d %d L%d %d" % (x0, y0, x1, y1), fill="none", stroke="#c0392b", stroke_width=5, stroke_linecap="round")
    s.rect(11, 26, 8, 4, rx=2, fill="#ffffff", opacity=0.5)
    return s


def icon_star():
    s = Svg(*ICON)
    # A white disc lifts the golden star off the golden button.
    s.circle(30, 31, 28, fill="#a8640c", opacity=0.35)
    s.circle(30, 30, 27, fill=s.lin([(0, "#ffffff"), (1, "#fff0c8")]), stroke="#c27a0e", stroke_width=2.5)
    s.polygon(star_points(30, 33, 21, 9.5), fill="#a8640c")
    s.polygon(star_points(30, 31, 21, 9.5), fill=s.lin([(0, "#ffe27a"), (1, "#f08a10")]), stroke="#8a5410",
              stroke_width=2.5, stroke_linejoin="round")
    s.polygon(star_points(27, 26, 6, 2.6), fill="#ffffff", opacity=0.85)
    return s


def icon_share():
    s = Svg(*ICON)
    nodes = ((44, 14), (16, 30), (44, 46))
    for a, b in ((0, 1), (1, 2)):
        s.line(nodes[a][0], nodes[a][1], nodes[b][0], nodes[b][1], stroke="#0f3f7a", stroke_width=9, stroke_linecap="round")
        s.line(nodes[a][0], nodes[a][1], nodes[b][0], nodes[b][1], stroke="#ffffff", stroke_width=4, stroke_linecap="round")
    for x, y in nodes:
        s.circle(x, y, 10, fill=s.lin([(0, "#ffffff"), (1, "#cfe6ff")]), stroke="#0f3f7a", stroke_width=3)
    return s


def icon_leaderboard():
    s = Svg(*ICON)
    for x, top, colour, label in ((4, 26, "#cfd6e0", 2), (21, 12, GOLD, 1), (38, 34, "#e8a060", 3)):
        s.rect(x, top, 18, 54 - top, rx=3, fill=s.lin([(0, lighten(colour, 0.35)), (1, colour)]), stroke="#2e2a50",
               stroke_width=2.5)
        for k in range(label):
            s.circle(x + 9, top + 8 + k * 7, 2.4, fill="#2e2a50")
    s.rect(2, 52, 56, 5, rx=2.5, fill="#2e2a50")
    s.polygon(star_points(30, 7.5, 6, 2.6), fill="#ffffff", stroke="#2e2a50", stroke_width=1.5)
    return s


def icon_store():
    s = Svg(*ICON)
    s.path("M20 20 V15 Q20 6 30 6 Q40 6 40 15 V20", fill="none", stroke="#0e4a40", stroke_width=4, stroke_linecap="round")
    s.path("M9 20 H51 L47 54 H13 Z", fill=s.lin([(0, "#ffffff"), (1, "#cfeee8")]), stroke="#0e4a40", stroke_width=3,
           stroke_linejoin="round")
    s.polygon([(24, 28), (24, 46), (40, 37)], fill="#1fae9a", stroke="#0e4a40", stroke_width=2.5, stroke_linejoin="round")
    return s


def icon_gamepad():
    s = Svg(*ICON)
    s.path("M14 18 H46 Q58 18 58 34 Q58 50 48 50 Q42 50 38 42 H22 Q18 50 12 50 Q2 50 2 34 Q2 18 14 18 Z",
           fill=s.lin([(0, "#ffffff"), (1, "#ffd8c0")]), stroke="#6a2410", stroke_width=3, stroke_linejoin="round")
    s.rect(12, 29, 14, 5, rx=1.5, fill="#6a2410")
    s.rect(16.5, 24.5, 5, 14, rx=1.5, fill="#6a2410")
    s.circle(41, 27, 3.8, fill="#f0524f")
    s.circle(48, 34, 3.8, fill="#4f8ff7")
    s.circle(41, 40, 3.8, fill="#4fc25a")
    return s


def icon_exit():
    s = Svg(*ICON)
    s.rect(8, 6, 30, 48, rx=4, fill=s.lin([(0, "#c88a52"), (1, "#8a5228")]), stroke="#4a2410", stroke_width=3)
    s.rect(13, 11, 20, 38, rx=2, fill="#6a3a18")
    s.circle(28, 31, 2.6, fill=GOLD)
    s.path("M30 30 H52 M44 21 L53 30 L44 39", fill="none", stroke="#4a2410", stroke_width=9, stroke_linecap="round",
           stroke_linejoin="round")
    s.path("M30 30 H52 M44 21 L53 30 L44 39", fill="none", stroke="#ffffff", stroke_width=4.5, stroke_linecap="round",
           stroke_linejoin="round")
    return s


def icon_trophy():
    s = Svg(*ICON)
    gold = s.lin([(0, "#fff6c0"), (1, "#e0a020")])
    for sx in (-1, 1):
        s.path("M%d 13 q%d 0 %d 11 q0 11 %d 13" % (30 + sx * 17, sx * 11, sx * 11, -sx * 13), fill="none", stroke="#a8700c",
               stroke_width=4.5, stroke_linecap="round")
    s.path("M13 7 H47 V20 Q47 39 30 41 Q13 39 13 20 Z", fill=gold, stroke="#7a5410", stroke_width=3, stroke_linejoin="round")
    s.rect(26, 39, 8, 9, fill="#e0a020", stroke="#7a5410", stroke_width=2.5)
    s.rect(15, 48, 30, 8, rx=3, fill="#8a5a2a", stroke="#4a2a10", stroke_width=2.5)
    s.polygon(star_points(30, 22, 8.5, 3.6), fill="#ffffff", opacity=0.85)
    return s


# --- reward popups -------------------------------------------------------------------------------
def popup_card():
    w, h = POPUP_CARD
    s = screenparts.popup_frame(POPUP_CARD)
    # Soft rays behind the prize row.
    screenparts.ray_fan(s, w / 2, h * 0.5, 250, 12, 14, squash=0.6, fill="#ffe9a8", opacity=0.3)
    return s


def ribbon():
    w, h = RIBBON
    s = Svg(w, h)
    tail = 52
    mid = (30 + h - 8) / 2
    for edge, inward in ((2, 1), (w - 2, -1)):  # 2: the outline's half width stays on the canvas
        s.polygon([(edge, 30), (edge + inward * tail, 30), (edge + inward * tail, h - 8), (edge, h - 8),
                   (edge + inward * 18, mid)], fill="#a8281e", stroke="#7a1010", stroke_width=2.5, stroke_linejoin="round")
    s.rect(tail - 12, 6, w - 2 * tail + 24, h - 26, rx=14, fill=s.lin([(0, "#ff7a6a"), (1, "#d0302a")]), stroke="#7a1010",
           stroke_width=3)
    s.rect(tail + 4, 12, w - 2 * tail - 8, 14, rx=7, fill="#ffffff", opacity=0.3)
    return s


def slot():
    w, h = SLOT
    s = Svg(w, h)
    s.rect(3, 8, w - 6, h - 8, rx=24, fill="#1e2a4a", opacity=0.2)
    s.rect(3, 3, w - 6, h - 10, rx=24, fill=s.lin([(0, "#ffffff"), (1, "#e3ecf8")]), stroke="#b9c8de", stroke_width=3)
    s.circle(w / 2, 62, 50, fill=s.rad([(0, "#fff6c0", 0.9), (1, "#fff6c0", 0)]))
    return s


def prize():
    """A gift box with a golden glow, the picture of the stand-alone reward popup."""
    w, h = PRIZE
    s = Svg(w, h)
    s.circle(100, 100, 98, fill=s.rad([(0, "#fff6c0", 0.95), (0.6, GOLD, 0.35), (1, GOLD, 0)]))
    s.rect(42, 86, 116, 86, rx=10, fill=s.lin([(0, "#7fd0ff"), (1, "#2f7fd8")]), stroke="#163a7a", stroke_width=4)
    s.rect(34, 66, 132, 30, rx=8, fill=s.lin([(0, "#a8e0ff"), (1, "#4f9ff0")]), stroke="#163a7a", stroke_width=4)
    s.rect(90, 66, 20, 106, fill=s.lin([(0, "#ff8a7a"), (1, "#d0302a")]), stroke="#7a1010", stroke_width=3)
    for sx in (-1, 1):
        s.path("M100 64 Q%d 30 %d 48 Q%d 62 100 64 Z" % (100 + sx * 44, 100 + sx * 30, 100 + sx * 14),
               fill="#f0524f", stroke="#7a1010", stroke_width=3, stroke_linejoin="round")
    s.circle(100, 62, 9, fill="#ff6a5a", stroke="#7a1010", stroke_width=3)
    for x, y, r in ((30, 40, 9), (172, 52, 7), (160, 160, 6)):
        s.polygon(star_points(x, y, r, r * 0.4, 4, rot=0), fill="#ffffff")
    return s


def generate(root):
    out = "%s/Menu" % root
    write(out + "/panel.svg", panel())
    # Smaller than the other screens' close button, with a thinner cross.
    write(out + "/close.svg", screenparts.close_button(CLOSE, arm=13, strokes=(10, 6), shine=(18, 20, 7)))
    write(out + "/button_sound.svg", face_button(ROW, "sound"))
    write(out + "/button_exit.svg", face_button(ROW, "exit"))
    write(out + "/button_rate.svg", face_button(REWARD_ROW, "rate"))
    write(out + "/button_share.svg", face_button(REWARD_ROW, "share"))
    for kind in ("achievements", "leaderboard", "quillet", "vantor"):
        write("%s/button_%s.svg" % (out, kind), face_button(HALF, kind))
    write(out + "/button_ok.svg", face_button(OK_BUTTON, "ok"))
    write(out + "/bubble.svg", bubble())
    write(out + "/note_pill.svg", note_pill())
    for name, icon in (("sound", icon_sound), ("sound_off", icon_sound_off), ("star", icon_star), ("share", icon_share), ("trophy", icon_trophy),
                       ("leaderboard", icon_leaderboard), ("store", icon_store), ("gamepad", icon_gamepad),
                       ("exit", icon_exit)):
        write("%s/icon_%s.svg" % (out, name), icon())
    write(out + "/popup_card.svg", popup_card())
    write(out + "/ribbon.svg", ribbon())
    write(out + "/slot.svg", slot())
    write(out + "/prize.svg", prize())
