"""The achievements screen ("Scene/AchievementsView") and its row ("UI/Achievements/AchievementsContents").

The screen is a header, a horizontal list whose first card is the player's record (the fixed
child "ContentInfo", one row wide) followed by one card per achievement, and the rewarded-video
button; the reward popup lies over all of it. Sizes of the art come from
tools/artgen/achievements.py, which draws every picture at the size it is shown here.

Coordinates are canvas pixels, y up, each relative to its parent's centre.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "artgen"))
import achievements as art  # noqa: E402
from scenekit import INK, OUTLINE, SOFT_INK, button, dim, image, node, number, pictures_in, text  # noqa: E402

RED = "#E5483B"           # the colour set's red: a reward that can be claimed
UNCLAIMED_STAR = "#AEB8C6"

ART = "Art/Achievements/"
ROW_TEMPLATE = "UI/Achievements/AchievementsContents"
MAX_STEPS = 5             # the longest achievement of the table has five steps
ITEM_LETTERS = "rbg"

# Screen layout (y of centres).
HEADER_Y = 566
HINT_Y = 484
LIST_TOP = 456
VIDEO_Y = -428
VIDEO_HINT_Y = -530

# The card's layout, relative to the row's centre; the card's top edge is at TOP.
TOP = art.card_size()[1] / 2
SUBJECT_Y = TOP - 46
TROPHY_Y = TOP - 162
STARS_Y = TOP - 268
STAR_STEP = 46
REWARD_LABEL_Y = 36
REWARD_TRAY_Y = art.REWARD_TRAY_Y
SLOT_Y = -34
COUNT_Y = -102
SLOT_XS = (-76, 0, 76)
PROGRESS_TRAY_Y = -TOP + art.PROGRESS_TRAY_BOTTOM + art.PROGRESS_TRAY_H / 2
PROGRESS_LABEL_Y = PROGRESS_TRAY_Y + 44
GAUGE_Y = PROGRESS_TRAY_Y - 16
CLAIM_Y = PROGRESS_TRAY_Y


picture = pictures_in(ART)


def label(name, position, value, font=22, width=220, colour=SOFT_INK):
    return node(name, position, (width, 32), [text(value, font, bold=True, color=colour, wrap=False)])


# ---------------------------------------------------------------------------------------------
# The achievement row.


def star_groups():
    """One group per possible number of steps, named by that number; its stars by position."""
    groups = []
    for n in range(1, MAX_STEPS + 1):
        stars = [picture(str(k), ((k - (n - 1) / 2) * STAR_STEP, 0), art.STAR, "star") for k in range(n)]
        for star in stars:
            star["components"][0]["color"] = UNCLAIMED_STAR
        groups.append(node(str(n), children=stars, active=(n == MAX_STEPS)))
    return node("StarRoot", (0, STARS_Y), children=groups)


def reward_slot(k):
    # The slot and the item picture hide together when the achievement is finished.
    return picture("ImageButton%d" % k, (SLOT_XS[k], SLOT_Y), art.SLOT, "slot", children=[
        node("Image", (0, 1), (58, 58), [image("Art/Item/%d" % k)])])


def achievements_row():
    card = art.card_size()
    children = [
        picture("ImageCard", (0, 0), card, "card"),
        picture("ImageGlow", (0, TROPHY_Y), art.STAGE_GLOW, "stage_glow"),
        picture("ImageTrophy", (0, TROPHY_Y), art.TROPHY, "trophy"),
        node("TextSubject", (0, SUBJECT_Y), (card[0] - 20, 46),
             [number("탄환 모양 모으기", 28, 16, bold=True, color=INK)]),
        star_groups(),
        # The tray hangs under its caption, so both hide when the achievement is finished.
        node("Text2", (0, REWARD_LABEL_Y), (220, 32),
             [text("다음 보상", 22, bold=True, color=SOFT_INK, wrap=False)],
             [picture("ImageTray", (0, REWARD_TRAY_Y - REWARD_LABEL_Y), art.REWARD_TRAY, "reward_tray")]),
    ]
    children += [reward_slot(k) for k in range(3)]
    children += [node("TextItem_" + ITEM_LETTERS[k], (SLOT_XS[k], COUNT_Y), (76, 36),
                      [number("x0", 26, 14, bold=True, color=INK)]) for k in range(3)]
    children += [
        label("Text1", (0, PROGRESS_LABEL_Y), "진행도"),
        node("PercentRoot", (0, GAUGE_Y), art.GAUGE_FRAME, children=[
            picture("ImageGaugeFrame", (0, 0), art.GAUGE_FRAME, "gauge_frame"),
            node("ImageGauge", (0, 0), art.GAUGE_FILL, [image(ART + "gauge_fill", fillAmount=0.37)]),
            node("TextPercent", (0, 1), (art.GAUGE_FILL[0] - 16, 32),
                 [number("37/100", 22, 12, bold=True, outline=OUTLINE, outlineWidth=2)]),
        ]),
        button("ButtonReward", (0, CLAIM_Y), art.CLAIM_BUTTON, ART + "button_claim", [
            node("Text", (0, 4), (art.CLAIM_BUTTON[0] - 24, 56),
                 [number("보상 받기", 32, 18, bold=True, color=RED, outline="#FFFFFFB0", outlineWidth=2)])],
        ),
    ]
    children[-1]["active"] = False
    return node("AchievementsContents", size=art.ROW, components=[{"type": "AchievementsContents"}],
                children=children)


# ---------------------------------------------------------------------------------------------
# The record card, the list's fixed first child.

RECORDS = [  # counter, icon, caption
    ("TextTouch", "icon_touch", "총 터치"),
    ("TextItem", "icon_items", "아이템 사용"),
    ("TextSteel", "icon_steel", "최대 강철"),
    ("TextPlayTime", "icon_clock", "플레이 시간"),
]


def content_info():
    card = art.card_size()
    tw, th = art.INFO_TILE
    children = [
        picture("ImageCard", (0, 0), card, "info_card"),
        node("TextTitle", (0, TOP - 42), (card[0] - 20, 48),
             [text("내 기록", 30, bold=True, wrap=False, outline=OUTLINE, outlineWidth=2)]),
    ]
    step = th + 10
    first = TOP - 84 - th / 2
    for k, (name, icon, caption) in enumerate(RECORDS):
        y = first - k * step
        sample = "0일 0시간 0분" if name == "TextPlayTime" else "0"
        children += [
            picture("ImageTile" + name[4:], (0, y), art.INFO_TILE, "info_tile"),
            picture("ImageIcon" + name[4:], (-tw / 2 + 36, y + 34), art.INFO_ICON, icon),
            node("TextCaption" + name[4:], (22, y + 34), (tw - 84, 36),
                 [text(caption, 24, bold=True, color=SOFT_INK, align="left", wrap=False)]),
            # A count past the box's smallest font breaks after a separator onto a second line.
            node(name, (0, y - 30), (tw - 20, 56), [number(sample, 34, 14, bold=True, color=INK, wrap=True)]),
        ]
    # Laid out as one row of the list: the list places its rows after it, one width apart.
    return node("ContentInfo", (0, 0), art.ROW, children=children, pivot=[0, 0.5], anchor=[0, 0.5])


def scroll_view():
    size = (art.LIST_W, art.ROW[1])
    content = node("ContentActivator", (0, 0), (art.ROW[0], art.ROW[1]), [
        {"type": "ContentActivator", "contentTemplate": ROW_TEMPLATE, "createCount": 0}],
        [content_info()], pivot=[0, 0.5], anchor=[0, 0.5])
    return node("ScrollView", (0, LIST_TOP - art.ROW[1] / 2), size, [{"type": "ScrollView"}], [
        picture("ImageFrame", (0, 0), (size[0] + 20, size[1] + 20), "list_frame"),
        node("Viewport", (0, 0), size, [{"type": "RectMask"}, image(ART + "trough")], [content]),
    ])


# ---------------------------------------------------------------------------------------------
# The reward popup, shared by claims and videos.

POPUP_CARD_Y = -10


def reward_popup():
    w, h = art.POPUP_CARD
    top = POPUP_CARD_Y + h / 2
    stage_y = top - 84 - 165
    tiles = []
    for k in range(3):
        x = (k - 1) * 172
        tiles += [
            picture("ImageTile%d" % k, (x, stage_y), art.POPUP_TILE, "popup_tile"),
            node("ImageItem%d" % k, (x, stage_y + 20), (96, 96), [image("Art/Item/%d" % k)]),
            node("TextItem_" + ITEM_LETTERS[k], (x, stage_y - 52), (art.POPUP_TILE[0] - 16, 48),
                 [number("x0", 38, 16, bold=True, outline=OUTLINE, outlineWidth=3)]),
        ]
    children = [
        dim("#050A18D9"),
        picture("ImageCard", (0, POPUP_CARD_Y), art.POPUP_CARD, "popup_card"),
        node("ImageRays", (0, stage_y), art.RAYS, [image(ART + "rays"), {"type": "RotationLoop", "speed": 0.3}]),
    ] + tiles + [
        picture("ImageTitle", (0, top), art.TITLE_RIBBON, "title_ribbon"),
        node("TextTitle", (0, top + 7), (360, 66),
             [text("보상 획득!", 44, bold=True, wrap=False, outline="#7A1010", outlineWidth=3)]),
        node("TextMessage", (0, stage_y - 210), (500, 40),
             [text("아이템을 받았습니다", 28, bold=True, color=SOFT_INK, wrap=False)]),
        button("ButtonClose", (0, POPUP_CARD_Y - h / 2 + 84), (240, 96), "Art/UI/button_blue", [
            node("Text", (0, 3), (220, 70),
                 [text("닫기", 36, bold=True, wrap=False, outline=OUTLINE, outlineWidth=2)])]),
    ]
    return node("AchievementsRewardPopup", size=(720, 1280), children=children, active=False)


# ---------------------------------------------------------------------------------------------
# The screen.


def video_button():
    w, h = art.VIDEO_BUTTON
    return button("ButtonVideo", (0, VIDEO_Y), art.VIDEO_BUTTON, ART + "button_video", [
        picture("ImageIcon", (-w / 2 + 66, 6), art.VIDEO_ICON, "icon_video"),
        node("Text", (36, 6), (w - 190, 64),
             [number("광고 보고 아이템 받기", 36, 20, bold=True, outline="#14532D", outlineWidth=3)]),
    ])


def achievements_view():
    w, _ = art.PANEL
    children = [
        # Blocks every tap on the field underneath while the screen is open.
        dim("#0A1226CC"),
        picture("ImagePanel", (0, 0), art.PANEL, "panel"),
        node("ImageTitleIcon", (-w / 2 + 58, HEADER_Y), (60, 60), [image("Art/UI/icon_achievements")]),
        node("TextTitle", (-w / 2 + 98 + 100, HEADER_Y), (200, 64),
             [text("업적", 42, bold=True, align="left", wrap=False, outline=OUTLINE, outlineWidth=3)]),
        button("ButtonClose", (w / 2 - 12 - art.CLOSE[0] / 2, HEADER_Y), art.CLOSE, ART + "close", []),
        node("TextHint", (0, HINT_Y), (640, 30),
             [text("목표를 달성하고 보상을 받으세요", 22, bold=True, color=SOFT_INK, wrap=False)]),
        scroll_view(),
        video_button(),
        node("TextVideoHint", (0, VIDEO_HINT_Y), (640, 36),
             [text("영상을 끝까지 보면 아이템을 1~3개씩 드려요", 24, bold=True, color=SOFT_INK, wrap=False)]),
        reward_popup(),
    ]
    return node("AchievementsView", size=(720, 1280), children=children)
