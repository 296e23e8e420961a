"""The open mouth (1000 x 720) and what lies on its teeth. Tooth places are fixed for every patient, so a spot
authored on a tooth lands on that tooth in every mouth; the scene's spot positions are TOOTH_CENTRES mapped to
the canvas by canvas_xy."""
from svgkit import O, PINK, PINK_PALE, RED_DEEP, WHITE

W, H = 1000, 720
UPPER_Y, LOWER_Y = 225, 525
TOOTH_XS = [188, 313, 438, 562, 687, 812]
TOOTH_W, TOOTH_H = 112, 132
TONGUE = (500, 410)

TOOTH_CENTRES = {f"U{i}": (x, UPPER_Y) for i, x in enumerate(TOOTH_XS)}
TOOTH_CENTRES.update({f"L{i}": (x, LOWER_Y) for i, x in enumerate(TOOTH_XS)})


def canvas_xy(px, py, centre_y=300):
    """Picture pixel -> position in the patient area (y up), the mouth centred at (0, centre_y)."""
    return [px - W / 2, centre_y + H / 2 - py]


def tooth(cx, cy, fill=WHITE, upper=True):
    x, y = cx - TOOTH_W / 2, cy - TOOTH_H / 2
    r = 30
    # upper teeth round off at the bottom, lower ones at the top
    if upper:
        d = (f"M{x} {y} H{x + TOOTH_W} V{y + TOOTH_H - r} Q{x + TOOTH_W} {y + TOOTH_H} {x + TOOTH_W - r} {y + TOOTH_H} "
             f"H{x + r} Q{x} {y + TOOTH_H} {x} {y + TOOTH_H - r} Z")
    else:
        d = (f"M{x} {y + TOOTH_H} H{x + TOOTH_W} V{y + r} Q{x + TOOTH_W} {y} {x + TOOTH_W - r} {y} "
             f"H{x + r} Q{x} {y} {x} {y + r} Z")
    return (f'<path d="{d}" fill="{fill}" stroke="{O}" stroke-width="8" stroke-linejoin="round"/>\n'
            f'<rect x="{x + 18}" y="{y + 20}" width="18" height="{TOOTH_H - 60}" rx="9" fill="#ffffff" opacity="0.8"/>\n')


def mouth(lip, skin):
    out = (f'<rect x="0" y="0" width="{W}" height="{H}" rx="300" fill="{skin}" stroke="{O}" stroke-width="10"/>\n'
           f'<path d="M60 360 Q60 60 500 50 Q940 60 940 360 Q940 670 500 680 Q60 670 60 360 Z" fill="{lip}" '
           f'stroke="{O}" stroke-width="12"/>\n'
           '<path d="M110 360 Q110 110 500 100 Q890 110 890 360 Q890 625 500 632 Q110 625 110 360 Z" '
           f'fill="{RED_DEEP}" stroke="{O}" stroke-width="8"/>\n'
           # gums behind each row
           f'<path d="M125 150 Q500 100 875 150 L875 250 L125 250 Z" fill="{PINK}"/>\n'
           f'<path d="M125 600 Q500 640 875 600 L875 500 L125 500 Z" fill="{PINK}"/>\n'
           f'<ellipse cx="{TONGUE[0]}" cy="{TONGUE[1] + 20}" rx="230" ry="80" fill="#ff7a9c" stroke="{O}" '
           'stroke-width="8"/>\n'
           f'<path d="M500 370 V430" stroke="#e0557a" stroke-width="8" stroke-linecap="round"/>\n')
    for x in TOOTH_XS:
        out += tooth(x, UPPER_Y) + tooth(x, LOWER_Y, upper=False)
    return out


# ---------------------------------------------------------------- what the tools treat (each 120 x 120)

def spot_plaque():
    return ('<path d="M18 60 Q20 20 60 22 Q102 18 104 58 Q108 96 62 100 Q16 102 18 60 Z" fill="#f4d35e" '
            'opacity="0.92"/>\n<circle cx="44" cy="48" r="10" fill="#e8b923"/>\n<circle cx="78" cy="72" r="12" '
            'fill="#e8b923"/>\n')


def spot_rotten():
    return (f'<rect x="6" y="4" width="108" height="112" rx="30" fill="#a0703c" stroke="{O}" stroke-width="6"/>\n'
            f'<ellipse cx="62" cy="58" rx="26" ry="22" fill="#4a2c14"/>\n'
            '<circle cx="32" cy="92" r="10" fill="#6b4423"/>\n')


def spot_crumbs():
    return "".join(f'<path d="M{x} {y} l14 -8 l12 10 l-6 14 l-16 0 Z" fill="#e0a458" stroke="{O}" '
                   'stroke-width="4" stroke-linejoin="round"/>\n'
                   for x, y in ((22, 40), (62, 30), (40, 74), (78, 70)))


def spot_tartar():
    return ('<path d="M10 96 Q30 70 60 84 Q92 64 110 92 L110 116 L10 116 Z" fill="#c9b458" opacity="0.95"/>\n'
            '<path d="M14 24 Q40 8 62 24" fill="none" stroke="#b59f3b" stroke-width="10" stroke-linecap="round"/>\n')


def spot_dull():
    return ('<rect x="8" y="8" width="104" height="104" rx="30" fill="#b9b3a0" opacity="0.75"/>\n'
            '<path d="M30 40 L50 60 M70 30 L90 52" stroke="#8c8672" stroke-width="8" stroke-linecap="round"/>\n')


def spot_sore_gum():
    return ('<ellipse cx="60" cy="60" rx="54" ry="40" fill="#e63946" opacity="0.85"/>\n'
            '<path d="M30 60 Q60 40 90 60" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" '
            'opacity="0.7"/>\n')


def spot_germ():
    return (f'<path d="M60 14 Q80 24 96 18 Q98 40 110 56 Q96 70 102 94 Q80 92 64 108 Q48 92 24 100 Q26 76 10 62 '
            f'Q24 46 20 22 Q42 28 60 14 Z" fill="#7bd389" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>\n'
            f'<circle cx="46" cy="54" r="9" fill="{O}"/><circle cx="74" cy="54" r="9" fill="{O}"/>\n'
            f'<path d="M44 78 Q60 68 76 78" fill="none" stroke="{O}" stroke-width="6" stroke-linecap="round"/>\n')


def water():
    return ('<ellipse cx="100" cy="45" rx="96" ry="40" fill="#4cc9f0" opacity="0.8" stroke="#2a9fd6" '
            'stroke-width="6"/>\n<ellipse cx="70" cy="34" rx="30" ry="10" fill="#ffffff" opacity="0.7"/>\n')


def clean_tooth_sparkle():
    return (f'<path d="M60 6 L70 50 L114 60 L70 70 L60 114 L50 70 L6 60 L50 50 Z" fill="{WHITE}" '
            f'stroke="{PINK_PALE}" stroke-width="4"/>\n')


def care_board():
    """The close-up of the mouth that the germ kit opens (900 x 900): two teeth with a gap to floss and the
    tongue where the germs hide."""
    return (f'<rect x="6" y="6" width="888" height="888" rx="80" fill="{RED_DEEP}" stroke="{O}" stroke-width="12"/>\n'
            + tooth(388, 150) + tooth(512, 150)
            + f'<path d="M150 880 Q120 420 450 400 Q780 420 750 880 Z" fill="{PINK}" stroke="{O}" stroke-width="10"/>\n'
            f'<path d="M450 470 V820" stroke="{PINK_PALE}" stroke-width="14" stroke-linecap="round"/>\n')
