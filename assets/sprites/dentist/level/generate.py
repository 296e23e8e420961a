#!/usr/bin/env python3
"""Writes the dentist treatment's art: python3 assets/sprites/dentist/level/generate.py"""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(os.path.dirname(os.path.dirname(HERE)), "shell"))

import broken_tooth  # noqa: E402
import gum_cut  # noqa: E402
import mouth  # noqa: E402
import tools  # noqa: E402
from svgkit import BLUE, BLUE_DEEP, O, WHITE, YELLOW, write  # noqa: E402

# lip and skin per patient, matching the heads of dentist/patients
LIPS = ["#ff8fab", "#ffb3c6", "#c98a5c", "#ff9fb8", "#f8b400", "#b392f0", "#3ddc97", "#b0674a"]
SKINS = ["#ffd3b0", "#ffffff", "#b5764a", "#c9ced6", "#ffd166", "#b392f0", "#3ddc97", "#c68b59"]


def button_open_mouth():
    return (f'<circle cx="150" cy="150" r="140" fill="{YELLOW}" stroke="{O}" stroke-width="12"/>\n'
            f'<path d="M80 140 Q150 120 220 140 Q210 230 150 234 Q90 230 80 140 Z" fill="#c9304f" stroke="{O}" '
            'stroke-width="10" stroke-linejoin="round"/>\n'
            + "".join(f'<rect x="{96 + i * 28}" y="132" width="24" height="26" rx="7" fill="{WHITE}" stroke="{O}" '
                      'stroke-width="4"/>\n' for i in range(4))
            + f'<ellipse cx="150" cy="206" rx="36" ry="16" fill="#ff8fab"/>\n'
            + f'<circle cx="105" cy="90" r="14" fill="{O}"/><circle cx="195" cy="90" r="14" fill="{O}"/>\n')


def button_camera():
    return (f'<circle cx="120" cy="120" r="110" fill="{BLUE}" stroke="{O}" stroke-width="10"/>\n'
            f'<rect x="50" y="80" width="140" height="96" rx="18" fill="{WHITE}" stroke="{O}" stroke-width="8"/>\n'
            f'<rect x="86" y="62" width="50" height="26" rx="8" fill="{WHITE}" stroke="{O}" stroke-width="8"/>\n'
            f'<circle cx="120" cy="128" r="30" fill="{BLUE_DEEP}" stroke="{O}" stroke-width="8"/>\n'
            '<circle cx="110" cy="118" r="9" fill="#ffffff"/>\n')


def photo_frame():
    return (f'<rect x="10" y="10" width="500" height="580" rx="24" fill="{WHITE}" stroke="{O}" stroke-width="10"/>\n'
            '<rect x="50" y="50" width="420" height="420" rx="12" fill="#e8f7ff"/>\n')


def button_gift():
    return (f'<circle cx="120" cy="120" r="110" fill="#ff8fab" stroke="{O}" stroke-width="10"/>\n'
            f'<rect x="58" y="104" width="124" height="84" rx="10" fill="{YELLOW}" stroke="{O}" stroke-width="8"/>\n'
            f'<rect x="48" y="78" width="144" height="34" rx="8" fill="{YELLOW}" stroke="{O}" stroke-width="8"/>\n'
            f'<rect x="108" y="78" width="24" height="110" fill="#ef476f" stroke="{O}" stroke-width="6"/>\n'
            f'<path d="M120 78 Q90 40 76 62 Q70 80 120 78 Q150 40 164 62 Q170 80 120 78 Z" fill="#ef476f" '
            f'stroke="{O}" stroke-width="6" stroke-linejoin="round"/>\n')


def tray_cover():
    return (f'<rect x="6" y="6" width="1068" height="308" rx="40" fill="#8fd3e8" stroke="{O}" stroke-width="10"/>\n'
            + "".join(f'<rect x="{40 + i * 250}" y="140" width="200" height="40" rx="20" fill="#ffffff" '
                      'opacity="0.6"/>\n' for i in range(4)))


def build():
    for i, (lip, skin) in enumerate(zip(LIPS, SKINS)):
        write(f"dentist/level/mouth{i}", mouth.W, mouth.H, mouth.mouth(lip, skin))
    for name in ("plaque", "rotten", "crumbs", "tartar", "dull", "sore_gum", "germ"):
        write(f"dentist/level/spot_{name}", 120, 120, getattr(mouth, "spot_" + name)())
    write("dentist/level/water", 200, 90, mouth.water())
    write("dentist/level/sparkle", 120, 120, mouth.clean_tooth_sparkle())
    for name, draw in tools.TOOLS.items():
        write(f"dentist/level/tool_{name}", 200, 200, draw())
    write("dentist/level/button_open_mouth", 300, 300, button_open_mouth())
    write("dentist/level/button_camera", 240, 240, button_camera())
    write("dentist/level/photo_frame", 520, 600, photo_frame())
    write("dentist/level/tray_cover", 1080, 320, tray_cover())
    write("dentist/level/button_gift", 240, 240, button_gift())
    for i in range(len(broken_tooth.PIECES)):
        write(f"dentist/level/tooth_part_{i}", *broken_tooth.piece(i))
        write(f"dentist/level/tooth_slot_{i}", *broken_tooth.slot(i))
    write("dentist/level/tooth_board", 900, 1020, broken_tooth.board())
    write("dentist/level/tooth_shine", broken_tooth.TW, broken_tooth.TH, broken_tooth.shine())
    write("dentist/level/care_board", 900, 900, mouth.care_board())
    for k in range(4):
        write(f"dentist/level/gum_cut_{k}", gum_cut.W, gum_cut.H, gum_cut.patch(k))
    write("dentist/level/spot_gum_cut", 150, 90, gum_cut.spot())
    write("dentist/level/spot_broken_tooth", 120, 120, broken_tooth.spot())


if __name__ == "__main__":
    build()
