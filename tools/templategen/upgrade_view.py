"""The upgrade screen ("Scene/UpgradeView") and the rows of its six lists ("UI/Upgrade/<Kind>").

generate.py calls upgrade_view(root) and row_template(kind, root) after it has written the
look templates, because the preview areas are sized from those templates: each look is measured
(its picture's size, times the scale the code gives the copy) and its area is scaled so that the
largest look of the family fits the card. Sizes of the art come from tools/artgen/upgrade.py,
which draws every picture at the size it is shown here.

Coordinates are canvas pixels, y up, each relative to its parent's centre.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "artgen"))
import upgrade as art  # noqa: E402
from scenekit import INK, OUTLINE, SOFT_INK, WHITE, button, dim, image, node, number, pictures_in, text  # noqa: E402

# The colour set's labels (Scene/ColorTemplete): the code recolours these, the scene starts with them.
RED = "#E5483B"
BLACK = "#2B2B2B"

UPGRADE = "Art/Upgrade/"
COIN = "Art/UI/coin_steel"

TABS = [  # label, row kind, panel title, panel lines
    ("총알", "HeroBulletCostumeContents", "총알 강화", [("TextInfo", "stat_power", "위력 : 10")]),
    ("코스튬", "HeroCostumeContents", "코스튬 강화", [("TextInfo", "stat_speed", "속도 : 3초")]),
    ("무기", "HeroWeaponCostumeContents", "무기 강화", [("TextInfo", "stat_critical", "치명타 : 2")]),
    ("지원무기", "WeaponContents", None, None),
    ("강판", "SteelSheetCostumeContents", "강판 강화", [("TextUpgradeProbaility", "stat_chance", "강화 성공률 : 100")]),
    ("최종병기", "LastWeaponCostumeContents", "최종병기 제작",
     [("TextInfo", "stat_multiplier", "현재 배수 : 영웅 공격력의 20배"),
      ("TextUpgradeProbaility", "stat_chance", "제작 성공률 : 100")]),
]
ROW_KINDS = [kind for _, kind, _, _ in TABS]
SUPPORT_TAB = 3
HIGHLIGHT = "#FFC93C"   # tint of the selected tab's face; the code moves it from tab to tab

# Screen layout: the header's and the tabs' centre lines, the lists' top edge.
HEADER_Y = 566
TAB_Y = 440
TAB_STEP = 113
LIST_TOP = 368
CARD_GAP = 16

picture = pictures_in(UPGRADE)


# ---------------------------------------------------------------------------------------------
# Measuring the looks the previews copy.


def _load(root, path):
    with open(os.path.join(root, path + ".json"), encoding="utf-8") as f:
        return json.load(f)


def _child(tree, name):
    return next(c for c in tree.get("children", []) if c["name"] == name)


def _count(root, folder):
    n = 0
    while os.path.exists(os.path.join(root, folder, "%d.json" % n)):
        n += 1
    return n


def _scaled_size(tree):
    sx, sy = tree.get("scale", [1, 1])[:2]
    return (tree["size"][0] * sx, tree["size"][1] * sy)


def look_sizes(root):
    """The largest picture of each family as the code places it (before the area's own scale)."""
    def largest(folder, child, copy_scale=1.0):
        sizes = []
        for n in range(_count(root, folder)):
            w, h = _scaled_size(_child(_load(root, "%s/%d" % (folder, n)), child))
            sizes.append((w * copy_scale, h * copy_scale))
        return (max(w for w, _ in sizes), max(h for _, h in sizes))

    weapons = []
    for name in sorted(os.listdir(os.path.join(root, "Weapon"))):
        weapons.append(_scaled_size(_child(_load(root, "Weapon/" + name[:-5]), "ImageWeapon")))
    return {
        "HeroBulletCostumeContents": largest("HeroBullet", "ImageBullet"),
        "HeroCostumeContents": largest("HeroCostume", "ImageCostume"),
        "HeroWeaponCostumeContents": largest("HeroWeapon", "ImageWeapon"),
        # The code scales steel sheet and last weapon copies to 0.65 itself.
        "SteelSheetCostumeContents": largest("SteelSheet", "ImageSheet", 0.65),
        "LastWeaponCostumeContents": largest("LastWeapon", "ImageLastWeapon", 0.65),
        "WeaponContents": (max(w for w, _ in weapons), max(h for _, h in weapons)),
    }


def fit_scale(look, box, most):
    """The area scale that fits the look in the box, never above `most` (a tiny bullet would balloon)."""
    return round(min(box[0] / look[0], box[1] / look[1], most), 2)


# Boxes the previews fit in: a row card's stage, and a popup's showcase. Bullets are tiny,
# so their areas are capped lower than the box would allow.
ROW_STAGE = (176, 180)
POPUP_STAGE = (430, 330)
BULLET_MOST = (2.0, 3.4)


def preview_area(kind, looks, box, popup):
    look = looks[kind]
    if kind == "WeaponContents":
        # The row fits the weapon's picture to this area itself (shrinking only), so the area is
        # the picture's size and the scale enlarges it.
        return look, fit_scale(look, box, 2.6)
    most = BULLET_MOST[1 if popup else 0] if kind == "HeroBulletCostumeContents" else 3.0
    return look, fit_scale(look, box, most)


def show_area(kind, looks, position, box, popup=False):
    size, scale = preview_area(kind, looks, box, popup)
    return node("ImageShow", position, size, scale=[scale, scale])


# ---------------------------------------------------------------------------------------------
# Rows.

ROW_LOCKED = {  # the silhouette on an unowned card
    "HeroBulletCostumeContents": "bullet", "HeroCostumeContents": "costume",
    "HeroWeaponCostumeContents": "weapon", "SteelSheetCostumeContents": "sheet",
    "LastWeaponCostumeContents": "last", "WeaponContents": "support",
}
ROWS_WITH_INFO = {"HeroCostumeContents", "SteelSheetCostumeContents"}


def index_label(position):
    return [picture("ImageIndexPill", position, art.INDEX_PILL, "index_pill"),
            node("TextIndex", (position[0], position[1] + 1), (art.INDEX_PILL[0] - 8, 32),
                 [number("1/25", 22, 12, bold=True)])]


def locked_look(kind, centre, scale=1.0):
    return [picture("ImageLocked", centre, art.LOCK_ART, "locked_" + ROW_LOCKED[kind], scale=[scale, scale]),
            node("TextQuestion", (centre[0], centre[1] - 4), (120, 110),
                 [text("?", int(round(84 * scale)), bold=True, outline="#2E3A55", outlineWidth=4, wrap=False)])]


def collection_row(kind, looks):
    card = art.card_size(art.ROW)
    top = card[1] / 2
    stage_bottom = top - card[1] * art.ROW_STAGE_SHARE
    stage_y = round((top + stage_bottom) / 2, 1)
    subject_y = stage_bottom - 30
    equip_y = -top + 16 + art.EQUIP_BUTTON[1] / 2
    index_at = (-card[0] / 2 + art.INDEX_PILL[0] / 2 + 6, top - art.INDEX_PILL[1] / 2 - 8)
    active = [picture("ImageCard", (0, 0), card, "card"),
              picture("ImageGlow", (0, stage_y), art.ROW_STAGE_GLOW, "stage_glow"),
              show_area(kind, looks, (0, stage_y - 4), ROW_STAGE)]
    active += index_label(index_at)
    active.append(node("TextSubject", (0, subject_y), (card[0] - 14, 42),
                       [text("기본 탄환", 26, bold=True, color=INK, wrap=False, bestFit=True, minFontSize=16)]))
    if kind in ROWS_WITH_INFO:
        active.append(node("TextInfo", (0, subject_y - 38), (card[0] - 14, 30),
                           [text("", 22, color=SOFT_INK, wrap=False, bestFit=True, minFontSize=14)]))
    active.append(button("ButtonEquipment", (0, equip_y), art.EQUIP_BUTTON, UPGRADE + "button_equip", [
        node("Text", (0, 4), (art.EQUIP_BUTTON[0] - 16, 50), [text("장착", 30, bold=True, color=BLACK, wrap=False)])]))

    inactive = [picture("ImageCard", (0, 0), card, "card_locked")]
    inactive += locked_look(kind, (0, stage_y))
    inactive += [picture("ImageLock", (0, stage_bottom - 40), (40, 46), "lock"),
                 node("TextLocked", (0, stage_bottom - 92), (card[0] - 20, 36),
                      [text("미획득", 24, bold=True, color="#46526B", wrap=False)])]
    inactive += index_label(index_at)
    return node(kind, size=art.ROW, components=[{"type": kind}], children=[
        node("Active", size=art.ROW, children=active),
        node("Inactive", size=art.ROW, children=inactive, active=False),
    ])


def buy_button(size, label, font, coin=True):
    children = []
    if coin:
        children.append(node("ImageSteel", (-size[0] / 2 + 50, 4), (44, 44), [image(COIN)]))
    shift = 22 if coin else 0
    children.append(node("Text", (shift, 4), (size[0] - 64 - (44 if coin else 0), 60),
                         [text(label, font, bold=True, color=RED, wrap=False, bestFit=True, minFontSize=20,
                               outline="#FFFFFFB0", outlineWidth=2)]))
    sprite = UPGRADE + ("button_buy" if size == art.BUY_BUTTON else "button_row_buy")
    return button("ButtonBuy", (0, 0), size, sprite, children)


def stat_line(name, position, size, value, font=28):
    """A boxed two-line label: a long number drops under its caption instead of shrinking first."""
    return [picture("ImageBox" + name[4:], position, size, "stat_box_tall"),
            node(name, position, (size[0] - 20, size[1] - 12),
                 [text(value, font, bold=True, color=INK, wrap=True, bestFit=True, minFontSize=14)])]


def weapon_row(looks):
    card = art.card_size(art.WEAPON_ROW)
    top = card[1] / 2
    stage_y = 232
    index_at = (-card[0] / 2 + art.INDEX_PILL[0] / 2 + 8, top - art.INDEX_PILL[1] / 2 - 10)
    box = art.WEAPON_STAT_BOX
    power_y, cost_y, button_y = -47, -213, -369
    level_y = 90

    def placed(n, y):
        n["position"] = [0, y]
        return n

    active = [picture("ImageCard", (0, 0), card, "card_tall"),
              node("TextSubject", (0, top - 86), (card[0] - 24, 48),
                   [text("망치 로봇", 32, bold=True, color=INK, wrap=False, bestFit=True, minFontSize=18)]),
              picture("ImageGlow", (0, stage_y), art.ROW_STAGE_GLOW, "stage_glow", scale=[1.3, 1.3]),
              show_area("WeaponContents", looks, (0, stage_y), (210, 210))]
    active += index_label(index_at)
    active += [picture("ImageLevelBadge", (0, level_y), art.WEAPON_LEVEL_BADGE, "level_badge_small"),
               node("TextLevel", (0, level_y + 2), (art.WEAPON_LEVEL_BADGE[0] - 24, 42),
                    [number("현재 : Lv.1", 28, 16, bold=True, outline=OUTLINE, outlineWidth=2)])]
    active += stat_line("TextPower", (0, power_y), box, "초당 위력 : 20")
    active += stat_line("TextCost", (0, cost_y), box, "비용 : 150")
    active.append(placed(buy_button(art.ROW_BUY_BUTTON, "강화가능", 32), button_y))

    inactive = [picture("ImageCard", (0, 0), card, "card_tall_locked")]
    inactive += locked_look("WeaponContents", (0, stage_y), 1.3)
    inactive += index_label(index_at)
    inactive += [picture("ImageLock", (-54, level_y), (40, 46), "lock"),
                 node("TextLocked", (18, level_y), (140, 40), [text("미보유", 28, bold=True, color="#36425A", wrap=False)])]
    inactive += stat_line("TextInfo", (0, power_y), box, "초당 위력 : 20")
    inactive += stat_line("TextCost", (0, cost_y), box, "비용 : 150")
    inactive.append(placed(buy_button(art.ROW_BUY_BUTTON, "구매가능", 32), button_y))
    return node("WeaponContents", size=art.WEAPON_ROW, components=[{"type": "WeaponContents"}], children=[
        node("Inactive", size=art.WEAPON_ROW, children=inactive),
        node("Active", size=art.WEAPON_ROW, children=active, active=False),
    ])


def row_template(kind, root):
    looks = look_sizes(root)
    return weapon_row(looks) if kind == "WeaponContents" else collection_row(kind, looks)


# ---------------------------------------------------------------------------------------------
# The screen.


def tab_button(n, label):
    x = (n - 2.5) * TAB_STEP
    face = image(UPGRADE + "tab_face")
    if n == 0:
        face["color"] = HIGHLIGHT
    return button("ButtonTap%d" % n, (x, TAB_Y), art.TAB_BASE, UPGRADE + "tab_base", [
        node("Image", (0, 3), art.TAB_FACE, [face]),
        picture("ImageIcon", (0, 21), art.TAB_ICON, "tab_" + art.KINDS[n]),
        node("Text", (0, -29), (art.TAB_FACE[0] - 6, 32),
             [text(label, 22, bold=True, color="#24304A", wrap=False, bestFit=True, minFontSize=16)]),
        # Shown while the tab holds something the steel can pay for.
        node("ImageMark", (art.TAB_BASE[0] / 2 - 14, art.TAB_BASE[1] / 2 - 14), (26, 26),
             [image("Art/UI/badge")], active=False),
    ])


def upgrade_root(n, title, lines, list_y):
    w, h = art.UPGRADE_CARD
    top = h / 2
    header_y = top - 43
    button_y = -top + 30 + art.BUY_BUTTON[1] / 2
    children = [
        picture("ImageIcon", (-w / 2 + 46, header_y), (44, 44), "tab_" + art.KINDS[n]),
        node("TextTitle", (-w / 2 + 76 + 150, header_y), (300, 50),
             [text(title, 32, bold=True, color=INK, align="left", wrap=False)]),
        picture("ImageLevelBadge", (w / 2 - 24 - art.LEVEL_BADGE[0] / 2, header_y), art.LEVEL_BADGE, "level_badge"),
        node("TextLevel", (w / 2 - 24 - art.LEVEL_BADGE[0] / 2, header_y + 2), (art.LEVEL_BADGE[0] - 26, 46),
             [number("현재 Lv.0" if n >= 4 else "Lv.1", 30, 16, bold=True, outline=OUTLINE, outlineWidth=2)]),
    ]
    rows = list(lines) + [("TextCost", COIN, "비용 : 40")]
    band_top = top - 89
    band_bottom = button_y + art.BUY_BUTTON[1] / 2 + 12
    bh = art.STAT_BOX[1]
    gap = (band_top - band_bottom - bh * len(rows)) / (len(rows) + 1)
    for k, (name, icon, sample) in enumerate(rows):
        y = band_top - gap * (k + 1) - bh * k - bh / 2
        sprite = icon if "/" in icon else UPGRADE + icon
        children += [
            picture("ImageBox" + name[4:], (0, y), art.STAT_BOX, "stat_box"),
            node("ImageIcon" + name[4:], (-art.STAT_BOX[0] / 2 + 34, y), art.STAT_ICON, [image(sprite)]),
            node(name, (28, y + 1), (art.STAT_BOX[0] - 88, 52),
                 [number(sample, 30, 14, bold=True, color=INK, align="left")]),
        ]
    buy = buy_button(art.BUY_BUTTON, "제작가능" if n == 5 else "강화가능", 40)
    buy["position"] = [0, round(button_y, 1)]
    children.append(buy)
    centre_y = LIST_TOP - art.ROW[1] - CARD_GAP - h / 2
    return node("UpgradeRoot", (0, centre_y - list_y), (w, h), [image(UPGRADE + "upgrade_card")], children)


def scroll_view(n, kind, title, lines):
    row = art.WEAPON_ROW if n == SUPPORT_TAB else art.ROW
    size = (art.LIST_W, row[1])
    list_y = LIST_TOP - row[1] / 2
    frame = "list_frame_tall" if n == SUPPORT_TAB else "list_frame"
    backdrop = "trough_tall" if n == SUPPORT_TAB else "trough"
    content = node("ContentActivator", (0, 0), (0, row[1]), [
        {"type": "ContentActivator", "contentTemplate": "UI/Upgrade/" + kind, "createCount": 0}],
        pivot=[0, 0.5], anchor=[0, 0.5])
    children = [
        picture("ImageFrame", (0, 0), (size[0] + 20, size[1] + 20), frame),
        node("Viewport", (0, 0), size, [{"type": "RectMask"}, image(UPGRADE + backdrop)], [content]),
    ]
    if lines is not None:
        children.append(upgrade_root(n, title, lines, list_y))
    extra = {} if n == 0 else {"active": False}
    return node("ScrollView%d" % n, (0, list_y), size, [{"type": "ScrollView"}], children, **extra)


# --- result popups ---------------------------------------------------------------------------------

POPUP_CARD_Y = -20
SHOWCASE_Y = POPUP_CARD_Y + art.POPUP_CARD[1] / 2 - 60 - art.SHOWCASE[1] / 2
POPUPS = [  # popup, look kind, title, message
    ("HeroBulletCostumeResultPopup", "HeroBulletCostumeContents", "제작 성공!", "새로운 총알을 얻었습니다"),
    ("HeroCostumeResultPopup", "HeroCostumeContents", "제작 성공!", "새로운 코스튬을 얻었습니다"),
    ("HeroWeaponCostumeResultPopup", "HeroWeaponCostumeContents", "제작 성공!", "새로운 무기를 얻었습니다"),
    ("SteelSheetResultPopup", "SteelSheetCostumeContents", "강화 성공!", "새로운 강판이 열렸습니다"),
    ("LastWeaponResultPopup", "LastWeaponCostumeContents", "제작 성공!", "새로운 최종병기를 얻었습니다"),
    ("WeaponResultPopup", "WeaponContents", "축하합니다!", None),
]


def popup_button(name, x, sprite, label, dark):
    colour = "#3A4150" if dark else WHITE
    label_text = text(label, 36, bold=True, color=colour, wrap=False) if dark else \
        text(label, 36, bold=True, color=colour, wrap=False, outline=OUTLINE, outlineWidth=2)
    return button(name, (x, POPUP_CARD_Y - 310), (240, 96), sprite, [node("Text", (0, 3), (220, 70), [label_text])])


def badge(name, sprite, label, message):
    # The ribbon sits on the showcase's upper left; the line under the title says what happened.
    at = (-art.SHOWCASE[0] / 2 + art.POPUP_BADGE[0] / 2 - 6, SHOWCASE_Y + art.SHOWCASE[1] / 2 - 36)
    return node(name, children=[
        picture("ImageBadge", at, art.POPUP_BADGE, sprite),
        node("Text", (at[0], at[1] + 4), (art.POPUP_BADGE[0] - 40, 50),
             [text(label, 30, bold=True, wrap=False, outline=OUTLINE, outlineWidth=2)]),
        message_line(message),
    ], active=(name == "New"))


def message_line(message):
    return node("TextMessage", (0, POPUP_CARD_Y - 192), (520, 40), [text(message, 26, color=SOFT_INK, wrap=False)])


def popup(name, kind, title, message, looks):
    card_top = POPUP_CARD_Y + art.POPUP_CARD[1] / 2
    children = [
        dim("#050A18D9"),
        picture("ImageCard", (0, POPUP_CARD_Y), art.POPUP_CARD, "popup_card"),
        node("ImageRays", (0, SHOWCASE_Y), art.RAYS, [image(UPGRADE + "rays"), {"type": "RotationLoop", "speed": 0.3}]),
        picture("ImageGlow", (0, SHOWCASE_Y), art.POPUP_GLOW, "popup_glow"),
        picture("ImageSparkles", (0, SHOWCASE_Y), art.SHOWCASE, "sparkles"),
        show_area(kind, looks, (0, SHOWCASE_Y), POPUP_STAGE, popup=True),
        picture("ImageTitle", (0, card_top), art.TITLE_RIBBON, "title_ribbon"),
        node("TextTitle", (0, card_top + 7), (380, 66),
             [text(title, 44, bold=True, wrap=False, outline="#7A1010", outlineWidth=3)]),
        node("TextSubject", (0, POPUP_CARD_Y - 130), (540, 64),
             [text("기본 탄환", 40, bold=True, color=INK, wrap=False, bestFit=True, minFontSize=22)]),
    ]
    if kind == "WeaponContents":
        children += [badge("New", "badge_new", "NEW", "새로운 지원무기가 합류했습니다"),
                     badge("Evolution", "badge_evolution", "진화", "지원무기가 한 단계 진화했습니다"),
                     popup_button("ButtonClose", 0, "Art/UI/button_blue", "닫기", False)]
    else:
        children += [message_line(message),
                     popup_button("ButtonClose", -140, "Art/UI/button_gray", "닫기", True),
                     popup_button("ButtonEquipment", 140, "Art/UI/button_green", "장착", False)]
    return node(name, size=(720, 1280), children=children, active=False)


def upgrade_view(root):
    looks = look_sizes(root)
    w, h = art.PANEL
    pill_x = w / 2 - 12 - art.CLOSE[0] - 12 - art.STEEL_PILL[0] / 2
    pill_left = pill_x - art.STEEL_PILL[0] / 2
    children = [
        # Blocks every tap on the field underneath while the screen is open.
        dim("#0A1226CC"),
        picture("ImagePanel", (0, 0), art.PANEL, "panel"),
        node("TextTitle", (-w / 2 + 22 + 96, HEADER_Y), (192, 64),
             [text("업그레이드", 38, bold=True, wrap=False, outline=OUTLINE, outlineWidth=3)]),
        picture("ImageSteelPill", (pill_x, HEADER_Y), art.STEEL_PILL, "steel_pill"),
        node("ImageSteelIcon", (pill_left + 32, HEADER_Y), (40, 40), [image(COIN)]),
        node("TextSteelCount", (pill_left + 58 + (art.STEEL_PILL[0] - 72) / 2, HEADER_Y + 1), (art.STEEL_PILL[0] - 72, 48),
             [number("x0", 30, 14, bold=True, align="left", outline=OUTLINE, outlineWidth=2, wrap=True)]),
        button("ButtonClose", (w / 2 - 12 - art.CLOSE[0] / 2, HEADER_Y), art.CLOSE, UPGRADE + "close", []),
    ]
    children += [tab_button(n, label) for n, (label, _, _, _) in enumerate(TABS)]
    children += [scroll_view(n, kind, title, lines) for n, (_, kind, title, lines) in enumerate(TABS)]
    children += [popup(name, kind, title, message, looks) for name, kind, title, message in POPUPS]
    return node("UpgradeView", size=(720, 1280), children=children)
