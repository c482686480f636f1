"""Hats, plumes and the uniform's accessory parts (collar, sashes, shoulder
wings, gauntlets): one submesh each, on its own thread, which is the uniform
region that colours it."""
import math

from . import vec as V
from .mesh import Ring, Sub, lathe, loft, tube

HATS = [("Shako", 6), ("Busby", 12), ("Helmet", 13), ("Aussie01", 14), ("Aussie02", 15)]
PLUMES = [("Standard", 20), ("Curve_1", 21), ("Curve_2", 22), ("Curve_Flare", 23), ("Funky_1", 24),
          ("Funky_2", 25), ("Funky_3", 26), ("Funky_4", 27), ("Sicle", 28), ("SlghtCurve", 29)]
PARTS = [("Collar", 8), ("Sash Right", 9), ("Sash Left", 16), ("Shoulder Wings", 10), ("Gauntlets Winds", 11),
         ("Gauntlets Drums", 17)]
PART_SLOTS = {"Collar": "Neck", "Sash Right": "Body", "Sash Left": "Body", "Shoulder Wings": "Shoulders",
              "Gauntlets Winds": "Arms", "Gauntlets Drums": "Arms"}


def mesh_name(name):
    return name.replace(" ", "") + "_mesh.xmf"


def far_mesh_name(name):
    """The coarser copy drawn for performers seen small (hats, plumes and parts)."""
    return name.replace(" ", "") + "_far_mesh.xmf"


def hat(s, d, name, thread, female, far=False):
    sub = Sub(thread)
    around = 6 if far else 16
    hd = [(s["head"], 1.0)]
    k = 0.93 if female else 1.0
    base = d["head"] + 14.5 * k
    c = (0.0, 0.6 * k, base)
    if name == "Shako":
        profile = [(-1.0, 9.4 * k), (0.0, 9.6 * k), (18.0 * k, 10.8 * k), (18.6 * k, 10.2 * k), (18.8 * k, 0.01)]
        visor = [Ring((0.0, 0.6 * k - 6.0 * k * i / 3 - 3.0 * k, base + 0.5 - 1.5 * i / 3), (1, 0, 0), (0, 0, 1),
                      9.8 * k * (1 - 0.25 * i / 3), 0.35, hd, i / 3) for i in range(4)]
        if far:
            # Far away the thin bands at the brim and the crown's edge, and the visor's
            # curve, are under a pixel: the crown and the visor's outline remain.
            profile = [profile[0], profile[2], profile[4]]
            visor = [visor[0], visor[3]]
        lathe(sub, profile, hd, segs=around, axis_origin=c, group=0)
        loft(sub, visor, 3 if far else 8, math.pi, 2 * math.pi, cap0=False, cap1=True, group=3)
    elif name == "Busby":
        lathe(sub, [(-1.0, 9.6 * k), (8.0 * k, 11.4 * k), (22.0 * k, 12.2 * k), (32.0 * k, 10.0 * k),
                    (37.0 * k, 5.5 * k), (38.5 * k, 0.01)], hd, segs=around, axis_origin=c, group=0)
    elif name == "Helmet":
        prof = [(-3.0 + 0.0, 10.2 * k)] + [(13.0 * k * math.sin(a * math.pi / 12), 10.2 * k * math.cos(a * math.pi / 12) + 0.01)
                                          for a in range(1, 7)]
        lathe(sub, [(-3.0, 12.0 * k), (-2.5, 10.2 * k)] + prof[1:], hd, segs=around, axis_origin=V.add(c, (0, 0, -2.0)),
              group=0)
    else:
        brim = 22.0 * k
        lathe(sub, [(-0.5, brim), (0.0, brim * 0.97), (0.2, 10.4 * k), (8.0 * k, 10.0 * k), (10.5 * k, 7.0 * k),
                    (11.0 * k, 0.01)], hd, segs=8 if far else 18, axis_origin=V.add(c, (0, 0, -3.0)), group=0)
        if name == "Aussie02":
            # The left side of the brim turned up against the crown.
            for i, p in enumerate(sub.pos):
                if p[0] > 10.5 * k and p[2] < base:
                    lift = (p[0] - 10.5 * k)
                    sub.pos[i] = (10.5 * k + 1.0, p[1], p[2] + lift)
    n = len(sub.pos)
    sub.uv = [(0.5 + math.atan2(p[1], p[0]) / (2 * math.pi), min(1.0, max(0.0, (p[2] - base) / 40.0)))
              for p in sub.pos][:n]
    return sub


def plume_path(name, top):
    x, y, z = top
    pts = []
    for i in range(9):
        t = i / 8
        if name == "Standard":
            p = (0, 0, 26 * t)
        elif name == "SlghtCurve":
            p = (0, 6 * t * t, 26 * t)
        elif name == "Curve_1":
            p = (0, 14 * t * t, 24 * t)
        elif name == "Curve_2":
            p = (0, 22 * t * t, 22 * t - 4 * t * t)
        elif name == "Curve_Flare":
            p = (0, 16 * t * t, 24 * t)
        elif name == "Sicle":
            p = (0, -10 * math.sin(math.pi * t) + 12 * t, 26 * t)
        elif name == "Funky_1":
            p = (4 * math.sin(3 * math.pi * t), 4 * t, 26 * t)
        elif name == "Funky_2":
            p = (5 * math.cos(2 * math.pi * t) - 5, 5 * math.sin(2 * math.pi * t), 24 * t)
        elif name == "Funky_3":
            p = (0, 10 * math.sin(2 * math.pi * t), 26 * t)
        else:
            p = (8 * t * t, 8 * t * t, 24 * t)
        pts.append((x + p[0], y + p[1], z + p[2]))
    return pts


def plume(s, d, name, thread, female, far=False):
    sub = Sub(thread)
    k = 0.93 if female else 1.0
    top = (0.0, -7.5 * k, d["head"] + 30.0 * k)
    pts = plume_path(name, top)
    flare = name == "Curve_Flare" or name == "Funky_4"
    radii = [1.2 + 2.6 * math.sin(math.pi * min(1.0, i / 8 * 1.1)) + (3.0 * (i / 8) ** 2 if flare else 0)
             for i in range(9)]
    radii[-1] = 0.3
    if far:
        pts, radii = pts[::2], radii[::2]
    tube(sub, pts, radii, [(s["head"], 1.0)], segs=3 if far else 7, cap0=True, cap1=False)
    return sub


def part(s, d, name, thread, female, far=False):
    sub = Sub(thread)
    ch = s["chest"]
    k = 0.9 if female else 1.0
    if name == "Collar":
        lathe(sub, [(0.0, 6.6 * k), (4.5, 6.2 * k), (4.7, 5.4 * k)], [(ch, 0.6), (s["neck"], 0.4)], segs=6 if far else 14,
              axis_origin=(0.0, 1.0, d["neck"] - 2.5), group=0)
    elif name.startswith("Sash"):
        side = 1.0 if name.endswith("Left") else -1.0
        pts = []
        for i in range(13):
            a = 2 * math.pi * i / 12
            # A loop over one shoulder and under the other arm.
            x = side * 13.0 * k * math.cos(a)
            z = (d["shoulder"] + d["waist"]) / 2 + side * 0.0 + 20.0 * math.cos(a) * 0.9
            y = -12.6 * k * math.sin(a) * 1.0
            pts.append((x, y, z))
        for i, p in enumerate(pts):
            pts[i] = (p[0], p[1] * (1.05 if p[1] < 0 else 1.0), p[2])
        if far:
            pts = pts[::2]
        tube(sub, pts, 2.2, [(ch, 0.6), (s["spine"], 0.4)], segs=3 if far else 4, cap0=False, cap1=False)
        sub.pos = [(p[0] * 1.0, p[1], p[2]) for p in sub.pos]
    elif name == "Shoulder Wings":
        for side, sx in (("L", 1.0), ("R", -1.0)):
            S = s.rest("upperarm." + side)
            rings = []
            steps = 2 if far else 3
            for i in range(steps + 1):
                t = i / steps
                rings.append(Ring(V.add(S, (sx * 1.0, 0.0, 6.5 - 7.0 * t)), (1, 0, 0), (0, 1, 0),
                                  (7.5 + 2.5 * t) * k, (8.0 + 2.0 * t) * k, [(s["upperarm." + side], 0.7), (ch, 0.3)], t))
            loft(sub, rings, 6 if far else 12, cap0=True, group=len(sub.pos))
    else:
        long = 12.0 if name.endswith("Drums") else 7.0
        for side in ("L", "R"):
            E, W = s.rest("forearm." + side), s.rest("hand." + side)
            ax = V.norm(V.sub(E, W))
            lathe(sub, [(0.0, 5.6 * k), (long, 4.9 * k)], [(s["forearm." + side], 1.0)], segs=5 if far else 10,
                  axis_origin=V.add(W, V.mul(ax, 0.5)), axis=ax, group=len(sub.pos))
    sub.uv = [(0.5 + math.atan2(p[1], p[0]) / (2 * math.pi), (p[2] % 40.0) / 40.0) for p in sub.pos]
    return sub
