"""The dentist's tools, each 200 x 200 with the working end toward the lower left (where the collider sits)."""
from svgkit import (BLUE, BLUE_DEEP, GREEN, GREY, GREY_DEEP, MINT, MINT_DEEP, O, ORANGE, PINK, PURPLE, WHITE, YELLOW,
                    outlined)


def handle(colour, x1=150, y1=40, x2=70, y2=130, w=30):
    return outlined(f"M{x1} {y1} L{x2} {y2}", colour, w)


def toothbrush():
    bristles = "".join(f'<rect x="{22 + i * 12}" y="{120 + (i % 2) * 4}" width="9" height="34" rx="4" fill="{WHITE}" '
                       f'stroke="{O}" stroke-width="3" transform="rotate(-42 60 140)"/>\n' for i in range(6))
    return handle(BLUE) + bristles + f'<circle cx="158" cy="34" r="14" fill="{BLUE_DEEP}" stroke="{O}" stroke-width="6"/>\n'


def rinse():
    return (f'<rect x="90" y="30" width="70" height="120" rx="22" fill="{BLUE}" stroke="{O}" stroke-width="8" '
            'transform="rotate(35 125 90)"/>\n' + outlined("M92 128 L48 168", GREY, 16)
            + f'<circle cx="36" cy="178" r="10" fill="{BLUE}" stroke="{O}" stroke-width="4"/>\n')


def scraper():
    return handle(PURPLE) + outlined("M70 130 L44 150 Q30 170 48 176", GREY, 12)


def drill():
    return (f'<rect x="70" y="40" width="110" height="56" rx="26" fill="{WHITE}" stroke="{O}" stroke-width="8" '
            'transform="rotate(40 125 68)"/>\n' + outlined("M84 110 L52 150", GREY_DEEP, 14)
            + f'<circle cx="44" cy="160" r="13" fill="{YELLOW}" stroke="{O}" stroke-width="5"/>\n'
            + f'<circle cx="150" cy="60" r="10" fill="{MINT}"/>\n')


def polisher():
    return handle(ORANGE) + (f'<circle cx="56" cy="146" r="30" fill="{PINK}" stroke="{O}" stroke-width="8"/>\n'
                             f'<circle cx="56" cy="146" r="12" fill="{WHITE}"/>\n')


def gel():
    return (f'<rect x="70" y="30" width="80" height="120" rx="16" fill="{GREEN}" stroke="{O}" stroke-width="8" '
            'transform="rotate(40 110 90)"/>\n'
            + f'<path d="M70 130 L44 160 L58 172 L84 142 Z" fill="{WHITE}" stroke="{O}" stroke-width="6"/>\n'
            + f'<ellipse cx="36" cy="178" rx="14" ry="9" fill="{GREEN}"/>\n')


def germ_spray():
    return (f'<rect x="80" y="50" width="80" height="120" rx="20" fill="{MINT}" stroke="{O}" stroke-width="8"/>\n'
            f'<rect x="100" y="24" width="40" height="34" rx="8" fill="{MINT_DEEP}" stroke="{O}" stroke-width="6"/>\n'
            + outlined("M100 40 L50 60", GREY, 10)
            + "".join(f'<circle cx="{x}" cy="{y}" r="6" fill="{BLUE}" opacity="0.8"/>\n'
                      for x, y in ((30, 60), (24, 80), (36, 96))))


def water_sucker():
    return (outlined("M170 180 Q150 100 90 70", GREY_DEEP, 22)
            + f'<rect x="40" y="30" width="70" height="60" rx="20" fill="{BLUE_DEEP}" stroke="{O}" stroke-width="8" '
            'transform="rotate(-30 75 60)"/>\n'
            + f'<circle cx="40" cy="44" r="16" fill="{WHITE}" stroke="{O}" stroke-width="6"/>\n')


def mirror():
    return handle(GREY) + (f'<circle cx="56" cy="146" r="38" fill="#d9f6ff" stroke="{O}" stroke-width="8"/>\n'
                           f'<path d="M40 130 Q52 118 66 124" fill="none" stroke="{WHITE}" stroke-width="8" '
                           'stroke-linecap="round"/>\n')


def xray():
    """The tooth camera: an arm, a head and a cone that looks at one tooth."""
    return (outlined("M180 30 L130 80", GREY_DEEP, 16)
            + f'<rect x="70" y="50" width="90" height="70" rx="18" fill="{YELLOW}" stroke="{O}" stroke-width="8" '
            'transform="rotate(45 115 85)"/>\n'
            + f'<path d="M92 108 L40 150 L62 176 L114 130 Z" fill="{GREY}" stroke="{O}" stroke-width="7" '
            'stroke-linejoin="round"/>\n'
            + f'<circle cx="48" cy="166" r="14" fill="{BLUE}" stroke="{O}" stroke-width="5"/>\n'
            + f'<circle cx="128" cy="70" r="9" fill="{WHITE}"/>\n')


def germ_kit():
    """The germ kit: a box that opens the close-up of the mouth with the floss and the germ lens."""
    return (f'<rect x="30" y="60" width="140" height="110" rx="22" fill="{MINT}" stroke="{O}" stroke-width="8"/>\n'
            f'<rect x="70" y="34" width="60" height="34" rx="12" fill="none" stroke="{O}" stroke-width="8"/>\n'
            f'<circle cx="100" cy="116" r="30" fill="{GREEN}" stroke="{O}" stroke-width="6"/>\n'
            + "".join(f'<path d="M{100 + dx} {116 + dy} l{dx // 2} {dy // 2}" stroke="{O}" stroke-width="6" '
                      'stroke-linecap="round"/>\n' for dx, dy in ((30, 0), (-30, 0), (0, 30), (0, -30)))
            + f'<circle cx="90" cy="108" r="6" fill="{WHITE}"/><circle cx="110" cy="108" r="6" fill="{WHITE}"/>\n')


def floss():
    """A floss holder: a handle and a string between two prongs, the string toward the lower left."""
    return (handle(PINK)
            + f'<path d="M70 130 L40 120 M70 130 L60 164" stroke="{O}" stroke-width="12" stroke-linecap="round"/>\n'
            + f'<path d="M40 120 L60 164" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>\n')


def germ_lens():
    """A magnifying glass that finds the germs hiding on the tongue."""
    return (outlined("M150 150 L110 110", ORANGE, 22)
            + f'<circle cx="80" cy="80" r="52" fill="{BLUE}" fill-opacity="0.35" stroke="{O}" stroke-width="12"/>\n'
            + f'<circle cx="80" cy="80" r="52" fill="none" stroke="{GREY}" stroke-width="5"/>\n'
            + f'<path d="M56 62 Q64 48 80 46" fill="none" stroke="{WHITE}" stroke-width="8" stroke-linecap="round"/>\n')


TOOLS = {"toothbrush": toothbrush, "rinse": rinse, "scraper": scraper, "drill": drill, "polisher": polisher,
         "gel": gel, "germ_spray": germ_spray, "water_sucker": water_sucker, "mirror": mirror, "xray": xray, "germ_kit": germ_kit,
         "floss": floss, "germ_lens": germ_lens}
