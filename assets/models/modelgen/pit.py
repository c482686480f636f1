"""The pit instruments of data/Pit: each a rigid model of a few materials."""
import math

from . import vec as V
from .mesh import Mesh, Sub, box, lathe, torus_path, tube
from .skeleton import Skeleton
from .xmlio import write_config, write_material, write_mesh, write_skeleton

COLOURS = {"black": (30, 30, 32), "chrome": (210, 214, 220), "white": (236, 236, 230), "wood": (150, 92, 50),
           "copper": (190, 110, 60), "gold": (220, 180, 80), "grey": (90, 92, 98), "darkwood": (70, 44, 28),
           "silver": (190, 194, 200)}


class Model:
    def __init__(self):
        self.subs = {}
        self.order = []

    def sub(self, colour):
        if colour not in self.subs:
            self.subs[colour] = Sub(len(self.order))
            self.order.append(colour)
        return self.subs[colour]


W = [(0, 1.0)]


def legs(m, centre, r, h, n=3, colour="chrome"):
    for i in range(n):
        a = 2 * math.pi * i / n + 0.3
        foot = V.add(centre, (r * math.cos(a), r * math.sin(a), -h))
        tube(m.sub(colour), [centre, foot], 1.0, W, segs=5)


def drum(m, c, axis, r, depth, shell="white"):
    ax = V.norm(axis)
    a = V.sub(c, V.mul(ax, depth / 2))
    lathe(m.sub(shell), [(0, r), (depth, r)], W, segs=18, axis_origin=a, axis=ax)
    lathe(m.sub("white"), [(0, r * 0.98), (0, 0.01)], W, segs=18, axis_origin=a, axis=V.mul(ax, -1), group=2)
    lathe(m.sub("white"), [(depth, 0.01), (depth, r * 0.98)], W, segs=18, axis_origin=a, axis=ax, group=3)
    for e in (0.0, depth):
        torus_path(m.sub("chrome"), V.add(a, V.mul(ax, e)), ax, r * 1.01, 1.0, W, segs=18, tube_segs=4)


def cymbal(m, c, r):
    lathe(m.sub("gold"), [(0, 0.01), (1.5, 4.0), (2.2, r)], W, segs=16, axis_origin=V.add(c, (0, 0, 2.2)),
          axis=(0, 0, -1))
    tube(m.sub("chrome"), [c, (c[0], c[1], 0.0)], 0.9, W, segs=5)


def bars(m, n, length0, length1, width, height, colour, resonators):
    span = n * (width + 1.0)
    for i in range(n):
        t = i / max(1, n - 1)
        ln = length0 + (length1 - length0) * t
        x = -span / 2 + i * (width + 1.0)
        box(m.sub(colour), (x, -ln / 2, height), (x + width, ln / 2, height + 2.0), W, group=i)
        if resonators:
            lathe(m.sub(resonators), [(0, 2.2), (20 + 40 * (1 - t), 2.2)], W, segs=6,
                  axis_origin=(x + width / 2, 0.0, height - 2.0), axis=(0, 0, -1))
    box(m.sub("darkwood"), (-span / 2 - 4, -length0 / 2 - 2, height - 6), (span / 2 + 4, length0 / 2 + 2, height - 3),
        W, group=900)
    for x in (-span / 2, span / 2):
        for y in (-length0 / 3, length0 / 3):
            tube(m.sub("darkwood"), [(x, y, height - 4), (x, y, 0)], 1.5, W, segs=5)


def build(name):
    m = Model()
    if name == "ConcertBass":
        drum(m, (0, 0, 70), (1, 0, 0), 46.0, 50.0, "darkwood")
        for x in (-28, 28):
            tube(m.sub("chrome"), [(x, -30, 0), (x, 0, 70), (x, 30, 0)], 1.5, W, segs=5)
    elif name == "DrumKit":
        drum(m, (0, 10, 28), (0, -1, 0), 28.0, 40.0, "darkwood")
        drum(m, (-30, -25, 62), (0.1, -0.3, 1), 18.0, 14.0)
        legs(m, (-30, -25, 55), 18, 55)
        for x, r in ((-14, 12.0), (14, 14.0)):
            drum(m, (x, 0, 76), (0, -0.4, 1), r, 16.0, "darkwood")
        drum(m, (36, -10, 45), (0, 0, 1), 20.0, 40.0, "darkwood")
        cymbal(m, (-46, -10, 88), 22.0)
        cymbal(m, (40, 16, 110), 25.0)
        cymbal(m, (-52, -36, 80), 17.0)
        lathe(m.sub("black"), [(0, 18), (6, 18), (6, 0.01)], W, segs=12, axis_origin=(0, -60, 48))
        legs(m, (0, -60, 48), 20, 48)
    elif name == "Gong":
        lathe(m.sub("gold"), [(0, 0.01), (2, 8), (3, 45), (5, 47)], W, segs=24, axis_origin=(0, 0, 100),
              axis=(0, -1, 0))
        for x in (-58, 58):
            tube(m.sub("black"), [(x, 0, 0), (x, 0, 160)], 2.5, W, segs=6)
        tube(m.sub("black"), [(-58, 0, 160), (58, 0, 160)], 2.5, W, segs=6)
        for x in (-58, 58):
            tube(m.sub("black"), [(x, -30, 0), (x, 30, 0)], 2.5, W, segs=6)
    elif name in ("Marimba", "Xylophone", "Vibraphone"):
        n, l0, l1, wd, h, col, res = {"Marimba": (26, 52, 28, 5.0, 85, "wood", "black"),
                                      "Xylophone": (20, 32, 18, 3.8, 90, "wood", "black"),
                                      "Vibraphone": (22, 36, 20, 4.2, 85, "silver", "gold")}[name]
        bars(m, n, l0, l1, wd, h, col, res)
    elif name == "Synth":
        box(m.sub("black"), (-50, -16, 78), (50, 16, 86), W, group=1)
        for i in range(36):
            x = -46 + i * 2.55
            box(m.sub("white"), (x, -15, 86), (x + 2.3, 0, 87.5), W, group=10 + i)
        for x0, x1 in ((-40, 40), (40, -40)):
            tube(m.sub("grey"), [(x0, -20, 0), (x1, 20, 78)], 1.8, W, segs=5)
    elif name.startswith("Timpani"):
        inches = int(name[7:])
        r = inches * 2.54 / 2
        prof = [(0.0, 0.01), (8.0, r * 0.55), (22.0, r * 0.88), (38.0, r * 1.0), (40.0, r * 1.02)]
        lathe(m.sub("copper"), prof, W, segs=20, axis_origin=(0, 0, 36))
        lathe(m.sub("white"), [(0, r * 1.0), (0, 0.01)], W, segs=20, axis_origin=(0, 0, 76.5), group=2)
        torus_path(m.sub("chrome"), (0, 0, 76.5), (0, 0, 1), r * 1.03, 1.3, W, segs=20, tube_segs=4)
        legs(m, (0, 0, 40), r * 0.7, 40, 3)
    elif name == "TubeBells":
        for i in range(12):
            x = -44 + i * 8
            tube(m.sub("chrome"), [(x, 0, 170), (x, 0, 170 - (150 - i * 5))], 1.9, W, segs=8)
        tube(m.sub("black"), [(-52, 0, 176), (52, 0, 176)], 2.0, W, segs=6)
        for x in (-52, 52):
            tube(m.sub("black"), [(x, 0, 176), (x, 0, 0)], 2.0, W, segs=6)
            tube(m.sub("black"), [(x, -30, 0), (x, 30, 0)], 2.0, W, segs=6)
    mesh = Mesh([m.subs[c] for c in m.order])
    for s in mesh.subs:
        s.uv = [(0.5, 0.5)] * len(s.pos)
    return mesh, m.order


NAMES = ["ConcertBass", "DrumKit", "Gong", "Marimba", "Synth", "Timpani20", "Timpani23", "Timpani26", "Timpani29",
         "Timpani33", "TubeBells", "Vibraphone", "Xylophone"]


def write_all(out):
    counts = []
    sk = Skeleton()
    sk.add("root", None, (0.0, 0.0, 0.0))
    for name in NAMES:
        mesh, colours = build(name)
        folder = "%s/data/Pit/%s" % (out, name)
        write_skeleton(folder + "/%s.xsf" % name, sk)
        write_mesh(folder + "/%s_mesh.xmf" % name, mesh)
        mats = []
        for c in colours:
            mats.append("%s_%s.xrf" % (name, c))
            write_material(folder + "/" + mats[-1], COLOURS[c], [], shininess=40.0)
        write_config("%s/data/Pit/%s.cfg" % (out, name),
                     ["The pit instrument %s, built in centimetres;" % name,
                      "submesh i wears material i."], 0.0033, "data/Pit/%s/" % name, "%s.xsf" % name, [],
                     ["%s_mesh.xmf" % name], mats)
        counts.append((name, mesh.triangles()))
    return counts
