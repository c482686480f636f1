"""Pictures of the instruments for the equipment list: the mesh seen from the
side, a little from above, lit from the upper left, on a clear background."""
import math

from . import vec as V
from .textures import PALETTE, Image, write_png

COLOURS = dict(PALETTE)


def colour_at(uv):
    i = int(uv[1] * 4) * 4 + int(uv[0] * 4)
    return PALETTE[max(0, min(len(PALETTE) - 1, i))][1]


def render(mesh, size=128, yaw=-60.0, pitch=15.0):
    q = V.qmul(V.qaxis((1, 0, 0), pitch), V.qaxis((0, 0, 1), yaw))
    tris = []
    for sub in mesh.subs:
        nrm = sub.normals()
        pts = [V.qrot(q, p) for p in sub.pos]
        ns = [V.qrot(q, n) for n in nrm]
        for a, b, c in sub.faces:
            tris.append((pts[a], pts[b], pts[c], V.norm(V.add(V.add(ns[a], ns[b]), ns[c])), colour_at(sub.uv[a])))
    if not tris:
        return Image(size, size, (0, 0, 0, 0))
    xs = [p[0] for t in tris for p in t[:3]]
    zs = [p[2] for t in tris for p in t[:3]]
    span = max(max(xs) - min(xs), max(zs) - min(zs)) or 1.0
    scale = (size - 8) / span
    cx, cz = (max(xs) + min(xs)) / 2, (max(zs) + min(zs)) / 2
    img = Image(size, size, (0, 0, 0, 0))
    depth = [1e9] * (size * size)
    light = V.norm((-0.4, -0.7, 0.6))

    def screen(p):
        return (size / 2 + (p[0] - cx) * scale, size / 2 - (p[2] - cz) * scale, p[1])
    for a, b, c, n, col in tris:
        A, B, C = screen(a), screen(b), screen(c)
        area = (B[0] - A[0]) * (C[1] - A[1]) - (B[1] - A[1]) * (C[0] - A[0])
        if abs(area) < 1e-9:
            continue
        shade = 0.45 + 0.55 * abs(V.dot(n, light))
        rgb = tuple(min(255, int(ch * shade)) for ch in col)
        x0, x1 = int(max(0, min(A[0], B[0], C[0]))), int(min(size - 1, max(A[0], B[0], C[0]) + 1))
        y0, y1 = int(max(0, min(A[1], B[1], C[1]))), int(min(size - 1, max(A[1], B[1], C[1]) + 1))
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px, py = x + 0.5, y + 0.5
                w0 = ((B[0] - px) * (C[1] - py) - (B[1] - py) * (C[0] - px)) / area
                w1 = ((C[0] - px) * (A[1] - py) - (C[1] - py) * (A[0] - px)) / area
                w2 = 1 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0:
                    continue
                z = w0 * A[2] + w1 * B[2] + w2 * C[2]
                k = y * size + x
                if z < depth[k]:
                    depth[k] = z
                    img.px[k] = [rgb[0], rgb[1], rgb[2], 255]
    return img


def write_pictures(out, pictures):
    for name, _, mesh in pictures:
        write_png("%s/bitmaps/Equipment/%s.png" % (out, name), render(mesh))
