"""Meshes as lists of submeshes, and the shapes they are built from: lofted
tubes (rings along a path, with bone weights per ring or per vertex), lathed
solids (surfaces of revolution), boxes and tori. Normals are smoothed over
vertices that share a position within one smoothing group."""
import math

from . import vec as V


class Sub:
    def __init__(self, thread):
        self.thread = thread
        self.pos = []
        self.uv = []
        self.infl = []
        self.group = []
        self.faces = []
        self.nrm = None

    def vert(self, p, uv, infl, group=0):
        self.pos.append(p)
        self.uv.append(uv)
        self.infl.append(normalise(infl))
        self.group.append(group)
        return len(self.pos) - 1

    def tri(self, a, b, c):
        self.faces.append((a, b, c))

    def quad(self, a, b, c, d):
        self.faces.append((a, b, c))
        self.faces.append((a, c, d))

    def append(self, other):
        base = len(self.pos)
        self.pos += other.pos
        self.uv += other.uv
        self.infl += other.infl
        self.group += other.group
        self.faces += [(a + base, b + base, c + base) for a, b, c in other.faces]

    def transform(self, fn):
        self.pos = [fn(p) for p in self.pos]

    def rebind(self, infl):
        self.infl = [normalise(infl) for _ in self.pos]

    def normals(self):
        acc = {}
        keys = []
        for p, g in zip(self.pos, self.group):
            k = (g, round(p[0], 2), round(p[1], 2), round(p[2], 2))
            keys.append(k)
            acc.setdefault(k, (0.0, 0.0, 0.0))
        for a, b, c in self.faces:
            n = V.cross(V.sub(self.pos[b], self.pos[a]), V.sub(self.pos[c], self.pos[a]))
            for i in (a, b, c):
                acc[keys[i]] = V.add(acc[keys[i]], n)
        self.nrm = [V.norm(acc[k]) for k in keys]
        return self.nrm


class Mesh:
    def __init__(self, subs=None):
        self.subs = subs or []

    def triangles(self):
        return sum(len(s.faces) for s in self.subs)


def normalise(infl):
    merged = {}
    for bone, w in infl:
        if w > 1e-4:
            merged[bone] = merged.get(bone, 0.0) + w
    items = sorted(merged.items(), key=lambda e: (-e[1], e[0]))[:4]
    total = sum(w for _, w in items) or 1.0
    return [(b, w / total) for b, w in items]


def frame(d, ref=(0.0, -1.0, 0.0)):
    """Two axes across the direction d: ex sideways, ey towards ref."""
    d = V.norm(d)
    r = V.sub(ref, V.mul(d, V.dot(ref, d)))
    if V.length(r) < 1e-6:
        r = V.sub((1.0, 0.0, 0.0), V.mul(d, d[0]))
    ey = V.norm(r)
    ex = V.cross(ey, d)
    return ex, ey


def superellipse(a, rx, ry, power):
    c, s = math.cos(a), math.sin(a)
    e = 2.0 / power
    return (rx * math.copysign(abs(c) ** e, c), ry * math.copysign(abs(s) ** e, s))


class Ring:
    """One cross-section: centre, two axes, radii, bone weights, texture v."""

    def __init__(self, centre, ex, ey, rx, ry, infl, v, power=2.0, shape=None):
        self.centre, self.ex, self.ey = centre, ex, ey
        self.rx, self.ry, self.infl, self.v = rx, ry, infl, v
        self.power, self.shape = power, shape

    def point(self, a):
        if self.shape:
            x, y = self.shape(a, self)
        else:
            x, y = superellipse(a, self.rx, self.ry, self.power)
        return V.add(self.centre, V.add(V.mul(self.ex, x), V.mul(self.ey, y)))


def loft(sub, rings, segs, a0=0.0, a1=2 * math.pi, cap0=False, cap1=False, group=0,
         u0=0.0, u1=1.0, weight_fn=None, flip=False):
    """Joins the rings into a tube of segs sides over the angles a0..a1.
    weight_fn(position, ring) may give per-vertex weights instead of the ring's."""
    closed = abs((a1 - a0) - 2 * math.pi) < 1e-9
    cols = segs + 1
    index = []
    for r in rings:
        row = []
        for j in range(cols):
            a = a0 + (a1 - a0) * j / segs
            p = r.point(a)
            infl = weight_fn(p, r) if weight_fn else r.infl
            row.append(sub.vert(p, (u0 + (u1 - u0) * j / segs, r.v), infl, group))
        index.append(row)
    for i in range(len(rings) - 1):
        for j in range(segs):
            a, b = index[i][j], index[i][j + 1]
            c, d = index[i + 1][j + 1], index[i + 1][j]
            if flip:
                sub.quad(a, d, c, b)
            else:
                sub.quad(a, b, c, d)
    for cap, i, tip_sign in ((cap0, 0, -1), (cap1, len(rings) - 1, 1)):
        if not cap:
            continue
        r = rings[i]
        if cap is True:
            centre = r.centre
        else:
            centre = cap
        g = group + 1000
        tip = sub.vert(centre, (0.5 * (u0 + u1), r.v), weight_fn(centre, r) if weight_fn else r.infl, g)
        rim = []
        for j in range(cols if not closed else segs):
            a = a0 + (a1 - a0) * j / segs
            p = r.point(a)
            rim.append(sub.vert(p, (u0 + (u1 - u0) * j / segs, r.v), weight_fn(p, r) if weight_fn else r.infl, g))
        n = len(rim)
        last = n if closed else n - 1
        for j in range(last):
            a, b = rim[j], rim[(j + 1) % n]
            if (tip_sign > 0) != flip:
                sub.tri(tip, a, b)
            else:
                sub.tri(tip, b, a)
    return index


def path_rings(points, radii, infls, vs, segs_ref=(0.0, -1.0, 0.0), power=2.0):
    """Rings along a polyline; radii are (rx, ry) pairs."""
    rings = []
    n = len(points)
    for i, p in enumerate(points):
        if i == 0:
            d = V.sub(points[1], points[0])
        elif i == n - 1:
            d = V.sub(points[-1], points[-2])
        else:
            d = V.add(V.norm(V.sub(points[i + 1], points[i])), V.norm(V.sub(points[i], points[i - 1])))
        ex, ey = frame(d, segs_ref)
        rings.append(Ring(p, ex, ey, radii[i][0], radii[i][1], infls[i], vs[i], power))
    return rings


def tube(sub, points, radius, infl, segs=8, cap0=True, cap1=True, v0=0.0, v1=1.0, group=0):
    """A round tube of one radius (or a radius per point) along a polyline."""
    radii = [(r, r) for r in radius] if isinstance(radius, (list, tuple)) else [(radius, radius)] * len(points)
    n = len(points)
    rings = path_rings(points, radii, [infl] * n, [v0 + (v1 - v0) * i / max(1, n - 1) for i in range(n)],
                       segs_ref=(0.3, 0.2, 0.93) if abs(V.norm(V.sub(points[-1], points[0]))[2]) < 0.9 else (0, -1, 0))
    return loft(sub, rings, segs, cap0=cap0, cap1=cap1, group=group)


def lathe(sub, profile, infl, segs=12, axis_origin=(0, 0, 0), axis=(0, 0, 1), ref=(0, -1, 0),
          uv=(0.0, 0.0, 1.0, 1.0), group=0, cap0=False, cap1=False):
    """Surface of revolution: profile is a list of (distance along axis, radius)."""
    ex, ey = frame(axis, ref)
    ax = V.norm(axis)
    rings = []
    n = len(profile)
    for i, (h, r) in enumerate(profile):
        c = V.add(axis_origin, V.mul(ax, h))
        rings.append(Ring(c, ex, ey, r, r, infl, uv[1] + (uv[3] - uv[1]) * i / max(1, n - 1)))
    return loft(sub, rings, segs, cap0=cap0, cap1=cap1, group=group, u0=uv[0], u1=uv[2])


def box(sub, lo, hi, infl, uv=(0.5, 0.5), group=0):
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    faces = [((x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)),
             ((x1, y1, z0), (x0, y1, z0), (x0, y1, z1), (x1, y1, z1)),
             ((x0, y1, z0), (x0, y0, z0), (x0, y0, z1), (x0, y1, z1)),
             ((x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)),
             ((x0, y1, z1), (x0, y0, z1), (x1, y0, z1), (x1, y1, z1)),
             ((x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0))]
    for k, f in enumerate(faces):
        ids = [sub.vert(p, uv, infl, group * 10 + k + 5000) for p in f]
        sub.quad(*ids)


def torus_path(sub, centre, axis, radius, tube_r, infl, segs=16, tube_segs=6, a0=0.0, a1=2 * math.pi, group=0):
    """A bent tube following a circle arc (tubing loops, hoops, bells' rims)."""
    ex, ey = frame(axis)
    pts = []
    for i in range(segs + 1):
        a = a0 + (a1 - a0) * i / segs
        pts.append(V.add(centre, V.add(V.mul(ex, radius * math.cos(a)), V.mul(ey, radius * math.sin(a)))))
    closed = abs(a1 - a0 - 2 * math.pi) < 1e-9
    if closed:
        pts = pts[:-1]
        rings = []
        for i, p in enumerate(pts):
            tangent = V.sub(pts[(i + 1) % len(pts)], pts[i - 1])
            fx, fy = frame(tangent, axis)
            rings.append(Ring(p, fx, fy, tube_r, tube_r, infl, i / len(pts)))
        rings.append(rings[0])
        return loft(sub, rings, tube_segs, group=group)
    return tube(sub, pts, tube_r, infl, segs=tube_segs, group=group)


def transformed(sub, q, t):
    sub.transform(lambda p: V.add(V.qrot(q, p), t))
    return sub
