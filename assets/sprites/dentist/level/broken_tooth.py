"""The broken tooth puzzle: one big tooth (480 x 560) cut by zigzags into two crown halves and the roots. Each
fragment is the whole tooth seen through its own piece's outline, so fitted together they make the tooth again;
its slot is the same outline, pale, where it belongs."""
from svgkit import BLUE, BLUE_PALE, GREY, O, WHITE, YELLOW

TW, TH = 480, 560
# the cuts: across the neck, and down the crown
NECK = [(0, 300), (80, 280), (160, 320), (240, 290), (320, 320), (400, 280), (480, 300)]
SPLIT = [(240, 0), (220, 80), (260, 150), (225, 220), (240, 290)]
PIECES = [
    [(0, 0)] + SPLIT + list(reversed(NECK[:4])),
    [(480, 0)] + list(reversed(NECK[3:])) + list(reversed(SPLIT)),
    NECK + [(480, 560), (0, 560)],
]


def bbox(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def tooth_path():
    return ("M60 40 Q60 10 120 10 Q180 10 240 40 Q300 10 360 10 Q420 10 420 40 Q460 160 420 300 "
            "Q400 400 380 520 Q370 550 340 540 Q300 470 240 420 Q180 470 140 540 Q110 550 100 520 "
            "Q80 400 60 300 Q20 160 60 40 Z")


def tooth_body(fill=WHITE):
    return (f'<path d="{tooth_path()}" fill="{fill}" stroke="{O}" stroke-width="12" stroke-linejoin="round"/>\n'
            '<path d="M110 70 Q110 50 140 50" fill="none" stroke="#eaf6ff" stroke-width="22" stroke-linecap="round"/>\n')


def poly(points):
    return " ".join(f"{x},{y}" for x, y in points)


def cut(i, kind, fill, edge, dashes=""):
    """Piece i of the tooth in its own box: the tooth filled with `fill`, seen through the piece's outline, with
    the cuts drawn where they cross the tooth (half of each line falls inside the piece)."""
    x0, y0, x1, y1 = bbox(PIECES[i])
    neck = [(60, 284)] + NECK[1:-1] + [(420, 284)]
    split = [(238, 40)] + SPLIT[1:]
    lines = "".join(f'<polyline points="{poly(line)}" fill="none" stroke="{edge}" stroke-width="12" '
                    f'stroke-linejoin="round"{dashes}/>\n' for line in (neck, split))
    body = (f'<defs><clipPath id="{kind}{i}"><polygon points="{poly(PIECES[i])}"/></clipPath></defs>\n'
            f'<g transform="translate({-x0},{-y0})">\n<g clip-path="url(#{kind}{i})">\n{tooth_body(fill)}{lines}'
            '</g>\n</g>\n')
    return x1 - x0, y1 - y0, body


def piece(i):
    """Fragment i, cropped to its own box; returns (width, height, body)."""
    return cut(i, "p", WHITE, O)


def slot(i):
    return cut(i, "s", BLUE_PALE, BLUE, ' stroke-dasharray="18 12"')


def board():
    """The panel's board (900 x 1020): a tray for the fragments on the left, the tooth's place on the right."""
    return (f'<rect x="6" y="6" width="888" height="1008" rx="60" fill="#e8f7fd" stroke="{O}" stroke-width="12"/>\n'
            f'<rect x="30" y="40" width="400" height="940" rx="40" fill="{GREY}" opacity="0.5"/>\n'
            f'<circle cx="620" cy="430" r="300" fill="{WHITE}" opacity="0.7"/>\n')


def shine():
    """Drawn over the mended tooth when it is whole again."""
    rays = "".join(f'<path d="M{x} {y} l14 34 l36 6 l-28 22 l8 36 l-30 -20 l-30 20 l8 -36 l-28 -22 l36 -6 Z" '
                   f'fill="{YELLOW}" stroke="{O}" stroke-width="4"/>\n'
                   for x, y in ((80, 60), (400, 120), (60, 420), (420, 440)))
    return rays


def spot():
    """The cracked tooth the x-ray is brought to (120 x 120)."""
    return (f'<rect x="14" y="10" width="92" height="100" rx="30" fill="{WHITE}" stroke="{O}" stroke-width="6"/>\n'
            f'<path d="M58 12 L48 42 L68 58 L50 84 L60 108" fill="none" stroke="{O}" stroke-width="7" '
            'stroke-linejoin="round"/>\n'
            f'<circle cx="96" cy="22" r="16" fill="{BLUE}" stroke="{O}" stroke-width="5"/>\n'
            f'<path d="M96 12 V26 M96 31 V33" stroke="{WHITE}" stroke-width="6" stroke-linecap="round"/>\n')
