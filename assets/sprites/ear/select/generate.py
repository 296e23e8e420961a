#!/usr/bin/env python3
"""Writes the ear game's patient-selection art: python3 assets/sprites/ear/select/generate.py

Eight patients (four children, four animals) as round portraits, the card they stand on, the arrows and the
lock veil the card keeps hidden (the ear game opens every patient)."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "shell"))

from svgkit import (BLUE, BROWN, BROWN_DEEP, GREEN, GREY, GREY_PALE, MINT, MINT_DEEP, MINT_PALE, O, ORANGE,  # noqa: E402
                    ORANGE_DEEP, PINK, PINK_PALE, PURPLE, RED, SKIN, SKIN_SHADE, WHITE, YELLOW, YELLOW_DEEP, face,
                    g, outlined, plus, shine, sparkle, write)

S = 420  # portrait size
C = S / 2


def circle(cx, cy, r, fill, sw=10, extra=""):
    return f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{fill}" stroke="{O}" stroke-width="{sw:g}"{extra}/>\n'


def ellipse(cx, cy, rx, ry, fill, sw=10, rot=0):
    t = f' transform="rotate({rot:g},{cx:g},{cy:g})"' if rot else ""
    st = f' stroke="{O}" stroke-width="{sw:g}"' if sw else ""
    return f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{fill}"{st}{t}/>\n'


def path(d, fill, sw=10):
    st = f' stroke="{O}" stroke-width="{sw:g}" stroke-linejoin="round"' if sw else ""
    return f'<path d="{d}" fill="{fill}"{st}/>\n'


def backdrop(colour):
    return (f'<circle cx="{C}" cy="{C}" r="200" fill="{colour}"/>\n'
            f'<circle cx="{C}" cy="{C}" r="186" fill="none" stroke="#ffffff" stroke-width="10" opacity="0.6"/>\n')


def shoulders(colour):
    return path(f"M70 420 Q80 320 210 310 Q340 320 350 420 Z", colour)


def human_ears(skin):
    return ellipse(C - 112, 212, 26, 36, skin) + ellipse(C + 112, 212, 26, 36, skin)


def child(skin, shirt, hair_back, hair_front):
    return (shoulders(shirt) + hair_back + human_ears(skin) + circle(C, 200, 112, skin)
            + hair_front + face(C, 206, 1.6, "happy"))


def nora():  # pigtails
    hair = "#6b3b2a"
    back = circle(C - 138, 170, 46, hair) + circle(C + 138, 170, 46, hair)
    front = path("M98 190 Q110 80 210 84 Q310 80 322 190 Q290 130 210 128 Q130 130 98 190 Z", hair)
    bows = ellipse(C - 110, 128, 26, 16, PINK, 7, -30) + ellipse(C + 110, 128, 26, 16, PINK, 7, 30)
    return child(SKIN, PINK, back, front + bows)


def theo():  # curly hair
    hair = "#3a2a20"
    curls = "".join(circle(x, y, 34, hair, 8) for x, y in ((128, 130), (170, 100), (210, 92), (250, 100),
                                                          (292, 130), (110, 170), (310, 170)))
    return child("#c68a5e", BLUE, "", curls)


def ada():  # hair bun
    hair = "#e0a33a"
    back = circle(C, 80, 46, hair)
    front = path("M98 200 Q100 88 210 88 Q320 88 322 200 Q300 140 240 136 Q210 160 150 140 Q110 150 98 200 Z", hair)
    return child(SKIN, GREEN, back, front)


def kofi():  # a cap
    cap = (path("M102 170 Q110 76 210 76 Q310 76 318 170 Z", RED)
           + path("M210 160 Q300 150 352 176 Q300 190 210 178 Z", RED_CAP)
           + circle(C, 80, 12, WHITE, 6))
    return child("#8d5a3b", YELLOW, "", cap)


RED_CAP = "#c9304f"


def animal(fur, ears, muzzle, extra=""):
    return (ears + circle(C, 210, 120, fur) + extra
            + ellipse(C, 244, 56, 40, muzzle, 8)
            + ellipse(C, 228, 18, 12, O, 0)
            + face(C, 196, 1.6, "happy"))


def pip():  # bunny
    ears = (ellipse(C - 54, 80, 30, 86, WHITE, 10, -10) + ellipse(C - 54, 86, 14, 64, PINK_PALE, 0, -10)
            + ellipse(C + 54, 80, 30, 86, WHITE, 10, 10) + ellipse(C + 54, 86, 14, 64, PINK_PALE, 0, 10))
    return shoulders(MINT) + animal(WHITE, ears, PINK_PALE)


def bruno():  # bear
    ears = circle(C - 92, 116, 40, BROWN) + circle(C + 92, 116, 40, BROWN)
    ears += circle(C - 92, 116, 20, BROWN_DEEP, 0) + circle(C + 92, 116, 20, BROWN_DEEP, 0)
    return shoulders(ORANGE) + animal(BROWN, ears, "#e3b58c")


def misha():  # cat
    ears = path("M110 170 L120 70 L190 110 Z", GREY) + path("M310 170 L300 70 L230 110 Z", GREY)
    ears += path("M126 140 L132 92 L170 114 Z", PINK_PALE, 0) + path("M294 140 L288 92 L250 114 Z", PINK_PALE, 0)
    whiskers = "".join(f'<path d="M{C + sx * 40} {250 + dy} L{C + sx * 110} {240 + dy * 2}" stroke="{O}" '
                       f'stroke-width="5" stroke-linecap="round"/>\n' for sx in (-1, 1) for dy in (-6, 10))
    return shoulders(PURPLE) + animal(GREY, ears, GREY_PALE, "") + whiskers


def biscuit():  # puppy with floppy ears
    fur = "#f3d2a2"
    ears = ellipse(C - 118, 220, 40, 84, BROWN, 10, 18) + ellipse(C + 118, 220, 40, 84, BROWN, 10, -18)
    patch = ellipse(C + 52, 170, 34, 30, BROWN, 0)
    return shoulders(BLUE) + animal(fur, "", WHITE, patch) + ears


PATIENTS = [  # name, portrait, backdrop
    ("Pip", pip, "#a8e8c8"),
    ("Nora", nora, "#ffd98a"),
    ("Bruno", bruno, "#9ad8f5"),
    ("Theo", theo, "#ffb3c6"),
    ("Misha", misha, "#ffe9a8"),
    ("Ada", ada, "#c3b3f5"),
    ("Biscuit", biscuit, "#ffc2d1"),
    ("Kofi", kofi, "#b8ecfb"),
]


def card():
    out = f'<rect x="10" y="22" width="620" height="950" rx="64" fill="{O}"/>\n'
    out += f'<rect x="10" y="10" width="620" height="950" rx="64" fill="{WHITE}" stroke="{O}" stroke-width="12"/>\n'
    out += f'<rect x="44" y="44" width="552" height="740" rx="44" fill="{MINT_PALE}" stroke="{O}" stroke-width="8"/>\n'
    # a soft sound wave behind the portrait: the ear game's sign
    for r, op in ((150, 0.5), (200, 0.35), (250, 0.2)):
        out += (f'<path d="M{320 + r} 420 A{r} {r} 0 0 0 {320 - r} 420" fill="none" stroke="#ffffff" '
                f'stroke-width="16" stroke-linecap="round" opacity="{op}"/>\n')
    for cx, cy in ((96, 110), (548, 120), (90, 700), (552, 690)):
        out += plus(cx, cy, 40, WHITE, 0, opacity=0.9)
    out += f'<rect x="44" y="816" width="552" height="120" rx="30" fill="{O}"/>\n'
    out += f'<rect x="44" y="808" width="552" height="120" rx="30" fill="{MINT}" stroke="{O}" stroke-width="10"/>\n'
    out += f'<rect x="54" y="888" width="532" height="30" rx="15" fill="{MINT_DEEP}" opacity="0.5"/>\n'
    out += shine(74, 822, 200, 12, 0.7)
    return out


def arrow(right):
    chevron = outlined("M114 56 L74 98 L114 140", WHITE, 26)
    if right:
        chevron = f'<g transform="translate(200,0) scale(-1,1)">\n{chevron}</g>\n'
    return (f'<circle cx="100" cy="106" r="88" fill="{O}"/>\n'
            f'<circle cx="100" cy="98" r="88" fill="{MINT_DEEP}" stroke="{O}" stroke-width="10"/>\n'
            + shine(50, 40, 80, 16, 0.5) + chevron)


def lock_overlay():
    return f'<rect x="6" y="6" width="628" height="970" rx="68" fill="{O}" opacity="0.6"/>\n'


def lock_padlock():
    body = (outlined("M-66 0 V-70 A66 66 0 0 1 66 -70 V0", GREY, 30)
            + f'<rect x="-110" y="-30" width="220" height="190" rx="40" fill="{YELLOW}" stroke="{O}" '
              f'stroke-width="12"/>\n'
            + f'<circle cx="0" cy="46" r="24" fill="{O}"/>\n')
    return g(body, 200, 220, 1.2) + sparkle(48, 66, 22, YELLOW)


def background():
    out = f'<rect x="0" y="0" width="1080" height="1920" fill="{MINT_PALE}"/>\n'
    out += "".join(f'<rect x="{x}" y="0" width="70" height="1500" fill="#d8f7f1"/>\n' for x in range(35, 1080, 140))
    out += '<ellipse cx="540" cy="960" rx="500" ry="620" fill="#ffffff" opacity="0.35"/>\n'
    for x, y, r in ((90, 420, 60), (990, 520, 70), (70, 1260, 50), (1010, 1180, 60)):
        for k, op in ((1, 0.6), (1.5, 0.4), (2, 0.25)):  # sound rings
            out += (f'<circle cx="{x}" cy="{y}" r="{r * k:g}" fill="none" stroke="#ffffff" stroke-width="12" '
                    f'opacity="{op}"/>\n')
    out += f'<rect x="-10" y="1500" width="1100" height="440" fill="{MINT}" stroke="{O}" stroke-width="10"/>\n'
    out += "".join(f'<circle cx="{x}" cy="{1560 + (x // 90 % 3) * 110}" r="16" fill="#ffffff" opacity="0.5"/>\n'
                   for x in range(60, 1080, 120))
    return out


def build():
    for i, (_, draw, colour) in enumerate(PATIENTS):
        write(f"ear/select/portrait{i}", S, S, backdrop(colour) + draw())
    write("ear/select/card", 640, 980, card())
    write("ear/select/arrow_left", 200, 200, arrow(False))
    write("ear/select/arrow_right", 200, 200, arrow(True))
    write("ear/select/lock_overlay", 640, 980, lock_overlay())
    write("ear/select/lock_padlock", 400, 440, lock_padlock())
    write("ear/select/background", 1080, 1920, background())


if __name__ == "__main__":
    build()
