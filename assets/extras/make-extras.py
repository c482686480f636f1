#!/usr/bin/env python3
"""Makes the surroundings' models in the program folder's data/Extras: grandstands,
a stadium (sides, ends, light towers) and an indoor basketball arena (room,
floor, ceiling, outside shell), as Cal3D XML skeletons, meshes and materials
with one model configuration file each. Geometry is built here from boxes and
quads, in feet (the configuration files scale it to field units of ten feet).

Every model is drawn turned so that its local +x (+y for the stadium's ends)
points away from the field; its origin sits on the ground at the field side.
Usage: make-extras.py PROGRAM_DIR
"""
import os
import sys

FEET_TO_FIELD_UNITS = 0.1


class Mesh:
    """Submeshes by material name, each a list of (corners, normal) quads."""

    def __init__(self):
        self.parts = {}

    def quad(self, material, corners, normal):
        self.parts.setdefault(material, []).append((corners, normal))

    def box(self, material, x0, x1, y0, y1, z0, z1, bottom=False):
        """An axis-aligned box seen from outside, without its bottom unless asked."""
        self.quad(material, [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], (0, 0, 1))
        self.quad(material, [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], (0, -1, 0))
        self.quad(material, [(x1, y1, z0), (x0, y1, z0), (x0, y1, z1), (x1, y1, z1)], (0, 1, 0))
        self.quad(material, [(x0, y1, z0), (x0, y0, z0), (x0, y0, z1), (x0, y1, z1)], (-1, 0, 0))
        self.quad(material, [(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0))
        if bottom:
            self.quad(material, [(x0, y1, z0), (x1, y1, z0), (x1, y0, z0), (x0, y0, z0)], (0, 0, -1))

    def room(self, material, x0, x1, y0, y1, z0, z1):
        """Four walls seen from inside."""
        self.quad(material, [(x0, y0, z0), (x0, y0, z1), (x1, y0, z1), (x1, y0, z0)], (0, 1, 0))
        self.quad(material, [(x1, y1, z0), (x1, y1, z1), (x0, y1, z1), (x0, y1, z0)], (0, -1, 0))
        self.quad(material, [(x0, y1, z0), (x0, y1, z1), (x0, y0, z1), (x0, y0, z0)], (1, 0, 0))
        self.quad(material, [(x1, y0, z0), (x1, y0, z1), (x1, y1, z1), (x1, y1, z0)], (-1, 0, 0))

    def tiers(self, seat, riser, depth, rows, row_depth, row_rise, front, length, away):
        """Rows of seats rising away from the field: away is 'x' or 'y', the axis
        that leads away; the rows run along the other axis over -length/2..length/2."""
        def place(a, b, z):  # a: away from the field, b: along the rows
            return (a, b, z) if away == "x" else (b, a, z)

        def block(material, a0, a1, b0, b1, z0, z1):
            (x0, y0, _), (x1, y1, _) = place(a0, b0, 0), place(a1, b1, 0)
            self.box(material, min(x0, x1), max(x0, x1), min(y0, y1), max(y0, y1), z0, z1)

        half = length / 2.0
        for row in range(rows):
            a0 = front + row * row_depth
            top = (row + 1) * row_rise
            # The concrete step, then a band of seats along its front edge.
            block(riser, a0, a0 + row_depth, -half, half, 0, top)
            block(seat, a0 + 0.3, a0 + 1.6, -half, half, top, top + 1.5)
        # A back wall closes the rows.
        back = front + rows * row_depth
        block(riser, back, back + depth, -half, half, 0, rows * row_rise + 8)


def write_skeleton(path):
    with open(path, "w") as out:
        out.write('<HEADER MAGIC="XSF" VERSION="1100" />\n')
        out.write('<SKELETON NUMBONES="1">\n')
        out.write('    <BONE ID="0" NAME="Root" NUMCHILDS="0">\n')
        out.write('        <TRANSLATION>0 0 0</TRANSLATION>\n')
        out.write('        <ROTATION>0 0 0 1</ROTATION>\n')
        out.write('        <LOCALTRANSLATION>0 0 0</LOCALTRANSLATION>\n')
        out.write('        <LOCALROTATION>0 0 0 1</LOCALROTATION>\n')
        out.write('        <PARENTID>-1</PARENTID>\n')
        out.write('    </BONE>\n')
        out.write('</SKELETON>\n')


def write_material(path, colour, shininess=0):
    r, g, b, a = colour
    def rgba(f):
        return "%d %d %d %d" % (round(r * f), round(g * f), round(b * f), a)
    with open(path, "w") as out:
        out.write('<HEADER MAGIC="XRF" VERSION="1100" />\n')
        out.write('<MATERIAL NUMMAPS="0">\n')
        out.write('    <AMBIENT>%s</AMBIENT>\n' % rgba(0.4))
        out.write('    <DIFFUSE>%s</DIFFUSE>\n' % rgba(1.0))
        out.write('    <SPECULAR>%s</SPECULAR>\n' % rgba(0.1))
        out.write('    <SHININESS>%d</SHININESS>\n' % shininess)
        out.write('</MATERIAL>\n')


def write_mesh(path, mesh, materials):
    """One submesh per material, in the order of the configuration file's material lines."""
    used = [name for name in materials if name in mesh.parts]
    with open(path, "w") as out:
        out.write('<HEADER MAGIC="XMF" VERSION="1100" />\n')
        out.write('<MESH NUMSUBMESH="%d">\n' % len(used))
        for name in used:
            quads = mesh.parts[name]
            out.write('    <SUBMESH NUMVERTICES="%d" NUMFACES="%d" MATERIAL="%d" NUMLODSTEPS="0" '
                      'NUMSPRINGS="0" NUMTEXCOORDS="0">\n' % (4 * len(quads), 2 * len(quads), materials.index(name)))
            for q, (corners, normal) in enumerate(quads):
                for c, (x, y, z) in enumerate(corners):
                    out.write('        <VERTEX ID="%d" NUMINFLUENCES="1">\n' % (4 * q + c))
                    out.write('            <POS>%g %g %g</POS>\n' % (x, y, z))
                    out.write('            <NORM>%g %g %g</NORM>\n' % normal)
                    out.write('            <INFLUENCE ID="0">1</INFLUENCE>\n')
                    out.write('        </VERTEX>\n')
            for q in range(len(quads)):
                v = 4 * q
                out.write('        <FACE VERTEXID="%d %d %d" />\n' % (v, v + 1, v + 2))
                out.write('        <FACE VERTEXID="%d %d %d" />\n' % (v, v + 2, v + 3))
            out.write('    </SUBMESH>\n')
        out.write('</MESH>\n')


def write_config(path, folder, comment, mesh_file, materials):
    with open(path, "w") as out:
        out.write("# %s\n" % comment)
        out.write("# Built in feet; a field unit is ten feet.\n")
        out.write("scale=%g\n" % FEET_TO_FIELD_UNITS)
        out.write("path=%s\n" % folder)
        out.write("skeleton=Scenery.xsf\n")
        out.write("mesh=%s\n" % mesh_file)
        for name in materials:
            out.write("material=%s.xrf\n" % name)


COLOURS = {
    "Concrete": (178, 174, 166, 255),
    "SeatsBlue": (38, 72, 150, 255),
    "SeatsRed": (150, 36, 40, 255),
    "Steel": (120, 124, 130, 255),
    "Lamp": (255, 250, 214, 255),
    "Brick": (140, 84, 62, 255),
    "Wall": (206, 200, 188, 255),
    "Ceiling": (64, 66, 74, 255),
    "Hardwood": (196, 150, 96, 255),
    "Outside": (150, 150, 158, 255),
}


def stands():
    mesh = Mesh()
    mesh.tiers("SeatsBlue", "Concrete", 2, rows=12, row_depth=3, row_rise=1.8, front=0, length=300, away="x")
    # A press box on the back wall, above the top rows.
    mesh.box("Concrete", 33, 41, -40, 40, 29.6, 40, bottom=True)
    return mesh, ["Concrete", "SeatsBlue"]


def stadium_side():
    mesh = Mesh()
    mesh.tiers("SeatsRed", "Concrete", 4, rows=24, row_depth=3.2, row_rise=2.4, front=0, length=400, away="x")
    # The press level on the back wall (the rows end at 76.8 feet, 57.6 high).
    mesh.box("Concrete", 70, 84, -60, 60, 65.6, 84, bottom=True)
    return mesh, ["Concrete", "SeatsRed"]


def stadium_end():
    mesh = Mesh()
    mesh.tiers("SeatsRed", "Concrete", 4, rows=14, row_depth=3.2, row_rise=2.4, front=0, length=200, away="y")
    return mesh, ["Concrete", "SeatsRed"]


def stadium_lights():
    mesh = Mesh()
    mesh.box("Steel", -2, 2, -2, 2, 0, 120)
    mesh.box("Steel", -4, 0, -18, 18, 118, 122)
    # The lamp bank faces the field (local -x).
    mesh.box("Lamp", -6, -4, -16, 16, 122, 138, bottom=True)
    return mesh, ["Steel", "Lamp"]


# The indoor arena around a basketball court of 94 by 50 feet.
ARENA_X, ARENA_Y, ARENA_H = 120.0, 90.0, 50.0


def arena():
    mesh = Mesh()
    mesh.room("Wall", -ARENA_X, ARENA_X, -ARENA_Y, ARENA_Y, 0, ARENA_H)
    # Bleachers on all four sides, starting a little off the court.
    for side in (-1, 1):
        rows = Mesh()
        rows.tiers("SeatsBlue", "Concrete", 2, rows=10, row_depth=3, row_rise=2, front=0, length=130, away="y")
        for material, quads in rows.parts.items():
            for corners, normal in quads:
                turned = [(x, side * (y + 35), z) for x, y, z in corners]
                if side < 0:
                    turned.reverse()
                mesh.quad(material, turned, (normal[0], side * normal[1], normal[2]))
        ends = Mesh()
        ends.tiers("SeatsBlue", "Concrete", 2, rows=10, row_depth=3, row_rise=2, front=0, length=80, away="x")
        for material, quads in ends.parts.items():
            for corners, normal in quads:
                turned = [(side * (x + 57), y, z) for x, y, z in corners]
                if side < 0:
                    turned.reverse()
                mesh.quad(material, turned, (side * normal[0], normal[1], normal[2]))
    return mesh, ["Wall", "Concrete", "SeatsBlue"]


def arena_floor():
    mesh = Mesh()
    mesh.quad("Hardwood", [(-ARENA_X, -ARENA_Y, -0.1), (ARENA_X, -ARENA_Y, -0.1), (ARENA_X, ARENA_Y, -0.1),
                           (-ARENA_X, ARENA_Y, -0.1)], (0, 0, 1))
    return mesh, ["Hardwood"]


def arena_ceiling():
    mesh = Mesh()
    mesh.quad("Ceiling", [(-ARENA_X, -ARENA_Y, ARENA_H), (-ARENA_X, ARENA_Y, ARENA_H), (ARENA_X, ARENA_Y, ARENA_H),
                          (ARENA_X, -ARENA_Y, ARENA_H)], (0, 0, -1))
    for x in (-60, 0, 60):  # the roof's trusses
        mesh.box("Steel", x - 1, x + 1, -ARENA_Y, ARENA_Y, ARENA_H - 6, ARENA_H)
    return mesh, ["Ceiling", "Steel"]


def arena_outside():
    mesh = Mesh()
    mesh.box("Brick", -ARENA_X - 4, ARENA_X + 4, -ARENA_Y - 4, ARENA_Y + 4, 0, ARENA_H + 6)
    mesh.box("Outside", -ARENA_X + 10, ARENA_X - 10, -ARENA_Y + 10, ARENA_Y - 10, ARENA_H + 6, ARENA_H + 12)
    return mesh, ["Brick", "Outside"]


MODELS = [
    # (configuration file, folder, mesh file, what it is, builder)
    ("Stands.cfg", "data/Extras/", "Stands.xmf", "Grandstands along one sideline.", stands),
    ("StadiumSide.cfg", "data/Extras/", "StadiumSide.xmf", "A stadium's side stand.", stadium_side),
    ("StadiumEnd.cfg", "data/Extras/", "StadiumEnd.xmf", "A stadium's end stand.", stadium_end),
    ("Lights/StadiumLights.cfg", "data/Extras/Lights/", "StadiumLights.xmf", "A stadium light tower.",
     stadium_lights),
    ("BasketballArena.cfg", "data/Extras/", "BasketballArena.xmf", "An arena's walls and bleachers.", arena),
    ("BasketballArenaFloor.cfg", "data/Extras/", "BasketballArenaFloor.xmf", "An arena's floor.", arena_floor),
    ("BasketballArenaCeiling.cfg", "data/Extras/", "BasketballArenaCeiling.xmf", "An arena's ceiling.",
     arena_ceiling),
    ("BasketballArenaOutside.cfg", "data/Extras/", "BasketballArenaOutside.xmf",
     "An arena's outside, seen from far away.", arena_outside),
]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    for config, folder, mesh_file, comment, build in MODELS:
        target = os.path.join(program, folder)
        os.makedirs(target, exist_ok=True)
        mesh, materials = build()
        write_skeleton(os.path.join(target, "Scenery.xsf"))
        for name in materials:
            write_material(os.path.join(target, name + ".xrf"), COLOURS[name])
        write_mesh(os.path.join(target, mesh_file), mesh, materials)
        write_config(os.path.join(program, "data/Extras", config), folder, comment, mesh_file, materials)


if __name__ == "__main__":
    main()
