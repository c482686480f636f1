"""The two body models: skeletons, halves, region materials and textures,
configuration files, parts files and the shared lower-body animations."""
import math

from . import anim, body, textures as T, uniforms, vec as V
from .skeleton import build  # noqa: F401
from .mesh import Mesh, Ring, Sub, loft, path_rings
from .skeleton import FEMALE, MALE, build
from .xmlio import (write_animation, write_animation_list, write_config, write_material, write_mesh,
                    write_skeleton, write_text)

MALE_FOLDER = "Male01"
FEMALE_FOLDER = "Female"
# The female's upper half is drawn moved by (0, -0.012, -0.025) field units;
# it is built that far the other way (at the 0.0033 scale of the models).
FEMALE_TOP_OFFSET = (0.0, 0.012 / 0.0033, 0.025 / 0.0033)
# The renderer stands the upper half on the lower one by the difference of their
# root bones, lifted 0.0594 field units for the female: her upper skeleton's root
# stands that high over her lower one's, so that the two halves meet.
FEMALE_TOP_ROOT = (0.0, 0.0, 0.0594 / 0.0033)

# Region materials of the default uniform: (file stem, thread, texture, colour).
REGIONS = [("materialArmLeft", body.ARM_LEFT, "sleeve.tga", (28, 40, 110)),
           ("materialArmRight", body.ARM_RIGHT, "sleeve.tga", (28, 40, 110)),
           ("materialHand", body.HANDS, "hands.tga", (255, 255, 255)),
           ("materialHead", body.HEAD, "head.tga", (255, 255, 255)),
           ("materialShirtBack", body.SHIRT_BACK, "shirtBack.tga", (28, 40, 110)),
           ("materialShirtFront", body.SHIRT_FRONT, "shirtFront.tga", (28, 40, 110)),
           ("materialHat", 6, "hat.tga", (24, 24, 30)),
           ("materialPlume", 20, "plume.tga", (250, 250, 250)),
           ("materialShoes", body.SHOES, "shoes.tga", (255, 255, 255)),
           ("materialLegLeft", body.LEG_LEFT, "trousers.tga", (235, 235, 235)),
           ("materialLegRight", body.LEG_RIGHT, "trousers.tga", (235, 235, 235))]

BODY_PARTS = [("Head", body.HEAD), ("ShirtFront", body.SHIRT_FRONT), ("ShirtBack", body.SHIRT_BACK),
              ("ArmLeft", body.ARM_LEFT), ("ArmRight", body.ARM_RIGHT), ("Hands", body.HANDS),
              ("LegLeft", body.LEG_LEFT), ("LegRight", body.LEG_RIGHT), ("Shoes", body.SHOES)]


def shift_mesh(mesh, offset):
    for sub in mesh.subs:
        sub.transform(lambda p: V.add(p, offset))
    return mesh


def write_textures(folder, female):
    T.write_tga(folder + "/head.tga", T.head_texture(long_hair=female))
    T.write_tga(folder + "/hands.tga", T.cloth((236, 236, 236), 11))
    T.write_tga(folder + "/shirtFront.tga", T.cloth((235, 235, 235), 1, T.jacket_front))
    T.write_tga(folder + "/shirtBack.tga", T.cloth((235, 235, 235), 2, T.jacket_back))
    T.write_tga(folder + "/sleeve.tga", T.cloth((235, 235, 235), 3, T.sleeve))
    T.write_tga(folder + "/trousers.tga", T.cloth((235, 235, 235), 4, T.trouser))
    T.write_tga(folder + "/shoes.tga", T.cloth((40, 40, 40), 5, T.shoe, 32))
    T.write_tga(folder + "/hat.tga", T.cloth((235, 235, 235), 21, T.hat_band))
    T.write_tga(folder + "/plume.tga", T.cloth((245, 245, 245), 22))


def write_regions(folder):
    for stem, _, tex, colour in REGIONS:
        write_material("%s/%s.xrf" % (folder, stem), colour, [tex], shininess=12.0)


def top_animations(folder, s):
    """Arms at the sides: the upper body's attention, playing and pop poses without equipment."""
    names = []
    for pose_name in ("Attention", "Play", "Pop"):
        name = "none%s_animation.xaf" % pose_name
        duration, tracks = anim.still(s, anim.ARM_BONES, None, 1.0)
        write_animation("%s/%s" % (folder, name), duration, tracks)
        names.append(name)
    return names


def build_body(out, name, folder, dims, female, parts_extra, top_extra_meshes, lower_files):
    data = out + "/data"
    mdir = "%s/%s" % (data, folder)
    s = build(dims)
    bottom = body.lower(dims, s, female)
    top = body.upper(dims, s, female)
    # The far halves: the same regions in the same order over fewer rings and
    # sides, drawn for performers seen small (not listed in the configuration
    # files: the model control loads them beside the halves).
    far_bottom = body.lower(dims, s, female, far=True)
    far_top = body.upper(dims, s, female, far=True)
    top_s = s
    if female:
        top_s = s.shifted(FEMALE_TOP_OFFSET, root=FEMALE_TOP_ROOT)
        shift_mesh(top, FEMALE_TOP_OFFSET)
        shift_mesh(far_top, FEMALE_TOP_OFFSET)
        write_skeleton("%s/%sTop.xsf" % (mdir, folder), top_s)
    write_skeleton("%s/%s.xsf" % (mdir, folder), s)
    write_mesh("%s/%sTop_mesh.xmf" % (mdir, folder), top)
    write_mesh("%s/%sBottom_mesh.xmf" % (mdir, folder), bottom)
    write_mesh("%s/%sTop_far_mesh.xmf" % (mdir, folder), far_top)
    write_mesh("%s/%sBottom_far_mesh.xmf" % (mdir, folder), far_bottom)
    write_textures(mdir, female)
    write_regions(mdir)
    top_anims = top_animations(mdir, s)
    skeleton_top = "%s/%s%s.xsf" % (folder, folder, "Top" if female else "")
    regions_top = [r for r in REGIONS if r[1] < 4000]
    regions_bottom = [r for r in REGIONS if r[1] >= 4000]
    write_config("%s/%sTop.cfg" % (data, folder), ["Upper half of the %s body model." % name], None, "data/",
                 skeleton_top, ["%s/%s" % (folder, a) for a in top_anims],
                 ["%s/%sTop_mesh.xmf" % (folder, folder)], [])
    with open("%s/%sTop.cfg" % (data, folder), "a") as f:
        f.write("path=data/%s/\n" % folder)
        for stem, _, _, _ in regions_top:
            f.write("material=%s.xrf\n" % stem)
    write_config("%s/%sBottom.cfg" % (data, folder), ["Lower half of the %s body model; its animations are the"
                                                     " marching cycles in the order of the motion table." % name],
                 None, "data/", "%s/%s.xsf" % (folder, folder), ["LowerBody/" + f for f in lower_files],
                 ["%s/%sBottom_mesh.xmf" % (folder, folder)], [])
    with open("%s/%sBottom.cfg" % (data, folder), "a") as f:
        f.write("path=data/%s/\n" % folder)
        for stem, _, _, _ in regions_bottom:
            f.write("material=%s.xrf\n" % stem)
    lines = ["# Parts of the %s body model: its own meshes, the accessories a uniform" % name,
             "# can put on, and the equipment with its animations."]
    for part, thread in BODY_PARTS:
        lines += ["", "Name = %s" % part, "Id = %d" % thread, "Accessory = No",
                  "Mesh = %sTop_mesh.xmf" % folder if thread < 4000 else "Mesh = %sBottom_mesh.xmf" % folder]
    lines += parts_extra
    write_text("%s/ModelParts.cfg" % mdir, lines)
    # The default uniforms of the model's uniform folder (thread = region id).
    uniforms.write_all(out, name, female)
    return s, top_s, top, bottom, far_top, far_bottom


def write_lower(out, s, d):
    folder = out + "/data/LowerBody"
    files, named = anim.write_lower(folder, s, d)
    write_animation_list(folder + "/lowerAnimations.xml", "REGION",
                         [(n, "LowerBody/" + f, False, 0.5) for n, f in named])
    return files


def marker(out):
    """The low-poly marker: a rounded figure in one material that is recoloured per performer."""
    from .skeleton import Skeleton
    s = Skeleton()
    s.add("root", None, (0.0, 0.0, 0.0))
    sub = Sub(0)
    body_rings = []
    table = [(0, 14, 10), (8, 17, 12), (95, 17, 11), (135, 19, 11), (146, 10, 8), (150, 6, 6)]
    for i, (z, rx, ry) in enumerate(table):
        body_rings.append(Ring((0.0, 0.0, z), (1, 0, 0), (0, 1, 0), rx, ry, [(0, 1)], i / 5))
    loft(sub, body_rings, 8, cap0=True)
    head_rings = []
    for i, (z, r) in enumerate([(148, 5), (152, 8), (162, 9.5), (172, 8), (177, 4)]):
        head_rings.append(Ring((0.0, -0.5, z), (1, 0, 0), (0, 1, 0), r, r * 1.1, [(0, 1)], i / 4))
    loft(sub, head_rings, 8, cap1=(0.0, -0.5, 179.0), group=2)
    # A nose points the way the marker faces.
    nose = [Ring((0.0, -9.0 - 6 * i, 163.0), (1, 0, 0), (0, 0, 1), 2.5 - 1.8 * i, 2.5 - 1.8 * i, [(0, 1)], 0.5)
            for i in range(2)]
    for r in nose:
        r.ex, r.ey = (1.0, 0.0, 0.0), (0.0, 0.0, -1.0)
    loft(sub, nose, 6, cap1=True, group=3)
    mesh = Mesh([sub])
    d = out + "/data/LowPolyMarker"
    write_skeleton(d + "/LowPolyMarker.xsf", s)
    write_mesh(d + "/LowPolyMarker_mesh.xmf", mesh)
    write_material(d + "/LowPolyMarker_material.xrf", (200, 200, 200), [], shininess=30.0)
    write_config(out + "/data/LowPolyMarker.cfg", ["The marker that stands in for a performer."], None,
                 "data/LowPolyMarker/", "LowPolyMarker.xsf", [], ["LowPolyMarker_mesh.xmf"],
                 ["LowPolyMarker_material.xrf"])
    return mesh
