#!/usr/bin/env python3
"""Writes the hospital patients and the patient-selection art: python3 assets/sprites/hospital/patients/generate.py"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(os.path.dirname(os.path.dirname(HERE)), "shell"))

import faces  # noqa: E402
import figure  # noqa: E402
import select_art  # noqa: E402
from svgkit import g, write  # noqa: E402


# backdrop discs of the portraits, away from each child's undershirt colour
PORTRAIT_BG = ["#9ad8f5", "#ffd98a", "#ffb3c6", "#c3b3f5", "#a8e8c8"]


def face_at_head(mood):
    x, y, _, _ = figure.FACE_BOX
    return g(faces.FACES[mood](), x, y)


def portrait(i):
    # head and shoulders of the figure, scaled into a round backdrop
    s = 0.66
    cx, cy = 380, 300
    backdrop = (f'<circle cx="210" cy="210" r="200" fill="{PORTRAIT_BG[i]}"/>\n'
                '<circle cx="210" cy="210" r="186" fill="none" stroke="#ffffff" stroke-width="10" opacity="0.6"/>\n')
    return backdrop + g(figure.body(i) + face_at_head("idle"), 210 - cx * s, 214 - cy * s, s)


def build():
    for mood in faces.FACES:
        write(f"hospital/patients/face_{mood}", *figure.FACE_BOX[2:], faces.FACES[mood]())
    for i in range(len(figure.PATIENTS)):
        write(f"hospital/patients/patient{i}_body", figure.W, figure.H, figure.body(i))
        write(f"hospital/patients/patient{i}_clothes", figure.W, figure.H, figure.CLOTHES[i]())
        write(f"hospital/patients/portrait{i}", 420, 420, portrait(i))
    select_art.build()


if __name__ == "__main__":
    build()
