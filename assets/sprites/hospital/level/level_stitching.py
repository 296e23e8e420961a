"""The stitching panel: the skin patch with its cut in four looks (open, one, two, three stitches), the
needle with its trailing thread, a thread's guide and its finished stitch, and the two ends of a thread.

The cut runs across the patch; threads cross it at x = 300, 450 and 600 of the 900 x 560 patch.
"""
from level_kit import circle, edged, ellipse, line, path, put, rect, rotated
from svgkit import (BLUE, BLUE_DEEP, GREEN, GREEN_DEEP, GREY, GREY_DEEP, GREY_PALE, O, PINK_PALE, PURPLE,
                    PURPLE_DEEP, RED, RED_DEEP, SKIN, SKIN_SHADE, WHITE, YELLOW, shine, sparkle)

PATCH_W, PATCH_H = 900, 560
STITCH_X = (300, 450, 600)
CUT = "M150 290 Q300 250 450 282 Q600 314 750 270"


def patch(closed):
    """The skin patch; `closed` of the three stitch places are pulled together."""
    body = rect(20, 20, PATCH_W - 40, PATCH_H - 40, 120, SKIN, 10)
    body += ellipse(250, 150, 120, 40, SKIN_SHADE, 0, ' opacity="0.5"')
    body += ellipse(680, 440, 140, 44, SKIN_SHADE, 0, ' opacity="0.45"')
    body += shine(80, 60, 260, 26, 0.5)
    # The open cut narrows as it is stitched: its width falls with every stitch.
    width = (34, 24, 14, 6)[closed]
    body += edged(CUT, RED, width, 6, RED_DEEP) if closed < 3 else line(CUT, RED_DEEP, 8, 0.8)
    if closed == 0:
        body += line("M170 300 Q300 264 450 294", PINK_PALE, 6, 0.7)
    return body


def needle():
    body = line("M30 210 C 10 150 60 110 40 60", PURPLE, 8)  # thread trailing from the eye
    steel = "M70 200 L210 60 Q222 48 214 70 L86 214 Q74 226 70 200 Z"
    body += path(steel, GREY_PALE, 8)
    body += line("M96 190 L196 86", WHITE, 6, 0.8)
    body += ellipse(84, 200, 10, 6, WHITE, 5, ' transform="rotate(-45,84,200)"')
    body += line("M84 200 C 60 210 40 220 30 210", PURPLE, 8)
    return body + sparkle(206, 40, 14, WHITE, 4)


def guide():
    """The dotted line a thread follows across the cut, from its start dot to its end dot."""
    dots = "".join(circle(40, y, 7, WHITE, 4, ' opacity="0.9"') for y in range(60, 260, 34))
    return dots


def stitch():
    return (edged("M20 30 L100 270", PURPLE, 14, 6) + edged("M100 30 L20 270", PURPLE, 14, 6)
            + circle(60, 150, 10, PURPLE_DEEP, 5))


def end(colour, deep):
    return circle(50, 50, 38, colour, 8) + circle(50, 50, 16, deep, 0) + shine(28, 24, 30, 10, 0.7)


def build():
    for k in range(4):
        put(f"stitch_wound_{k}", PATCH_W, PATCH_H, patch(k), "stitching",
            f"the cut with {k} of its three stitches made (\"Empty\", \"FirstStich\", ... of the wound)")
    put("stitch_needle", 240, 240, needle(), "stitching", "the needle; its eye and thread at the bottom left")
    put("stitch_guide", 80, 300, guide(), "stitching", "a thread's dotted path across the cut, start at the top")
    put("stitch_done", 120, 300, stitch(), "stitching", "a finished stitch across the cut")
    put("stitch_start", 100, 100, end(GREEN, GREEN_DEEP), "stitching", "a thread's first end: start here")
    put("stitch_end", 100, 100, end(YELLOW, BLUE_DEEP), "stitching", "a thread's second end: finish here")
