#!/usr/bin/env python3
"""Palette and shape helpers of the shell and title art.

The SVGs are plain shapes for nanosvg: no text, no filters, no CSS; fill/stroke attributes only.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SPRITES = os.path.dirname(HERE)

O = "#2b2d42"  # outline
WHITE = "#ffffff"
CREAM = "#fff6e5"
RED = "#ef476f"
RED_DEEP = "#c9304f"
CROSS = "#e63946"
YELLOW = "#ffd166"
YELLOW_DEEP = "#f8b400"
YELLOW_PALE = "#ffe9a8"
GREEN = "#3ddc97"
GREEN_DEEP = "#1fb67a"
GREEN_PALE = "#a8f0cf"
BLUE = "#4cc9f0"
BLUE_DEEP = "#2a9fd6"
BLUE_PALE = "#b8ecfb"
PURPLE = "#b392f0"
PURPLE_DEEP = "#8a66d6"
PURPLE_PALE = "#e2d6fa"
ORANGE = "#ff9f43"
ORANGE_DEEP = "#e8791c"
ORANGE_PALE = "#ffd9b0"
PINK = "#ff8fab"
PINK_PALE = "#ffc2d1"
SKIN = "#ffd3b0"
SKIN_SHADE = "#f2b48c"
GREY = "#c9ced6"
GREY_DEEP = "#8d96a5"
GREY_PALE = "#eef0f4"
MINT = "#5fd4c4"
MINT_DEEP = "#2fb3a2"
MINT_PALE = "#c4f2ea"
BROWN = "#b5764a"
BROWN_DEEP = "#8a5532"

COLOURS = {
    "green": (GREEN, GREEN_DEEP, GREEN_PALE),
    "blue": (BLUE, BLUE_DEEP, BLUE_PALE),
    "grey": (GREY, GREY_DEEP, GREY_PALE),
    "red": (RED, RED_DEEP, PINK_PALE),
    "yellow": (YELLOW, YELLOW_DEEP, YELLOW_PALE),
    "orange": (ORANGE, ORANGE_DEEP, ORANGE_PALE),
    "purple": (PURPLE, PURPLE_DEEP, PURPLE_PALE),
    "mint": (MINT, MINT_DEEP, MINT_PALE),
}


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + body.strip("\n") + "\n</svg>\n")


def write(name, w, h, body):
    path = os.path.join(SPRITES, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(svg(w, h, body))


def g(body, tx=0, ty=0, s=1.0, rot=0, cx=0, cy=0):
    t = f"translate({tx:g},{ty:g})"
    if rot:
        t += f" rotate({rot:g},{cx:g},{cy:g})"
    if s != 1.0:
        t += f" scale({s:g})"
    return f'<g transform="{t}">\n{body}\n</g>\n'


def outlined(d, inner, width, outline=O, extra=""):
    """A stroked line drawn twice: a thick dark line under a thinner light one."""
    return (f'<path d="{d}" fill="none" stroke="{outline}" stroke-width="{width + 16:g}" '
            f'stroke-linecap="round" stroke-linejoin="round"{extra}/>\n'
            f'<path d="{d}" fill="none" stroke="{inner}" stroke-width="{width:g}" '
            f'stroke-linecap="round" stroke-linejoin="round"{extra}/>\n')


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def star(cx, cy, r, fill=YELLOW, sw=8, inner=0.45):
    return (f'<polygon points="{star_points(cx, cy, r, r * inner)}" fill="{fill}" stroke="{O}" '
            f'stroke-width="{sw:g}" stroke-linejoin="round"/>\n')


def plus(cx, cy, size, fill=WHITE, sw=6, outline=O, opacity=1.0):
    a = size / 2
    b = size / 6
    d = (f"M{cx - b:.1f} {cy - a:.1f} H{cx + b:.1f} V{cy - b:.1f} H{cx + a:.1f} V{cy + b:.1f} H{cx + b:.1f} "
         f"V{cy + a:.1f} H{cx - b:.1f} V{cy + b:.1f} H{cx - a:.1f} V{cy - b:.1f} H{cx - b:.1f} Z")
    op = f' opacity="{opacity:g}"' if opacity != 1.0 else ""
    st = f' stroke="{outline}" stroke-width="{sw:g}" stroke-linejoin="round"' if sw else ""
    return f'<path d="{d}" fill="{fill}"{st}{op}/>\n'


def heart_path(cx, cy, w):
    """Heart centred on (cx, cy), about w wide and 0.9 w high."""
    s = w / 224.0
    def p(x, y):
        return f"{cx + (x - 128) * s:.1f} {cy + (y - 116) * s:.1f}"
    return (f"M{p(128, 214)} C{p(60, 166)} {p(16, 126)} {p(16, 78)} C{p(16, 42)} {p(44, 18)} {p(76, 18)} "
            f"C{p(100, 18)} {p(118, 32)} {p(128, 52)} C{p(138, 32)} {p(156, 18)} {p(180, 18)} "
            f"C{p(212, 18)} {p(240, 42)} {p(240, 78)} C{p(240, 126)} {p(196, 166)} {p(128, 214)} Z")


def face(cx, cy, s=1.0, mood="happy", blush=PINK):
    """Eyes, cheeks and mouth centred on (cx, cy); s = 1 suits a face ~120 px wide."""
    ex = 24 * s
    out = ""
    for sx in (-1, 1):
        out += f'<ellipse cx="{cx + sx * ex:.1f}" cy="{cy:.1f}" rx="{8 * s:.1f}" ry="{11 * s:.1f}" fill="{O}"/>\n'
        out += f'<circle cx="{cx + sx * ex - 2.5 * s:.1f}" cy="{cy - 4 * s:.1f}" r="{3.2 * s:.1f}" fill="#ffffff"/>\n'
        out += (f'<ellipse cx="{cx + sx * (ex + 16 * s):.1f}" cy="{cy + 22 * s:.1f}" rx="{11 * s:.1f}" '
                f'ry="{7 * s:.1f}" fill="{blush}" opacity="0.75"/>\n')
    my = cy + 22 * s
    if mood == "happy":
        out += (f'<path d="M{cx - 18 * s:.1f} {my:.1f} Q{cx:.1f} {my + 22 * s:.1f} {cx + 18 * s:.1f} {my:.1f}" '
                f'fill="none" stroke="{O}" stroke-width="{7 * s:.1f}" stroke-linecap="round"/>\n')
    elif mood == "grin":
        out += (f'<path d="M{cx - 20 * s:.1f} {my - 2 * s:.1f} Q{cx:.1f} {my + 30 * s:.1f} {cx + 20 * s:.1f} '
                f'{my - 2 * s:.1f} Z" fill="{RED_DEEP}" stroke="{O}" stroke-width="{6 * s:.1f}" '
                f'stroke-linejoin="round"/>\n'
                f'<path d="M{cx - 9 * s:.1f} {my + 11 * s:.1f} Q{cx:.1f} {my + 5 * s:.1f} {cx + 9 * s:.1f} '
                f'{my + 11 * s:.1f} Q{cx:.1f} {my + 15 * s:.1f} {cx - 9 * s:.1f} {my + 11 * s:.1f} Z" fill="{PINK}"/>\n')
    return out


def shine(x, y, w, h, opacity=0.5, rx=None):
    rx = h / 2 if rx is None else rx
    return (f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{rx:g}" fill="#ffffff" '
            f'opacity="{opacity:g}"/>\n')


def sparkle(cx, cy, r, fill=WHITE, sw=4):
    k = r * 0.22
    d = (f"M{cx:.1f} {cy - r:.1f} C{cx + k * 0.4:.1f} {cy - k:.1f} {cx + k:.1f} {cy - k * 0.4:.1f} {cx + r:.1f} {cy:.1f} "
         f"C{cx + k:.1f} {cy + k * 0.4:.1f} {cx + k * 0.4:.1f} {cy + k:.1f} {cx:.1f} {cy + r:.1f} "
         f"C{cx - k * 0.4:.1f} {cy + k:.1f} {cx - k:.1f} {cy + k * 0.4:.1f} {cx - r:.1f} {cy:.1f} "
         f"C{cx - k:.1f} {cy - k * 0.4:.1f} {cx - k * 0.4:.1f} {cy - k:.1f} {cx:.1f} {cy - r:.1f} Z")
    return f'<path d="{d}" fill="{fill}" stroke="{O}" stroke-width="{sw:g}" stroke-linejoin="round"/>\n'
