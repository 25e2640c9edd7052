"""The desktop stand-ins' screens: the games service's leaderboards and achievements
("Scene/LeaderboardServiceView", "Scene/AchievementsServiceView") and the rewarded video
("Scene/RewardedVideoView").

A service screen holds a hidden "RowTemplate" under "Panel" › "Rows"; the game copies it once per
leaderboard or achievement and stacks the copies from the top of "Rows". Sizes of the art come
from tools/artgen/services.py. Coordinates are canvas pixels, y up, relative to the parent's centre.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "artgen"))
import services as art  # noqa: E402
import scenekit  # noqa: E402
from scenekit import INK, OUTLINE, SOFT_INK, image, node, pictures_in, text  # noqa: E402

# The colour set's blue (Scene/ColorTemplete): the code recolours the values, the scene starts with it.
BLUE = "#3A7BE0"
PALE = "#C9D3E6"

ART = "Art/Services/"
ROW_GAP = 14          # the code stacks the rows with the same gap
# The entries of the games service (LocalGamesService in game/services): the panels fit them.
LEADERBOARD_COUNT = 2
ACHIEVEMENT_COUNT = 5
TITLE_FONT = 44


picture = pictures_in(ART)


def button(name, position, size, sprite, children):
    return scenekit.button(name, position, size, ART + sprite, children)


# ---------------------------------------------------------------------------------------------
# The games service screens.


def leaderboard_row():
    w, h = art.LEADERBOARD_ROW
    icon_x = -w / 2 + 26 + art.ROW_ICON[0] / 2
    left = icon_x + art.ROW_ICON[0] / 2 + 22
    right = w / 2 - 26
    cx, width = (left + right) / 2, right - left
    return node("RowTemplate", (0, 0), art.LEADERBOARD_ROW, [image(ART + "row_leaderboard")], [
        picture("ImageIcon", (icon_x, 0), art.ROW_ICON, "podium"),
        node("TextName", (cx, 40), (width, 44), [text("누적 터치", 30, bold=True, color=INK, align="left", wrap=False,
                                                      bestFit=True)]),
        node("TextCaption", (cx, 4), (width, 28), [text("내 최고 기록", 20, color=SOFT_INK, align="left", wrap=False)]),
        node("TextValue", (cx, -40), (width, 56), [text("0", 42, bold=True, color=BLUE, align="left", wrap=False,
                                                         bestFit=True, minFontSize=18)]),
    ])


def achievement_row():
    w, h = art.ACHIEVEMENT_ROW
    icon_x = -w / 2 + 30 + art.SMALL_ROW_ICON[0] / 2
    box_x = w / 2 - 20 - art.VALUE_BOX[0] / 2
    left = icon_x + art.SMALL_ROW_ICON[0] / 2 + 16
    right = box_x - art.VALUE_BOX[0] / 2 - 12
    return node("RowTemplate", (0, 0), art.ACHIEVEMENT_ROW, [image(ART + "row_achievement")], [
        picture("ImageIcon", (icon_x, 0), art.SMALL_ROW_ICON, "medal"),
        picture("ImageIconLocked", (icon_x, 0), art.SMALL_ROW_ICON, "medal_locked", active=False),
        node("TextName", ((left + right) / 2, 0), (right - left, 92),
             [text("터치 10,000회", 28, bold=True, color=INK, align="left", bestFit=True, minFontSize=18)]),
        picture("ImageValueBox", (box_x, 0), art.VALUE_BOX, "value_box"),
        node("TextValue", (box_x, 1), (art.VALUE_BOX[0] - 16, 46),
             [text("달성", 26, bold=True, color=BLUE, wrap=False, bestFit=True)]),
    ])


def service_view(name, title, icon, panel, size, row, row_count):
    w, h = size
    top = h / 2
    header_y = top - art.HEADER_H / 2
    rows_top = top - art.HEADER_H - 30
    rows_h = row_count * row["size"][1] + (row_count - 1) * ROW_GAP
    title_w = len(title) * TITLE_FONT
    return node(name, size=(720, 1280), children=[
        # Covers the screens under it and takes their taps.
        node("Dim", size=(720, 1280), components=[{"type": "Image", "color": "#000000A6"}]),
        node("Panel", (0, 0), size, [image(ART + panel, raycastTarget=True)], [
            picture("ImageTitleIcon", (-title_w / 2 - 44, header_y), art.HEADER_ICON, icon),
            node("TextTitle", (0, header_y + 2), (title_w + 20, 70),
                 [text(title, TITLE_FONT, bold=True, wrap=False, outline=OUTLINE, outlineWidth=2)]),
            node("Rows", (0, rows_top - rows_h / 2), (row["size"][0], rows_h), children=[row]),
            node("TextFooter", (0, -top + 44), (w - 80, 34),
                 [text("이 기기에 저장된 기록이에요", 22, color=SOFT_INK, wrap=False)]),
        ]),
        button("ButtonClose", (w / 2 - 56, header_y), art.CLOSE, "close", []),
    ])


def leaderboard_view(count):
    return service_view("LeaderboardServiceView", "리더보드", "icon_leaderboard", "panel_leaderboard",
                        art.LEADERBOARD_PANEL, leaderboard_row(), count)


def achievements_view(count):
    return service_view("AchievementsServiceView", "업적", "icon_achievements", "panel_achievements",
                        art.ACHIEVEMENTS_PANEL, achievement_row(), count)


# ---------------------------------------------------------------------------------------------
# The rewarded video.


def video_view():
    top_y = 580
    skip_x = 360 - 24 - art.SKIP_BUTTON[0] / 2
    return node("RewardedVideoView", size=(720, 1280), children=[
        # Takes every tap while the video plays.
        node("ImageBackground", size=(720, 1280), components=[image(ART + "video_bg", raycastTarget=True)]),
        picture("ImageAdBadge", (-360 + 40 + art.AD_BADGE[0] / 2, top_y), art.AD_BADGE, "ad_badge", children=[
            node("Text", (0, 2), (art.AD_BADGE[0] - 10, 42), [text("광고", 28, bold=True, color=INK, wrap=False)])]),
        node("TextSponsor", (-360 + 40 + art.AD_BADGE[0] + 16 + 90, top_y), (180, 40),
             [text("보상형 광고", 24, color=PALE, align="left", wrap=False)]),
        button("ButtonSkip", (skip_x, top_y), art.SKIP_BUTTON, "skip_button", [
            node("Text", (-18, 3), (140, 48), [text("건너뛰기", 28, bold=True, wrap=False)]),
            picture("ImageIcon", (70, 3), art.SKIP_ICON, "skip_icon"),
        ]),
        picture("VideoFrame", (0, 170), art.VIDEO_FRAME, "video_frame", children=[
            picture("ImageRays", (0, 10), art.VIDEO_RAYS, "video_rays"),
            node("ImagePicture", (0, 10), art.VIDEO_PICTURE, [image("Art/Logo/emblem")]),
            node("TextHeadline", (0, -160), (600, 52),
                 [text("탭 한 번에 강철이 와르르!", 32, bold=True, wrap=False, outline=OUTLINE, outlineWidth=3)]),
        ]),
        node("TextCaption", (0, -110), (640, 44), [text("영상을 끝까지 보면 아이템을 받아요", 28, bold=True, wrap=False)]),
        picture("Countdown", (0, -260), art.COUNTDOWN_RING, "countdown_ring", children=[
            node("TextCountdown", (0, 4), (110, 90), [text("5", 68, bold=True, color="#FFD24A", wrap=False)])]),
        node("TextRemaining", (0, -370), (400, 36), [text("초 후 보상", 24, color=PALE, wrap=False)]),
        picture("Progress", (0, -440), art.PROGRESS_FRAME, "progress_frame", children=[
            node("ImageProgressFill", (0, 0), art.PROGRESS_FILL, [image(ART + "progress_fill", fillAmount=0)])]),
        node("TextNotice", (0, -560), (640, 34),
             [text("광고가 끝나면 게임으로 돌아갑니다", 22, color=PALE, wrap=False)]),
    ])


def write_all(write, root):
    write(root, "Scene/LeaderboardServiceView", leaderboard_view(LEADERBOARD_COUNT))
    write(root, "Scene/AchievementsServiceView", achievements_view(ACHIEVEMENT_COUNT))
    write(root, "Scene/RewardedVideoView", video_view())
