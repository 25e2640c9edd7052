"""The menu screen ("Scene/MenuView") with its reward popup, and the stand-alone reward popup
screen ("Scene/RewardPopup").

generate.py calls menu_view() and reward_popup(). The pictures come from tools/artgen/menu.py,
drawn at the sizes imported from it. Coordinates are canvas pixels, y up, each relative to its
parent's centre.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "artgen"))
import menu as art  # noqa: E402
import scenekit  # noqa: E402
from scenekit import INK, OUTLINE, image, node, pictures_in  # noqa: E402

MENU = "Art/Menu/"
GREEN_ITEM = "Art/Item/2"

# The rows of the panel, top to bottom, with the gap the body leaves between them.
BODY_PAD_TOP = 30
ROW_GAP = 40
HALF_X = (art.ROW[0] - art.HALF[0]) / 2


# ---------------------------------------------------------------------------------------------
# The menu's labels are bold and on one line unless they say otherwise.


def text(value, font, **extra):
    return scenekit.text(value, font, **dict({"bold": True, "wrap": False}, **extra))


def outlined(value, font, outline=OUTLINE, **extra):
    extra.setdefault("outlineWidth", 2)
    return text(value, font, outline=outline, **extra)


picture = pictures_in(MENU)


def button(name, position, size, sprite, children, scale_up):
    return scenekit.button(name, position, size, MENU + sprite, children, scaleUp=scale_up)


def dim():
    return scenekit.dim("#050A18C0")


# ---------------------------------------------------------------------------------------------
# The menu.


def row_layout():
    """Centre heights of the six lines of the panel body."""
    heights = [art.ROW[1], art.REWARD_ROW[1], art.REWARD_ROW[1], art.HALF[1], art.HALF[1], art.ROW[1]]
    y = art.PANEL[1] / 2 - art.HEADER_H - BODY_PAD_TOP
    centres = []
    for h in heights:
        centres.append(y - h / 2)
        y -= h + ROW_GAP
    return centres


def icon_x(size):
    return -size[0] / 2 + 26 + art.ICON[0] / 2


def wide_button(name, y, size, face, icon, label, extra_children=(), label_y=0, dark=False):
    """A full-width line: an icon at the left and a left-aligned title after it. A pale face
    (`dark`) takes a dark title without an outline."""
    left = icon_x(size) + art.ICON[0] / 2 + 16
    width = size[0] / 2 - 24 - left
    fit = dict(align="left", bestFit=True, minFontSize=24)
    title = text(label, 36, color=INK, **fit) if dark else outlined(label, 36, **fit)
    children = [picture("ImageIcon", (icon_x(size), 2), art.ICON, icon),
                node("Text", (left + width / 2, label_y + 3), (width, 52), [title])]
    children += list(extra_children)
    return button(name, (0, y), size, face, children, 1.06)


def reward_note(message):
    """The line under a reward button's title: a soft pill with a green item and a short text."""
    w, h = art.NOTE_PILL
    x = icon_x(art.REWARD_ROW) + art.ICON[0] / 2 + 16 + w / 2 - 6
    y = -26
    return [picture("ImageNote", (x, y), art.NOTE_PILL, "note_pill"),
            picture("ImageNoteItem", (x - w / 2 + 20, y), (28, 28), GREEN_ITEM),
            node("TextNote", (x + 14, y + 1), (w - 52, 30),
                 [text(message, 20, color="#FFF8E6", bestFit=True, minFontSize=14)])]


def half_button(name, x, y, face, icon, label):
    size = art.HALF
    ix = -size[0] / 2 + 18 + art.ICON[0] / 2
    left = ix + art.ICON[0] / 2 + 8
    width = size[0] / 2 - 14 - left
    return button(name, (x, y), size, face, [
        picture("ImageIcon", (ix, 2), art.ICON, icon),
        node("Text", (left + width / 2, 3), (width, 50), [outlined(label, 30, bestFit=True, minFontSize=18)]),
    ], 1.1)


def share_message(share_y):
    """The share reward note, a bubble on the share button's upper edge."""
    w, h = art.BUBBLE
    right = art.REWARD_ROW[0] / 2 - 14
    centre = (right - w / 2, share_y + art.REWARD_ROW[1] / 2 + 4)
    body_y = (h - (h - 12)) / 2   # the bubble's body is its upper h - 12 pixels
    return node("ShareMessage", centre, art.BUBBLE, [image(MENU + "bubble")], [
        picture("ImageItem", (-w / 2 + 30, body_y), (32, 32), GREEN_ITEM),
        node("Text", (18, body_y + 1), (w - 76, 38),
             [outlined("공유하면 초록 아이템 2개!", 22, outline="#7A1010", bestFit=True, minFontSize=14)]),
    ])


def item_slot(k, x):
    letter = "rbg"[k]
    return [picture("ImageSlot%d" % k, (x, 18), art.SLOT, "slot"),
            picture("ImageItem%d" % k, (x, 46), (92, 92), "Art/Item/%d" % k),
            node("TextItem_" + letter, (x, -32), (art.SLOT[0] - 16, 46),
                 [text("x0", 34, color=INK, bestFit=True, minFontSize=18)])]


def menu_reward_popup():
    card_top = art.POPUP_CARD[1] / 2
    children = [dim(),
                picture("ImageCard", (0, 0), art.POPUP_CARD, "popup_card"),
                picture("ImageRibbon", (0, card_top), art.RIBBON, "ribbon"),
                node("TextTitle", (0, card_top + 11), (300, 56), [outlined("보상 획득!", 40, outline="#7A1010")]),
                node("TextMessage", (0, 178), (480, 44), [text("아이템을 받았습니다!", 30, color=INK)])]
    for k, x in enumerate((-160, 0, 160)):
        children += item_slot(k, x)
    children.append(button("ButtonClose", (0, -190), art.OK_BUTTON, "button_ok",
                           [node("Text", (0, 4), (220, 60), [outlined("확인", 38)])], 1.1))
    return node("RewardPopup", size=(720, 1280), children=children, active=False)


def menu_view():
    w, h = art.PANEL
    header_y = h / 2 - art.HEADER_H / 2
    sound_y, rate_y, share_y, service_y, store_y, exit_y = row_layout()
    children = [
        dim(),
        picture("ImagePanel", (0, 0), art.PANEL, "panel"),
        node("TextTitle", (0, header_y + 2), (300, 64), [outlined("메뉴", 44, outlineWidth=3)]),
        button("ButtonClose", (w / 2 - 24 - art.CLOSE[0] / 2, header_y), art.CLOSE, "close", [], 1.15),
        wide_button("ButtonSound", sound_y, art.ROW, "button_sound", "icon_sound", "소리 끄기", dark=True),
        wide_button("ButtonRate", rate_y, art.REWARD_ROW, "button_rate", "icon_star", "평가하기",
                    reward_note("첫 평가 보상: 초록 아이템 3개"), label_y=20),
        wide_button("ButtonShare", share_y, art.REWARD_ROW, "button_share", "icon_share", "공유하기",
                    reward_note("친구에게 타볼린을 알려 주세요"), label_y=20),
        share_message(share_y),
        half_button("ButtonAchievements", -HALF_X, service_y, "button_achievements", "icon_trophy", "업적"),
        half_button("ButtonLeaderboard", HALF_X, service_y, "button_leaderboard", "icon_leaderboard", "리더보드"),
        half_button("ButtonQuillet", -HALF_X, store_y, "button_quillet", "icon_store", "더 많은 게임"),
        half_button("ButtonVantor", HALF_X, store_y, "button_vantor", "icon_gamepad", "추천 게임"),
        wide_button("ButtonExit", exit_y, art.ROW, "button_exit", "icon_exit", "게임 종료"),
        menu_reward_popup(),
    ]
    return node("MenuView", size=(720, 1280), children=children)


# ---------------------------------------------------------------------------------------------
# The stand-alone reward popup.


def reward_popup():
    card_top = art.POPUP_CARD[1] / 2
    return node("RewardPopup", size=(720, 1280), children=[
        dim(),
        picture("ImageCard", (0, 0), art.POPUP_CARD, "popup_card"),
        picture("ImageRibbon", (0, card_top), art.RIBBON, "ribbon"),
        node("TextTitle", (0, card_top + 11), (300, 56), [outlined("보상", 40, outline="#7A1010")]),
        picture("ImagePrize", (0, 104), art.PRIZE, "prize"),
        node("TextSubject", (0, -22), (480, 56), [text("축하합니다!", 36, color=INK, bestFit=True, minFontSize=20)]),
        node("TextReward", (0, -90), (440, 70),
             [outlined("+0", 52, outline="#7A4A00", color="#FFC21F", outlineWidth=3, bestFit=True, minFontSize=24)]),
        button("ButtonClose", (0, -190), art.OK_BUTTON, "button_ok",
               [node("Text", (0, 4), (220, 60), [outlined("확인", 38)])], 1.1),
    ])
