#!/usr/bin/env python3
"""Hand treatment art: six patients' hands (palm and back), their faces, and the sore spots each patient has.

Run `python3 assets/sprites/hand/level/generate.py`; it rewrites every SVG here. Plain shapes only, outline
#2b2d42 as the rest of the game's art.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = "#2b2d42"
# Per patient: skin, skin shade and hair; the sore spots vary by patient in the functions below.
PATIENTS = [
    ("#f9d2b5", "#e8b394", "#f2c14e"),
    ("#e0ac82", "#c98e63", "#5a3825"),
    ("#8d5a3c", "#74472e", "#1d1d1d"),
    ("#f4c7a6", "#e0a987", "#d9622b"),
    ("#c68a5e", "#ab7148", "#2f2a26"),
    ("#fbe0cc", "#eec3a6", "#9b6b43"),
]


def svg(name, w, h, body):
    with open(os.path.join(HERE, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}</svg>\n')


def finger(cx, base, length, width, angle, fill, nail=None):
    """A rounded finger from its base point up by `length`, leaning `angle` degrees."""
    r = width / 2
    s = f'<g transform="rotate({angle},{cx},{base})">'
    s += f'<rect x="{cx - r}" y="{base - length}" width="{width}" height="{length + r}" rx="{r}" fill="{fill}" stroke="{OUT}" stroke-width="8"/>'
    if nail:
        s += f'<rect x="{cx - r * 0.62}" y="{base - length + 10}" width="{r * 1.24}" height="{r * 1.3}" rx="{r * 0.5}" fill="{nail}" stroke="{OUT}" stroke-width="5"/>'
    s += "</g>\n"
    return s


FINGERS = [(-190, 300, 200, 100, -38), (-100, 210, 260, 96, -8), (5, 190, 290, 98, 0), (110, 200, 260, 94, 7), (200, 240, 200, 84, 16)]


def hand(i, skin, shade, back):
    w, h = 700, 900
    cx = w / 2
    body = ""
    for f, (dx, base, length, width, angle) in enumerate(FINGERS):
        x = cx + dx * (1 if not back else -1)
        nail = "#fde8e4" if back else None
        body += finger(x, base + 220 if f == 0 else base + 120, length, width, angle * (1 if not back else -1), skin, nail)
    body += f'<path d="M{cx - 230} 330 C{cx - 260} 520 {cx - 230} 760 {cx - 130} 880 L{cx + 140} 880 C{cx + 240} 760 {cx + 260} 520 {cx + 230} 330 Z" fill="{skin}" stroke="{OUT}" stroke-width="8" stroke-linejoin="round"/>\n'
    if back:
        for dx in (-90, 0, 90):  # knuckles
            body += f'<path d="M{cx + dx - 26} 360 q26 -16 52 0" fill="none" stroke="{shade}" stroke-width="7" stroke-linecap="round"/>\n'
    else:
        body += f'<path d="M{cx - 150} 520 C{cx - 60} 470 {cx + 60} 470 {cx + 150} 430" fill="none" stroke="{shade}" stroke-width="8" stroke-linecap="round"/>\n'
        body += f'<path d="M{cx - 120} 640 C{cx - 40} 590 {cx + 40} 600 {cx + 130} 560" fill="none" stroke="{shade}" stroke-width="8" stroke-linecap="round"/>\n'
    body += f'<rect x="{cx - 150}" y="860" width="300" height="40" fill="{shade}"/>\n'
    svg(("hand_back_" if back else "hand_front_") + str(i), w, h, body)


def face(i, skin, hair):
    body = f'<circle cx="150" cy="160" r="118" fill="{skin}" stroke="{OUT}" stroke-width="8"/>\n'
    body += f'<path d="M36 140 C40 40 260 40 264 140 C230 100 190 92 150 110 C110 92 70 100 36 140 Z" fill="{hair}" stroke="{OUT}" stroke-width="8" stroke-linejoin="round"/>\n'
    for x in (108, 192):
        body += f'<circle cx="{x}" cy="165" r="14" fill="{OUT}"/><circle cx="{x + 4}" cy="160" r="4" fill="#fff"/>\n'
    body += f'<path d="M110 215 q40 30 80 0" fill="none" stroke="{OUT}" stroke-width="8" stroke-linecap="round"/>\n'
    body += f'<circle cx="85" cy="205" r="16" fill="#f4978e" opacity="0.6"/><circle cx="215" cy="205" r="16" fill="#f4978e" opacity="0.6"/>\n'
    svg(f"face_{i}", 300, 300, body)


def rot(i):
    return [-20, 15, 40, -35, 5, 25][i]


def splinter(i):
    wood = ["#a0522d", "#8b5a2b", "#c68642", "#7b4a2a", "#b5651d", "#9c6b30"][i]
    body = f'<g transform="rotate({rot(i)},60,60)"><path d="M20 64 L96 52 L102 60 L24 72 Z" fill="{wood}" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/></g>\n'
    body += '<circle cx="60" cy="62" r="30" fill="#f28482" opacity="0.35"/>\n'
    svg(f"splinter_{i}", 120, 120, body)


def cut(i, k):
    a = rot(i) + 30 * k
    body = f'<circle cx="60" cy="60" r="44" fill="#f28482" opacity="0.3"/>\n'
    body += f'<g transform="rotate({a},60,60)"><path d="M22 60 Q60 {48 - 4 * k} 98 60 Q60 {70 + 4 * k} 22 60 Z" fill="#d62828" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/></g>\n'
    svg(f"cut_{i}_{k}", 120, 120, body)


def blister(i):
    r = 26 + i % 3 * 4
    body = f'<circle cx="60" cy="60" r="{r + 12}" fill="#f4978e" opacity="0.45"/>\n'
    body += f'<circle cx="60" cy="60" r="{r}" fill="#fff3e6" stroke="{OUT}" stroke-width="5"/><circle cx="{52 - i}" cy="50" r="8" fill="#ffffff"/>\n'
    svg(f"blister_{i}", 120, 120, body)


def nail(i):
    dirt = ["#6b4f2a", "#4f772d", "#5e548e", "#7f5539", "#3d405b", "#8d6346"][i]
    body = f'<rect x="30" y="26" width="60" height="68" rx="26" fill="#fde8e4" stroke="{OUT}" stroke-width="5"/>\n'
    body += f'<path d="M32 40 Q60 {22 + i * 2} 88 40 L88 52 Q60 44 32 52 Z" fill="{dirt}"/>\n'
    body += f'<circle cx="{44 + i * 5}" cy="70" r="7" fill="{dirt}" opacity="0.8"/>\n'
    svg(f"nail_{i}", 120, 120, body)


def bruise(i, k):
    c = ["#7b5ea7", "#6c4f9e", "#5a3e8a", "#8e6bbf", "#6d597a", "#7d5ba6"][i]
    body = f'<ellipse cx="60" cy="60" rx="{44 - 4 * k}" ry="{34 + 3 * k}" transform="rotate({rot(i) + 40 * k},60,60)" fill="{c}" opacity="0.75"/>\n'
    body += f'<ellipse cx="58" cy="58" rx="22" ry="16" fill="#4a2c6d" opacity="0.5"/>\n'
    svg(f"bruise_{i}_{k}", 120, 120, body)


def bite(i):
    body = f'<circle cx="60" cy="60" r="46" fill="#f28482" opacity="0.4"/>\n'
    for j in range(1 + i % 3):
        a = j * 2.1 + i
        x, y = 60 + 18 * math.cos(a) * (j > 0), 60 + 18 * math.sin(a) * (j > 0)
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="15" fill="#e5383b" stroke="{OUT}" stroke-width="4"/><circle cx="{x:.1f}" cy="{y:.1f}" r="4" fill="#9d0208"/>\n'
    svg(f"bite_{i}", 120, 120, body)


def ui():
    svg("background", 1080, 1920,
        '<rect width="1080" height="1920" fill="#bde0fe"/><rect y="1320" width="1080" height="600" fill="#a2d2ff"/>'
        '<rect x="60" y="120" width="960" height="1180" rx="60" fill="#ffffff" opacity="0.55"/>\n')
    svg("button_camera", 260, 260,
        f'<circle cx="130" cy="130" r="118" fill="#ffafcc" stroke="{OUT}" stroke-width="8"/>'
        f'<rect x="58" y="92" width="144" height="100" rx="18" fill="#ffffff" stroke="{OUT}" stroke-width="8"/>'
        f'<rect x="98" y="72" width="64" height="28" rx="8" fill="#ffffff" stroke="{OUT}" stroke-width="8"/>'
        f'<circle cx="130" cy="142" r="32" fill="#a2d2ff" stroke="{OUT}" stroke-width="8"/>\n')
    svg("button_turn", 200, 200,
        f'<circle cx="100" cy="100" r="90" fill="#ffd166" stroke="{OUT}" stroke-width="8"/>'
        f'<path d="M56 100 a44 44 0 1 1 22 38" fill="none" stroke="{OUT}" stroke-width="12" stroke-linecap="round"/>'
        f'<path d="M60 150 l22 -16 l-26 -10 z" fill="{OUT}"/>\n')
    svg("flash", 1080, 1920, '<rect width="1080" height="1920" fill="#ffffff"/>\n')
    svg("card", 640, 980,
        f'<rect x="6" y="6" width="628" height="968" rx="60" fill="#ffffff" stroke="{OUT}" stroke-width="10"/>'
        f'<rect x="40" y="40" width="560" height="660" rx="40" fill="#cdb4db"/>\n')


if __name__ == "__main__":
    for i, (skin, shade, hair) in enumerate(PATIENTS):
        hand(i, skin, shade, False)
        hand(i, skin, shade, True)
        face(i, skin, hair)
        splinter(i)
        blister(i)
        nail(i)
        bite(i)
        for k in (0, 1):
            cut(i, k)
            bruise(i, k)
    ui()
