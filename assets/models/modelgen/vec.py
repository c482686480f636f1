"""Small vector and quaternion helpers (plain tuples, standard right-handed
rotations). Cal3D composes rotations the other way round, so the writers
store the conjugate of every quaternion made here."""
import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def norm(a):
    n = length(a)
    return (0.0, 0.0, 1.0) if n < 1e-12 else (a[0] / n, a[1] / n, a[2] / n)


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


QID = (0.0, 0.0, 0.0, 1.0)


def qaxis(axis, degrees):
    ax = norm(axis)
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (ax[0] * s, ax[1] * s, ax[2] * s, math.cos(h))


def qmul(a, b):
    """a then applied after b: rotate(qmul(a, b), v) == rotate(a, rotate(b, v))."""
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def qconj(q):
    return (-q[0], -q[1], -q[2], q[3])


def qrot(q, v):
    p = qmul(qmul(q, (v[0], v[1], v[2], 0.0)), qconj(q))
    return (p[0], p[1], p[2])


def qbetween(a, b):
    """Shortest rotation taking direction a onto direction b."""
    a, b = norm(a), norm(b)
    c = dot(a, b)
    if c < -0.999999:
        axis = cross(a, (1.0, 0.0, 0.0))
        if length(axis) < 1e-6:
            axis = cross(a, (0.0, 1.0, 0.0))
        return qaxis(axis, 180.0)
    x = cross(a, b)
    q = (x[0], x[1], x[2], 1.0 + c)
    n = math.sqrt(sum(e * e for e in q))
    return (q[0] / n, q[1] / n, q[2] / n, q[3] / n)


def qeuler(x=0.0, y=0.0, z=0.0):
    """Rotation about x, then y, then z (degrees)."""
    return qmul(qaxis((0, 0, 1), z), qmul(qaxis((0, 1, 0), y), qaxis((1, 0, 0), x)))


def qslerp(a, b, t):
    d = sum(x * y for x, y in zip(a, b))
    if d < 0:
        b = tuple(-e for e in b)
        d = -d
    if d > 0.9995:
        q = tuple(x + (y - x) * t for x, y in zip(a, b))
    else:
        th = math.acos(d)
        s = math.sin(th)
        wa, wb = math.sin((1 - t) * th) / s, math.sin(t * th) / s
        q = tuple(wa * x + wb * y for x, y in zip(a, b))
    n = math.sqrt(sum(e * e for e in q))
    return tuple(e / n for e in q)


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)
