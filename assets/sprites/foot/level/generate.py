#!/usr/bin/env python3
"""Foot treatment art: eight patients' feet (top and sole) and faces. The sore spots are the hand game's
(assets/sprites/hand/level) and the hospital's. Run `python3 assets/sprites/foot/level/generate.py`."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("hand_art", os.path.join(HERE, "..", "..", "hand", "level", "generate.py"))
hand = importlib.util.module_from_spec(spec)
spec.loader.exec_module(hand)
OUT = hand.OUT
PATIENTS = hand.PATIENTS + [("#d8a47f", "#c08660", "#7a4b2a"), ("#f1c9a5", "#dcae88", "#111111")]
TOES = [(-115, 95, 62), (-40, 75, 52), (25, 80, 46), (82, 92, 40), (130, 108, 34)]  # x, y, radius (top view)


def foot(i, skin, shade, sole):
    w, h = 600, 900
    cx = w / 2
    body = f'<path d="M{cx - 170} 200 C{cx - 200} 420 {cx - 150} 700 {cx - 110} 820 C{cx - 60} 900 {cx + 90} 900 {cx + 120} 820 C{cx + 160} 680 {cx + 190} 400 {cx + 170} 200 C{cx + 100} 120 {cx - 100} 120 {cx - 170} 200 Z" fill="{skin}" stroke="{OUT}" stroke-width="8" stroke-linejoin="round"/>\n'
    for x, y, r in TOES:
        x = cx + (x if not sole else -x)
        body += f'<circle cx="{x}" cy="{y + 60}" r="{r}" fill="{skin}" stroke="{OUT}" stroke-width="8"/>\n'
        if not sole:
            body += f'<ellipse cx="{x}" cy="{y + 50}" rx="{r * 0.55}" ry="{r * 0.45}" fill="#fde8e4" stroke="{OUT}" stroke-width="5"/>\n'
    if sole:
        body += f'<ellipse cx="{cx}" cy="330" rx="120" ry="70" fill="{shade}" opacity="0.5"/><ellipse cx="{cx + 10}" cy="760" rx="85" ry="70" fill="{shade}" opacity="0.5"/>\n'
    else:
        body += f'<path d="M{cx - 60} 420 q60 40 120 0" fill="none" stroke="{shade}" stroke-width="8" stroke-linecap="round"/>\n'
    with open(os.path.join(HERE, ("foot_sole_" if sole else "foot_top_") + f"{i}.svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}</svg>\n')


if __name__ == "__main__":
    hand.HERE = HERE  # faces are written here
    for i, (skin, shade, hair) in enumerate(PATIENTS):
        foot(i, skin, shade, False)
        foot(i, skin, shade, True)
        hand.face(i, skin, hair)
