"""The colour guard's equipment (saber, rifle, flag up and down) and its
"Set", "Spin" and "Toss" moves; the equipment rides on the prop bone with its
hold point at the bone, and the hands follow it. Each also comes coarse
(far=True), for performers seen small: the same submeshes over fewer sides,
rings and cloth cells."""
import math

from . import anim, vec as V
from .instruments import Kit
from .mesh import Ring, Sub, lathe, loft
from .textures import palette_uv

POLE_THREAD = 2000
GUARD = [("Saber", 2040, "guardSaber_mesh.xmf"), ("Rifle", 2030, "guardRifle_mesh.xmf"),
         ("Flag", 2005, "guardFlag_mesh.xmf")]


def saber(s, thread, far=False):
    k = Kit(s, thread, far=far)
    blade = [(0.0, 1.2), (2.0, 1.0), (78.0, 0.7), (82.0, 0.05)]
    k.part("chrome", lambda t: lathe(t, blade if not far else [blade[0], blade[2], blade[3]], [], segs=k.sides(4, 3),
                                     axis_origin=(0, 0, 4.0), axis=(0, 0, 1), group=1))
    k.cylinder("gold", (0, 0, 2.5), (0, 0, 1), 1.5, 4.5, segs=10)
    k.cylinder("black", (0, 0, -8.0), (0, 0, 1), 10.5, 1.4, segs=8)
    if k.detail():
        k.part("gold", lambda t: lathe(t, [(-10.5, 0.01), (-9.5, 1.8), (-8.0, 0.01)], [], segs=8,
                                       axis_origin=(0, 0, 0), axis=(0, 0, 1), group=2))
    return k.sub


def rifle(s, thread, far=False):
    k = Kit(s, thread, far=far)
    # Stock, receiver and barrel, along z through the hold point, the sling in white.
    stock = [(-55.0, 0.01), (-54.0, 5.5), (-38.0, 4.2), (-25.0, 2.6), (25.0, 2.4), (30.0, 0.01)]
    if far:
        stock = [stock[1], stock[3], stock[4]]
    k.part("wood", lambda t: lathe(t, stock, [], segs=k.sides(8, 4), axis_origin=(0, 0, 0), axis=(0, 0, 1), group=1,
                                   cap0=far, cap1=far))
    k.cylinder("steel", (0, -1.5, 10.0), (0, 0, 1), 42.0, 0.9, segs=6)
    k.cylinder("steel", (0, -0.5, -22.0), (0, 0, 1), 12.0, 2.6, segs=8)
    if k.detail():
        k.tube("white", [(0, 3.0, -40.0), (0, 5.5, -10.0), (0, 3.0, 22.0)], 0.6, segs=4)
    return k.sub


def flag(s, thread, down, far=False):
    k = Kit(s, POLE_THREAD, far=far)
    k.cylinder("silver", (0, 0, -60.0), (0, 0, 1), 200.0, 1.3, segs=8)
    finial = [(0.0, 1.4), (2.0, 2.4), (5.0, 0.05)]
    k.part("gold", lambda t: lathe(t, finial if not far else [finial[1], finial[2]], [], segs=k.sides(8, 4),
                                   axis_origin=(0, 0, 140.0), axis=(0, 0, 1), group=1))
    pole = k.sub
    cloth = Sub(thread)
    # The far cloth keeps its outline and its wave in fewer cells.
    cols, rows = (10, 6) if not far else (5, 3)
    width, height = (90.0, 120.0) if not down else (26.0, 120.0)
    idx = []
    for r in range(rows + 1):
        row = []
        for c in range(cols + 1):
            u, v = c / cols, r / rows
            if down:
                # Furled: the cloth hangs against the pole.
                x = 1.5 + width * u * 0.1
                y = 2.0 * math.sin(u * math.pi * 3)
                z = 138.0 - height * v
            else:
                x = 1.4 + width * u
                y = 5.0 * math.sin(u * math.pi * 2.2 + v * 0.8) * u
                z = 138.0 - height * 0.6 * v - 6.0 * u * v
            p = V.add((x, y, z), k.origin)
            row.append(cloth.vert(p, (u, v), [(s["prop"], 1.0)], 0))
        idx.append(row)
    for r in range(rows):
        for c in range(cols):
            cloth.quad(idx[r][c], idx[r + 1][c], idx[r + 1][c + 1], idx[r][c + 1])
    # The back of the cloth, so that it shows from both sides.
    n = len(cloth.pos)
    for i in range(n):
        cloth.vert(cloth.pos[i], cloth.uv[i], cloth.infl[i], 1)
    for r in range(rows):
        for c in range(cols):
            a, b, cc, d = idx[r][c], idx[r + 1][c], idx[r + 1][c + 1], idx[r][c + 1]
            cloth.quad(a + n, d + n, cc + n, b + n)
    return [pole, cloth]


def move_tracks(s, kind, move):
    """Tracks of the arms and the prop; returns (duration, tracks)."""
    chest = s.rest("chest")
    hold = (-14.0, -24.0, chest[2] - 18.0)
    duration = {"Set": 1.0, "Spin": 1.2, "Toss": 1.6}[move]
    keys = 2 if move == "Set" else 13
    frames, times = [], []
    for i in range(keys):
        t = i / (keys - 1)
        p = anim.Pose(s)
        p.dip = 0.0
        at, q = hold, V.QID
        if kind == "Saber":
            q = V.qaxis((1, 0, 0), -12.0)
        if move == "Spin":
            q = V.qmul(V.qaxis((0, 1, 0), 360.0 * t), q)
        elif move == "Toss":
            up = 4 * t * (1 - t)
            at = V.add(hold, (6.0 * up, -10.0 * up, 110.0 * up))
            q = V.qmul(V.qaxis((1, 0, 0), 360.0 * t), q)
        offset = V.sub(at, s.rest("prop"))
        anim.place_prop(p, V.sub(V.add(s.bones[s["prop"]].local, offset), s.bones[s["prop"]].local), q)
        grip_r = anim.prop_point(p, s.rest("prop"))
        free = move == "Toss" and 0.15 < t < 0.85
        if free:
            anim.reach(p, "R", V.add(hold, (0.0, -6.0, 40.0 * min(1.0, 4 * t * (1 - t) * 1.5))))
        else:
            anim.reach(p, "R", grip_r)
        if kind != "Saber" and move == "Set":
            anim.reach(p, "L", anim.prop_point(p, V.add(s.rest("prop"), (0.0, 0.0, 28.0))))
        frames.append(p)
        times.append(duration * t)
    return duration, anim.tracks_of(s, frames, times, anim.ARM_BONES)
