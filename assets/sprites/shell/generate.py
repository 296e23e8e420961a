#!/usr/bin/env python3
"""Writes the shell and per-game title art (SVG) from one palette: python3 assets/sprites/shell/generate.py"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import game_art  # noqa: E402
import shell_art  # noqa: E402

if __name__ == "__main__":
    shell_art.build()
    game_art.build()
