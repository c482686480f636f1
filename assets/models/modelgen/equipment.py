"""Writes each body's accessories and equipment with their materials,
textures, pose animations and parts-file entries. Hats, plumes, the uniform's
parts (collar, sashes, shoulder wings, gauntlets) and the equipment also come
coarse, as <name>_far_mesh.xmf beside <name>_mesh.xmf: in no parts file, the
model control finds them by name."""
from . import guard, hats, instruments, textures as T
from .mesh import Mesh
from .bodymodels import shift_mesh, FEMALE_TOP_OFFSET
from .xmlio import write_animation, write_animation_list, write_material, write_mesh


def accessories(out, folder, s, d, female):
    mdir = "%s/data/%s" % (out, folder)
    T.write_tga(mdir + "/trim.tga", T.cloth((240, 240, 240), 23))
    lines, counts = [], []
    # The slot is the body region the uniform editor offers the accessory under.
    groups = [(hats.HATS, hats.hat, "Head", "hat.tga"), (hats.PLUMES, hats.plume, "Plume", "plume.tga"),
              (hats.PARTS, hats.part, None, "trim.tga")]
    for table, fn, slot, tex in groups:
        for name, thread in table:
            kind = slot or hats.PART_SLOTS[name]
            sub = fn(s, d, name, thread, female)
            mesh = Mesh([sub])
            if female:
                shift_mesh(mesh, FEMALE_TOP_OFFSET)
            mname = hats.mesh_name(name)
            write_mesh("%s/%s" % (mdir, mname), mesh)
            write_material("%s/%s" % (mdir, mname.replace("_mesh.xmf", "_material.xrf")), (230, 230, 230), [tex])
            # Each also comes coarse, for performers seen small (not listed: found by name).
            far = Mesh([fn(s, d, name, thread, female, far=True)])
            if female:
                shift_mesh(far, FEMALE_TOP_OFFSET)
            write_mesh("%s/%s" % (mdir, hats.far_mesh_name(name)), far)
            counts.append((name + " far", far.triangles()))
            lines += ["", "Name = %s" % name, "Id = %d" % thread, "Accessory = %s" % kind, "Mesh = %s" % mname,
                      "DefaultTexture = %s" % tex]
            counts.append((name, mesh.triangles()))
    return lines, counts


def instrument_set(out, folder, s):
    mdir = "%s/data/%s" % (out, folder)
    T.write_tga(mdir + "/equipment.tga", T.palette())
    T.write_tga(mdir + "/drum.tga", T.drum_map(instruments.DRUM_CELLS))
    lines, counts, pictures = [], [], []
    for name, thread, family in instruments.CATALOGUE:
        sub, info = instruments.build(s, name, family, thread)
        mesh = Mesh([sub])
        far = Mesh([instruments.build(s, name, family, thread, far=True)[0]])
        if name == "cymbal":
            left = Mesh([instruments.cymbal_left(s, thread)])
            write_mesh("%s/cymbalLeft18_mesh.xmf" % mdir, left)
            write_mesh("%s/cymbalLeft18_far_mesh.xmf" % mdir, Mesh([instruments.cymbal_left(s, thread, far=True)]))
            lines += ["", "Name = cymbalLeft18", "Id = 1821", "Accessory = Cymbal", "Mesh = cymbalLeft18_mesh.xmf"]
        write_mesh("%s/%s_mesh.xmf" % (mdir, name), mesh)
        write_mesh("%s/%s_far_mesh.xmf" % (mdir, name), far)
        counts.append((name + " far", far.triangles()))
        colour = (214, 170, 72) if family in ("trumpet", "flugel", "mellophone", "baritone", "trombone", "tuba",
                                               "sousaphone", "sax") else (220, 220, 220)
        drum = family in ("snare", "tenors", "bass")
        write_material("%s/%s_material.xrf" % (mdir, name), (255, 255, 255) if drum else colour,
                       ["drum.tga" if drum else "equipment.tga"], shininess=60.0, specular=(200, 200, 200))
        entries = []
        for pose in instruments.POSES:
            fname = "%s%s_animation.xaf" % (name, pose)
            write_animation("%s/%s" % (mdir, fname), 1.0, instruments.pose_tracks(s, name, info, pose))
            entries.append((pose, fname, True, 0.0))
        write_animation_list("%s/%s_animations.xml" % (mdir, name), "EQUIPMENT", entries)
        lines += ["", "Name = %s" % name, "Id = %d" % thread, "Accessory = Equip", "Mesh = %s_mesh.xmf" % name,
                  "DefaultTexture = %s" % ("drum.tga" if drum else "equipment.tga"),
                  "Animations = %s_animations.xml" % name]
        counts.append((name, mesh.triangles()))
        pictures.append((name, thread, mesh))
    return lines, counts, pictures


def guard_set(out, folder, s):
    mdir = "%s/data/%s" % (out, folder)
    T.write_tga(mdir + "/equipment.tga", T.palette())
    flag_img = T.Image(64, 64)
    for y in range(64):
        for x in range(64):
            flag_img.set(x, y, (200, 30, 40) if (x // 16 + y // 16) % 2 else (240, 240, 240))
    T.write_tga(mdir + "/flag.tga", flag_img)
    lines, counts, pictures = [], [], []
    for name, thread, mname in guard.GUARD:
        if name == "Flag":
            down = Mesh(guard.flag(s, thread, True))
            up = Mesh(guard.flag(s, thread, False))
            far_down = Mesh(guard.flag(s, thread, True, far=True))
            far = Mesh(guard.flag(s, thread, False, far=True))
            for m in (down, up, far_down, far):
                shift_mesh(m, FEMALE_TOP_OFFSET)
            write_mesh("%s/guardFlagDown_mesh.xmf" % mdir, down)
            write_mesh("%s/%s" % (mdir, mname), up)
            write_mesh("%s/guardFlagDown_far_mesh.xmf" % mdir, far_down)
            write_material("%s/guardFlag_material.xrf" % mdir, (255, 255, 255), ["flag.tga"])
            write_material("%s/guardFlagPole_material.xrf" % mdir, (200, 200, 205), ["equipment.tga"], shininess=60.0)
            lines += ["", "Name = FlagDown", "Id = 2006", "Accessory = FlagDown", "Mesh = guardFlagDown_mesh.xmf"]
            mesh = up
        else:
            build = guard.saber if name == "Saber" else guard.rifle
            mesh = Mesh([build(s, thread)])
            far = Mesh([build(s, thread, far=True)])
            for m in (mesh, far):
                shift_mesh(m, FEMALE_TOP_OFFSET)
            write_mesh("%s/%s" % (mdir, mname), mesh)
            write_material("%s/%s" % (mdir, mname.replace("_mesh.xmf", "_material.xrf")), (210, 210, 215),
                           ["equipment.tga"], shininess=60.0)
        entries = []
        for move in ("Set", "Spin", "Toss"):
            fname = "guard%s%s_animation.xaf" % (name, move)
            duration, tracks = guard.move_tracks(s, name, move)
            write_animation("%s/%s" % (mdir, fname), duration, tracks)
            entries.append((move, fname, move == "Set", 0.2))
        write_animation_list("%s/guard%s_animations.xml" % (mdir, name), "EQUIPMENT", entries)
        write_mesh("%s/%s" % (mdir, mname.replace("_mesh.xmf", "_far_mesh.xmf")), far)
        lines += ["", "Name = %s" % name, "Id = %d" % thread, "Accessory = Equip", "Mesh = %s" % mname,
                  "DefaultTexture = equipment.tga", "Animations = guard%s_animations.xml" % name]
        counts.append((name, mesh.triangles()))
        counts.append((name + " far", far.triangles()))
    return lines, counts
