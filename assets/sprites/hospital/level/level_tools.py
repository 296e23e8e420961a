"""The twelve treatment tools, 240 x 240 each, standing upright on the shelf.

Long thin tools lean 40 degrees so their working end points up-left, away from the finger that drags them.
"""
import math

from level_kit import circle, edged, ellipse, f1, line, path, put, radial, rect, rotate_point, rotated
from svgkit import (BLUE, BLUE_DEEP, BLUE_PALE, CREAM, CROSS, GREEN, GREEN_DEEP, GREY, GREY_DEEP, GREY_PALE,
                    MINT, MINT_DEEP, MINT_PALE, O, ORANGE, ORANGE_DEEP, PINK, PINK_PALE, PURPLE, PURPLE_DEEP,
                    PURPLE_PALE, RED, RED_DEEP, WHITE, YELLOW, YELLOW_DEEP, YELLOW_PALE, face, plus, shine, sparkle)

SIZE = 240
LEAN = -40  # degrees, about the tool's centre
SW = 8


def lean(body, point):
    """Leans an upright drawing and returns it with its working point moved the same way."""
    return rotated(body, LEAN, 120, 120), rotate_point(point[0], point[1], LEAN, 120, 120)


def sponge():
    holes = [(70, 138, 9, 7), (112, 124, 7, 6), (150, 146, 11, 8), (92, 172, 8, 6), (176, 118, 6, 5),
             (136, 184, 7, 5), (60, 184, 6, 5), (182, 180, 7, 6)]
    body = (rect(30, 50, 180, 62, 24, GREEN, SW)
            + "".join(line(f"M{x} 64 l10 24", GREEN_DEEP, 5) for x in range(52, 200, 22))
            + rect(30, 92, 180, 124, 28, YELLOW, SW)
            + rect(38, 186, 164, 24, 12, YELLOW_DEEP, 0, ' opacity="0.45"')
            + "".join(ellipse(x, y, rx, ry, YELLOW_DEEP, 0) for x, y, rx, ry in holes)
            + shine(46, 104, 90, 12, 0.65)
            + rect(30, 92, 180, 124, 28, "none", SW))
    bubbles = circle(38, 46, 16, BLUE_PALE, 5, ' fill-opacity="0.85"') + circle(196, 36, 12, BLUE_PALE, 5)
    return rotated(body, -6, 120, 130) + bubbles + sparkle(206, 84, 14, WHITE, 4), (120, 150)


def soap():
    bubbles = ""
    for cx, cy, r in ((64, 74, 24), (108, 44, 17), (156, 64, 28), (200, 40, 13)):
        bubbles += (circle(cx, cy, r, BLUE_PALE, 5, ' fill-opacity="0.8"')
                    + line(f"M{f1(cx - r * 0.55)} {f1(cy - r * 0.05)} Q{f1(cx - r * 0.5)} {f1(cy - r * 0.55)} "
                           f"{f1(cx - r * 0.05)} {f1(cy - r * 0.62)}", WHITE, max(4, r * 0.22)))
    bar = (rect(26, 104, 188, 110, 44, PINK, SW)
           + rect(40, 110, 160, 68, 32, PINK_PALE, 0)
           + rect(70, 124, 100, 40, 20, "none", 0, f' stroke="{PINK}" stroke-width="7"')
           + plus(120, 144, 22, PINK, 0)
           + shine(58, 118, 60, 10, 0.75)
           + rect(26, 104, 188, 110, 44, "none", SW))
    return bar + bubbles, (120, 160)


def spray():
    body = (path("M98 104 H146 Q178 110 180 142 V204 Q180 226 158 226 H86 Q64 226 64 204 V142 Q66 110 98 104 Z",
                 BLUE, SW)
            + path("M70 196 Q72 220 90 220 H154 Q172 220 174 196 Z", BLUE_DEEP, 0, ' opacity="0.5"')
            + rect(80, 138, 84, 66, 16, WHITE, 6)
            + plus(122, 171, 42, CROSS, 4)
            + shine(72, 126, 9, 60, 0.6)
            + rect(100, 82, 44, 26, 6, GREY, SW))
    head = (rect(34, 46, 70, 26, 9, ORANGE_DEEP, SW)
            + rect(22, 42, 22, 34, 7, GREY, SW)
            + path("M104 90 Q80 92 76 112 Q74 128 86 128 Q94 128 96 116 Q100 104 114 100 Z", ORANGE, SW)
            + path("M88 90 V64 Q88 38 114 38 H150 Q174 38 174 62 V76 Q174 92 158 92 Z", ORANGE, SW)
            + shine(100, 48, 50, 10, 0.6))
    return body + head, (20, 59)


def tweezers():
    arm = ("M111 212 Q82 122 114 26", "M129 212 Q158 122 126 26")
    body = ""
    for d in arm:
        body += edged(d, GREY_PALE, 16, 7)
    body += (line("M106 200 Q84 124 112 40", WHITE, 5, 0.8)
             + "".join(line(f"M{x1} {y} l{dx} 0", GREY_DEEP, 4) for x1, y, dx in
                       ((92, 118, 10), (90, 132, 10), (90, 146, 10), (138, 118, 10), (140, 132, 10),
                        (140, 146, 10)))
             + circle(120, 210, 18, BLUE, 7)
             + circle(114, 204, 5, WHITE, 0, ' opacity="0.8"'))
    return lean(body, (120, 18))


def cream():
    body = (rect(104, 38, 32, 32, 6, GREY_PALE, SW)
            + path("M66 206 L76 100 Q80 74 106 68 H134 Q160 74 164 100 L174 206 Z", WHITE, SW)
            + path("M74 124 H166 L170 172 H70 Z", MINT, 0)
            + plus(120, 148, 36, WHITE, 5)
            + line("M74 124 H166 M70 172 H170", O, 5)
            + shine(84, 88, 10, 30, 0.7)
            + path("M66 206 L76 100 Q80 74 106 68 H134 Q160 74 164 100 L174 206 Z", "none", SW)
            + rect(58, 198, 124, 26, 6, GREY, SW)
            + "".join(line(f"M{x} 204 V218", GREY_DEEP, 4) for x in range(74, 180, 14))
            + path("M100 38 Q96 20 112 18 Q114 6 126 10 Q138 12 136 22 Q148 26 142 38 Z", CREAM, 6))
    return lean(body, (120, 14))


def laser():
    glow = radial("laserGlow", [(0, "#ffffff", 1), (35, PINK, 0.9), (100, RED, 0)])
    body = (rect(90, 64, 60, 160, 30, PURPLE, SW)
            + rect(98, 190, 44, 24, 10, PURPLE_DEEP, 0, ' opacity="0.6"')
            + rect(86, 176, 68, 16, 6, GREY, 6)
            + path("M94 72 L108 38 H132 L146 72 Z", GREY_PALE, SW)
            + rect(108, 90, 24, 14, 7, RED, 5)
            + face(120, 134, 0.5)
            + shine(98, 84, 8, 74, 0.5)
            + circle(120, 30, 34, "url(#laserGlow)", 0)
            + circle(120, 32, 11, PINK_PALE, 5)
            + circle(117, 29, 3.5, WHITE, 0))
    art, point = lean(body, (120, 30))
    return glow + art, point


def ice_pack():
    bag = "M82 96 Q34 112 32 162 Q30 222 120 222 Q210 222 208 162 Q206 112 158 96 Z"
    flake = ""
    for a in (0, 60, 120):
        dx, dy = 36 * math.sin(math.radians(a)), 36 * math.cos(math.radians(a))
        flake += f"M{f1(120 - dx)} {f1(166 - dy)} L{f1(120 + dx)} {f1(166 + dy)} "
    body = (path(bag, BLUE, SW)
            + path("M44 180 Q52 214 120 214 Q188 214 196 180 Q160 200 120 200 Q80 200 44 180 Z", BLUE_DEEP, 0,
                   ' opacity="0.45"')
            + edged(flake.strip(), WHITE, 8, 5)
            + shine(52, 124, 12, 40, 0.55)
            + path("M84 98 Q120 112 156 98 L148 74 H92 Z", BLUE_DEEP, SW)
            + rect(82, 30, 76, 48, 12, GREY_PALE, SW)
            + "".join(line(f"M{x} 42 V66", GREY, 5) for x in range(96, 150, 12))
            + rect(92, 20, 56, 16, 6, GREY, 6)
            + sparkle(204, 72, 16, WHITE, 4) + sparkle(30, 86, 11, WHITE, 4))
    return body, (120, 166)


def dryer():
    body = (path("M146 124 L174 220 Q178 232 164 234 L146 236 Q134 236 132 224 L114 128 Z", PURPLE_DEEP, SW)
            + rect(140, 150, 18, 28, 6, YELLOW, 5)
            + path("M166 232 Q180 236 190 228 Q204 214 222 222", "none", 0,
                   f' stroke="{O}" stroke-width="7" stroke-linecap="round"')
            + rect(40, 60, 150, 72, 28, PURPLE, SW)
            + circle(170, 96, 54, PURPLE, SW)
            + circle(170, 96, 30, PURPLE_PALE, 6)
            + line("M156 86 H184 M152 96 H188 M156 106 H184", PURPLE_DEEP, 5)
            + shine(64, 70, 70, 11, 0.6)
            + rect(18, 54, 34, 84, 12, GREY, SW)
            + ellipse(24, 96, 5, 28, GREY_DEEP, 0))
    return body, (14, 96)


def cotton_swab():
    tip = "M120 {y0} Q146 {y0} 144 {y1} Q144 {y2} 120 {y3} Q96 {y2} 96 {y1} Q94 {y0} 120 {y0} Z"
    body = (rect(111, 46, 18, 156, 9, BLUE_PALE, 7)
            + line("M116 60 V186", WHITE, 4, 0.8))
    for y0 in (12, 168):
        d = tip.format(y0=y0, y1=y0 + 28, y2=y0 + 52, y3=y0 + 62)
        body += (path(d, WHITE, SW)
                 + line(f"M106 {y0 + 22} q6 -6 12 0 M118 {y0 + 40} q6 -6 12 0", GREY, 3))
    return lean(body, (120, 14))


def towel():
    def folded(x, y, w, h, colour, deep, pale):
        dots = "".join(circle(x + w * fx, y + h * fy, 3, deep, 0, ' opacity="0.5"') for fx, fy in
                       ((0.2, 0.35), (0.34, 0.62), (0.48, 0.3), (0.6, 0.66), (0.28, 0.82), (0.52, 0.84)))
        return (rect(x, y, w, h, h / 2.4, colour, SW)
                + rect(x + 10, y + 8, w * 0.45, h * 0.3, h * 0.15, pale, 0, ' opacity="0.8"')
                + dots
                + "".join(rect(x + w - dx, y + 4, 9, h - 8, 0, WHITE, 0, ' opacity="0.8"') for dx in (44, 28))
                + line(f"M{x + 26} {y + 8} Q{x + 12} {y + h / 2} {x + 26} {y + h - 8}", deep, 5)
                + rect(x, y, w, h, h / 2.4, "none", SW))
    body = (folded(24, 148, 192, 70, MINT, MINT_DEEP, MINT_PALE)
            + folded(40, 86, 170, 66, PINK, RED_DEEP, PINK_PALE)
            + sparkle(206, 52, 15, WHITE, 4) + sparkle(36, 66, 10, YELLOW, 3))
    return body, (120, 150)


def stethoscope():
    body = (edged("M84 26 Q70 60 94 92 L120 114 M156 26 Q170 60 146 92 L120 114", GREY_PALE, 8, 5)
            + circle(84, 24, 9, O, 0) + circle(156, 24, 9, O, 0)
            + edged("M120 114 C120 180 150 222 190 200 C220 182 212 134 180 134 C142 134 138 178 106 178",
                    RED, 14, 6)
            + line("M126 136 C126 176 146 206 182 194", PINK_PALE, 4, 0.8)
            + circle(120, 114, 10, GREY, 6)
            + rect(98, 168, 14, 20, 4, GREY, 6)
            + circle(70, 178, 36, GREY, SW)
            + circle(70, 178, 22, GREY_PALE, 6)
            + circle(63, 171, 6, WHITE, 0, ' opacity="0.9"'))
    return body, (70, 178)


def lollipop():
    pts = []
    for i in range(0, 181):
        t = i / 180.0
        a = t * 4.2 * math.pi
        r = 6 + 54 * t
        pts.append(f"{f1(120 + r * math.cos(a))} {f1(88 + r * math.sin(a))}")
    spiral = "M" + " L".join(pts)
    body = (rect(112, 130, 16, 100, 8, WHITE, 7)
            + circle(120, 88, 70, YELLOW_PALE, 0)
            + line(spiral, RED, 15)
            + circle(120, 88, 70, "none", SW)
            + line("M76 56 Q90 34 116 28", WHITE, 9, 0.8)
            + path("M120 160 L92 146 Q84 160 92 174 Z M120 160 L148 146 Q156 160 148 174 Z", BLUE, 6)
            + circle(120, 160, 9, BLUE_DEEP, 5)
            + sparkle(200, 30, 14, YELLOW, 4))
    return body, (120, 88)


TOOLS = [
    ("sponge", sponge, "dirt", "scrubs the mud off; working point = middle of the sponge face"),
    ("soap", soap, "grime", "lathers the grey hand grime; working point = middle of the soap bar"),
    ("spray", spray, "scrape", "disinfectant spray bottle, sprays the graze; working point = nozzle tip"),
    ("tweezers", tweezers, "splinter", "pulls the splinter; working point = closed tips"),
    ("cream", cream, "rash", "cream tube, rubs on the rash; working point = cream on the open nozzle"),
    ("laser", laser, "germ", "friendly laser pen, zaps the germ; working point = glowing tip"),
    ("ice_pack", ice_pack, "bruise", "cools the bruise; working point = middle of the bag"),
    ("dryer", dryer, "wet", "hair dryer, dries the water drops; working point = nozzle mouth"),
    ("cotton_swab", cotton_swab, "scratch", "dabs the scratch; working point = upper cotton tip"),
    ("towel", towel, "sweat", "wipes the sweat; working point = middle of the towel"),
    ("stethoscope", stethoscope, "heartbeat", "listens to the heart; working point = chest piece"),
    ("lollipop", lollipop, "tear", "cheers up the tear; working point = middle of the candy"),
]


def build():
    for name, fn, spot, use in TOOLS:
        body, point = fn()
        point = (round(point[0]), round(point[1]))
        put(f"tool_{name}", SIZE, SIZE, body, "tools", f"{use} (spot_{spot})", point)
