"""Timed, paired and kit tools: the thermometer that works on its own, the first-aid kit whose panel holds the
small kit tools (drops, bandage clip; the cotton swab is the shelf's), and the kit panel's board."""
from level_kit import circle, line, path, put, rect, rotated
from svgkit import (BLUE, BLUE_DEEP, BLUE_PALE, CREAM, CROSS, GREEN, GREY, GREY_DEEP, GREY_PALE, MINT, MINT_DEEP,
                    MINT_PALE, O, ORANGE, SKIN, SKIN_SHADE, RED, RED_DEEP, WHITE, YELLOW, plus, shine, sparkle)

SIZE = 240
SW = 8


def thermometer():
    body = (rect(100, 26, 40, 150, 20, WHITE, SW)
            + rect(112, 60, 16, 112, 8, RED, 0)
            + "".join(line(f"M130 {y} h8", GREY_DEEP, 4) for y in range(52, 164, 18))
            + shine(106, 40, 6, 60, 0.7)
            + circle(120, 190, 30, RED, SW)
            + circle(111, 181, 8, WHITE, 0, ' opacity="0.7"'))
    return rotated(body, -30, 120, 120) + sparkle(196, 60, 14, WHITE, 4), (120, 190)


def first_aid_kit():
    body = (rect(66, 58, 108, 40, 14, "none", 0, f' stroke="{O}" stroke-width="22"')
            + rect(66, 58, 108, 40, 14, "none", 0, f' stroke="{RED_DEEP}" stroke-width="10"')
            + rect(24, 86, 192, 132, 26, RED, SW)
            + rect(24, 170, 192, 48, 0, RED_DEEP, 0, ' opacity="0.35"')
            + rect(86, 116, 68, 68, 14, WHITE, 6)
            + plus(120, 150, 44, CROSS, 4)
            + shine(40, 100, 70, 12, 0.55)
            + rect(24, 86, 192, 132, 26, "none", SW))
    return body, (120, 150)


def drops():
    body = (rect(84, 96, 72, 116, 22, BLUE, SW)
            + rect(92, 130, 56, 50, 10, WHITE, 5)
            + plus(120, 155, 26, CROSS, 3)
            + shine(92, 108, 8, 70, 0.6)
            + rect(96, 70, 48, 30, 8, GREY, SW)
            + path("M104 72 Q104 30 120 22 Q136 30 136 72 Z", ORANGE, SW)
            + path("M60 46 Q48 64 60 72 Q72 64 60 46 Z", BLUE_PALE, 5))
    return body, (120, 24)


def bandage_clip():
    body = (path("M40 120 L120 80 L200 120 L120 160 Z", CREAM, SW)
            + "".join(line(f"M{x} {y} l40 20", GREY, 5) for x, y in ((70, 105), (100, 90), (60, 125)))
            + rect(94, 100, 52, 40, 10, GREY_PALE, SW)
            + path("M104 100 V84 Q120 72 136 84 V100", "none", 7)
            + path("M104 140 V156 Q120 168 136 156 V140", "none", 7)
            + circle(120, 120, 7, GREY_DEEP, 0))
    return body + sparkle(200, 70, 13, WHITE, 4), (120, 120)


def kit_panel():
    w, h = 900, 620
    body = (rect(10, 10, w - 20, h - 20, 48, MINT_PALE, 10)
            + rect(10, 10, w - 20, 110, 48, MINT, 0)
            + rect(10, 80, w - 20, 40, 0, MINT, 0)
            + rect(10, 10, w - 20, h - 20, 48, "none", 10)
            + plus(90, 66, 56, WHITE, 5)
            + rect(60, 170, w - 120, 250, 36, SKIN, 6)
            + rect(72, 372, w - 144, 36, 18, SKIN_SHADE, 0, ' opacity="0.6"')
            + rect(60, 450, w - 120, 140, 30, MINT_DEEP, 0, ' opacity="0.25"'))
    return w, h, body


def build():
    for name, fn, use in (
            ("thermometer", thermometer, "takes the temperature on its own for a while; working point = bulb"),
            ("first_aid_kit", first_aid_kit, "opens the kit panel on a cut; working point = the cross"),
            ("drops", drops, "kit tool: drops on the cut; working point = the dropper tip"),
            ("bandage_clip", bandage_clip, "kit tool: clips the bandage; working point = the clip"),
    ):
        body, point = fn()
        put(f"tool_{name}", SIZE, SIZE, body, "tools", use, (round(point[0]), round(point[1])))
    w, h, body = kit_panel()
    put("kit_panel", w, h, body, "ui", "the first-aid kit's panel: a board with a top band, the cut's window "
        "and the row of kit tools below")
