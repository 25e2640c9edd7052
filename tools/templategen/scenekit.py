"""The pieces every scene this folder writes is built from: nodes, their picture and label
components, buttons and the screen-wide dim.

Coordinates are canvas pixels, y up, each relative to its parent's centre; positions and sizes
are rounded to a tenth so the written JSON stays short. A node's keys are written in one fixed
order, so a scene reads the same however it was put together.
"""

WHITE = "#FFFFFF"
INK = "#1E2633"
SOFT_INK = "#56657F"
OUTLINE = "#1B2433"
SCREEN = (720, 1280)


def pos(p):
    return [round(p[0], 1), round(p[1], 1)]


def image(sprite, **extra):
    component = {"type": "Image", "raycastTarget": False}
    if sprite:
        component["sprite"] = sprite
    component.update(extra)
    return component


def text(value, font, **extra):
    component = {"type": "Text", "text": value, "fontSize": font, "color": WHITE}
    component.update(extra)
    return component


def number(value, font, smallest, **extra):
    """A label whose number grows without bound: it shrinks to its box instead of spilling."""
    extra.setdefault("wrap", False)
    return text(value, font, bestFit=True, minFontSize=smallest, **extra)


def node(name, position=None, size=None, components=None, children=None, **extra):
    n = {"name": name}
    if "active" in extra:
        n["active"] = extra.pop("active")
    if position is not None:
        n["position"] = pos(position)
    for key in ("scale", "rotation", "pivot", "anchor"):
        if key in extra:
            n[key] = extra.pop(key)
    if size is not None:
        n["size"] = [round(size[0], 1), round(size[1], 1)]
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    assert not extra, extra
    return n


def pictures_in(folder):
    """picture(name, position, size, sprite, **node_extra) for one screen's art folder: a bare
    sprite name is taken from `folder`, a path with a "/" is used as it is."""
    def picture(name, position, size, sprite, **extra):
        return node(name, position, size, [image(sprite if "/" in sprite else folder + sprite)], **extra)
    return picture


def button(name, position, size, sprite, children, **press):
    """A pressable picture; `press` goes to its UIButton (scaleUp, ...)."""
    return node(name, position, size, [{"type": "Image", "sprite": sprite}, dict({"type": "UIButton"}, **press)],
                children)


def dim(colour):
    """A screen-wide veil that takes every tap on whatever lies underneath."""
    return node("Dim", size=SCREEN, components=[image(None, color=colour, raycastTarget=True)])
