"""Per-game art: title pictures, backgrounds, splash badges, loading bars, hub buttons, map scenes."""


def build():
    pass
