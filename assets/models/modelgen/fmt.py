"""Fixed number formatting, so that every run writes the same bytes."""


def num(x, places=3):
    s = "%.*f" % (places, x)
    if s.startswith("-") and float(s) == 0.0:
        s = s[1:]
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return s


def vec(v, places=3):
    return " ".join(num(e, places) for e in v)
