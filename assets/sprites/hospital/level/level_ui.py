"""Treatment room background, the tool shelf and the level's buttons, badges and panels."""
import math

from level_kit import blob, circle, edged, ellipse, f1, gear_path, line, path, put, radial, rect, rotated
from shell_art import circle_base
from svgkit import (BLUE, BLUE_DEEP, BLUE_PALE, CREAM, CROSS, GREEN, GREEN_DEEP, GREY, GREY_DEEP, MINT, MINT_PALE, O,
                    ORANGE, ORANGE_DEEP, PINK, PINK_PALE, RED, WHITE, YELLOW, YELLOW_PALE, face, g, heart_path, plus,
                    shine, sparkle, star, star_points)

WALL = "#e3f5fc"
WALL_LOW = "#d3eef8"
FLOOR = "#f6dcb8"
FLOOR_LINE = "#e8c597"
SHELF_SLOTS = [108 + 216 * i for i in range(5)]
SHELF_TOP = 262
PHASE_DOTS = [55, 125, 195, 265]
PANEL_WELLS = [150, 370]

# ---------------------------------------------------------------- background


def window(x, y, w, h):
    sky = (rect(x, y, w, h, 26, WHITE, 10)
           + rect(x + 18, y + 18, w - 36, h - 36, 14, BLUE, 0)
           + path(f"M{x + 18} {y + h - 60} Q{x + w * 0.35} {y + h - 104} {x + w * 0.6} {y + h - 70} "
                  f"Q{x + w * 0.8} {y + h - 96} {x + w - 18} {y + h - 74} V{y + h - 18} H{x + 18} Z", GREEN, 0)
           + cloud(x + w * 0.32, y + 70, 0.8) + cloud(x + w * 0.74, y + 110, 0.6)
           + circle(x + w - 62, y + 60, 24, YELLOW, 6)
           + line(f"M{x + w / 2} {y + 18} V{y + h - 18} M{x + 18} {y + h / 2} H{x + w - 18}", WHITE, 12)
           + rect(x + 18, y + 18, w - 36, h - 36, 14, "none", 6))
    sill = rect(x - 20, y + h - 6, w + 40, 24, 10, WHITE, 8)
    drape = ""
    for side in (0, 1):
        cx = x - 30 if side == 0 else x + w - 26
        drape += path(f"M{cx} {y - 30} H{cx + 56} Q{cx + 40} {y + h * 0.5} {cx + 56} {y + h + 10} "
                      f"H{cx} Q{cx + 16} {y + h * 0.5} {cx} {y - 30} Z", PINK, 8)
        drape += line(f"M{cx + 20} {y - 18} Q{cx + 34} {y + h * 0.5} {cx + 24} {y + h}", PINK_PALE, 6, 0.8)
    rail = rect(x - 50, y - 44, w + 100, 18, 9, GREY, 7)
    return sky + sill + drape + rail


def cloud(cx, cy, s):
    d = (f"M{f1(cx - 60 * s)} {f1(cy + 20 * s)} Q{f1(cx - 66 * s)} {f1(cy - 10 * s)} {f1(cx - 34 * s)} "
         f"{f1(cy - 8 * s)} Q{f1(cx - 26 * s)} {f1(cy - 40 * s)} {f1(cx + 6 * s)} {f1(cy - 32 * s)} "
         f"Q{f1(cx + 36 * s)} {f1(cy - 44 * s)} {f1(cx + 44 * s)} {f1(cy - 10 * s)} Q{f1(cx + 70 * s)} "
         f"{f1(cy - 6 * s)} {f1(cx + 62 * s)} {f1(cy + 20 * s)} Z")
    return path(d, WHITE, 6)


def cabinet(x, y):
    return (rect(x, y, 230, 190, 24, WHITE, 10)
            + rect(x + 14, y + 14, 202, 162, 16, BLUE_PALE, 0)
            + plus(x + 115, y + 95, 96, CROSS, 7)
            + rect(x + 188, y + 80, 12, 34, 6, GREY, 5)
            + shine(x + 26, y + 24, 60, 10, 0.8))


def plant(x, y):
    leaves = ""
    for dx, dy, rot in ((-34, -70, -30), (30, -80, 28), (-6, -110, 0), (-46, -24, -60), (44, -30, 60)):
        leaves += rotated(ellipse(x + dx, y + dy, 22, 50, GREEN, 7), rot, x + dx, y + dy + 30)
        leaves += rotated(line(f"M{x + dx} {y + dy + 36} V{y + dy - 30}", GREEN_DEEP, 5), rot, x + dx, y + dy + 30)
    pot = (path(f"M{x - 58} {y - 10} H{x + 58} L{x + 44} {y + 110} Q{x + 42} {y + 124} {x + 28} {y + 124} "
                f"H{x - 28} Q{x - 42} {y + 124} {x - 44} {y + 110} Z", ORANGE, 8)
           + rect(x - 66, y - 24, 132, 30, 12, ORANGE, 8))
    return leaves + pot


def height_chart(x, y):
    """A giraffe measuring chart: the long spotted neck carries the ruler marks, the head looks into the room.
    Spots and a face, not bands and a star, so it reads as something to stand against, not a bar to fill."""
    top, bottom = y + 70, y + 800
    nx, nw = x + 16, 68
    neck = rect(nx, top, nw, bottom - top, 30, YELLOW, 8)
    patches = ""
    for i, (dx, k) in enumerate(((16, 1.0), (46, 0.9), (18, 1.1), (48, 0.95), (16, 0.9), (46, 1.05), (20, 1.0))):
        cy = top + 60 + i * 100
        patches += path(blob(nx + dx + 4, cy, 15 * k, 22 * k, (1, 0.86, 1.05, 0.92, 1.1, 0.88), i * 23),
                        ORANGE, 0, ' opacity="0.85"')
    marks = "".join(line(f"M{nx + nw - 4} {top + 30 + i * 40} h-{22 if i % 2 == 0 else 12}", O, 5)
                    for i in range(18))
    hx, hy = x + 80, y + 34
    horns = (line(f"M{hx - 14} {hy - 30} L{hx - 20} {hy - 58} M{hx + 10} {hy - 32} L{hx + 12} {hy - 60}", O, 7)
             + circle(hx - 20, hy - 60, 9, ORANGE_DEEP, 5) + circle(hx + 12, hy - 62, 9, ORANGE_DEEP, 5))
    ear = rotated(ellipse(hx - 44, hy - 18, 12, 22, YELLOW, 6), -50, hx - 44, hy - 18)
    head = (ellipse(hx, hy, 50, 40, YELLOW, 8)
            + ellipse(hx + 40, hy + 16, 34, 26, YELLOW_PALE, 7)
            + circle(hx + 36, hy + 10, 4, O, 0) + circle(hx + 52, hy + 12, 4, O, 0)
            + circle(hx - 4, hy - 8, 8, O, 0) + circle(hx - 1, hy - 11, 3, WHITE, 0)
            + circle(hx - 10, hy + 16, 9, PINK, 0, ' opacity="0.6"')
            + line(f"M{hx + 26} {hy + 30} Q{hx + 40} {hy + 38} {hx + 54} {hy + 30}", O, 5))
    k = 1.3  # the head is drawn a size up, about its own centre, so it reads from across the room
    return neck + patches + marks + g(horns + ear + head, round(hx * (1 - k), 1), round(hy * (1 - k), 1), k)


def bed():
    """Wall panel and bed behind the patient: large, pale, few edges so the patient stays in front."""
    soft = ' stroke-opacity="0.45"'
    panel = (rect(150, 380, 780, 640, 110, "#d2f1f9", 0)
             + rect(180, 410, 720, 580, 90, "none", 6, ' stroke-dasharray="26 20" stroke-opacity="0.6"', WHITE))
    frame = (rect(120, 820, 90, 530, 40, MINT, 8, soft)
             + rect(880, 960, 80, 390, 36, MINT, 8, soft)
             + rect(200, 1150, 30, 200, 10, GREY, 6, soft) + rect(850, 1150, 30, 200, 10, GREY, 6, soft))
    mattress = (rect(150, 1040, 790, 130, 56, WHITE, 8, soft)
                + rect(170, 1120, 750, 40, 20, MINT_PALE, 0)
                + rect(218, 990, 200, 80, 40, WHITE, 8, soft)
                + path("M640 1046 H900 Q934 1046 934 1090 V1130 H640 Z", PINK_PALE, 0, ' opacity="0.9"')
                + line("M640 1048 V1128", PINK, 6, 0.8))
    return panel + frame + mattress


def background():
    floor = (rect(0, 1390, 1080, 530, 0, FLOOR, 0)
             + "".join(line(f"M0 {y} H1080", FLOOR_LINE, 5) for y in (1500, 1640, 1800))
             + "".join(line(f"M{x} {y0} V{y0 + h}", FLOOR_LINE, 5)
                       for x, y0, h in ((260, 1390, 110), (700, 1390, 110), (480, 1500, 140), (900, 1500, 140),
                                        (160, 1640, 160), (620, 1640, 160), (400, 1800, 120), (840, 1800, 120)))
             + rect(-10, 1372, 1100, 30, 0, WHITE, 8))
    rug = (ellipse(540, 1352, 380, 58, YELLOW_PALE, 8, ' stroke-opacity="0.35"')
           + ellipse(540, 1352, 330, 40, "none", 6, ' stroke-dasharray="24 18"', YELLOW))
    wall = (rect(0, 0, 1080, 1390, 0, WALL, 0)
            + rect(0, 1120, 1080, 270, 0, WALL_LOW, 0)
            + line("M0 1120 H1080", "#bfe6f5", 10)
            + "".join(plus(x, y, 40, WHITE, 0, opacity=0.8) for x, y in
                      ((60, 380), (1020, 460), (70, 1260), (1010, 1000), (560, 60), (460, 240))))
    body = (wall + window(80, 80, 330, 210) + cabinet(770, 70) + height_chart(24, 430)
            + bed() + floor + rug + plant(1010, 1230))
    put("background", 1080, 1920, body, "ui",
        "treatment room: window and cabinet above y 300, giraffe height chart and plant at the sides, pale padded "
        "screen and bed behind the patient, floor from y 1390; x 140-940, y 300-1500 stays calm")


# ---------------------------------------------------------------- shelf and small UI


def shelf():
    back = (rect(20, 16, 1040, 250, 44, WHITE, 8, ' fill-opacity="0.7" stroke-opacity="0.5"')
            + "".join(ellipse(x, SHELF_TOP - 4, 86, 12, BLUE_DEEP, 0, ' opacity="0.18"') for x in SHELF_SLOTS))
    board = (rect(6, SHELF_TOP - 10, 1068, 40, 16, BLUE_PALE, 8)
             + rect(6, SHELF_TOP + 18, 1068, 38, 14, BLUE, 8)
             + rect(20, SHELF_TOP + 36, 1040, 12, 6, BLUE_DEEP, 0, ' opacity="0.5"')
             + shine(30, SHELF_TOP - 4, 300, 8, 0.8)
             + "".join(path(f"M{x} {SHELF_TOP + 52} H{x + 50} L{x + 38} {SHELF_TOP + 66} H{x + 12} Z", GREY_DEEP, 6)
                       for x in (150, 880)))
    put("shelf", 1080, 330, back + board, "ui",
        f"shelf board; five tools stand on it with their bottoms at y {SHELF_TOP}, centred at x "
        + ", ".join(str(x) for x in SHELF_SLOTS))


def tick_path(x0, y0, s):
    return f"M{f1(x0)} {f1(y0)} L{f1(x0 + 28 * s)} {f1(y0 + 28 * s)} L{f1(x0 + 80 * s)} {f1(y0 - 34 * s)}"


def soft_star(cx, cy, r_out, r_in, n=5, round_k=0.28):
    """Star whose tips and notches are rounded off, so it reads soft rather than spiky."""
    pts = []
    for i in range(2 * n):
        a = math.radians(-90 + i * 180.0 / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = ""
    for i, p in enumerate(pts):
        prev, nxt = pts[i - 1], pts[(i + 1) % len(pts)]
        a = (p[0] + (prev[0] - p[0]) * round_k, p[1] + (prev[1] - p[1]) * round_k)
        b = (p[0] + (nxt[0] - p[0]) * round_k, p[1] + (nxt[1] - p[1]) * round_k)
        d += f"{'M' if i == 0 else 'L'}{f1(a[0])} {f1(a[1])} Q{f1(p[0])} {f1(p[1])} {f1(b[0])} {f1(b[1])} "
    return d + "Z"


def star_slot(size, sw):
    """Not done yet: an empty star drawn as a soft dashed outline, a place waiting to be filled."""
    c = size / 2
    r = size * 0.46
    dash = f' stroke-dasharray="{f1(size * 0.11)} {f1(size * 0.09)}"'
    return (path(soft_star(c, c + size * 0.04, r, r * 0.5), O, 0, ' opacity="0.12"')
            + path(soft_star(c, c + 1, r, r * 0.5), WHITE, 0, ' fill-opacity="0.85"')
            + path(soft_star(c, c + 1, r, r * 0.5), "none", sw, dash + ' stroke-linecap="round"', GREY_DEEP))


def star_done(size, sw, fill):
    """Done: a filled star with the game's dark outline and a drop shadow."""
    c = size / 2
    r = size * 0.47
    return (path(soft_star(c, c + size * 0.05, r, r * 0.52), O, 0, ' opacity="0.25"')
            + path(soft_star(c, c, r, r * 0.52), fill, sw)
            + line(f"M{f1(c - r * 0.42)} {f1(c - r * 0.18)} Q{f1(c - r * 0.3)} {f1(c - r * 0.5)} "
                   f"{f1(c - r * 0.05)} {f1(c - r * 0.62)}", WHITE, max(3, size * 0.05), 0.7))


def markers():
    put("marker_empty", 80, 80, star_slot(80, 6), "ui",
        "finished-tool marker, tool not done yet (empty star, soft dashed outline)")
    put("marker_done", 80, 80,
        star_done(80, 6, GREEN) + edged(tick_path(24, 42, 0.4), WHITE, 7, 3),
        "ui", "finished-tool marker, tool done (filled green star, white tick)")
    put("check_icon", 130, 130,
        edged(tick_path(24, 70, 1.03), GREEN, 22, 9) + line("M30 66 L48 84", WHITE, 6, 0.6),
        "ui", "big tick shown on the hint panel when the tool's work is done")


def hint_panel():
    w, h = 1000, 240
    body = (rect(4, 14, w - 8, h - 18, 56, O, 0)
            + rect(8, 8, w - 16, h - 20, 52, WHITE, 10)
            + rect(26, 22, 200, 196, 40, BLUE_PALE, 6)
            + circle(60, 52, 8, WHITE, 0, ' opacity="0.8"')
            + rect(250, 26, 724, 188, 36, CREAM, 0)
            + shine(270, 34, 220, 12, 0.9)
            + plus(950, 52, 28, BLUE_PALE, 0))
    put("hint_panel", w, h, body, "ui",
        "tool hint panel; picture slot (blue, 200 x 196) at x 26-226, y 22-218; plain cream area x 250-974 "
        "for the hint")


def hint_pieces():
    # A chunky arrow from the tool's picture to the spots it treats.
    put("hint_arrow", 110, 90,
        path("M10 32 H56 V12 Q56 4 63 9 L102 40 Q108 45 102 50 L63 81 Q56 86 56 78 V58 H10 Q4 58 4 52 V38 "
             "Q4 32 10 32 Z", YELLOW, 7)
        + line("M16 40 H58", WHITE, 6, 0.7),
        "ui", "hint panel: arrow from the tool picture to the spots it treats")
    put("hint_slot", 124, 124,
        circle(62, 66, 56, O, 0, ' opacity="0.18"') + circle(62, 62, 54, WHITE, 6, "", BLUE_DEEP)
        + circle(62, 62, 44, BLUE_PALE, 0, ' opacity="0.45"'),
        "ui", "hint panel: round well holding the picture of one spot the held tool treats")


def settings():
    gear = (path(gear_path(60, 60, 50, 38, 8), WHITE, 8)
            + circle(60, 60, 16, BLUE_DEEP, 7))
    put("button_settings", 200, 200, circle_base("blue") + g(gear, 40, 38), "ui",
        "settings button (blue circle, white gear); opens settings_panel")
    w, h = 220, 520
    wells = "".join(circle(110, y, 86, BLUE_PALE, 0) + circle(110, y + 4, 80, BLUE, 0, ' opacity="0.25"')
                    for y in PANEL_WELLS)
    put("settings_panel", w, h,
        rect(4, 16, w - 8, h - 20, 106, O, 0)
        + rect(8, 8, w - 16, h - 20, 102, WHITE, 10)
        + wells
        + line("M34 110 Q40 50 92 30", WHITE, 10, 0.8),
        "ui", f"vertical pill holding two 160 px buttons, centred at x 110, y {PANEL_WELLS[0]} and "
              f"{PANEL_WELLS[1]}")


def clock():
    body = ""
    for side in (-1, 1):
        cx = 90 + side * 44
        body += rotated(line(f"M{cx} 50 L{cx + side * 4} 38", O, 8) + path(
            f"M{cx - 24} 42 A24 22 0 0 1 {cx + 24} 42 Z", YELLOW, 6), side * 30, cx, 50)
    body += (line("M54 160 L44 172 M126 160 L136 172", O, 9)
             + rect(78, 14, 24, 12, 5, RED, 5)
             + circle(90, 102, 64, RED, 8)
             + circle(90, 102, 48, WHITE, 6)
             + "".join(circle(90 + 38 * math.cos(math.radians(a)), 102 + 38 * math.sin(math.radians(a)), 4, O, 0)
                       for a in (0, 90, 180, 270))
             + line("M90 102 V72 M90 102 L110 92", O, 7)
             + circle(90, 102, 6, RED, 0)
             + face(90, 122, 0.38)
             + line("M44 82 A50 50 0 0 1 70 48", WHITE, 8, 0.6))
    put("clock", 180, 180, body, "ui", "friendly alarm clock (hurry-up reminder)")


def phase():
    w, h = 320, 84
    put("phase_pill", w, h,
        rect(4, 10, w - 8, h - 12, 38, O, 0) + rect(6, 4, w - 12, h - 12, 36, WHITE, 6, ' fill-opacity="0.9"'),
        "ui", "pill behind the phase stars; four 56 px stars centred at x " + ", ".join(map(str, PHASE_DOTS))
        + ", y 40")
    put("phase_dot_on", 56, 56, star_done(56, 5, YELLOW), "ui", "phase star, a phase reached (filled yellow star)")
    put("phase_dot_off", 56, 56, star_slot(56, 4), "ui", "phase star, a phase still to come (empty dashed star)")


def next_patient():
    icon = (circle(36, 34, 20, WHITE, 7)
            + path("M6 100 V88 Q6 62 36 62 Q66 62 66 88 V100 Z", WHITE, 7)
            + path("M64 54 Q64 48 70 48 H88 V38 Q88 30 94 35 L114 56 Q118 61 114 66 L94 87 Q88 92 88 84 V74 H70 "
                   "Q64 74 64 68 Z", YELLOW, 7))
    put("button_next_patient", 260, 260, g(circle_base("green") + g(icon, 40, 40), s=1.3), "ui",
        "next patient (green circle, child and arrow)")


def success_badge():
    rays = ""
    for i in range(16):
        a0 = math.radians(i * 22.5 - 5.6)
        a1 = math.radians(i * 22.5 + 5.6)
        rays += (f"M250 250 L{f1(250 + 245 * math.cos(a0))} {f1(250 + 245 * math.sin(a0))} "
                 f"L{f1(250 + 245 * math.cos(a1))} {f1(250 + 245 * math.sin(a1))} Z ")
    burst = star_points(250, 250, 200, 170, 18, -90)
    body = (radial("glow", [(0, YELLOW_PALE, 1), (60, YELLOW, 0.6), (100, YELLOW, 0)])
            + circle(250, 250, 250, "url(#glow)", 0)
            + path(rays.strip(), YELLOW, 0, ' opacity="0.7"')
            + f'<polygon points="{burst}" fill="{ORANGE}" stroke="{O}" stroke-width="10" stroke-linejoin="round"/>\n'
            + circle(250, 250, 150, YELLOW_PALE, 0, ' opacity="0.5"')
            + f'<polygon points="{star_points(250, 262, 150, 70)}" fill="{YELLOW}" stroke="{O}" stroke-width="10" '
              f'stroke-linejoin="round"/>\n'
            + line("M180 200 L230 164", WHITE, 12, 0.7)
            + face(250, 262, 1.1, "grin")
            + sparkle(70, 90, 26, WHITE, 6) + sparkle(430, 400, 22, WHITE, 6)
            + star(430, 92, 26, PINK, 6) + star(72, 410, 22, BLUE, 6)
            + path(heart_path(440, 250, 40), RED, 6) + path(heart_path(58, 250, 34), RED, 6))
    put("success_badge", 500, 500, body, "ui",
        "\"well done\" star burst, shown with confetti when the treatment is done (no text)")


def build():
    background()
    shelf()
    markers()
    hint_panel()
    hint_pieces()
    settings()
    clock()
    phase()
    next_patient()
    success_badge()
