"""Pieces the game's screens share: the panel with its navy header band, the round close button,
the list's trough and frame, light cards with a stage, raised buttons, gauge frames, and the
reward popups' golden frame, showcase, title ribbon and rays.

Each screen module draws them at its own sizes; what differs between screens is a parameter.
"""
import math

from svgkit import Svg

NAVY = "#1e2a4a"
NAVY_LIGHT = "#2f4070"
GOLD = "#ffd24a"
# The pale gold of the buttons that buy or claim (face top and bottom, rim, lip): light enough
# for the colour set's red, near-black and blue labels.
PAY_FACE = ("#fffdf2", "#ffe596")
PAY_RIM = "#d9a520"
PAY_LIP = "#a8700c"


# --- frames ------------------------------------------------------------------------------------
def panel(size, header_h, gold_rule=False):
    """A light panel under a navy header band, in the colours of the game screen's top bar;
    `gold_rule` lines the band's foot with gold."""
    w, h = size
    s = Svg(w, h)
    s.rect(4, 10, w - 8, h - 10, rx=40, fill="#000000", opacity=0.25)
    s.rect(2, 2, w - 4, h - 8, rx=38, fill=s.lin([(0, "#eef4fc"), (1, "#dce6f3")]), stroke="#ffffff", stroke_width=4)
    s.path("M2 40 Q2 2 40 2 H%d Q%d 2 %d 40 V%d H2 Z" % (w - 40, w - 2, w - 2, header_h),
           fill=s.lin([(0, NAVY_LIGHT), (1, NAVY)]))
    if gold_rule:
        s.rect(2, header_h, w - 4, 5, fill="#e0a020")
        s.rect(2, header_h + 5, w - 4, 5, fill="#000000", opacity=0.12)
    else:
        s.rect(2, header_h, w - 4, 6, fill="#000000", opacity=0.15)
    s.rect(24, 14, w - 48, 10, rx=5, fill="#ffffff", opacity=0.12)
    s.rect(2, 2, w - 4, h - 8, rx=38, fill="none", stroke="#b9c8de", stroke_width=4)
    return s


def close_button(size, arm=15, strokes=(11, 7), shine=(20, 22, 8)):
    """A red disc with a white cross; `shine` is the gloss's height above the centre and its radii."""
    w, h = size
    s = Svg(w, h)
    c = w / 2
    s.circle(c, c + 3, c - 4, fill="#8a1c1c")
    s.circle(c, c, c - 4, fill=s.lin([(0, "#ff8a7a"), (1, "#e0403a")]), stroke="#ffffff", stroke_width=4)
    s.ellipse(c, c - shine[0], shine[1], shine[2], fill="#ffffff", opacity=0.35)
    for sx in (-1, 1):
        for colour, width in zip(("#7a1010", "#ffffff"), strokes):
            s.line(c - arm, c - arm * sx, c + arm, c + arm * sx, stroke=colour, stroke_width=width, stroke_linecap="round")
    return s


def trough(w, h):
    """The sunken strip a scrolling list slides over."""
    s = Svg(w, h)
    s.rect(0, 0, w, h, rx=22, fill=s.lin([(0, "#c9d7ea"), (1, "#d8e3f1")]))
    s.rect(0, 0, w, 10, rx=5, fill="#000000", opacity=0.08)
    return s


def list_frame(w, h):
    s = Svg(w, h)
    s.rect(2, 2, w - 4, h - 4, rx=28, fill="#ffffff", stroke="#b9c8de", stroke_width=4)
    return s


def staged_card(size, stage, stage_colours, rule):
    """A white card whose top `stage` pixels are a tinted stage, ruled off at its foot."""
    w, h = size
    s = Svg(w, h)
    s.rect(3, 8, w - 6, h - 8, rx=20, fill="#0f1730", opacity=0.18)
    s.rect(3, 3, w - 6, h - 9, rx=20, fill="#ffffff", stroke="#a9bcd8", stroke_width=3)
    s.path("M6 23 Q6 6 23 6 H%s Q%s 6 %s 23 V%s H6 Z" % (w - 23, w - 6, w - 6, stage),
           fill=s.lin([(0, stage_colours[0]), (1, stage_colours[1])]))
    s.rect(6, stage - 2, w - 12, 3, fill=rule)
    return s


def raised_button(size, face, rim, lip, radius, gloss=(16, 9, 0.32, 0.7)):
    """A button face over a darker lip, glossed at the top. `gloss` is the shine's inset from the
    sides, its top, its height as a share of the face and its opacity."""
    w, h = size
    inset, top, share, opacity = gloss
    s = Svg(w, h)
    s.rect(3, 10, w - 6, h - 10, rx=radius, fill=lip)
    s.rect(3, 3, w - 6, h - 11, rx=radius, fill=s.lin([(0, face[0]), (1, face[1])]), stroke=rim, stroke_width=3)
    s.rect(inset, top, w - 2 * inset, (h - 11) * share, rx=(h - 11) * share / 2, fill="#ffffff", opacity=opacity)
    return s


def gauge_frame(size, inset):
    """A dark pill with a white rim; the fill sits `inset` pixels inside it."""
    w, h = size
    s = Svg(w, h)
    s.rect(1.5, 1.5, w - 3, h - 3, rx=(h - 3) / 2, fill="#2e3550", stroke="#ffffff", stroke_width=3)
    s.rect(inset, inset, w - 2 * inset, h - 2 * inset, rx=(h - 2 * inset) / 2, fill="#151a2c")
    return s


def stage_glow(size, ray_opacity, disc_share, disc_colour, disc_opacity, floor=False):
    """The light behind a card's subject: twelve white rays, a warm disc `disc_share` of the
    radius wide, and with `floor` a soft shadow under it."""
    w, h = size
    s = Svg(w, h)
    c = w / 2
    ray_fan(s, c, c, c, 12, 13, fill=s.rad([(0, "#ffffff", ray_opacity), (1, "#ffffff", 0)], c, c, c, user=True))
    s.circle(c, c, c * disc_share, fill=s.rad([(0, "#fffbe0", 0.95), (0.55, disc_colour, disc_opacity), (1, disc_colour, 0)]))
    if floor:
        s.ellipse(c, h - 22, c * 0.62, 10, fill="#8aa6cc", opacity=0.35)
    return s


# --- reward popups -------------------------------------------------------------------------------
def popup_frame(size):
    """The popup card: white, with a golden rim and a pale gold line inside it."""
    w, h = size
    s = Svg(w, h)
    s.rect(4, 12, w - 8, h - 12, rx=40, fill="#000000", opacity=0.3)
    s.rect(3, 3, w - 6, h - 12, rx=38, fill=s.lin([(0, "#ffffff"), (1, "#e6eef9")]), stroke=GOLD, stroke_width=6)
    s.rect(14, 14, w - 28, h - 34, rx=30, fill="none", stroke="#ffe9a8", stroke_width=3)
    return s


def showcase(s, x, y, w, h):
    """A deep blue stage in a gold border, where the prize is shown."""
    s.rect(x - 4, y - 4, w + 8, h + 8, rx=30, fill="#c9a43a")
    s.rect(x, y, w, h, rx=26, fill=s.rad([(0, "#4f7fe0"), (0.6, "#2a3f86"), (1, "#16204a")], 0.5, 0.5, 0.7))


def title_ribbon(size):
    """A red banner with folded tails, for a popup's title."""
    w, h = size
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


def ray_fan(s, cx, cy, r, count, width, squash=1, **paint):
    """`count` thin wedges of `width` degrees around (cx, cy), reaching `r` (times `squash` in y)."""
    step = 360 / count
    for k in range(count):
        a0 = math.radians(k * step)
        a1 = math.radians(k * step + width)
        s.polygon([(cx, cy), (cx + r * math.cos(a0), cy + r * squash * math.sin(a0)),
                   (cx + r * math.cos(a1), cy + r * squash * math.sin(a1))], **paint)


def golden_rays(size, strength):
    """Sixteen golden rays fading out from the centre; `strength` is the opacity at the centre and
    half way out."""
    w, h = size
    s = Svg(w, h)
    c = w / 2
    fade = s.rad([(0, "#fff6c0", strength[0]), (0.55, GOLD, strength[1]), (1, GOLD, 0)], c, c, c * 0.82, user=True)
    ray_fan(s, c, c, c, 16, 10, fill=fade)
    return s
