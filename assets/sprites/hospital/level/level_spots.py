"""Sore spots (one kind per tool) and the small particle pictures.

Spots sit on every skin tone, so each keeps a dark edge and at least one strong colour of its own.
"""
import random

from level_kit import blob, circle, drop, drop_path, edged, ellipse, f1, line, path, put, radial, rotated
from svgkit import (BLUE, BLUE_DEEP, BLUE_PALE, BROWN, BROWN_DEEP, GREEN, GREEN_DEEP, GREEN_PALE, O, PINK,
                    PINK_PALE, PURPLE, PURPLE_DEEP, RED, RED_DEEP, WHITE, YELLOW, face, heart_path, sparkle,
                    star_points)

EDGE = 5  # spot outline width

MUD_LIGHT = "#d39a6a"
GRIME = "#8a919e"
GRIME_DEEP = "#5f6675"
BRUISE_BLUE = "#5d6ad6"
WOOD = "#e0a86a"
RAW = "#f26d86"


def dirt():
    splats = [(24, 38, 9), (138, 28, 7), (146, 112, 10), (16, 104, 6), (120, 128, 5)]
    outline = blob(80, 72, 58, 48, [1, 0.9, 1.1, 1.04, 0.84, 0.98, 1.12, 1, 0.88, 1.06, 0.92, 1.02], 10)
    return (path(outline, BROWN, EDGE)
            + path(blob(76, 76, 34, 26, [1, 0.8, 1.1, 0.9, 1.05, 0.85, 1]), BROWN_DEEP, 0, ' opacity="0.7"')
            + "".join(circle(x, y, r, BROWN, 4) for x, y, r in splats)
            + ellipse(58, 52, 12, 7, MUD_LIGHT, 0) + ellipse(104, 96, 8, 5, MUD_LIGHT, 0)
            + circle(98, 50, 4, MUD_LIGHT, 0))


def grime():
    prints = ""
    for cx, cy, rot in ((54, 64, -24), (110, 78, 18)):
        arcs = "".join(f"M{f1(cx - r)} {f1(cy + 6)} A{f1(r)} {f1(r * 1.35)} 0 1 1 {f1(cx + r)} {f1(cy + 6)} "
                       for r in (6, 12, 18, 24))
        prints += rotated(line(arcs.strip(), GRIME_DEEP, 3.5, 0.85), rot, cx, cy)
    specks = [(26, 108, 5), (94, 26, 4), (146, 40, 5), (152, 112, 4), (72, 118, 3)]
    smear = ""
    for cx, cy, rx, ry, rot in ((60, 70, 46, 40, 0), (108, 76, 46, 38, 30), (86, 100, 58, 22, -8)):
        smear += path(blob(cx, cy, rx, ry, [1, 0.95, 1.08, 1.02, 0.9, 0.97, 1.1, 1, 0.92, 1.04, 0.96, 1.06], rot),
                      GRIME, 0, ' opacity="0.6"')
    edge = blob(86, 74, 76, 56, [1, 0.95, 1.08, 1.02, 0.9, 0.97, 1.1, 1, 0.92, 1.04, 0.96, 1.06], 12)
    return (path(edge, GRIME, 4, ' fill-opacity="0.45" stroke-opacity="0.9"', GRIME_DEEP)
            + smear + prints
            + "".join(circle(x, y, r, GRIME_DEEP, 0) for x, y, r in specks))


def scrape():
    streaks = "".join(line(f"M{x} {y} l{dx} {dy}", RED_DEEP, 3.5) for x, y, dx, dy in
                      ((34, 70, 34, -18), (42, 84, 52, -26), (56, 92, 50, -24), (74, 96, 40, -20),
                       (60, 62, 30, -15), (94, 56, 26, -12)))
    specks = "".join(circle(x, y, r, RED_DEEP, 0) for x, y, r in ((50, 60, 3), (112, 48, 3.5), (100, 88, 2.5)))
    patch = blob(80, 66, 62, 34, [1, 0.86, 0.95, 1.1, 0.9, 1.05, 0.84, 1.12, 0.92, 1, 0.88, 1.06], -25)
    return (path(blob(80, 66, 76, 52, [1, 0.92, 1.04, 0.96, 1.02, 0.9, 1, 0.95], -25), PINK_PALE, 0,
                 ' opacity="0.9"')
            + path(patch, RAW, 4, outline=RED_DEEP)
            + streaks + specks
            + path(patch, "none", EDGE, ' stroke-opacity="0.5"'))


def splinter():
    shard = "M40 100 L98 36 L116 28 L110 46 L52 112 Z"
    return (circle(70, 74, 52, PINK_PALE, 0, ' opacity="0.9"')
            + circle(70, 74, 36, PINK, 4, outline=RED_DEEP)
            + path("M58 90 L82 62", "none", 0, f' stroke="{BROWN_DEEP}" stroke-width="8" opacity="0.5" '
                   'stroke-linecap="round"')
            + path(shard, WOOD, EDGE)
            + line("M60 92 L104 42", BROWN, 3)
            + circle(70, 74, 10, RED, 0, ' opacity="0.6"'))


def rash():
    rnd = random.Random(11)
    dots = ""
    for _ in range(17):
        while True:
            x, y = rnd.uniform(24, 136), rnd.uniform(22, 128)
            if ((x - 80) / 58) ** 2 + ((y - 75) / 50) ** 2 < 1:
                break
        r = rnd.uniform(5, 9)
        dots += circle(x, y, r, RED, 3.5, outline=RED_DEEP)
    return (path(blob(80, 75, 72, 62, [1, 0.92, 1.05, 0.9, 1.02, 0.94, 1.06, 0.9, 1]), PINK, 0,
                 ' opacity="0.55"')
            + path(blob(80, 75, 72, 62, [1, 0.92, 1.05, 0.9, 1.02, 0.94, 1.06, 0.9, 1]), "none", 4,
                   ' stroke-dasharray="10 9" stroke-opacity="0.55"', RED_DEEP)
            + dots)


def germ():
    n = 14
    spikes = [1.0 if i % 2 == 0 else 0.82 for i in range(2 * n)]
    body = path(blob(75, 82, 56, 52, spikes, 0), GREEN, 6)
    return (edged("M56 38 Q48 22 40 16 M94 38 Q102 22 112 16", GREEN_DEEP, 5, 4)
            + circle(40, 15, 8, GREEN, 5) + circle(112, 15, 8, GREEN, 5)
            + body
            + circle(48, 110, 7, GREEN_DEEP, 0, ' opacity="0.6"') + circle(104, 112, 5, GREEN_DEEP, 0,
                                                                         ' opacity="0.6"')
            + circle(112, 66, 4, GREEN_PALE, 0)
            + face(75, 78, 0.85, "grin", blush=GREEN_DEEP))


def bruise():
    outer = blob(80, 70, 68, 56, [1, 0.93, 1.07, 1.02, 0.88, 0.96, 1.1, 1.01, 0.9, 1.05, 0.95, 1.04], 20)
    return (radial("bruise", [(0, BRUISE_BLUE, 1), (45, PURPLE_DEEP, 0.95), (100, PURPLE, 0.85)])
            + path(outer, "url(#bruise)", 0)
            + path(outer, "none", 4, ' stroke-opacity="0.7"', PURPLE_DEEP)
            + path(blob(104, 96, 16, 12, [1, 0.8, 1.1, 0.9, 1]), BRUISE_BLUE, 0, ' opacity="0.6"')
            + path(blob(48, 50, 12, 9, [1, 0.85, 1.1, 0.9, 1]), PURPLE_DEEP, 0, ' opacity="0.6"')
            + ellipse(62, 46, 14, 6, WHITE, 0, ' opacity="0.3"'))


def wet():
    beads = [(42, 44, 20), (102, 34, 14), (112, 96, 24), (50, 108, 15), (80, 70, 9), (136, 62, 7),
             (20, 80, 7)]
    out = ""
    for x, y, r in beads:
        out += (circle(x, y, r, BLUE_PALE, 4, ' fill-opacity="0.9"')
                + path(f"M{f1(x - r * 0.5)} {f1(y + r * 0.2)} A{f1(r * 0.55)} {f1(r * 0.55)} 0 0 1 "
                       f"{f1(x + r * 0.1)} {f1(y - r * 0.5)}", "none", 0,
                       f' stroke="{WHITE}" stroke-width="{f1(max(2.5, r * 0.22))}" stroke-linecap="round"')
                + path(f"M{f1(x + r * 0.15)} {f1(y + r * 0.95)} A{f1(r * 0.95)} {f1(r * 0.95)} 0 0 0 "
                       f"{f1(x + r * 0.9)} {f1(y + r * 0.2)}", "none", 0,
                       f' stroke="{BLUE}" stroke-width="{f1(max(2.5, r * 0.25))}" stroke-linecap="round"'))
    return out


def scratch():
    lines = ("M24 96 Q80 56 148 26", "M34 112 Q88 76 150 48", "M52 120 Q96 96 140 76")
    halo = "".join(line(d, PINK_PALE, 22, 0.8) for d in lines)
    marks = "".join(edged(d, RED, 5, 3) for d in lines)
    return halo + marks


def sweat():
    return (drop(40, 12, 20, 74, BLUE_PALE, EDGE)
            + drop(96, 40, 24, 116, BLUE_PALE, EDGE)
            + drop(46, 92, 13, 134, BLUE_PALE, EDGE)
            + line("M120 16 l8 -8 M128 30 l10 -4 M10 40 l-6 -6", BLUE_DEEP, 4))


def heartbeat():
    pulse = "M12 74 H46 L56 58 L68 100 L82 34 L94 86 L102 74 H138"
    return (path(heart_path(75, 72, 132), PINK_PALE, EDGE)
            + line("M36 42 Q40 30 54 28", WHITE, 7, 0.9)
            + edged(pulse, RED, 6, 3, WHITE))


def tear():
    return (path(drop_path(60, 8, 50, 152), BLUE, 6)
            + path(drop_path(60, 40, 34, 140), BLUE_PALE, 0, ' opacity="0.55"')
            + line("M30 110 Q28 80 44 60", WHITE, 9, 0.9)
            + circle(36, 128, 4, WHITE, 0))


SPOTS = [
    ("dirt", dirt, 160, 140, "mud smudge (sponge)"),
    ("grime", grime, 170, 140, "grey hand grime (soap)"),
    ("scrape", scrape, 160, 130, "red graze (spray)"),
    ("splinter", splinter, 140, 140, "wood splinter in a pink dot (tweezers)"),
    ("rash", rash, 160, 150, "red dotted patch (cream)"),
    ("germ", germ, 150, 150, "cute green germ monster (laser)"),
    ("bruise", bruise, 160, 140, "purple-blue bruise (ice pack)"),
    ("wet", wet, 160, 140, "water drops (dryer)"),
    ("scratch", scratch, 170, 130, "thin red scratch (cotton swab)"),
    ("sweat", sweat, 140, 150, "sweat drops (towel)"),
    ("heartbeat", heartbeat, 150, 140, "pale pink heart with a pulse line (stethoscope)"),
    ("tear", tear, 120, 160, "big teardrop (lollipop)"),
]


# ---------------------------------------------------------------- particles


def fx():
    confetti_b = "M10 34 Q16 20 24 30 Q32 40 38 26"
    air = ("M14 62 Q40 48 62 56 Q84 64 78 44 Q72 28 56 38",
           "M20 82 Q46 72 70 78",
           "M22 30 Q40 20 58 24")
    return [
        ("fx_sparkle", 64, 64, sparkle(32, 32, 28, WHITE, 4) + circle(32, 32, 4, YELLOW, 0),
         "white four-point sparkle (takes the particle colour well)"),
        ("fx_bubble", 64, 64,
         circle(32, 32, 26, BLUE_PALE, 4, ' fill-opacity="0.4"', BLUE_DEEP)
         + path("M46 20 A20 20 0 0 1 52 40", "none", 0, f' stroke="{PINK_PALE}" stroke-width="4" opacity="0.8" '
                'stroke-linecap="round"')
         + line("M18 30 Q18 18 30 14", WHITE, 5, 0.9) + circle(42, 42, 3, WHITE, 0, ' opacity="0.8"'),
         "soap bubble, see-through"),
        ("fx_drop", 48, 64, drop(24, 4, 18, 60, BLUE, 4), "water drop"),
        ("fx_star", 64, 64,
         f'<polygon points="{star_points(32, 34, 28, 13)}" fill="{YELLOW}" stroke="{O}" stroke-width="4" '
         f'stroke-linejoin="round"/>\n' + circle(26, 28, 4, WHITE, 0, ' opacity="0.7"'), "gold star"),
        ("fx_confetti_a", 48, 48,
         rotated(f'<rect x="12" y="17" width="24" height="14" rx="3" fill="{PINK}" stroke="{O}" '
                 'stroke-width="3" stroke-linejoin="round"/>\n', 30, 24, 24), "confetti, pink strip"),
        ("fx_confetti_b", 48, 48, edged(confetti_b, YELLOW, 6, 3), "confetti, yellow curl"),
        ("fx_mist", 96, 96,
         radial("mist", [(0, WHITE, 0.9), (50, WHITE, 0.65), (100, BLUE_PALE, 0)])
         + radial("mistEdge", [(0, WHITE, 0.45), (60, WHITE, 0.3), (100, BLUE_PALE, 0)])
         + circle(30, 40, 28, "url(#mistEdge)", 0) + circle(66, 38, 26, "url(#mistEdge)", 0)
         + circle(48, 54, 42, "url(#mist)", 0), "soft puff of spray or cream, no outline"),
        ("fx_heart", 64, 64,
         path(heart_path(32, 33, 54), RED, 4) + line("M16 24 Q18 16 26 14", WHITE, 4, 0.8), "red heart"),
        ("fx_beam", 64, 64,
         radial("beam", [(0, WHITE, 1), (30, PINK_PALE, 1), (55, PINK, 0.8), (100, RED, 0)])
         + circle(32, 32, 32, "url(#beam)", 0), "laser glow dot, soft edge"),
        ("fx_air", 96, 96, "".join(edged(d, WHITE, 6, 2.5, BLUE_DEEP, 0.9) for d in air),
         "dryer air swirl"),
    ]


def build():
    for name, fn, w, h, use in SPOTS:
        put(f"spot_{name}", w, h, fn(), "spots", use)
    for name, w, h, body, use in fx():
        put(name, w, h, body, "particles", use)
