#!/usr/bin/env python3
"""Writes the play field's template families, their animator clips and the two play scenes.

    python3 tools/templategen/generate.py          # writes into assets/ (or: generate.py <folder>)

Every place on the field is decided here, in world coordinates (canvas pixels, (0, 0) at the
centre of the 720x1280 canvas, y up), so that the hero, the bullets' flight boxes, the steel
sheet, the support weapons and the heads-up screen agree. Templates are placed under their
roots in "Scene/PlayView", which this script writes too; a template's coordinates are relative
to its root. The output is committed; run the script again after changing it.
"""
import json
import math
import os
import re
import sys

# The art's own measures (muzzle tips, look tiers) come from the art generator.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "artgen"))
import hero as hero_art  # noqa: E402
import support as support_art  # noqa: E402
from scenekit import OUTLINE, WHITE, image, node, text  # noqa: E402
import upgrade_view  # noqa: E402
import achievements_view  # noqa: E402
import menu_view  # noqa: E402
import service_views  # noqa: E402

# ---------------------------------------------------------------------------------------------
# The field, in world coordinates.

HERO_COSTUME_ROOT = (-185, -235)          # centre of the 220x260 costume art
HAND = (HERO_COSTUME_ROOT[0] + 48, HERO_COSTUME_ROOT[1] - 46)   # front hand, art (158, 176)
HERO_WEAPON_ROOT = HAND                   # the weapon's grip sits in the hand
WEAPON_ART_SCALE = 0.8                    # hero weapon art is 200x90
GRIP = (55, 62)                           # grip centre in the weapon art
MUZZLE_Y = 38

STEEL_SHEET_ROOT = (150, -20)             # centre of the sheet art (300x340)
SHEET_SCALE = 0.85
BULLSEYE = (STEEL_SHEET_ROOT[0], STEEL_SHEET_ROOT[1] + (170 - 154) * SHEET_SCALE)

# Support weapons hover in two staggered rows in the sky, one slot per weapon number.
WEAPON_SLOTS = [(-270, 360), (-90, 372), (90, 360), (270, 372),
                (-180, 232), (0, 244), (-300, 120), (300, 244)]
WEAPON_SIZE = 88
DIRECT_STRIKE_WEAPONS = {4, 6}            # the tesla tower and the satellite strike at once
WEAPON_TIERS = support_art.TIERS          # the levels at which a support weapon changes look

HERO_BULLET_COUNT = 25
LOOK_COUNT = 12
WEAPON_COUNT = 8

# ---------------------------------------------------------------------------------------------
# The heads-up screen.

TOP_BAR_Y = 580
GAUGE_Y = 490
GAUGE_X = -40
ITEM_ROW_Y = -430
ITEM_XS = (-265, -145, -25)
ITEM_COUNT_Y = -498
AUTO_BUTTON = (190, -430)
BOTTOM_ROW_Y = -585


def sub(a, b):
    return (round(a[0] - b[0], 1), round(a[1] - b[1], 1))


def point_group(name, centre, half_w, half_h):
    """Four markers: x spans markers 0 and 1, y spans markers 2 and 3."""
    return node(name, centre, children=[
        node("Point0", (-half_w, 0)), node("Point1", (half_w, 0)),
        node("Point2", (0, -half_h)), node("Point3", (0, half_h))])


# ---------------------------------------------------------------------------------------------
# Hero weapon, bullets, costume.

def weapon_art_offset(art):
    """Where a point of the weapon art lands relative to the grip (the root), in world units."""
    return ((art[0] - GRIP[0]) * WEAPON_ART_SCALE, (GRIP[1] - art[1]) * WEAPON_ART_SCALE)


def fire_type(i):
    return "Fire0" if i < 4 else ("Fire1" if i < 8 else "Fire2")


def hero_weapon(i):
    centre = weapon_art_offset((100, 45))
    muzzle = weapon_art_offset((hero_art.muzzle_tip_x(i), MUZZLE_Y))
    return node("HeroWeapon", components=[
        {"type": "HeroWeapon", "fireType": fire_type(i)},
        {"type": "Animator", "controller": "Anim/HeroWeapon"},
    ], children=[
        node("ImageWeapon", centre, (200 * WEAPON_ART_SCALE, 90 * WEAPON_ART_SCALE),
             [image("Art/HeroWeapon/%d" % i)]),
        node("BulletPos", muzzle),
    ])


def hero_bullet_paths(i):
    """Flight boxes relative to the hero weapon root: one or two bends, then the sheet."""
    target = sub(BULLSEYE, HERO_WEAPON_ROOT)
    start = weapon_art_offset((170, MUZZLE_Y))
    kind = i % 3
    groups = []
    if kind == 0:    # one high arc
        groups.append(point_group("Path0", (start[0] + 90, start[1] + 150), 50, 40))
    elif kind == 1:  # a low run, then a climb
        groups.append(point_group("Path0", (start[0] + 150, start[1] + 60), 45, 35))
    else:            # a lob that swings wide, then down onto the sheet
        groups.append(point_group("Path0", (start[0] + 40, start[1] + 170), 45, 40))
        groups.append(point_group("Path1", (target[0] - 60, target[1] + 120), 40, 30))
    groups.append(point_group("Path%d" % len(groups), target, 48, 58))
    return groups


def hero_bullet(i):
    size = 46 + (i * 16) // (HERO_BULLET_COUNT - 1)   # later bullets are a little larger
    return node("HeroBullet", components=[{
        "type": "HeroBullet",
        "moveSpeed": round(0.62 - 0.006 * i, 3),
        "animationInterval": 0.08,
        "sprites": ["Art/HeroBullet/%d_0" % i, "Art/HeroBullet/%d_1" % i],
    }], children=[
        node("ImageBullet", size=(size, size), components=[image("Art/HeroBullet/%d_0" % i)]),
        node("PathRoot", children=hero_bullet_paths(i)),
    ])


# The tutorial screen's demonstration weapon muzzle and target centre (Scene/TutorialView).
TUTORIAL_MUZZLE = (-190 + 87.2, -150 + 19.2)
TUTORIAL_BULLSEYE = (200, 40 + (170 - 154) * 295 / 340)


def tutorial_bullet():
    # Placed under the demonstration weapon's muzzle; Path0 is where the shot lands.
    return node("HeroBullet", children=[
        node("ImageBullet", size=(48, 48), components=[image("Art/HeroBullet/0_0")]),
        node("PathRoot", children=[node("Path0", sub(TUTORIAL_BULLSEYE, TUTORIAL_MUZZLE))]),
    ])


def hero_costume(i):
    return node("HeroCostume", components=[{"type": "Animator", "controller": "Anim/HeroCostume"}],
                children=[node("ImageCostume", size=(220, 260), components=[image("Art/HeroCostume/%d" % i)])])


# ---------------------------------------------------------------------------------------------
# Steel sheet, last weapon, support weapons.

def steel_sheet(i):
    return node("SteelSheet", components=[{"type": "Animator", "controller": "Anim/SteelSheet"}], children=[
        node("ImageSheet", size=(300 * SHEET_SCALE, 340 * SHEET_SCALE),
             components=[image("Art/SteelSheet/%d" % i)]),
    ])


LAST_WEAPON_START = (-560, 140)
LAST_WEAPON_AIM = (-150, 70)


def last_weapon(i):
    return node("LastWeapon", active=False, components=[
        {"type": "LastWeapon"},
        {"type": "Animator", "controller": "Anim/LastWeapon"},
    ], children=[
        node("ImageLastWeapon", LAST_WEAPON_START, (220, 220), [image("Art/LastWeapon/%d" % i)]),
        node("EffectPosition", BULLSEYE),
    ])


def support_weapon(i, tier):
    slot = WEAPON_SLOTS[i]
    children = [node("ImageWeapon", size=(WEAPON_SIZE, WEAPON_SIZE),
                     components=[image("Art/Weapon/%d_%d" % (i, tier))])]
    target = sub(BULLSEYE, slot)
    components = [{"type": "Weapon", "bulletType": "None" if i in DIRECT_STRIKE_WEAPONS else "Bullet",
                   "speed": round(0.8 + 0.05 * i, 2)},
                  {"type": "Animator", "controller": "Anim/Weapon"},
                  {"type": "AnimationChain", "event": "ReturnToIdle", "state": "Idle"}]
    if i in DIRECT_STRIKE_WEAPONS:
        length = math.hypot(*target)
        angle = math.degrees(math.atan2(target[1], target[0]))
        mid = (target[0] / 2, target[1] / 2)
        colour = "#7FF3FFCC" if i == 4 else "#FF7BE9CC"
        children.append(node("Beam", mid, (length - 40, 10), [image(None, color=colour)],
                             active=False, rotation=round(angle, 2)))
        children.append(node("EffectPos", target))
    else:
        mid = (target[0] * 0.45 + (-40 if slot[0] > BULLSEYE[0] else 40), target[1] * 0.45 + 70)
        children.append(node("Bullet", active=False, components=[{
            "type": "WeaponBullet",
            "animationInterval": 0.1,
            "sprites": ["Art/WeaponBullet/%d" % i, "Art/WeaponBullet/%d" % i],
        }], children=[
            node("ImageBullet", size=(30, 30), components=[image("Art/WeaponBullet/%d" % i)]),
            node("PathRoot", children=[point_group("Path0", mid, 40, 35),
                                       point_group("Path1", target, 46, 56)]),
        ]))
    return node("Weapon", slot, components=components, children=children)


# ---------------------------------------------------------------------------------------------
# Animator clips.

def key(t, value):
    return {"time": round(t, 3), "value": value}


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def hero_costume_clips():
    states = {}
    for i in range(LOOK_COUNT):
        period = 1.4 + 0.05 * (i % 4)
        states["Idle%d" % i] = {"length": period, "loop": True, "tracks": [
            track("ImageCostume", "position", [key(0, [0, 0]), key(period / 2, [0, 3]), key(period, [0, 0])]),
            track("ImageCostume", "scale", [key(0, [1, 1]), key(period / 2, [1.0, 1.015]), key(period, [1, 1])]),
        ]}
    return {"states": states}


def steel_sheet_clips():
    states = {}
    for i in range(LOOK_COUNT):
        period = 2.4 - 0.05 * (i % 5)
        states["Idle%d" % i] = {"length": period, "loop": True, "tracks": [
            track("ImageSheet", "scale", [key(0, [1, 1]), key(period / 2, [1.012, 1.012]), key(period, [1, 1])]),
        ]}
    return {"states": states}


def hero_weapon_clips():
    base = list(weapon_art_offset((100, 45)))
    kicks = {"Fire0": (5, 0.10), "Fire1": (8, 0.13), "Fire2": (12, 0.17)}
    states = {}
    for name, (kick, length) in kicks.items():
        states[name] = {"length": length, "tracks": [
            track("ImageWeapon", "position", [key(0, base), key(length * 0.3, [base[0] - kick, base[1] + kick * 0.25]),
                                              key(length, base)]),
            track("ImageWeapon", "scale", [key(0, [1, 1]), key(length * 0.3, [1.04, 0.97]), key(length, [1, 1])]),
        ]}
    states["None"] = {"length": 0.05, "tracks": [track("ImageWeapon", "position", [key(0, base)])]}
    return {"states": states}


def weapon_clips():
    states = {"Idle": {"length": 1.4, "loop": True, "tracks": [
        track("ImageWeapon", "position", [key(0, [0, 0]), key(0.7, [0, 5]), key(1.4, [0, 0])]),
    ]}}
    for i in range(WEAPON_COUNT):
        tracks = [track("ImageWeapon", "scale", [key(0, [1, 1]), key(0.07, [1.16, 0.9]), key(0.22, [1, 1])]),
                  track("ImageWeapon", "position", [key(0, [0, 0])])]
        if i in DIRECT_STRIKE_WEAPONS:
            tracks.append(track("Beam", "active", [key(0, True), key(0.14, False)]))
        states["Fire%d" % i] = {"length": 0.24, "tracks": tracks,
                                "events": [{"time": 0.24, "name": "ReturnToIdle"}]}
    return {"states": states}


def last_weapon_clips():
    # Every look flies in from the left, stops to aim, then strikes the sheet in its own way.
    states = {"Show": {"length": 0.7, "tracks": [
        track("ImageLastWeapon", "position", [key(0, list(LAST_WEAPON_START)), key(0.55, list(LAST_WEAPON_AIM))]),
        track("ImageLastWeapon", "scale", [key(0, [0.5, 0.5]), key(0.55, [1, 1])]),
        track("ImageLastWeapon", "color", [key(0, WHITE)]),
    ], "events": [{"time": 0.7, "name": "AttackMotion"}]},
        # The upgrade screen's previews rest the picture at its root and let it hover.
        "Idle": {"length": 1.6, "loop": True, "tracks": [
            track("ImageLastWeapon", "position", [key(0, [0, 0]), key(0.8, [0, 6]), key(1.6, [0, 0])]),
            track("ImageLastWeapon", "scale", [key(0, [1, 1])]),
            track("ImageLastWeapon", "color", [key(0, WHITE)]),
        ]}}
    hit = list(BULLSEYE)
    for i in range(LOOK_COUNT):
        style = i % 3
        if style == 0:    # straight dash
            path = [key(0, list(LAST_WEAPON_AIM)), key(0.2, hit)]
        elif style == 1:  # hop up, then dive
            path = [key(0, list(LAST_WEAPON_AIM)), key(0.14, [0, 220]), key(0.26, hit)]
        else:             # wind back, then dash
            path = [key(0, list(LAST_WEAPON_AIM)), key(0.12, [-210, 90]), key(0.26, hit)]
        strike = path[-1]["time"]
        states["Attack%d" % i] = {"length": strike + 0.45, "tracks": [
            track("ImageLastWeapon", "position", path),
            track("ImageLastWeapon", "scale", [key(0, [1, 1]), key(strike, [1.2, 1.2]), key(strike + 0.4, [1.7, 1.7])]),
            track("ImageLastWeapon", "color", [key(0, WHITE), key(strike, WHITE), key(strike + 0.4, "#FFFFFF00")]),
        ], "events": [{"time": round(strike, 3), "name": "AttackDamage"},
                      {"time": round(strike + 0.45, 3), "name": "End"}]}
    return {"states": states}


# ---------------------------------------------------------------------------------------------
# Scenes.

def play_view():
    bullseye_in_effects = BULLSEYE
    effect_text = node("TextEffect", active=False, size=(420, 64), components=[
        text("0", 36, bold=True, outline=OUTLINE, outlineWidth=3, wrap=False)], children=[
        point_group("RiseGroup", (0, 105), 85, 28),
        point_group("FallGroup", (0, 20), 160, 26)])
    flyers = []
    for k in range(3):
        flyers.append(node("ItemEffect%d" % k, bullseye_in_effects, (72, 72), [image("Art/Item/%d" % k)],
                           active=False, children=[point_group("PopGroup", (0, 130), 100, 40)]))
    return node("PlayView", size=(720, 1280), children=[
        # A fifth of the camera's colour shows through, so item 2's light green tints the field.
        node("ImageBackground", size=(720, 1280), components=[image("Art/UI/game_bg", color="#FFFFFFCC")]),
        node("SteelSheetRoot", STEEL_SHEET_ROOT),
        node("WeaponRoot"),
        node("HeroCostumeRoot", HERO_COSTUME_ROOT),
        node("HeroWeaponRoot", HERO_WEAPON_ROOT),
        node("LastWeaponRoot"),
        node("EffectRoot", children=[effect_text] + flyers),
        node("TouchPanel", size=(720, 1280), components=[{"type": "TouchPanel", "touchEffect": "TouchEffect"}],
             children=[node("TouchEffect", active=False, size=(110, 110),
                            components=[image("Art/Effect/touch")])]),
    ])


def labelled_button(name, position, sprite, icon, label, font, badges):
    children = [
        node("ImageIcon", (-72, 2), (50, 50), [image(icon)]),
        node("Text", (26, 2), (150, 60), [text(label, font, bold=True, outline=OUTLINE, outlineWidth=2,
                                                wrap=False)]),
    ]
    for b in badges:
        children.append(node(b, (94, 34), (34, 34), [image("Art/UI/badge")], active=False))
    return node(name, position, (220, 90), [{"type": "Image", "sprite": sprite}, {"type": "UIButton"}], children)


def item_button(k):
    return node("ButtonItem%d" % k, (ITEM_XS[k], ITEM_ROW_Y), (104, 104),
                [{"type": "Image", "sprite": "Art/UI/button_round"}, {"type": "UIButton"}], [
        node("Image", size=(86, 86), components=[image("Art/Item/%d" % k)]),
        node("ImageCover", size=(86, 86), active=False,
             components=[image("Art/UI/item_cover", fillMethod="radial")]),
        node("TextCoolTime", size=(100, 50), active=False,
             components=[text("10.0", 30, bold=True, outline=OUTLINE, outlineWidth=3, wrap=False)]),
    ])


def game_view():
    # The steel pill of the top bar art spans x -220..220 with round ends of radius 30: the coin
    # sits in the left end and the counter fills the rest. Counts shrink to fit their boxes, so
    # "x" and a 30-digit comma form still reads at 16-17 px in the pill.
    pill_left, pill_right = -220, 220
    coin_x = pill_left + 30
    count_left, count_right = coin_x + 26, pill_right - 12
    children = [
        node("ImageTopBar", (0, TOP_BAR_Y), (720, 120), [{"type": "Image", "sprite": "Art/UI/topbar"}]),
        node("ImageSteelIcon", (coin_x, TOP_BAR_Y + 2), (40, 40), [image("Art/UI/coin_steel")]),
        node("TextSteelCount", ((count_left + count_right) // 2, TOP_BAR_Y + 2), (count_right - count_left, 54),
             [text("x0", 26, bold=True, wrap=True, align="left", outline=OUTLINE, outlineWidth=2,
                   bestFit=True)]),
        node("ImageGaugeFrame", (GAUGE_X, GAUGE_Y), (400, 36), [image("Art/UI/gauge_frame")]),
        node("ImageLastWeaponGaugeBar", (GAUGE_X, GAUGE_Y), (392, 28),
             [image("Art/UI/gauge_fill", fillAmount=0)]),
        node("TextLastWeaponGaugeCount", (GAUGE_X + 270, GAUGE_Y), (130, 40),
             [text("0/200", 26, bold=True, wrap=False, outline=OUTLINE, outlineWidth=2, bestFit=True)]),
    ]
    children += [item_button(k) for k in range(3)]
    children += [node("TextItemCount%d" % k, (ITEM_XS[k], ITEM_COUNT_Y), (118, 34),
                      [text("0", 24, bold=True, wrap=False, outline=OUTLINE, outlineWidth=2, bestFit=True)])
                 for k in range(3)]
    children.append(node("ButtonAutoUseItem", AUTO_BUTTON, (190, 78),
                         [{"type": "Image", "sprite": "Art/UI/button_gray"}, {"type": "UIButton"}],
                         [node("Text", (0, 3), (170, 60), [text("자동", 32, bold=True, color="#3A4150", wrap=False)])]))
    children.append(labelled_button("ButtonUpgrade", (-235, BOTTOM_ROW_Y), "Art/UI/button_blue", "Art/UI/icon_upgrade",
                                    "업그레이드", 26, ["ImageNotyIcon%d" % n for n in range(6)]))
    children.append(labelled_button("ButtonAchievements", (0, BOTTOM_ROW_Y), "Art/UI/button_green",
                                    "Art/UI/icon_achievements", "업적", 30, ["ImageNotyIcon0"]))
    children.append(labelled_button("ButtonMenu", (235, BOTTOM_ROW_Y), "Art/UI/button_red", "Art/UI/icon_menu",
                                    "메뉴", 30, []))
    # Shown by the screen only while saves fail, under the gauge where it covers no control.
    children.append(node("ImageSaveFailed", (GAUGE_X, GAUGE_Y - 56), (180, 44), [image(None, color="#B3262ECC")],
                         [node("Text", (0, 1), (170, 40), [text("저장 실패", 26, bold=True, wrap=False)])],
                         active=False))
    # Shown from the start of a run whose save could not be read, with the command that brings
    # the kept copy back, until the player taps it away; it takes that tap, not the field. It sits
    # in the sky under the gauge, where a fresh record has no support weapons yet.
    children.append(node("ImageSaveUnreadable", (0, GAUGE_Y - 190), (660, 200),
                         [{"type": "Image", "color": "#1E2633E6"}, {"type": "UIButton", "scaleUp": 1.02}],
                         [node("Text", (0, 58), (620, 60),
                               [text("저장된 기록을 읽지 못해 새로 시작했습니다", 30, bold=True, bestFit=True,
                                     minFontSize=16)]),
                          node("TextRestore", (0, -4), (620, 64),
                               [text("이전 기록: tarvolin-records restore 1", 26, color="#FFE08A", bestFit=True,
                                     minFontSize=14)]),
                          node("TextClose", (0, -68), (620, 36),
                               [text("눌러서 닫기", 22, color="#B8C2D6", wrap=False, bestFit=True)])],
                         active=False))
    return node("GameView", size=(720, 1280), children=children)


# ---------------------------------------------------------------------------------------------

def write(root, path, value):
    full = os.path.join(root, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    textual = json.dumps(value, ensure_ascii=False, indent=1)
    # Short lists (coordinates, sizes, sprite pairs) read better on one line.
    textual = re.sub(r"\[\s*([^\[\]{}]*?)\s*\]",
                     lambda m: "[" + ", ".join(part.strip() for part in m.group(1).split(",")) + "]"
                     if len(m.group(1)) < 160 else m.group(0), textual)
    with open(full, "w", encoding="utf-8") as f:
        f.write(textual + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "..", "assets"))
    for i in range(LOOK_COUNT):
        write(root, "HeroWeapon/%d" % i, hero_weapon(i))
        write(root, "HeroCostume/%d" % i, hero_costume(i))
        write(root, "SteelSheet/%d" % i, steel_sheet(i))
        write(root, "LastWeapon/%d" % i, last_weapon(i))
    for i in range(HERO_BULLET_COUNT):
        write(root, "HeroBullet/%d" % i, hero_bullet(i))
    write(root, "HeroBullet/tuto", tutorial_bullet())
    for i in range(WEAPON_COUNT):
        for tier in WEAPON_TIERS:
            write(root, "Weapon/%d_%d" % (i, tier), support_weapon(i, tier))
    write(root, "Anim/HeroCostume", hero_costume_clips())
    write(root, "Anim/SteelSheet", steel_sheet_clips())
    write(root, "Anim/HeroWeapon", hero_weapon_clips())
    write(root, "Anim/Weapon", weapon_clips())
    write(root, "Anim/LastWeapon", last_weapon_clips())
    write(root, "Scene/PlayView", play_view())
    write(root, "Scene/GameView", game_view())
    write(root, "Scene/UpgradeView", upgrade_view.upgrade_view(root))
    for kind in upgrade_view.ROW_KINDS:
        write(root, "UI/Upgrade/" + kind, upgrade_view.row_template(kind, root))
    write(root, "Scene/AchievementsView", achievements_view.achievements_view())
    write(root, achievements_view.ROW_TEMPLATE, achievements_view.achievements_row())
    write(root, "Scene/MenuView", menu_view.menu_view())
    write(root, "Scene/RewardPopup", menu_view.reward_popup())
    service_views.write_all(write, root)
    print("templates written to", root)


if __name__ == "__main__":
    main()
