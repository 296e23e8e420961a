"""Patient-selection scene: waiting room, card, lock veil, arrows, title ribbon, unlock burst."""
import math

from shell_art import circle_base
from svgkit import (BLUE, BLUE_DEEP, BLUE_PALE, CREAM, CROSS, GREEN, GREEN_DEEP, GREY, O, ORANGE, PINK, PURPLE, RED,
                    RED_DEEP, WHITE, YELLOW, YELLOW_DEEP, YELLOW_PALE, g, heart_path, outlined, plus, shine, sparkle,
                    star, star_points, write)

# the card's frame, shared by the card and the veil laid over it
CARD_W, CARD_H = 640, 980
FRAME = (10, 10, 620, 950, 64)
PLATE = (44, 808, 552, 120)  # name plate band: x, y, w, h


def rect(x, y, w, h, rx, fill, sw=0, extra=""):
    st = f' stroke="{O}" stroke-width="{sw:g}"' if sw else ""
    return f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{rx:g}" fill="{fill}"{st}{extra}/>\n'


# ---------------------------------------------------------------- waiting room


def bunting(y0, sag):
    colours = [RED, YELLOW, GREEN, BLUE, PURPLE, ORANGE]
    out = (f'<path d="M-20 {y0} Q540 {y0 + 2 * sag} 1100 {y0}" fill="none" stroke="{O}" stroke-width="8"/>\n')
    n = 13
    for i in range(n):
        t = (i + 0.5) / n
        x = -20 + 1120 * t
        y = y0 + 2 * sag * 2 * t * (1 - t)
        out += (f'<path d="M{x - 34:.0f} {y:.0f} L{x + 34:.0f} {y:.0f} L{x:.0f} {y + 70:.0f} Z" '
                f'fill="{colours[i % len(colours)]}" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>\n')
    return out


def chair(x, y, colour, deep):
    return g(rect(-70, -150, 140, 120, 34, colour, 10)
             + rect(-84, -44, 168, 50, 22, colour, 10)
             + rect(-60, -130, 70, 14, 7, WHITE, 0, ' opacity="0.45"')
             + f'<path d="M-60 6 L-70 90 M60 6 L70 90" stroke="{O}" stroke-width="12" stroke-linecap="round"/>\n'
             + rect(-84, -14, 168, 20, 10, deep, 0, ' opacity="0.5"'), x, y)


def plant(x, y, pot):
    leaves = "".join(f'<ellipse cx="{dx}" cy="{dy}" rx="40" ry="22" fill="{GREEN}" stroke="{O}" stroke-width="8" '
                     f'transform="rotate({r},{dx},{dy})"/>\n'
                     for dx, dy, r in ((-46, -150, -40), (40, -176, 30), (-64, -86, 10), (56, -104, -16),
                                       (0, -200, -80)))
    stems = (f'<path d="M0 -10 Q-10 -90 -46 -150 M0 -10 Q14 -110 40 -176 M0 -10 Q-30 -60 -64 -86 M0 -10 '
             f'Q30 -70 56 -104 M0 -10 V-200" fill="none" stroke="{O}" stroke-width="10" stroke-linecap="round"/>\n')
    pot_d = "M-66 -20 H66 L52 96 Q50 108 38 108 H-38 Q-50 108 -52 96 Z"
    return g(stems + leaves + f'<path d="{pot_d}" fill="{pot}" stroke="{O}" stroke-width="10" '
             f'stroke-linejoin="round"/>\n' + rect(-76, -30, 152, 34, 12, pot, 10), x, y)


def ball(x, y, r):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="{WHITE}" stroke="{O}" stroke-width="10"/>\n'
            f'<path d="M{x - r} {y} A{r} {r} 0 0 0 {x + r} {y} Q{x} {y + r * 0.4:.0f} {x - r} {y} Z" fill="{RED}"/>\n'
            f'<path d="M{x - r * 0.3:.0f} {y - r} Q{x - r * 0.7:.0f} {y} {x - r * 0.3:.0f} {y + r}" fill="none" '
            f'stroke="{BLUE}" stroke-width="14"/>\n'
            f'<circle cx="{x}" cy="{y}" r="{r}" fill="none" stroke="{O}" stroke-width="10"/>\n'
            f'<circle cx="{x - r * 0.35:.0f}" cy="{y - r * 0.45:.0f}" r="{r * 0.16:.0f}" fill="#ffffff" '
            f'opacity="0.8"/>\n')


def blocks(x, y):
    out = ""
    for dx, dy, c in ((0, 0, YELLOW), (84, 0, GREEN), (42, -80, PURPLE)):
        out += rect(x + dx, y + dy, 80, 80, 14, c, 10)
        out += rect(x + dx + 20, y + dy + 20, 40, 40, 8, WHITE, 0, ' opacity="0.45"')
    return out + plus(x + 40, y + 40, 34, WHITE, 0) + plus(x + 124, y + 40, 34, WHITE, 0)


def window(x, y):
    return (rect(x, y, 260, 300, 28, WHITE, 12) + rect(x + 24, y + 24, 212, 252, 14, "#8fd3ff")
            + f'<circle cx="{x + 170}" cy="{y + 90}" r="36" fill="{YELLOW}" stroke="{O}" stroke-width="8"/>\n'
            + f'<path d="M{x + 50} {y + 200} Q{x + 60} {y + 160} {x + 100} {y + 170} Q{x + 130} {y + 140} '
              f'{x + 160} {y + 176} Q{x + 200} {y + 176} {x + 200} {y + 206} Z" fill="{WHITE}" stroke="{O}" '
              f'stroke-width="7" stroke-linejoin="round"/>\n'
            + f'<path d="M{x + 130} {y + 24} V{y + 276} M{x + 24} {y + 150} H{x + 236}" stroke="{WHITE}" '
              f'stroke-width="14"/>\n'
            + rect(x + 24, y + 24, 212, 252, 14, "none", 8)
            + rect(x - 20, y + 290, 300, 32, 12, BLUE, 10))


def clock(cx, cy):
    ticks = "".join(f'<circle cx="{cx + 74 * math.cos(math.radians(a)):.0f}" '
                    f'cy="{cy + 74 * math.sin(math.radians(a)):.0f}" r="6" fill="{BLUE}"/>\n'
                    for a in range(0, 360, 90))
    return (f'<circle cx="{cx}" cy="{cy}" r="100" fill="{WHITE}" stroke="{O}" stroke-width="12"/>\n' + ticks
            + f'<path d="M{cx} {cy} V{cy - 56} M{cx} {cy} L{cx + 44} {cy + 20}" stroke="{O}" stroke-width="12" '
              f'stroke-linecap="round"/>\n<circle cx="{cx}" cy="{cy}" r="10" fill="{RED}"/>\n')


def background():
    out = f'<rect x="0" y="0" width="1080" height="1920" fill="{BLUE_PALE}"/>\n'
    out += "".join(rect(x, 0, 70, 1400, 0, "#cdf2fc") for x in range(35, 1080, 140))
    # a soft glow where the cards stand, then a light scatter of pale signs away from it
    out += '<ellipse cx="540" cy="960" rx="500" ry="620" fill="#ffffff" opacity="0.35"/>\n'
    for x, y, kind in ((70, 620, 0), (1010, 700, 1), (60, 1120, 1), (1020, 1200, 0), (120, 880, 2), (960, 960, 2)):
        if kind == 0:
            out += plus(x, y, 56, WHITE, 0, opacity=0.8)
        elif kind == 1:
            out += f'<path d="{heart_path(x, y, 56)}" fill="#ffffff" opacity="0.8"/>\n'
        else:
            out += f'<circle cx="{x}" cy="{y}" r="14" fill="#ffffff" opacity="0.8"/>\n'
    out += bunting(40, 40)
    # wall pictures keep to the sides, clear of the title at the top and the cards in the middle
    out += g(window(0, 0), 24, 330, 0.66) + g(clock(0, 0), 966, 450, 0.8)
    out += rect(90, 1220, 124, 112, 26, WHITE, 10) + plus(152, 1276, 70, CROSS, 8)
    # wainscot, rail and floor
    out += rect(-10, 1400, 1100, 190, 0, "#8fdcf5", 10)
    out += rect(-10, 1380, 1100, 44, 14, BLUE, 10)
    out += shine(20, 1388, 400, 10, 0.6)
    floor = f'<rect x="-10" y="1590" width="1100" height="340" fill="{CREAM}" stroke="{O}" stroke-width="10"/>\n'
    floor += "".join(rect(x, y, 90, 90, 0, "#e3f4fb") for y in range(1590, 1920, 90)
                     for x in range(0 if ((y - 1590) // 90) % 2 else 90, 1080, 180))
    floor += f'<path d="M-10 1590 H1090" stroke="{O}" stroke-width="10"/>\n'
    out += floor
    out += f'<ellipse cx="540" cy="1812" rx="250" ry="80" fill="{BLUE}" stroke="{O}" stroke-width="12"/>\n'
    out += (f'<ellipse cx="540" cy="1812" rx="200" ry="54" fill="none" stroke="#ffffff" stroke-width="12" '
            f'stroke-dasharray="34 24" opacity="0.8"/>\n')
    out += chair(230, 1640, RED, RED_DEEP) + chair(390, 1640, YELLOW, YELLOW_DEEP)
    out += chair(690, 1640, GREEN, GREEN_DEEP) + chair(850, 1640, PURPLE, "#8a66d6")
    out += plant(64, 1800, ORANGE) + plant(1016, 1800, PINK)
    out += ball(890, 1856, 42) + blocks(160, 1826)
    return out


# ---------------------------------------------------------------- card and lock


def card():
    x, y, w, h, r = FRAME
    px, py, pw, ph = PLATE
    defs = ('<defs>\n<linearGradient id="panel" x1="0" y1="0" x2="0" y2="1">\n'
            f'<stop offset="0" stop-color="#e4f7fe"/>\n<stop offset="1" stop-color="{BLUE_PALE}"/>\n'
            '</linearGradient>\n</defs>\n')
    out = defs + rect(x, y + 12, w, h, r, O)
    out += rect(x, y, w, h, r, WHITE, 12)
    out += rect(44, 44, 552, 740, 44, "url(#panel)")
    out += f'<ellipse cx="320" cy="560" rx="220" ry="200" fill="#ffffff" opacity="0.55"/>\n'
    out += f'<ellipse cx="320" cy="744" rx="210" ry="30" fill="{BLUE}" opacity="0.35"/>\n'
    for cx, cy, kind in ((100, 100, 0), (540, 110, 1), (96, 300, 1), (548, 330, 0)):
        out += (plus(cx, cy, 44, WHITE, 0, opacity=0.9) if kind == 0
                else f'<circle cx="{cx}" cy="{cy}" r="12" fill="#ffffff" opacity="0.9"/>\n')
    out += rect(44, 44, 552, 740, 44, "none", 8)
    # name plate: plain in the middle for the name text
    out += rect(px, py + 8, pw, ph, 30, O)
    out += rect(px, py, pw, ph, 30, YELLOW, 10)
    out += rect(px + 10, py + ph - 40, pw - 20, 30, 15, YELLOW_DEEP, 0, ' opacity="0.5"')
    out += shine(px + 30, py + 14, 200, 12, 0.7)
    out += rect(px, py, pw, ph, 30, "none", 10)
    out += f'<path d="M{x + 40} {y + 24} Q{x + 8} {y + 40} {x + 14} {y + 100}" fill="none" stroke="{BLUE_PALE}" ' \
           f'stroke-width="10" stroke-linecap="round"/>\n'
    return out


def padlock(cx, cy, s=1.0):
    body = (outlined("M-66 0 V-70 A66 66 0 0 1 66 -70 V0", GREY, 30)
            + f'<path d="M-54 -70 A54 54 0 0 1 -20 -120" fill="none" stroke="#ffffff" stroke-width="8" '
              f'stroke-linecap="round" opacity="0.7"/>\n'
            + rect(-110, -20, 220, 190, 40, O) + rect(-110, -30, 220, 190, 40, YELLOW, 12)
            + rect(-98, 100, 196, 48, 24, YELLOW_DEEP, 0, ' opacity="0.55"')
            + shine(-86, -14, 110, 14, 0.7)
            + rect(-110, -30, 220, 190, 40, "none", 12)
            + f'<circle cx="0" cy="46" r="24" fill="{O}"/>\n'
            + f'<path d="M-12 50 L-18 108 Q-18 114 -12 114 H12 Q18 114 18 108 L12 50 Z" fill="{O}"/>\n')
    return g(body, cx, cy, s)


def lock_overlay():
    # only the veil: it keeps the card's size while the padlock above it pops and shakes
    x, y, w, h, r = FRAME
    return (rect(x - 4, y - 4, w + 8, h + 20, r + 4, O, 0, ' opacity="0.6"')
            + f'<circle cx="320" cy="450" r="190" fill="#ffffff" opacity="0.14"/>\n')


LOCK_W, LOCK_H = 400, 440  # the padlock picture; its centre is the veil's (320, 440)


def lock_padlock():
    cx, cy = LOCK_W / 2, LOCK_H / 2
    return (padlock(cx, cy, 1.2)
            + sparkle(cx - 152, cy - 154, 22, YELLOW) + sparkle(cx + 158, cy + 180, 18, YELLOW))


# ---------------------------------------------------------------- arrows, title, burst


def arrow(right):
    chevron = outlined("M114 56 L74 98 L114 140", WHITE, 26)
    if right:
        chevron = f'<g transform="translate(200,0) scale(-1,1)">\n{chevron}</g>\n'
    return circle_base("orange") + chevron


def title():
    ends = ""
    for flip in (False, True):
        e = (f'<path d="M170 60 H24 Q12 60 20 72 L72 130 L20 188 Q12 200 24 200 H196 Z" fill="{BLUE_DEEP}" '
             f'stroke="{O}" stroke-width="12" stroke-linejoin="round"/>\n'
             f'<path d="M150 172 L196 200 V160 Z" fill="{O}"/>\n'
             + star(96, 130, 18, YELLOW, 6))
        ends += f'<g transform="translate(900,0) scale(-1,1)">\n{e}</g>\n' if flip else e
    band = "M140 30 Q450 6 760 30 V172 Q450 148 140 172 Z"
    return (ends + f'<path d="{band}" fill="{BLUE}" stroke="{O}" stroke-width="12" stroke-linejoin="round"/>\n'
            + f'<path d="M150 150 Q450 128 750 150 V160 Q450 138 150 160 Z" fill="{BLUE_DEEP}" opacity="0.6"/>\n'
            + '<path d="M176 52 Q450 30 724 52" fill="none" stroke="#ffffff" stroke-width="12" '
              'stroke-linecap="round" opacity="0.5"/>\n'
            + f'<path d="{band}" fill="none" stroke="{O}" stroke-width="12" stroke-linejoin="round"/>\n')


def unlock_burst():
    out = ""
    n = 16
    for i in range(n):
        a0 = math.radians(i * 360 / n - 4)
        a1 = math.radians(i * 360 / n + 4)
        r = 196 if i % 2 == 0 else 150
        out += (f'<path d="M200 200 L{200 + r * math.cos(a0):.1f} {200 + r * math.sin(a0):.1f} '
                f'L{200 + r * math.cos(a1):.1f} {200 + r * math.sin(a1):.1f} Z" fill="{YELLOW}" opacity="0.7"/>\n')
    out += '<circle cx="200" cy="200" r="120" fill="#ffffff" opacity="0.35"/>\n'
    out += (f'<polygon points="{star_points(200, 200, 128, 90, 12)}" fill="{YELLOW}" stroke="{O}" stroke-width="8" '
            f'stroke-linejoin="round"/>\n')
    out += f'<polygon points="{star_points(200, 200, 96, 70, 12, -75)}" fill="{YELLOW_PALE}"/>\n'
    out += f'<circle cx="200" cy="200" r="52" fill="#ffffff" opacity="0.9"/>\n'
    for cx, cy, r in ((60, 70, 20), (340, 80, 16), (350, 320, 22), (56, 330, 14), (200, 24, 12)):
        out += sparkle(cx, cy, r, WHITE, 4)
    return out


def build():
    write("hospital/select/background", 1080, 1920, background())
    write("hospital/select/card", CARD_W, CARD_H, card())
    write("hospital/select/lock_overlay", CARD_W, CARD_H, lock_overlay())
    write("hospital/select/lock_padlock", LOCK_W, LOCK_H, lock_padlock())
    write("hospital/select/arrow_left", 200, 200, arrow(False))
    write("hospital/select/arrow_right", 200, 200, arrow(True))
    write("hospital/select/title", 900, 220, title())
    write("hospital/select/unlock_burst", 400, 400, unlock_burst())
