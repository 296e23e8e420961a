"""The taping tool: the tape roll on the shelf, the roll with its strip pulled out in the hand, the strip
pressed on the spot, the cut it covers and the tap hint that asks for the taps."""
from level_kit import circle, ellipse, line, path, put, rect, rotated
from svgkit import (BLUE, BLUE_DEEP, CREAM, GREY, GREY_DEEP, O, ORANGE_PALE, PINK, PINK_PALE, RED, RED_DEEP,
                    SKIN_SHADE, WHITE, YELLOW, face, shine, sparkle)

SW = 8
TAPE = "#fbe3c4"       # plaster beige, light enough to read on every skin
TAPE_DEEP = "#e7c397"  # its holes and shade


def roll(cx, cy, r):
    """The tape roll seen from the side: beige ring round a blue core."""
    return (circle(cx, cy, r, TAPE, SW)
            + circle(cx, cy, r - 14, TAPE_DEEP, 0, ' opacity="0.55"')
            + circle(cx, cy, r * 0.5, BLUE, SW)
            + circle(cx, cy, r * 0.24, WHITE, 6)
            + shine(cx - r * 0.72, cy - r * 0.55, r * 0.5, 10, 0.7))


def strip(x, y, w, h, holes=True):
    """A plaster strip with its soft pad in the middle."""
    pad_w = w * 0.36
    out = (rect(x, y, w, h, h / 2, TAPE, SW)
           + rect(x + (w - pad_w) / 2, y + h * 0.18, pad_w, h * 0.64, 10, WHITE, 5))
    if holes:
        for fx in (0.12, 0.2, 0.8, 0.88):
            for fy in (0.35, 0.65):
                out += circle(x + w * fx, y + h * fy, 3.5, TAPE_DEEP, 0)
    return out


def tape_roll():
    body = (roll(120, 136, 96)
            + face(120, 140, 0.52)
            + sparkle(206, 48, 15, WHITE, 4) + sparkle(34, 70, 10, YELLOW, 3))
    return body, (120, 136)


def tape_pull():
    # The strip hangs from the roll to the lower left: its end is what goes on the spot.
    tail = path("M70 150 Q40 176 44 222 L92 226 Q92 190 118 170 Z", TAPE, SW)
    return (tail
            + line("M60 212 L80 214", TAPE_DEEP, 5)
            + roll(140, 108, 84)
            + face(140, 112, 0.46)
            + sparkle(210, 40, 14, WHITE, 4)), (66, 218)


def tape_strip():
    return rotated(strip(12, 38, 216, 84), -12, 120, 80)


def spot_cut():
    return (ellipse(80, 60, 66, 42, PINK_PALE, 0, ' opacity="0.9"')
            + path("M30 72 Q56 48 80 58 Q104 68 132 44", "none", 0,
                   f' stroke="{RED_DEEP}" stroke-width="18" stroke-linecap="round"')
            + path("M30 72 Q56 48 80 58 Q104 68 132 44", "none", 0,
                   f' stroke="{RED}" stroke-width="9" stroke-linecap="round"')
            + "".join(line(f"M{x} {y} l4 -9", SKIN_SHADE, 4) for x, y in ((52, 82), (96, 86), (116, 30))))


def tap_hint():
    """A finger tapping, with rings where it touches."""
    rings = (circle(64, 64, 50, "none", 0, f' stroke="{WHITE}" stroke-width="8" opacity="0.9"')
             + circle(64, 64, 50, "none", 0, f' stroke="{O}" stroke-width="3" opacity="0.6"')
             + circle(64, 64, 30, "none", 0, f' stroke="{WHITE}" stroke-width="8"')
             + circle(64, 64, 30, "none", 0, f' stroke="{O}" stroke-width="3"'))
    hand = (path("M52 66 Q52 52 64 52 Q76 52 76 66 V112 Q92 104 104 110 Q124 112 130 128 L136 156 "
                 "Q140 184 118 196 H86 Q64 192 56 170 L44 140 Q38 126 50 122 Q56 120 52 108 Z", CREAM, SW)
            + line("M92 112 V136 M112 114 V138", GREY_DEEP, 5)
            + ellipse(64, 62, 7, 5, ORANGE_PALE, 0)
            + rect(74, 186, 54, 22, 8, BLUE_DEEP, SW))
    return rings + hand


def build():
    for name, fn, use in (("tool_tape_roll", tape_roll, "the taping tool on the shelf; working point = the "
                           "middle of the roll (spot_cut)"),
                          ("tool_tape_pull", tape_pull, "the taping tool in the hand, its strip pulled out; "
                           "working point = the strip's end")):
        body, point = fn()
        put(name, 240, 240, body, "tools", use, (round(point[0]), round(point[1])))
    put("spot_cut", 160, 120, spot_cut(), "spots", "small red cut, covered by a plaster (taping tool)")
    put("tape_strip", 240, 160, tape_strip(), "ui", "the plaster pressed onto a taped spot")
    put("tap_hint", 150, 210, tap_hint(), "ui", "a finger tapping: the taping tool waits for taps")
