"""Shared shell art: buttons, curtain, spinner, popups, daily rewards, rate prompt."""
import math

from svgkit import (BLUE, BLUE_DEEP, BLUE_PALE, BROWN, BROWN_DEEP, COLOURS, CREAM, GREEN, GREEN_DEEP, GREY,
                    GREY_DEEP, GREY_PALE, O, ORANGE, PINK, PINK_PALE, PURPLE, RED, RED_DEEP, SKIN, WHITE, YELLOW,
                    YELLOW_DEEP, YELLOW_PALE, face, g, heart_path, outlined, plus, shine, sparkle, star,
                    star_points, write)

# ---------------------------------------------------------------- buttons


def circle_base(colour):
    c, deep, pale = COLOURS[colour]
    return (f'<circle cx="100" cy="105" r="93" fill="{O}"/>\n'
            f'<circle cx="100" cy="98" r="88" fill="{c}"/>\n'
            f'<path d="M20 104 A80 80 0 0 0 180 104 A80 64 0 0 1 20 104 Z" fill="{deep}" opacity="0.55"/>\n'
            f'<circle cx="100" cy="98" r="88" fill="none" stroke="{O}" stroke-width="10"/>\n'
            f'<path d="M44 70 A64 64 0 0 1 92 36" fill="none" stroke="#ffffff" stroke-width="13" '
            f'stroke-linecap="round" opacity="0.7"/>\n'
            f'<circle cx="108" cy="33" r="6" fill="#ffffff" opacity="0.7"/>\n')


def icon(name):
    """White icons with a dark outline on a 120 x 120 box."""
    sw = 'stroke="#2b2d42" stroke-width="8" stroke-linejoin="round"'
    if name == "play":
        return f'<path d="M42 22 Q36 20 36 28 V92 Q36 100 44 96 L98 66 Q104 60 98 54 Z" fill="{WHITE}" {sw}/>\n'
    if name in ("sound_on", "sound_off"):
        body = f'<path d="M12 46 Q12 42 16 42 H34 L60 20 Q66 16 66 24 V96 Q66 104 60 100 L34 78 H16 Q12 78 12 74 Z" ' \
               f'fill="{WHITE}" {sw}/>\n'
        if name == "sound_on":
            return body + outlined("M80 46 Q88 60 80 74", WHITE, 8) + outlined("M92 32 Q108 60 92 88", WHITE, 8)
        return body + outlined("M80 46 L106 74 M106 46 L80 74", WHITE, 10)
    if name == "star":
        return (f'<polygon points="{star_points(60, 64, 52, 24)}" fill="{YELLOW}" {sw}/>\n'
                f'<polygon points="{star_points(56, 58, 30, 13)}" fill="#ffffff" opacity="0.45"/>\n')
    if name == "exit":
        return (f'<rect x="14" y="14" width="58" height="92" rx="8" fill="{WHITE}" {sw}/>\n'
                f'<path d="M14 22 L48 30 V102 L14 98 Z" fill="{GREY}" {sw}/>\n'
                f'<circle cx="40" cy="66" r="4.5" fill="{O}"/>\n'
                + outlined("M64 60 H102 M88 44 L104 60 L88 76", WHITE, 10))
    if name == "home":
        return (f'<rect x="78" y="16" width="16" height="30" rx="3" fill="{WHITE}" {sw}/>\n'
                f'<path d="M60 12 L108 54 Q112 60 104 60 H96 V98 Q96 106 88 106 H32 Q24 106 24 98 V60 H16 '
                f'Q8 60 12 54 Z" fill="{WHITE}" {sw}/>\n'
                f'<rect x="48" y="72" width="24" height="34" rx="6" fill="{O}"/>\n')
    if name in ("back", "next"):
        d = "M12 60 L54 20 Q60 16 60 24 V42 H100 Q108 42 108 50 V70 Q108 78 100 78 H60 V96 Q60 104 54 100 Z"
        arrow = f'<path d="{d}" fill="{WHITE}" {sw}/>\n'
        return arrow if name == "back" else f'<g transform="translate(120,0) scale(-1,1)">\n{arrow}</g>\n'
    if name == "video":
        return (outlined("M44 22 L60 36 L76 22", WHITE, 6)
                + f'<rect x="10" y="34" width="100" height="74" rx="16" fill="{WHITE}" {sw}/>\n'
                  f'<path d="M50 54 Q47 52 47 56 V86 Q47 90 51 88 L76 73 Q79 71 76 69 Z" fill="{RED}" '
                  f'stroke="#2b2d42" stroke-width="6" stroke-linejoin="round"/>\n')
    if name == "close":
        return outlined("M32 32 L88 88 M88 32 L32 88", WHITE, 18)
    if name == "grownup":
        # a grown-up holding a child's hand
        return (f'<circle cx="42" cy="26" r="15" fill="{WHITE}" {sw}/>\n'
                f'<path d="M22 58 Q22 46 34 46 H50 Q62 46 62 58 V104 Q62 110 56 110 H28 Q22 110 22 104 Z" '
                f'fill="{WHITE}" {sw}/>\n'
                f'<circle cx="88" cy="56" r="11" fill="{YELLOW}" {sw}/>\n'
                f'<path d="M74 82 Q74 72 84 72 H92 Q102 72 102 82 V104 Q102 110 96 110 H80 Q74 110 74 104 Z" '
                f'fill="{YELLOW}" {sw}/>\n'
                + outlined("M60 80 Q68 86 76 82", WHITE, 7))
    if name == "save_picture":
        # a little picture (sun over a hill) with a big arrow going down into it
        return (f'<rect x="14" y="40" width="92" height="70" rx="10" fill="{WHITE}" {sw}/>\n'
                f'<path d="M22 102 Q48 72 70 92 Q84 80 98 102 Z" fill="{GREEN}"/>\n'
                f'<circle cx="84" cy="60" r="9" fill="{YELLOW}"/>\n'
                f'<path d="M46 8 H74 V36 H90 L60 66 L30 36 H46 Z" fill="{WHITE}" {sw}/>\n')
    raise KeyError(name)


ICONS = ["play", "sound_on", "sound_off", "star", "exit", "home", "back", "next", "close", "video", "grownup", "save_picture"]


def build_buttons():
    for c in ("green", "blue", "grey", "red", "yellow", "orange", "purple"):
        write(f"shell/button_circle_{c}", 200, 200, circle_base(c))
    for n in ICONS:
        write(f"shell/icon_{n}", 120, 120, icon(n))
    combos = {
        "play": ("green", "play", 360), "sound_on": ("blue", "sound_on", 200),
        "sound_off": ("grey", "sound_off", 200), "rate": ("purple", "star", 200),
        "exit": ("red", "exit", 200), "home": ("orange", "home", 200), "back": ("blue", "back", 160),
        "close": ("red", "close", 140), "next": ("green", "next", 240),
        "video": ("yellow", "video", 200), "grownup": ("grey", "grownup", 200),
        "save_picture": ("green", "save_picture", 240),
    }
    for name, (colour, ic, size) in combos.items():
        s = size / 200
        body = circle_base(colour) + g(icon(ic), 40, 38)
        write(f"shell/button_{name}", size, size, g(body, s=s) if s != 1 else body)
    for colour in ("green", "yellow", "blue", "grey"):
        c, deep, pale = COLOURS[colour]
        write(f"shell/button_{colour}", 420, 150,
              f'<rect x="3" y="13" width="414" height="134" rx="67" fill="{O}"/>\n'
              f'<rect x="8" y="8" width="404" height="124" rx="62" fill="{c}"/>\n'
              f'<path d="M22 84 Q26 122 72 122 H348 Q394 122 398 84 Q360 104 210 104 Q60 104 22 84 Z" '
              f'fill="{deep}" opacity="0.5"/>\n'
              f'<rect x="8" y="8" width="404" height="124" rx="62" fill="none" stroke="{O}" stroke-width="10"/>\n'
              + shine(44, 24, 170, 18, 0.7) + f'<circle cx="234" cy="33" r="8" fill="#ffffff" opacity="0.7"/>\n')


# ---------------------------------------------------------------- curtain and spinner


def curtain_half(right):
    """Left half of the curtain; the right half is its mirror with the pattern shifted."""
    stripes = ""
    for i in range(7):
        x = i * 80
        stripes += f'<rect x="{x}" y="0" width="40" height="1920" fill="#6fd6f5"/>\n'
    deco = ""
    rnd = 7 if right else 3
    for row in range(12):
        for col in range(3):
            cx = 80 + col * 160 + (80 if row % 2 else 0)
            cy = 80 + row * 160
            if cx > 470:
                continue
            kind = (row * 3 + col + rnd) % 4
            if kind == 0:
                deco += plus(cx, cy, 56, WHITE, 6)
            elif kind == 1:
                deco += star(cx, cy, 30, YELLOW, 6)
            elif kind == 2:
                deco += f'<path d="{heart_path(cx, cy, 58)}" fill="{PINK}" stroke="{O}" stroke-width="6" ' \
                        f'stroke-linejoin="round"/>\n'
            else:
                deco += f'<circle cx="{cx}" cy="{cy}" r="12" fill="#ffffff" opacity="0.8"/>\n'
    # trim along the seam: a white band with scallops and a dark edge
    trim = (f'<rect x="486" y="-10" width="60" height="1940" fill="{YELLOW}" stroke="{O}" stroke-width="10"/>\n'
            + "".join(f'<circle cx="516" cy="{y}" r="11" fill="{YELLOW_DEEP}"/>\n' for y in range(40, 1920, 80)))
    body = f'<rect x="0" y="0" width="540" height="1920" fill="{BLUE}"/>\n' + stripes + deco + trim
    return f'<g transform="translate(540,0) scale(-1,1)">\n{body}</g>\n' if right else body


def build_curtain():
    write("shell/curtain_left", 540, 1920, curtain_half(False))
    write("shell/curtain_right", 540, 1920, curtain_half(True))
    # badge over the seam: a smiling heart with a plaster on a white disc
    write("shell/curtain_badge", 420, 420,
          f'<circle cx="210" cy="216" r="196" fill="{O}"/>\n'
          f'<circle cx="210" cy="208" r="190" fill="{WHITE}" stroke="{O}" stroke-width="12"/>\n'
          f'<circle cx="210" cy="208" r="160" fill="{BLUE_PALE}" stroke="{BLUE}" stroke-width="10" '
          f'stroke-dasharray="22 16"/>\n'
          f'<path d="{heart_path(210, 214, 250)}" fill="{RED}" stroke="{O}" stroke-width="12" '
          f'stroke-linejoin="round"/>\n'
          f'<path d="M122 150 Q130 124 158 118" fill="none" stroke="{PINK_PALE}" stroke-width="14" '
          f'stroke-linecap="round"/>\n'
          + face(210, 200, 1.25)
          + g(f'<rect x="0" y="0" width="96" height="40" rx="20" fill="#f6c89f" stroke="{O}" stroke-width="7"/>\n'
              f'<rect x="34" y="6" width="28" height="28" rx="6" fill="#fff1e0" stroke="{O}" stroke-width="4"/>\n',
              262, 112, rot=38, cx=48, cy=20)
          + sparkle(64, 80, 24, YELLOW) + sparkle(360, 336, 20, YELLOW))


def build_spinner():
    cols = [RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE, PINK, RED]
    body = ""
    for i in range(8):
        a = math.radians(-90 + i * 45)
        r = 9 + i * 2.6
        body += (f'<circle cx="{100 + 70 * math.cos(a):.1f}" cy="{100 + 70 * math.sin(a):.1f}" r="{r:.1f}" '
                 f'fill="{cols[i]}" stroke="{O}" stroke-width="6"/>\n')
    write("shell/spinner", 200, 200, body)


# ---------------------------------------------------------------- popups


def panel(w, h, rx, fill=WHITE, sw=12, shadow=12):
    return (f'<rect x="0" y="{shadow}" width="{w}" height="{h - shadow}" rx="{rx + sw / 2:g}" fill="{O}"/>\n'
            f'<rect x="{sw / 2:g}" y="{sw / 2:g}" width="{w - sw:g}" height="{h - sw - shadow:g}" rx="{rx}" '
            f'fill="{fill}" stroke="{O}" stroke-width="{sw}"/>\n')


def build_popups():
    w, h = 900, 1100
    band = 190
    r = 70
    # header band: top corners follow the panel, bottom edge wavy
    head = (f'<path d="M12 {band} V{r + 6} Q12 12 {r + 6} 12 H{w - r - 6} Q{w - 12} 12 {w - 12} {r + 6} V{band} '
            + f'Q{w * 0.75:g} {band + 30} {w / 2:g} {band} Q{w * 0.25:g} {band - 30} 12 {band} Z" fill="{BLUE}" '
            f'stroke="{O}" stroke-width="10" stroke-linejoin="round"/>\n')
    body = (panel(w, h, r)
            + f'<rect x="40" y="{band + 40}" width="{w - 80}" height="{h - band - 100}" rx="44" fill="{CREAM}"/>\n'
            + head
            + shine(70, 34, 300, 22, 0.55)
            + plus(120, 110, 58, WHITE, 6) + plus(w - 120, 110, 58, WHITE, 6)
            + panel_outline(w, h, r))
    write("shell/popup_frame", w, h, body)
    w, h = 860, 560
    write("shell/popup_message", w, h,
          panel(w, h, 64)
          + f'<rect x="34" y="34" width="{w - 68}" height="{h - 80}" rx="40" fill="none" stroke="{BLUE_PALE}" '
            f'stroke-width="10" stroke-dasharray="30 20"/>\n'
          )
    # ribbon: middle band with folded ends
    ends = ""
    for flip in (False, True):
        e = (f'<path d="M130 50 H20 Q12 50 18 58 L60 104 L18 150 Q12 158 20 158 H150 Z" fill="{RED_DEEP}" '
             f'stroke="{O}" stroke-width="10" stroke-linejoin="round"/>\n'
             f'<path d="M120 140 L150 158 V130 Z" fill="{O}"/>\n')
        ends += f'<g transform="translate(760,0) scale(-1,1)">\n{e}</g>\n' if flip else e
    write("shell/popup_ribbon", 760, 180,
          ends + f'<path d="M120 24 Q380 4 640 24 V140 Q380 120 120 140 Z" fill="{RED}" stroke="{O}" '
                 f'stroke-width="10" stroke-linejoin="round"/>\n'
          + '<path d="M150 44 Q380 26 610 44" fill="none" stroke="#ffffff" stroke-width="10" '
            'stroke-linecap="round" opacity="0.45"/>\n')
    # the save-picture dialog: a frame for the photo, and a snapshot drawn in it until the photo's own preview
    w, h = 700, 560
    write("shell/photo_frame", w, h,
          f'<rect x="0" y="12" width="{w}" height="{h - 12}" rx="36" fill="{O}"/>\n'
          f'<rect x="6" y="6" width="{w - 12}" height="{h - 24}" rx="32" fill="{YELLOW}" stroke="{O}" '
          f'stroke-width="12"/>\n'
          f'<rect x="46" y="46" width="{w - 92}" height="{h - 104}" rx="14" fill="{CREAM}" stroke="{YELLOW_DEEP}" '
          f'stroke-width="10"/>\n'
          + shine(60, 24, 220, 14, 0.6)
          + f'<rect x="{w / 2 - 60:g}" y="0" width="120" height="40" rx="12" fill="{RED}" stroke="{O}" '
            f'stroke-width="8"/>\n')
    w, h = 600, 440
    write("shell/photo_snapshot", w, h,
          f'<rect x="0" y="0" width="{w}" height="{h}" fill="{BLUE_PALE}"/>\n'
          f'<circle cx="480" cy="100" r="52" fill="{YELLOW}"/>\n'
          f'<path d="M0 {h} V330 Q150 250 300 320 Q450 260 {w} 320 V{h} Z" fill="{GREEN}"/>\n'
          + f'<circle cx="300" cy="230" r="110" fill="{SKIN}" stroke="{O}" stroke-width="10"/>\n'
          + face(300, 236, 1.6))
    write("shell/dim", 64, 64, f'<rect x="0" y="0" width="64" height="64" fill="{O}" opacity="0.65"/>\n')


def panel_outline(w, h, r, sw=12, shadow=12):
    return (f'<rect x="{sw / 2:g}" y="{sw / 2:g}" width="{w - sw:g}" height="{h - sw - shadow:g}" rx="{r}" '
            f'fill="none" stroke="{O}" stroke-width="{sw}"/>\n')


# ---------------------------------------------------------------- daily rewards


TILE = {
    "today": (YELLOW, YELLOW_DEEP, "#fff3c4"),
    "collected": (GREEN, GREEN_DEEP, "#c8f7e1"),
    "locked": ("#aebfd6", "#8799b3", "#dde5ef"),
}


# Day tiles are drawn at the size the popup shows them. The label band holds the day's name; the panel below
# it the reward picture and, under that, one row: the lock or tick at the left, the amount in the middle.
DAY_TILE_H = 200
DAY_LABEL = 50


def day_tile(w, h, state):
    c, deep, pale = TILE[state]
    out = (f'<rect x="1" y="10" width="{w - 2}" height="{h - 10}" rx="32" fill="{O}"/>\n'
           f'<rect x="5" y="5" width="{w - 10}" height="{h - 18}" rx="28" fill="{c}"/>\n'
           f'<rect x="16" y="{DAY_LABEL + 8}" width="{w - 32}" height="{h - DAY_LABEL - 30}" rx="18" fill="{pale}"/>\n'
           f'<path d="M5 {DAY_LABEL} H{w - 5}" stroke="{deep}" stroke-width="5" opacity="0.6"/>\n'
           + shine(24, 14, w * 0.3 if w < 300 else 120, 10, 0.6)
           + f'<rect x="5" y="5" width="{w - 10}" height="{h - 18}" rx="28" fill="none" stroke="{O}" '
             f'stroke-width="8"/>\n')
    if state == "today":
        # in the panel's corners, clear of the name, the picture and the bottom row
        out += sparkle(30, 74, 10, WHITE, 3) + sparkle(w - 30, 160, 9, WHITE, 3)
    return out


def day_glow(w, h):
    return "".join(f'<rect x="{i * 6}" y="{i * 6}" width="{w - i * 12}" height="{h - i * 12}" '
                   f'rx="{44 - i * 4}" fill="#ffffff" opacity="{0.12 + i * 0.05:.2f}"/>\n' for i in range(5))


def coin(cx, cy, r, sw=None):
    sw = sw or max(4, r * 0.14)
    return (f'<circle cx="{cx:g}" cy="{cy + r * 0.1:g}" r="{r:g}" fill="{YELLOW_DEEP}" stroke="{O}" '
            f'stroke-width="{sw:g}"/>\n'
            f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{YELLOW}" stroke="{O}" stroke-width="{sw:g}"/>\n'
            f'<circle cx="{cx:g}" cy="{cy:g}" r="{r * 0.7:g}" fill="none" stroke="{YELLOW_DEEP}" '
            f'stroke-width="{sw * 0.8:g}"/>\n'
            f'<path d="{heart_path(cx, cy + r * 0.04, r * 0.8)}" fill="{YELLOW_DEEP}"/>\n'
            f'<path d="M{cx - r * 0.62:g} {cy - r * 0.2:g} A{r * 0.66:g} {r * 0.66:g} 0 0 1 {cx - r * 0.2:g} '
            f'{cy - r * 0.62:g}" fill="none" stroke="#ffffff" stroke-width="{sw:g}" stroke-linecap="round" '
            f'opacity="0.8"/>\n')


def flat_coin(cx, cy, rx, ry, sw=7):
    """A coin lying in a stack: an ellipse with a rim."""
    return (f'<path d="M{cx - rx:g} {cy:g} V{cy + ry * 0.9:g} A{rx:g} {ry:g} 0 0 0 {cx + rx:g} {cy + ry * 0.9:g} '
            f'V{cy:g} Z" fill="{YELLOW_DEEP}" stroke="{O}" stroke-width="{sw}" stroke-linejoin="round"/>\n'
            f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{YELLOW}" stroke="{O}" '
            f'stroke-width="{sw}"/>\n'
            f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx * 0.64:g}" ry="{ry * 0.6:g}" fill="none" '
            f'stroke="{YELLOW_DEEP}" stroke-width="5"/>\n')


def chest():
    coins = "".join(coin(x, y, 26, 6) for x, y in [(96, 96), (224, 92), (130, 74), (190, 70), (160, 92),
                                                     (112, 110), (208, 112), (160, 60)])
    return (
        # lid, open behind the heap
        f'<path d="M44 112 L60 40 Q64 22 84 22 H236 Q256 22 260 40 L276 112 Z" fill="{BROWN}" stroke="{O}" '
        f'stroke-width="10" stroke-linejoin="round"/>\n'
        f'<path d="M66 102 L78 46 Q80 38 90 38 H230 Q240 38 242 46 L254 102 Z" fill="{BROWN_DEEP}"/>\n'
        + coins
        # box
        + f'<rect x="26" y="112" width="268" height="132" rx="22" fill="{BROWN}" stroke="{O}" stroke-width="10"/>\n'
          f'<rect x="26" y="112" width="268" height="36" rx="14" fill="{BROWN_DEEP}" stroke="{O}" '
          f'stroke-width="10"/>\n'
          f'<rect x="62" y="112" width="30" height="132" fill="{YELLOW}" stroke="{O}" stroke-width="8"/>\n'
          f'<rect x="228" y="112" width="30" height="132" fill="{YELLOW}" stroke="{O}" stroke-width="8"/>\n'
          f'<rect x="136" y="132" width="48" height="58" rx="12" fill="{YELLOW}" stroke="{O}" stroke-width="8"/>\n'
          f'<circle cx="160" cy="156" r="8" fill="{O}"/>\n<rect x="156" y="158" width="8" height="18" rx="3" '
          f'fill="{O}"/>\n'
        + shine(106, 196, 110, 12, 0.35)
        + sparkle(36, 44, 22, WHITE) + sparkle(288, 30, 18, WHITE) + sparkle(292, 176, 14, WHITE))


def tick(cx, cy, r):
    return (f'<circle cx="{cx}" cy="{cy + 4}" r="{r}" fill="{O}"/>\n'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{GREEN}" stroke="{O}" stroke-width="8"/>\n'
            + outlined(f"M{cx - r * 0.42:g} {cy + r * 0.02:g} L{cx - r * 0.1:g} {cy + r * 0.34:g} "
                       f"L{cx + r * 0.46:g} {cy - r * 0.3:g}", WHITE, 10))


def build_rewards():
    for state in TILE:
        write(f"shell/day_tile_{state}", 168, DAY_TILE_H, day_tile(168, DAY_TILE_H, state))
        write(f"shell/day_tile_big_{state}", 560, DAY_TILE_H, day_tile(560, DAY_TILE_H, state))
    write("shell/day_glow_wide", 566, 220, day_glow(566, 220))
    rings = "".join(f'<rect x="{i * 12}" y="{i * 12}" width="{280 - i * 24}" height="{340 - i * 24}" '
                    f'rx="{70 - i * 6}" fill="#ffffff" opacity="{0.12 + i * 0.05:.2f}"/>\n' for i in range(5))
    write("shell/day_glow", 280, 340, rings)
    write("shell/check", 110, 110, tick(55, 51, 46))
    write("shell/lock", 100, 120,
          f'<path d="M28 56 V36 Q28 12 50 12 Q72 12 72 36 V56" fill="none" stroke="{O}" stroke-width="24" '
          f'stroke-linecap="round"/>\n'
          f'<path d="M28 56 V36 Q28 12 50 12 Q72 12 72 36 V56" fill="none" stroke="{GREY}" stroke-width="10" '
          f'stroke-linecap="round"/>\n'
          f'<rect x="10" y="50" width="80" height="64" rx="16" fill="{O}"/>\n'
          f'<rect x="10" y="46" width="80" height="64" rx="16" fill="{YELLOW}" stroke="{O}" stroke-width="8"/>\n'
          f'<circle cx="50" cy="72" r="9" fill="{O}"/>\n<rect x="46" y="74" width="8" height="20" rx="3" '
          f'fill="{O}"/>\n' + shine(20, 56, 28, 8, 0.7))
    write("shell/coin", 120, 120, coin(60, 56, 50, 8))
    stack = ""
    for i, (x, y) in enumerate([(66, 136), (66, 116), (66, 96), (66, 76), (118, 138), (118, 118)]):
        stack += flat_coin(x, y, 50, 18)
    write("shell/coin_stack", 180, 180, stack + coin(128, 76, 36, 7) + sparkle(28, 34, 18, WHITE))
    write("shell/chest", 320, 260, chest())
    write("shell/coins_holder", 420, 130,
          f'<rect x="50" y="24" width="362" height="90" rx="45" fill="{O}"/>\n'
          f'<rect x="50" y="18" width="362" height="90" rx="45" fill="#ffffff" stroke="{O}" stroke-width="10"/>\n'
          + coin(62, 62, 54, 8))


# ---------------------------------------------------------------- rate prompt


def build_rate():
    for name, fill, inner in (("empty", GREY_PALE, None), ("full", YELLOW, YELLOW_PALE)):
        body = (f'<polygon points="{star_points(80, 90, 72, 34)}" fill="{O}" stroke="{O}" stroke-width="12" '
                f'stroke-linejoin="round"/>\n'
                f'<polygon points="{star_points(80, 84, 72, 34)}" fill="{fill}" stroke="{O}" stroke-width="12" '
                f'stroke-linejoin="round"/>\n')
        if inner:
            body += f'<polygon points="{star_points(74, 78, 38, 18)}" fill="{inner}" opacity="0.9"/>\n'
        else:
            body += f'<polygon points="{star_points(80, 86, 40, 19)}" fill="{GREY}" opacity="0.5"/>\n'
        write(f"shell/rate_star_{name}", 160, 160, body)
    write("shell/heart_thanks", 300, 270,
          f'<path d="{heart_path(150, 148, 236)}" fill="{O}" transform="translate(0,8)"/>\n'
          f'<path d="{heart_path(150, 148, 236)}" fill="{RED}" stroke="{O}" stroke-width="12" '
          f'stroke-linejoin="round"/>\n'
          f'<path d="M66 96 Q72 72 100 66" fill="none" stroke="{PINK_PALE}" stroke-width="14" '
          f'stroke-linecap="round"/>\n'
          + face(150, 128, 1.15, "grin")
          + sparkle(34, 40, 24, YELLOW) + sparkle(270, 52, 18, YELLOW) + sparkle(272, 228, 14, YELLOW))


def build():
    build_buttons()
    build_curtain()
    build_spinner()
    build_popups()
    build_rewards()
    build_rate()
