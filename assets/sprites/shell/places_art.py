"""The ear, hand and foot games' maps and the furnished hand and foot waiting rooms.

Every map leads to its game's clinic, which stands just above the map's play button: the button's centre is
(540, 1000) in these 1080 x 1920 pictures (the scene places it at (0, -40) of the canvas), 300 px across, and
the back button sits over (140, 140), so both places stay plain. In the rooms the play button's centre is
(540, 1520), on the rug.
"""
import math

from game_art import cloud, flower, house, mushroom, note, pond, tree
from svgkit import (BLUE, BLUE_DEEP, BLUE_PALE, BROWN, BROWN_DEEP, CREAM, CROSS, GREEN, GREEN_DEEP, GREEN_PALE,
                    GREY, GREY_DEEP, O, ORANGE, ORANGE_DEEP, ORANGE_PALE, PINK, PINK_PALE, PURPLE, PURPLE_DEEP,
                    PURPLE_PALE, RED, WHITE, YELLOW, YELLOW_PALE, g, heart_path, plus, sparkle, star)

PLAY = (540, 1000)


def rect(x, y, w, h, rx, fill, sw=10, extra=""):
    st = f' stroke="{O}" stroke-width="{sw:g}"' if sw else ""
    return f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{rx:g}" fill="{fill}"{st}{extra}/>\n'


def path(d, fill, sw=10, extra=""):
    st = f' stroke="{O}" stroke-width="{sw:g}" stroke-linejoin="round"' if sw else ""
    return f'<path d="{d}" fill="{fill}"{st}{extra}/>\n'


def circle(cx, cy, r, fill, sw=10, extra=""):
    st = f' stroke="{O}" stroke-width="{sw:g}"' if sw else ""
    return f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{fill}"{st}{extra}/>\n'


def ellipse(cx, cy, rx, ry, fill, sw=10, extra=""):
    st = f' stroke="{O}" stroke-width="{sw:g}"' if sw else ""
    return f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{fill}"{st}{extra}/>\n'


def line(d, colour=O, width=10, extra=""):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width:g}" stroke-linecap="round" '
            f'stroke-linejoin="round"{extra}/>\n')


# ---------------------------------------------------------------- shared pieces


def clinic(cx, base, wall, roof, sign):
    """A small clinic, 360 wide, standing on y = base: door in the middle, a sign on the roof."""
    out = rect(cx - 180, base - 230, 360, 230, 18, wall, 12)
    out += path(f"M{cx - 210} {base - 220} L{cx} {base - 360} L{cx + 210} {base - 220} Z", roof, 12)
    out += path(f"M{cx - 150} {base - 240} L{cx} {base - 336} L{cx + 150} {base - 240} Z", "#ffffff", 0,
                ' opacity="0.25"')
    for wx in (cx - 140, cx + 70):
        out += rect(wx, base - 190, 70, 64, 12, BLUE_PALE, 8)
        out += line(f"M{wx + 16} {base - 140} L{wx + 50} {base - 176}", "#ffffff", 8)
    out += path(f"M{cx - 50} {base} V{base - 120} Q{cx - 50} {base - 150} {cx - 20} {base - 150} H{cx + 20} "
                f"Q{cx + 50} {base - 150} {cx + 50} {base - 120} V{base} Z", roof, 10)
    out += line(f"M{cx} {base - 146} V{base}", O, 8)
    out += circle(cx - 14, base - 64, 6, O, 0) + circle(cx + 14, base - 64, 6, O, 0)
    out += circle(cx, base - 268, 46, "#ffffff", 10) + sign(cx, base - 268)
    return out


def sign_ear(cx, cy):
    return (path(f"M{cx - 14} {cy + 26} C{cx - 30} {cy + 4} {cx - 28} {cy - 28} {cx + 2} {cy - 30} "
                 f"C{cx + 30} {cy - 30} {cx + 32} {cy - 2} {cx + 16} {cy + 10} C{cx + 6} {cy + 18} {cx + 8} "
                 f"{cy + 30} {cx - 2} {cy + 32} C{cx - 8} {cy + 33} {cx - 12} {cy + 30} {cx - 14} {cy + 26} Z",
                 "#ffd3b0", 6)
            + line(f"M{cx - 6} {cy - 8} Q{cx + 4} {cy - 18} {cx + 12} {cy - 6}", O, 5))


def sign_heart(cx, cy):
    return path(heart_path(cx, cy + 4, 62), RED, 6)


def sign_foot(cx, cy):
    return footprint(cx, cy + 6, 0.9, 0, "#ffd3b0", 5)


def footprint(x, y, s, rot, fill, sw=6):
    body = (ellipse(0, 0, 22, 32, fill, sw) + circle(-13, -40, 8, fill, sw) + circle(2, -45, 7, fill, sw)
            + circle(15, -39, 6, fill, sw) + circle(24, -28, 5, fill, sw))
    return g(body, x, y, s, rot=rot)


def pine(x, y, s, fill, deep):
    body = (rect(-14, -10, 28, 60, 8, BROWN, 8)
            + path("M-80 0 L0 -110 L80 0 Z", fill, 10) + path("M-64 -60 L0 -170 L64 -60 Z", fill, 10)
            + path("M-46 -120 L0 -220 L46 -120 Z", fill, 10)
            + path("M10 -200 L40 -128 L14 -128 Z", deep, 0, ' opacity="0.4"'))
    return g(body, x, y, s)


def bush(x, y, s, fill):
    return g(circle(-40, 0, 40, fill) + circle(30, -6, 48, fill) + circle(0, -30, 44, fill)
             + circle(-6, -46, 12, "#ffffff", 0, ' opacity="0.45"'), x, y, s)


def ripple(x, y, w):
    return line(f"M{x - w} {y} Q{x - w / 2} {y - 12} {x} {y} Q{x + w / 2} {y + 12} {x + w} {y}", "#ffffff", 8,
                ' opacity="0.7"')


def plaza(cx, cy, r, fill, ring):
    return (ellipse(cx, cy + 14, r, r * 0.62, O, 0) + ellipse(cx, cy, r, r * 0.62, fill, 12)
            + ellipse(cx, cy, r * 0.8, r * 0.48, "none", 0, f' stroke="{ring}" stroke-width="10" '
                                                           f'stroke-dasharray="30 22"'))


# ---------------------------------------------------------------- the ear game: a lake with an island clinic


def map_ear():
    out = rect(0, 0, 1080, 1920, 0, PURPLE_PALE, 0)
    # sky and far hills
    out += circle(880, 170, 80, YELLOW, 12) + circle(856, 146, 22, "#ffffff", 0, ' opacity="0.5"')
    out += cloud(500, 150, 0.8) + cloud(700, 330, 0.6)
    out += path("M-20 520 Q160 360 340 470 Q520 330 720 460 Q900 360 1100 470 V620 H-20 Z", "#c9b3f4", 10)
    out += path("M-20 600 Q220 500 440 590 Q700 500 1100 580 V720 H-20 Z", "#b89cf0", 10)
    # meadow round the lake
    out += rect(-20, 660, 1120, 1280, 0, "#d7c6f8", 10)
    out += mushroom(150, 640, 0.8) + mushroom(940, 660, 0.9) + tree(330, 650, 0.6, PINK, PURPLE_DEEP)
    out += tree(760, 640, 0.55, PURPLE, PURPLE_DEEP)
    # the lake, the island, and the bridge from the near shore
    out += path("M540 690 C880 670 1040 840 1010 1070 C980 1320 800 1420 540 1420 C280 1420 90 1320 70 1070 "
                "C50 840 200 710 540 690 Z", BLUE, 12)
    out += path("M540 760 C820 750 960 880 950 1060 C940 1160 880 1240 800 1280", "none", 0,
                f' stroke="{BLUE_PALE}" stroke-width="14" stroke-linecap="round" opacity="0.6"')
    for x, y, w in ((200, 900, 40), (860, 1180, 46), (250, 1260, 36), (880, 880, 30), (400, 1360, 30)):
        out += ripple(x, y, w)
    out += ellipse(PLAY[0], 1010, 340, 230, "#8fe2b0", 12)
    out += ellipse(PLAY[0], 1040, 280, 160, GREEN_PALE, 0, ' opacity="0.6"')
    # the near shore, then the bridge from it up to the island
    out += path("M-20 1480 Q300 1420 540 1480 Q800 1540 1100 1470 V1940 H-20 Z", "#c2a9f2", 10)
    out += rect(470, 1200, 140, 340, 10, BROWN, 10)
    for y in range(1216, 1530, 36):
        out += line(f"M478 {y} H602", BROWN_DEEP, 6)
    out += line("M470 1200 V1540 M610 1200 V1540", O, 12)
    for y in (1260, 1380, 1500):
        out += rect(452, y - 20, 24, 44, 8, BROWN_DEEP, 7) + rect(604, y - 20, 24, 44, 8, BROWN_DEEP, 7)
    out += clinic(PLAY[0], 880, CREAM, PURPLE, sign_ear)
    # lily pads, a duck boat
    for x, y, r in ((180, 1040, 34), (240, 1110, 26), (900, 1000, 30), (820, 1330, 28)):
        out += path(f"M{x} {y} L{x + r} {y - r * 0.3:.0f} A{r} {r} 0 1 1 {x + r * 0.3:.0f} {y - r} Z", GREEN, 7)
    out += flower(240, 1092, 0.5, PINK)
    out += g(path("M-70 0 Q-60 40 0 40 Q60 40 70 0 Z", YELLOW, 9) + circle(40, -22, 22, YELLOW, 9)
             + path("M60 -24 L82 -18 L60 -12 Z", ORANGE, 6) + circle(44, -28, 4, O, 0), 880, 1100)
    # near shore: mushrooms, notes and flowers
    out += mushroom(180, 1640, 1.0) + mushroom(900, 1700, 0.85) + tree(920, 1520, 0.7, PINK, PURPLE_DEEP)
    out += tree(110, 1860, 0.7, PURPLE, PURPLE_DEEP)
    out += note(360, 1680, 0.9, YELLOW) + note(720, 1620, 0.8, PINK) + note(620, 1820, 0.7, BLUE)
    out += note(170, 820, 0.7, BLUE) + note(960, 880, 0.7, YELLOW)
    out += flower(340, 1860, 0.9, YELLOW) + flower(480, 1610, 0.7, PINK) + flower(800, 1860, 0.8, PURPLE)
    out += sparkle(300, 300, 16, WHITE) + sparkle(640, 470, 12, WHITE)
    return out


# ---------------------------------------------------------------- the hand game: a little town round a square


def town_house(x, y, s, wall, roof):
    return house(x, y, s, wall, roof)


def map_hand():
    out = rect(0, 0, 1080, 1920, 0, "#ffe0bd", 0)
    street = "#fff6e5"
    # streets: the main avenue, the road down from the square, a loop round the top blocks
    streets = ("M-40 1000 H1120", "M540 1000 V1980", "M200 1000 V330 H880 V1000")
    out += "".join(line(d, O, 164) for d in streets) + "".join(line(d, street, 140) for d in streets)
    for d in ("M-40 1000 H1120", "M540 1000 V1980"):
        out += line(d, ORANGE_PALE, 12, ' stroke-dasharray="36 40"')
    # zebra crossings on the avenue
    for x0 in (290, 790):
        for i in range(5):
            out += rect(x0 - 60 + i * 26, 940, 14, 120, 4, "#ffffff", 0)
    out += plaza(PLAY[0], PLAY[1], 240, "#ffd9b0", "#ffffff")
    # the top blocks: houses along the loop, a park in the middle
    out += rect(300, 430, 480, 470, 40, "#a8e6b8", 10)
    out += pond(540, 560, 0.8) + tree(380, 560, 0.7, GREEN, GREEN_DEEP) + tree(710, 560, 0.7, GREEN, GREEN_DEEP)
    out += flower(420, 700, 0.8, PINK) + flower(680, 690, 0.8, YELLOW)
    out += clinic(PLAY[0], 880, "#ffffff", ORANGE, sign_heart)
    out += town_house(90, 560, 0.8, CREAM, RED) + town_house(90, 860, 0.8, "#ffffff", ORANGE_DEEP)
    out += town_house(990, 560, 0.8, "#ffffff", PURPLE) + town_house(990, 860, 0.8, CREAM, RED)
    out += town_house(380, 230, 0.75, CREAM, ORANGE) + town_house(700, 230, 0.75, "#ffffff", RED)
    out += tree(560, 220, 0.6, GREEN, GREEN_DEEP) + tree(960, 240, 0.6, GREEN, GREEN_DEEP)
    # below the avenue: a playground at the left, shops at the right
    out += rect(40, 1150, 380, 420, 40, "#a8e6b8", 10)
    out += path("M110 1460 L170 1260 H230 L350 1460 Z", "none", 0)
    out += rect(130, 1280, 24, 200, 8, GREY_DEEP, 8) + rect(226, 1280, 24, 200, 8, GREY_DEEP, 8)
    for y in (1320, 1370, 1420):
        out += line(f"M142 {y} H238", O, 8)
    out += rect(116, 1254, 150, 34, 12, RED, 9)
    out += path("M250 1270 Q330 1290 380 1480 L350 1490 Q300 1320 246 1310 Z", YELLOW, 9)
    out += circle(330, 1200, 26, BLUE, 8) + line("M330 1226 V1250", O, 8)
    out += flower(90, 1520, 0.7, RED) + flower(380, 1530, 0.7, PINK)
    for x, wall, awning in ((690, "#ffffff", RED), (900, CREAM, BLUE)):
        out += rect(x - 90, 1200, 180, 190, 14, wall, 10)
        out += path(f"M{x - 104} 1200 H{x + 104} L{x + 90} 1254 H{x - 90} Z", awning, 9)
        for i in range(4):
            out += path(f"M{x - 90 + i * 45} 1254 Q{x - 67 + i * 45} 1286 {x - 45 + i * 45} 1254 Z", awning, 7)
        out += rect(x - 60, 1290, 60, 100, 10, BROWN, 8) + rect(x + 14, 1296, 54, 46, 8, BLUE_PALE, 7)
    out += tree(800, 1500, 0.8, GREEN, GREEN_DEEP)
    # bottom: more houses, a bus on the road
    out += town_house(180, 1800, 0.9, CREAM, ORANGE) + town_house(900, 1820, 0.9, "#ffffff", RED)
    out += tree(350, 1880, 0.7, GREEN, GREEN_DEEP) + tree(740, 1880, 0.7, GREEN, GREEN_DEEP)
    bus = (rect(-70, -150, 140, 230, 30, YELLOW, 10) + rect(-52, -130, 104, 60, 12, BLUE_PALE, 8)
           + rect(-52, -40, 104, 40, 10, BLUE_PALE, 7) + circle(-44, 60, 9, "#ffffff", 6)
           + circle(44, 60, 9, "#ffffff", 6))
    out += g(bus, 540, 1700)
    out += cloud(820, 120, 0.5)
    return out


# ---------------------------------------------------------------- the foot game: footprints from the beach


def map_foot():
    out = rect(0, 0, 1080, 1920, 0, "#b8efcd", 0)
    # far forest and hills under a blue sky
    out += rect(-20, -20, 1120, 400, 0, "#aee4fb", 0)
    out += cloud(420, 120, 0.7) + cloud(820, 250, 0.55)
    out += path("M-20 380 Q120 240 300 330 Q480 200 660 320 Q860 220 1100 330 V460 H-20 Z", "#88e0aa", 10)
    for i, x in enumerate(range(40, 1100, 110)):
        out += pine(x, 470 + (i % 2) * 30, 0.7 + 0.1 * (i % 3), GREEN_DEEP if i % 2 else GREEN, GREEN_DEEP)
    # a stream across the meadow, with stepping stones where the footprints cross it
    stream = "M-40 1360 C200 1280 360 1420 560 1350 C760 1280 900 1400 1120 1330"
    out += line(stream, O, 120) + line(stream, BLUE, 96)
    out += line(stream, BLUE_PALE, 10, ' stroke-dasharray="40 60" opacity="0.8"')
    for x, y in ((380, 1372), (470, 1352), (560, 1350)):
        out += ellipse(x, y, 42, 24, GREY, 8) + ellipse(x - 10, y - 8, 14, 6, "#ffffff", 0, ' opacity="0.6"')
    # the beach and the sea at the bottom
    out += path("M-20 1560 Q300 1500 560 1580 Q820 1660 1100 1580 V1940 H-20 Z", "#f3dcb4", 10)
    out += path("M-20 1770 Q260 1720 520 1790 Q800 1860 1100 1790 V1940 H-20 Z", BLUE, 10)
    out += line("M-20 1770 Q260 1720 520 1790 Q800 1860 1100 1790", "#ffffff", 14, ' opacity="0.8"')
    for x, y, w in ((200, 1860, 40), (700, 1880, 46), (960, 1860, 30)):
        out += ripple(x, y, w)
    out += g(path("M-60 0 A60 60 0 0 1 60 0 Z", RED, 9) + line("M0 0 V150", O, 10)
             + path("M-20 0 A20 60 0 0 1 20 0 Z", "#ffffff", 7), 860, 1600)  # sunshade
    shell = (path("M-50 0 A50 50 0 0 1 50 0 Q0 16 -50 0 Z", PINK_PALE, 8)
             + "".join(line(f"M0 4 L{50 * math.cos(math.radians(a)):.0f} {-50 * math.sin(math.radians(a)):.0f}",
                            PINK, 5) for a in (30, 60, 90, 120, 150))
             + rect(-14, 0, 28, 16, 6, PINK_PALE, 6))
    out += g(shell, 150, 1660)
    out += star(980, 1680, 30, ORANGE, 8)
    # footprints from the water's edge to the clinic's clearing
    steps = [(300, 1760, -20), (350, 1680, 10), (300, 1600, -10), (350, 1520, 20), (330, 1440, 0), (400, 1290, 25),
             (470, 1240, 15)]
    for i, (x, y, r) in enumerate(steps):
        out += footprint(x + (14 if i % 2 else -14), y, 0.8, r, "#f2b48c", 6)
    out += plaza(PLAY[0], PLAY[1], 230, "#f3dcb4", "#ffffff")
    out += clinic(PLAY[0], 880, CREAM, GREEN_DEEP, sign_foot)
    # meadow round the clearing
    out += tree(160, 900, 0.9, GREEN, GREEN_DEEP) + tree(920, 920, 0.9, GREEN, GREEN_DEEP)
    out += bush(150, 1160, 0.8, GREEN) + bush(930, 1180, 0.9, GREEN_DEEP)
    out += pond(880, 700, 0.6) + flower(250, 700, 0.8, PINK) + flower(700, 1200, 0.8, YELLOW)
    out += flower(120, 1280, 0.7, PURPLE) + flower(980, 1460, 0.7, PINK) + flower(700, 1480, 0.7, YELLOW)
    out += mushroom(800, 1150, 0.5)
    return out


# ---------------------------------------------------------------- furniture for the waiting rooms


def desk(x, y, top, front):
    """A reception desk 340 wide whose feet stand on y."""
    out = rect(x, y - 230, 340, 230, 18, front, 10)
    out += rect(x - 16, y - 250, 372, 34, 14, top, 10)
    out += rect(x + 30, y - 196, 280, 160, 14, "#ffffff", 0, ' opacity="0.3"')
    out += plus(x + 170, y - 116, 80, CROSS, 8)
    # a screen and a bell on top
    out += rect(x + 30, y - 380, 150, 110, 14, GREY_DEEP, 10) + rect(x + 46, y - 366, 118, 78, 8, BLUE_PALE, 0)
    out += rect(x + 92, y - 270, 26, 22, 0, GREY_DEEP, 8)
    out += path(f"M{x + 240} {y - 252} Q{x + 240} {y - 300} {x + 276} {y - 300} Q{x + 312} {y - 300} "
                f"{x + 312} {y - 252} Z", YELLOW, 8) + circle(x + 276, y - 306, 8, YELLOW, 6)
    return out


def bed(x, y, frame, blanket):
    """A treatment bed 380 wide whose feet stand on y."""
    out = rect(x, y - 320, 40, 320, 14, frame, 10) + rect(x + 340, y - 230, 40, 230, 14, frame, 10)
    out += rect(x + 10, y - 200, 360, 70, 24, "#ffffff", 10)
    out += rect(x + 40, y - 246, 120, 56, 24, BLUE_PALE, 9)  # pillow
    out += path(f"M{x + 150} {y - 200} H{x + 370} V{y - 146} Q{x + 370} {y - 120} {x + 344} {y - 120} "
                f"H{x + 150} Z", blanket, 9)
    for i in range(3):
        out += circle(x + 200 + i * 60, y - 166, 10, "#ffffff", 0, ' opacity="0.6"')
    out += line(f"M{x + 40} {y - 60} H{x + 340}", O, 12)
    return out


def shelf(x, y, w, board):
    out = rect(x, y, w, 26, 10, board, 9)
    out += line(f"M{x + 30} {y + 26} L{x + 50} {y + 60} M{x + w - 30} {y + 26} L{x + w - 50} {y + 60}", O, 8)
    return out


def jar(x, y, fill, lid):
    return (rect(x - 30, y - 80, 60, 80, 16, fill, 8) + rect(x - 34, y - 96, 68, 22, 8, lid, 8)
            + rect(x - 18, y - 64, 12, 40, 6, "#ffffff", 0, ' opacity="0.5"'))


def first_aid(x, y):
    return (rect(x - 60, y - 90, 120, 90, 16, "#ffffff", 9) + path(f"M{x - 24} {y - 90} V{y - 108} H{x + 24} "
                                                                   f"V{y - 90}", "none", 8)
            + plus(x, y - 45, 50, CROSS, 6))


def toy_box(x, y, fill):
    out = rect(x, y - 120, 200, 120, 16, fill, 10)
    out += circle(x + 40, y - 150, 30, RED, 9) + rect(x + 90, y - 176, 56, 56, 10, BLUE, 9)
    out += path(f"M{x + 150} {y - 124} L{x + 176} {y - 190} L{x + 196} {y - 124} Z", YELLOW, 8)
    out += rect(x - 6, y - 130, 212, 30, 12, fill, 10)
    out += star(x + 100, y - 60, 26, YELLOW, 6)
    return out


def teddy(x, y, fur):
    return g(circle(-34, -96, 18, fur, 8) + circle(34, -96, 18, fur, 8) + ellipse(0, -20, 52, 58, fur, 9)
             + circle(0, -76, 44, fur, 9) + ellipse(0, -62, 20, 14, CREAM, 6) + circle(0, -68, 6, O, 0)
             + circle(-16, -86, 5, O, 0) + circle(16, -86, 5, O, 0) + ellipse(0, -10, 28, 30, CREAM, 0)
             + plus(24, -24, 22, CROSS, 4), x, y)


def bench(x, y, w, seat):
    out = rect(x, y - 150, w, 70, 24, seat, 10) + rect(x - 10, y - 96, w + 20, 40, 16, seat, 10)
    out += line(f"M{x + 20} {y - 56} V{y} M{x + w - 20} {y - 56} V{y}", O, 12)
    out += rect(x + 20, y - 140, w * 0.4, 12, 6, "#ffffff", 0, ' opacity="0.45"')
    return out


def height_chart(x, y):
    out = rect(x, y, 90, 420, 16, "#ffffff", 10)
    for i, c in enumerate((RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE)):
        out += rect(x + 10, y + 16 + i * 66, 70, 56, 10, c, 0, ' opacity="0.75"')
        out += line(f"M{x} {y + 16 + i * 66} H{x + 26}", O, 6)
    return out + star(x + 45, y - 10, 26, YELLOW, 7)


def room_hand_furniture():
    out = desk(36, 1500, ORANGE_DEEP, ORANGE)
    out += bed(696, 1500, GREY_DEEP, ORANGE)
    out += teddy(990, 1262, BROWN)
    out += shelf(450, 820, 220, ORANGE_DEEP)
    out += jar(500, 820, BLUE_PALE, BLUE) + jar(590, 820, PINK_PALE, RED)
    out += first_aid(820, 820) + shelf(740, 820, 190, ORANGE_DEEP)
    out += height_chart(975, 690)
    out += toy_box(60, 1840, RED) + bench(800, 1840, 220, YELLOW)
    out += circle(300, 1820, 40, BLUE, 9) + line("M270 1800 Q300 1830 330 1800", "#ffffff", 8)
    return out


def scale_mat(x, y):
    out = ellipse(x, y, 130, 46, GREY, 10)
    out += footprint(x - 40, y - 4, 0.7, -10, WHITE, 5) + footprint(x + 40, y - 4, 0.7, 10, WHITE, 5)
    return out


def shoe(x, y, fill, flip=False):
    body = (path("M-40 0 V-36 Q-40 -50 -26 -50 H0 Q8 -30 30 -22 Q48 -16 48 0 Z", fill, 8)
            + line("M-16 -46 L-6 -30 M-4 -48 L6 -32", "#ffffff", 5))
    return g(body if not flip else f'<g transform="scale(-1,1)">\n{body}</g>\n', x, y)


def shoe_rack(x, y):
    out = rect(x, y - 300, 260, 300, 16, BROWN, 10)
    for i, sy in enumerate((y - 206, y - 106, y - 10)):
        out += rect(x + 14, sy, 232, 16, 6, BROWN_DEEP, 0)
    colours = [(RED, BLUE), (YELLOW, PINK), (GREEN, PURPLE)]
    for i, sy in enumerate((y - 206, y - 106, y - 10)):
        a, b = colours[i]
        out += shoe(x + 70, sy, a) + shoe(x + 190, sy, b, True)
    return out


def foot_bath(x, y):
    return (ellipse(x, y - 30, 120, 36, BLUE_DEEP, 10) + path(f"M{x - 120} {y - 30} L{x - 100} {y + 40} Q{x} "
                                                              f"{y + 70} {x + 100} {y + 40} L{x + 120} {y - 30}",
                                                              BLUE, 10)
            + ellipse(x, y - 30, 100, 26, BLUE_PALE, 0) + circle(x - 30, y - 70, 16, "#ffffff", 6)
            + circle(x + 20, y - 90, 11, "#ffffff", 5) + circle(x + 50, y - 62, 8, "#ffffff", 4))


def exam_chair(x, y, seat):
    out = rect(x + 20, y - 380, 170, 220, 40, seat, 10)
    out += rect(x, y - 190, 260, 70, 26, seat, 10)
    out += rect(x + 220, y - 200, 120, 40, 18, seat, 10)  # foot rest
    out += rect(x + 90, y - 120, 40, 110, 10, GREY_DEEP, 9) + rect(x + 30, y - 20, 160, 24, 12, GREY_DEEP, 9)
    out += rect(x + 44, y - 356, 60, 16, 8, "#ffffff", 0, ' opacity="0.5"')
    return out


def room_foot_furniture():
    out = shoe_rack(60, 1500)
    out += exam_chair(700, 1500, GREEN)
    out += shelf(440, 860, 200, BROWN) + jar(490, 860, BLUE_PALE, BLUE) + jar(580, 860, YELLOW_PALE, ORANGE)
    out += foot_bath(170, 1800) + scale_mat(900, 1820)
    out += shoe(380, 1890, PINK) + shoe(450, 1890, PINK, True)
    return out
