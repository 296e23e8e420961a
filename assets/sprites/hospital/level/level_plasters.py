"""The plaster picker and the thermometer: plaster designs for the picker and the patient's spot, the box of
plasters on the shelf, the watch-a-video lock over a design, the bump the plaster covers, and the thermometer
with the card that shows its reading."""
from level_kit import circle, ellipse, line, path, put, rect, rotated
from svgkit import (BLUE, BLUE_DEEP, BLUE_PALE, CREAM, GREEN, O, ORANGE, PINK, PINK_PALE, PURPLE, RED,
                    RED_DEEP, WHITE, YELLOW, YELLOW_DEEP, face, heart_path, shine, sparkle, star)

SW = 8
BEIGE = "#fbe3c4"
BEIGE_DEEP = "#e7c397"


def plaster(pattern, base=BEIGE):
    """A plaster strip, 216 x 96 inside a 240 x 120 canvas, with its pad and a pattern on the wings."""
    out = rect(12, 12, 216, 96, 48, base, SW)
    out += rect(84, 24, 72, 72, 14, WHITE, 5)
    out += pattern
    return out


def wings(draw):
    return "".join(draw(x, y) for x, y in ((44, 44), (58, 76), (184, 44), (196, 76)))


DESIGNS = {
    "plain": ("the beige plaster", lambda: plaster("".join(
        circle(x, y, 4, BEIGE_DEEP, 0) for x in (40, 58, 182, 200) for y in (46, 74)))),
    "stars": ("yellow stars on blue", lambda: plaster(wings(lambda x, y: star(x, y, 13, YELLOW, 4)), BLUE_PALE)),
    "hearts": ("red hearts on pink", lambda: plaster(wings(
        lambda x, y: path(heart_path(x, y - 10, 24), RED, 4)), PINK_PALE)),
    "dots": ("coloured dots", lambda: plaster("".join(
        circle(x, y, 8, c, 4) for (x, y), c in zip(((40, 44), (62, 72), (180, 44), (202, 72), (38, 80),
                                                    (200, 36)), (RED, GREEN, BLUE, ORANGE, PURPLE, YELLOW))))),
    "rainbow": ("a rainbow with a smile", lambda: plaster(
        "".join(path(f"M{30 + i * 8} 92 A{40 - i * 8} {40 - i * 8} 0 0 1 {110 - i * 8} 92", "none", 0,
                     f' stroke="{c}" stroke-width="8" stroke-linecap="round"')
                for i, c in enumerate((RED, ORANGE, YELLOW, GREEN)))
        + face(120, 62, 0.34), CREAM)),
    "dino": ("a green dinosaur", lambda: plaster(
        path("M30 84 Q36 52 64 50 Q78 38 90 50 L92 60 Q78 58 76 70 L80 84 Z", GREEN, 5)
        + circle(78, 50, 3, O, 0)
        + path("M160 84 Q170 56 196 60 L210 50 L208 84 Z", GREEN, 5), YELLOW)),
}
# The designs the picker offers, in order; the last two are watched for.
PICKER = ("plain", "stars", "hearts", "dots", "rainbow", "dino")


def box_tool():
    body = (rect(30, 110, 180, 110, 22, RED, SW)
            + rect(30, 110, 180, 34, 16, RED_DEEP, SW)
            + rect(104, 150, 32, 56, 6, WHITE, 5) + rect(92, 162, 56, 32, 6, WHITE, 5)
            + '<g transform="translate(24 20) scale(0.8)">' + rotated(plaster(""), -18, 120, 60) + "</g>"
            + sparkle(204, 96, 14, WHITE, 4))
    return body, (150, 50)


def bump():
    """A red bump, the sore spot a plaster covers."""
    return (ellipse(70, 56, 58, 42, PINK_PALE, 0, ' opacity="0.85"')
            + ellipse(70, 58, 34, 24, PINK, 6)
            + ellipse(64, 52, 12, 7, WHITE, 0, ' opacity="0.6"'))


def lock_video():
    """Over a locked design: a dim veil, a play button and a small lock."""
    return (rect(6, 6, 228, 108, 46, O, 0, ' opacity="0.45"')
            + circle(120, 60, 34, WHITE, SW)
            + path("M110 42 L140 60 L110 78 Z", RED, 0)
            + rect(168, 60, 40, 34, 8, YELLOW, 5)
            + path("M176 60 V50 Q188 34 200 50 V60", "none", 0, f' stroke="{O}" stroke-width="6"'))


def thermometer():
    body = rotated(rect(104, 20, 36, 170, 18, WHITE, SW)
                   + rect(114, 90, 16, 96, 8, RED, 0)
                   + circle(122, 196, 26, RED, SW)
                   + "".join(line(f"M140 {y} h12", O, 4) for y in (50, 70, 90, 110, 130))
                   + shine(110, 30, 8, 60, 0.6), 40, 122, 120)
    return body, (72, 60)


def reading_card():
    """The reading: a thermometer scale whose red column stops at a happy green mark."""
    return (rect(10, 10, 380, 220, 40, CREAM, SW)
            + rect(40, 100, 260, 40, 20, WHITE, 6)
            + rect(46, 106, 170, 28, 14, RED, 0)
            + circle(40, 120, 34, RED, SW)
            + line("M216 88 V152", GREEN, 10)
            + circle(330, 120, 42, GREEN, SW)
            + path("M310 120 L326 138 L352 104", "none", 0, f' stroke="{WHITE}" stroke-width="12" '
                   'stroke-linecap="round" stroke-linejoin="round"')
            + sparkle(360, 48, 14, YELLOW_DEEP, 4))


def build():
    for name in PICKER:
        use, fn = DESIGNS[name]
        put(f"plaster_{name}", 240, 120, fn(), "ui", f"plaster design: {use} (picker entry and on the spot)")
    body, point = box_tool()
    put("tool_plaster_box", 240, 240, body, "tools", "the plaster tool: a first-aid box with a plaster; "
        "working point = the plaster's middle (spot_bump)", point)
    body, point = thermometer()
    put("tool_forehead_thermometer", 240, 240, body, "tools", "the thermometer that flies to the forehead; working "
        "point = its tip", point)
    put("spot_bump", 140, 112, bump(), "spots", "a red bump, covered by the chosen plaster (plaster tool)")
    put("plaster_lock_video", 240, 120, lock_video(), "ui", "over a video-locked plaster design: watch to open")
    put("thermometer_reading", 400, 240, reading_card(), "ui", "the thermometer's reading: all fine")
