"""The five hospital patients: one pose and frame (760 x 1100), so spots and faces sit at the same place on each.

Every layer is built from plain shapes for nanosvg. Skin parts are drawn as one blob (dark layer widened by
the outline, then the fills) so arms, hands, legs and feet join without seams.
"""
import math

from svgkit import (BLUE_DEEP, BLUE_PALE, BROWN, CREAM, GREEN, GREEN_DEEP, GREEN_PALE, GREY_DEEP, O, ORANGE, PINK,
                    PURPLE, PURPLE_PALE, RED, SKIN, SKIN_SHADE, WHITE, YELLOW, YELLOW_DEEP, YELLOW_PALE, star)

W, H = 760, 1100
SW = 10  # outline half-width of blobs; strokes of single shapes use 2 * SW

# ---------------------------------------------------------------- the pose (figure coordinates)
HEAD = (380, 250)
HEAD_R = 165
EARS = ((216, 268), (544, 268))
EAR_R = 34
FACE_BOX = (230, 165, 300, 220)  # x, y, w, h of the shared face pictures
CHEEKS = ((287, 322), (473, 322))
FOREHEAD = (380, 178)
NOSE = (380, 306)
CHIN = (380, 402)
NECK = (380, 425)
SHOULDERS = ((268, 462), (492, 462))
ELBOWS = ((210, 616), (550, 616))
WRISTS = ((164, 728), (596, 728))
HANDS = ((150, 770), (610, 770))
BELLY = (380, 600)
HIPS = ((322, 780), (438, 780))
KNEES = ((310, 930), (450, 930))
ANKLES = ((304, 1034), (456, 1034))
FEET = ((290, 1068), (470, 1068))
ARM_W = 62
LEG_W = 70


def arm_path(side):
    (sx, sy), (ex, ey), (wx, wy) = SHOULDERS[side], ELBOWS[side], WRISTS[side]
    return f"M{sx} {sy} Q{ex + (6 if side == 0 else -6)} {ey - 40} {ex} {ey} T{wx} {wy}"


def leg_path(side):
    (hx, hy), (kx, ky), (ax, ay) = HIPS[side], KNEES[side], ANKLES[side]
    return f"M{hx} {hy - 20} L{kx} {ky} L{ax} {ay}"


def blob(shapes, fill, sw=SW, outline=O):
    """Shapes drawn as one outlined piece. A shape: ('c', cx, cy, r), ('e', cx, cy, rx, ry, rot),
    ('l', d, width) a round-capped line, ('p', d) a filled path, ('r', x, y, w, h, rx)."""
    def one(s, colour, extra):
        kind = s[0]
        st = f' stroke="{colour}" stroke-width="{2 * extra}" stroke-linejoin="round"' if extra else ""
        if kind == "c":
            return f'<circle cx="{s[1]:g}" cy="{s[2]:g}" r="{s[3]:g}" fill="{colour}"{st}/>\n'
        if kind == "e":
            rot = f' transform="rotate({s[5]:g},{s[1]:g},{s[2]:g})"' if len(s) > 5 and s[5] else ""
            return (f'<ellipse cx="{s[1]:g}" cy="{s[2]:g}" rx="{s[3]:g}" ry="{s[4]:g}" fill="{colour}"{st}'
                    f'{rot}/>\n')
        if kind == "l":
            return (f'<path d="{s[1]}" fill="none" stroke="{colour}" stroke-width="{s[2] + 2 * extra:g}" '
                    f'stroke-linecap="round" stroke-linejoin="round"/>\n')
        if kind == "p":
            return f'<path d="{s[1]}" fill="{colour}"{st}/>\n'
        if kind == "r":
            return (f'<rect x="{s[1]:g}" y="{s[2]:g}" width="{s[3]:g}" height="{s[4]:g}" rx="{s[5]:g}" '
                    f'fill="{colour}"{st}/>\n')
        raise ValueError(kind)
    return "".join(one(s, outline, sw) for s in shapes) + "".join(one(s, fill, 0) for s in shapes)


def lined(d, colour, width, opacity=1.0, cap="round"):
    op = f' opacity="{opacity:g}"' if opacity != 1.0 else ""
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width:g}" stroke-linecap="{cap}" '
            f'stroke-linejoin="round"{op}/>\n')


def shape(d, fill, sw=2 * SW, opacity=1.0):
    op = f' opacity="{opacity:g}"' if opacity != 1.0 else ""
    st = f' stroke="{O}" stroke-width="{sw:g}" stroke-linejoin="round"' if sw else ""
    return f'<path d="{d}" fill="{fill}"{st}{op}/>\n'


# ---------------------------------------------------------------- the five children

PATIENTS = [
    # skin, skin shade, hair, hair shade, undershirt, shorts, hair style, blush opacity
    dict(skin=SKIN, shade=SKIN_SHADE, hair="#7a4a2a", hair_deep="#5a3520", shirt=CREAM, shorts=PINK,
         style="pigtails", tie=RED, blush=0.6),
    dict(skin="#eab487", shade="#d09365", hair="#4a2c1d", hair_deep="#331e14", shirt=BLUE_PALE, shorts=BLUE_DEEP,
         style="curls", tie=None, blush=0.55),
    dict(skin="#9c6340", shade="#7e4c2f", hair="#3a2720", hair_deep="#261915", shirt=YELLOW_PALE, shorts=PURPLE,
         style="puffs", tie=YELLOW, blush=0.5),
    dict(skin="#d9a071", shade="#bd8354", hair="#f2c14e", hair_deep="#d39b22", shirt=GREEN_PALE, shorts=ORANGE,
         style="spiky", tie=None, blush=0.55),
    dict(skin="#ffe2cf", shade="#f3bfa0", hair="#ef7a2e", hair_deep="#c95a17", shirt=PURPLE_PALE, shorts=GREEN,
         style="ginger", tie=None, blush=0.6),
]


# ---------------------------------------------------------------- hair


def hair_cap(p, fringe):
    """Hair over the top of the head down to the ears; fringe is the path of its lower edge from left to right."""
    d = f"M204 256 C188 146 262 58 380 58 C498 58 572 146 556 256 L524 250 " + fringe + " L204 256 Z"
    return shape(d, p["hair"]) + lined("M262 120 Q300 88 352 80", "#ffffff", 14, 0.35)


def hair_back(p):
    style = p["style"]
    if style == "pigtails":
        out = ""
        for sx, rot in ((-1, 22), (1, -22)):
            cx = 380 + sx * 222
            out += blob([("e", cx, 318, 62, 104, rot), ("e", cx + sx * 22, 412, 40, 48, rot)], p["hair"])
            out += lined(f"M{cx - sx * 8} 262 Q{cx + sx * 30} 330 {cx + sx * 24} 420", p["hair_deep"], 10, 0.7)
        return out
    if style == "puffs":
        out = ""
        for sx in (-1, 1):
            cx = 380 + sx * 158
            bumps = [("c", cx + 70 * _cos(a), 118 + 70 * _sin(a), 42) for a in range(0, 360, 45)]
            out += blob([("c", cx, 118, 84)] + bumps, p["hair"])
            out += lined(f"M{cx - 40} 92 Q{cx - 20} 60 {cx + 14} 56", "#ffffff", 12, 0.25)
        return out
    if style == "curls":
        bumps = [("c", 380 + 176 * _cos(a), 240 + 176 * _sin(a), 46) for a in (145, 165, 375, 395)]
        return blob(bumps + [("c", 380, 236, 176)], p["hair"])
    return ""


def _cos(deg):
    return math.cos(math.radians(deg))


def _sin(deg):
    return math.sin(math.radians(deg))


def hair_front(p):
    style = p["style"]
    hd = p["hair_deep"]
    if style == "pigtails":
        fringe = ("C526 206 514 180 500 164 Q470 150 456 120 Q430 150 392 134 Q370 116 352 132 "
                  "Q312 152 290 128 Q262 156 254 176 C240 200 236 226 236 250")
        out = hair_cap(p, fringe)
        out += lined("M380 62 Q372 92 380 126", hd, 9, 0.7)
        for sx in (-1, 1):
            cx = 380 + sx * 176
            out += f'<circle cx="{cx}" cy="236" r="24" fill="{p["tie"]}" stroke="{O}" stroke-width="9"/>\n'
            out += f'<circle cx="{cx - 7}" cy="229" r="7" fill="#ffffff" opacity="0.7"/>\n'
        return out
    if style == "curls":
        fringe = ("C524 210 520 180 514 160 Q500 120 460 130 Q440 100 404 118 Q380 96 350 118 "
                  "Q316 100 300 134 Q262 128 246 162 C240 190 236 220 236 250")
        cap = f"M204 256 C188 146 262 58 380 58 C498 58 572 146 556 256 L524 250 {fringe} L204 256 Z"
        bumps = [("c", 380 + 176 * _cos(a), 240 + 176 * _sin(a), 46) for a in range(185, 360, 20)]
        out = blob(bumps + [("p", cap)], p["hair"])
        out += lined("M262 120 Q300 88 352 80", "#ffffff", 14, 0.35)
        for x, y in ((300, 132), (350, 118), (404, 118), (460, 130), (514, 160), (246, 162)):
            out += lined(f"M{x - 14} {y - 4} Q{x} {y - 22} {x + 14} {y - 6}", hd, 8, 0.8)
        for x, y in ((290, 84), (380, 70), (470, 86), (230, 130), (530, 130)):
            out += lined(f"M{x - 16} {y + 6} Q{x} {y - 14} {x + 16} {y + 6}", hd, 8, 0.6)
        return out
    if style == "puffs":
        fringe = "C524 210 520 190 510 172 Q470 138 380 136 Q290 138 250 172 C240 190 236 220 236 250"
        out = hair_cap(p, fringe)
        for sx in (-1, 1):
            x = 380 + sx * 120
            out += (f'<rect x="{x - 30}" y="96" width="60" height="30" rx="15" fill="{p["tie"]}" stroke="{O}" '
                    f'stroke-width="9" transform="rotate({sx * 38},{x},111)"/>\n')
        out += lined("M330 100 Q380 88 430 100", hd, 8, 0.6)
        return out
    if style == "spiky":
        spikes = [(176, 170), (236, 160), (226, 82), (298, 104), (320, 24), (372, 84), (430, 22),
                  (456, 92), (536, 58), (530, 138), (596, 134), (566, 216), (556, 256), (524, 250)]
        d = "M204 256 L" + " L".join(f"{x} {y}" for x, y in spikes)
        d += (" C524 214 518 186 512 166 L488 132 L470 162 L440 126 L416 152 L384 118 L360 150 L330 124 "
              "L310 156 L276 132 L262 166 C246 190 238 220 236 250 L204 256")
        out = shape(d + " Z", p["hair"])
        out += lined("M250 150 L286 120 M330 84 L352 66", "#ffffff", 12, 0.45)
        out += lined("M440 70 L452 104 M520 96 L506 130", hd, 8, 0.6)
        return out
    # ginger: short and messy, swept to one side
    fringe = ("C526 200 524 170 520 150 Q520 186 488 190 Q474 156 436 142 Q416 152 380 148 "
              "Q346 144 320 130 Q306 164 262 172 C246 196 238 224 236 250")
    out = hair_cap(p, fringe)
    tufts = (shape("M354 64 Q372 20 420 26 Q394 40 400 64 Z", p["hair"], 16)
             + shape("M520 92 Q566 84 586 120 Q560 112 546 128 Z", p["hair"], 16))
    out = tufts + out
    out += lined("M330 150 Q356 122 362 92 M470 158 Q480 128 470 100", hd, 8, 0.7)
    return out


# ---------------------------------------------------------------- the body layer


def legs(p):
    shapes = []
    for side in (0, 1):
        fx, fy = FEET[side]
        shapes += [("l", leg_path(side), LEG_W), ("e", fx, fy, 52, 28, 0)]
    out = blob(shapes, p["skin"])
    for side in (0, 1):
        kx, ky = KNEES[side]
        out += lined(f"M{kx - 18} {ky + 4} Q{kx} {ky + 18} {kx + 18} {ky + 4}", p["shade"], 8)
        out += f'<ellipse cx="{kx - 8}" cy="{ky - 14}" rx="12" ry="8" fill="#ffffff" opacity="0.35"/>\n'
        fx, fy = FEET[side]
        toe = -1 if side == 0 else 1
        for i in range(3):
            x = fx + toe * (32 - i * 12)
            out += lined(f"M{x} {fy - 12} V{fy - 2}", p["shade"], 6)
    return out


def upper(p):
    """Arms, hands, shoulders, neck, ears and head as one piece."""
    shapes = []
    for side in (0, 1):
        hx, hy = HANDS[side]
        inward = 1 if side == 0 else -1
        shapes += [("l", arm_path(side), ARM_W), ("e", hx, hy, 40, 48, 0),
                   ("e", hx + inward * 30, hy - 18, 15, 22, inward * -20)]
    shapes += [("r", 252, 430, 256, 200, 80), ("r", 342, 360, 76, 100, 20)]
    shapes += [("c", x, y, EAR_R) for x, y in EARS] + [("c", HEAD[0], HEAD[1], HEAD_R)]
    out = blob(shapes, p["skin"])
    for side, (x, y) in enumerate(EARS):
        sx = -1 if side == 0 else 1
        out += lined(f"M{x - sx * 4} {y - 16} Q{x + sx * 14} {y} {x - sx * 2} {y + 16}", p["shade"], 9)
    for side in (0, 1):
        hx, hy = HANDS[side]
        inward = 1 if side == 0 else -1
        for i in (-1, 0, 1):
            out += lined(f"M{hx - inward * 4 + i * 14} {hy + 26} V{hy + 40}", p["shade"], 6)
        ex, ey = ELBOWS[side]
        out += lined(f"M{ex + inward * 8} {ey - 6} Q{ex + inward * 16} {ey + 4} {ex + inward * 12} {ey + 14}",
                     p["shade"], 6, 0.8)
    out += lined("M352 440 Q380 458 408 440", p["shade"], 10)  # chin shadow on the neck
    return out


def undershirt(p):
    d = ("M300 432 Q300 424 310 424 H334 Q342 482 380 482 Q418 482 426 424 H450 Q460 424 460 432 "
         "Q466 500 504 530 L514 704 Q380 724 246 704 L256 530 Q294 500 300 432 Z")
    out = shape(d, p["shirt"])
    out += lined("M334 428 Q342 490 380 490 Q418 490 426 428", "#ffffff", 8, 0.7)
    out += lined("M270 560 Q268 620 272 680", "#ffffff", 14, 0.5)
    out += lined("M340 690 Q380 698 420 690", O, 6, 0.15)
    return out


def shorts(p):
    d = ("M246 680 Q380 700 514 680 L528 796 Q528 812 512 814 L396 818 Q384 818 382 806 L380 760 L378 806 "
         "Q376 818 364 818 L248 814 Q232 812 232 796 Z")
    out = shape(d, p["shorts"])
    out += lined("M252 708 Q380 728 508 708", O, 7, 0.35)
    out += lined("M380 716 V760", O, 7, 0.5)
    out += lined("M262 740 Q260 770 266 796", "#ffffff", 12, 0.45)
    return out


def cheeks(p):
    out = ""
    for x, y in CHEEKS:
        out += f'<ellipse cx="{x}" cy="{y}" rx="34" ry="21" fill="{PINK}" opacity="{p["blush"]:g}"/>\n'
    if p["style"] == "ginger":
        for x, y in CHEEKS:
            for dx, dy in ((-20, -8), (-4, -14), (12, -6), (-12, 6), (4, 2), (20, 8)):
                out += f'<circle cx="{x + dx}" cy="{y + dy}" r="4.5" fill="#c8743f" opacity="0.8"/>\n'
        for dx, dy in ((-14, -6), (0, 2), (14, -6)):
            out += f'<circle cx="{NOSE[0] + dx}" cy="{NOSE[1] - 20 + dy}" r="4" fill="#c8743f" opacity="0.7"/>\n'
    return out


def body(i):
    p = PATIENTS[i]
    return hair_back(p) + legs(p) + upper(p) + undershirt(p) + shorts(p) + hair_front(p) + cheeks(p)



# ---------------------------------------------------------------- clothes put on after the treatment


def sleeve(side, colour, cuff, width=ARM_W + 14, end=0.86):
    """A long sleeve along the arm, stopping at the wrist (end < 1 leaves the hand bare)."""
    (sx, sy), (ex, ey), (wx, wy) = SHOULDERS[side], ELBOWS[side], WRISTS[side]
    d = arm_path(side)
    out = lined(d, O, width + 2 * SW) + lined(d, colour, width)
    cx, cy = wx + (ex - wx) * (1 - end), wy + (ey - wy) * (1 - end)
    ang = 22 if side == 0 else -22
    out += (f'<rect x="{cx - width / 2 - 4:g}" y="{cy - 18:g}" width="{width + 8:g}" height="36" rx="14" '
            f'fill="{cuff}" stroke="{O}" stroke-width="{2 * SW}" transform="rotate({ang},{cx:g},{cy:g})"/>\n')
    return out


def dress():
    pink, deep = "#ff7aa2", "#e0557f"
    d = ("M282 430 Q300 420 330 424 Q344 470 380 470 Q416 470 430 424 Q460 420 478 430 Q506 470 500 560 "
         "Q536 720 552 850 Q380 888 208 850 Q224 720 260 560 Q254 470 282 430 Z")
    dots = ""
    for row, y in enumerate(range(560, 860, 64)):
        half = 120 + (y - 560) * 0.36
        x = 380 - half + 34 + (32 if row % 2 else 0)
        while x < 380 + half - 24:
            dots += f'<circle cx="{x:.0f}" cy="{y}" r="12" fill="#ffffff" opacity="0.85"/>\n'
            x += 64
    puffs = "".join(blob([("e", 380 + sx * 124, 470, 56, 44, sx * 20)], pink) for sx in (-1, 1))
    collar = "".join(shape(f"M380 470 Q{380 + sx * 20} 500 {380 + sx * 64} 490 Q{380 + sx * 72} 460 "
                           f"{380 + sx * 52} 436 Q{380 + sx * 30} 460 380 470 Z", WHITE, 12) for sx in (-1, 1))
    bow = (shape("M380 516 L346 498 Q336 516 346 534 Z M380 516 L414 498 Q424 516 414 534 Z", RED, 10)
           + f'<circle cx="380" cy="516" r="12" fill="{RED}" stroke="{O}" stroke-width="8"/>\n')
    hem = lined("M214 820 Q380 858 546 820", deep, 14, 0.6)
    waist = lined("M262 566 Q380 590 498 566", deep, 12, 0.7)
    return puffs + shape(d, pink) + dots + hem + waist + collar + bow + lined("M268 600 Q246 700 232 790",
                                                                              "#ffffff", 16, 0.4)


def dungarees():
    denim, deep = "#4f8fe0", "#2f6fc0"
    legs_d = ("M244 668 Q380 684 516 668 L532 940 Q532 954 518 956 L416 960 Q402 960 400 946 L382 780 "
              "L360 946 Q358 960 344 960 L242 956 Q228 954 228 940 Z")
    bib = "M300 520 Q300 508 312 508 H448 Q460 508 460 520 L468 690 H292 Z"
    straps = "".join(lined(f"M{x0} 520 L{x1} 432", O, 46) + lined(f"M{x0} 520 L{x1} 432", denim, 28)
                     for x0, x1 in ((318, 304), (442, 456)))
    buttons = "".join(f'<circle cx="{x}" cy="528" r="15" fill="{YELLOW}" stroke="{O}" stroke-width="8"/>\n'
                      for x in (318, 442))
    pocket = (shape("M338 560 H422 V620 Q422 640 402 640 H358 Q338 640 338 620 Z", deep, 10)
              + f'<path d="M380 626 C360 612 352 600 358 590 C364 580 376 582 380 592 C384 582 396 580 402 590 '
                f'C408 600 400 612 380 626 Z" fill="{RED}" stroke="{O}" stroke-width="6"/>\n')
    stitches = (lined("M250 700 Q380 716 510 700", YELLOW_PALE, 6, 0.8)
                + lined("M380 720 V790", O, 7, 0.4)
                + lined("M300 930 H340 M420 930 H460", YELLOW_PALE, 6, 0.8))
    cuffs = (shape("M236 900 H366 L360 946 Q358 960 344 960 L242 956 Q228 954 228 940 Z", deep, 12)
             + shape("M394 900 H524 L532 940 Q532 954 518 956 L416 960 Q402 960 400 946 Z", deep, 12))
    return (shape(legs_d, denim) + cuffs + shape(bib, denim) + pocket + straps + buttons + stitches
            + lined("M262 730 Q256 800 258 870", "#ffffff", 14, 0.35))


def raincoat():
    yellow, deep = YELLOW, YELLOW_DEEP
    sleeves = sleeve(0, yellow, deep) + sleeve(1, yellow, deep)
    d = ("M276 428 Q300 416 334 420 L380 470 L426 420 Q460 416 484 428 Q520 450 516 520 L528 820 "
         "Q380 846 232 820 L244 520 Q240 450 276 428 Z")
    hood = shape("M286 432 Q300 392 380 394 Q460 392 474 432 Q440 412 380 414 Q320 412 286 432 Z", deep, 14)
    placket = lined("M380 470 V830", O, 8, 0.7)
    toggles = "".join(f'<rect x="{x}" y="{y}" width="44" height="16" rx="8" fill="{BROWN}" stroke="{O}" '
                      f'stroke-width="6"/>\n' for y in (520, 610, 700) for x in (350,))
    pockets = "".join(shape(f"M{x} 700 H{x + 82} V770 Q{x + 82} 786 {x + 66} 786 H{x + 16} Q{x} 786 {x} 770 Z",
                            deep, 10) for x in (264, 414))
    collar = "".join(shape(f"M380 470 L{380 + sx * 46} 420 Q{380 + sx * 80} 430 {380 + sx * 84} 456 Z", deep, 10)
                     for sx in (-1, 1))
    return (sleeves + hood + shape(d, yellow) + collar + placket + toggles + pockets
            + lined("M268 520 Q258 640 260 760", "#ffffff", 16, 0.45))


def hoodie():
    green, deep = GREEN, GREEN_DEEP
    trousers = ("M248 690 Q380 704 512 690 L526 1020 Q526 1034 512 1034 L414 1036 Q400 1036 398 1022 L382 800 "
                "L362 1022 Q360 1036 346 1036 L248 1034 Q234 1034 234 1020 Z")
    trouser_colour = GREY_DEEP
    sleeves = sleeve(0, green, deep) + sleeve(1, green, deep)
    d = ("M276 430 Q300 418 340 428 Q380 448 420 428 Q460 418 484 430 Q520 450 516 520 L524 780 "
         "Q524 800 504 804 Q380 822 256 804 Q236 800 236 780 L244 520 Q240 450 276 430 Z")
    hood = shape("M300 440 Q290 404 380 398 Q470 404 460 440 Q420 470 380 472 Q340 470 300 440 Z", deep, 14)
    band = lined("M250 776 Q380 796 510 776", deep, 22)
    pocket = shape("M300 650 Q380 640 460 650 L476 740 Q380 752 284 740 Z", deep, 10)
    strings = "".join(lined(f"M{x} 470 L{x + dx} 560", WHITE, 8) + f'<circle cx="{x + dx}" cy="566" r="9" '
                      f'fill="{WHITE}" stroke="{O}" stroke-width="6"/>\n' for x, dx in ((356, -6), (404, 6)))
    badge = star(442, 560, 26, YELLOW, 7)
    return (shape(trousers, trouser_colour) + lined("M272 840 Q266 940 270 1010", "#ffffff", 12, 0.3)
            + sleeves + shape(d, green) + hood + band + pocket + strings + badge
            + lined("M262 540 Q254 640 258 730", "#ffffff", 16, 0.4))


def jumper():
    navy, white = "#3d5aa8", "#ffffff"
    out = ""
    for side in (0, 1):
        d = arm_path(side)
        out += lined(d, O, ARM_W + 14 + 2 * SW) + lined(d, white, ARM_W + 14)
        out += (f'<path d="{d}" fill="none" stroke="{navy}" stroke-width="{ARM_W + 14}" stroke-linecap="butt" '
                f'stroke-dasharray="22 22"/>\n')
        (wx, wy), (ex, ey) = WRISTS[side], ELBOWS[side]
        cx, cy = wx + (ex - wx) * 0.14, wy + (ey - wy) * 0.14
        ang = 22 if side == 0 else -22
        out += (f'<rect x="{cx - 42:g}" y="{cy - 18:g}" width="84" height="36" rx="14" fill="{RED}" '
                f'stroke="{O}" stroke-width="{2 * SW}" transform="rotate({ang},{cx:g},{cy:g})"/>\n')
    body_d = ("M276 430 Q300 418 336 426 Q380 446 424 426 Q460 418 484 430 Q520 450 516 520 L522 770 "
              "Q380 790 238 770 L244 520 Q240 450 276 430 Z")
    out += shape(body_d, white)
    for y in range(470, 770, 44):
        top, bottom = y, min(y + 22, 772)
        out += f'<rect x="246" y="{top}" width="268" height="{bottom - top}" fill="{navy}"/>\n'
    out += shape(body_d, "none")
    out += lined("M240 772 Q380 792 520 772", RED, 22)
    out += shape("M330 428 Q380 452 430 428 Q420 470 380 474 Q340 470 330 428 Z", RED, 12)
    out += shape("M382 560 L398 596 L436 600 L408 624 L416 662 L382 642 L348 662 L356 624 L328 600 L366 596 Z",
                 YELLOW, 8)
    return out


CLOTHES = [dress, dungarees, raincoat, hoodie, jumper]
CLOTHES_NAMES = ["pink polka-dot dress with a white collar and bow", "denim dungarees with a heart pocket",
                 "yellow raincoat with toggles, long sleeves", "green hoodie with a star and grey trousers",
                 "navy and white striped jumper with red cuffs"]
HAIR_NAMES = ["brown pigtails with red bobbles", "dark brown curls", "afro puffs with yellow ties",
              "spiky blond hair", "messy ginger hair, freckles"]
