"""The x-ray viewer and the bone puzzle, the blood-pressure cuff, pump and display, and the throat examination.

The bone picture is drawn for the whole patient area (900 x 1300, its centre on the level's origin): the viewer
shows the part of it that lies under its screen. Its left upper arm carries the break.
The puzzle's arm bone is cut into three fragments, each its own colour and shape; a slot is the outline of
its fragment, so shape and colour both tell where a fragment goes.
"""
from level_kit import circle, edged, ellipse, line, path, put, rect
from svgkit import (BLUE, BLUE_DEEP, BLUE_PALE, GREEN, GREEN_DEEP, GREY, GREY_DEEP, GREY_PALE, O, ORANGE,
                    ORANGE_DEEP, PINK, PINK_PALE, PURPLE, PURPLE_DEEP, RED, RED_DEEP, SKIN, WHITE, YELLOW, face,
                    shine, sparkle)

SCREEN = "#1d3557"      # the x-ray screen, deep blue
BONE = "#eaf6ff"        # bones glow pale blue-white on the screen
BONE_EDGE = "#9cc9f0"
DARK = "#14141f"        # the throat overlay

# ---- the x-ray viewer --------------------------------------------------------------------------------------


def bone_shape(x1, y1, x2, y2, w, knob):
    """A long bone from (x1, y1) to (x2, y2): a shaft of width w with two round knobs at each end."""
    out = edged(f"M{x1} {y1} L{x2} {y2}", BONE, w, 5, BONE_EDGE)
    dx, dy = (y2 - y1), -(x2 - x1)
    n = (dx * dx + dy * dy) ** 0.5 or 1
    ox, oy = dx / n * knob * 0.6, dy / n * knob * 0.6
    for (x, y) in ((x1, y1), (x2, y2)):
        out += circle(x + ox, y + oy, knob, BONE, 5, outline=BONE_EDGE)
        out += circle(x - ox, y - oy, knob, BONE, 5, outline=BONE_EDGE)
    return out


def skeleton():
    """A friendly cartoon skeleton of a child, centred in 900 x 1300; the left upper arm is broken."""
    cx = 450
    body = ""
    # Skull with a smile.
    body += ellipse(cx, 190, 130, 140, BONE, 6, outline=BONE_EDGE)
    body += ellipse(cx - 48, 180, 30, 36, SCREEN, 0) + ellipse(cx + 48, 180, 30, 36, SCREEN, 0)
    body += path(f"M{cx - 10} 230 L{cx} 212 L{cx + 10} 230 Z", SCREEN, 0)
    body += line(f"M{cx - 56} 268 Q{cx} 304 {cx + 56} 268", SCREEN, 10)
    # Spine and ribs.
    for k in range(8):
        body += rect(cx - 22, 350 + k * 52, 44, 38, 12, BONE, 5, outline=BONE_EDGE)
    for k in range(4):
        y = 400 + k * 58
        w = 170 - k * 14
        body += line(f"M{cx - 26} {y} Q{cx - w} {y + 8} {cx - w + 20} {y + 44}", BONE, 16)
        body += line(f"M{cx + 26} {y} Q{cx + w} {y + 8} {cx + w - 20} {y + 44}", BONE, 16)
    # Hips.
    body += path(f"M{cx - 150} 790 Q{cx} 720 {cx + 150} 790 Q{cx + 130} 880 {cx} 870 Q{cx - 130} 880 {cx - 150} 790 Z",
                 BONE, 6, outline=BONE_EDGE)
    # Arms: the right one whole, the left upper arm in two with a red crack between.
    body += bone_shape(cx + 170, 370, cx + 250, 560, 34, 22)
    body += bone_shape(cx + 250, 580, cx + 290, 760, 28, 18)
    body += bone_shape(cx - 170, 370, cx - 205, 455, 34, 22)
    body += bone_shape(cx - 222, 490, cx - 250, 560, 34, 22)
    body += line(f"M{cx - 190} 462 L{cx - 222} 470 L{cx - 200} 480 L{cx - 230} 488", RED, 10)
    body += circle(cx - 212, 475, 62, "none", 8, ' stroke-dasharray="18 12" opacity="0.9"', outline=YELLOW)
    body += bone_shape(cx - 250, 580, cx - 290, 760, 28, 18)
    # Legs.
    body += bone_shape(cx - 90, 880, cx - 110, 1070, 40, 26)
    body += bone_shape(cx + 90, 880, cx + 110, 1070, 40, 26)
    body += bone_shape(cx - 110, 1090, cx - 120, 1250, 32, 20)
    body += bone_shape(cx + 110, 1090, cx + 120, 1250, 32, 20)
    return body


def viewer_screen():
    return (rect(0, 0, 360, 360, 36, SCREEN, 0)
            + "".join(line(f"M{x} 0 L{x} 360", BLUE_DEEP, 2, 0.35) for x in range(40, 360, 40))
            + "".join(line(f"M0 {y} L360 {y}", BLUE_DEEP, 2, 0.35) for y in range(40, 360, 40)))


def viewer_frame():
    """The frame drawn over the screen: a chunky rounded rim with a handle at the bottom and a light."""
    rim = (path("M24 4 H336 Q356 4 356 24 V336 Q356 356 336 356 H24 Q4 356 4 336 V24 Q4 4 24 4 Z "
                "M36 30 Q30 30 30 36 V324 Q30 330 36 330 H324 Q330 330 330 324 V36 Q330 30 324 30 Z",
                BLUE, 6, ' fill-rule="evenodd"'))
    rim += circle(322, 22, 10, GREEN, 4) + shine(44, 10, 120, 10, 0.7)
    return rim


def broken_spot():
    """On the patient's arm: where the x-ray should look, a soft ring with a little lightning crack."""
    return (circle(90, 90, 76, PINK_PALE, 8, ' opacity="0.75"')
            + path("M70 40 L104 84 L80 92 L112 140 L60 88 L86 80 Z", YELLOW, 6)
            + sparkle(150, 36, 12, WHITE, 4))


# ---- the bone puzzle ---------------------------------------------------------------------------------------

# The fragments of the upper arm bone as drawn in 240 x 240 boxes: a knob, the shaft with a zig-zag end, the
# elbow end with two knobs.
FRAGMENTS = [
    (ORANGE, ORANGE_DEEP,
     "M60 60 Q30 30 60 24 Q90 6 120 28 Q150 6 180 24 Q210 30 180 60 L168 120 L150 140 L130 120 L112 142 L92 120 "
     "L72 140 Z"),
    (GREEN, GREEN_DEEP,
     "M72 24 L92 46 L112 24 L130 46 L150 24 L168 46 L168 194 L150 216 L130 194 L112 216 L92 194 L72 216 Z"),
    (PURPLE, PURPLE_DEEP,
     "M72 100 L92 78 L112 100 L130 78 L150 100 L168 78 L180 180 Q210 210 180 216 Q150 234 120 212 Q90 234 60 216 "
     "Q30 210 60 180 Z"),
]


def fragment(k):
    colour, deep, d = FRAGMENTS[k]
    return path(d, colour, 8) + line("M104 80 Q100 120 104 160", WHITE, 10, 0.6) + sparkle(200, 40, 12, WHITE, 4)


def slot(k):
    colour, _, d = FRAGMENTS[k]
    return path(d, colour, 8, ' fill-opacity="0.25" stroke-dasharray="20 12"', outline=colour)


def board():
    """The light box the puzzle is set on: the arm's outline in faint skin with a blue screen."""
    body = rect(10, 10, 880, 1000, 60, SCREEN, 10)
    body += "".join(line(f"M{x} 30 L{x} 990", BLUE_DEEP, 3, 0.3) for x in range(90, 890, 80))
    body += path("M330 60 Q450 20 570 60 L600 960 Q450 1000 300 960 Z", SKIN, 0, ' opacity="0.18"')
    body += shine(50, 30, 300, 20, 0.35)
    return body


# ---- blood pressure ----------------------------------------------------------------------------------------


def cuff():
    """The cuff wrapped round the patient's arm, its tube going down to the pump."""
    return (rect(20, 40, 260, 120, 40, BLUE, 8)
            + "".join(line(f"M{x} 56 L{x} 144", BLUE_DEEP, 6, 0.7) for x in (70, 110, 150, 190, 230))
            + rect(110, 70, 80, 60, 12, GREY_PALE, 6)
            + line("M150 160 Q150 200 130 196", GREY_DEEP, 10)
            + shine(40, 48, 120, 14, 0.6))


def pump():
    """The rubber pump bulb with its valve, squeezed to pump."""
    return (line("M120 40 Q120 10 160 14", GREY_DEEP, 12)
            + rect(100, 36, 40, 40, 10, GREY, 6)
            + ellipse(120, 150, 78, 82, RED, 8)
            + ellipse(96, 120, 20, 32, PINK, 0, ' opacity="0.8"')
            + face(120, 160, 0.5)
            + sparkle(200, 70, 12, WHITE, 4)), (120, 150)


def display():
    """The monitor: a light screen with room for three numbers and little signs beside them."""
    body = rect(10, 10, 280, 340, 40, GREY_PALE, 8)
    body += rect(34, 34, 232, 240, 20, "#e8fff4", 6)
    body += line("M52 100 L70 100 L80 80 L92 120 L102 100 L116 100", GREEN_DEEP, 6)
    body += path("M76 230 C76 220 60 214 60 228 C60 240 76 250 76 256 C76 250 92 240 92 228 C92 214 76 220 76 230 Z",
                 RED, 4)
    body += circle(150, 310, 18, GREEN, 6)
    return body


# ---- the throat ----------------------------------------------------------------------------------------------


def throat():
    """The wide-open mouth: lips, teeth, the tongue and the throat with its uvula."""
    body = ellipse(400, 300, 380, 280, RED_DEEP, 10)
    body += ellipse(400, 330, 300, 210, "#7a1f35", 0)
    body += path("M380 110 Q400 90 420 110 L416 190 Q400 214 384 190 Z", PINK, 6)
    body += ellipse(400, 480, 250, 110, PINK, 8)
    body += line("M400 400 L400 540", RED, 8, 0.6)
    for x in range(170, 640, 70):
        body += rect(x, 36, 56, 50, 14, WHITE, 5)
    return body


def dark_overlay():
    """Darkness over the throat with one round hole of light (radius 170) in the middle of 1600 x 1200."""
    cx, cy, r = 800, 600, 170
    hole = (f"M0 0 H1600 V1200 H0 Z M{cx - r} {cy} A{r} {r} 0 1 0 {cx + r} {cy} A{r} {r} 0 1 0 {cx - r} {cy} Z")
    body = path(hole, DARK, 0, ' fill-rule="evenodd" opacity="0.88"')
    for k, op in enumerate((0.5, 0.3, 0.15)):
        body += circle(cx, cy, r + 6 + k * 10, "none", 14, f' opacity="{op}"', outline=DARK)
    body += circle(cx, cy, r, "none", 6, ' opacity="0.7"', outline=YELLOW)
    return body


def closeup_frame():
    """A white card edge round the 800 x 600 throat close-up, so it reads as a zoomed-in picture, not a hole."""
    w, h, m, r = 800, 600, 18, 80
    inner = (f"M{m + r} {m} H{w - m - r} A{r} {r} 0 0 1 {w - m} {m + r} V{h - m - r} A{r} {r} 0 0 1 {w - m - r} {h - m}"
             f" H{m + r} A{r} {r} 0 0 1 {m} {h - m - r} V{m + r} A{r} {r} 0 0 1 {m + r} {m} Z")
    body = path(f"M0 0 H{w} V{h} H0 Z " + inner, WHITE, 0, ' fill-rule="evenodd"')
    body += path(inner, "none", 10)
    return body


def fish_bone():
    spine = line("M20 60 L140 60", WHITE, 10)
    ribs = "".join(line(f"M{x} 60 L{x - 14} 32 M{x} 60 L{x - 14} 88", WHITE, 7) for x in (50, 78, 106))
    return (edged("M20 60 L140 60", WHITE, 10, 5)
            + ribs + spine + path("M140 60 L160 44 L160 76 Z", WHITE, 5) + circle(26, 60, 12, WHITE, 5))


def red_spots():
    return "".join(circle(x, y, r, RED, 5) + circle(x - r / 3, y - r / 3, r / 3, PINK_PALE, 0)
                   for x, y, r in ((50, 50, 26), (110, 70, 20), (70, 112, 18)))


def build():
    put("xray_bones", 900, 1300, skeleton(), "xray",
        "the patient's bones as the viewer shows them; centre on the level's origin, break on the left upper arm")
    put("xray_screen", 360, 360, viewer_screen(), "xray", "the viewer's screen under the bones (the frame's mask)")
    put("xray_frame", 360, 360, viewer_frame(), "xray", "the viewer's rim, drawn over bones and screen")
    put("xray_broken_spot", 180, 180, broken_spot(), "xray", "the x-ray's target on the patient's arm")
    put("bone_board", 900, 1020, board(), "xray", "the bone puzzle's light box")
    for k in range(3):
        put(f"bone_part_{k}", 240, 240, fragment(k), "xray", f"bone fragment {k} (top to bottom of the upper arm)")
        put(f"bone_slot_{k}", 240, 240, slot(k), "xray", f"the dashed place of fragment {k}")
    put("bp_cuff", 300, 200, cuff(), "xray", "the blood-pressure cuff round the arm: the pump's spot")
    body, _ = pump()
    put("bp_pump", 240, 240, body, "xray", "the pump bulb: the tool the child squeezes")
    put("bp_display", 300, 360, display(), "xray", "the monitor; three numbers go on its screen, right of the signs")
    put("throat_open", 800, 600, throat(), "xray", "the open mouth and throat under the dark overlay")
    put("throat_frame", 800, 600, closeup_frame(), "xray", "the white card edge drawn over the throat close-up")
    put("throat_dark", 1600, 1200, dark_overlay(), "xray", "darkness with a hole of light (radius 170) in its centre")
    put("throat_fish_bone", 180, 120, fish_bone(), "xray", "a fish bone stuck in the throat: the tweezers take it")
    put("throat_red_spots", 160, 160, red_spots(), "xray", "sore red spots in the throat")
