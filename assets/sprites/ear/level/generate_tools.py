#!/usr/bin/env python3
"""Writes the ear treatment's tools and spots: python3 assets/sprites/ear/level/generate_tools.py

Tools are 240 x 240 with their working tip where the tool's collider sits (the scene's offsets), so a picture can
be swapped without moving a collider: swab, tweezers and drops upper left, the nose spray's nozzle and the dryer's
mouth at the left edge, sponge-like tools low in the middle. Spots are 160 x 160, drawn small and bold so the
ear, nose and throat troubles read at a glance beside each other."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "shell"))
sys.path.insert(0, HERE)

from svgkit import (BLUE, BLUE_DEEP, BLUE_PALE, BROWN, BROWN_DEEP, CREAM, GREEN, GREEN_DEEP, GREEN_PALE, GREY,  # noqa: E402
                    GREY_DEEP, MINT, MINT_DEEP, MINT_PALE, O, ORANGE, ORANGE_DEEP, PINK, PINK_PALE, PURPLE,
                    PURPLE_DEEP, PURPLE_PALE, RED, RED_DEEP, WHITE, YELLOW, YELLOW_DEEP, YELLOW_PALE, g, heart_path,
                    shine, sparkle, write)
from generate import circle, path, rect  # noqa: E402


def stick(x1, y1, x2, y2, width, fill):
    """A rounded bar with the outline, as the handles of the ear pictures are drawn."""
    return (f'<path d="M{x1} {y1} L{x2} {y2}" stroke="{O}" stroke-width="{width + 20}" stroke-linecap="round"/>\n'
            f'<path d="M{x1} {y1} L{x2} {y2}" stroke="{fill}" stroke-width="{width}" stroke-linecap="round"/>\n')


def ellipse(cx, cy, rx, ry, fill, sw=10, extra=""):
    st = f' stroke="{O}" stroke-width="{sw:g}"' if sw else ""
    return f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{fill}"{st}{extra}/>\n'


def drop(cx, cy, s, fill, sw=8):
    """A falling drop, point up."""
    return path(f"M{cx} {cy - 30 * s} C{cx + 22 * s} {cy} {cx + 20 * s} {cy + 22 * s} {cx} {cy + 22 * s} "
                f"C{cx - 20 * s} {cy + 22 * s} {cx - 22 * s} {cy} {cx} {cy - 30 * s} Z", fill, sw)


# ---- tools ------------------------------------------------------------------------------------------------------

def ear_swab():
    # a short, thick safety swab for little ears: the soft tip is where it cleans
    return (stick(70, 56, 196, 190, 22, BLUE) + ellipse(52, 38, 34, 26, WHITE, 10, ' transform="rotate(45 52 38)"')
            + ellipse(206, 200, 26, 20, WHITE, 10, ' transform="rotate(45 206 200)"') + shine(40, 26, 22, 8, 0.6))


def ear_tweezers():
    # blunt, rounded tweezers: two arms meeting at a ball tip
    return (path("M190 206 L62 52 L80 44 L206 180 Z", MINT, 10) + path("M206 180 L70 60 L62 42 L214 190 Z", MINT_DEEP, 10)
            + rect(176, 168, 44, 44, 16, PURPLE, 10) + circle(56, 44, 14, WHITE, 8))


def nose_spray():
    # a squeeze bottle with a slim nozzle bent to the left
    return (rect(96, 96, 104, 130, 34, MINT, 10) + rect(110, 140, 76, 50, 14, WHITE, 8)
            + path("M136 150 h24 v10 h-24 Z M143 143 h10 v24 h-10 Z", RED, 0)
            + rect(120, 66, 56, 38, 12, BLUE, 10) + path("M134 70 L40 52 L26 64 L130 92 Z", WHITE, 10)
            + shine(108, 110, 16, 60, 0.5))


def ear_syringe():
    # the ear rinse bulb: a soft ball that squeezes water out of the nozzle below
    return (circle(120, 86, 62, ORANGE) + shine(86, 46, 40, 14, 0.55)
            + path("M100 140 L140 140 L130 200 L110 200 Z", ORANGE_DEEP, 10) + rect(110, 196, 20, 22, 8, WHITE, 8))


def ear_drops():
    # a dropper bottle tipped over the ear, a drop at its tip
    return g(rect(96, 100, 90, 110, 22, PURPLE, 10) + rect(108, 140, 66, 40, 10, WHITE, 8)
             + rect(116, 62, 50, 44, 12, PURPLE_DEEP, 10) + path("M128 66 L136 20 L146 20 L154 66 Z", WHITE, 10)
             + shine(104, 110, 14, 60, 0.5), 0, 0, 1, -40, 141, 120) + drop(50, 46, 0.7, BLUE)


def cool_pack():
    # a soft gel pack with a snowflake, cold on a sore ear
    flake = "".join(f'<path d="M120 160 l{dx} {dy}" stroke="{WHITE}" stroke-width="10" stroke-linecap="round"/>\n'
                    for dx, dy in ((0, -40), (0, 40), (35, -20), (-35, 20), (35, 20), (-35, -20)))
    return rect(40, 100, 160, 120, 40, BLUE_PALE, 10) + rect(58, 112, 124, 96, 30, BLUE, 0) + flake + \
        shine(56, 108, 60, 12, 0.6)


def ear_dryer():
    # a little warm-air blower with a round mouth at the left
    return (rect(150, 120, 44, 100, 18, YELLOW_DEEP, 10) + ellipse(130, 96, 90, 58, YELLOW)
            + rect(14, 76, 46, 42, 14, ORANGE, 10) + circle(150, 92, 20, WHITE, 8) + shine(90, 54, 60, 12, 0.55))


def tissue():
    # a tissue box with a soft sheet poking out, for a runny nose
    return (rect(46, 130, 148, 90, 18, PINK, 10) + rect(60, 148, 120, 18, 8, PINK_PALE, 0)
            + path("M80 140 C70 90 110 70 120 100 C130 60 176 80 160 140 Z", WHITE, 10)
            + path("M100 130 C104 110 116 106 120 112", "none", 6))


def germ_light():
    # a wand with a friendly purple light that makes ear germs vanish
    return (stick(86, 74, 196, 196, 30, GREY_DEEP) + rect(176, 176, 40, 40, 14, PURPLE_DEEP, 10)
            + circle(62, 50, 34, PURPLE_PALE) + circle(62, 50, 18, PURPLE, 0) + sparkle(100, 20, 14, YELLOW))


def wash_pad():
    # a soapy round pad that rubs the crust away, bubbles above it
    return (ellipse(120, 164, 84, 50, CREAM) + ellipse(120, 156, 62, 30, YELLOW_PALE, 0)
            + path("M60 164 C90 180 150 180 180 164", "none", 6)
            + circle(84, 90, 20, BLUE_PALE, 6) + circle(132, 70, 28, BLUE_PALE, 6) + circle(172, 104, 16, BLUE_PALE, 6)
            + shine(120, 56, 14, 10, 0.8))


def stethoscope():
    # ear pieces up top, the tube down to the round chest piece at the lower left
    tube = (f'<path d="M160 40 C160 120 200 150 150 170 C120 180 100 176 80 176" fill="none" stroke="{O}" '
            f'stroke-width="26" stroke-linecap="round"/>\n'
            f'<path d="M160 40 C160 120 200 150 150 170 C120 180 100 176 80 176" fill="none" stroke="{RED}" '
            f'stroke-width="12" stroke-linecap="round"/>\n')
    return (tube + stick(130, 30, 190, 30, 10, GREY) + circle(130, 30, 12, O, 0) + circle(190, 30, 12, O, 0)
            + circle(70, 178, 40, GREY) + circle(70, 178, 22, GREY_DEEP, 6))


def honey_lollipop():
    # a honey lollipop for a scratchy throat: the candy high in the middle, the stick below
    swirl = path("M120 88 m-24 0 a24 24 0 1 1 24 24 a12 12 0 1 1 -12 -12", "none", 8, f' stroke="{YELLOW_DEEP}"')
    return stick(120, 130, 120, 216, 14, WHITE) + circle(120, 88, 58, YELLOW) + swirl + shine(84, 50, 34, 12, 0.6)


def tongue_depressor():
    # the wooden stick that holds the tongue down for a look at the throat, with its little torch
    return (stick(60, 60, 180, 180, 40, "#f1d3a1") + path("M52 52 L188 188", "none", 4, f' stroke="{BROWN}"')
            + rect(170, 150, 50, 70, 18, BLUE, 10) + circle(195, 162, 12, YELLOW, 6))


def nose_aspirator():
    # a blue bulb that gently sucks a runny nose clear, its soft tip at the upper left
    return (circle(150, 150, 62, BLUE) + shine(118, 108, 40, 14, 0.55)
            + path("M108 108 L54 54 L42 66 L96 120 Z", BLUE_PALE, 10) + circle(46, 58, 12, WHITE, 8))


def earmuffs(cup, band=GREY_DEEP, dots=False):
    """Ear muffs to keep a treated ear warm: a band over the head and two fluffy cups."""
    out = (f'<path d="M50 150 C50 40 190 40 190 150" fill="none" stroke="{O}" stroke-width="34" '
           f'stroke-linecap="round"/>\n<path d="M50 150 C50 40 190 40 190 150" fill="none" stroke="{band}" '
           f'stroke-width="18" stroke-linecap="round"/>\n')
    for cx in (50, 190):  # fluffy, scalloped cups: not the hearing test's smooth headphones
        out += "".join(circle(cx + 40 * dx, 160 + 40 * dy, 16, cup)
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, -0.7), (0.7, -0.7),
                                      (-0.7, 0.7)))
        out += circle(cx, 160, 42, cup, 0) + circle(cx, 160, 24, WHITE, 0) + shine(cx - 28, 126, 24, 9, 0.6)
        if dots:
            out += circle(cx - 14, 150, 6, YELLOW, 0) + circle(cx + 12, 170, 6, YELLOW, 0)
    return out


def plaster_strip():
    """The ear plaster: a soft mint strip with a pad in the middle and little breathing holes."""
    holes = "".join(circle(x, y, 5, MINT_DEEP, 0) for x in (50, 70, 170, 190) for y in (66, 94))
    return (rect(20, 40, 200, 80, 40, MINT, 10) + rect(86, 46, 68, 68, 16, CREAM, 8) + holes
            + shine(40, 50, 40, 10, 0.6))


def plaster_roll():
    # the roll of ear plasters with its end hanging down
    return (path("M150 150 L200 200 L170 222 L126 170 Z", MINT, 10) + circle(120, 120, 80, MINT)
            + circle(120, 120, 40, WHITE) + circle(120, 120, 60, "none", 6) + shine(70, 62, 44, 12, 0.55))


def plaster_pull():
    # a plaster pulled off the roll, ready to go on
    return g(plaster_strip(), 0, 40, 1, -30, 120, 80) + sparkle(200, 40, 16, YELLOW)


def spot_scratch():
    # a little scratch behind the ear, waiting for its plaster
    lines = "".join(f'<path d="M{x} {y} l56 -30" stroke="{RED}" stroke-width="12" stroke-linecap="round"/>\n'
                    for x, y in ((40, 70), (56, 90), (72, 108)))
    return ellipse(80, 70, 66, 44, PINK_PALE, 0) + lines


EARMUFFS = {"earmuff_red": (RED, GREY_DEEP, False), "earmuff_blue": (BLUE, BLUE_DEEP, False),
            "earmuff_stars": (PURPLE, PURPLE_DEEP, True)}


# ---- spots ------------------------------------------------------------------------------------------------------

def spot_stuffy_nose():
    # a blocked nose: a nostril plugged with a green-grey bubble
    return (ellipse(80, 92, 66, 46, PINK_PALE) + ellipse(60, 96, 16, 20, O, 0) + ellipse(102, 96, 16, 20, O, 0)
            + circle(102, 86, 22, GREEN_PALE, 8) + shine(94, 74, 12, 8, 0.8))


def spot_mud():
    # a muddy splash with drips, for the puppy's floppy ears
    return (path("M30 70 C20 36 70 20 90 40 C120 20 150 50 132 82 C150 112 110 132 90 114 C70 140 20 120 30 70 Z",
                 BROWN, 8) + ellipse(72, 66, 20, 12, BROWN_DEEP, 0) + drop(110, 130, 0.5, BROWN, 6))


def spot_sore_ear():
    # a red, warm patch with heat marks above it
    heat = "".join(f'<path d="M{x} 46 q-10 -12 0 -24 q10 -12 0 -24" fill="none" stroke="{RED}" stroke-width="8" '
                   f'stroke-linecap="round"/>\n' for x in (54, 80, 106))
    return heat + ellipse(80, 104, 62, 40, RED) + ellipse(80, 104, 38, 22, RED_DEEP, 0) + shine(46, 84, 26, 8, 0.5)


def spot_swelling():
    # a round bump, pink and shiny
    return circle(80, 92, 56, PINK) + circle(80, 100, 34, RED, 0) + shine(44, 52, 40, 14, 0.7)


def spot_water_drops():
    # water caught in a swimmer's ear
    return drop(52, 80, 1.1, BLUE) + drop(106, 60, 0.9, BLUE) + drop(100, 126, 0.7, BLUE_DEEP) + \
        shine(44, 62, 10, 16, 0.8)


def spot_runny_nose():
    # a drip from a runny nose, with a smaller one on its way
    return (path("M56 24 C96 60 110 96 100 118 C90 140 56 140 46 118 C36 96 40 60 56 24 Z", GREEN_PALE, 8)
            + drop(118, 112, 0.6, GREEN_PALE, 6) + shine(52, 80, 10, 24, 0.8))


def spot_ear_germ():
    # a cheeky green germ with little feet
    feet = "".join(circle(80 + 50 * dx, 80 + 50 * dy, 12, GREEN_DEEP, 6)
                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, -0.7), (0.7, -0.7), (-0.7, 0.7)))
    face = (circle(66, 74, 8, O, 0) + circle(96, 74, 8, O, 0)
            + path("M64 96 Q80 108 98 96", "none", 6))
    return feet + circle(80, 80, 44, GREEN) + face


def spot_crust():
    # dry yellow flakes stuck on the skin
    return "".join(path(f"M{x} {y} l24 -10 l14 18 l-10 22 l-26 -4 Z", YELLOW_DEEP, 7)
                   for x, y in ((30, 60), (80, 40), (70, 100), (112, 84)))


def spot_heartbeat():
    # where the stethoscope listens: a heart with its beat line
    return (path(heart_path(80, 78, 110), PINK, 8)
            + f'<path d="M20 90 H56 L68 62 L84 116 L96 90 H140" fill="none" stroke="{O}" stroke-width="8" '
              f'stroke-linejoin="round" stroke-linecap="round"/>\n')


def spot_red_throat():
    # a red, sore throat: the open mouth with a hot red inside
    return (ellipse(80, 84, 64, 56, O, 0) + ellipse(80, 90, 52, 44, RED_DEEP, 0) + ellipse(80, 110, 36, 20, PINK, 0)
            + ellipse(80, 60, 10, 16, RED, 4) + shine(50, 46, 20, 8, 0.4))


TOOLS = {
    "tool_ear_swab": ear_swab, "tool_ear_tweezers": ear_tweezers, "tool_nose_spray": nose_spray,
    "tool_ear_syringe": ear_syringe, "tool_ear_drops": ear_drops, "tool_cool_pack": cool_pack,
    "tool_ear_dryer": ear_dryer, "tool_tissue": tissue, "tool_germ_light": germ_light, "tool_wash_pad": wash_pad,
    "tool_stethoscope": stethoscope, "tool_honey_lollipop": honey_lollipop,
    "tool_tongue_depressor": tongue_depressor, "tool_nose_aspirator": nose_aspirator,
}  # and the ear muffs of the picker, below
SPOTS = {
    "spot_stuffy_nose": spot_stuffy_nose, "spot_mud": spot_mud, "spot_sore_ear": spot_sore_ear,
    "spot_swelling": spot_swelling, "spot_water_drops": spot_water_drops, "spot_runny_nose": spot_runny_nose,
    "spot_ear_germ": spot_ear_germ, "spot_crust": spot_crust, "spot_heartbeat": spot_heartbeat,
    "spot_red_throat": spot_red_throat,
}


def build():
    for name, draw in TOOLS.items():
        write(f"ear/level/{name}", 240, 240, draw())
    write("ear/level/tool_plaster_roll", 240, 240, plaster_roll())
    write("ear/level/tool_plaster_pull", 240, 240, plaster_pull())
    write("ear/level/plaster_strip", 240, 160, plaster_strip())
    write("ear/level/spot_scratch", 160, 120, spot_scratch())
    write("ear/level/tool_earmuffs", 240, 240, g(earmuffs(PINK, MINT_DEEP), 12, 22, 0.9))
    for name, (cup, band, dots) in EARMUFFS.items():
        write(f"ear/level/{name}", 240, 240, earmuffs(cup, band, dots))
    for name, draw in SPOTS.items():
        write(f"ear/level/{name}", 160, 160, draw())


if __name__ == "__main__":
    build()
