"""The dentist's stitching: a close-up of the gum under the lower teeth (900 x 560) with a cut across it, in
four looks (open, one, two, three stitches). The threads cross the cut at x = 300, 450 and 600, as on the
hospital's patch, so the panel's threads stand where the hospital's do."""
from svgkit import O, PINK, PINK_PALE, RED, RED_DEEP, WHITE

W, H = 900, 560
CUT = "M150 300 Q300 262 450 292 Q600 322 750 282"


def patch(closed):
    body = (f'<rect x="20" y="20" width="{W - 40}" height="{H - 40}" rx="120" fill="{PINK}" stroke="{O}" '
            'stroke-width="10"/>\n')
    # the tops of the lower teeth along the top edge
    body += "".join(f'<rect x="{x}" y="30" width="130" height="110" rx="34" fill="{WHITE}" stroke="{O}" '
                    'stroke-width="8"/>\n' for x in (95, 250, 405, 560, 715))
    body += f'<ellipse cx="690" cy="450" rx="140" ry="40" fill="{PINK_PALE}" opacity="0.6"/>\n'
    width = (34, 24, 14, 6)[closed]
    if closed < 3:
        body += (f'<path d="{CUT}" fill="none" stroke="{RED_DEEP}" stroke-width="{width + 12}" '
                 'stroke-linecap="round"/>\n'
                 f'<path d="{CUT}" fill="none" stroke="{RED}" stroke-width="{width}" stroke-linecap="round"/>\n')
    else:
        body += f'<path d="{CUT}" fill="none" stroke="{RED_DEEP}" stroke-width="8" stroke-linecap="round" opacity="0.8"/>\n'
    return body


def spot():
    """The cut on the gum as the mouth shows it (150 x 90)."""
    return (f'<ellipse cx="75" cy="45" rx="70" ry="38" fill="{PINK}" stroke="{O}" stroke-width="6"/>\n'
            f'<path d="M25 50 Q50 38 75 46 Q100 54 125 42" fill="none" stroke="{RED_DEEP}" stroke-width="14" '
            'stroke-linecap="round"/>\n'
            f'<path d="M25 50 Q50 38 75 46 Q100 54 125 42" fill="none" stroke="{RED}" stroke-width="7" '
            'stroke-linecap="round"/>\n')
