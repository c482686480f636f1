"""Writers of Cal3D's XML files (skeleton, mesh, animation, material), of the
model configuration files and of the animation lists the model groups read."""
import os

from . import vec as V
from .fmt import num, vec


def _write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as out:
        out.write(text)


def cal_quat(q):
    # Cal3D turns vectors by the conjugate of its quaternions.
    return V.qconj(q)


def write_skeleton(path, skeleton):
    lines = ['<HEADER MAGIC="XSF" VERSION="919" />', '<SKELETON NUMBONES="%d">' % len(skeleton.bones)]
    for b in skeleton.bones:
        children = [c.id for c in skeleton.bones if c.parent == b.id]
        lines.append('    <BONE ID="%d" NAME="%s" NUMCHILDS="%d">' % (b.id, b.name, len(children)))
        lines.append('        <TRANSLATION>%s</TRANSLATION>' % vec(b.local))
        lines.append('        <ROTATION>0 0 0 1</ROTATION>')
        lines.append('        <LOCALTRANSLATION>%s</LOCALTRANSLATION>' % vec(V.mul(b.rest, -1.0)))
        lines.append('        <LOCALROTATION>0 0 0 1</LOCALROTATION>')
        lines.append('        <PARENTID>%d</PARENTID>' % b.parent)
        for c in children:
            lines.append('        <CHILDID>%d</CHILDID>' % c)
        lines.append('    </BONE>')
    lines.append('</SKELETON>')
    _write(path, "\n".join(lines) + "\n")


def write_mesh(path, mesh):
    lines = ['<HEADER MAGIC="XMF" VERSION="919" />', '<MESH NUMSUBMESH="%d">' % len(mesh.subs)]
    for s in mesh.subs:
        nrm = s.normals()
        lines.append('    <SUBMESH NUMVERTICES="%d" NUMFACES="%d" MATERIAL="%d" NUMLODSTEPS="0" NUMSPRINGS="0" '
                     'NUMTEXCOORDS="1">' % (len(s.pos), len(s.faces), s.thread))
        for i, p in enumerate(s.pos):
            infl = s.infl[i]
            lines.append('        <VERTEX ID="%d" NUMINFLUENCES="%d">' % (i, len(infl)))
            lines.append('            <POS>%s</POS>' % vec(p))
            lines.append('            <NORM>%s</NORM>' % vec(nrm[i], 4))
            lines.append('            <TEXCOORD>%s</TEXCOORD>' % vec(s.uv[i], 4))
            # Weights are printed so that they add up to exactly one.
            ws = [round(w, 4) for _, w in infl]
            ws[0] = round(1.0 - sum(ws[1:]), 4)
            for (bone, _), w in zip(infl, ws):
                lines.append('            <INFLUENCE ID="%d">%s</INFLUENCE>' % (bone, num(w, 4)))
            lines.append('        </VERTEX>')
        for a, b, c in s.faces:
            lines.append('        <FACE VERTEXID="%d %d %d" />' % (a, b, c))
        lines.append('    </SUBMESH>')
    lines.append('</MESH>')
    _write(path, "\n".join(lines) + "\n")


def write_animation(path, duration, tracks):
    """tracks: list of (bone id, [(time, translation, rotation quaternion)])."""
    lines = ['<HEADER MAGIC="XAF" VERSION="919" />',
             '<ANIMATION DURATION="%s" NUMTRACKS="%d">' % (num(duration, 4), len(tracks))]
    for bone, keys in tracks:
        lines.append('    <TRACK BONEID="%d" NUMKEYFRAMES="%d">' % (bone, len(keys)))
        for t, tr, q in keys:
            lines.append('        <KEYFRAME TIME="%s">' % num(t, 4))
            lines.append('            <TRANSLATION>%s</TRANSLATION>' % vec(tr))
            lines.append('            <ROTATION>%s</ROTATION>' % vec(cal_quat(q), 5))
            lines.append('        </KEYFRAME>')
        lines.append('    </TRACK>')
    lines.append('</ANIMATION>')
    _write(path, "\n".join(lines) + "\n")


def write_material(path, diffuse, maps=(), shininess=20.0, ambient=0.45, specular=(60, 60, 60)):
    """A material as one well-formed XML document (Cal3D reads it, and so do
    the uniform and equipment readers, which want a single MATERIAL root)."""
    r, g, b = diffuse[:3]
    a = diffuse[3] if len(diffuse) > 3 else 255
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<MATERIAL VERSION="1000" NUMMAPS="%d">' % len(maps),
             '  <AMBIENT>%d %d %d %d</AMBIENT>' % (round(r * ambient), round(g * ambient), round(b * ambient), a),
             '  <DIFFUSE>%d %d %d %d</DIFFUSE>' % (r, g, b, a),
             '  <SPECULAR>%d %d %d %d</SPECULAR>' % (specular[0], specular[1], specular[2], a),
             '  <SHININESS>%s</SHININESS>' % ("%f" % shininess)]
    for m in maps:
        lines.append('  <MAP>%s</MAP>' % m)
    lines.append('</MATERIAL>')
    _write(path, "\n".join(lines) + "\n")


def write_config(path, comment, scale, folder, skeleton, animations, meshes, materials):
    lines = ["# " + c for c in comment]
    if scale is not None:
        lines.append("scale=%s" % num(scale, 4))
    lines.append("path=%s" % folder)
    lines.append("skeleton=%s" % skeleton)
    lines += ["animation=%s" % a for a in animations]
    lines += ["mesh=%s" % m for m in meshes]
    lines += ["material=%s" % m for m in materials]
    _write(path, "\n".join(lines) + "\n")


def write_animation_list(path, root, entries):
    """entries: (name, file name, repeat, fade in)."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<%s>' % root]
    for name, file_name, repeat, fade in entries:
        lines.append('  <ANIMATION NAME="%s">' % name)
        lines.append('    <ANIMATION_FILENAME>%s</ANIMATION_FILENAME>' % file_name)
        lines.append('    <REPEAT>%s</REPEAT>' % ("true" if repeat else "false"))
        lines.append('    <FADEIN>%s</FADEIN>' % num(fade, 3))
        lines.append('  </ANIMATION>')
    lines.append('</%s>' % root)
    _write(path, "\n".join(lines) + "\n")


def write_text(path, lines):
    _write(path, "\n".join(lines) + "\n")
