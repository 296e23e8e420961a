"""The dressing that ends each treatment: a neat pile of each patient's own clothes with a fresh bandage roll
on top, in the colours of that patient's outfit, so the child sees what the patient gets back."""
from level_kit import circle, line, path, put, rect
from svgkit import O, WHITE

# Per patient: shirt colour, its shade, trousers or skirt colour (from the patients' outfits).
OUTFITS = [
    ("#ff7aa2", "#ef476f", "#ffffff"),
    ("#4f8fe0", "#2f6fc0", "#ffd166"),
    ("#f8b400", "#c98f00", "#b5764a"),
    ("#1fb67a", "#148a5c", "#ffd166"),
    ("#3d5aa8", "#2b4380", "#ef476f"),
]
BANDAGE = "#fff6e6"
BANDAGE_EDGE = "#e3d3b8"


def folded(shirt, shade, bottom):
    # Trousers folded underneath, the shirt folded on top with its collar, then the bandage roll.
    body = rect(34, 150, 172, 52, 16, bottom)
    body += line("M60 176 H180", O, 4, 0.35)
    body += rect(26, 96, 188, 64, 18, shirt)
    body += path("M92 96 Q120 124 148 96 Z", shade, 6)
    body += line("M52 128 H96 M144 128 H188", shade, 6)
    body += circle(120, 140, 5, WHITE, 3) + circle(120, 122, 0.1, WHITE, 0)
    # The bandage roll with a loose end lying across the shirt.
    body += path("M150 70 C176 64 196 78 210 104 L196 112 C184 92 170 84 150 88 Z", BANDAGE, 5)
    body += circle(112, 66, 40, BANDAGE, 7) + circle(112, 66, 24, BANDAGE_EDGE, 5) + circle(112, 66, 9, WHITE, 4)
    body += line("M78 50 A40 40 0 0 1 100 30", BANDAGE_EDGE, 4)
    return body


def build():
    for i, (shirt, shade, bottom) in enumerate(OUTFITS):
        put(f"dressing_{i}", 240, 240, folded(shirt, shade, bottom), "tools",
            f"the dressing of patient {i}: that patient's clothes folded, a bandage roll on top; dragged onto the "
            "patient to dress them at the end of the treatment; working point = the middle", (120, 120))
