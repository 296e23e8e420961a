#!/usr/bin/env python3
"""Writes the dentist mini-game art (tooth filling, stickers and colours) and its MANIFEST.md:
python3 assets/sprites/dentist/minigames/generate.py

Reruns give the same bytes; SVGs in this folder that the generator no longer makes are removed.
"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "shell"))

from svgkit import (BLUE, BLUE_DEEP, BROWN, BROWN_DEEP, CREAM, GREEN, GREY, GREY_DEEP, GREY_PALE, MINT,  # noqa: E402
                    MINT_DEEP, MINT_PALE, O, PINK, PINK_PALE, PURPLE, RED, RED_DEEP, WHITE, YELLOW,
                    YELLOW_DEEP, face, heart_path, shine, sparkle, star, write)

FOLDER = "dentist/minigames"
ART = {}


def put(name, w, h, body, use):
    ART[name] = (w, h, use)
    write(f"{FOLDER}/{name}", w, h, body)


def tooth_shape(w, h, pad):
    """A molar outline filling w x h: a rounded crown on two roots."""
    l, r, t, b = pad, w - pad, pad, h - pad
    mx = w / 2
    cw = r - l
    return (f"M{l + cw * 0.12:.1f} {t + (b - t) * 0.08:.1f} "
            f"Q{mx - cw * 0.2:.1f} {t - (b - t) * 0.02:.1f} {mx:.1f} {t + (b - t) * 0.07:.1f} "
            f"Q{mx + cw * 0.2:.1f} {t - (b - t) * 0.02:.1f} {r - cw * 0.12:.1f} {t + (b - t) * 0.08:.1f} "
            f"Q{r + cw * 0.04:.1f} {t + (b - t) * 0.3:.1f} {r - cw * 0.06:.1f} {t + (b - t) * 0.58:.1f} "
            f"Q{r - cw * 0.1:.1f} {b:.1f} {r - cw * 0.24:.1f} {b - (b - t) * 0.02:.1f} "
            f"Q{mx + cw * 0.08:.1f} {b - (b - t) * 0.2:.1f} {mx:.1f} {t + (b - t) * 0.7:.1f} "
            f"Q{mx - cw * 0.08:.1f} {b - (b - t) * 0.2:.1f} {l + cw * 0.24:.1f} {b - (b - t) * 0.02:.1f} "
            f"Q{l + cw * 0.1:.1f} {b:.1f} {l + cw * 0.06:.1f} {t + (b - t) * 0.58:.1f} "
            f"Q{l - cw * 0.04:.1f} {t + (b - t) * 0.3:.1f} {l + cw * 0.12:.1f} {t + (b - t) * 0.08:.1f} Z")


def tooth(w, h, fill=WHITE, sw=10, smile=True):
    body = f'<path d="{tooth_shape(w, h, sw)}" fill="{fill}" stroke="{O}" stroke-width="{sw}" stroke-linejoin="round"/>\n'
    body += shine(w * 0.2, h * 0.12, w * 0.22, h * 0.05, 0.8)
    if smile:
        body += face(w / 2, h * 0.52, w / 260)
    return body


# ---- tooth filling ---------------------------------------------------------------------------------------------

put("tooth_big", 700, 760, tooth(700, 760), "the panel's big friendly tooth; the hole sits at (0, -170) from its centre")
CAVITY = "M20 90 Q30 20 110 26 Q200 18 210 84 Q220 150 120 160 Q16 168 20 90 Z"  # the hole's outline, and the filling's
hole = (f'<path d="{CAVITY}" fill="{BROWN_DEEP}" '
        f'stroke="{O}" stroke-width="8"/>\n'
        f'<path d="M50 92 Q60 52 112 54 Q170 52 178 90 Q176 126 116 130 Q56 132 50 92 Z" fill="{O}" opacity="0.55"/>\n'
        f'<circle cx="70" cy="60" r="9" fill="{BROWN}"/>\n<circle cx="160" cy="120" r="7" fill="{BROWN}"/>\n')
put("tooth_hole", 230, 180, hole, "the cavity; hidden when the trace is won")
filled = (f'<path d="{CAVITY}" fill="{MINT_PALE}" '
          f'stroke="{MINT_DEEP}" stroke-width="6"/>\n' + shine(60, 50, 80, 16, 0.9) + sparkle(180, 40, 18))
put("tooth_filled", 230, 180, filled, "the filled cavity the \"Filling Animation\" shows")
paste = (f'<path d="M80 18 Q120 10 136 44 Q160 60 146 96 Q150 140 104 144 Q80 160 54 140 Q14 136 18 96 '
         f'Q6 56 40 40 Q52 14 80 18 Z" fill="{MINT_PALE}" stroke="{O}" stroke-width="8" stroke-linejoin="round"/>\n'
         f'<path d="M56 70 Q80 50 104 70" fill="none" stroke="{MINT}" stroke-width="8" stroke-linecap="round"/>\n'
         + shine(44, 40, 36, 12, 0.9))
put("filling_paste", 160, 160, paste, "the paste that follows the finger along the stars")
put("trace_star", 120, 120, star(60, 62, 52, YELLOW, 7), "one of the six stars of the trace (a canvas group dims it when passed)")
dots = "".join(f'<circle cx="{10 + i * 20}" cy="10" r="6" fill="{WHITE}" stroke="{O}" stroke-width="3" opacity="0.8"/>\n'
               for i in range(8))
put("trace_dots", 160, 20, dots, "the dotted line between two stars, turned along the path")
filler = (f'<path d="M40 210 L150 100" stroke="{O}" stroke-width="34" stroke-linecap="round"/>\n'
          f'<path d="M40 210 L150 100" stroke="{GREY_PALE}" stroke-width="20" stroke-linecap="round"/>\n'
          f'<path d="M140 110 L196 54" stroke="{O}" stroke-width="22" stroke-linecap="round"/>\n'
          f'<path d="M140 110 L196 54" stroke="{GREY}" stroke-width="10" stroke-linecap="round"/>\n'
          f'<circle cx="204" cy="44" r="26" fill="{MINT_PALE}" stroke="{O}" stroke-width="8"/>\n'
          + shine(60, 170, 40, 10, 0.7) + sparkle(180, 30, 12))
put("tool_filler", 240, 240, filler, "the filling tool; working point = the paste on its tip (+84, +76 from centre)")

# The new teeth a tooth popup offers, drawn facing right (the second tooth's picture is mirrored).
for name, fill, extra in (("new_tooth_white", WHITE, ""), ("new_tooth_gold", YELLOW, sparkle(104, 30, 14)),
                          ("new_tooth_star", MINT_PALE, star(70, 70, 26, YELLOW, 5))):
    put(name, 140, 150, tooth(140, 150, fill, 6, False) + shine(36, 30, 20, 8, 0.9) + extra,
        "a new tooth the tooth popup offers")

# ---- stickers and colours --------------------------------------------------------------------------------------

def sticker_back(w, fill):
    return (f'<circle cx="{w / 2}" cy="{w / 2}" r="{w / 2 - 8}" fill="{WHITE}" stroke="{O}" stroke-width="6"/>\n'
            f'<circle cx="{w / 2}" cy="{w / 2}" r="{w / 2 - 20}" fill="{fill}" opacity="0.35"/>\n')


put("sticker_star", 160, 160, sticker_back(160, YELLOW) + star(80, 84, 56, YELLOW, 7), "a star sticker")
put("sticker_heart", 160, 160, sticker_back(160, PINK)
    + f'<path d="{heart_path(80, 84, 104)}" fill="{RED}" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>\n',
    "a heart sticker")
petals = "".join(f'<circle cx="{80 + 30 * c:.1f}" cy="{82 + 30 * s:.1f}" r="22" fill="{PURPLE}" stroke="{O}" stroke-width="6"/>\n'
                 for c, s in ((1, 0), (0.31, 0.95), (-0.81, 0.59), (-0.81, -0.59), (0.31, -0.95)))
put("sticker_flower", 160, 160, sticker_back(160, PURPLE) + petals
    + f'<circle cx="80" cy="82" r="20" fill="{YELLOW}" stroke="{O}" stroke-width="6"/>\n', "a flower sticker")
spot = f'<circle cx="70" cy="70" r="60" fill="{WHITE}" stroke="{GREY_DEEP}" stroke-width="6" stroke-dasharray="14 10" opacity="0.8"/>\n'
put("sticker_spot", 140, 140, spot, "an empty sticker place on a tooth or the bib")
sheet = (f'<rect x="40" y="40" width="160" height="170" rx="24" fill="{CREAM}" stroke="{O}" stroke-width="8"/>\n'
         f'<path d="M150 210 L200 160 L200 190 Q200 210 180 210 Z" fill="{GREY_PALE}" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>\n'
         + shine(56, 56, 60, 12, 0.8))
put("tool_sticker", 240, 240, sheet, "the sticker tool's backing; the current sticker shows on it")
brush = (f'<path d="M60 200 L150 110" stroke="{O}" stroke-width="30" stroke-linecap="round"/>\n'
         f'<path d="M60 200 L150 110" stroke="{BLUE}" stroke-width="16" stroke-linecap="round"/>\n'
         f'<path d="M140 90 Q170 40 210 30 Q200 70 150 120 Z" fill="{WHITE}" stroke="{O}" stroke-width="8" stroke-linejoin="round"/>\n'
         + shine(70, 170, 30, 10, 0.7))
put("tool_brush", 240, 240, brush, "the tooth-painting brush; its tip takes the chosen colour")
put("tooth_small", 140, 150, tooth(140, 150, WHITE, 6, False), "a tooth the brush paints (tinted by its Image colour)")
for name, fill, deep in (("swatch_white", WHITE, GREY_DEEP), ("swatch_blue", BLUE, BLUE_DEEP),
                         ("swatch_pink", PINK, RED_DEEP), ("swatch_gold", YELLOW, YELLOW_DEEP)):
    put(name, 120, 120, f'<circle cx="60" cy="60" r="48" fill="{fill}" stroke="{O}" stroke-width="7"/>\n'
        + f'<circle cx="60" cy="60" r="34" fill="none" stroke="{deep}" stroke-width="4" opacity="0.6"/>\n'
        + shine(34, 28, 30, 10, 0.8), "a colour choice of the brush's popup")
# Two sprite sheets of the same pictures in the same name order: the reskin swaps one for the other.
for sheet, fill, cap in (("sheet_plain", BLUE, WHITE), ("sheet_party", GREEN, YELLOW)):
    put(f"{sheet}/bib", 300, 200, f'<path d="M20 30 Q150 0 280 30 L250 180 Q150 200 50 180 Z" fill="{fill}" '
        f'stroke="{O}" stroke-width="8" stroke-linejoin="round"/>\n' + shine(50, 40, 90, 14, 0.6),
        f"the bib of sheet {sheet}")
    put(f"{sheet}/cap", 200, 140, f'<path d="M20 120 Q30 20 100 16 Q170 20 180 120 Z" fill="{cap}" stroke="{O}" '
        f'stroke-width="8" stroke-linejoin="round"/>\n' + f'<circle cx="100" cy="16" r="14" fill="{fill}" '
        f'stroke="{O}" stroke-width="6"/>\n', f"the dentist's cap of sheet {sheet}")
put("video_badge", 100, 100, f'<circle cx="50" cy="50" r="42" fill="{RED}" stroke="{O}" stroke-width="6"/>\n'
    f'<path d="M40 30 L72 50 L40 70 Z" fill="{WHITE}" stroke="{O}" stroke-width="4" stroke-linejoin="round"/>\n',
    "the video lock badge on a locked tool")


def manifest():
    out = ["# Dentist mini-game art\n\n",
           "Sprite name = path below `assets/sprites` without `.svg`; sizes are reference pixels. Palette and outline\n"
           "follow `shell/MANIFEST.md`. Written by `python3 assets/sprites/dentist/minigames/generate.py` on top of\n"
           "shell/svgkit.py; change the generator, not the SVGs. This file is written by the generator too.\n\n",
           "| name | size | use |\n|---|---|---|\n"]
    for name, (w, h, use) in ART.items():
        out.append(f"| {FOLDER}/{name} | {w}x{h} | {use} |\n")
    with open(os.path.join(HERE, "MANIFEST.md"), "w", newline="\n") as f:
        f.write("".join(out))


for top, _, files in sorted(os.walk(HERE)):
    for f in sorted(files):
        rel = os.path.relpath(os.path.join(top, f), HERE).replace(os.sep, "/")
        if f.endswith(".svg") and rel[:-4] not in ART:
            os.remove(os.path.join(top, f))
manifest()
