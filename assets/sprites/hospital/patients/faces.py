"""The shared faces (300 x 220, drawn for the face box of every patient): eyes, brows, nose and mouth only, so
they sit on any skin tone; the cheeks' blush belongs to the body."""
from svgkit import BLUE, BLUE_PALE, O, PINK, RED_DEEP, WHITE

EYES = ((100, 95), (200, 95))


def lined(d, colour, width, opacity=1.0):
    op = f' opacity="{opacity:g}"' if opacity != 1.0 else ""
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width:g}" stroke-linecap="round" '
            f'stroke-linejoin="round"{op}/>\n')


def open_eyes(shine=1.0):
    out = ""
    for x, y in EYES:
        out += f'<ellipse cx="{x}" cy="{y}" rx="22" ry="29" fill="{O}"/>\n'
        out += f'<circle cx="{x - 7}" cy="{y - 10}" r="{8 * shine:g}" fill="{WHITE}"/>\n'
        out += f'<circle cx="{x + 8}" cy="{y + 10}" r="{3.5 * shine:g}" fill="{WHITE}"/>\n'
    return out


def nose():
    return lined("M140 136 Q150 146 160 136", O, 7, 0.55)


def idle():
    brows = "".join(lined(f"M{x - 22} {y - 48} Q{x} {y - 60} {x + 22} {y - 50}", O, 9) for x, y in EYES)
    mouth = lined("M116 166 Q150 194 184 166", O, 10)
    return brows + open_eyes() + nose() + mouth


def sad():
    # brows lifted at the middle, tears welling and running, a wobbly frown
    brows = (lined("M78 56 Q100 50 120 36", O, 9) + lined("M180 36 Q200 50 222 56", O, 9))
    eyes = open_eyes(1.15)
    tears = ""
    for sx, (x, y) in zip((-1, 1), EYES):
        tears += lined(f"M{x - 22} {y + 24} Q{x} {y + 34} {x + 22} {y + 24}", BLUE, 8)
        # one drop running down the outer side of each eye (mirrored on the left)
        drop = (f'<path d="M0 0 Q4 22 14 34 A14 14 0 1 1 -12 36 Q-6 20 0 0 Z" fill="{BLUE_PALE}" '
                f'stroke="{BLUE}" stroke-width="5" stroke-linejoin="round"/>\n'
                f'<circle cx="-2" cy="36" r="4" fill="{WHITE}"/>\n')
        tears += f'<g transform="translate({x + sx * 20},{y + 30}) scale({sx},1)">\n{drop}</g>\n'
    mouth = lined("M114 190 Q124 176 134 180 Q150 168 166 180 Q176 176 186 190", O, 10)
    return brows + eyes + tears + nose() + mouth


def happy():
    brows = "".join(lined(f"M{x - 22} {y - 54} Q{x} {y - 68} {x + 22} {y - 56}", O, 9) for x, y in EYES)
    eyes = "".join(lined(f"M{x - 24} {y + 8} Q{x} {y - 28} {x + 24} {y + 8}", O, 11) for x, y in EYES)
    mouth = (f'<path d="M100 154 Q150 164 200 154 Q198 214 150 214 Q102 214 100 154 Z" fill="{RED_DEEP}" '
             f'stroke="{O}" stroke-width="9" stroke-linejoin="round"/>\n'
             f'<path d="M110 160 Q150 168 190 160 Q188 176 184 178 Q150 184 116 178 Q112 176 110 160 Z" '
             f'fill="{WHITE}"/>\n'
             f'<path d="M124 202 Q150 184 176 202 Q150 214 124 202 Z" fill="{PINK}"/>\n'
             f'<path d="M100 154 Q150 164 200 154 Q198 214 150 214 Q102 214 100 154 Z" fill="none" '
             f'stroke="{O}" stroke-width="9" stroke-linejoin="round"/>\n')
    return brows + eyes + nose() + mouth


FACES = {"idle": idle, "sad": sad, "happy": happy}
