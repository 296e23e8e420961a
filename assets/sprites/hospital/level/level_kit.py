"""Shapes and the sprite register shared by the treatment-room art.

Everything is kept to what nanosvg draws: paths, basic shapes, fills, strokes, opacity, gradients, transforms.
"""
import math
import os
import xml.etree.ElementTree as ElementTree

from svgkit import O, svg

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = "hospital/level"

# name -> (width, height, section, use, working point or None)
ART = {}

# nanosvg silently drops these, so a picture using them would look different in the game than in a viewer
FORBIDDEN = ("<text", "<filter", "filter=", "<mask", "mask=", "clippath", "clip-path", "<pattern", "class=",
             "style=", "<style", "<image", "<use", "href")
MAX_BYTES = 30000


def put(name, w, h, body, section, use, point=None):
    text = svg(w, h, body)
    low = text.lower()
    for bad in FORBIDDEN:
        if bad in low:
            raise ValueError(f"{name}: '{bad}' is not drawn by the game's rasteriser")
    try:
        ElementTree.fromstring(text)
    except ElementTree.ParseError as e:
        raise ValueError(f"{name}: not well-formed XML ({e})") from None
    if len(text.encode()) > MAX_BYTES:
        raise ValueError(f"{name}: {len(text.encode())} bytes, keep it under {MAX_BYTES}")
    if name in ART:
        raise ValueError(f"{name}: written twice")
    ART[name] = (w, h, section, use, point)
    with open(os.path.join(HERE, name + ".svg"), "w", newline="\n") as f:
        f.write(text)


def f1(v):
    """Coordinates with one decimal and no trailing zeros, so reruns give the same bytes."""
    s = f"{v:.1f}"
    s = s[:-2] if s.endswith(".0") else s
    return "0" if s == "-0" else s


def stroke_attrs(sw, outline=O):
    return f' stroke="{outline}" stroke-width="{sw:g}" stroke-linejoin="round"' if sw else ""


def path(d, fill, sw=8, extra="", outline=O):
    return f'<path d="{d}" fill="{fill}"{stroke_attrs(sw, outline)}{extra}/>\n'


def circle(cx, cy, r, fill, sw=8, extra="", outline=O):
    return f'<circle cx="{f1(cx)}" cy="{f1(cy)}" r="{f1(r)}" fill="{fill}"{stroke_attrs(sw, outline)}{extra}/>\n'


def ellipse(cx, cy, rx, ry, fill, sw=8, extra="", outline=O):
    return (f'<ellipse cx="{f1(cx)}" cy="{f1(cy)}" rx="{f1(rx)}" ry="{f1(ry)}" fill="{fill}"'
            f'{stroke_attrs(sw, outline)}{extra}/>\n')


def rect(x, y, w, h, rx, fill, sw=8, extra="", outline=O):
    return (f'<rect x="{f1(x)}" y="{f1(y)}" width="{f1(w)}" height="{f1(h)}" rx="{f1(rx)}" fill="{fill}"'
            f'{stroke_attrs(sw, outline)}{extra}/>\n')


def line(d, colour, width, opacity=1.0, cap="round"):
    op = f' opacity="{opacity:g}"' if opacity != 1.0 else ""
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width:g}" stroke-linecap="{cap}" '
            f'stroke-linejoin="round"{op}/>\n')


def edged(d, colour, width, edge=6, outline=O, opacity=1.0):
    """A stroked line with a dark edge of `edge` px on each side (svgkit.outlined uses a fixed 8)."""
    return line(d, outline, width + 2 * edge, opacity) + line(d, colour, width, opacity)


def rotate_point(x, y, deg, cx, cy):
    a = math.radians(deg)
    dx, dy = x - cx, y - cy
    return (cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a))


def rotated(body, deg, cx, cy):
    return f'<g transform="rotate({deg:g},{cx:g},{cy:g})">\n{body}</g>\n'


def smooth_closed(points):
    """Closed Catmull-Rom curve through the points, written as cubic Beziers."""
    n = len(points)
    d = f"M{f1(points[0][0])} {f1(points[0][1])}"
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{f1(c1[0])} {f1(c1[1])} {f1(c2[0])} {f1(c2[1])} {f1(p2[0])} {f1(p2[1])}"
    return d + " Z"


def blob(cx, cy, rx, ry, wobble, rot=0.0):
    """Soft irregular blob: one radius factor per point in `wobble`, evenly spaced around the centre."""
    pts = []
    n = len(wobble)
    for i, k in enumerate(wobble):
        a = math.radians(rot + i * 360.0 / n)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return smooth_closed(pts)


def drop_path(cx, top, r, bottom):
    """Teardrop with its point at (cx, top) and a round base of radius r touching y = bottom."""
    cyc = bottom - r
    k = (cyc - top) * 0.55
    return (f"M{f1(cx)} {f1(top)} Q{f1(cx + r)} {f1(cyc - k)} {f1(cx + r)} {f1(cyc)} "
            f"A{f1(r)} {f1(r)} 0 0 1 {f1(cx - r)} {f1(cyc)} Q{f1(cx - r)} {f1(cyc - k)} {f1(cx)} {f1(top)} Z")


def drop(cx, top, r, bottom, fill, sw=6, shine_colour="#ffffff"):
    cyc = bottom - r
    return (path(drop_path(cx, top, r, bottom), fill, sw)
            + line(f"M{f1(cx - r * 0.55)} {f1(cyc - r * 0.05)} Q{f1(cx - r * 0.5)} {f1(cyc - r * 0.6)} "
                   f"{f1(cx - r * 0.1)} {f1(cyc - r * 0.95)}", shine_colour, max(3.0, r * 0.22), 0.85))


def radial(gid, stops):
    """Radial gradient over the shape's own box; stops = [(offset %, colour, opacity)]."""
    s = "".join(f'<stop offset="{o}%" stop-color="{c}" stop-opacity="{a:g}"/>\n' for o, c, a in stops)
    return f'<defs>\n<radialGradient id="{gid}">\n{s}</radialGradient>\n</defs>\n'


def gear_path(cx, cy, r_out, r_in, teeth):
    """Gear outline with flat-topped teeth."""
    pts = []
    step = 360.0 / teeth
    for i in range(teeth):
        a0 = i * step
        for da, r in ((-0.30, r_in), (-0.17, r_out), (0.17, r_out), (0.30, r_in)):
            a = math.radians(a0 + da * step)
            pts.append(f"{f1(cx + r * math.cos(a))} {f1(cy + r * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"
