#!/usr/bin/env python3
"""Writes the ear treatment's art: python3 assets/sprites/ear/level/generate.py

The clinic wall, the ear close-up that zooms in for the ear tools, the earwax and bead spots, the hearing-test
headphones and panel with its four instruments, and the photo frame with its shutter button."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "shell"))

from svgkit import (BLUE, BLUE_DEEP, BROWN, BROWN_DEEP, GREEN, GREY, GREY_DEEP, MINT, MINT_DEEP, MINT_PALE, O,  # noqa: E402
                    ORANGE, PINK, PURPLE, PURPLE_DEEP, RED, SKIN, SKIN_SHADE, WHITE, YELLOW, YELLOW_DEEP, g, plus,
                    shine, sparkle, write)


def rect(x, y, w, h, rx, fill, sw=0, extra=""):
    st = f' stroke="{O}" stroke-width="{sw:g}"' if sw else ""
    return f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{rx:g}" fill="{fill}"{st}{extra}/>\n'


def path(d, fill, sw=10, extra=""):
    st = f' stroke="{O}" stroke-width="{sw:g}" stroke-linejoin="round" stroke-linecap="round"' if sw else ""
    return f'<path d="{d}" fill="{fill}"{st}{extra}/>\n'


def circle(cx, cy, r, fill, sw=10):
    st = f' stroke="{O}" stroke-width="{sw:g}"' if sw else ""
    return f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{fill}"{st}/>\n'


def background():
    out = rect(0, 0, 1080, 1920, 0, MINT_PALE)
    out += "".join(rect(x, 0, 60, 1300, 0, "#d8f7f1") for x in range(30, 1080, 120))
    # an eye chart and a hearing poster on the wall, clear of the patient in the middle
    out += rect(60, 180, 170, 240, 18, WHITE, 10)
    for w, y in ((90, 240), (70, 290), (50, 335), (34, 375)):  # rows of letters, smaller and smaller
        out += "".join(rect(145 - w / 2 + k * (w / 3 + 4), y, w / 3 - 4, w / 3, 4, O) for k in range(3))
    out += rect(850, 200, 170, 200, 18, WHITE, 10)
    for r in (30, 55, 80):
        out += (f'<path d="M{900 + r * 0.7:.0f} {300 - r} A{r} {r} 0 0 1 {900 + r * 0.7:.0f} {300 + r}" fill="none" '
                f'stroke="{BLUE}" stroke-width="10" stroke-linecap="round"/>\n')
    out += circle(890, 300, 14, O, 0)
    out += rect(-10, 1280, 1100, 60, 20, MINT, 10)
    out += rect(-10, 1330, 1100, 600, 0, "#bfeee5")
    return out


def ear_closeup():
    # a big friendly ear, 600 x 760, its canal in the middle where the tools work
    out = path("M300 40 C470 40 560 170 560 330 C560 450 500 520 440 580 C400 620 400 700 320 720 "
               "C230 740 170 680 190 600 C200 550 240 540 250 500 C170 460 60 400 60 280 C60 140 170 40 300 40 Z",
               SKIN, 14)
    out += path("M300 110 C420 110 480 200 480 310 C480 400 430 450 390 490", "none", 12, f' stroke="{SKIN_SHADE}"')
    out += path("M300 110 C420 110 480 200 480 310 C480 400 430 450 390 490", "none", 10)
    out += path("M250 280 C250 220 300 190 340 210 C380 230 380 290 340 320 C310 340 300 380 320 410", "none", 10)
    out += f'<ellipse cx="300" cy="330" rx="54" ry="72" fill="{BROWN_DEEP}" stroke="{O}" stroke-width="10"/>\n'
    out += f'<ellipse cx="290" cy="320" rx="26" ry="40" fill="{O}" opacity="0.7"/>\n'
    out += f'<ellipse cx="240" cy="620" rx="60" ry="44" fill="{PINK}" opacity="0.35"/>\n'
    out += shine(360, 90, 90, 16, 0.6)
    return out


def spot_wax():
    return (path("M40 110 C20 70 50 30 90 40 C130 20 170 60 150 100 C170 140 120 170 90 150 C50 170 20 140 40 110 Z",
                 "#e0a33a", 8)
            + f'<ellipse cx="80" cy="80" rx="22" ry="12" fill="#ffe9a8" opacity="0.7"/>\n')


def spot_bead():
    return circle(90, 90, 60, PURPLE, 8) + circle(90, 90, 18, PURPLE_DEEP, 0) + shine(60, 50, 40, 14, 0.7)


def spot_listen():
    # where the headphones go: sound rings beside the ear
    out = ""
    for r, op in ((30, 1.0), (55, 0.7), (80, 0.45)):
        out += (f'<path d="M{90 + r * 0.7:.0f} {90 - r} A{r} {r} 0 0 1 {90 + r * 0.7:.0f} {90 + r}" fill="none" '
                f'stroke="{BLUE_DEEP}" stroke-width="12" stroke-linecap="round" opacity="{op}"/>\n')
    return out + circle(80, 90, 14, BLUE_DEEP, 0)


def otoscope():
    # the ear lamp: a handle, a head with its light and the cone that looks into the ear
    return (rect(120, 120, 60, 160, 24, GREY_DEEP, 10) + rect(132, 140, 14, 120, 7, WHITE, 0, ' opacity="0.4"')
            + rect(90, 70, 120, 70, 26, BLUE, 10) + path("M200 80 L280 95 L280 115 L200 130 Z", WHITE, 10)
            + circle(150, 105, 18, YELLOW, 6))


def headphones():
    band = (f'<path d="M60 170 C60 60 240 60 240 170" fill="none" stroke="{O}" stroke-width="40" '
            f'stroke-linecap="round"/>\n<path d="M60 170 C60 60 240 60 240 170" fill="none" stroke="{RED}" '
            f'stroke-width="24" stroke-linecap="round"/>\n')
    cups = rect(20, 150, 80, 110, 30, RED, 10) + rect(200, 150, 80, 110, 30, RED, 10)
    cups += rect(40, 170, 40, 70, 18, WHITE, 0, ' opacity="0.4"') + rect(220, 170, 40, 70, 18, WHITE, 0, ' opacity="0.4"')
    return band + cups


def panel():
    out = rect(10, 22, 880, 1180, 70, O)
    out += rect(10, 10, 880, 1180, 70, WHITE, 12)
    out += rect(44, 44, 812, 1112, 50, MINT_PALE, 8)
    for r, op in ((120, 0.5), (180, 0.35), (240, 0.2)):
        out += (f'<path d="M{450 + r} 260 A{r} {r} 0 0 0 {450 - r} 260" fill="none" stroke="{MINT}" '
                f'stroke-width="18" stroke-linecap="round" opacity="{op}"/>\n')
    return out + g(headphones(), 300, 120)


def piano():
    out = rect(20, 80, 260, 160, 24, O) + rect(20, 70, 260, 160, 24, WHITE, 10)
    for x in range(20, 280, 52):
        out += f'<path d="M{x} 70 V230" stroke="{O}" stroke-width="6"/>\n'
    for x in (60, 112, 216):
        out += rect(x, 70, 28, 90, 6, O)
    return out + rect(20, 40, 260, 40, 14, RED, 10)


def drums():
    out = f'<ellipse cx="150" cy="230" rx="120" ry="40" fill="{BLUE_DEEP}" stroke="{O}" stroke-width="10"/>\n'
    out += rect(30, 110, 240, 120, 0, BLUE, 0) + f'<path d="M30 110 V230 M270 110 V230" stroke="{O}" stroke-width="10"/>\n'
    out += "".join(f'<path d="M{x} 130 L{x + 40} 210" stroke="{YELLOW}" stroke-width="8"/>\n' for x in (50, 130, 210))
    out += f'<ellipse cx="150" cy="110" rx="120" ry="40" fill="{WHITE}" stroke="{O}" stroke-width="10"/>\n'
    out += (f'<path d="M90 20 L150 100 M230 10 L170 100" stroke="{BROWN}" stroke-width="14" stroke-linecap="round"/>\n'
            + circle(90, 20, 14, BROWN_DEEP, 6) + circle(230, 10, 14, BROWN_DEEP, 6))
    return out


def violin():
    body = path("M150 60 C200 60 210 100 195 130 C230 150 240 200 215 240 C200 270 100 270 85 240 "
                "C60 200 70 150 105 130 C90 100 100 60 150 60 Z", ORANGE, 10)
    neck = rect(138, 0, 24, 90, 8, BROWN_DEEP, 8)
    holes = (path("M120 160 Q110 180 125 200", "none", 6) + path("M180 160 Q190 180 175 200", "none", 6))
    bow = f'<path d="M40 260 L270 40" stroke="{O}" stroke-width="10" stroke-linecap="round"/>\n'
    return neck + body + holes + rect(140, 140, 20, 90, 6, O) + bow


def guitar():
    body = (circle(130, 200, 80, YELLOW_DEEP) + circle(170, 130, 60, YELLOW_DEEP)
            + circle(130, 200, 70, YELLOW_DEEP, 0) + circle(170, 130, 50, YELLOW_DEEP, 0))
    neck = f'<path d="M190 110 L280 20" stroke="{O}" stroke-width="30" stroke-linecap="round"/>\n' \
           f'<path d="M190 110 L280 20" stroke="{BROWN}" stroke-width="16" stroke-linecap="round"/>\n'
    return neck + body + circle(150, 165, 24, O, 0) + rect(90, 220, 50, 16, 6, BROWN_DEEP, 6)


def instrument_button(draw, colour):
    return (circle(150, 158, 140, O, 0) + circle(150, 150, 140, colour) + shine(80, 40, 140, 20, 0.5)
            + g(draw(), 40, 40, 0.73))


def photo_frame():
    # the photo's border, open in the middle so the patient shows through
    out = (f'<path d="M0 0 H900 V1100 H0 Z M60 60 V1040 H840 V60 Z" fill="{WHITE}" fill-rule="evenodd" '
           f'stroke="{O}" stroke-width="12"/>\n')
    for x, y in ((30, 30), (870, 30), (30, 1070), (870, 1070)):
        out += sparkle(x, y, 26, YELLOW)
    return out


def camera():
    return (rect(30, 80, 240, 160, 36, O) + rect(30, 70, 240, 160, 36, GREY_DEEP, 10)
            + rect(100, 40, 100, 40, 12, GREY, 10) + circle(150, 150, 58, BLUE, 10) + circle(150, 150, 30, O, 0)
            + circle(138, 138, 10, WHITE, 0) + circle(240, 100, 12, RED, 6))


def flash():
    return f'<rect x="0" y="0" width="100" height="100" fill="#ffffff"/>\n'


def build():
    write("ear/level/background", 1080, 1920, background())
    write("ear/level/ear_closeup", 600, 760, ear_closeup())
    write("ear/level/spot_wax", 180, 180, spot_wax())
    write("ear/level/spot_bead", 180, 180, spot_bead())
    write("ear/level/spot_listen", 180, 180, spot_listen())
    write("ear/level/tool_otoscope", 300, 300, otoscope())
    write("ear/level/tool_headphones", 300, 280, headphones())
    write("ear/level/hearing_panel", 900, 1200, panel())
    for name, draw, colour in (("piano", piano, PINK), ("drums", drums, BLUE), ("violin", violin, GREEN),
                               ("guitar", guitar, PURPLE)):
        write(f"ear/level/instrument_{name}", 300, 300, instrument_button(draw, colour))
    write("ear/level/photo_frame", 900, 1100, photo_frame())
    write("ear/level/button_camera", 300, 300, camera())
    write("ear/level/flash", 100, 100, flash())


if __name__ == "__main__":
    build()
