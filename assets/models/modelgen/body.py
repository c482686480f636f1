"""The body meshes: the upper half (head, jacket front and back, sleeves,
hands) and the lower half (trousers, shoes), lofted over the skeleton with
weights blended across every joint."""
import math

from . import vec as V
from .mesh import Mesh, Ring, Sub, loft, path_rings

# Material threads of the body regions (the uniform regions of the same ids).
ARM_LEFT, ARM_RIGHT, HANDS, HEAD, SHIRT_BACK, SHIRT_FRONT = 0, 1, 2, 3, 4, 5
SHOES, LEG_LEFT, LEG_RIGHT = 4000, 4001, 4002

MALE_TORSO = [(85, 17.0, 11.5, 0.6), (92, 16.3, 10.9, 0.5), (100, 15.1, 10.2, 0.0), (106, 15.2, 10.3, -0.3),
              (114, 16.0, 11.0, -0.8), (122, 17.0, 11.8, -1.2), (130, 17.8, 12.0, -1.0), (136, 18.2, 11.2, -0.5),
              (141, 17.6, 9.8, 0.0), (145, 14.6, 8.6, 0.5), (148, 9.6, 7.0, 1.0), (150.5, 6.0, 5.6, 1.0)]
MALE_MARKS = [(85, "hem"), (92, "hip"), (104, "waist"), (124, "chest"), (141, "shoulder"), (150.5, "neck")]
HEAD_TABLE = [(-2.0, 5.0, 5.4, -1.0), (0.5, 6.2, 7.6, -1.6), (4.5, 7.1, 8.9, -0.8), (8.5, 7.6, 9.6, 0.1),
        (12.5, 7.8, 9.9, 0.6), (16.5, 7.4, 9.4, 0.9), (19.5, 6.0, 7.7, 1.1), (21.4, 3.4, 4.4, 1.1)]


# The far body: the same surfaces over fewer rings and sides, for performers
# seen small. Each part names the rings it keeps (by their index in the full
# body, so that texture rows and weights stay where they are) and its sides.
# The thumb, under a pixel at that size, is left out.
FAR_RINGS = {
    "torso": [0, 2, 5, 8, 11],
    "arm": [0, 4, 8],
    "hand": [0, 4],
    "neck": [0, 2],
    "head": [0, 3, 5, 7],
    "pelvis": [0, 2, 4],
    "leg": [0, 5, 9],
    "shoe": [0, 3, 7],
}
FAR_SEGS = {"torso": 4, "arm": 4, "hand": 3, "neck": 4, "head": 5, "pelvis": 3, "leg": 4, "shoe": 4}


def detail(part, rings, segs, far):
    """The rings and sides of a part at the body's level of detail."""
    if not far:
        return rings, segs
    return [rings[i] for i in FAR_RINGS[part]], FAR_SEGS[part]


def smooth(t):
    return V.smooth(t)


def torso_z_map(d):
    """Maps heights of the male table onto the body's own landmarks."""
    marks = [(85.0, d["hip"] - 7.0), (92.0, d["hip"]), (104.0, d["waist"]), (124.0, d["chest"]),
             (141.0, d["shoulder"]), (150.5, d["neck"] + 3.5)]

    def f(z):
        for (a0, b0), (a1, b1) in zip(marks, marks[1:]):
            if z <= a1:
                return b0 + (b1 - b0) * (z - a0) / (a1 - a0)
        return marks[-1][1] + z - marks[-1][0]
    return f


def jacket_ring(d, z, female):
    """The jacket's half widths across and front to back, and its centre's y, at height z."""
    zmap = torso_z_map(d)
    rings = []
    for tz, rx, ry, yc in MALE_TORSO:
        wide = d["hip_w"] if tz < 100 else d["torso_w"]
        rings.append((zmap(tz), rx * wide, ry * (1.08 if female and 116 <= tz <= 134 else 1.0), yc))
    if z <= rings[0][0]:
        return rings[0][1:]
    for a, b in zip(rings, rings[1:]):
        if z <= b[0]:
            t = (z - a[0]) / (b[0] - a[0])
            return tuple(a[k] + (b[k] - a[k]) * t for k in (1, 2, 3))
    return rings[-1][1:]


def torso(d, s, female, far=False):
    zmap = torso_z_map(d)
    sp, ch, nk = s["spine"], s["chest"], s["neck"]
    ua = {1: s["upperarm.L"], -1: s["upperarm.R"]}
    sx = d["shoulder_x"]

    def weights(p, ring):
        z = p[2]
        t = smooth((z - (d["waist"] + 3)) / (d["chest"] - d["waist"]))
        w = [(sp, 1 - t), (ch, t)]
        tn = smooth((z - (d["neck"] - 1)) / 3.5)
        if tn > 0:
            w = [(b, x * (1 - tn)) for b, x in w] + [(nk, tn)]
        side = 1 if p[0] > 0 else -1
        wa = smooth((abs(p[0]) - 0.55 * sx) / (0.45 * sx)) * smooth((z - (d["shoulder"] - 12)) / 9) * 0.55
        if wa > 0:
            w = [(b, x * (1 - wa)) for b, x in w] + [(ua[side], wa)]
        return w

    rings = []
    for i, (z, rx, ry, yc) in enumerate(MALE_TORSO):
        wide = d["hip_w"] if z < 100 else d["torso_w"]
        ry2 = ry * (1.08 if female and 116 <= z <= 134 else 1.0)
        rings.append(Ring((0.0, yc, zmap(z)), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), rx * wide, ry2, None,
                          i / (len(MALE_TORSO) - 1), power=2.4))
    front, back = Sub(SHIRT_FRONT), Sub(SHIRT_BACK)
    rings, segs = detail("torso", rings, 12, far)
    # The front is the half towards -y (angles pi..2pi), the back the other half.
    loft(front, rings, segs, math.pi, 2 * math.pi, weight_fn=weights)
    loft(back, rings, segs, 0.0, math.pi, weight_fn=weights)
    # Closes the hem from inside so that no gap shows between the halves.
    return front, back


def arm(d, s, side, female, far=False):
    sx = 1.0 if side == "L" else -1.0
    S, E, W = s.rest("upperarm." + side), s.rest("forearm." + side), s.rest("hand." + side)
    ua, fa = s["upperarm." + side], s["forearm." + side]
    ch = s["chest"]
    up = V.norm(V.sub(S, E))
    fore = V.norm(V.sub(E, W))
    pts = [V.add(S, (-sx * 4.0, 0.0, 3.0)), S, V.lerp(S, E, 0.45), V.add(E, V.mul(up, 4.0)), E,
           V.sub(E, V.mul(fore, 4.0)), V.lerp(E, W, 0.5), V.add(W, V.mul(fore, 2.0)), V.add(W, V.mul(fore, 0.5))]
    k = 0.9 if female else 1.0
    radii = [6.0, 6.4, 5.6, 4.9, 4.6, 4.8, 4.4, 4.1, 4.2]
    infl = [[(ch, 0.5), (ua, 0.5)], [(ua, 1)], [(ua, 1)], [(ua, 0.75), (fa, 0.25)], [(ua, 0.5), (fa, 0.5)],
            [(ua, 0.2), (fa, 0.8)], [(fa, 1)], [(fa, 1)], [(fa, 1)]]
    rings = path_rings(pts, [(r * k, r * k) for r in radii], infl, [i / 8 for i in range(9)])
    sub = Sub(ARM_LEFT if side == "L" else ARM_RIGHT)
    rings, segs = detail("arm", rings, 10, far)
    loft(sub, rings, segs, cap1=True)
    return sub


def hand(d, s, side, female, sub, far=False):
    sx = 1.0 if side == "L" else -1.0
    W = s.rest("hand." + side)
    h, fa = s["hand." + side], s["forearm." + side]
    k = 0.88 if female else 1.0
    down = V.norm((sx * 0.08, -0.12, -1.0))
    offs = [1.5, -2.5, -7.0, -10.5, -14.5, -17.5]
    radii = [(2.3, 2.8), (1.8, 3.6), (1.8, 4.3), (1.7, 4.3), (1.6, 3.6), (1.0, 1.6)]
    pts = [V.add(W, V.mul(down, -o * k)) for o in offs]
    infl = [[(fa, 0.5), (h, 0.5)]] + [[(h, 1)]] * 5
    rings = path_rings(pts, [(a * k, b * k) for a, b in radii], infl, [i / 5 for i in range(6)],
                       segs_ref=(0.0, -1.0, 0.0))
    rings, segs = detail("hand", rings, 8, far)
    loft(sub, rings, segs, cap1=True)
    if far:
        return
    # The thumb, along the front of the hand.
    base = V.add(W, V.add(V.mul(down, 3.0 * k), (sx * -0.6, -3.0 * k, 0.0)))
    tip = V.add(base, V.mul(V.norm((sx * -0.2, -0.5, -1.0)), 6.0 * k))
    trings = path_rings([base, V.lerp(base, tip, 0.5), tip], [(1.2 * k, 1.2 * k), (1.1 * k, 1.0 * k), (0.7 * k, 0.7 * k)],
                        [[(h, 1)]] * 3, [0.0, 0.5, 1.0])
    loft(sub, trings, 6, cap1=True, group=7)


def head(d, s, female, far=False):
    sub = Sub(HEAD)
    ch, nk, hd = s["chest"], s["neck"], s["head"]
    k = 0.93 if female else 1.0
    zh = d["head"]
    nb = 5.0 * k
    neck_pts = [(0.0, 1.0, d["neck"] - 4.0), (0.0, 0.8, d["neck"] + 2.0), (0.0, 0.5, zh - 1.0)]
    nrings = path_rings(neck_pts, [(nb, nb), (nb * 0.95, nb), (nb * 0.95, nb)],
                        [[(ch, 0.6), (nk, 0.4)], [(nk, 1)], [(nk, 0.5), (hd, 0.5)]], [0.0, 0.05, 0.1])
    nrings, segs = detail("neck", nrings, 10, far)
    loft(sub, nrings, segs, group=1)
    neck_vertices = len(sub.pos)
    rings = []
    for i, (z, rx, ry, yc) in enumerate(HEAD_TABLE):
        rings.append(Ring((0.0, yc * k, zh + z * k), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), rx * k, ry * k, [(hd, 1)],
                          0.12 + 0.88 * i / (len(HEAD_TABLE) - 1)))
    top = (0.0, 1.1 * k, zh + 22.3 * k)
    rings, segs = detail("head", rings, 14, far)
    loft(sub, rings, segs, cap1=top, group=2)
    # Nose and ears pushed out of the lofted head.
    for i, p in enumerate(sub.pos):
        if i < neck_vertices:
            continue
        rel = (p[2] - zh) / k
        ang = math.atan2(p[1], p[0])
        front = math.exp(-((ang + math.pi / 2) / 0.22) ** 2)
        nose = math.exp(-((rel - 6.8) / 1.8) ** 2)
        side = max(math.exp(-(ang / 0.25) ** 2), math.exp(-((abs(ang) - math.pi) / 0.25) ** 2))
        ear = math.exp(-((rel - 9.5) / 1.8) ** 2)
        push_y = -1.6 * front * nose * k
        push_x = 0.9 * side * ear * k * (1 if p[0] > 0 else -1)
        sub.pos[i] = (p[0] + push_x, p[1] + push_y, p[2])
    return sub


def upper(d, s, female=False, far=False):
    front, back = torso(d, s, female, far)
    hands = Sub(HANDS)
    hand(d, s, "L", female, hands, far)
    hand(d, s, "R", female, hands, far)
    subs = [head(d, s, female, far), back, front, arm(d, s, "L", female, far), arm(d, s, "R", female, far), hands]
    return Mesh(subs)


def pelvis(d, s, side, female, far=False):
    pv = s["pelvis"]
    th = s["thigh." + side]
    w = d["hip_w"] * (1.0 if not female else 1.02)
    table = [(d["waist"] + 6, 13.2, 8.8), (d["waist"], 14.6, 9.8), (d["hip"] + 4, 15.8, 10.5),
             (d["hip"] - 3, 16.0, 10.5), (d["hip"] - 8, 13.5, 9.0)]
    sign = 1.0 if side == "L" else -1.0

    def weights(p, ring):
        t = smooth((d["hip"] + 3 - p[2]) / 9) * smooth((sign * p[0]) / d["hip_x"]) * 0.6
        return [(pv, 1 - t), (th, t)]
    hem = torso_z_map(d)(85.0)
    rings = []
    for i, (z, rx, ry) in enumerate(table):
        rx *= w
        if z > hem + 1.0:
            # Under the jacket the trousers keep inside it, with room for the
            # hips to turn, so that they never show through its sides or back.
            jrx, jry, jyc = jacket_ring(d, z, female)
            rx = min(rx, 0.92 * jrx)
            ry = min(ry, 0.92 * jry - abs(jyc - 0.4))
        rings.append(Ring((0.0, 0.4, z), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), rx, ry, None, i / 4, power=2.3))
    sub = Sub(LEG_LEFT if side == "L" else LEG_RIGHT)
    a0, a1 = (-math.pi / 2, math.pi / 2) if side == "L" else (math.pi / 2, 3 * math.pi / 2)
    rings, segs = detail("pelvis", rings, 8, far)
    loft(sub, rings, segs, a0, a1, cap1=(0.0, 0.4, d["hip"] - 9.5), weight_fn=weights, group=3, flip=True)
    return sub


def leg(d, s, side, female, sub, far=False):
    H, K, A = s.rest("thigh." + side), s.rest("shin." + side), s.rest("foot." + side)
    pv, th, sh = s["pelvis"], s["thigh." + side], s["shin." + side]
    up = V.norm(V.sub(H, K))
    low = V.norm(V.sub(K, A))
    pts = [V.add(H, (0, 0, 7.0)), H, V.sub(H, V.mul(up, 12.0)), V.lerp(H, K, 0.7), V.add(K, V.mul(up, 4.0)), K,
           V.sub(K, V.mul(low, 5.0)), V.lerp(K, A, 0.45), V.add(A, V.mul(low, 6.0)), V.add(A, V.mul(low, 2.0))]
    k = 0.95 if female else 1.0
    radii = [9.2, 9.0, 8.1, 6.9, 6.3, 6.1, 6.1, 5.8, 5.3, 5.4]
    infl = [[(pv, 0.6), (th, 0.4)], [(pv, 0.25), (th, 0.75)], [(th, 1)], [(th, 1)], [(th, 0.8), (sh, 0.2)],
            [(th, 0.5), (sh, 0.5)], [(th, 0.2), (sh, 0.8)], [(sh, 1)], [(sh, 1)], [(sh, 1)]]
    hem = torso_z_map(d)(85.0)
    for i, p in enumerate(pts):
        if p[2] > hem + 1.0:
            # The top of the leg stays inside the jacket, like the trousers' seat.
            jrx, jry, jyc = jacket_ring(d, p[2], female)
            radii[i] = min(radii[i], (0.92 * jrx - abs(p[0])) / k, (0.92 * jry - abs(jyc - p[1])) / k)
    rings = path_rings(pts, [(r * k, r * k) for r in radii], infl, [i / 9 for i in range(10)])
    rings, segs = detail("leg", rings, 10, far)
    loft(sub, rings, segs, cap1=True)


def shoe(d, s, side, female, sub, far=False):
    A = s.rest("foot." + side)
    ft = s["foot." + side]
    k = 0.9 if female else 1.0
    table = [(6.5, 3.2, 6.5), (4.0, 4.2, 9.8), (0.0, 4.4, 10.8), (-4.0, 4.6, 8.2), (-9.0, 4.8, 6.2),
             (-14.0, 4.6, 4.8), (-18.0, 3.6, 3.8), (-19.6, 2.2, 2.8)]
    rings = []
    for i, (y, rx, top) in enumerate(table):
        rings.append(Ring((A[0], A[1] + y * k, top / 2), (1.0, 0.0, 0.0), (0.0, 0.0, 1.0), rx * k, top / 2,
                          [(ft, 1)], i / 7, power=3.0))
    rings, segs = detail("shoe", rings, 10, far)
    loft(sub, rings, segs, cap0=True, cap1=True, flip=False)


def lower(d, s, female=False, far=False):
    left, right, shoes = pelvis(d, s, "L", female, far), pelvis(d, s, "R", female, far), Sub(SHOES)
    leg(d, s, "L", female, left, far)
    leg(d, s, "R", female, right, far)
    shoe(d, s, "L", female, shoes, far)
    shoe(d, s, "R", female, shoes, far)
    return Mesh([shoes, left, right])
