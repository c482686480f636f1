"""Animations: the lower body's marching cycles (feet planted for one count,
swung through the next, the left foot landing on every odd count) and the
upper body's poses, whose arms reach the equipment by two-bone inverse
kinematics."""
import math

from . import vec as V
from .xmlio import write_animation

CYCLE = 1.0  # two counts at 120 beats a minute; the step rate scales it
KEYS = 16


def two_bone(root, target, l1, l2, pole):
    """Middle joint of a two-bone chain from root reaching target, bending towards pole."""
    dvec = V.sub(target, root)
    dist = max(1e-3, min(V.length(dvec), (l1 + l2) * 0.999))
    dn = V.norm(dvec)
    a = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist)
    h = math.sqrt(max(0.0, l1 * l1 - a * a))
    p = V.sub(pole, V.mul(dn, V.dot(pole, dn)))
    p = V.norm(p) if V.length(p) > 1e-6 else V.norm(V.cross(dn, (1, 0, 0)))
    mid = V.add(root, V.add(V.mul(dn, a), V.mul(p, h)))
    end = V.add(root, V.mul(dn, dist))
    return mid, end


class Pose:
    """Absolute rotations and translations of some bones; written as local keys."""

    def __init__(self, s):
        self.s = s
        self.abs = {}
        self.trans = {}

    def chain(self, names, points):
        """Turns each bone of names so that it points from its joint to the next point."""
        s = self.s
        for i, name in enumerate(names):
            b = s.bones[s[name]]
            rest_to = s.bones[s[names[i + 1]]].rest if i + 1 < len(names) else None
            if rest_to is None:
                break
            self.abs[name] = V.qbetween(V.sub(rest_to, b.rest), V.sub(points[i + 1], points[i]))

    def local(self, name):
        s = self.s
        b = s.bones[s[name]]
        q = self.abs.get(name, V.QID)
        parent_q = V.QID
        p = b.parent
        while p >= 0:
            pn = s.bones[p].name
            if pn in self.abs:
                parent_q = self.abs[pn]
                break
            p = s.bones[p].parent
        rel = V.qmul(V.qconj(parent_q), q)
        t = self.trans.get(name, b.local)
        return t, rel


def tracks_of(s, poses, times, bones):
    tracks = []
    for name in bones:
        keys = []
        for t, pose in zip(times, poses):
            tr, q = pose.local(name)
            keys.append((t, tr, q))
        tracks.append((s[name], keys))
    return tracks


LEG_BONES = ["pelvis", "thigh.L", "shin.L", "foot.L", "thigh.R", "shin.R", "foot.R"]


def leg_pose(pose, d, side, ankle, pitch, roll=0.0):
    s = pose.s
    H = s.rest("thigh." + side)
    K0, A0 = s.rest("shin." + side), s.rest("foot." + side)
    dip = pose.dip
    H = (H[0], H[1], H[2] - dip)
    l1, l2 = V.length(V.sub(K0, s.rest("thigh." + side))), V.length(V.sub(A0, K0))
    K, A = two_bone(H, ankle, l1, l2, (0.0, -1.0, 0.15))
    pose.abs["thigh." + side] = V.qbetween(V.sub(K0, s.rest("thigh." + side)), V.sub(K, H))
    pose.abs["shin." + side] = V.qbetween(V.sub(A0, K0), V.sub(A, K))
    pose.abs["foot." + side] = V.qmul(V.qaxis((0, 1, 0), roll), V.qaxis((1, 0, 0), pitch))


def gait(s, d, direction, half, lift, style):
    """One marching cycle. direction: unit travel direction in the body's frame
    (None for mark time); half: half the stride in centimetres. The pelvis of
    the lower half rides as high as the planted leg allows, so that the planted
    knee stays nearly straight; the jacket of the upper half covers the bob."""
    H = s.rest("thigh.L")
    A = s.rest("foot.L")
    reach = 0.985 * (V.length(V.sub(s.rest("shin.L"), H)) + V.length(V.sub(A, s.rest("shin.L"))))
    poses, times = [], []
    for k in range(KEYS + 1):
        t = CYCLE * k / KEYS
        pose = Pose(s)
        targets = []
        dip = 0.0
        for side, offset in (("L", 0.0), ("R", 0.5)):
            A0 = s.rest("foot." + side)
            H0 = s.rest("thigh." + side)
            ph = (k / KEYS + offset) % 1.0
            cross = 0.0
            if ph < 0.5:
                u = ph / 0.5
                along, up, pitch = half * (1 - 2 * u), 0.0, 0.0
            else:
                u = (ph - 0.5) / 0.5
                along = -half + 2 * half * V.smooth(u)
                up = lift * math.sin(math.pi * u) ** 1.3
                cross = math.sin(math.pi * u)
                if style == "mark":
                    pitch = 28.0 * math.sin(math.pi * u)
                elif style == "back":
                    pitch = 22.0 * math.sin(math.pi * min(1.0, u * 1.2))
                else:
                    pitch = 10.0 * math.sin(math.pi * u) - 18.0 * V.smooth((u - 0.55) / 0.45) * math.sin(math.pi * u * 0.5)
            dx, dy = direction if direction else (0.0, 0.0)
            ankle = (A0[0] + dx * along, A0[1] + dy * along, A0[2] + up)
            if style == "slide":
                # The swinging foot passes in front of the planted one.
                ankle = (ankle[0] - A0[0] * 0.35 * cross, ankle[1] - 7.0 * cross, ankle[2])
            if ph < 0.5:
                flat = math.hypot(ankle[0] - H0[0], ankle[1] - H0[1])
                dip = max(dip, (H0[2] - ankle[2]) - math.sqrt(max(1.0, reach * reach - flat * flat)))
            targets.append((side, ankle, pitch))
        pose.dip = dip
        pose.trans["pelvis"] = V.add(s.bones[s["pelvis"]].local, (0.0, 0.0, -dip))
        for side, ankle, pitch in targets:
            leg_pose(pose, d, side, ankle, pitch)
        poses.append(pose)
        times.append(t)
    return tracks_of(s, poses, times, LEG_BONES)


def still(s, bones, setup=None, duration=CYCLE):
    pose = Pose(s)
    pose.dip = 0.0
    if setup:
        setup(pose)
    return duration, tracks_of(s, [pose, pose], [0.0, duration], bones)


# The lower body's motion table: slot, file stem, direction, half stride, lift, style.
FORWARD, BACKWARD, LEFT, RIGHT = (0.0, -1.0), (0.0, 1.0), (1.0, 0.0), (-1.0, 0.0)
SMALL, MIDDLE, LARGE = 7.0, 30.0, 40.0
MOTIONS = [
    ("Stand", None, 0.0, 0.0, "stand"),
    ("MarkTime", None, 0.0, 13.0, "mark"),
    ("ForwardSmall", FORWARD, SMALL, 11.0, "walk"),
    ("ForwardMiddle", FORWARD, MIDDLE, 9.0, "walk"),
    ("ForwardMiddle2", FORWARD, MIDDLE, 9.0, "walk"),
    ("ForwardLarge", FORWARD, LARGE, 8.0, "walk"),
    ("DiagonalSmall", FORWARD, SMALL, 11.0, "walk"),
    ("DiagonalMiddle", FORWARD, MIDDLE, 9.0, "walk"),
    ("DiagonalLarge", FORWARD, LARGE, 8.0, "walk"),
    ("SlideRightSmall", RIGHT, SMALL, 10.0, "slide"),
    ("SlideRightMiddle", RIGHT, 22.0, 9.0, "slide"),
    ("SlideRightLarge", RIGHT, 28.0, 8.0, "slide"),
    ("SlideLeftSmall", LEFT, SMALL, 10.0, "slide"),
    ("SlideLeftMiddle", LEFT, 22.0, 9.0, "slide"),
    ("SlideLeftLarge", LEFT, 28.0, 8.0, "slide"),
    ("BackwardSmall", BACKWARD, SMALL, 9.0, "back"),
    ("BackwardMiddle", BACKWARD, 26.0, 8.0, "back"),
    ("BackwardLarge", BACKWARD, 34.0, 7.0, "back"),
    ("BackSlideRightSmall", RIGHT, SMALL, 10.0, "slide"),
    ("BackSlideRightMiddle", RIGHT, 22.0, 9.0, "slide"),
    ("BackSlideRightLarge", RIGHT, 28.0, 8.0, "slide"),
    ("BackSlideLeftSmall", LEFT, SMALL, 10.0, "slide"),
    ("BackSlideLeftMiddle", LEFT, 22.0, 9.0, "slide"),
    ("BackSlideLeftLarge", LEFT, 28.0, 8.0, "slide"),
]


def kneel(pose):
    s = pose.s
    pose.dip = 40.0
    pose.trans["pelvis"] = V.add(s.bones[s["pelvis"]].local, (0.0, 4.0, -40.0))
    A = s.rest("foot.L")
    leg_pose(pose, None, "L", (A[0], A[1] - 30.0, A[2]), 0.0)
    B = s.rest("foot.R")
    leg_pose(pose, None, "R", (B[0], B[1] + 40.0, B[2] + 6.0), 35.0)


def at_ease(pose):
    s = pose.s
    for side, sx in (("L", 1.0), ("R", -1.0)):
        A = s.rest("foot." + side)
        leg_pose(pose, None, side, (A[0] + sx * 12.0, A[1], A[2] + 0.5), 0.0, roll=-sx * 4.0)


def lunge(pose):
    s = pose.s
    pose.dip = 14.0
    pose.trans["pelvis"] = V.add(s.bones[s["pelvis"]].local, (0.0, 0.0, -14.0))
    A = s.rest("foot.L")
    leg_pose(pose, None, "L", (A[0] + 4.0, A[1] - 38.0, A[2]), 0.0)
    B = s.rest("foot.R")
    leg_pose(pose, None, "R", (B[0] - 4.0, B[1] + 34.0, B[2] + 3.0), 20.0)


NAMED_LOWER = [("Stand", None), ("Kneel", kneel), ("AtEase", at_ease), ("Lunge", lunge)]


def write_lower(folder, s, d):
    """Writes the 24 motion cycles and the named lower-body poses; returns
    (motion file names in slot order, [(name, file)] of the named ones)."""
    files = []
    for stem, direction, half, lift, style in MOTIONS:
        name = "lower%s.xaf" % stem
        if style == "stand":
            duration, tracks = still(s, LEG_BONES)
        else:
            duration, tracks = CYCLE, gait(s, d, direction, half, lift, style)
        write_animation("%s/%s" % (folder, name), duration, tracks)
        files.append(name)
    named = []
    for stem, setup in NAMED_LOWER:
        name = "pose%s.xaf" % stem
        duration, tracks = still(s, LEG_BONES, setup, 0.5)
        write_animation("%s/%s" % (folder, name), duration, tracks)
        named.append((stem, name))
    return files, named


ARM_BONES = ["upperarm.L", "forearm.L", "hand.L", "upperarm.R", "forearm.R", "hand.R", "prop"]


def reach(pose, side, grip, pole=None, hand_dir=None):
    """Puts the centre of the hand of that side on the grip point."""
    s = pose.s
    S, E0, W0 = s.rest("upperarm." + side), s.rest("forearm." + side), s.rest("hand." + side)
    sx = 1.0 if side == "L" else -1.0
    l1, l2 = V.length(V.sub(E0, S)), V.length(V.sub(W0, E0))
    palm = 8.0
    pole = pole or (sx * 0.6, 0.25, -1.0)
    E, G = two_bone(S, grip, l1, l2 + palm, pole)
    W = V.lerp(E, G, l2 / (l2 + palm))
    pose.abs["upperarm." + side] = V.qbetween(V.sub(E0, S), V.sub(E, S))
    pose.abs["forearm." + side] = V.qbetween(V.sub(W0, E0), V.sub(W, E))
    if hand_dir:
        pose.abs["hand." + side] = V.qbetween((0.0, -1.0, 0.0), hand_dir)
    else:
        pose.abs["hand." + side] = pose.abs["forearm." + side]


def place_prop(pose, offset=(0.0, 0.0, 0.0), q=V.QID):
    s = pose.s
    pose.trans["prop"] = V.add(s.bones[s["prop"]].local, offset)
    pose.abs["prop"] = q


def prop_point(pose, local):
    """Where a point given in the prop's rest frame (model space) is in this pose."""
    s = pose.s
    rest = s.rest("prop")
    chest = s.rest("chest")
    t = pose.trans.get("prop", s.bones[s["prop"]].local)
    q = pose.abs.get("prop", V.QID)
    return V.add(V.add(chest, t), V.qrot(q, V.sub(local, rest)))
