"""The desktop stand-ins of the platform services: the games service's leaderboard and
achievement screens and the rewarded video ("광고").

Every picture is drawn at the size the scene shows it; tools/templategen/service_views.py imports
the sizes below and places the pictures. The panels follow the upgrade screen's look (light
body, navy header band); the video is dark, like a phone's full-screen advert.
"""
import screenparts
from screenparts import GOLD
from svgkit import Svg, darken, lighten, star_points, write

BLUE = "#4f8ff7"

# Sizes in canvas pixels; the scene generator imports these.
HEADER_H = 116
LEADERBOARD_PANEL = (640, 620)
ACHIEVEMENTS_PANEL = (640, 920)
CLOSE = (84, 84)
HEADER_ICON = (64, 64)
LEADERBOARD_ROW = (580, 170)
ACHIEVEMENT_ROW = (580, 120)
ROW_ICON = (96, 96)
SMALL_ROW_ICON = (84, 84)
VALUE_BOX = (140, 54)

VIDEO_FRAME = (660, 420)
VIDEO_RAYS = (380, 380)
VIDEO_PICTURE = (260, 260)
AD_BADGE = (104, 50)
SKIP_BUTTON = (210, 72)
SKIP_ICON = (28, 28)
COUNTDOWN_RING = (150, 150)
PROGRESS_FRAME = (600, 30)
PROGRESS_FILL = (588, 18)


# --- the games service screens ---------------------------------------------------------------
def row_card(size, accent):
    w, h = size
    s = Svg(w, h)
    s.rect(2, 6, w - 4, h - 6, rx=24, fill="#9fb1cc", opacity=0.6)
    s.rect(2, 2, w - 4, h - 8, rx=24, fill=s.lin([(0, "#ffffff"), (1, "#f0f4fa")]), stroke="#c9d6e8", stroke_width=3)
    # A coloured bar along the left edge, beside the icon.
    s.rect(12, 16, 8, h - 40, rx=4, fill=accent)
    return s


def value_box():
    w, h = VALUE_BOX
    s = Svg(w, h)
    s.rect(2, 2, w - 4, h - 4, rx=(h - 4) / 2, fill="#e8eef7", stroke="#c2cfe2", stroke_width=3)
    s.rect(14, 6, w - 28, 10, rx=5, fill="#ffffff", opacity=0.8)
    return s


def podium(size):
    """The leaderboard icon: three steps with a star over the highest."""
    w, h = size
    s = Svg(w, h)
    k = w / 96.0
    with s.group(transform="scale(%.3f)" % k):
        s.circle(48, 50, 44, fill=s.lin([(0, "#dbe8ff"), (1, "#b4cbf2")]), stroke="#ffffff", stroke_width=4)
        steps = ((16, 54, 22, 24, "#b9c3cf"), (37, 40, 22, 38, GOLD), (58, 60, 22, 18, "#d0905a"))
        for x, y, sw, sh, colour in steps:
            s.rect(x, y + 4, sw, sh, rx=3, fill=darken(colour, 0.35))
            s.rect(x, y, sw, sh, rx=3, fill=s.lin([(0, lighten(colour, 0.35)), (1, colour)]), stroke=darken(colour, 0.45),
                   stroke_width=2)
        s.polygon(star_points(48, 26, 12, 5), fill=GOLD, stroke="#7a5410", stroke_width=2, stroke_linejoin="round")
        s.rect(12, 76, 72, 5, rx=2.5, fill="#5f6b82")
    return s


def medal(size, locked):
    w, h = size
    s = Svg(w, h)
    k = w / 96.0
    ribbon = ("#8a96a6", "#6c7888") if locked else ("#f0524f", "#4f8ff7")
    face = [(0, "#eef1f5"), (1, "#9aa3b0")] if locked else [(0, "#fff6c0"), (0.6, GOLD), (1, "#e0a020")]
    rim = "#5f6b82" if locked else "#7a5410"
    with s.group(transform="scale(%.3f)" % k):
        s.polygon([(30, 4), (46, 4), (52, 40), (38, 44)], fill=ribbon[0], stroke=darken(ribbon[0], 0.4), stroke_width=2)
        s.polygon([(66, 4), (50, 4), (44, 40), (58, 44)], fill=ribbon[1], stroke=darken(ribbon[1], 0.4), stroke_width=2)
        s.circle(48, 62, 30, fill=darken(face[-1][1], 0.3))
        s.circle(48, 59, 30, fill=s.lin(face), stroke=rim, stroke_width=3)
        s.circle(48, 59, 21, fill="none", stroke=rim, stroke_width=2, opacity=0.5)
        if locked:
            # A padlock over the medal's face.
            s.path("M38 58 V50 Q38 40 48 40 Q58 40 58 50 V58", fill="none", stroke="#3a414d", stroke_width=5,
                   stroke_linecap="round")
            s.rect(34, 56, 28, 22, rx=5, fill=s.lin([(0, "#6c7888"), (1, "#3a414d")]), stroke="#2e333b", stroke_width=2)
            s.circle(48, 65, 3.5, fill="#dfe6ee")
            s.rect(46.5, 66, 3, 7, rx=1.5, fill="#dfe6ee")
        else:
            s.polygon(star_points(48, 60, 15, 6.5), fill="#ffffff", stroke="#c08a10", stroke_width=2, stroke_linejoin="round")
            s.ellipse(38, 44, 9, 4, fill="#ffffff", opacity=0.6)
    return s


# --- the rewarded video ----------------------------------------------------------------------
def video_background():
    s = Svg(720, 1280)
    s.rect(0, 0, 720, 1280, fill=s.lin([(0, "#0d1222"), (0.5, "#151c33"), (1, "#080b15")]))
    s.circle(360, 510, 520, fill=s.rad([(0, "#2f4070", 0.55), (1, "#2f4070", 0)]))
    # Film-strip perforations along both edges.
    for x in (10, 690):
        s.rect(x, 0, 20, 1280, fill="#000000", opacity=0.35)
        for y in range(14, 1280, 46):
            s.rect(x + 4, y, 12, 22, rx=3, fill="#ffffff", opacity=0.08)
    s.rect(0, 0, 720, 120, fill="#000000", opacity=0.35)
    return s


def video_frame():
    w, h = VIDEO_FRAME
    s = Svg(w, h)
    s.rect(0, 8, w, h - 8, rx=30, fill="#000000", opacity=0.5)
    s.rect(4, 4, w - 8, h - 12, rx=28, fill=s.lin([(0, "#4f8ff7"), (1, "#7ed0ff")]), stroke="#ffffff", stroke_width=6)
    s.path("M10 %d Q%d %d %d %d V%d Q%d %d 38 %d Q10 %d 10 %d Z" % (
        h - 110, w / 2, h - 170, w - 10, h - 110, h - 38, w - 10, h - 14, h - 14, h - 14, h - 38),
        fill="#2f5fb8", opacity=0.55)
    s.rect(24, 16, w - 48, 12, rx=6, fill="#ffffff", opacity=0.25)
    return s


def video_rays():
    w, h = VIDEO_RAYS
    s = Svg(w, h)
    c = w / 2
    r = c - 2
    screenparts.ray_fan(s, c, c, r, 12, 15, fill="#ffffff", opacity=0.22)
    s.circle(c, c, r * 0.55, fill=s.rad([(0, "#ffffff", 0.5), (1, "#ffffff", 0)]))
    return s


def ad_badge():
    w, h = AD_BADGE
    s = Svg(w, h)
    s.rect(2, 5, w - 4, h - 5, rx=12, fill="#a06a00")
    s.rect(2, 2, w - 4, h - 6, rx=12, fill=s.lin([(0, "#ffe27a"), (1, "#ffc21f")]), stroke="#ffffff", stroke_width=2)
    return s


def skip_button():
    w, h = SKIP_BUTTON
    s = Svg(w, h)
    s.rect(2, 6, w - 4, h - 6, rx=(h - 8) / 2, fill="#000000", opacity=0.5)
    s.rect(2, 2, w - 4, h - 8, rx=(h - 8) / 2, fill="#0f1730", opacity=0.85, stroke="#ffffff", stroke_width=3)
    s.rect(20, 8, w - 40, 12, rx=6, fill="#ffffff", opacity=0.12)
    return s


def skip_icon():
    w, h = SKIP_ICON
    s = Svg(w, h)
    s.polygon([(3, 3), (19, 14), (3, 25)], fill="#ffffff")
    s.rect(20, 3, 5, 22, rx=1.5, fill="#ffffff")
    return s


def countdown_ring():
    w, h = COUNTDOWN_RING
    s = Svg(w, h)
    c = w / 2
    s.circle(c, c, c - 2, fill="#0f1730", opacity=0.85)
    s.circle(c, c, c - 10, fill="none", stroke="#2f4070", stroke_width=10)
    s.circle(c, c, c - 10, fill="none", stroke=GOLD, stroke_width=4)
    return s


def progress_fill():
    w, h = PROGRESS_FILL
    s = Svg(w, h)
    s.rect(0, 0, w, h, rx=h / 2, fill=s.lin([(0, "#fff1a0"), (0.5, "#ffb02e"), (1, "#ff6a2a")], 0, 0, 1, 0))
    s.rect(8, 3, w - 16, 5, rx=2.5, fill="#ffffff", opacity=0.45)
    return s


def generate(root):
    out = "%s/Services" % root
    write(out + "/panel_leaderboard.svg", screenparts.panel(LEADERBOARD_PANEL, HEADER_H))
    write(out + "/panel_achievements.svg", screenparts.panel(ACHIEVEMENTS_PANEL, HEADER_H))
    write(out + "/close.svg", screenparts.close_button(CLOSE))
    write(out + "/row_leaderboard.svg", row_card(LEADERBOARD_ROW, BLUE))
    write(out + "/row_achievement.svg", row_card(ACHIEVEMENT_ROW, GOLD))
    write(out + "/value_box.svg", value_box())
    write(out + "/icon_leaderboard.svg", podium(HEADER_ICON))
    write(out + "/icon_achievements.svg", medal(HEADER_ICON, False))
    write(out + "/podium.svg", podium(ROW_ICON))
    write(out + "/medal.svg", medal(SMALL_ROW_ICON, False))
    write(out + "/medal_locked.svg", medal(SMALL_ROW_ICON, True))
    write(out + "/video_bg.svg", video_background())
    write(out + "/video_frame.svg", video_frame())
    write(out + "/video_rays.svg", video_rays())
    write(out + "/ad_badge.svg", ad_badge())
    write(out + "/skip_button.svg", skip_button())
    write(out + "/skip_icon.svg", skip_icon())
    write(out + "/countdown_ring.svg", countdown_ring())
    write(out + "/progress_frame.svg", screenparts.gauge_frame(PROGRESS_FRAME, 6))
    write(out + "/progress_fill.svg", progress_fill())
