"""Per-game art: title pictures, backgrounds, splash badges, loading bars, hub buttons, waiting rooms (the maps
and the rooms' furniture are in places_art)."""
from svgkit import (BLUE, BLUE_DEEP, BLUE_PALE, BROWN, BROWN_DEEP, CREAM, CROSS, GREEN, GREEN_DEEP, GREEN_PALE,
                    GREY, GREY_DEEP, MINT, MINT_DEEP, MINT_PALE, O, ORANGE, ORANGE_DEEP, ORANGE_PALE, PINK,
                    PINK_PALE, PURPLE, PURPLE_DEEP, PURPLE_PALE, RED, SKIN, SKIN_SHADE, WHITE, YELLOW,
                    YELLOW_DEEP, face, g, heart_path, outlined, plus, shine, sparkle, star, write)

# theme colour, deep shade, pale shade of each game
THEME = {
    "hospital": (BLUE, BLUE_DEEP, BLUE_PALE),
    "dentist": (MINT, MINT_DEEP, MINT_PALE),
    "ear": (PURPLE, PURPLE_DEEP, PURPLE_PALE),
    "hand": (ORANGE, ORANGE_DEEP, ORANGE_PALE),
    "foot": (GREEN, GREEN_DEEP, GREEN_PALE),
}


def union(shapes, fill, sw=12):
    """Several shapes drawn as one: a dark layer widened by the stroke, then the fills on top."""
    dark = "".join(s.replace("FILL", O).replace("STROKE", f'stroke="{O}" stroke-width="{sw * 2}" '
                                                            f'stroke-linejoin="round"') for s in shapes)
    light = "".join(s.replace("FILL", fill).replace("STROKE", "") for s in shapes)
    return dark + light


def plaster(w, h, sw=8):
    pad = h * 0.36
    return (f'<rect x="0" y="0" width="{w:g}" height="{h:g}" rx="{h / 2:g}" fill="#f6c89f" stroke="{O}" '
            f'stroke-width="{sw}"/>\n'
            f'<rect x="{w / 2 - pad:g}" y="{h * 0.14:g}" width="{pad * 2:g}" height="{h * 0.72:g}" rx="{h * 0.14:g}" '
            f'fill="#fff1e0" stroke="{O}" stroke-width="{sw * 0.6:g}"/>\n'
            + "".join(f'<circle cx="{x:g}" cy="{y:g}" r="{h * 0.045:g}" fill="#d99a6c"/>\n'
                      for x in (w * 0.14, w * 0.24, w * 0.76, w * 0.86) for y in (h * 0.36, h * 0.64)))


# ---------------------------------------------------------------- motifs (800 x 640 boxes)


def motif_hospital():
    win = ""
    for x in (214, 300, 440, 526):
        for y in (250, 346):
            win += (f'<rect x="{x}" y="{y}" width="60" height="62" rx="12" fill="{BLUE_PALE}" stroke="{O}" '
                    f'stroke-width="8"/>\n<path d="M{x + 14} {y + 42} L{x + 40} {y + 16}" stroke="#ffffff" '
                    f'stroke-width="8" stroke-linecap="round"/>\n')
    building = (
        f'<rect x="180" y="186" width="440" height="398" rx="22" fill="{WHITE}" stroke="{O}" stroke-width="12"/>\n'
        f'<rect x="160" y="166" width="480" height="50" rx="22" fill="{BLUE}" stroke="{O}" stroke-width="12"/>\n'
        f'<rect x="312" y="70" width="176" height="150" rx="24" fill="{WHITE}" stroke="{O}" stroke-width="12"/>\n'
        + plus(400, 142, 100, CROSS, 10)
        + win
        + f'<path d="M340 584 V468 Q340 436 372 436 H428 Q460 436 460 468 V584 Z" fill="{BLUE}" stroke="{O}" '
          f'stroke-width="10"/>\n<path d="M400 440 V584" stroke="{O}" stroke-width="8"/>\n'
          f'<path d="M352 478 Q352 450 380 450 H392 V500 H352 Z" fill="{BLUE_PALE}"/>\n'
          f'<path d="M448 478 Q448 450 420 450 H408 V500 H448 Z" fill="{BLUE_PALE}"/>\n'
        # awning
        + f'<path d="M322 404 H478 L494 436 H306 Z" fill="{RED}" stroke="{O}" stroke-width="8" '
          f'stroke-linejoin="round"/>\n'
        + "".join(f'<path d="M{x} 404 L{x - 6} 436 H{x + 20} L{x + 18} 404 Z" fill="#ffffff"/>\n'
                  for x in (346, 394, 442)))
    patient = (
        # body in striped pyjamas, arm waving
        outlined("M212 500 Q170 470 154 424", SKIN, 26)
        + f'<circle cx="150" cy="414" r="20" fill="{SKIN}" stroke="{O}" stroke-width="8"/>\n'
        + f'<path d="M196 590 V520 Q196 480 240 480 H268 Q312 480 312 520 V590 Z" fill="{PINK}" stroke="{O}" '
          f'stroke-width="10" stroke-linejoin="round"/>\n'
        + "".join(f'<path d="M{x} 486 V588" stroke="#ffffff" stroke-width="10" opacity="0.7"/>\n'
                  for x in (224, 254, 284))
        + f'<path d="M196 590 V520 Q196 480 240 480 H268 Q312 480 312 520 V590 Z" fill="none" stroke="{O}" '
          f'stroke-width="10" stroke-linejoin="round"/>\n'
        + f'<circle cx="254" cy="410" r="68" fill="{SKIN}" stroke="{O}" stroke-width="10"/>\n'
        + f'<path d="M188 398 Q184 336 254 334 Q324 336 320 398 Q300 362 262 368 Q238 346 188 398 Z" '
          f'fill="{BROWN}" stroke="{O}" stroke-width="8" stroke-linejoin="round"/>\n'
        + face(254, 412, 1.05, "grin")
        + g(plaster(64, 26, 5), 196, 372, rot=-30, cx=32, cy=13))
    ground = (f'<ellipse cx="400" cy="586" rx="360" ry="40" fill="{GREEN}" stroke="{O}" stroke-width="10"/>\n'
              f'<rect x="30" y="586" width="740" height="60" fill="none"/>\n')
    bush = (f'<circle cx="640" cy="560" r="44" fill="{GREEN}" stroke="{O}" stroke-width="10"/>\n'
            f'<circle cx="690" cy="568" r="34" fill="{GREEN}" stroke="{O}" stroke-width="10"/>\n'
            f'<circle cx="654" cy="548" r="12" fill="#ffffff" opacity="0.4"/>\n')
    return (f'<circle cx="400" cy="320" r="300" fill="{BLUE_PALE}"/>\n'
            + cloud(120, 120, 0.6) + cloud(640, 90, 0.5)
            + ground + building + bush + patient + sparkle(560, 60, 22, YELLOW) + sparkle(700, 230, 16, YELLOW))


def cloud(cx, cy, s):
    d = ("M60 140 C 24 140 10 112 22 90 C 30 74 48 68 62 72 C 64 40 92 20 122 26 C 140 8 178 8 196 30 "
         "C 222 20 256 36 258 66 C 284 70 296 96 286 116 C 278 132 262 140 244 140 Z")
    return g(f'<path d="{d}" fill="#ffffff" stroke="{O}" stroke-width="12" stroke-linejoin="round"/>\n',
             cx - 150 * s, cy - 80 * s, s)


def tooth_path(dx=0, dy=0, s=1.0):
    pts = [(260, 120), (330, 78), (400, 110), (470, 78), (540, 120), (604, 160), (592, 262), (584, 350), (560, 420),
           (546, 560), (500, 584), (466, 592), (458, 540), (446, 470), (400, 470), (354, 470), (342, 540),
           (334, 592), (300, 584), (254, 560), (240, 420), (216, 350), (208, 262), (196, 160), (260, 120)]
    p = [f"{dx + x * s:.1f} {dy + y * s:.1f}" for x, y in pts]
    d = f"M{p[0]} " + " ".join(f"Q{p[i]} {p[i + 1]}" for i in range(1, len(p) - 1, 2)) + " Z"
    return d


def motif_dentist():
    brush = (f'<rect x="0" y="0" width="56" height="420" rx="28" fill="{MINT}" stroke="{O}" stroke-width="12"/>\n'
             f'<rect x="14" y="150" width="28" height="230" rx="14" fill="{MINT_DEEP}"/>\n'
             f'<rect x="-14" y="-96" width="84" height="100" rx="18" fill="{WHITE}" stroke="{O}" stroke-width="10"/>\n'
             + "".join(f'<path d="M{x} -84 V-10" stroke="{BLUE_PALE}" stroke-width="8" stroke-linecap="round"/>\n'
                       for x in (6, 28, 50))
             + f'<path d="M-24 -100 Q-20 -136 16 -130 Q30 -160 58 -140 Q90 -140 80 -104 Z" fill="{BLUE_PALE}" '
               f'stroke="{O}" stroke-width="8" stroke-linejoin="round"/>\n'
             + f'<path d="M0 -118 Q20 -132 44 -124" fill="none" stroke="#ffffff" stroke-width="8" '
               f'stroke-linecap="round"/>\n')
    tooth = (f'<path d="{tooth_path()}" fill="{WHITE}" stroke="{O}" stroke-width="14" stroke-linejoin="round"/>\n'
             f'<path d="M262 170 Q282 132 330 130" fill="none" stroke="{MINT_PALE}" stroke-width="18" '
             f'stroke-linecap="round"/>\n'
             f'<path d="M540 330 Q546 390 526 430" fill="none" stroke="{MINT_PALE}" stroke-width="14" '
             f'stroke-linecap="round"/>\n'
             + face(400, 270, 1.9, "grin"))
    bubbles = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" stroke="{O}" stroke-width="6"/>\n'
                      f'<circle cx="{x - r * 0.35:.1f}" cy="{y - r * 0.35:.1f}" r="{r * 0.25:.1f}" fill="{MINT_PALE}"/>\n'
                      for x, y, r in ((130, 420, 30), (170, 340, 18), (110, 260, 14), (690, 120, 22)))
    return (f'<circle cx="400" cy="330" r="300" fill="{MINT_PALE}"/>\n' + bubbles + tooth
            + g(g(brush, s=0.8), 618, 192, rot=24, cx=22, cy=168)
            + sparkle(220, 80, 28, YELLOW) + sparkle(590, 540, 22, YELLOW) + sparkle(660, 60, 16, YELLOW))


def motif_ear():
    outer = ("M300 150 C330 60 470 40 560 90 C650 140 660 270 610 350 C580 400 540 420 530 470 "
             "C520 540 470 600 400 590 C340 582 320 530 340 480 C350 450 330 430 310 400 C270 330 270 230 300 150 Z")
    helix = "M340 200 C360 120 480 100 540 150 C600 200 590 300 550 340"
    anti = "M400 220 C440 180 510 200 510 260 C510 310 470 330 450 370"
    ear = (f'<path d="{outer}" fill="{SKIN}" stroke="{O}" stroke-width="14" stroke-linejoin="round"/>\n'
           f'<path d="M360 250 C380 190 470 180 490 250 C505 300 470 340 440 380 C420 410 380 420 360 380 '
           f'C340 340 345 290 360 250 Z" fill="{SKIN_SHADE}"/>\n'
           f'<path d="{helix}" fill="none" stroke="{O}" stroke-width="10" stroke-linecap="round"/>\n'
           f'<path d="{anti}" fill="none" stroke="{O}" stroke-width="9" stroke-linecap="round"/>\n'
           f'<ellipse cx="394" cy="330" rx="26" ry="34" fill="#b86b4b" stroke="{O}" stroke-width="8"/>\n'
           f'<path d="M330 160 Q350 100 420 90" fill="none" stroke="#ffe8d6" stroke-width="14" '
           f'stroke-linecap="round"/>\n'
           + face(432, 500, 1.15, "happy"))
    otoscope = (f'<rect x="-26" y="40" width="52" height="190" rx="22" fill="{GREY_DEEP}" stroke="{O}" '
                f'stroke-width="10"/>\n'
                + "".join(f'<path d="M-12 {y} H12" stroke="{O}" stroke-width="6" stroke-linecap="round"/>\n'
                          for y in (90, 120, 150, 180))
                + f'<rect x="-40" y="10" width="80" height="40" rx="14" fill="{BLUE}" stroke="{O}" '
                  f'stroke-width="10"/>\n'
                  f'<path d="M-30 14 L-12 -86 Q0 -98 12 -86 L30 14 Z" fill="{BLUE_PALE}" stroke="{O}" '
                  f'stroke-width="10" stroke-linejoin="round"/>\n'
                  f'<path d="M-12 -4 L-4 -70" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>\n')
    steth = (outlined("M660 560 C740 470 730 340 700 260", GREY, 12)
             + outlined("M700 260 C690 210 650 200 640 170 M700 260 C720 210 760 200 760 160", GREY, 8)
             + f'<circle cx="640" cy="162" r="11" fill="{O}"/><circle cx="760" cy="152" r="11" fill="{O}"/>\n'
             + f'<circle cx="640" cy="570" r="50" fill="{GREY}" stroke="{O}" stroke-width="12"/>\n'
               f'<circle cx="640" cy="570" r="28" fill="{PURPLE_PALE}" stroke="{O}" stroke-width="8"/>\n'
               f'<circle cx="630" cy="560" r="8" fill="#ffffff"/>\n')
    waves = "".join(outlined(f"M{x} {y - h} Q{x + 22} {y} {x} {y + h}", YELLOW, 8)
                    for x, y, h in ((150, 300, 40), (110, 300, 66)))
    return (f'<circle cx="400" cy="330" r="300" fill="{PURPLE_PALE}"/>\n' + waves + steth + ear
            + g(otoscope, 250, 470, rot=-48)
            + sparkle(640, 70, 24, YELLOW) + sparkle(120, 120, 18, YELLOW))


def motif_hand():
    fingers = [(300, 138, 180), (368, 100, 220), (436, 104, 216), (502, 150, 180)]
    shapes = [f'<rect x="{x - 34}" y="{y}" width="68" height="{h + 80}" rx="34" fill="FILL" STROKE/>\n'
              for x, y, h in fingers]
    shapes.append('<rect x="258" y="280" width="290" height="300" rx="120" fill="FILL" STROKE/>\n')
    shapes.append('<g transform="rotate(-42,270,420)"><rect x="236" y="250" width="70" height="210" rx="35" '
                  'fill="FILL" STROKE/></g>\n')
    hand = union(shapes, SKIN, 12)
    creases = "".join(f'<path d="M{x - 18} {y + 28} Q{x} {y + 36} {x + 18} {y + 28}" fill="none" '
                      f'stroke="{SKIN_SHADE}" stroke-width="7" stroke-linecap="round"/>\n'
                      f'<ellipse cx="{x}" cy="{y + 22}" rx="18" ry="12" fill="#ffffff" opacity="0.45"/>\n'
                      for x, y, _ in fingers)
    gaps = "".join(f'<path d="M{x} {y} V{y + 70}" stroke="{O}" stroke-width="9" stroke-linecap="round"/>\n'
                   for x, y in ((334, 250), (402, 240), (469, 244)))
    motion = "".join(outlined(d, WHITE, 8) for d in ("M200 150 Q170 190 176 240", "M160 120 Q120 180 130 250",
                                                    "M600 150 Q630 190 624 240", "M640 120 Q680 180 670 250"))
    return (f'<circle cx="400" cy="330" r="300" fill="{ORANGE_PALE}"/>\n' + motion + hand + creases + gaps
            + f'<path d="M290 560 Q400 600 520 560" fill="none" stroke="{SKIN_SHADE}" stroke-width="10" '
              f'stroke-linecap="round"/>\n'
            + face(404, 410, 1.5, "grin")
            + g(plaster(170, 66, 8), 286, 180, rot=-28, cx=85, cy=33)
            + sparkle(150, 430, 22, YELLOW) + sparkle(660, 440, 26, YELLOW) + sparkle(600, 70, 16, YELLOW))


def motif_foot():
    sole = ("M330 170 C400 130 500 150 520 240 C540 320 500 380 500 440 C500 520 470 590 400 592 "
            "C330 594 306 530 312 460 C318 400 290 340 290 270 C290 220 300 190 330 170 Z")
    toes = [(324, 150, 44), (398, 122, 34), (457, 128, 29), (504, 150, 25), (534, 186, 21)]
    foot = (f'<path d="{sole}" fill="{SKIN}" stroke="{O}" stroke-width="12" stroke-linejoin="round"/>\n'
            + "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{SKIN}" stroke="{O}" stroke-width="10"/>\n'
                      for x, y, r in toes))
    nails = "".join(f'<ellipse cx="{x}" cy="{y - r * 0.3:.1f}" rx="{r * 0.5:.1f}" ry="{r * 0.38:.1f}" '
                    f'fill="#ffe8d6"/>\n' for x, y, r in toes)
    bandage = (f'<path d="M300 440 Q404 470 514 436 L512 520 Q404 552 306 522 Z" fill="{WHITE}" stroke="{O}" '
               f'stroke-width="10" stroke-linejoin="round"/>\n'
               + "".join(f'<path d="M{x} {y1} L{x + 10} {y2}" stroke="{GREY}" stroke-width="6" '
                         f'stroke-linecap="round"/>\n'
                         for x, y1, y2 in ((336, 456, 526), (372, 462, 534), (410, 464, 538), (448, 460, 534),
                                           (484, 452, 524)))
               + f'<path d="M300 440 Q404 470 514 436 L512 520 Q404 552 306 522 Z" fill="none" stroke="{O}" '
                 f'stroke-width="10" stroke-linejoin="round"/>\n'
               + plus(470, 488, 40, CROSS, 6))
    steps = "".join(g(union([f'<ellipse cx="0" cy="0" rx="22" ry="34" fill="FILL" STROKE/>\n',
                             f'<circle cx="-10" cy="-46" r="8" fill="FILL" STROKE/>\n',
                             f'<circle cx="10" cy="-44" r="7" fill="FILL" STROKE/>\n'], GREEN_PALE, 5),
                      x, y, rot=r) for x, y, r in ((150, 500, -20), (200, 390, -10), (150, 280, -25), (640, 200, 20),
                                                   (660, 330, 15)))
    return (f'<circle cx="400" cy="330" r="300" fill="{GREEN_PALE}"/>\n' + steps + foot + nails
            + face(404, 300, 1.5, "grin") + bandage
            + sparkle(600, 520, 24, YELLOW) + sparkle(220, 140, 20, YELLOW) + sparkle(620, 90, 14, YELLOW))


MOTIF = {"hospital": motif_hospital, "dentist": motif_dentist, "ear": motif_ear, "hand": motif_hand,
         "foot": motif_foot}


def build_titles():
    for game, fn in MOTIF.items():
        write(f"{game}/title", 800, 640, fn())


# ---------------------------------------------------------------- backgrounds

BG = {  # base, rays, floor, floor deep
    "hospital": ("#8fd3ff", "#a3dbff", GREEN, GREEN_DEEP),
    "dentist": ("#8fe3d6", "#a4eadf", MINT, MINT_DEEP),
    "ear": ("#c9b3f4", "#d6c5f7", PURPLE, PURPLE_DEEP),
    "hand": ("#ffc48a", "#ffd1a2", ORANGE, ORANGE_DEEP),
    "foot": ("#a2e8be", "#b5eecb", GREEN, GREEN_DEEP),
}


def rays(cx, cy, colour, n=18, r=2400):
    import math
    out = ""
    for i in range(n):
        a0 = math.radians(i * 360 / n)
        a1 = math.radians((i + 0.5) * 360 / n)
        out += (f'<path d="M{cx} {cy} L{cx + r * math.cos(a0):.0f} {cy + r * math.sin(a0):.0f} '
                f'L{cx + r * math.cos(a1):.0f} {cy + r * math.sin(a1):.0f} Z" fill="{colour}"/>\n')
    return out


def mini(game, x, y, s=1.0):
    """Small pale symbol of a game, scattered over its backgrounds."""
    w = 'fill="#ffffff" opacity="0.55"'
    if game == "dentist":
        return g(f'<path d="{tooth_path(-400, -330, 1.0)}" {w}/>\n', x, y, s * 0.12)
    if game == "ear":
        return g(f'<path d="M0 -40 V20" stroke="#ffffff" stroke-width="10" stroke-linecap="round" opacity="0.55"/>\n'
                 f'<ellipse cx="-14" cy="22" rx="18" ry="13" {w}/>\n'
                 f'<path d="M0 -40 Q20 -30 24 -10" fill="none" stroke="#ffffff" stroke-width="10" '
                 f'stroke-linecap="round" opacity="0.55"/>\n', x, y, s)
    if game == "hand":
        return f'<path d="{heart_path(x, y, 70 * s)}" {w}/>\n'
    if game == "foot":
        return g(f'<ellipse cx="0" cy="10" rx="20" ry="30" {w}/>\n<circle cx="-10" cy="-32" r="8" {w}/>\n'
                 f'<circle cx="8" cy="-32" r="7" {w}/>\n<circle cx="22" cy="-22" r="6" {w}/>\n', x, y, s)
    return plus(x, y, 60 * s, "#ffffff", 0, opacity=0.55)


def scatter(game, top=0, bottom=1500):
    spots = [(120, 140), (930, 220), (260, 420), (820, 560), (110, 760), (980, 880), (300, 1040), (760, 1160),
             (140, 1330), (930, 1420), (520, 1300), (600, 90)]
    out = ""
    for i, (x, y) in enumerate(spots):
        if top <= y <= bottom:
            out += mini(game, x, y, 1.0 + 0.25 * (i % 3)) if (i // 2) % 2 == 0 else plus(x, y, 54, "#ffffff", 0, opacity=0.5)
    return out


def floor(colour, deep, y=1560):
    return (f'<path d="M-20 {y} Q270 {y - 70} 540 {y} Q810 {y + 70} 1100 {y - 10} V1940 H-20 Z" fill="{colour}" '
            f'stroke="{O}" stroke-width="12"/>\n'
            f'<path d="M-20 {y + 130} Q300 {y + 70} 600 {y + 140} Q860 {y + 190} 1100 {y + 120} V1940 H-20 Z" '
            f'fill="{deep}" opacity="0.45"/>\n')


def background(game):
    base, ray, fl, fl_deep = BG[game]
    out = f'<rect x="0" y="0" width="1080" height="1920" fill="{base}"/>\n' + rays(540, 620, ray)
    out += f'<circle cx="540" cy="620" r="420" fill="#ffffff" opacity="0.18"/>\n'
    out += f'<circle cx="540" cy="620" r="300" fill="#ffffff" opacity="0.16"/>\n'
    if game == "hospital":
        out += cloud(170, 180, 0.9) + cloud(900, 320, 0.7) + cloud(200, 1150, 0.6) + cloud(920, 1250, 0.8)
    out += scatter(game)
    out += floor(fl, fl_deep)
    if game == "hospital":
        out += "".join(f'<path d="M{x} 1600 l10 -26 l10 26" fill="none" stroke="{GREEN_DEEP}" stroke-width="8" '
                       f'stroke-linecap="round" stroke-linejoin="round"/>\n' for x in (90, 300, 520, 760, 960, 180, 860))
    return out


# ---------------------------------------------------------------- splash, loading bar, hub buttons


def badge_ring(cx, cy, r_out, r_in, colour, deep, sw=14):
    import math
    out = (f'<circle cx="{cx}" cy="{cy + 12}" r="{r_out + sw / 2}" fill="{O}"/>\n'
           f'<circle cx="{cx}" cy="{cy}" r="{r_out}" fill="{colour}" stroke="{O}" stroke-width="{sw}"/>\n'
           f'<circle cx="{cx}" cy="{cy}" r="{r_in}" fill="#ffffff" stroke="{O}" stroke-width="{sw * 0.8:g}"/>\n')
    rm = (r_out + r_in) / 2
    for i in range(12):
        a = math.radians(i * 30 - 90)
        x, y = cx + rm * math.cos(a), cy + rm * math.sin(a)
        out += (star(x, y, 16, YELLOW, 5) if i % 3 == 0 else
                f'<circle cx="{x:.1f}" cy="{y:.1f}" r="8" fill="#ffffff" opacity="0.8"/>\n')
    out += (f'<path d="M{cx - r_out * 0.72:.1f} {cy - r_out * 0.42:.1f} A{r_out * 0.84:.1f} {r_out * 0.84:.1f} 0 0 1 '
            f'{cx - r_out * 0.3:.1f} {cy - r_out * 0.78:.1f}" fill="none" stroke="#ffffff" stroke-width="14" '
            f'stroke-linecap="round" opacity="0.5"/>\n')
    return out


def splash(game):
    c, deep, pale = THEME[game]
    return (badge_ring(360, 350, 336, 276, c, deep)
            + g(MOTIF[game](), 360 - 400 * 0.64, 350 - 320 * 0.64, 0.64))


def loading_bar(game):
    c, deep, pale = THEME[game]
    frame = (f'<rect x="5" y="15" width="790" height="90" rx="45" fill="{O}"/>\n'
             f'<rect x="5" y="5" width="790" height="90" rx="45" fill="#ffffff" stroke="{O}" stroke-width="10"/>\n'
             f'<rect x="20" y="15" width="760" height="70" rx="35" fill="{pale}"/>\n'
             f'<rect x="36" y="24" width="220" height="10" rx="5" fill="#ffffff" opacity="0.7"/>\n')
    segs = "".join(f'<rect x="{x}" y="18" width="26" height="34" rx="13" fill="#ffffff" opacity="0.3"/>\n'
                   for x in range(60, 700, 60))
    fill = (f'<rect x="0" y="0" width="760" height="70" rx="35" fill="{c}"/>\n'
            f'<rect x="0" y="40" width="760" height="30" rx="15" fill="{deep}" opacity="0.45"/>\n'
            + segs + f'<rect x="24" y="8" width="200" height="10" rx="5" fill="#ffffff" opacity="0.6"/>\n')
    return frame, fill


def hub_button(game):
    c, deep, pale = THEME[game]
    s = 0.44
    return (f'<rect x="0" y="16" width="420" height="404" rx="96" fill="{O}"/>\n'
            f'<rect x="6" y="6" width="408" height="392" rx="90" fill="{c}" stroke="{O}" stroke-width="12"/>\n'
            f'<rect x="30" y="30" width="360" height="344" rx="70" fill="{pale}"/>\n'
            f'<path d="M56 110 Q66 56 120 48" fill="none" stroke="#ffffff" stroke-width="16" stroke-linecap="round" '
            f'opacity="0.8"/>\n'
            + g(MOTIF[game](), 210 - 400 * s * 1.12, 204 - 330 * s * 1.12, s * 1.12)
            + g(f'<circle cx="0" cy="4" r="48" fill="{O}"/>\n<circle cx="0" cy="0" r="46" fill="{GREEN}" '
                f'stroke="{O}" stroke-width="9"/>\n'
                f'<path d="M-12 -22 Q-16 -24 -16 -18 V18 Q-16 24 -10 21 L20 4 Q24 0 20 -4 Z" fill="#ffffff" '
                f'stroke="{O}" stroke-width="6" stroke-linejoin="round"/>\n', 352, 340))


def build_backgrounds():
    for game in THEME:
        write(f"{game}/background", 1080, 1920, background(game))
        write(f"{game}/splash", 720, 720, splash(game))
        frame, fill = loading_bar(game)
        write(f"{game}/loading_bar_frame", 800, 110, frame)
        write(f"{game}/loading_bar_fill", 760, 70, fill)
    for game in ("hospital", "ear", "hand", "foot"):
        write(f"dentist/button_game_{game}", 420, 420, hub_button(game))


# ---------------------------------------------------------------- map scenes

def tree(x, y, s, crown, deep):
    return g(f'<rect x="-14" y="-20" width="28" height="90" rx="10" fill="{BROWN}" stroke="{O}" stroke-width="9"/>\n'
             f'<circle cx="0" cy="-70" r="70" fill="{crown}" stroke="{O}" stroke-width="10"/>\n'
             f'<circle cx="30" cy="-50" r="30" fill="{deep}" opacity="0.4"/>\n'
             f'<circle cx="-26" cy="-96" r="16" fill="#ffffff" opacity="0.45"/>\n', x, y, s)


def house(x, y, s, wall, roof):
    return g(f'<rect x="-80" y="-90" width="160" height="130" rx="10" fill="{wall}" stroke="{O}" stroke-width="10"/>\n'
             f'<path d="M-104 -80 L0 -170 L104 -80 Z" fill="{roof}" stroke="{O}" stroke-width="10" '
             f'stroke-linejoin="round"/>\n'
             f'<rect x="-22" y="-36" width="44" height="76" rx="18" fill="{BROWN}" stroke="{O}" stroke-width="8"/>\n'
             f'<rect x="-64" y="-64" width="34" height="34" rx="8" fill="{BLUE_PALE}" stroke="{O}" stroke-width="7"/>\n'
             f'<rect x="30" y="-64" width="34" height="34" rx="8" fill="{BLUE_PALE}" stroke="{O}" stroke-width="7"/>\n',
             x, y, s)


def mushroom(x, y, s):
    return g(f'<rect x="-40" y="-40" width="80" height="90" rx="26" fill="{CREAM}" stroke="{O}" stroke-width="9"/>\n'
             f'<rect x="-14" y="0" width="28" height="50" rx="12" fill="{BROWN}" stroke="{O}" stroke-width="7"/>\n'
             f'<path d="M-100 -30 Q-100 -150 0 -150 Q100 -150 100 -30 Z" fill="{PURPLE}" stroke="{O}" '
             f'stroke-width="10" stroke-linejoin="round"/>\n'
             f'<circle cx="-44" cy="-80" r="16" fill="#ffffff"/>\n<circle cx="20" cy="-112" r="12" fill="#ffffff"/>\n'
             f'<circle cx="50" cy="-60" r="14" fill="#ffffff"/>\n', x, y, s)


def note(x, y, s, colour):
    return g(f'<path d="M0 -70 V10" stroke="{O}" stroke-width="20" stroke-linecap="round"/>\n'
             f'<path d="M0 -70 Q34 -60 40 -30" fill="none" stroke="{O}" stroke-width="20" stroke-linecap="round"/>\n'
             f'<ellipse cx="-18" cy="12" rx="26" ry="19" fill="{colour}" stroke="{O}" stroke-width="8"/>\n'
             f'<path d="M0 -70 V10" stroke="{colour}" stroke-width="6" stroke-linecap="round"/>\n'
             f'<path d="M0 -70 Q34 -60 40 -30" fill="none" stroke="{colour}" stroke-width="6" '
             f'stroke-linecap="round"/>\n', x, y, s)


def flower(x, y, s, petal):
    return g("".join(f'<circle cx="{dx}" cy="{dy}" r="14" fill="{petal}" stroke="{O}" stroke-width="6"/>\n'
                     for dx, dy in ((0, -18), (17, -5), (11, 15), (-11, 15), (-17, -5)))
             + f'<circle cx="0" cy="0" r="10" fill="{YELLOW}" stroke="{O}" stroke-width="6"/>\n', x, y, s)


def pond(x, y, s):
    return g(f'<ellipse cx="0" cy="0" rx="150" ry="80" fill="{BLUE}" stroke="{O}" stroke-width="10"/>\n'
             f'<ellipse cx="-10" cy="8" rx="110" ry="50" fill="{BLUE_PALE}" opacity="0.5"/>\n'
             f'<path d="M-80 -20 Q-50 -36 -20 -26" fill="none" stroke="#ffffff" stroke-width="10" '
             f'stroke-linecap="round"/>\n'
             f'<ellipse cx="60" cy="10" rx="30" ry="16" fill="{GREEN}" stroke="{O}" stroke-width="6"/>\n', x, y, s)


# ---------------------------------------------------------------- patient selection rooms


def room_hand(furniture):
    stripes = "".join(f'<rect x="{x}" y="0" width="60" height="1260" fill="#ffe6cc"/>\n' for x in range(30, 1080, 120))
    tiles = "".join(f'<rect x="{x}" y="{y}" width="120" height="120" fill="{ORANGE_PALE}"/>\n'
                    for y in range(1420, 1920, 120) for x in range(0 if (y // 120) % 2 else 120, 1080, 240))
    window = (f'<rect x="80" y="200" width="330" height="390" rx="26" fill="{WHITE}" stroke="{O}" stroke-width="12"/>\n'
              f'<rect x="106" y="226" width="278" height="338" rx="14" fill="#8fd3ff"/>\n'
              + cloud(230, 320, 0.5) + f'<circle cx="320" cy="470" r="40" fill="{YELLOW}" stroke="{O}" '
              f'stroke-width="8"/>\n'
              f'<path d="M245 226 V564 M106 395 H384" stroke="{WHITE}" stroke-width="16"/>\n'
              f'<rect x="106" y="226" width="278" height="338" rx="14" fill="none" stroke="{O}" stroke-width="8"/>\n'
              f'<rect x="60" y="584" width="370" height="34" rx="12" fill="{ORANGE}" stroke="{O}" stroke-width="10"/>\n')
    clock = (f'<circle cx="860" cy="300" r="100" fill="{WHITE}" stroke="{O}" stroke-width="12"/>\n'
             f'<circle cx="860" cy="300" r="78" fill="none" stroke="{ORANGE_PALE}" stroke-width="10"/>\n'
             f'<path d="M860 300 V240 M860 300 L905 322" stroke="{O}" stroke-width="12" stroke-linecap="round"/>\n'
             f'<circle cx="860" cy="300" r="10" fill="{RED}"/>\n')
    sign = (f'<rect x="440" y="80" width="200" height="150" rx="30" fill="{WHITE}" stroke="{O}" stroke-width="12"/>\n'
            + plus(540, 155, 90, CROSS, 9))
    return (f'<rect x="0" y="0" width="1080" height="1920" fill="{ORANGE_PALE}"/>\n' + stripes
            + f'<rect x="-10" y="1200" width="1100" height="60" fill="{ORANGE}" stroke="{O}" stroke-width="10"/>\n'
            + f'<rect x="-10" y="1260" width="1100" height="150" fill="#ffc48a"/>\n'
            + f'<rect x="-10" y="1404" width="1100" height="530" fill="#fff1e0" stroke="{O}" stroke-width="10"/>\n'
            + tiles + window + clock + sign + furniture
            + f'<path d="M-10 1410 H1090" stroke="{O}" stroke-width="10"/>\n')


def room_foot(furniture):
    dots = "".join(f'<circle cx="{x + (60 if (y // 150) % 2 else 0)}" cy="{y}" r="18" fill="#ffffff" opacity="0.45"/>\n'
                   for y in range(80, 1200, 150) for x in range(60, 1080, 120))
    planks = "".join(f'<path d="M-10 {y} H1090" stroke="{BROWN}" stroke-width="6" opacity="0.5"/>\n'
                     for y in range(1500, 1920, 90))
    planks += "".join(f'<path d="M{x} {y} V{y + 90}" stroke="{BROWN}" stroke-width="6" opacity="0.5"/>\n'
                      for i, y in enumerate(range(1410, 1920, 90)) for x in range(140 + (i % 2) * 160, 1080, 320))
    lamp = (f'<path d="M540 0 V120" stroke="{O}" stroke-width="10"/>\n'
            f'<path d="M440 200 Q440 110 540 110 Q640 110 640 200 Z" fill="{YELLOW}" stroke="{O}" stroke-width="10" '
            f'stroke-linejoin="round"/>\n'
            f'<circle cx="540" cy="210" r="26" fill="#fff3c4" stroke="{O}" stroke-width="8"/>\n')
    poster1 = (f'<rect x="90" y="300" width="280" height="360" rx="24" fill="{WHITE}" stroke="{O}" stroke-width="12"/>\n'
               + g(mini("foot", 0, 0, 1.0).replace('fill="#ffffff" opacity="0.55"', f'fill="{GREEN}"'), 230, 480, s=2.4))
    poster2 = (f'<rect x="720" y="360" width="260" height="300" rx="24" fill="{WHITE}" stroke="{O}" stroke-width="12"/>\n'
               f'<path d="{heart_path(850, 510, 170)}" fill="{RED}" stroke="{O}" stroke-width="10" '
               f'stroke-linejoin="round"/>\n')
    rug = (f'<ellipse cx="540" cy="1680" rx="460" ry="150" fill="{GREEN}" stroke="{O}" stroke-width="12"/>\n'
           f'<ellipse cx="540" cy="1680" rx="380" ry="110" fill="none" stroke="#ffffff" stroke-width="12" '
           f'stroke-dasharray="36 26" opacity="0.8"/>\n')
    return (f'<rect x="0" y="0" width="1080" height="1920" fill="{GREEN_PALE}"/>\n' + dots
            + f'<rect x="-10" y="1200" width="1100" height="60" fill="{GREEN}" stroke="{O}" stroke-width="10"/>\n'
            + f'<rect x="-10" y="1260" width="1100" height="150" fill="#8fe2b0"/>\n'
            + f'<rect x="-10" y="1404" width="1100" height="530" fill="#f3dcb4" stroke="{O}" stroke-width="10"/>\n'
            + planks + rug + lamp + poster1 + poster2 + furniture)


def build_scenes():
    import places_art  # it draws with this module's pieces
    write("ear/map_background", 1080, 1920, places_art.map_ear())
    write("hand/map_background", 1080, 1920, places_art.map_hand())
    write("foot/map_background", 1080, 1920, places_art.map_foot())
    write("hand/hospital_select_background", 1080, 1920, room_hand(places_art.room_hand_furniture()))
    write("foot/select_background", 1080, 1920, room_foot(places_art.room_foot_furniture()))


def build():
    build_titles()
    build_backgrounds()
    build_scenes()
