"""The eight dentist patients: one head frame (600 x 600, face centred at 300, 330) with ears, hair or mane of
each, and the two mouths drawn into it: a closed smile for the waiting room and a wide-open "aah" for the card."""
from svgkit import (BROWN, BROWN_DEEP, GREEN, GREEN_DEEP, GREY, GREY_DEEP, O, ORANGE, ORANGE_DEEP, PINK, PINK_PALE,
                    PURPLE, RED_DEEP, SKIN, WHITE, YELLOW, YELLOW_DEEP)

W = H = 600
CX, CY = 300, 330


def ellipse(cx, cy, rx, ry, fill, sw=10, extra=""):
    return (f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{fill}" stroke="{O}" '
            f'stroke-width="{sw:g}"{extra}/>\n')


def eyes(y=290, dx=80):
    out = ""
    for sx in (-1, 1):
        x = CX + sx * dx
        out += f'<ellipse cx="{x}" cy="{y}" rx="24" ry="32" fill="{O}"/>\n'
        out += f'<circle cx="{x - 8}" cy="{y - 11}" r="9" fill="{WHITE}"/>\n'
        out += f'<circle cx="{x + 8}" cy="{y + 11}" r="4" fill="{WHITE}"/>\n'
        out += f'<ellipse cx="{x + sx * 50}" cy="{y + 62}" rx="30" ry="18" fill="{PINK}" opacity="0.7"/>\n'
    return out


def closed_mouth(y=400):
    return (f'<path d="M{CX - 56} {y} Q{CX} {y + 50} {CX + 56} {y}" fill="none" stroke="{O}" stroke-width="12" '
            'stroke-linecap="round"/>\n')


def open_mouth(y=380):
    # a wide "aah": dark mouth, a row of teeth on top, the tongue below
    return (f'<path d="M{CX - 80} {y} Q{CX} {y - 14} {CX + 80} {y} Q{CX + 70} {y + 110} {CX} {y + 112} '
            f'Q{CX - 70} {y + 110} {CX - 80} {y} Z" fill="{RED_DEEP}" stroke="{O}" stroke-width="10" '
            'stroke-linejoin="round"/>\n'
            + "".join(f'<rect x="{CX - 62 + i * 31}" y="{y - 4}" width="27" height="28" rx="8" fill="{WHITE}" '
                      f'stroke="{O}" stroke-width="4"/>\n' for i in range(4))
            + f'<ellipse cx="{CX}" cy="{y + 84}" rx="46" ry="22" fill="{PINK}"/>\n')


def round_ears(fill, inner, r=70, y=150, dx=170):
    return "".join(ellipse(CX + sx * dx, y, r, r, fill) + ellipse(CX + sx * dx, y, r * 0.55, r * 0.55, inner, 0)
                   for sx in (-1, 1))


def child_hair(colour, deep, bunches=False):
    out = ""
    if bunches:
        for sx in (-1, 1):
            out += ellipse(CX + sx * 220, 300, 60, 80, colour)
            out += ellipse(CX + sx * 190, 250, 22, 22, PURPLE, 6)
    out += (f'<path d="M{CX - 205} 320 Q{CX - 215} 110 {CX} 100 Q{CX + 215} 110 {CX + 205} 320 '
            f'Q{CX + 150} 190 {CX} 200 Q{CX - 150} 190 {CX - 205} 320 Z" fill="{colour}" stroke="{O}" '
            'stroke-width="10" stroke-linejoin="round"/>\n'
            f'<path d="M{CX - 120} 150 Q{CX - 40} 120 {CX + 20} 140" fill="none" stroke="{deep}" stroke-width="10" '
            'stroke-linecap="round" opacity="0.6"/>\n')
    return out


def bunny():
    ears = "".join(ellipse(CX + sx * 90, 110, 50, 130, WHITE) + ellipse(CX + sx * 90, 115, 24, 95, PINK_PALE, 0)
                   for sx in (-1, 1))
    return ears, WHITE, ""


def bear():
    return round_ears(BROWN, "#e0b08a"), BROWN, ellipse(CX, 400, 110, 80, "#e8c4a0", 0)


def cat():
    ears = "".join(f'<path d="M{CX + sx * 200} 250 L{CX + sx * 170} 80 L{CX + sx * 60} 170 Z" fill="{GREY}" '
                   f'stroke="{O}" stroke-width="10" stroke-linejoin="round"/>\n' for sx in (-1, 1))
    whiskers = "".join(f'<path d="M{CX + sx * 120} {y} L{CX + sx * 220} {y + dy}" stroke="{O}" stroke-width="6" '
                       'stroke-linecap="round"/>\n' for sx in (-1, 1) for y, dy in ((360, -14), (385, 6)))
    return ears, GREY, whiskers


def lion():
    mane = "".join(ellipse(CX + 250 * c, CY + 250 * s, 70, 70, ORANGE_DEEP, 8)
                   for c, s in ((1, 0), (0.87, 0.5), (0.5, 0.87), (0, 1), (-0.5, 0.87), (-0.87, 0.5), (-1, 0),
                                (-0.87, -0.5), (-0.5, -0.87), (0, -1), (0.5, -0.87), (0.87, -0.5)))
    return mane + round_ears(YELLOW, YELLOW_DEEP, 50, 120, 150), YELLOW, ""


def hippo():
    return (round_ears(PURPLE, PINK_PALE, 45, 130, 150), PURPLE,
            ellipse(CX, 420, 190, 120, "#cbb6f5", 8) + ellipse(CX - 50, 360, 12, 9, O, 0)
            + ellipse(CX + 50, 360, 12, 9, O, 0))


def frog():
    bumps = "".join(ellipse(CX + dx, 120, 46, 40, GREEN) + ellipse(CX + dx, 115, 20, 20, WHITE, 6)
                    + f'<circle cx="{CX + dx}" cy="118" r="9" fill="{O}"/>\n' for dx in (-90, 90))
    return bumps, GREEN, ellipse(CX, 250, 8, 6, GREEN_DEEP, 0)


def child(colour, deep, skin, bunches=False):
    def make():
        return child_hair(colour, deep, bunches), skin, ""
    return make


# (name, back layer, face fill, muzzle/extra) per patient; index = patient
PATIENTS = [
    ("Nora", child("#6b3e26", "#4a2a18", SKIN, bunches=True)),
    ("Hoppy", bunny),
    ("Bruno", bear),
    ("Mimi", cat),
    ("Rory", lion),
    ("Hugo", hippo),
    ("Coco", frog),
    ("Ben", child("#1e1e2a", "#000000", "#c68b59")),
]
NAMES = [n for n, _ in PATIENTS]


def head(i, mouth_open):
    back, skin, extra = PATIENTS[i][1]()
    is_child = i in (0, 7)
    face = ellipse(CX, CY, 210, 200, skin) if not is_child else ellipse(CX, CY, 200, 205, skin)
    if is_child:  # hair sits over the forehead, the ears at the sides
        face = (ellipse(CX - 200, CY + 20, 36, 46, skin) + ellipse(CX + 200, CY + 20, 36, 46, skin) + face)
        front = back
        back = ""
    else:
        front = ""
    mouth = open_mouth() if mouth_open else closed_mouth()
    return back + face + front + extra + eyes() + mouth


def portrait(i, bg):
    return (f'<circle cx="210" cy="210" r="200" fill="{bg}"/>\n'
            '<circle cx="210" cy="210" r="186" fill="none" stroke="#ffffff" stroke-width="10" opacity="0.6"/>\n'
            f'<g transform="translate(36,40) scale(0.58)">\n{head(i, True)}</g>\n')


__all__ = ["NAMES", "PATIENTS", "head", "portrait", "W", "H", "GREY_DEEP", "ORANGE"]
