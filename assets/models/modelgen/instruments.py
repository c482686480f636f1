"""The instruments of the catalogue: brass with bells, valves and wraps of
tubing, woodwinds with keys, and the carried drums with hoops, heads and
sticks. Each is one submesh on the equipment's thread, coloured from the
equipment palette, modelled around the mouthpiece (the prop bone) or, for
drums, where the harness carries them; poses move the prop and the arms.
Each also comes coarse (far=True), for performers seen small: the same one
submesh over fewer sides and rings, without the keys, rings and valve caps that
no one sees at that size."""
import math

from . import anim, vec as V
from .mesh import Mesh, Ring, Sub, lathe, loft, torus_path, tube
from .textures import palette_uv

# name, equipment id (the part's thread), family
CATALOGUE = [("snare", 1801, "snare"), ("tenorDrums", 1802, "tenors"),
             ("bass18", 1810, "bass"), ("bass20", 1811, "bass"), ("bass22", 1812, "bass"), ("bass24", 1813, "bass"),
             ("bass26", 1814, "bass"), ("bass28", 1815, "bass"), ("bass30", 1816, "bass"), ("bass32", 1817, "bass"),
             ("cymbal", 1820, "cymbal"),
             ("trumpet", 1901, "trumpet"), ("mellophone", 1902, "mellophone"), ("baritone", 1903, "baritone"),
             ("tenorTrombone", 1905, "trombone"), ("tuba", 1906, "tuba"), ("sousaphone", 1907, "sousaphone"),
             ("flugel", 1910, "flugel"), ("clarinet", 1930, "clarinet"), ("bassClarinet", 1931, "bassClarinet"),
             ("flute", 1940, "flute"), ("altoSax", 1961, "sax"), ("tenorSax", 1962, "sax"),
             ("baritoneSax", 1963, "sax"), ("piccolo", 1980, "piccolo")]


class Kit:
    """Builds one instrument in the prop's frame (mouthpiece at the origin)."""

    def __init__(self, s, thread, drum=False, far=False):
        self.s = s
        self.sub = Sub(thread)
        self.prop = s["prop"]
        self.origin = s.rest("prop")
        self.drum = drum
        self.far = far

    def sides(self, near, far=None):
        """The sides of a round part: as given, or fewer (by default half, at least 3) on the far copy."""
        if not self.far:
            return near
        return far if far is not None else max(3, near // 2)

    def detail(self):
        """Whether small details (keys, key rings, valve caps) are built: not on the far copy."""
        return not self.far

    def part(self, colour, fn, bone=None, wrap=False):
        """wrap: keeps the shape's own coordinates, squeezed into the drum map's shell area."""
        tmp = Sub(0)
        fn(tmp)
        if wrap:
            tmp.uv = [(u, 0.02 + 0.71 * v) for u, v in tmp.uv]
        else:
            uv = drum_uv(colour) if self.drum else palette_uv(colour)
            tmp.uv = [uv] * len(tmp.pos)
        b = self.prop if bone is None else bone
        tmp.rebind([(b, 1.0)])
        if bone is None:
            tmp.transform(lambda p: V.add(p, self.origin))
        self.sub.append(tmp)

    def tube(self, colour, pts, r, segs=6, bone=None):
        segs = self.sides(segs, 3)
        self.part(colour, lambda t: tube(t, pts, r, [], segs=segs), bone)

    def bell(self, colour, start, axis, length, r0, r1, segs=14, flare=4.0):
        prof = [(length * (i / 8.0), r0 + (r1 - r0) * (i / 8.0) ** flare) for i in range(9)]
        if self.far:
            # The flare in two rings, open at the rim.
            prof = [prof[0], prof[6], prof[8]]
            segs = max(6, segs // 2)
        else:
            prof.append((length * 1.005, r1 * 1.06))
            prof.append((length * 0.97, r1 * 0.96))

        def fn(t):
            lathe(t, prof, [], segs=segs, axis_origin=start, axis=axis, group=1)
        self.part(colour, fn)

    def cylinder(self, colour, start, axis, length, r, segs=10, caps=True):
        segs = self.sides(segs, max(4, segs // 2))
        self.part(colour, lambda t: lathe(t, [(0.0, r), (length, r)], [], segs=segs, axis_origin=start,
                                          axis=axis, cap0=caps, cap1=caps, group=2))

    def loop(self, colour, centre, axis, radius, r, a0=0.0, a1=2 * math.pi, segs=14):
        # A small wrap far away keeps a third of its segments, a wide one (the sousaphone's) half.
        segs, around = self.sides(segs, max(3, segs // 3) if radius < 10.0 else max(4, segs // 2)), self.sides(6, 3)
        self.part(colour, lambda t: torus_path(t, centre, axis, radius, r, [], segs=segs, tube_segs=around, a0=a0,
                                               a1=a1))

    def valves(self, colour, at, n=3, spacing=2.5, height=8.0, r=1.15):
        for i in range(n):
            c = V.add(at, (0.0, -spacing * i, -height / 2))
            if self.far:
                # Open four-sided casings, without their caps.
                self.cylinder(colour, c, (0, 0, 1), height, r, segs=4, caps=False)
                continue
            self.cylinder(colour, c, (0, 0, 1), height, r, segs=8)
            self.cylinder("silver", V.add(c, (0, 0, height)), (0, 0, 1), 1.6, 0.55, segs=6)


def brass(kit, scale, bell_r, bell_len, tube_r, wraps, big=False):
    k = kit
    k.tube("silver", [(0, 0, 0), (0, -3.0, 0)], 0.8 * scale, segs=6)
    lead_end = (0.0, -16.0 * scale, -4.0 * scale)
    k.tube("brass", [(0, -3.0, 0), lead_end], tube_r, segs=6)
    vat = (0.0, -14.0 * scale, 2.0 * scale)
    k.valves("brass", vat, spacing=2.6 * scale, height=8.0 * scale, r=1.2 * scale)
    # Bell pipe from the valves forward to the bell.
    throat = (0.0, -20.0 * scale, 1.0 * scale)
    k.tube("brass", [V.add(vat, (0, -6.0 * scale, -2.0 * scale)), throat], tube_r, segs=6)
    k.bell("brass", throat, (0, -1, 0.02), bell_len, tube_r * 1.2, bell_r)
    for i in range(wraps):
        k.loop("brass", (0.0, -10.0 * scale - 2.0 * i, -5.0 * scale - 2.2 * i), (1, 0, 0), 5.5 * scale + 1.5 * i,
               tube_r * 0.9, a0=math.pi * 0.5, a1=math.pi * 1.9, segs=10)


def build(s, name, family, thread, far=False):
    k = Kit(s, thread, far=far)
    L, R = s["hand.L"], s["hand.R"]
    info = dict(kind="horn", grips=((3.5, -20.0, 0.0), (-2.0, -16.0, 5.0)))
    if family == "trumpet":
        brass(k, 1.0, 6.0, 30.0, 0.55, 1)
    elif family == "flugel":
        brass(k, 1.0, 7.8, 28.0, 0.6, 1)
    elif family == "mellophone":
        brass(k, 1.15, 11.0, 34.0, 0.65, 2)
    elif family == "baritone":
        brass(k, 1.35, 13.5, 44.0, 0.9, 2)
        info["grips"] = ((6.0, -24.0, -2.0), (-3.0, -19.0, 6.0))
    elif family == "tuba":
        # A marching contra: the bell forward over the head, the body on the left shoulder.
        k.tube("silver", [(0, 0, 0), (0, -4, 0)], 0.9)
        k.tube("brass", [(0, -4, 0), (0, -12, -6), (6, -16, -10)], 1.2)
        k.valves("silver", (4.0, -18.0, -6.0), n=4, spacing=3.0, height=11.0, r=1.6)
        k.loop("brass", (10.0, -14.0, 2.0), (0, -1, 0.2), 14.0, 2.2, segs=16)
        k.tube("brass", [(12, -20, 10), (6, -22, 22), (0, -26, 28)], 2.6)
        k.bell("brass", (0, -26, 28), (0, -1, 0.05), 70.0, 3.0, 24.0, segs=16)
        info["grips"] = ((12.0, -16.0, -8.0), (-2.0, -22.0, -4.0))
    elif family == "sousaphone":
        k.tube("silver", [(0, 0, 0), (0, -4, 0)], 0.9)
        k.tube("brass", [(0, -4, 0), (-4, -12, -10), (-8, -14, -18)], 1.2)
        k.valves("silver", (-8.0, -18.0, -22.0), n=3, spacing=3.0, height=11.0, r=1.6)
        # The wrap around the body, from the left hip over the right shoulder.
        k.loop("brass", (0.0, 8.0, -22.0), (0.35, 0.1, 0.93), 30.0, 2.8, segs=20)
        k.tube("brass", [(-18, 10, -2), (-14, 10, 22), (-4, 4, 40)], 3.2)
        k.bell("brass", (-4, 4, 40), (0, -1, 0.3), 40.0, 4.0, 33.0, segs=16, flare=3.0)
        info["grips"] = ((14.0, -10.0, -26.0), (-8.0, -22.0, -16.0))
    elif family == "trombone":
        k.tube("silver", [(0, 0, 0), (0, -3, 0)], 0.7)
        for x in (0.0, -5.0):
            k.tube("silver", [(x, -3, 0), (x, -72, -2)], 0.75)
        k.loop("silver", (-2.5, -72.0, -2.0), (0, 0, 1), 2.5, 0.8, a0=math.pi, a1=2 * math.pi, segs=6)
        k.tube("silver", [(-5.0, -45, -1), (0.0, -45, -1)], 0.5)
        k.tube("brass", [(3.5, 6, 0), (3.5, -12, 1)], 0.8)
        k.loop("brass", (3.5, 6.0, -4.0), (1, 0, 0), 4.0, 0.8, a0=0.5 * math.pi, a1=1.5 * math.pi, segs=8)
        k.bell("brass", (3.5, -12, 1), (0, -1, 0.02), 44.0, 1.0, 11.0)
        info["grips"] = ((5.0, -10.0, -2.0), (-3.0, -45.0, -2.0))
    elif family in ("clarinet", "bassClarinet"):
        long = 60.0 if family == "clarinet" else 78.0
        r = 1.5 if family == "clarinet" else 2.2
        axis = V.norm((0.0, -0.55, -1.0))
        k.cylinder("black", (0, 0, 0), axis, long, r, segs=10)
        for i in range(6 if k.detail() else 0):
            k.loop("silver", V.mul(axis, long * (0.2 + 0.12 * i)), axis, r * 1.05, 0.25, segs=8)
        if family == "clarinet":
            k.bell("black", V.mul(axis, long), axis, 9.0, r, 3.8, segs=10)
        else:
            end = V.mul(axis, long)
            k.tube("silver", [end, V.add(end, (0, -3, -5)), V.add(end, (0, -9, -4))], 2.4)
            k.bell("silver", V.add(end, (0, -9, -4)), (0, -0.5, 1), 9.0, 2.6, 6.5, segs=10)
        info["grips"] = (V.mul(axis, long * 0.25), V.mul(axis, long * 0.55))
    elif family in ("flute", "piccolo"):
        long = 66.0 if family == "flute" else 32.0
        axis = V.norm((-1.0, -0.12, -0.12))
        start = V.mul(axis, -8.0 if family == "flute" else -4.0)
        k.cylinder("silver", start, axis, long, 1.0 if family == "flute" else 0.7, segs=8)
        for i in range(5 if k.detail() else 0):
            k.loop("chrome", V.mul(axis, long * (0.25 + 0.12 * i)), axis, 1.15, 0.25, segs=6)
        info["grips"] = (V.mul(axis, long * 0.2), V.mul(axis, long * 0.6))
    elif family == "sax":
        sc = {"altoSax": 1.0, "tenorSax": 1.25, "baritoneSax": 1.6}[name]
        k.tube("black", [(0, 0, 0), (0, -3 * sc, -1 * sc)], 0.9 * sc)
        neck = [(0, -3 * sc, -1 * sc), (0, -8 * sc, -5 * sc), (-2 * sc, -9 * sc, -12 * sc)]
        k.tube("brass", neck, 1.0 * sc)
        body_top = neck[-1]
        body_end = V.add(body_top, (-2 * sc, -2 * sc, -42 * sc))
        k.part("brass", lambda t: lathe(t, [(0, 1.3 * sc), (22 * sc, 3.0 * sc), (44 * sc, 4.4 * sc)], [],
                                       segs=k.sides(10), axis_origin=body_top, axis=V.sub(body_end, body_top), group=1))
        k.loop("brass", V.add(body_end, (0, -5 * sc, 0)), (1, 0, 0), 5 * sc, 4.4 * sc, a0=math.pi, a1=2 * math.pi,
               segs=8)
        k.bell("brass", V.add(body_end, (0, -10 * sc, 0)), (0, -0.35, 1), 14 * sc, 4.4 * sc, 7.0 * sc, segs=12)
        if name == "baritoneSax":
            k.loop("brass", V.add(body_top, (0, 1, 4)), (1, 0, 0), 3.0 * sc, 1.1 * sc, segs=8)
        for i in range(6 if k.detail() else 0):
            k.cylinder("gold", V.add(body_top, (-2.5 * sc, -3.0 * sc - 0.2 * i, -8 * sc - 5 * sc * i)), (0, -1, 0),
                       1.0, 0.9 * sc, segs=6)
        info["grips"] = (V.add(body_top, (0, -3, -10 * sc)), V.add(body_top, (-1, -5, -30 * sc)))
    elif family in ("snare", "tenors", "bass", "cymbal"):
        k.drum = family != "cymbal"
        info = drums(k, name, family, L, R)
    info["family"] = family
    return k.sub, info


# The drums' map: the shell wraps around its upper three quarters (where a drum
# set's picture goes), the hardware takes the cells of the strip below. Drum::MapImage
# lays a drum set's picture out the same way, with these cells' colours.
DRUM_CELLS = ["white", "silver", "wood", "black", "chrome", "gold", "grey", "cream"]


def drum_uv(colour):
    i = DRUM_CELLS.index(colour) if colour in DRUM_CELLS else 0
    return ((i + 0.5) / len(DRUM_CELLS), 0.875)


def drum_shell(k, centre, axis, r, depth, shell="blue", hoop="silver", segs=16):
    ax = V.norm(axis)
    a = V.sub(centre, V.mul(ax, depth / 2))
    if k.far:
        far_drum_shell(k, a, ax, r, depth, shell, hoop, max(6, segs // 2))
        return
    k.part(shell, lambda t: lathe(t, [(0.0, r), (depth, r)], [], segs=segs, axis_origin=a, axis=ax, group=2),
           wrap=True)
    k.part("white", lambda t: lathe(t, [(0, r * 0.98), (0, 0.01)], [], segs=segs, axis_origin=a, axis=V.mul(ax, -1),
                                    group=3))
    k.part("white", lambda t: lathe(t, [(depth, 0.01), (depth, r * 0.98)], [], segs=segs, axis_origin=a, axis=ax,
                                    group=4))
    for end in (0.0, depth):
        k.part(hoop, lambda t, e=end: torus_path(t, V.add(a, V.mul(ax, e)), ax, r * 1.01, 0.9, [], segs=segs,
                                                 tube_segs=4))


def far_drum_shell(k, a, ax, r, depth, shell, hoop, segs):
    """The far drum: the shell, each head a fan, each hoop a band a little wider than the shell."""
    k.part(shell, lambda t: lathe(t, [(0.0, r), (depth, r)], [], segs=segs, axis_origin=a, axis=ax, group=2),
           wrap=True)
    for end, axis, group in ((0.0, V.mul(ax, -1), 3), (depth, ax, 4)):
        k.part("white", lambda t, e=end, x=axis, g=group: lathe(t, [(0.0, r * 0.98)], [], segs=segs,
                                                                   axis_origin=V.add(a, V.mul(ax, e)), axis=x,
                                                                   cap0=True, group=g))
        k.part(hoop, lambda t, e=end: lathe(t, [(e - 0.9, r * 1.04), (e + 0.9, r * 1.04)], [], segs=segs,
                                            axis_origin=a, axis=ax, group=5))


def stick(k, hand_bone, s, side, length=40.0, r=0.55, head=None):
    W = s.rest("hand." + side)
    c = V.add(W, (0.0, -2.0, -8.0))
    tip = V.add(c, (0.0, -length, 0.0))
    k.tube("wood", [V.add(c, (0, 6, 0)), tip], r, segs=5, bone=hand_bone)
    if head:
        prof = [(-head, 0.01), (-head * 0.6, head * 0.8), (0, head), (head * 0.6, head * 0.8), (head, 0.01)]
        if k.far:
            prof = [prof[0], prof[2], prof[4]]
        k.part("white", lambda t: lathe(t, prof, [], segs=k.sides(8, 4), axis_origin=tip, axis=(0, -1, 0), group=5),
               bone=hand_bone)


def drums(k, name, family, L, R):
    s = k.s
    chest = s.rest("chest")
    # Drums hang at the waist in front, in model space; they ride on the prop bone.
    rel = lambda p: V.sub(p, k.origin)  # noqa: E731
    info = dict(kind="drum")
    if family == "snare":
        c = (0.0, -30.0, chest[2] - 22.0)
        drum_shell(k, rel(c), (0, -0.17, 1), 18.0, 16.0)
        stick(k, L, s, "L")
        stick(k, R, s, "R")
        info["head"] = V.add(c, (0, 0, 9.0))
    elif family == "tenors":
        centre = (0.0, -34.0, chest[2] - 20.0)
        for i, (ang, r) in enumerate([(-60, 6.5), (-30, 10.0), (-8, 11.5), (14, 12.5), (38, 10.0), (62, 6.5)]):
            a = math.radians(ang)
            p = V.add(centre, (math.sin(a) * 20.0, -math.cos(a) * 12.0 + 10.0, 0.0))
            drum_shell(k, rel(p), (0, -0.1, 1), r, 14.0 if r > 7 else 9.0, segs=12 if r > 7 else 10)
        k.tube("silver", [rel(V.add(centre, (-22, 10, -8))), rel(V.add(centre, (22, 10, -8)))], 0.8)
        stick(k, L, s, "L", head=1.2)
        stick(k, R, s, "R", head=1.2)
        info["head"] = V.add(centre, (0, 0, 8.0))
    elif family == "bass":
        inches = int(name[4:])
        r = inches * 2.54 / 2
        c = (0.0, -14.0 - 16.0, chest[2] - 16.0 - r * 0.2)
        drum_shell(k, rel(c), (1, 0, 0), r, 30.0 + inches * 0.3)
        stick(k, L, s, "L", 34.0, 0.6, head=3.5)
        stick(k, R, s, "R", 34.0, 0.6, head=3.5)
        info["head"] = c
        info["side"] = 17.0 + inches * 0.15
    else:
        # Cymbals: one plate in each hand (this mesh holds the right one).
        W = s.rest("hand.R")
        info["plate"] = True
        plate(k, R, V.add(W, (-3.0, -2.0, -9.0)), -1.0)
    return info


def plate(k, bone, at, side):
    r = 22.8
    front = [(0.0, 0.01), (1.5, 3.5), (2.0, 5.5), (2.6, r * 0.6), (3.0, r)]
    back = [(3.0, r), (2.7, r * 0.6), (2.2, 5.5), (1.8, 3.5), (0.4, 0.01)]
    if k.far:
        # The bell and the bow, each in one ring.
        front, back = [front[0], front[2], front[4]], [back[0], back[2], back[4]]

    def fn(t):
        lathe(t, front, [], segs=k.sides(18, 8), axis_origin=at, axis=(-side, 0, 0), group=6)
        lathe(t, back, [], segs=k.sides(18, 8), axis_origin=at, axis=(-side, 0, 0), group=7)
    k.part("gold", fn, bone=bone)
    k.tube("black", [at, V.add(at, (side * 2.5, 0, 0))], 1.2, segs=6, bone=bone)


def cymbal_left(s, thread, far=False):
    k = Kit(s, thread, far=far)
    W = s.rest("hand.L")
    plate(k, s["hand.L"], V.add(W, (3.0, -2.0, -9.0)), 1.0)
    return k.sub


POSES = ("Attention", "Play", "Pop")


def pose_tracks(s, name, info, pose_name):
    """Tracks of the arms and the prop for one pose of one instrument."""
    times = [0.0, 1.0]
    frames = []
    keys = 9 if info["kind"] == "drum" and pose_name == "Play" else 2
    times = [i / (keys - 1) for i in range(keys)]
    for t in times:
        p = anim.Pose(s)
        p.dip = 0.0
        if info["kind"] == "horn":
            if pose_name == "Attention" and info["family"] in ("tuba", "sousaphone"):
                # The big horns stay on the shoulder, lowered a little.
                anim.place_prop(p, (0.0, -2.0, -6.0), V.qaxis((1, 0, 0), 6.0))
            elif pose_name == "Attention":
                # Carried level in front of the chest, the bell a little down.
                anim.place_prop(p, (0.0, -12.0, -36.0), V.qaxis((1, 0, 0), 8.0))
            elif pose_name == "Pop":
                anim.place_prop(p, (0.0, 0.0, 0.0), V.qaxis((1, 0, 0), -22.0))
            else:
                anim.place_prop(p, (0.0, 0.0, 0.0), V.QID)
            gl, gr = info["grips"]
            anim.reach(p, "L", anim.prop_point(p, V.add(s.rest("prop"), gl)))
            anim.reach(p, "R", anim.prop_point(p, V.add(s.rest("prop"), gr)))
        elif info.get("plate"):
            chest = s.rest("chest")
            apart = {"Attention": 22.0, "Play": 8.0 + 14.0 * abs(math.cos(math.pi * t * 2)), "Pop": 30.0}[pose_name]
            z = chest[2] + (30.0 if pose_name == "Pop" else -6.0)
            for side, sx in (("L", 1.0), ("R", -1.0)):
                anim.reach(p, side, (sx * apart / 2, -30.0, z), pole=(sx, 0.3, -1.0), hand_dir=(0.0, -0.2, 1.0))
        else:
            head = info["head"]
            for side, sx, ph in (("L", 1.0, 0.5), ("R", -1.0, 0.0)):
                if info.get("side"):
                    target = (sx * (info["side"] + 6.0), head[1], head[2] + 4.0)
                    sdir = (-sx, -0.3, 0.3)
                else:
                    target = (sx * 9.0, head[1] + 12.0, head[2] + 12.0)
                    sdir = (-sx * 0.25, -1.0, -0.25)
                if pose_name == "Play":
                    lift = 0.5 + 0.5 * math.cos(2 * math.pi * (2 * t + ph))
                    target = V.add(target, (0.0, 2.0 * lift, 10.0 * lift))
                    sdir = V.add(sdir, (0.0, 0.0, 0.9 * lift))
                elif pose_name == "Pop":
                    target = (sx * 14.0, head[1] - 4.0, s.rest("head")[2] + 4.0)
                    sdir = (0.0, -0.2, 1.0)
                anim.reach(p, side, target, hand_dir=sdir)
        frames.append(p)
    return anim.tracks_of(s, frames, times, anim.ARM_BONES)
