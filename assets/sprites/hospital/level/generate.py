#!/usr/bin/env python3
"""Writes the hospital treatment-room art and its MANIFEST.md: python3 assets/sprites/hospital/level/generate.py

Reruns give the same bytes; SVGs in this folder that the generator no longer makes are removed.
"""
import os
import sys
import textwrap

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "shell"))

import level_dressing  # noqa: E402
import level_kit  # noqa: E402
import level_plasters  # noqa: E402
import level_spots  # noqa: E402
import level_taping  # noqa: E402
import level_potion  # noqa: E402
import level_stitching  # noqa: E402
import level_tools  # noqa: E402
import level_ui  # noqa: E402
import level_timed  # noqa: E402
import level_xray  # noqa: E402

INTRO = """# Hospital treatment room art

Sprite name = path below `assets/sprites` without `.svg`. Sizes are reference pixels (canvas 1080 x 1920);
each SVG's own width/height is that size. Palette, outline `#2b2d42` and style follow `shell/MANIFEST.md`.
All of it is written by `python3 assets/sprites/hospital/level/generate.py` (level_tools.py, level_spots.py,
level_ui.py, level_taping.py, level_stitching.py, level_potion.py, level_xray.py, level_timed.py, level_dressing.py, level_plasters.py on top of shell/svgkit.py); change the generator, not the SVGs, and run it again. This file is
written by the generator too.

Only shapes the game's rasteriser draws are used (paths, basic shapes, fills, strokes, opacity, gradients,
transforms); the generator refuses text, filters, masks, clip paths, patterns, CSS and files over 30 KB.
"""

SECTIONS = [
    ("tools", "Tools", "240 x 240, drawn upright; the picture's bottom edge goes on the shelf line. Working point "
     "in tool px: from the picture's top-left corner, y down; \"from centre\" is the same point from the picture's "
     "centre with y up, as the scene places things. Long thin tools lean 40 degrees with their working end up-left."),
    ("spots", "Sore spots", "Transparent, one kind per tool; each keeps a dark or deep-coloured edge so it reads on "
     "light and dark skin. Drawn at the listed size; the spot's Image fades and shrinks it when treated."),
    ("particles", "Particles", "Small pictures for the particle systems; the white ones (sparkle, mist, air) take "
     "the particle start colour best."),
    ("stitching", "Stitching panel", "The wound stitching mini-game: a 900 x 560 skin patch whose cut closes "
     "stitch by stitch, the needle, and a thread's guide, ends and finished stitch."),
    ("potion", "Potion panel", "The magic potion mini-game: eight bottles, each its own colour and shape, the "
     "blender with its white liquid layers that the game tints, mission slots, ticks, the automatic-brew button "
     "and the brewed potion."),
    ("xray", "X-ray, bone puzzle, blood pressure and throat", "The x-ray viewer (screen, rim and the bone picture "
     "it shows), the bone puzzle's board, fragments and their places, the blood-pressure cuff, pump and monitor, and "
     "the throat with its dark overlay and what the light finds."),
    ("ui", "Level UI", "The existing shell buttons (button_next, button_back, button_home, sound buttons, check, "
     "lock) are used as they are and are not repeated here."),
]


def manifest():
    out = [INTRO]
    for key, title, note in SECTIONS:
        out.append(f"\n## {title}\n\n{textwrap.fill(note, 116)}\n\n")
        rows = [(n, a) for n, a in level_kit.ART.items() if a[2] == key]
        if key == "tools":
            out.append("| name | size | working point | from centre | use |\n|---|---|---|---|---|\n")
        else:
            out.append("| name | size | use |\n|---|---|---|\n")
        for name, (w, h, _, use, point) in rows:
            full = f"{level_kit.FOLDER}/{name}"
            if key == "tools":
                x, y = point
                out.append(f"| {full} | {w}x{h} | ({x}, {y}) | ({x - w // 2:+d}, {h // 2 - y:+d}) | {use} |\n")
            else:
                out.append(f"| {full} | {w}x{h} | {use} |\n")
    with open(os.path.join(HERE, "MANIFEST.md"), "w", newline="\n") as f:
        f.write("".join(out))


def remove_stale():
    for f in sorted(os.listdir(HERE)):
        if f.endswith(".svg") and f[:-4] not in level_kit.ART:
            os.remove(os.path.join(HERE, f))


if __name__ == "__main__":
    level_tools.build()
    level_spots.build()
    level_ui.build()
    level_taping.build()
    level_stitching.build()
    level_timed.build()
    level_potion.build()
    level_xray.build()
    level_dressing.build()
    level_plasters.build()
    remove_stale()
    manifest()
