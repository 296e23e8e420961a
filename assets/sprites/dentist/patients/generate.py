#!/usr/bin/env python3
"""Writes the dentist patients and their cards: python3 assets/sprites/dentist/patients/generate.py"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(os.path.dirname(os.path.dirname(HERE)), "shell"))

import heads  # noqa: E402
from svgkit import write  # noqa: E402

# backdrop discs of the cards, one per patient, away from each face's own colour
PORTRAIT_BG = ["#9ad8f5", "#ffd98a", "#a8e8c8", "#ffb3c6", "#b8ecfb", "#ffe9a8", "#ffc2d1", "#c3b3f5"]


def build():
    for i in range(len(heads.PATIENTS)):
        write(f"dentist/patients/portrait{i}", 420, 420, heads.portrait(i, PORTRAIT_BG[i]))
        write(f"dentist/patients/head{i}", heads.W, heads.H, heads.head(i, False))


if __name__ == "__main__":
    build()
