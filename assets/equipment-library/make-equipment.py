#!/usr/bin/env python3
"""The default drum sets and flags of a new installation, built into the program
folder: Drums/*.drum and Flags/*.flag (copied into the user's folders at start-up
when missing), and the shared pictures of bitmaps/Equipment (the tenors' alpha
map, the editors' fallback banner, the flag pole's material). Standard library
only, apart from ImageMagick's convert for the one JPEG; the output is the same,
byte for byte, on every run."""
import os
import struct
import subprocess
import sys
import zipfile
import zlib

STAMP = (2000, 1, 1, 0, 0, 0)


def png(w, h, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def tga(w, h, pixel):
    head = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, w, h, 24, 0)
    # Bottom-up rows of blue, green, red.
    body = bytes(c for y in reversed(range(h)) for x in range(w) for c in reversed(pixel(x, y)))
    return head + body


def zip_bytes(members):
    path = os.path.join(OUT_TMP, "member.zip")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in members:
            info = zipfile.ZipInfo(name, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, data)
    with open(path, "rb") as f:
        data = f.read()
    os.remove(path)
    return data


def colour(c, a=255):
    return "%d %d %d %d" % (c[0], c[1], c[2], a)


def material(ambient, diffuse, specular, shininess, maps, alpha=255):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<MATERIAL VERSION="1000" NUMMAPS="%d">' % len(maps),
             "  <AMBIENT>%s</AMBIENT>" % colour(ambient, alpha),
             "  <DIFFUSE>%s</DIFFUSE>" % colour(diffuse, alpha),
             "  <SPECULAR>%s</SPECULAR>" % colour(specular, alpha),
             "  <SHININESS>%f</SHININESS>" % shininess]
    tags = ["MAP", "MAP_ALPHA"]
    lines += ["  <%s>%s</%s>" % (tags[i], m, tags[i]) for i, m in enumerate(maps)]
    lines.append("</MATERIAL>")
    return ("\n".join(lines) + "\n").encode()


def banner(title_colour, accent):
    def pixel(x, y):
        if 96 <= y < 160 and (x // 32) % 2 == 0:
            return accent
        return title_colour if y < 128 else tuple(c // 2 for c in title_colour)
    return png(512, 256, pixel)


# Drum sets: name, shell colour, hoop/stripe colour.
DRUM_SETS = [("Tarn Blue", (30, 60, 170), (230, 230, 240)),
             ("Crimson Line", (170, 20, 30), (20, 20, 20)),
             ("Forest Green", (20, 110, 50), (220, 190, 60))]


def drum_member(shell, stripe, kind):
    def pixel(x, y):
        if kind == "Cymbals":
            r = ((x - 64) ** 2 + (y - 64) ** 2) ** 0.5
            return (200, 170, 60) if int(r) % 9 else (150, 120, 40)
        if y < 12 or y >= 116:
            return stripe
        return stripe if (x + y) % 32 < 4 else shell
    # A white material: the picture shows its own colours on the drum.
    xrf = material((170, 170, 170), (255, 255, 255), (80, 80, 80), 40.0, ["Texture.png"])
    return zip_bytes([("Drum.xrf", xrf), ("Texture.png", png(128, 128, pixel))])


def drum_set(name, shell, stripe):
    drm = ('<?xml version="1.0" encoding="UTF-8"?>\n<DRUMSET NAME="%s" CREATOR="Cadenzia"/>\n' % name).encode()
    members = [("DrumSet.drm", drm)]
    for kind in ("Snare", "Tenor", "Bass", "Cymbals"):
        members.append((kind + ".zip", drum_member(shell, stripe, kind)))
    members.append(("Banner.png", banner(shell, stripe)))
    return zip_bytes(members)


# Flags: name, cloth pattern colours, shape (the red channel is the cloth's opacity).
def shape_rectangle(x, y):
    return 255


def shape_swallowtail(x, y):
    return 0 if x > 96 and abs(y - 64) < (x - 96) else 255


def shape_pennant(x, y):
    return 255 if abs(y - 64) <= 64 - x // 2 else 0


def shape_diamond(x, y):
    return 255 if abs(x - 64) + abs(y - 64) <= 64 else 0


def shape_slight_curve(x, y):
    # The fly end falls away in a gentle curve.
    return 255 if y >= 10 * (x / 127.0) ** 2 else 0


FLAG_SHAPES = [("Rectangle", shape_rectangle), ("SlightCurve", shape_slight_curve),
               ("Swallowtail", shape_swallowtail), ("Pennant", shape_pennant), ("Diamond", shape_diamond)]

FLAGS = [("Flag1", (200, 30, 40), (240, 240, 240), shape_rectangle, False),
         ("Swallowtail", (20, 50, 160), (250, 210, 40), shape_swallowtail, False),
         ("Pennant", (250, 250, 250), (30, 140, 60), shape_pennant, True),
         ("Diamond", (120, 30, 150), (250, 250, 250), shape_diamond, False)]


def flag(name, a, b, shape, overlay):
    profile = ('<?xml version="1.0" encoding="UTF-8"?>\n<FLAG NAME="%s" CREATOR="Cadenzia">\n'
               "  <SCALEX>1.000000</SCALEX>\n  <SCALEY>1.000000</SCALEY>\n"
               "  <COLOUR_OVERLAY>%d</COLOUR_OVERLAY>\n</FLAG>\n" % (name, 1 if overlay else 0)).encode()
    tint = (250, 120, 20) if overlay else (255, 255, 255)
    cloth = material(tint, tint, tint, 10.0, ["Texture.png", "Shape.png"])
    pole = material((200, 200, 205), (200, 200, 205), (200, 200, 205), 60.0, [])

    def texture(x, y):
        return a if ((x // 32) + (y // 32)) % 2 else b

    def cut(x, y):
        v = shape(x, y)
        return (v, v, v)
    return zip_bytes([("Flag.flg", profile), ("Flag.xrf", cloth), ("Pole.xrf", pole),
                      ("Texture.png", png(256, 256, texture)), ("Shape.png", png(128, 128, cut)),
                      ("Banner.png", banner(a, b))])


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main(out):
    global OUT_TMP
    OUT_TMP = os.path.join(out, "bitmaps", "Equipment")
    os.makedirs(OUT_TMP, exist_ok=True)
    for name, shell, stripe in DRUM_SETS:
        write(os.path.join(out, "Drums", name + ".drum"), drum_set(name, shell, stripe))
    for entry in FLAGS:
        write(os.path.join(out, "Flags", entry[0] + ".flag"), flag(*entry))
    equipment = os.path.join(out, "bitmaps", "Equipment")
    # The templates the editors' "New" starts from, and the shapes the flag editor offers.
    write(os.path.join(equipment, "DefaultDrumSet.drum"), drum_set("Default", (200, 200, 205), (60, 60, 70)))
    write(os.path.join(equipment, "DefaultFlag.flag"),
          flag("Default", (240, 240, 240), (200, 200, 205), shape_rectangle, False))
    for shape_name, shape in FLAG_SHAPES:
        write(os.path.join(equipment, "FlagShapes", shape_name + ".png"),
              png(128, 128, lambda x, y, shape=shape: (shape(x, y),) * 3))
    # The tenors' alpha map: opaque, as the drum set's picture wraps the whole shell.
    write(os.path.join(equipment, "TDrumAlpha.tga"), tga(64, 64, lambda x, y: (255, 255, 255)))
    write(os.path.join(equipment, "guardFlagPole.tga"), tga(8, 8, lambda x, y: (200, 200, 205)))
    write(os.path.join(equipment, "guardFlagPole_material.xrf"),
          material((90, 90, 92), (200, 200, 205), (60, 60, 60), 60.0, ["guardFlagPole.tga"]))
    banner_png = os.path.join(equipment, "Banner.png.tmp")
    write(banner_png, banner((60, 60, 70), (200, 200, 210)))
    subprocess.run(["convert", "png:" + banner_png, "-strip", "jpg:" + os.path.join(equipment, "Banner.jpg")],
                   check=True)
    os.remove(banner_png)


if __name__ == "__main__":
    main(sys.argv[1])
