"""Items, the touch effect, interface pieces and the logo screen art."""
import math

from svgkit import Svg, darken, lighten, mix, star_points, regular_points, write

NAVY = "#1e2a4a"


# --- items ---------------------------------------------------------------------------------------
def item_badge(s, colour):
    s.circle(48, 50, 42, fill=darken(colour, 0.45))
    s.circle(48, 47, 42, fill=s.rad([(0, lighten(colour, 0.45)), (0.7, colour), (1, darken(colour, 0.2))], 0.4, 0.3, 0.75),
             stroke="#ffffff", stroke_width=4)
    s.ellipse(40, 24, 22, 9, fill="#ffffff", opacity=0.35)


def item_power():
    s = Svg(96, 96)
    item_badge(s, "#f0524f")
    s.path("M34 78 C20 64 26 48 36 40 C36 50 42 52 44 50 C40 36 50 22 62 16 C58 30 72 38 72 54 C72 68 62 78 48 80 Z",
           fill=s.lin([(0, "#fff1a0"), (0.5, "#ffb02e"), (1, "#ff6a2a")]), stroke="#8a1c0a", stroke_width=2.5, stroke_linejoin="round")
    # A small fist in front of the flame.
    s.rect(32, 50, 34, 26, rx=9, fill="#ffe0c8", stroke="#7a2a1a", stroke_width=2.5)
    for k in range(3):
        s.line(40 + k * 8, 51, 40 + k * 8, 60, stroke="#7a2a1a", stroke_width=2, stroke_linecap="round")
    s.rect(30, 62, 20, 10, rx=5, fill="#ffd0b0", stroke="#7a2a1a", stroke_width=2.5)
    return s


def item_speed():
    s = Svg(96, 96)
    item_badge(s, "#3f8ff0")
    s.polygon([(56, 12), (26, 54), (46, 54), (38, 86), (72, 40), (52, 40), (62, 12)], fill=s.lin([(0, "#ffffff"), (1, "#ffe066")]),
              stroke="#1a3f8a", stroke_width=3, stroke_linejoin="round")
    return s


def item_mega():
    s = Svg(96, 96)
    item_badge(s, "#3fbf5a")
    s.polygon(star_points(48, 50, 34, 15), fill=s.lin([(0, "#fff6c0"), (1, "#ffc21f")]), stroke="#7a5410", stroke_width=3,
              stroke_linejoin="round")
    s.polygon(regular_points(48, 50, 12, 6, rot=0), fill=s.rad([(0, "#ffffff"), (0.5, "#7dffb2"), (1, "#16a34a")]),
              stroke="#0e6a30", stroke_width=2)
    return s


def touch():
    s = Svg(120, 120)
    s.circle(60, 60, 56, fill=s.rad([(0, "#ffffff", 0), (0.7, "#ffffff", 0.15), (0.85, "#fff6c0", 0.6), (1, "#ffd24a", 0)]))
    s.circle(60, 60, 44, fill="none", stroke="#ffffff", stroke_width=6, opacity=0.9)
    s.circle(60, 60, 44, fill="none", stroke="#ffd24a", stroke_width=2)
    for k in range(8):
        a = math.radians(k * 45)
        s.line(60 + 24 * math.cos(a), 60 + 24 * math.sin(a), 60 + 34 * math.cos(a), 60 + 34 * math.sin(a), stroke="#ffffff",
               stroke_width=4, stroke_linecap="round")
    return s


# --- interface -------------------------------------------------------------------------------------
def game_bg():
    s = Svg(720, 1280)
    s.rect(0, 0, 720, 1280, fill=s.lin([(0, "#6ec0f2"), (0.5, "#bfe6fb"), (0.62, "#e6f6ff")]))
    s.circle(600, 230, 170, fill=s.rad([(0, "#fffbe0", 0.9), (0.35, "#fff3b0", 0.5), (1, "#fff3b0", 0)]))
    for cx, cy, sc in ((150, 250, 1.0), (470, 420, 0.8), (640, 560, 0.6), (90, 560, 0.7)):
        # Opaque puffs: a group opacity would apply per shape and show the overlaps.
        with s.group(transform="translate(%d %d) scale(%.2f)" % (cx, cy, sc)):
            s.ellipse(0, 6, 90, 30, fill="#dcefff")
            for px, py, pr in ((0, 0, 90), (-30, -20, 36), (22, -28, 44)):
                if pr == 90:
                    s.ellipse(px, py, pr, 30, fill="#f7fbff")
                else:
                    s.circle(px, py, pr, fill="#f7fbff")
    # Far hills and a nearer ridge.
    s.path("M0 760 Q120 640 260 720 T520 690 T720 700 V900 H0 Z", fill="#b5dccb")
    s.path("M0 820 Q160 740 330 800 T720 770 V900 H0 Z", fill="#92c9aa")
    # Workshop yard: a low wall with posts, then the floor.
    s.rect(0, 830, 720, 70, fill=s.lin([(0, "#c9cfd8"), (1, "#9aa3b0")]))
    for x in range(0, 721, 90):
        s.rect(x - 8, 818, 16, 86, rx=4, fill="#7d8796")
        s.circle(x, 830, 4, fill="#c9cfd8")
    s.rect(0, 816, 720, 10, fill="#7d8796")
    s.rect(0, 900, 720, 380, fill=s.lin([(0, "#e8d8bc"), (1, "#c8ac86")]))
    for k, y in enumerate((930, 975, 1030, 1095)):
        s.rect(0, y, 720, 3 + k, fill="#b8996f", opacity=0.5)
    for x in range(-200, 921, 120):
        s.line(360 + (x - 360) * 0.45, 900, x, 1280, stroke="#b8996f", stroke_width=2, opacity=0.4)
    s.rect(0, 1140, 720, 140, fill=NAVY, opacity=0.12)
    return s


def panel():
    s = Svg(600, 800)
    s.rect(10, 16, 580, 780, rx=40, fill="#000000", opacity=0.15)
    s.rect(6, 6, 588, 780, rx=38, fill="#ffffff", stroke="#c9d6e8", stroke_width=6)
    s.rect(20, 20, 560, 752, rx=28, fill="none", stroke="#eef3fa", stroke_width=4)
    return s


def button(colour):
    s = Svg(240, 96)
    s.rect(4, 12, 232, 80, rx=28, fill=darken(colour, 0.35))
    s.rect(4, 4, 232, 80, rx=28, fill=s.lin([(0, lighten(colour, 0.3)), (1, colour)]), stroke=darken(colour, 0.25), stroke_width=3)
    s.rect(22, 12, 196, 22, rx=11, fill="#ffffff", opacity=0.3)
    return s


def switch(on):
    """The automatic-use switch, 240x96 like the buttons: off is a raised grey key with a dark lamp;
    on is pressed in, pale, rimmed and lit in the switch's blue, so the state reads at a glance."""
    s = Svg(240, 96)
    blue = "#2F7BEA"
    lamp_x, drop = 38, (6 if on else 0)
    s.rect(4, 12, 232, 80, rx=28, fill=darken(blue if on else "#a0a8b4", 0.35))
    if on:
        s.rect(4, 4 + drop, 232, 80, rx=28, fill=s.lin([(0, "#ffffff"), (1, "#d6e6ff")]), stroke=blue, stroke_width=5)
        s.circle(lamp_x, 44 + drop, 16, fill=s.rad([(0, blue, 0.55), (1, blue, 0)]))
        s.circle(lamp_x, 44 + drop, 9, fill=s.rad([(0, "#ffffff"), (0.45, "#7fb4ff"), (1, blue)]), stroke=darken(blue, 0.3),
                 stroke_width=2)
    else:
        grey = "#a0a8b4"
        s.rect(4, 4, 232, 80, rx=28, fill=s.lin([(0, lighten(grey, 0.3)), (1, grey)]), stroke=darken(grey, 0.25), stroke_width=3)
        s.rect(22, 12, 196, 22, rx=11, fill="#ffffff", opacity=0.3)
        s.circle(lamp_x, 44, 9, fill=darken(grey, 0.45), stroke=darken(grey, 0.6), stroke_width=2)
    return s


def button_round():
    s = Svg(96, 96)
    s.circle(48, 52, 42, fill="#2f5fb8")
    s.circle(48, 46, 42, fill=s.lin([(0, "#ffffff"), (1, "#dce8f7")]), stroke="#4f8ff7", stroke_width=5)
    s.ellipse(48, 24, 26, 9, fill="#ffffff", opacity=0.8)
    return s


def badge():
    s = Svg(36, 36)
    s.circle(18, 18, 15, fill=s.lin([(0, "#ff7a7a"), (1, "#e02424")]), stroke="#ffffff", stroke_width=3)
    s.ellipse(15, 12, 6, 3, fill="#ffffff", opacity=0.5)
    return s


def gauge_frame():
    s = Svg(400, 36)
    s.rect(1.5, 1.5, 397, 33, rx=16.5, fill="#2e3550", stroke="#ffffff", stroke_width=3)
    s.rect(4, 4, 392, 28, rx=14, fill="#151a2c")
    return s


def gauge_fill():
    s = Svg(392, 28)
    s.rect(0, 0, 392, 28, rx=12, fill=s.lin([(0, "#fff1a0"), (0.5, "#ffb02e"), (1, "#ff6a2a")]))
    s.rect(8, 4, 376, 6, rx=3, fill="#ffffff", opacity=0.45)
    return s


def item_cover():
    s = Svg(96, 96)
    s.circle(48, 48, 46, fill="#0c1020", opacity=0.6)
    return s


def topbar():
    s = Svg(720, 120)
    s.path("M0 0 H720 V92 Q720 112 700 112 H20 Q0 112 0 92 Z", fill=s.lin([(0, NAVY, 0.92), (1, "#2f4070", 0.8)]))
    s.rect(0, 106, 720, 6, fill="#000000", opacity=0.12)
    # The steel pill; the game screen's generator puts the coin and the counter inside it.
    s.rect(140, 28, 440, 60, rx=30, fill="#0f1730", opacity=0.7, stroke="#4f6aa8", stroke_width=3)
    return s


def icon_upgrade():
    s = Svg(64, 64)
    s.polygon([(32, 4), (58, 32), (42, 32), (42, 58), (22, 58), (22, 32), (6, 32)], fill=s.lin([(0, "#9bf28a"), (1, "#2fae3a")]),
              stroke="#165a1e", stroke_width=3.5, stroke_linejoin="round")
    s.polygon([(32, 12), (46, 28), (36, 28), (36, 52), (32, 52)], fill="#ffffff", opacity=0.4)
    return s


def icon_achievements():
    s = Svg(64, 64)
    gold = s.lin([(0, "#fff6c0"), (1, "#e0a020")])
    for sx in (-1, 1):
        s.path("M%d 14 q%d 0 %d 12 q0 12 %d 14" % (32 + sx * 18, sx * 12, sx * 12, -sx * 14), fill="none", stroke="#c08a10", stroke_width=4.5,
               stroke_linecap="round")
    s.path("M14 8 H50 V22 Q50 42 32 44 Q14 42 14 22 Z", fill=gold, stroke="#7a5410", stroke_width=3, stroke_linejoin="round")
    s.rect(28, 42, 8, 10, fill="#e0a020", stroke="#7a5410", stroke_width=2.5)
    s.rect(16, 52, 32, 8, rx=3, fill="#8a5a2a", stroke="#4a2a10", stroke_width=2.5)
    s.polygon(star_points(32, 24, 9, 4), fill="#ffffff", opacity=0.85)
    return s


def icon_menu():
    s = Svg(64, 64)
    s.polygon(star_points(32, 32, 28, 21, 8, rot=-90), fill=s.lin([(0, "#c8d2de"), (1, "#6c7888")]), stroke="#2e333b", stroke_width=3,
              stroke_linejoin="round")
    s.circle(32, 32, 17, fill=s.lin([(0, "#dfe6ee"), (1, "#8a96a6")]), stroke="#2e333b", stroke_width=3)
    s.circle(32, 32, 7, fill="#4f8ff7", stroke="#2e333b", stroke_width=3)
    return s


def icon_steel():
    s = Svg(64, 64)
    s.rect(6, 10, 52, 46, rx=8, fill=s.lin([(0, "#e8edf5"), (0.5, "#a8b4c8"), (1, "#5f6b82")], 0, 0, 1, 1), stroke="#2e333b",
           stroke_width=3)
    s.polygon([(16, 12), (30, 12), (8, 40), (8, 26)], fill="#ffffff", opacity=0.4)
    for x, y in ((15, 19), (49, 19), (15, 47), (49, 47)):
        s.circle(x, y, 3.5, fill="#5f6b82")
    return s


def coin_steel():
    s = Svg(40, 40)
    s.circle(20, 21, 18, fill="#5a6474")
    s.circle(20, 19, 18, fill=s.lin([(0, "#ffffff"), (0.5, "#c8d2de"), (1, "#7d8896")], 0, 0, 1, 1), stroke="#3a414d", stroke_width=2)
    s.circle(20, 19, 12, fill="none", stroke="#8a96a6", stroke_width=2)
    s.polygon(regular_points(20, 19, 7, 6, rot=0), fill="#6c7888", stroke="#3a414d", stroke_width=1.5)
    return s


# --- logo -----------------------------------------------------------------------------------------------
def logo_background():
    s = Svg(720, 1280)
    s.rect(0, 0, 720, 1280, fill=s.lin([(0, "#4f8ff7"), (1, "#7ed0ff")]))
    cx, cy = 360, 560
    for k in range(16):
        a0 = math.radians(k * 22.5)
        a1 = math.radians(k * 22.5 + 11.25)
        r = 1500
        s.polygon([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a1), cy + r * math.sin(a1))],
                  fill="#ffffff", opacity=0.1)
    s.circle(cx, cy, 420, fill=s.rad([(0, "#ffffff", 0.55), (1, "#ffffff", 0)]))
    s.path("M0 1100 Q360 1020 720 1100 V1280 H0 Z", fill="#2f5fb8", opacity=0.5)
    return s


def emblem():
    s = Svg(360, 360)
    s.circle(180, 180, 176, fill=s.rad([(0, "#fff6c0", 0.8), (0.6, "#ffd24a", 0.25), (1, "#ffd24a", 0)]))
    with s.group(transform="rotate(-8 196 170)"):
        s.rect(96, 58, 200, 224, rx=30, fill=s.lin([(0, "#8a96a6"), (1, "#3a414d")], 0, 0, 1, 1), stroke="#1c2028", stroke_width=6)
        s.rect(110, 72, 172, 196, rx=22, fill=s.lin([(0, "#ffffff"), (0.45, "#b9c3cf"), (0.55, "#d4dde6"), (1, "#6c7888")], 0, 0, 1, 1))
        s.polygon([(140, 72), (180, 72), (110, 170), (110, 120)], fill="#ffffff", opacity=0.5)
        for r in (70, 44):
            s.circle(196, 170, r, fill="none", stroke="#5a6878", stroke_width=6, opacity=0.35)
        for x in (122, 270):
            for y in (84, 170, 256):
                s.circle(x, y, 7, fill=s.rad([(0, "#ffffff"), (1, "#5a6878")], 0.35, 0.35, 0.7))
    # The bullet streak curving in from the lower left, and its impact.
    s.path("M14 346 Q54 226 196 166 Q134 296 14 346 Z", fill=s.lin([(0, "#ff6a2a", 0.1), (0.5, "#ff8a3d", 0.8), (1, "#ffd24a")], 0, 1, 1, 0))
    s.path("M40 326 Q86 240 196 170 Q126 280 40 326 Z", fill=s.lin([(0, "#fff6c0", 0.2), (1, "#ffffff")], 0, 1, 1, 0))
    s.polygon(star_points(196, 172, 64, 22, 8), fill="#ffd24a", stroke="#ffffff", stroke_width=5, stroke_linejoin="round")
    s.polygon(star_points(196, 172, 34, 14, 8, rot=-67), fill="#ffffff")
    s.circle(196, 172, 14, fill="#ff6a2a")
    return s


def generate(root):
    write("%s/Item/0.svg" % root, item_power())
    write("%s/Item/1.svg" % root, item_speed())
    write("%s/Item/2.svg" % root, item_mega())
    write("%s/Effect/touch.svg" % root, touch())
    ui = "%s/UI" % root
    write(ui + "/game_bg.svg", game_bg())
    write(ui + "/panel.svg", panel())
    for name, colour in (("blue", "#4f8ff7"), ("red", "#f0524f"), ("green", "#4fc25a"), ("gray", "#a0a8b4")):
        write("%s/button_%s.svg" % (ui, name), button(colour))
    write(ui + "/button_round.svg", button_round())
    write(ui + "/switch_off.svg", switch(False))
    write(ui + "/switch_on.svg", switch(True))
    write(ui + "/badge.svg", badge())
    write(ui + "/gauge_frame.svg", gauge_frame())
    write(ui + "/gauge_fill.svg", gauge_fill())
    write(ui + "/item_cover.svg", item_cover())
    write(ui + "/topbar.svg", topbar())
    write(ui + "/icon_upgrade.svg", icon_upgrade())
    write(ui + "/icon_achievements.svg", icon_achievements())
    write(ui + "/icon_menu.svg", icon_menu())
    write(ui + "/icon_steel.svg", icon_steel())
    write(ui + "/coin_steel.svg", coin_steel())
    write("%s/Logo/background.svg" % root, logo_background())
    write("%s/Logo/emblem.svg" % root, emblem())
