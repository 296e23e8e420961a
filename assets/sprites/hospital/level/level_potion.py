"""The magic potion panel: eight potion bottles, each its own colour and shape so a child can match a bottle to
its slot without reading; the blender with its white liquid layers (the game tints them with the poured
colour); a mission slot and its tick; the automatic-brew button with its video badge; the brewed potion; and
the potion tool in its locked and earned looks.
"""
from level_kit import circle, edged, ellipse, line, path, put, rect
from svgkit import (BLUE, BLUE_DEEP, BROWN, BROWN_DEEP, CREAM, GREEN, GREEN_DEEP, GREY, GREY_DEEP, GREY_PALE,
                    MINT, MINT_DEEP, O, ORANGE, ORANGE_DEEP, PINK, PURPLE, PURPLE_DEEP, PURPLE_PALE, RED, RED_DEEP,
                    WHITE, YELLOW, YELLOW_DEEP, shine, sparkle, star)

BOTTLE_W, BOTTLE_H = 200, 260
SW = 8

# Potion colours by potion index; the panel's stream particles use the same values.
POTIONS = [
    ("red", RED, RED_DEEP),
    ("orange", ORANGE, ORANGE_DEEP),
    ("yellow", YELLOW, YELLOW_DEEP),
    ("green", GREEN, GREEN_DEEP),
    ("blue", BLUE, BLUE_DEEP),
    ("purple", PURPLE, PURPLE_DEEP),
    ("pink", PINK, RED_DEEP),
    ("brown", BROWN, BROWN_DEEP),
]


def cork(cx, top, w):
    return rect(cx - w / 2, top, w, 34, 8, BROWN, SW) + line(f"M{cx - w / 2 + 8} {top + 12} h{w - 16}", BROWN_DEEP, 4)


def round_flask(c, d):
    """0: a round flask with a long neck."""
    return (rect(80, 40, 40, 80, 10, GREY_PALE, SW) + circle(100, 170, 72, c, SW)
            + path("M44 170 Q100 200 156 170 A56 56 0 0 1 44 170 Z", d, 0, ' opacity="0.5"')
            + cork(100, 14, 52) + shine(60, 126, 34, 16, 0.7))


def tall_bottle(c, d):
    """1: a tall bottle with square shoulders."""
    return (rect(84, 40, 32, 44, 8, GREY_PALE, SW) + rect(50, 80, 100, 166, 22, c, SW)
            + rect(58, 196, 84, 40, 14, d, 0, ' opacity="0.45"') + cork(100, 14, 44) + shine(62, 96, 16, 90, 0.7))


def square_jar(c, d):
    """2: a wide square jar."""
    return (rect(36, 84, 128, 160, 18, c, SW) + rect(28, 60, 144, 34, 10, GREY_PALE, SW)
            + rect(44, 190, 112, 44, 12, d, 0, ' opacity="0.45"') + rect(60, 30, 80, 34, 8, BROWN, SW)
            + shine(50, 104, 22, 70, 0.7))


def heart_bottle(c, d):
    """3: a heart-shaped bottle."""
    heart = "M100 246 C30 196 22 150 40 118 C58 88 92 92 100 120 C108 92 142 88 160 118 C178 150 170 196 100 246 Z"
    return (rect(84, 44, 32, 60, 8, GREY_PALE, SW) + path(heart, c, SW)
            + path("M62 190 Q100 214 138 190 Q122 222 100 236 Q78 222 62 190 Z", d, 0, ' opacity="0.5"')
            + cork(100, 18, 44) + shine(50, 124, 26, 14, 0.7))


def cone_flask(c, d):
    """4: a cone flask, wide at the bottom."""
    return (rect(80, 40, 40, 60, 8, GREY_PALE, SW) + path("M80 96 L120 96 L176 238 Q178 248 166 248 L34 248 "
                                                          "Q22 248 24 238 Z", c, SW)
            + path("M46 196 L154 196 L170 240 L30 240 Z", d, 0, ' opacity="0.45"') + cork(100, 14, 52)
            + shine(70, 130, 14, 60, 0.7))


def star_bottle(c, d):
    """5: a round bottle with a star stopper."""
    return (rect(84, 70, 32, 40, 8, GREY_PALE, SW) + ellipse(100, 180, 70, 66, c, SW)
            + ellipse(100, 214, 52, 22, d, 0, ' opacity="0.5"') + star(100, 42, 34, YELLOW, SW)
            + shine(56, 140, 30, 14, 0.7))


def test_tube(c, d):
    """6: a thin test tube in a little stand."""
    return (rect(70, 30, 60, 214, 30, GREY_PALE, SW) + path("M74 110 L126 110 L126 214 A26 26 0 0 1 74 214 Z", c, 0)
            + path("M74 190 L126 190 L126 214 A26 26 0 0 1 74 214 Z", d, 0, ' opacity="0.5"')
            + rect(70, 30, 60, 214, 30, "none", SW) + rect(56, 20, 88, 24, 10, PURPLE_DEEP, SW)
            + shine(82, 120, 10, 80, 0.8))


def diamond_bottle(c, d):
    """7: a diamond-shaped bottle."""
    return (rect(84, 40, 32, 50, 8, GREY_PALE, SW) + path("M100 84 L176 164 L100 248 L24 164 Z", c, SW)
            + path("M48 190 L152 190 L100 248 Z", d, 0, ' opacity="0.45"') + cork(100, 14, 44)
            + shine(70, 130, 20, 14, 0.7))


SHAPES = [round_flask, tall_bottle, square_jar, heart_bottle, cone_flask, star_bottle, test_tube, diamond_bottle]


def blender():
    """The glass jar over its base; the liquid pictures sit inside the glass, behind this one."""
    glass = path("M60 60 L360 60 L330 400 Q326 420 306 420 L114 420 Q94 420 90 400 Z", "#dff4ff", SW,
                 ' fill-opacity="0.35"')
    body = glass + rect(40, 30, 340, 44, 16, GREY, SW) + rect(180, 6, 60, 30, 10, GREY_DEEP, SW)
    body += line("M96 110 L118 380", WHITE, 14, 0.6) + line("M130 110 L140 200", WHITE, 8, 0.5)
    body += rect(60, 420, 300, 90, 28, RED, SW) + circle(210, 465, 24, WHITE, 6) + circle(210, 465, 9, RED_DEEP, 0)
    body += circle(120, 465, 12, YELLOW, 5) + circle(300, 465, 12, GREEN, 5)
    return body


def liquid(layer):
    """White, so the game's tint is the potion's colour: the body, its bubbles, its bright surface."""
    if layer == 1:
        return path("M76 200 Q210 170 344 200 L330 400 Q326 412 306 412 L114 412 Q94 412 90 400 Z", WHITE, 0)
    if layer == 2:
        return "".join(circle(x, y, r, WHITE, 0, ' opacity="0.8"') for x, y, r in
                       [(150, 330, 16), (250, 360, 12), (200, 280, 10), (290, 300, 14), (130, 240, 8)])
    return ellipse(210, 196, 132, 20, WHITE, 0, ' opacity="0.9"')


def slot():
    return rect(10, 10, 180, 220, 40, CREAM, SW) + rect(24, 184, 152, 30, 15, GREY_PALE, 0)


def tick():
    return circle(50, 50, 42, GREEN, SW) + edged("M28 52 L44 68 L74 34", WHITE, 14, 0)


def auto_button():
    """A magic wand over a little cauldron: 'brew it for me'."""
    body = circle(110, 110, 100, PURPLE, SW) + circle(110, 110, 78, PURPLE_PALE, 0, ' opacity="0.5"')
    body += path("M50 120 L170 120 L160 176 Q156 190 140 190 L80 190 Q64 190 60 176 Z", GREY_DEEP, SW)
    body += ellipse(110, 122, 62, 14, GREEN, 6)
    body += edged("M70 100 L150 40", BROWN, 14, 6) + star(156, 36, 22, YELLOW, 6)
    return body + sparkle(60, 60, 12, WHITE, 4) + sparkle(176, 90, 10, WHITE, 4)


def video_badge():
    return circle(45, 45, 38, RED, SW) + path("M34 26 L64 45 L34 64 Z", WHITE, 0)


def stream_drop():
    """White, so each bottle's stream takes its potion's colour."""
    return path("M30 6 Q52 40 52 58 A22 22 0 0 1 8 58 Q8 40 30 6 Z", WHITE, 0) + circle(22, 54, 6, GREY_PALE, 0)


def ready_potion():
    """The brewed medicine, glowing."""
    body = circle(170, 180, 152, YELLOW, 0, ' opacity="0.35"')
    body += rect(146, 40, 48, 80, 10, GREY_PALE, SW) + circle(170, 220, 100, MINT, SW)
    body += path("M86 240 Q170 290 254 240 A84 84 0 0 1 86 240 Z", MINT_DEEP, 0, ' opacity="0.5"')
    body += cork(170, 12, 60) + shine(110, 150, 44, 20, 0.7)
    body += sparkle(70, 90, 18, WHITE, 5) + sparkle(280, 110, 14, WHITE, 5) + sparkle(270, 320, 16, WHITE, 5)
    return body


def tool_locked():
    """The shelf picture until the potion is brewed: an empty grey flask behind a padlock."""
    body = rect(100, 36, 40, 60, 8, GREY_PALE, SW) + circle(120, 150, 70, GREY, SW)
    body += path("M76 120 Q120 96 164 120", GREY_DEEP, 0, ' opacity="0.4"')
    body += rect(150, 150, 70, 58, 12, YELLOW, SW) + path("M162 150 L162 130 A23 23 0 0 1 208 130 L208 150",
                                                          "none", SW)
    return body + circle(185, 176, 8, O, 0)


def tool_potion():
    """The earned medicine: a spoon with the brewed potion, held to the patient's mouth."""
    body = edged("M60 200 L150 110", GREY_DEEP, 22, 6) + ellipse(168, 92, 52, 38, GREY_PALE, SW,
                                                                ' transform="rotate(-40,168,92)"')
    body += ellipse(168, 92, 38, 24, MINT, 0, ' transform="rotate(-40,168,92)"')
    return body + shine(150, 72, 22, 10, 0.8) + sparkle(206, 44, 12, WHITE, 4)


def build():
    for i, (name, colour, deep) in enumerate(POTIONS):
        put(f"potion_bottle_{i}", BOTTLE_W, BOTTLE_H, SHAPES[i](colour, deep), "potion",
            f"potion {i}, {name} ({SHAPES[i].__doc__.split(': ')[1].rstrip('.')})")
    put("potion_blender", 420, 520, blender(), "potion", "the blender: a glass jar on its base; the jar is see-through")
    for k in (1, 2, 3):
        put(f"potion_liquid_{k}", 420, 520, liquid(k), "potion",
            f"liquid layer {k} inside the jar (body, bubbles, surface), white: tinted by the game")
    put("potion_slot", 200, 240, slot(), "potion", "a mission slot's card; the wanted bottle stands on it")
    put("potion_tick", 100, 100, tick(), "potion", "the tick on a mission slot whose potion was poured")
    put("potion_auto", 220, 220, auto_button(), "potion", "the automatic-brew button")
    put("potion_video_badge", 90, 90, video_badge(), "potion", "the video badge on the automatic-brew button")
    put("potion_drop", 60, 84, stream_drop(), "potion", "a drop of a bottle's stream, white: tinted by the game")
    put("potion_ready", 340, 340, ready_potion(), "potion", "the brewed potion, shown where the blender stood")
    put("tool_potion_locked", 240, 240, tool_locked(), "tools", "the potion tool until the potion is brewed",
        (120, 150))
    put("tool_potion", 240, 240, tool_potion(), "tools", "the potion spoon, given to the patient's mouth", (168, 92))
