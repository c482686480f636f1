"""The body skeleton shared by the upper and lower halves of a body model.
Units are centimetres, z is up, the body faces -y and its right side is -x.
Every bone rests unrotated, so its bone space is a plain offset."""
from . import vec as V


class Bone:
    def __init__(self, bid, name, parent, rest, skeleton):
        self.id, self.name, self.parent, self.rest = bid, name, parent, rest
        self.local = rest if parent < 0 else V.sub(rest, skeleton.bones[parent].rest)


class Skeleton:
    def __init__(self):
        self.bones = []
        self.ids = {}

    def add(self, name, parent, rest):
        pid = self.ids[parent] if parent else -1
        b = Bone(len(self.bones), name, pid, rest, self)
        self.bones.append(b)
        self.ids[name] = b.id
        return b.id

    def shifted(self, offset, root=None):
        """The same skeleton standing at offset (the female's upper half is drawn moved back by it);
        with root, the root bone stands there instead, and the bones below it where they were."""
        s = Skeleton()
        for b in self.bones:
            at = root if b.parent < 0 and root is not None else V.add(b.rest, offset)
            s.add(b.name, self.bones[b.parent].name if b.parent >= 0 else None, at)
        return s

    def __getitem__(self, name):
        return self.ids[name]

    def rest(self, name):
        return self.bones[self.ids[name]].rest


# Joint positions of the two bodies (centimetres).
MALE = dict(hip=92.0, hip_x=9.5, knee=50.0, ankle=8.0, waist=104.0, chest=124.0, shoulder=141.0,
            shoulder_x=18.5, elbow=113.0, wrist=88.0, neck=147.0, head=156.0, crown=178.0,
            torso_w=1.0, hip_w=1.0, chest_d=1.0)
# Both bodies walk on the same legs, so that one set of lower-body cycles fits them.
FEMALE = dict(hip=92.0, hip_x=9.5, knee=50.0, ankle=8.0, waist=102.5, chest=119.0, shoulder=134.0,
              shoulder_x=16.8, elbow=108.5, wrist=85.0, neck=140.0, head=148.5, crown=168.5,
              torso_w=0.9, hip_w=1.04, chest_d=1.0)


def build(d):
    s = Skeleton()
    s.add("root", None, (0.0, 0.0, 0.0))
    s.add("pelvis", "root", (0.0, 0.0, d["hip"]))
    s.add("spine", "pelvis", (0.0, 0.0, d["waist"]))
    s.add("chest", "spine", (0.0, 0.0, d["chest"]))
    s.add("neck", "chest", (0.0, 0.0, d["neck"]))
    s.add("head", "neck", (0.0, 0.0, d["head"]))
    for side, sx in (("R", -1.0), ("L", 1.0)):
        s.add("upperarm." + side, "chest", (sx * d["shoulder_x"], 0.0, d["shoulder"]))
        s.add("forearm." + side, "upperarm." + side, (sx * (d["shoulder_x"] + 1.5), 1.5, d["elbow"]))
        s.add("hand." + side, "forearm." + side, (sx * (d["shoulder_x"] + 2.5), 0.0, d["wrist"]))
    for side, sx in (("R", -1.0), ("L", 1.0)):
        s.add("thigh." + side, "pelvis", (sx * d["hip_x"], 0.0, d["hip"]))
        s.add("shin." + side, "thigh." + side, (sx * (d["hip_x"] + 0.3), -0.5, d["knee"]))
        s.add("foot." + side, "shin." + side, (sx * (d["hip_x"] + 0.3), 1.0, d["ankle"]))
    # The carried equipment hangs on its own bone, moved by the pose animations.
    s.add("prop", "chest", (0.0, -10.2, d["head"] + 3.0))
    return s
